/*
 * Merges keyboard, mouse, gamepad, script and widget input into named axes and buttons. Each
 * contribution is stored under its source, so one source letting go doesn't disturb another that
 * still holds the same name. An input step runs in order: beginFrame() clears the edge flags, key
 * and pad events press or release buttons, and endFrame() applies queued script commands and polls
 * axes, triggers and the mouse. Queries then read the merged state, with the strongest source
 * deciding an axis and one holder being enough for a button.
 */
#include "engine/input/controls.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace dq {

namespace {
float deadZoned(float v) {
  const float m = std::fabs(v);
  if (m <= Controls::kStickDeadZone) return 0.0f;
  // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping to
  // 0.15. A value of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
  const float scaled = std::min(1.0f, (m - Controls::kStickDeadZone) / (1.0f - Controls::kStickDeadZone));
  return v < 0 ? -scaled : scaled;
}
}  // namespace

Controls::Controls() {
  // Desktop defaults; the controls table of the README lists the same.
  mapKeyAxis("Horizontal", SDLK_a, SDLK_d);
  mapKeyAxis("Horizontal", SDLK_LEFT, SDLK_RIGHT);
  mapKeyAxis("Vertical", SDLK_s, SDLK_w);
  mapKeyAxis("Vertical", SDLK_DOWN, SDLK_UP);
  // The left and right arrows also drive "Horizontal"; each mapping is its own source, so one key
  // can move both axes.
  mapKeyAxis("Mouse X", SDLK_LEFT, SDLK_RIGHT);
  mapKeyAxis("Mouse Y", SDLK_DOWN, SDLK_UP);
  mapMouseAxes("Mouse X", "Mouse Y");
  mapMouseButton(MouseButton::Right, "Look");
  mapKey(SDLK_SPACE, "Fire1");
  mapKey(SDLK_LCTRL, "Fire2");
  mapKey(SDLK_f, "Fire2");
  mapKey(SDLK_c, "C");
  mapKey(SDLK_RETURN, "Submit");
  mapKey(SDLK_ESCAPE, "Cancel");
  // Paging through a menu's pages or bikes (the garage's too); the arrow keys stay for moving
  // between buttons and turning the garage's view.
  mapKey(SDLK_PAGEUP, "Previous");
  mapKey(SDLK_q, "Previous");
  mapKey(SDLK_PAGEDOWN, "Next");
  mapKey(SDLK_e, "Next");
  mapKey(SDLK_AC_BACK, "Cancel");  // Android's back key
  mapKey(SDLK_TAB, "Mode");
  mapKey(SDLK_m, "Mode");
  mapKey(SDLK_LSHIFT, "Brake");
  mapPadAxis(GamepadAxis::LeftX, "Horizontal", false);
  mapPadAxis(GamepadAxis::LeftY, "Vertical", true);
  mapPadAxis(GamepadAxis::RightX, "Mouse X", false);
  mapPadAxis(GamepadAxis::RightY, "Mouse Y", true);
  mapPadTrigger(GamepadAxis::TriggerRight, "Fire1");
  mapPadTrigger(GamepadAxis::TriggerLeft, "Fire2");
  mapPadButton(GamepadButton::A, "Fire1");
  mapPadButton(GamepadButton::RightShoulder, "Fire1");
  mapPadButton(GamepadButton::B, "Fire2");
  mapPadButton(GamepadButton::LeftShoulder, "Fire2");
  mapPadButton(GamepadButton::Y, "C");
  mapPadButton(GamepadButton::X, "Mode");
  mapPadButton(GamepadButton::Start, "Submit");
  mapPadButton(GamepadButton::Back, "Cancel");
  // The shoulder buttons already hold "Fire1" and "Fire2"; the multimap keeps both names, and one
  // press holds both.
  mapPadButton(GamepadButton::LeftShoulder, "Previous");
  mapPadButton(GamepadButton::RightShoulder, "Next");
  // The d-pad moves the interface focus (FocusNavigator).
  mapPadButton(GamepadButton::DpadUp, "Up");
  mapPadButton(GamepadButton::DpadDown, "Down");
  mapPadButton(GamepadButton::DpadLeft, "Left");
  mapPadButton(GamepadButton::DpadRight, "Right");
}

uint64_t Controls::ownerOf(const Object& widget) {
  // Adding 1 to the slot puts even slot 0 at 2^32 or above, clear of the small reserved ids. The
  // generation tells apart objects that use the same slot one after another.
  return ((uint64_t(widget.slot()) + 1) << 32) | uint64_t(widget.generation());
}

float Controls::axis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0.0f;
  float best = 0.0f;
  for (auto& [source, value] : it->second)
    if (std::fabs(value) > std::fabs(best)) best = value;
  return best;
}

const Controls::ButtonState* Controls::findButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

Controls::ButtonState& Controls::buttonState(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
  return it->second;
}

bool Controls::button(std::string_view name) const {
  const ButtonState* b = findButton(name);
  return b && !b->holders.empty();
}

