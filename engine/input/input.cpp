/*
 * Turns window, keyboard, touch and gamepad events into state that the game polls once per frame.
 * The feeding calls only append to queue_; handleSdlEvent translates SDL events into those same
 * calls. beginFrame then clears the previous frame's flags and replays the queue through the apply
 * overloads, which update the held sets, set the one-frame down and up flags and notify Controls
 * and the pointer listener. Queries therefore see nothing of an event until the next beginFrame,
 * and what they return stays put between two of them.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dq {

// handleSdlEvent casts SDL's axis and button numbers straight to these enums, so the build must
// stop if the numbering drifts apart.
static_assert(int(GamepadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(int(GamepadAxis::Count) == SDL_CONTROLLER_AXIS_MAX);
static_assert(int(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(GamepadButton::Start) == SDL_CONTROLLER_BUTTON_START);

namespace {

// The keycode a US keyboard has at the key's place: W A S D stay the block under the left hand on
// AZERTY (Z Q S D printed on it), QWERTZ and every other layout.
int32_t keyAtPlace(const SDL_Keysym& key) {
  const SDL_Scancode sc = key.scancode;
  // Scancodes and keycodes both run through the letters without a gap, so the offset carries over:
  // the AZERTY key printed Z sits at SDL_SCANCODE_W and yields SDLK_w. Digits need a case of their
  // own for 0, which follows 9 among the scancodes but precedes 1 among the keycodes.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return SDLK_a + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return SDLK_1 + (sc - SDL_SCANCODE_1);
  switch (sc) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB: return SDLK_TAB;
    case SDL_SCANCODE_SPACE: return SDLK_SPACE;
    default:
      // Arrows, Ctrl, Shift, F1.. are the same on every layout; punctuation is bound to nothing.
      return key.sym;
  }
}
// SDL marks mouse events it made up from touches, and touches made up from the mouse, with these
// ids; the real event of the other kind arrives as well, so the made-up ones are dropped.
constexpr uint32_t kTouchMouseId = 0xFFFFFFFFu;
constexpr int64_t kMouseTouchId = -1;
}  // namespace

Input::ControllerHandle::~ControllerHandle() {
  if (controller) SDL_GameControllerClose(controller);
}

Input::Input() = default;

Input::~Input() = default;

void Input::attachTo(World& world) {
  world.addSubsystem(this);
  asInput_ = world.services().provideWhileAlive(this);
  asControls_ = world.services().provideWhileAlive(&controls_);
}

const Touch& Input::touch(int index) const {
  assert(index >= 0 && index < touchCount() && "touch index out of range; check touchCount() first");
  return touches_[size_t(index)];
}

// ---- feeding ----

void Input::pointerDown(int id, glm::vec2 px) { queue_.push_back(PointerEventIn{PointerPhase::Down, id, px}); }
void Input::pointerMove(int id, glm::vec2 px) { queue_.push_back(PointerEventIn{PointerPhase::Move, id, px}); }
void Input::pointerUp(int id, glm::vec2 px) { queue_.push_back(PointerEventIn{PointerPhase::Up, id, px}); }
void Input::mouseButton(MouseButton button, bool down) { queue_.push_back(MouseEventIn{button, down}); }
void Input::keyDown(int32_t keycode) { queue_.push_back(KeyEventIn{keycode, true}); }
void Input::keyUp(int32_t keycode) { queue_.push_back(KeyEventIn{keycode, false}); }
void Input::gamepadAxis(int pad, GamepadAxis axis, float value) {
  // An infinite value would beat every other pad in the gamepadAxis query, and a NaN would compare
  // false with everything, so both are stored as rest.
  queue_.push_back(PadAxisIn{pad, axis, std::isfinite(value) ? value : 0.0f});
}
void Input::gamepadButton(int pad, GamepadButton button, bool down) {
  queue_.push_back(PadButtonIn{pad, button, down});
}
void Input::gamepadRemoved(int pad) { queue_.push_back(PadRemovedIn{pad}); }
void Input::releaseAll() { queue_.push_back(ReleaseAllIn{}); }

void Input::setCursorLocked(bool locked) {
  cursorLocked_ = locked;
  // Headless runs and tests have no video: the state is kept, there is no window to apply it to.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(locked ? SDL_DISABLE : SDL_ENABLE);
}

void Input::setWindowSize(glm::ivec2 points, glm::ivec2 pixels) {
  // An empty size keeps the last good scale and avoids a division by zero. With 1280x720 points on
  // 2560x1440 pixels the scale is 2, so a mouse event at (100, 50) lands on pixel (200, 100).
  if (points.x <= 0 || points.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return;
  pointScale_ = glm::vec2(pixels) / glm::vec2(points);
  windowPixels_ = glm::vec2(pixels);
}

void Input::setWindowSize(SDL_Window* window) {
  if (!window) return;
  glm::ivec2 points, pixels;
  SDL_GetWindowSize(window, &points.x, &points.y);
  SDL_GetWindowSizeInPixels(window, &pixels.x, &pixels.y);
  setWindowSize(points, pixels);
}

// Gives a finger the smallest id from 1 up that no finger in fingers_ uses: with 1 and 3 taken,
// the next one gets 2. Without `allocate` an unknown finger yields -1 and the map stays as it is.
int Input::fingerPointerId(int64_t fingerId, bool allocate) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, p] : fingers_) taken = taken || p == id;
    if (!taken) break;
  }
  fingers_[fingerId] = id;
  return id;
}

void Input::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == kTouchMouseId) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 px = glm::vec2(float(e.button.x), float(e.button.y)) * pointScale_;
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) pointerDown(kMousePointer, px);
        else pointerUp(kMousePointer, px);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        mouseButton(MouseButton::Right, down);
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        mouseButton(MouseButton::Middle, down);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == kTouchMouseId) return;
      pointerMove(kMousePointer, glm::vec2(float(e.motion.x), float(e.motion.y)) * pointScale_);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == kMouseTouchId) return;
      const glm::vec2 px = glm::vec2(e.tfinger.x, e.tfinger.y) * windowPixels_;
      // Only a finger going down may get a new id; a motion or lift from an unknown finger comes
      // back as -1 and is dropped. The id is free again as soon as the lift is translated, while
      // its Up still waits in queue_. Reuse works because the queue keeps the order: the old Up is
      // applied before the new Down.
      const int id = fingerPointerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) pointerDown(id, px);
      else if (e.type == SDL_FINGERMOTION) pointerMove(id, px);
      else {
        pointerUp(id, px);
        fingers_.erase(e.tfinger.fingerId);
      }
      return;
    }
    case SDL_KEYDOWN:
      // After a release of everything, a repeat from a key still pressed would count as a fresh
      // press, so repeats never enter the queue.
      if (!e.key.repeat) keyDown(keyAtPlace(e.key.keysym));
      return;
    case SDL_KEYUP:
      keyUp(keyAtPlace(e.key.keysym));
      return;
    case SDL_CONTROLLERDEVICEADDED: {
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Log::warning(std::string("Gamepad ") + std::to_string(e.cdevice.which) + " could not be opened: " +
                     SDL_GetError());
        return;
      }
      // The added event carries a device index, while the removed, axis and button events carry
      // the instance id. Both maps are keyed by the instance id so that the later events find
      // their pad.
      const int instance = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
      controllers_[instance] = std::make_unique<ControllerHandle>(c);
      // Creates the pad at rest, so gamepadCount includes it before its first axis or button
      // event.
      pads_[instance];
      Log::info(std::string("Gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      gamepadRemoved(int(e.cdevice.which));
      controllers_.erase(int(e.cdevice.which));
      return;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= int(GamepadAxis::Count)) return;
      // SDL's range is lopsided, -32768 to 32767: the lowest value divides to slightly below -1
      // and is clamped, while 16384 gives about 0.5.
      const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      gamepadAxis(int(e.caxis.which), GamepadAxis(e.caxis.axis), v);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button >= int(GamepadButton::Count)) return;
      gamepadButton(int(e.cbutton.which), GamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        setWindowSize(SDL_GetWindowFromID(e.window.windowID));
      }
      return;
    default:
      return;
  }
}

// ---- the input step ----

void Input::beginFrame() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  primaryDown_ = primaryUp_ = false;
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseDelta_ = glm::vec2(0.0f);
  keysDown_.clear();
  keysUp_.clear();
  std::erase_if(pads_, [](const auto& p) { return p.second.removed; });
  for (auto& [id, pad] : pads_) {
    pad.down.fill(false);
    pad.up.fill(false);
  }
  controls_.beginFrame();

  // Listeners may feed more input (a widget that presses a button); that waits for the next frame.
  applying_.swap(queue_);
  // The type held in the variant picks the apply overload. The loop must not walk queue_ itself: a
  // listener that feeds input appends there, and a growing vector would invalidate the iteration.
  for (const Event& e : applying_) std::visit([this](const auto& ev) { apply(ev); }, e);
  applying_.clear();  // both vectors keep their capacity from frame to frame
  controls_.endFrame(*this);
}

// Skips ended touches because an id can be reused within one frame; touches_ then holds the ended
// touch and the new one under the same id. The pointer is valid only until touches_ changes.
Touch* Input::findTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
  return nullptr;
}

// pointersHeld_ decides what counts: a Down for a held id becomes a Move, and an Up for an id that
// is not held is ignored. The event's effect on the primary pointer is worked out after the mouse
// or touch state is updated.
void Input::apply(const PointerEventIn& e) {
  const bool isMouse = e.id == kMousePointer;
  const bool held = pointersHeld_.count(e.id) != 0;
  switch (e.phase) {
    case PointerPhase::Down:
      if (held) {  // a second down without an up: read it as a move
        apply(PointerEventIn{PointerPhase::Move, e.id, e.px});
        return;
      }
      pointersHeld_.insert(e.id);
      if (isMouse) {
        mouseHeld_[size_t(MouseButton::Left)] = true;
        mouseDown_[size_t(MouseButton::Left)] = true;
        mouseDelta_ += e.px - mousePosition_;
        mousePosition_ = e.px;
      } else {
        touches_.push_back(Touch{e.id, e.px, glm::vec2(0.0f), TouchPhase::Began});
      }
      // The mouse always takes the primary pointer, a finger only when nothing holds it. The mouse
      // does not write primaryTouch_, so -1 there means that no finger is in charge and mouse
      // moves and releases count for the primary pointer.
      if (isMouse || (primaryTouch_ < 0 && !primaryHeld_)) {
        if (!isMouse) primaryTouch_ = e.id;
        primaryDown_ = primaryHeld_ = true;
        primaryPosition_ = e.px;
      }
      break;
    case PointerPhase::Move:
      if (isMouse) {
        mouseDelta_ += e.px - mousePosition_;
        mousePosition_ = e.px;
      } else if (Touch* t = findTouch(e.id)) {
        // Steps add up over the frame: a finger going from x 100 to 110 and back to 104 ends with
        // a delta of 10 - 6 = 4.
        t->deltaPosition += e.px - t->position;
        t->position = e.px;
        // A touch that began this frame stays Began even if it has moved already; otherwise code
        // that polls once per frame would miss its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      } else {
        return;  // a finger that is not down
      }
      // A mouse that merely hovers moves the primary position too, as long as no finger drives it.
      if ((isMouse && primaryTouch_ < 0) || e.id == primaryTouch_) primaryPosition_ = e.px;
      break;
    case PointerPhase::Up:
      if (!held) return;
      pointersHeld_.erase(e.id);
      if (isMouse) {
        mouseHeld_[size_t(MouseButton::Left)] = false;
        mouseUp_[size_t(MouseButton::Left)] = true;
        mouseDelta_ += e.px - mousePosition_;
        mousePosition_ = e.px;
      } else if (Touch* t = findTouch(e.id)) {
        t->deltaPosition += e.px - t->position;
        t->position = e.px;
        // Replaces Began if the finger came down in this same frame, so such a touch is seen only
        // as Ended. The listener still gets both events.
        t->phase = TouchPhase::Ended;
      }
      // Lifting the primary finger does not promote another: with 1 and 2 down, lifting 1 ends the
      // primary pointer, and 2 goes on as a plain touch.
      if (isMouse ? primaryTouch_ < 0 : e.id == primaryTouch_) {
        primaryTouch_ = -1;
        primaryHeld_ = false;
        primaryUp_ = true;
        primaryPosition_ = e.px;
      }
      break;
  }
  // Runs after the state is updated, so the listener can query this Input. Ignored events return
  // before this point, and a second Down is reported once, as the Move made from it.
  if (pointerListener_) pointerListener_(e.phase, e.id, e.px);
}

void Input::apply(const MouseEventIn& e) {
  const size_t b = size_t(e.button);
  if (e.button == MouseButton::Left) {  // the left button is pointer 0
    apply(PointerEventIn{e.down ? PointerPhase::Down : PointerPhase::Up, kMousePointer, mousePosition_});
    return;
  }
  // Only real changes set a flag, which lets the release of everything send both button releases
  // without asking what is held.
  if (mouseHeld_[b] == e.down) return;
  mouseHeld_[b] = e.down;
  (e.down ? mouseDown_ : mouseUp_)[b] = true;
}

// The held set filters repeats, so Controls gets downs and ups of a keycode strictly in turn. A
// key pressed and released within one frame is in keysDown_ and keysUp_ but not in keysHeld_.
void Input::apply(const KeyEventIn& e) {
  if (e.down) {
    if (!keysHeld_.insert(e.keycode).second) return;  // already held
    keysDown_.insert(e.keycode);
  } else {
    if (!keysHeld_.erase(e.keycode)) return;
    keysUp_.insert(e.keycode);
  }
  controls_.onKey(e.keycode, e.down);
}

void Input::apply(const PadAxisIn& e) {
  if (e.axis >= GamepadAxis::Count) return;
  // The entry is created on first use, so a pad fed by the automation host needs no SDL controller
  // behind it.
  pads_[e.pad].axes[size_t(e.axis)] = e.value;
}

// Shared by button events and unplugging, so both set the same flags and tell Controls in the same
// way, and only when the state changes.
void Input::setPadButton(int pad, GamepadButton button, bool down) {
  Pad& p = pads_[pad];
  const size_t b = size_t(button);
  if (p.held[b] == down) return;
  p.held[b] = down;
  (down ? p.down : p.up)[b] = true;
  controls_.onPadButton(pad, button, down);
}

void Input::apply(const PadButtonIn& e) {
  if (e.button >= GamepadButton::Count) return;
  setPadButton(e.pad, e.button, e.down);
}

// Held buttons are released through setPadButton so that their up flags and Controls see it. The
// entry itself stays until the next beginFrame, which is why gamepadCount has to skip removed
// pads. An unknown pad is looked up with find and so is not created.
void Input::apply(const PadRemovedIn& e) {
  auto it = pads_.find(e.pad);
  if (it == pads_.end()) return;
  for (size_t b = 0; b < size_t(GamepadButton::Count); ++b)
    if (it->second.held[b]) setPadButton(e.pad, GamepadButton(b), false);
  it->second.axes.fill(0.0f);
  it->second.removed = true;
}

int Input::gamepadCount() const {
  return int(std::count_if(pads_.begin(), pads_.end(), [](const auto& p) { return !p.second.removed; }));
}

void Input::apply(const ReleaseAllIn&) {
  // Both loops walk copies, because each apply erases from the set that is being released.
  // Gamepads are left alone here: their buttons and axes keep their state.
  for (int32_t k : std::vector<int32_t>(keysHeld_.begin(), keysHeld_.end())) apply(KeyEventIn{k, false});
  for (int id : std::vector<int>(pointersHeld_.begin(), pointersHeld_.end())) {
    // A finger is lifted where it was last seen, so the release adds no movement.
    glm::vec2 at = mousePosition_;
    if (const Touch* t = findTouch(id)) at = t->position;
    apply(PointerEventIn{PointerPhase::Up, id, at});
  }
  fingers_.clear();
  apply(MouseEventIn{MouseButton::Right, false});
  apply(MouseEventIn{MouseButton::Middle, false});
}

// Compares magnitudes but returns the signed value: 0.3 on one pad and -0.8 on another give -0.8.
// On a tie such as 0.5 and -0.5 the pad with the lower id wins, since only a strictly larger
// magnitude replaces the best.
float Input::gamepadAxis(GamepadAxis axis) const {
  float best = 0.0f;
  if (axis >= GamepadAxis::Count) return best;
  for (auto& [id, pad] : pads_) {
    const float v = pad.axes[size_t(axis)];
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

bool Input::gamepadButtonHeld(GamepadButton b) const {
  if (b >= GamepadButton::Count) return false;
  return std::any_of(pads_.begin(), pads_.end(), [b](const auto& p) { return p.second.held[size_t(b)]; });
}

bool Input::gamepadButtonDown(GamepadButton b) const {
  if (b >= GamepadButton::Count) return false;
  return std::any_of(pads_.begin(), pads_.end(), [b](const auto& p) { return p.second.down[size_t(b)]; });
}

// Flags are kept per pad, so with the button held on two pads, releasing one makes this true while
// gamepadButtonHeld stays true.
bool Input::gamepadButtonUp(GamepadButton b) const {
  if (b >= GamepadButton::Count) return false;
  return std::any_of(pads_.begin(), pads_.end(), [b](const auto& p) { return p.second.up[size_t(b)]; });
}

}  // namespace dq
