// Named axes and buttons: scripted commands, desktop mappings, on-screen sticks and buttons, and
// the "went down this frame" bookkeeping they share.
#include <gtest/gtest.h>

#include <functional>

#include <SDL_keycode.h>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace dq {
namespace {

// Joins a World, an Input and a UiSystem without a window. Tests queue key, pointer, pad or
// scripted events, call frame() to have them applied, then read the named axes and buttons.
class ControlsTest : public ::testing::Test {
 protected:
  // The screen has the size of the canvas's reference resolution, so one canvas unit is one pixel
  // and tests can use the same numbers for both.
  ControlsTest() {
    world.setScreenSize({1920, 1080});
    input.attachTo(world);
    ui.connect(input);
  }
  // Members are destroyed in reverse order, so ui and then input go before world. Undoing the
  // connections here, while all three still exist, keeps any of them from being left with a dead
  // partner.
  ~ControlsTest() override {
    ui.disconnect();
    world.removeSubsystem(&input);
  }
  // Advances the world by one 0.02 s step. The "down" and "up" flags last for one such step, so
  // where a test calls this decides what it sees.
  void frame() { world.step(0.02); }
  Controls& controls() { return input.controls(); }

  // A widget with a hit-testable image: lower left at canvas `min`, size `size` (canvas = screen).
  GameObject& widget(const std::string& name, glm::vec2 min, glm::vec2 size) {
    // Made on the first call and shared by later widgets of the same test; tests without widgets
    // never create one.
    if (!canvas) {
      canvas = &world.createGameObject("Canvas");
      canvas->addComponent<Canvas>()->referenceResolution = {1920, 1080};
    }
    GameObject& o = world.createGameObject(name, canvas);
    UiRect* r = o.addComponent<UiRect>();
    // With zeros throughout, the anchored position is the widget's lower left corner, measured
    // from that of the canvas.
    r->setAnchors({0, 0}, {0, 0}, {0, 0});
    r->sizeDelta = size;
    r->setAnchoredPosition(min);
    o.addComponent<UiImage>();
    return o;
  }
  // Turns a canvas point, y running up, into a pointer position, y running down: (250, 200)
  // becomes (250, 880).
  static glm::vec2 at(float x, float y) { return {x, 1080 - y}; }