bool Controls::buttonDown(std::string_view name) const {
  const ButtonState* b = findButton(name);
  return b && b->down;
}

bool Controls::buttonUp(std::string_view name) const {
  const ButtonState* b = findButton(name);
  return b && b->up;
}

void Controls::scriptPress(std::string name) {
  // Only queued here; endFrame() applies commands in the order they were given, so a script's
  // press becomes visible in the next input step.
  scripted_.push_back({ScriptCommand::Kind::Press, std::move(name), 0.0f});
}

void Controls::scriptRelease(std::string name) {
  scripted_.push_back({ScriptCommand::Kind::Release, std::move(name), 0.0f});
}

void Controls::scriptAxis(std::string name, float value) {
  scripted_.push_back({ScriptCommand::Kind::Axis, std::move(name), value});
}

void Controls::setAxisSource(std::string_view axis, ControlSource source, float value) {
  // An unmapped mouse axis has an empty name and ends here.
  if (axis.empty()) return;
  auto it = axes_.find(axis);
  // Zero erases the entry, so a source at rest leaves nothing behind and an unknown axis isn't
  // created just to hold 0.
  if (value == 0.0f) {
    if (it != axes_.end()) it->second.erase(source);
    return;
  }
  if (it == axes_.end()) it = axes_.emplace(std::string(axis), std::map<ControlSource, float>{}).first;
  it->second[source] = value;
}

void Controls::pressSource(std::string_view button, ControlSource source) {
  if (button.empty()) return;
  ButtonState& b = buttonState(button);
  const bool wasHeld = !b.holders.empty();
  b.holders.insert(source);
  // Only the first holder causes a down edge. Pressing Space while a pad already holds "Fire1"
  // adds a holder but no second buttonDown().
  if (!wasHeld) b.down = true;
}

void Controls::releaseSource(std::string_view button, ControlSource source) {
  auto it = buttons_.find(button);
  if (it == buttons_.end()) return;
  ButtonState& b = it->second;
  // The up edge needs both a source that really held the button and no holder left, so a stray
  // release does nothing.
  if (b.holders.erase(source) && b.holders.empty()) b.up = true;
}

// Does in bulk what releaseSource() does one at a time, with at most one up edge per button, and
// also drops the owner's axis values.
void Controls::releaseOwner(uint64_t owner) {
  for (auto& [name, b] : buttons_) {
    const bool wasHeld = !b.holders.empty();
    std::erase_if(b.holders, [owner](const ControlSource& s) { return s.first == owner; });
    if (wasHeld && b.holders.empty()) b.up = true;
  }
  for (auto& [name, sources] : axes_)
    std::erase_if(sources, [owner](const auto& kv) { return kv.first.first == owner; });
}

void Controls::mapKey(int32_t keycode, std::string name) { keyButtons_.emplace(keycode, std::move(name)); }

void Controls::mapKeyAxis(std::string axis, int32_t negative, int32_t positive) {
  keyAxes_.push_back({std::move(axis), negative, positive});
}

void Controls::mapPadButton(GamepadButton button, std::string name) {
  padButtons_.emplace(int(button), std::move(name));
}

void Controls::mapPadAxis(GamepadAxis axis, std::string name, bool invert) {
  padAxes_.push_back({axis, std::move(name), invert});
}

void Controls::mapPadTrigger(GamepadAxis trigger, std::string name) {
  padTriggers_.push_back({trigger, std::move(name), false});
}

void Controls::mapMouseAxes(std::string horizontal, std::string vertical) {
  mouseHorizontal_ = std::move(horizontal);
  mouseVertical_ = std::move(vertical);
}

void Controls::mapMouseButton(MouseButton button, std::string name) {
  mouseButtons_.push_back({button, std::move(name)});
}

std::vector<std::string> Controls::buttonNames() const {
  std::set<std::string, std::less<>> names;
  for (const auto& [key, name] : keyButtons_) names.insert(name);
  for (const auto& [button, name] : padButtons_) names.insert(name);
  for (const PadTriggerMap& t : padTriggers_) names.insert(t.name);
  for (const MouseButtonMap& m : mouseButtons_) names.insert(m.name);
  for (const auto& [name, state] : buttons_) names.insert(name);
  // Empty names stand for "not mapped" and aren't offered as controls.
  names.erase("");
  return {names.begin(), names.end()};
}

std::vector<std::string> Controls::axisNames() const {
  std::set<std::string, std::less<>> names{mouseHorizontal_, mouseVertical_};
  for (const KeyAxis& k : keyAxes_) names.insert(k.axis);
  for (const PadAxisMap& p : padAxes_) names.insert(p.name);
  for (const auto& [name, sources] : axes_) names.insert(name);
  names.erase("");
  return {names.begin(), names.end()};
}

