#pragma once
// Touch, pointer, keyboard and gamepad state, applied once per frame in the input step. The window
// and the automation host feed it through the same calls; everything fed between two input steps
// is applied, in order, at the next one.
//
// Wiring: input.attachTo(world); then, for a window,
//   platform->onInputEvent = [&](const SDL_Event& e) { input.handleSdlEvent(e); };
//   platform->onResized = [&](glm::ivec2) { input.setWindowSize(platform->window()); };
//   platform->onFocusChanged = [&](bool focused) { if (!focused) input.releaseAll(); };
// and poll the window before world.step(), so its events are applied in that frame.

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/controls.h"
#include "engine/scene/world.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace dq {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen. Positions in window pixels, origin at the top left, y down.
struct Touch {
  int fingerId = 0;              ///< pointer id (1, 2, ... in the order fingers came down)
  glm::vec2 position{0.0f};      ///< where the finger is now
  glm::vec2 deltaPosition{0.0f};  ///< movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

/// What a pointer did; passed to the pointer listener (the interface) for every event as it is applied.
enum class PointerPhase { Down, Move, Up };

/// Gamepad axes, numbered as SDL's game controller axes.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
/// Gamepad buttons, numbered as SDL's game controller buttons.
enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

/// Mouse buttons the input keeps apart from the primary pointer (which is the left button).
enum class MouseButton { Left, Right, Middle, Count };

class Input final : public Subsystem {
 public:
  /// Pointer id of the mouse; touches use 1 and up.
  static constexpr int kMousePointer = 0;

  Input();
  ~Input() override;
  Input(const Input&) = delete;  // deleted on purpose: listeners and the World's table point at it
  Input& operator=(const Input&) = delete;

  /// Joins `world`: its input step polls this Input, and its components find this Input and its
  /// Controls through world.service<Input>() / service<Controls>() until this Input goes.
  void attachTo(World& world);

  /// Frame step 2: applies everything fed since the last call; "this frame" flags start here.
  void beginFrame() override;

  // ---- feeding (window, automation host, tests) ----
  /// Pointer `id` (0 the mouse's left button, 1.. fingers) went down at `px` (window pixels, y down).
  void pointerDown(int id, glm::vec2 px);
  void pointerMove(int id, glm::vec2 px);
  void pointerUp(int id, glm::vec2 px);
  /// Right or middle mouse button (the left one is pointer 0).
  void mouseButton(MouseButton button, bool down);
  /// A key by SDL keycode (SDLK_SPACE, SDLK_a, ...). SDL key events are read by the key's place
  /// (scancode), named by the keycode a US keyboard has there, so bindings follow the key's
  /// position whatever the layout.
  void keyDown(int32_t keycode);
  void keyUp(int32_t keycode);
  /// Gamepad `pad` (SDL joystick instance id) axis value: sticks -1..1 (y down positive, as SDL
  /// reports), triggers 0..1.
  void gamepadAxis(int pad, GamepadAxis axis, float value);
  void gamepadButton(int pad, GamepadButton button, bool down);
  /// The pad's buttons and axes go back to rest (unplugged).
  void gamepadRemoved(int pad);
  /// Lets go of every key, mouse button and pointer (the window lost the focus).
  void releaseAll();
  /// Translates one SDL event (mouse, finger, keyboard, game controller, window size) into the
  /// calls above. Mouse → pointer 0, fingers → pointers 1.. in window pixels.
  void handleSdlEvent(const SDL_Event& event);
  /// Window size in SDL's window coordinates and in pixels (they differ on high-density screens);
  /// mouse positions are scaled by pixels/points, finger positions (0..1) by pixels.
  void setWindowSize(glm::ivec2 points, glm::ivec2 pixels);
  /// The same, read from the window (call at start and whenever the window was resized).
  void setWindowSize(SDL_Window* window);

  // ---- touch ----
  int touchCount() const { return int(touches_.size()); }
  /// The touch at `index` (0 = the oldest finger still down, or lifted this frame).
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // ---- primary pointer: the left mouse button, or the first finger down ----
  bool pointerDown() const { return primaryDown_; }  ///< went down this frame
  bool pointerHeld() const { return primaryHeld_; }  ///< is down now
  bool pointerUp() const { return primaryUp_; }      ///< went up this frame
  glm::vec2 pointerPosition() const { return primaryPosition_; }  ///< window pixels, y down

