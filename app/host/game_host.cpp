#include "app/host/game_host.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/content/asset_library.h"
#include "engine/input/input.h"
#include "engine/ui/input_registry.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/url_opener.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/ui_system.h"
#include "engine/content/content_reader.h"
#include "engine/content/scene_loader.h"
#include "engine/core/data_dir.h"
#include "engine/diagnostics/diagnostic_components.h"
#include "engine/prefs/pref_commit.h"
#include "engine/prefs/pref_store.h"
#include "engine/services/ad_icon_service.h"
#include "engine/services/analytics_service.h"
#include "engine/services/trusted_clock.h"
#include "app/host/autopilot_driver.h"
#include "app/host/build_info.h"
#include "app/host/game_globals.h"
#include "game/game_components.h"

namespace dq::host {

LogTally::LogTally() {
  id_ = Log::addListener([this](LogLevel, std::string_view text) {
    auto it = counts_.find(text);
    if (it == counts_.end()) counts_.emplace(std::string(text), 1);
    else ++it->second;
    last_.assign(text);
  });
}

LogTally::~LogTally() { Log::removeListener(id_); }

int LogTally::count(const std::string& text) const {
  auto it = counts_.find(text);
  return it == counts_.end() ? 0 : it->second;
}

namespace {

volatile std::sig_atomic_t gStopSignal = 0;  // set by SIGINT or SIGTERM once stopOnSignals ran

void onStopSignal(int signal) { gStopSignal = signal; }

}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() { shutdown(); }

bool GameHost::init(std::string& error) {
  Log::setEchoToStderr(!options_.quiet);
  dataDir_ = resolveDataDir(options_.dataDir);
  // A folder that is there but refuses writes (a read-only disk) is played from: the store reads
  // the saves it holds and says, once, that changes are not kept. No log file can be written
  // there, so that goes without its own warning.
  bool writable = true;
  if (!ensureDataDir(dataDir_, &error)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir_, ec)) {
      error = "data folder " + dataDir_.string() + " cannot be used: " + error;
      return false;
    }
    writable = false;
    error.clear();
  }
  if (writable && !Log::openFile((dataDir_ / "log.txt").string()))
    Log::warning("cannot write the log file " + (dataDir_ / "log.txt").string());
  // The first line of every run says what ran where, for a bug report's log.
  Log::info(versionLine() + ", " + SDL_GetPlatform() + ", renderer " +
            (options_.headless ? std::string("none (headless)") : SdlPlatform::contextName()) + ", data folder " +
            dataDir_.string() + ", content " + options_.contentDir.string());
  analytics_ = std::make_unique<AnalyticsService>();
  analytics_->open(dataDir_ / AnalyticsService::kFileName);
  clock_ = std::make_unique<TrustedClock>();
  clock_->open(dataDir_ / TrustedClock::kFileName);
  prefs_ = PrefStore::open(dataDir_ / "prefs.db");

  // What the host makes it provides to the World it runs; components reach it there.
  world_ = std::make_unique<World>();
  world_->random().reseed(options_.seed);
  world_->setPrefs(prefs_.get());
  prefCommit_ = std::make_unique<PrefCommit>(*world_, *prefs_);  // first: it commits before the others' end of frame
  world_->provide(analytics_.get());
  world_->provide(clock_.get());
  world_->setScreenSize(options_.screen);
  assets_ = std::make_unique<AssetLibrary>();
  registerDiagnosticComponents();
  registerRenderComponents();
  registerUiComponents();
  registerInputComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  game::registerGameComponents();
  registerGameGlobals(*this);
  registerContentAssets(*assets_, options_.contentDir);
  registerRenderAssets(*assets_, options_.contentDir);
  registerUiAssets(*assets_, options_.contentDir);
  registerAudioAssets(*assets_, options_.contentDir);
  // A headless run never leaves the process: addresses are recorded (and logged), not opened.
  urlOpener_ = std::make_unique<RecordingUrlOpener>();
  world_->provide<UrlOpener>(urlOpener_.get());
  {
    AdIconConfig config;
    std::string adsError;
    if (readAdIconConfig(options_.contentDir / AdIconService::kConfigFile, config, adsError)) {
      ads_ = std::make_unique<AdIconService>(std::move(config), [this](const std::string& name) {
        std::string spriteError;
        auto sprite = assets_->get<Sprite>("sprite", name, spriteError);
        if (!sprite) Log::warning("AdIconService: sprite '" + name + "': " + spriteError);
        return sprite;
      });
      world_->provide(ads_.get());
    } else {
      Log::warning("no ad icon service: " + adsError);
    }
  }

  // The same pieces run headless and in a window, so scripts drive what a player drives.
  input_ = std::make_unique<Input>();
  input_->attachTo(*world_);
  ui_ = std::make_unique<UiSystem>(*world_);
  ui_->connect(*input_);
  {
    std::string fontError;
    if (auto font = assets_->get<Font>("font", "DejaVuSans", fontError)) ui_->setDefaultFont(font);
  }
  if (options_.audio) {
    audio_ = std::make_unique<AudioSystem>();
    audio_->attachTo(*world_);
  }
  physics_ = std::make_unique<PhysicsWorld>(*world_);
  // After the input: its contributions are settled in the same input step as the keys'.
  autopilot_ = std::make_unique<AutopilotDriver>(*world_, input_->controls());
  click = [this](GameObject& button, std::string& err) { return ui_->click(button, err); };
  pressButton = [this](const std::string& name, bool down) {
    if (down) input_->controls().scriptPress(name);
    else input_->controls().scriptRelease(name);
  };
  setAxis = [this](const std::string& name, float value) { input_->controls().scriptAxis(name, value); };
  controlNames = [this](bool axes) {
    return axes ? input_->controls().axisNames() : input_->controls().buttonNames();
  };
  pointer = [this](int phase, float x, float y) {
    const glm::vec2 at(x, y);
    // A finger: it drives the touches, the first touch and the primary pointer alike.
    constexpr int kScriptFinger = 1;
    if (phase == 0) input_->pointerDown(kScriptFinger, at);
    else if (phase == 1) input_->pointerMove(kScriptFinger, at);
    else input_->pointerUp(kScriptFinger, at);
  };

  // The scene list: position 0 is where the game starts.
  const auto listFile = options_.contentDir / "scenes" / "scenes.json";
  std::string listText;
  if (!readContentFile(listFile.string(), listText)) {
    error = "cannot read the scene list " + listFile.string();
    return false;
  }
  nlohmann::json list = nlohmann::json::parse(listText, nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
    error = listFile.string() + ": expected {\"scenes\": [\"Name\", ...]}";
    return false;
  }
  for (auto& name : list["scenes"]) {
    if (!name.is_string()) {
      error = listFile.string() + ": scene names are texts";
      return false;
    }
    const std::string n = name.get<std::string>();
    world_->addScene(n, sceneFileBuilder((options_.contentDir / "scenes" / (n + ".json")).string(), *assets_));
  }
  return true;
}