void Controls::clearMappings() {
  // Must run before the tables are emptied: a later key release would find no mapping, and its
  // button would stay held. Script, autopilot and widget sources keep their contributions.
  for (uint64_t owner : {kKeySource, kMouseSource, kPadSource}) releaseOwner(owner);
  keyButtons_.clear();
  keyAxes_.clear();
  padButtons_.clear();
  padAxes_.clear();
  padTriggers_.clear();
  mouseButtons_.clear();
  mouseHorizontal_.clear();
  mouseVertical_.clear();
}

void Controls::beginFrame() {
  // Holders stay, so a button held across frames still reads as held while its edges last for one
  // step. Clearing after the events would lose their edges.
  for (auto& [name, b] : buttons_) b.down = b.up = false;
}

void Controls::onKey(int32_t keycode, bool down) {
  auto [first, last] = keyButtons_.equal_range(keycode);
  for (auto it = first; it != last; ++it) {
    // Repeated down events for a held key change nothing, since the holder set already contains
    // this source.
    if (down) pressSource(it->second, {kKeySource, keycode});
    else releaseSource(it->second, {kKeySource, keycode});
  }
}

void Controls::onPadButton(int pad, GamepadButton button, bool down) {
  auto [first, last] = padButtons_.equal_range(int(button));
  // Gives each pad its own range of sub ids: button 3 is 3 on pad 0 and 67 on pad 1, so releasing
  // it on one pad doesn't let go for the other.
  const ControlSource source{kPadSource, int64_t(pad) * 64 + int64_t(button)};
  for (auto it = first; it != last; ++it) {
    if (down) pressSource(it->second, source);
    else releaseSource(it->second, source);
  }
}

void Controls::endFrame(const Input& input) {
  // A press and a release queued together both take effect in this step: buttonDown() and
  // buttonUp() are true while button() is already false.
  for (ScriptCommand& c : scripted_) {
    switch (c.kind) {
      case ScriptCommand::Kind::Press: pressSource(c.name, {kScriptSource, 0}); break;
      case ScriptCommand::Kind::Release: releaseSource(c.name, {kScriptSource, 0}); break;
      case ScriptCommand::Kind::Axis: setAxisSource(c.name, {kScriptSource, 0}, c.value); break;
    }
  }
  scripted_.clear();

  for (size_t i = 0; i < keyAxes_.size(); ++i) {
    const KeyAxis& k = keyAxes_[i];
    // Both keys held give 0, which removes this source's value. The index in the sub id keeps A/D
    // and the arrow keys as separate sources of "Horizontal".
    const float v = (input.key(k.positive) ? 1.0f : 0.0f) - (input.key(k.negative) ? 1.0f : 0.0f);
    setAxisSource(k.axis, {kKeySource, -1 - int64_t(i)}, v);
  }
  for (size_t i = 0; i < padAxes_.size(); ++i) {
    const PadAxisMap& m = padAxes_[i];
    const float v = deadZoned(input.gamepadAxis(m.axis));
    // Inverting a centred stick gives -0.0, which still equals 0 and so removes the entry.
    setAxisSource(m.name, {kPadSource, -1 - int64_t(i)}, m.invert ? -v : v);
  }
  for (size_t i = 0; i < padTriggers_.size(); ++i) {
    PadTriggerMap& t = padTriggers_[i];
    const bool held = input.gamepadAxis(t.trigger) > kTriggerThreshold;
    // Triggers are polled, so the stored state turns the level into a single press or release when
    // it crosses the threshold.
    if (held == t.held) continue;
    t.held = held;
    // Starting at -1000 keeps triggers apart from the pad buttons, whose sub ids count up from pad
    // 0. "Fire1" can then be held by a trigger and a button at once.
    const ControlSource source{kPadSource, -1000 - int64_t(i)};
    if (held) pressSource(t.name, source);
    else releaseSource(t.name, source);
  }
  for (size_t i = 0; i < mouseButtons_.size(); ++i) {
    MouseButtonMap& m = mouseButtons_[i];
    const bool held = input.mouseButtonHeld(m.button);
    if (held == m.held) continue;
    m.held = held;
    // The index makes two mouse buttons mapped to one name separate holders, so the name is let go
    // only with the last of them.
    const ControlSource source{kMouseSource, 100 + int64_t(i)};
    if (held) pressSource(m.name, source);
    else releaseSource(m.name, source);
  }
  const bool look = input.mouseButtonHeld(MouseButton::Right);
  // Without the right button the movement is 0, which removes the mouse's contribution and lets
  // the keys or stick decide.
  const glm::vec2 d = look ? input.mouseDelta() * kMouseSensitivity : glm::vec2(0.0f);
  // At 0.05 per pixel, 20 pixels in a frame reach the full value of 1, and faster movement is
  // clamped there.
  setAxisSource(mouseHorizontal_, {kMouseSource, 0}, std::clamp(d.x, -1.0f, 1.0f));
  // The sign is flipped so that a negative y movement gives a positive axis value, as the up arrow
  // does.
  setAxisSource(mouseVertical_, {kMouseSource, 1}, std::clamp(-d.y, -1.0f, 1.0f));
}

}  // namespace dq