  World world;
  Input input;
  // Constructed from world, so it has to be declared after it.
  UiSystem ui{world};
  GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, AButtonShortcutClicksOnlyWhileTheButtonCanBeSeen) {
  GameObject& o = widget("Start", {0, 0}, {100, 100});
  // Spans 50 to 450 on both axes, so it reaches the button's centre at (50, 50) and leaves the
  // lower left part free.
  GameObject& cover = widget("Dialog", {50, 50}, {400, 400});  // drawn over the button's middle
  cover.setActive(false);
  Button* b = o.addComponent<Button>();
  b->shortcut = "Submit";
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  frame();
  // Plays one full press: the frame it goes down, a frame held, the frame it comes up. Ending
  // released lets the next call start a fresh press.
  auto pressOnce = [&] {
    controls().scriptPress("Submit");
    frame();
    frame();  // held: clicks once, on the frame it went down
    controls().scriptRelease("Submit");
    frame();
  };
  pressOnce();
  EXPECT_EQ(clicks, 1);

  struct Case {
    const char* what;
    std::function<void()> hide, show;
  };
  const Case unseen[] = {
      {"scaled to nothing", [&] { o.transform().setLocalScale(glm::vec3(0.0f)); },
       [&] { o.transform().setLocalScale(glm::vec3(1.0f)); }},
      {"its panel scaled to nothing", [&] { canvas->transform().setLocalScale({0, 0, 0}); },
       [&] { canvas->transform().setLocalScale({1, 1, 1}); }},
      {"hidden", [&] { o.setActive(false); }, [&] { o.setActive(true); }},
      {"not interactable", [&] { b->interactable = false; }, [&] { b->interactable = true; }},
      {"covered by a panel", [&] { cover.setActive(true); }, [&] { cover.setActive(false); }},
  };
  // The count carries over from case to case, so it must stay at the 1 click made before the loop.
  for (const Case& c : unseen) {
    c.hide();
    pressOnce();
    // Shown again after the release, so a press still in progress cannot reach the button as it
    // returns.
    c.show();
    EXPECT_EQ(clicks, 1) << c.what;
  }
  // Proves the button still works after all the hiding, so the missing clicks were not due to a
  // shortcut that had stopped for good.
  pressOnce();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ScriptedPressIsDownForOneFrameAndHeldUntilReleased) {
  controls().scriptPress("Fire1");
  EXPECT_FALSE(controls().button("Fire1")) << "applied at the next input step";
  frame();
  EXPECT_TRUE(controls().buttonDown("Fire1"));
  EXPECT_TRUE(controls().button("Fire1"));
  frame();
  EXPECT_FALSE(controls().buttonDown("Fire1"));
  EXPECT_TRUE(controls().button("Fire1"));
  // The release is queued like the press: "up" is set in the next frame and gone in the one after.
  controls().scriptRelease("Fire1");
  frame();
  EXPECT_TRUE(controls().buttonUp("Fire1"));
  EXPECT_FALSE(controls().button("Fire1"));
  frame();
  EXPECT_FALSE(controls().buttonUp("Fire1"));
}

TEST_F(ControlsTest, PressAndReleaseInOneFrameStillCountsAsDown) {
  controls().scriptPress("C");
  controls().scriptRelease("C");
  // Comparing the state before and after this frame would show no change, so both edges have to be
  // recorded as the events come in.
  frame();
  EXPECT_TRUE(controls().buttonDown("C"));
  EXPECT_TRUE(controls().buttonUp("C"));
  EXPECT_FALSE(controls().button("C"));
}

TEST_F(ControlsTest, ScriptedAxisHoldsUntilChanged) {
  controls().scriptAxis("Mouse X", 0.5f);
  frame();
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0.5f);
  // Frames do not clear a scripted axis; it takes a written 0 to end it.
  controls().scriptAxis("Mouse X", 0);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(controls().axis("Never Fed"), 0.0f);
}

TEST_F(ControlsTest, KeyboardMappings) {
  struct Case {
    int32_t key;
    const char* button;
  };
  // Several buttons have two keys. Each key is let go before the next goes down, so each must
  // raise "down" and "up" by itself.
  for (const Case& c : {Case{SDLK_SPACE, "Fire1"}, Case{SDLK_LCTRL, "Fire2"}, Case{SDLK_f, "Fire2"},
                        Case{SDLK_c, "C"}, Case{SDLK_q, "Previous"}, Case{SDLK_PAGEUP, "Previous"},
                        Case{SDLK_e, "Next"}, Case{SDLK_PAGEDOWN, "Next"}}) {
    SCOPED_TRACE(c.button);
    input.keyDown(c.key);
    frame();
    EXPECT_TRUE(controls().buttonDown(c.button));
    input.keyUp(c.key);
    frame();
    EXPECT_TRUE(controls().buttonUp(c.button));
  }
  // The left arrow both steers and looks, while W just steers.
  input.keyDown(SDLK_LEFT);
  input.keyDown(SDLK_w);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), -1);
  EXPECT_FLOAT_EQ(controls().axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(controls().axis("Mouse Y"), 0) << "W is not an arrow";
  input.keyUp(SDLK_LEFT);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), 0);
}

TEST_F(ControlsTest, TwoKeysOnOneButtonReleaseOnlyWhenBothAreUp) {
  input.keyDown(SDLK_LCTRL);
  input.keyDown(SDLK_f);
  frame();
  // The left Ctrl key still holds the button, so this release must not raise "up"; that comes when
  // the last key is lifted.
  input.keyUp(SDLK_f);
  frame();
  EXPECT_TRUE(controls().button("Fire2"));
  EXPECT_FALSE(controls().buttonUp("Fire2"));
  input.keyUp(SDLK_LCTRL);
  frame();
  EXPECT_TRUE(controls().buttonUp("Fire2"));
}