bool GameHost::loadFirstScene(const std::string& scene, std::string& error) {
  if (world_->sceneNames().empty()) {
    error = "the scene list is empty";
    return false;
  }
  const auto& names = world_->sceneNames();
  if (!scene.empty() && std::find(names.begin(), names.end(), scene) == names.end()) {
    error = "scene '" + scene + "' is not in the scene list; the scenes are:";
    for (size_t i = 0; i < names.size(); ++i) error += (i ? ", " : " ") + names[i];
    return false;
  }
  return world_->loadSceneNow(scene.empty() ? world_->sceneNames().front() : scene, error);
}

bool GameHost::openWindow(const WindowOptions& options, std::string& error) {
  WindowOptions window = options;
  if (window.icon.rgba.empty()) {
    std::string iconError;
    if (!readImageFile((options_.contentDir / "icons" / "deepquad.png").string(), window.icon, iconError))
      Log::warning("the window's icon content/icons/deepquad.png cannot be read: " + iconError);
  }
  platform_ = SdlPlatform::create(window, error);
  if (!platform_) return false;
  RenderSystem& renderer = platform_->renderer();
  renderer.attach(*world_);
  urlOpener_ = makePlatformUrlOpener();
  world_->provide<UrlOpener>(urlOpener_.get());
  // The interface goes over the 3D scene, after the components' interface step of the frame.
  renderer.addOverlay([this](Painter2D& painter) { ui_->draw(painter); }, OverlayPhase::AfterGui);
  platform_->onInputEvent = [this](const SDL_Event& e) { input_->handleSdlEvent(e); };
  platform_->onFocusChanged = [this](bool focused) { focusChanged(focused); };
  platform_->onResized = [this](glm::ivec2 drawable) {
    world_->setScreenSize(drawable);
    input_->setWindowSize(platform_->window());
  };
  platform_->onResized(platform_->drawableSize());
  screenshot = [this](const std::string& file, std::string& err) {
    // The picture is of the next frame drawn: a presented frame cannot be read back.
    pendingShot_ = file;
    shotTaken_ = false;
    step();
    err = shotError_;
    return shotTaken_;
  };
  setQuality(options_.quality);
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

void GameHost::setQuality(QualityMode mode) {
  options_.quality = mode;
  governor_.setMode(mode);
  if (platform_) platform_->renderer().setQuality(governor_.quality());
}

void GameHost::stopOnSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void GameHost::step() {
  if (gStopSignal) world_->requestQuit();
  if (!platform_) {
    world_->step(options_.dt);
    return;
  }
  if (!platform_->pollEvents()) world_->requestQuit();
  double dt = options_.dt;
  const uint64_t now = SDL_GetPerformanceCounter();
  const double real = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
  if (!options_.fixedDt) dt = std::min(real, kMaxFrameDelta);
  lastCounter_ = now;
  // The real pace, also under a fixed delta: the player sees the window's frames either way.
  if (governor_.addFrame(real)) {
    platform_->renderer().setQuality(governor_.quality());
    char line[160];
    std::snprintf(line, sizeof line,
                  "render quality: auto drops to low: frames took %.1f ms on average, over the %.1f ms "
                  "budget; it stays low",
                  governor_.droppedAtFrameTime() * 1000.0, QualityGovernor::kBudget * 1000.0);
    Log::info(line);
  }
  world_->step(dt);
  if (!pendingShot_.empty()) {
    shotError_.clear();
    shotTaken_ = platform_->screenshot(pendingShot_, shotError_);
    pendingShot_.clear();
  }
  platform_->present();
}

void GameHost::step(double dt) { world_->step(dt); }

void GameHost::focusChanged(bool focused) {
  Audio::setFocusPaused(!focused);
  if (!focused) input_->releaseAll();  // keys and touches held when focus went are let go
  world_->setApplicationPaused(!focused);
}

std::optional<GlobalTarget> GameHost::global(const std::string& name) const {
  auto it = globals_.find(name);
  if (it == globals_.end()) return std::nullopt;
  return it->second();
}

void GameHost::shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  world_->shutdown();
  if (platform_) platform_->renderer().detach();
  ui_.reset();
  autopilot_.reset();
  physics_.reset();
  prefCommit_.reset();
  world_.reset();
  input_.reset();
  audio_.reset();
  assets_.reset();
  if (prefs_) prefs_->commitPending();
  ads_.reset();
  urlOpener_.reset();
  prefs_.reset();
  analytics_.reset();
  clock_.reset();
  platform_.reset();
  Log::closeFile();
}

}  // namespace dq::host