  // ---- mouse ----
  /// Locks the mouse pointer to the window and hides it (true), or frees and shows it (false).
  /// Applied to the window at once when there is one; touch screens have nothing to lock.
  void setCursorLocked(bool locked);
  bool cursorLocked() const { return cursorLocked_; }
  bool mouseButtonHeld(MouseButton b) const { return mouseHeld_[size_t(b)]; }
  bool mouseButtonDown(MouseButton b) const { return mouseDown_[size_t(b)]; }
  bool mouseButtonUp(MouseButton b) const { return mouseUp_[size_t(b)]; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  /// Mouse movement during this frame's events, pixels (y down).
  glm::vec2 mouseDelta() const { return mouseDelta_; }

  // ---- keyboard ----
  bool key(int32_t keycode) const { return keysHeld_.count(keycode) != 0; }         ///< held
  bool keyDownThisFrame(int32_t keycode) const { return keysDown_.count(keycode) != 0; }
  bool keyUpThisFrame(int32_t keycode) const { return keysUp_.count(keycode) != 0; }

  // ---- gamepads (all connected pads together) ----
  /// Strongest value of `axis` over all pads (sticks -1..1 with y down positive, triggers 0..1).
  float gamepadAxis(GamepadAxis axis) const;
  bool gamepadButtonHeld(GamepadButton b) const;
  bool gamepadButtonDown(GamepadButton b) const;  ///< went down this frame on any pad
  bool gamepadButtonUp(GamepadButton b) const;
  int gamepadCount() const;

  /// The named axes and buttons fed by on-screen widgets, desktop mappings and scripts.
  Controls& controls() { return controls_; }
  const Controls& controls() const { return controls_; }

  /// Called for every pointer event as it is applied in beginFrame (the interface hooks in here).
  using PointerListener = std::function<void(PointerPhase phase, int id, glm::vec2 px)>;
  void setPointerListener(PointerListener listener) { pointerListener_ = std::move(listener); }

 private:
  struct PointerEventIn {
    PointerPhase phase;
    int id;
    glm::vec2 px;
  };
  struct MouseEventIn {
    MouseButton button;
    bool down;
  };
  struct KeyEventIn {
    int32_t keycode;
    bool down;
  };
  struct PadAxisIn {
    int pad;
    GamepadAxis axis;
    float value;
  };
  struct PadButtonIn {
    int pad;
    GamepadButton button;
    bool down;
  };
  struct PadRemovedIn {
    int pad;
  };
  struct ReleaseAllIn {};
  using Event = std::variant<PointerEventIn, MouseEventIn, KeyEventIn, PadAxisIn, PadButtonIn,
                             PadRemovedIn, ReleaseAllIn>;

  struct Pad {
    std::array<float, size_t(GamepadAxis::Count)> axes{};
    std::array<bool, size_t(GamepadButton::Count)> held{};
    std::array<bool, size_t(GamepadButton::Count)> down{};
    std::array<bool, size_t(GamepadButton::Count)> up{};
    bool removed = false;  // unplugged this frame: kept until the next input step for its up flags
  };
  /// Owns an opened SDL game controller; closes it when destroyed.
  struct ControllerHandle {
    explicit ControllerHandle(_SDL_GameController* c) : controller(c) {}
    ~ControllerHandle();
    ControllerHandle(const ControllerHandle&) = delete;  // deleted on purpose: one close per open
    ControllerHandle& operator=(const ControllerHandle&) = delete;
    _SDL_GameController* controller;
  };

  void apply(const PointerEventIn& e);
  void apply(const MouseEventIn& e);
  void apply(const KeyEventIn& e);
  void apply(const PadAxisIn& e);
  void apply(const PadButtonIn& e);
  void apply(const PadRemovedIn& e);
  void apply(const ReleaseAllIn& e);
  void setPadButton(int pad, GamepadButton button, bool down);
  int fingerPointerId(int64_t fingerId, bool allocate);
  Touch* findTouch(int id);

  std::vector<Event> queue_;
  std::vector<Event> applying_;  // the events beginFrame is applying (queue_ takes new ones)
  PointerListener pointerListener_;
  Controls controls_;
  ServiceTable::Provision<Input> asInput_;
  ServiceTable::Provision<Controls> asControls_;

  std::vector<Touch> touches_;
  std::set<int> pointersHeld_;  // every pointer id down now (mouse and fingers)
  int primaryTouch_ = -1;       // finger that drives the primary pointer, -1 if none
  bool primaryDown_ = false, primaryHeld_ = false, primaryUp_ = false;
  glm::vec2 primaryPosition_{0.0f};

  std::array<bool, size_t(MouseButton::Count)> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  bool cursorLocked_ = false;

  std::set<int32_t> keysHeld_, keysDown_, keysUp_;

  std::map<int, Pad> pads_;
  std::map<int, std::unique_ptr<ControllerHandle>> controllers_;  // opened through SDL, by instance id
  std::map<int64_t, int> fingers_;  // SDL finger id → pointer id

  glm::vec2 pointScale_{1.0f};     // window pixels per SDL window coordinate
  glm::vec2 windowPixels_{1280.0f, 720.0f};
};

}  // namespace dq
