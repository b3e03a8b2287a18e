#pragma once
// The game process around the World: data folder, log file, preference store, analytics, the
// scene list from content/, and the loop that runs frames. Headless and windowed hosts share it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/quality_governor.h"
#include "engine/scene/world.h"

namespace dq {
class PrefStore;
class PrefCommit;
class AssetLibrary;
class Input;
class UiSystem;
class AudioSystem;
class PhysicsWorld;
class SdlPlatform;
class AdIconService;
class AnalyticsService;
class TrustedClock;
class UrlOpener;
struct WindowOptions;
}

namespace dq::host {

class AutopilotDriver;

struct HostOptions {
  std::optional<std::string> dataDir;  ///< --data-dir; default: the user's data folder
  std::filesystem::path contentDir;    ///< where scenes/ and prefabs/ are
  double dt = 1.0 / 60.0;              ///< seconds per frame when headless (or windowed with fixedDt)
  bool fixedDt = true;                 ///< false: a window measures each frame's real time
  bool quiet = false;                  ///< keep log lines off stderr
  glm::ivec2 screen{1280, 720};        ///< the screen the interface lays out for when headless
  QualityMode quality = QualityMode::Auto;  ///< --quality: how much a window spends on a frame
  bool headless = true;                ///< no window will be opened (named in the log's header line)
  bool audio = true;                   ///< open a sound device (headless runs only when a driver is asked for)
  uint32_t seed = RandomStream::kDefaultSeed;  ///< --seed: the World's random stream starts here
};

/// Something the host reads or writes by name that is not in a scene ("Manager").
struct GlobalTarget {
  void* self = nullptr;                ///< a Component* for components, else the object itself
  const ClassInfo* cls = nullptr;
  Component* component = nullptr;      ///< set when the target is a component
};

/// Counts the debug log lines written since the host started.
class LogTally {
 public:
  LogTally();
  ~LogTally();
  LogTally(const LogTally&) = delete;  // deleted on purpose: the listener points at this
  LogTally& operator=(const LogTally&) = delete;
  int count(const std::string& text) const;
  const std::string& last() const { return last_; }

 private:
  std::map<std::string, int, std::less<>> counts_;
  std::string last_;
  int id_ = 0;
};

class GameHost {
 public:
  explicit GameHost(HostOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;  // deleted on purpose: owns the World and the store
  GameHost& operator=(const GameHost&) = delete;

  /// Opens the data folder, log file, store and analytics, registers classes and scenes, and
  /// makes the input, interface, sound and physics pieces. False with a message when the data
  /// folder or the content cannot be used.
  bool init(std::string& error);
  /// Opens a window that draws the World and takes its input. False with the reason when no
  /// window or OpenGL 3.3 context could be had. Call after init.
  bool openWindow(const WindowOptions& window, std::string& error);
  SdlPlatform* platform() { return platform_.get(); }
  /// Loads `scene` (empty: position 0 of the scene list) before the first frame.
  bool loadFirstScene(const std::string& scene, std::string& error);
  /// Runs one frame: the host's fixed delta, or the real time since the last frame in a window
  /// without a fixed delta. In a window it also handles events, draws and presents.
  void step();
  void step(double dt);
  /// Quit sequence and final commit.
  void shutdown();
  /// From now on SIGINT and SIGTERM end the run after the current frame, as a quit asked for by
  /// the game does (scripts stop too), and the quit sequence commits the saves. For headless
  /// runs: a window gets the same from SDL's quit event.
  void stopOnSignals();
  /// The window gained (true) or lost (false) focus, or the app came to the front or went to the
  /// back: game audio pauses, held keys and touches are let go, and the World tells its
  /// components at the next frame (a running level pauses itself). The script's `focus` command
  /// comes here too.
  void focusChanged(bool focused);

  /// Longest real frame delta a window hands the World: a stall, a debugger stop or a dragged
  /// window then costs the countdown at most this much. A fixed delta (--dt) is used as given.
  static constexpr double kMaxFrameDelta = 0.1;

  World& world() { return *world_; }
  PrefStore& prefs() { return *prefs_; }
  AssetLibrary& assets() { return *assets_; }
  UiSystem& ui() { return *ui_; }
  /// The analytics and the trusted clock the host made and provided to its World.
  AnalyticsService& analytics() { return *analytics_; }
  TrustedClock& trustedClock() { return *clock_; }
  const LogTally& logTally() const { return tally_; }
  /// The autopilot that can play the level through the named controls (off until set).
  AutopilotDriver& autopilot() { return *autopilot_; }
  double dt() const { return options_.dt; }
  /// Asks for a render quality (the script's `quality` command, --quality): low and high hold;
  /// auto starts high and steps down once if the window's frames are too slow.
  void setQuality(QualityMode mode);
  /// The quality the window draws at now (headless: what it would draw at).
  RenderQuality quality() const { return governor_.quality(); }
  void setDt(double dt) { options_.dt = dt; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  /// Process-wide targets by the name a script uses ("Manager", "GameManager1.Instance").
  void addGlobal(std::string name, std::function<GlobalTarget()> get) { globals_[std::move(name)] = std::move(get); }
  std::optional<GlobalTarget> global(const std::string& name) const;

  /// Hooks that platform pieces fill in (interface clicks, on-screen controls, pictures).
  std::function<bool(GameObject& button, std::string& error)> click;
  std::function<void(const std::string& name, bool down)> pressButton;
  std::function<void(const std::string& name, float value)> setAxis;
  /// The button (or, with `axes`, axis) names the controls know, sorted.
  std::function<std::vector<std::string>(bool axes)> controlNames;
  std::function<void(int phase, float x, float y)> pointer;  ///< phase 0 down, 1 move, 2 up
  std::function<bool(const std::string& file, std::string& error)> screenshot;

 private:
  HostOptions options_;
  std::filesystem::path dataDir_;
  LogTally tally_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<TrustedClock> clock_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<AssetLibrary> assets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PrefCommit> prefCommit_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AutopilotDriver> autopilot_;
  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<UrlOpener> urlOpener_;  // headless: a recorder; a window: the platform's
  std::unique_ptr<AdIconService> ads_;    // none when its content file is missing or wrong
  std::map<std::string, std::function<GlobalTarget()>> globals_;
  std::string pendingShot_;  // written from the next frame drawn
  std::string shotError_;
  bool shotTaken_ = false;
  uint64_t lastCounter_ = 0;
  QualityGovernor governor_;
  bool shutDown_ = false;
};

}  // namespace dq::host