TEST_F(ControlsTest, MouseMovesLookAxesOnlyWithTheRightButton) {
  // Gives the mouse a known position, so the next move is a difference of (10, -4).
  input.pointerMove(Input::kMousePointer, {100, 100});
  frame();
  input.pointerMove(Input::kMousePointer, {110, 96});
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0);
  input.mouseButton(MouseButton::Right, true);
  // From (110, 96) this is 10 to the right and 4 towards the top of the screen. Screen y shrinks
  // upwards, so the vertical axis flips the sign.
  input.pointerMove(Input::kMousePointer, {120, 92});
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 10 * Controls::kMouseSensitivity);
  EXPECT_FLOAT_EQ(controls().axis("Mouse Y"), 4 * Controls::kMouseSensitivity) << "moving up is positive";
  EXPECT_TRUE(controls().buttonDown("Look")) << "the right button holds \"Look\" for the chase camera";
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0) << "no movement this frame";
  EXPECT_TRUE(controls().button("Look"));
  input.mouseButton(MouseButton::Right, false);
  frame();
  EXPECT_TRUE(controls().buttonUp("Look"));
  EXPECT_FALSE(controls().button("Look"));
}

TEST_F(ControlsTest, GamepadSticksTriggersAndButtons) {
  // The pad reports up as negative, the "Vertical" axis as positive.
  input.gamepadAxis(0, GamepadAxis::LeftY, -1.0f);  // stick pushed up
  input.gamepadAxis(0, GamepadAxis::RightX, 0.1f);  // inside the dead zone
  input.gamepadAxis(0, GamepadAxis::TriggerRight, 0.9f);
  input.gamepadButton(0, GamepadButton::Y, true);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0);
  EXPECT_TRUE(controls().buttonDown("Fire1"));
  EXPECT_TRUE(controls().buttonDown("C"));
  // Still pulled a little, yet it counts as released: the trigger acts as a button with a
  // threshold somewhere between 0.2 and 0.9.
  input.gamepadAxis(0, GamepadAxis::TriggerRight, 0.2f);
  frame();
  EXPECT_TRUE(controls().buttonUp("Fire1"));
  // The shoulders also page through menus.
  input.gamepadButton(0, GamepadButton::LeftShoulder, true);
  // Both shoulders go down together, so the "Fire2" check below says that they raise it, not which
  // of them does.
  input.gamepadButton(0, GamepadButton::RightShoulder, true);
  frame();
  EXPECT_TRUE(controls().buttonDown("Previous"));
  EXPECT_TRUE(controls().buttonDown("Next"));
  EXPECT_TRUE(controls().buttonDown("Fire2"));
}

TEST_F(ControlsTest, StrongestSourceWinsPerAxis) {
  controls().scriptAxis("Horizontal", 0.3f);
  // Sources are compared by size regardless of sign and are not added: -1 beats 0.3, where a sum
  // would give -0.7. The scripted value stays underneath and returns once the key is up.
  input.keyDown(SDLK_a);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), -1);
  input.keyUp(SDLK_a);
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), 0.3f);
}

