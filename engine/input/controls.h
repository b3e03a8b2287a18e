#pragma once
// Named axes ("Mouse X", "Horizontal", ...) and named buttons ("Fire1", "C", ...) that game code
// reads. Several sources feed them at once: on-screen sticks and buttons (TouchStick,
// TouchButton), the desktop keyboard, mouse and gamepads (the default mappings below), and the
// automation host's scripted commands. Everything is settled in the input step (frame step 2).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dq {

class Input;
class Object;
enum class GamepadAxis;
enum class GamepadButton;
enum class MouseButton;

/// Who feeds a value: an owner id (an object's slot and generation, or one of the reserved ids
/// below) and a sub id (a pointer, a key code, a pad).
using ControlSource = std::pair<uint64_t, int64_t>;

class Controls {
 public:
  // Reserved owner ids of built-in sources (widgets use their object's id, which never collides).
  static constexpr uint64_t kScriptSource = 1;   ///< scriptPress / scriptAxis
  static constexpr uint64_t kKeySource = 2;      ///< keyboard buttons and key axes (sub: key code)
  static constexpr uint64_t kMouseSource = 3;    ///< mouse movement axes
  static constexpr uint64_t kPadSource = 4;      ///< gamepad buttons and sticks (sub: button/axis)
  static constexpr uint64_t kAutopilotSource = 5;  ///< the host's autopilot (sub: which control)
  /// "Mouse X"/"Mouse Y" per pixel of mouse movement in a frame while the right button is held.
  static constexpr float kMouseSensitivity = 0.05f;
  /// Stick values below this magnitude count as 0; above it they are rescaled to 0..1.
  static constexpr float kStickDeadZone = 0.15f;
  /// A trigger beyond this counts as a pressed button.
  static constexpr float kTriggerThreshold = 0.5f;

  Controls();
  Controls(const Controls&) = delete;  // deleted on purpose: sources hold on to it by address
  Controls& operator=(const Controls&) = delete;

  /// Owner id of a widget's contributions (never one of the reserved ids above).
  static uint64_t ownerOf(const Object& widget);

  // ---- queries (game code) ----
  /// Current value of `name`: the value of the strongest source (largest magnitude); 0 if none.
  float axis(std::string_view name) const;
  /// True while any source holds `name` down.
  bool button(std::string_view name) const;
  /// True in the frame in which `name` went down (also when it went down and up in that frame).
  bool buttonDown(std::string_view name) const;
  /// True in the frame in which `name` was let go.
  bool buttonUp(std::string_view name) const;

  /// The button names there are, sorted: those of the desktop mappings and any a source has held.
  /// A script checks its names against these, so a misspelt name is refused instead of pressing
  /// nothing.
  std::vector<std::string> buttonNames() const;
  /// The axis names there are, sorted, in the same way.
  std::vector<std::string> axisNames() const;

  // ---- scripted commands (automation host); applied at the next input step ----
  void scriptPress(std::string name);
  void scriptRelease(std::string name);
  /// Holds `name` at `value` until the next scriptAxis for it (0 lets go).
  void scriptAxis(std::string name, float value);

  // ---- sources (widgets call these from their pointer events, which arrive in the input step) ----
  /// Sets the contribution of `source` to `axis`; 0 removes it.
  void setAxisSource(std::string_view axis, ControlSource source, float value);
  void pressSource(std::string_view button, ControlSource source);
  void releaseSource(std::string_view button, ControlSource source);
  /// Removes every contribution of `owner` (a widget going away).
  void releaseOwner(uint64_t owner);

  // ---- desktop mappings (defaults set by the constructor; see docs) ----
  /// Key `keycode` holds button `name`.
  void mapKey(int32_t keycode, std::string name);
  /// Keys drive `axis`: -1 while `negative` is held, +1 while `positive` is held.
  void mapKeyAxis(std::string axis, int32_t negative, int32_t positive);
  /// Gamepad button holds `name`.
  void mapPadButton(GamepadButton button, std::string name);
  /// Gamepad stick axis drives `name` (`invert` flips the sign; SDL reports y down as positive).
  void mapPadAxis(GamepadAxis axis, std::string name, bool invert);
  /// Trigger beyond kTriggerThreshold holds button `name`.
  void mapPadTrigger(GamepadAxis trigger, std::string name);
  /// Mouse movement while the right button is held drives these axes (empty: not mapped).
  void mapMouseAxes(std::string horizontal, std::string vertical);
  /// Mouse button held holds button `name` (the right one is "Look": the chase camera orbits).
  void mapMouseButton(MouseButton button, std::string name);
  /// Forgets every desktop mapping (keys, pad, mouse).
  void clearMappings();

  // ---- driven by Input ----
  /// Start of the input step: clears the "this frame" flags.
  void beginFrame();
  /// A key event as Input applies it.
  void onKey(int32_t keycode, bool down);
  /// A gamepad button event of pad `pad` as Input applies it.
  void onPadButton(int pad, GamepadButton button, bool down);
  /// End of the input step: scripted commands, then key, stick, trigger, mouse button and mouse
  /// axes from `input`.
  void endFrame(const Input& input);

 private:
  struct ButtonState {
    std::set<ControlSource> holders;
    bool down = false;
    bool up = false;
  };
  struct KeyAxis {
    std::string axis;
    int32_t negative;
    int32_t positive;
  };
  struct PadAxisMap {
    GamepadAxis axis;
    std::string name;
    bool invert;
  };
  struct PadTriggerMap {
    GamepadAxis trigger;
    std::string name;
    bool held = false;
  };
  struct MouseButtonMap {
    MouseButton button;
    std::string name;
    bool held = false;
  };
  struct ScriptCommand {
    enum class Kind { Press, Release, Axis } kind;
    std::string name;
    float value = 0.0f;
  };

  ButtonState& buttonState(std::string_view name);
  const ButtonState* findButton(std::string_view name) const;

  std::map<std::string, std::map<ControlSource, float>, std::less<>> axes_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::vector<ScriptCommand> scripted_;

  std::multimap<int32_t, std::string> keyButtons_;
  std::vector<KeyAxis> keyAxes_;
  std::multimap<int, std::string> padButtons_;
  std::vector<PadAxisMap> padAxes_;
  std::vector<PadTriggerMap> padTriggers_;
  std::vector<MouseButtonMap> mouseButtons_;
  std::string mouseHorizontal_, mouseVertical_;
};

}  // namespace dq