TEST_F(ControlsTest, TouchStickDrivesItsAxesAndReturnsToZero) {
  GameObject& o = widget("Stick", {100, 100}, {200, 200});  // centre at canvas (200, 200)
  TouchStick* stick = o.addComponent<TouchStick>();
  stick->horizontalAxis = "Mouse X";
  stick->verticalAxis = "Mouse Y";
  stick->radius = 100;
  stick->deadZone = 0;
  // 50 to the right of the centre with a radius of 100 gives 0.5.
  input.pointerDown(1, at(250, 200));
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(controls().axis("Mouse Y"), 0.0f);
  // The offset from the centre is (0, 300), three times the radius, and is cut to length 1.
  input.pointerMove(1, at(200, 500));  // far above: clamped to the rim
  frame();
  EXPECT_NEAR(controls().axis("Mouse X"), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(controls().axis("Mouse Y"), 1.0f);
  input.pointerUp(1, at(200, 500));
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Mouse Y"), 0.0f);
  EXPECT_FALSE(stick->isHeld());
}

// What a camera reading "Mouse X"/"Mouse Y" in its frame step sees.
class AxisReader : public Component {
 public:
  // Reads the axes during the step, because the pad's movement is gone from them once the frame is
  // over; a check after frame() would find 0.
  void update() override {
    x = world().require<Controls>().axis("Mouse X");
    y = world().require<Controls>().axis("Mouse Y");
  }
  float x = 0.0f, y = 0.0f;
};

TEST_F(ControlsTest, TouchPadFeedsEachFramesDragMovementAndNothingOnceItStops) {
  GameObject& o = widget("Pad", {0, 0}, {1920, 1080});
  o.addComponent<TouchPad>()->sensitivity = 0.1f;
  auto* camera = world.createGameObject("Camera").addComponent<AxisReader>();
  input.pointerDown(1, at(500, 500));
  frame();
  EXPECT_EQ(camera->x, 0.0f) << "a touch that does not move turns nothing";
  // Two moves in one frame add up: 30 px right and 10 px up, screen y running down.
  input.pointerMove(1, at(520, 505));
  // At a sensitivity of 0.1 the summed 30 and 10 pixels give 3.0 and 1.0.
  input.pointerMove(1, at(530, 510));
  frame();
  EXPECT_FLOAT_EQ(camera->x, 3.0f);
  EXPECT_FLOAT_EQ(camera->y, 1.0f);
  frame();
  EXPECT_EQ(camera->x, 0.0f) << "a finger held still stops the turn";
  EXPECT_EQ(camera->y, 0.0f);
  // Measured from the finger's last place, not from where it first touched: 510 - 530 is -20
  // pixels, so -2.0.
  input.pointerMove(1, at(510, 510));
  frame();
  EXPECT_FLOAT_EQ(camera->x, -2.0f);
  input.pointerUp(1, at(510, 510));
  frame();
  EXPECT_EQ(camera->x, 0.0f);
  EXPECT_EQ(controls().axis("Mouse X"), 0.0f) << "nothing is left on the axis between frames";
}

TEST_F(ControlsTest, TouchStickDeadZoneHandleAndHiding) {
  GameObject& o = widget("Stick", {0, 0}, {200, 200});
  TouchStick* stick = o.addComponent<TouchStick>();
  GameObject& knob = world.createGameObject("Knob", &o);
  UiRect* k = knob.addComponent<UiRect>();
  stick->handle = k;
  stick->deadZone = 0.2f;
  input.pointerDown(1, at(110, 100));  // 0.1 of the radius: inside the dead zone
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), 0.0f);
  input.pointerMove(1, at(160, 100));  // 0.6: (0.6 - 0.2) / 0.8
  frame();
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), 0.5f);
  // The finger is 60 from the centre but the knob moves 50: it shows the axis value, 0.5 of the
  // radius of 100, after the dead zone is taken off.
  EXPECT_NEAR(k->anchoredPosition().x, 50, 1e-4f);
  EXPECT_EQ(k->anchoredPosition().y, 0);
  // No frame runs before the checks, so hiding itself must zero the axes and put the knob back.
  o.setActive(false);  // hidden while held: lets go
  EXPECT_FLOAT_EQ(controls().axis("Horizontal"), 0.0f);
  EXPECT_EQ(k->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(ControlsTest, TheKnobShowsKeysAndPadsWhenNoFingerHoldsTheStickAndAFingerWins) {
  GameObject& o = widget("Steer", {0, 0}, {200, 200});  // centre at canvas (100, 100)
  TouchStick* stick = o.addComponent<TouchStick>();
  stick->radius = 100;
  stick->deadZone = 0;
  GameObject& knob = world.createGameObject("Knob", &o);
  UiRect* k = knob.addComponent<UiRect>();
  // Not zero, so the test can tell a knob moved relative to its resting place from one placed
  // around the origin.
  k->setAnchoredPosition({5, -5});  // where it rests
  stick->handle = k;
  frame();
  EXPECT_EQ(k->anchoredPosition(), glm::vec2(5, -5));

  struct Case {
    const char* what;
    std::function<void(bool)> hold;
    glm::vec2 knob;
  };
  // Expected places are the rest position plus 100 times the direction. D gives 5 + 100. W with A
  // is (-1, 1), cut to length 1, so 70.71 each way. The pad's raw 0.575 must read as half, so it
  // is rescaled past a dead zone, and positive means back, hence -50.
  const Case cases[] = {
      {"D: right", [&](bool on) { on ? input.keyDown(SDLK_d) : input.keyUp(SDLK_d); }, {105, -5}},
      {"W and A: up and left, on the rim",
       [&](bool on) {
         for (int key : {SDLK_w, SDLK_a}) on ? input.keyDown(key) : input.keyUp(key);
       },
       {5 - 70.71068f, -5 + 70.71068f}},
      {"pad stick half back",
       [&](bool on) { input.gamepadAxis(0, GamepadAxis::LeftY, on ? 0.575f : 0.0f); },
       {5, -5 - 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hold(true);
    frame();
    EXPECT_NEAR(k->anchoredPosition().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(k->anchoredPosition().y, c.knob.y, 1e-3f);
    c.hold(false);
    frame();
    // Compared exactly, so no offset may build up from one case to the next.
    EXPECT_EQ(k->anchoredPosition(), glm::vec2(5, -5)) << "let go: back at rest";
  }

  input.keyDown(SDLK_d);  // the key says right...
  // The finger is 50 above the centre, half the radius, so the knob goes to -5 + 50 = 45 and
  // ignores the key's pull to the right.
  input.pointerDown(1, at(100, 150));  // ...a finger pushes the stick half up
  frame();
  EXPECT_TRUE(stick->isHeld());
  EXPECT_NEAR(k->anchoredPosition().x, 5, 1e-4f) << "the finger's knob, not the key's";
  EXPECT_NEAR(k->anchoredPosition().y, 45, 1e-4f);
  input.pointerUp(1, at(100, 150));
  frame();
  // D was never released, so the knob goes to 5 + 100 without a new key event.
  EXPECT_NEAR(k->anchoredPosition().x, 105, 1e-4f) << "finger lifted: the key still holds right";
  input.keyUp(SDLK_d);
  frame();
  EXPECT_EQ(k->anchoredPosition(), glm::vec2(5, -5));
}

TEST_F(ControlsTest, TouchButtonIsHeldWhileAFingerPressesIt) {
  GameObject& o = widget("Fire", {1000, 100}, {100, 100});
  o.addComponent<TouchButton>()->buttonName = "Fire1";
  input.pointerDown(2, at(1050, 150));
  frame();
  EXPECT_TRUE(controls().buttonDown("Fire1"));
  // The press belongs to the finger that started it, so its later position does not matter;
  // lifting that finger ends it.
  input.pointerMove(2, at(10, 10));  // slides off: still held
  frame();
  EXPECT_TRUE(controls().button("Fire1"));
  EXPECT_FALSE(controls().buttonDown("Fire1"));
  input.pointerUp(2, at(10, 10));
  frame();
  EXPECT_TRUE(controls().buttonUp("Fire1"));

  // A tap inside one frame fires once, and a keyboard press on the same name adds up.
  input.pointerDown(1, at(1050, 150));
  // Both events arrive before a frame runs, and the tap must still be seen as "down".
  input.pointerUp(1, at(1050, 150));
  frame();
  EXPECT_TRUE(controls().buttonDown("Fire1"));
  input.pointerDown(1, at(1050, 150));
  frame();
  // Space goes down before the finger lifts, all within one frame, so the button always has a
  // holder and "up" must not be raised.
  input.keyDown(SDLK_SPACE);
  input.pointerUp(1, at(1050, 150));
  frame();
  EXPECT_TRUE(controls().button("Fire1")) << "space still holds it";
  EXPECT_FALSE(controls().buttonUp("Fire1"));
}

TEST_F(ControlsTest, HidingATouchButtonLetsGo) {
  GameObject& o = widget("Fire", {0, 0}, {100, 100});
  o.addComponent<TouchButton>()->buttonName = "Fire2";
  input.pointerDown(1, at(50, 50));
  frame();
  // As with the stick, hiding lets go at once: the checks follow without a frame, and "up" can
  // already be read.
  o.setActive(false);
  EXPECT_FALSE(controls().button("Fire2"));
  EXPECT_TRUE(controls().buttonUp("Fire2"));
}

}  // namespace
}  // namespace dq
