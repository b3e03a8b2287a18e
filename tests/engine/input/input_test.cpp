// Input state: fed events apply in the input step, "this frame" flags last one frame, touches
// and the primary pointer, and SDL events translated into the same calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace dq {
namespace {

// Feeds input by hand, steps a world once and then reads what the input reports. The fixture
// attaches one Input to its own World, so fed calls and translated SDL events take effect when
// frame() runs. The order is therefore feed, frame, check, and a check before the frame still sees
// the old state. Later checks in a test build on what earlier frames left held. Two helpers fill
// in SDL mouse and finger events, so the translation runs without a real device.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { input.attachTo(world); }
  // Members are destroyed in reverse order, so input goes before world; taking it out here keeps
  // the world from holding a pointer to a dead subsystem.
  ~InputTest() override { world.removeSubsystem(&input); }
  void frame() { world.step(0.02); }
  World world;
  Input input;
};

TEST_F(InputTest, FedEventsWaitForTheInputStepAndFlagsLastOneFrame) {
  input.keyDown(SDLK_SPACE);
  input.pointerDown(Input::kMousePointer, {10, 20});
  EXPECT_FALSE(input.key(SDLK_SPACE));
  EXPECT_FALSE(input.pointerDown());
  frame();
  EXPECT_TRUE(input.key(SDLK_SPACE));
  EXPECT_TRUE(input.keyDownThisFrame(SDLK_SPACE));
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));
  frame();
  // No event was fed for this frame: the held states carry over while the one-frame flags clear.
  EXPECT_TRUE(input.key(SDLK_SPACE));
  EXPECT_FALSE(input.keyDownThisFrame(SDLK_SPACE));
  EXPECT_FALSE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());
  input.keyUp(SDLK_SPACE);
  input.pointerUp(Input::kMousePointer, {12, 20});
  frame();
  EXPECT_FALSE(input.key(SDLK_SPACE));
  EXPECT_TRUE(input.keyUpThisFrame(SDLK_SPACE));
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  frame();
  EXPECT_FALSE(input.keyUpThisFrame(SDLK_SPACE));
  EXPECT_FALSE(input.pointerUp());
}

// Press and release both arrive before one step. Comparing only the state at the ends of the frame
// would miss the tap, so both flags must be set while nothing is held.
TEST_F(InputTest, TapWithinOneFrameIsSeenDownAndUp) {
  input.pointerDown(1, {5, 5});
  input.pointerUp(1, {5, 5});
  input.keyDown(SDLK_c);
  input.keyUp(SDLK_c);
  frame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.keyDownThisFrame(SDLK_c));
  EXPECT_TRUE(input.keyUpThisFrame(SDLK_c));
  // A finished touch stays listed, as Ended, for the frame it ended in and is gone after the next
  // one.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheirOrderAndPhases) {
  input.pointerDown(1, {100, 100});
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  input.pointerDown(2, {500, 100});
  input.pointerMove(1, {110, 90});
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // The move from (100, 100) to (110, 90) gives 110 - 100 = 10 and 90 - 100 = -10.
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(10, -10));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(110, 90)) << "the first finger drives the primary pointer";
  input.pointerUp(1, {110, 90});
  frame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld()) << "the second finger does not take over the primary pointer";
  frame();
  ASSERT_EQ(input.touchCount(), 1);
  // Finger 1 has dropped out of the list, so finger 2 moved from index 1 to index 0. Follow a
  // finger by its fingerId, not by its index.
  EXPECT_EQ(input.touch(0).fingerId, 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, PointerListenerSeesEveryEventInOrder) {
  std::vector<std::string> seen;
  input.setPointerListener([&](PointerPhase p, int id, glm::vec2 px) {
    // Each entry reads phase:id@x, so "1:1@2" is a move of finger 1 to x = 2. The phase is written
    // as a number, which ties the expected text to the order of the PointerPhase values.
    seen.push_back(std::to_string(int(p)) + ":" + std::to_string(id) + "@" + std::to_string(int(px.x)));
  });
  input.pointerDown(1, {1, 0});
  input.pointerMove(1, {2, 0});
  input.pointerUp(1, {3, 0});
  input.pointerUp(1, {4, 0});    // not down: dropped
  input.pointerMove(7, {5, 0});  // a finger that is not down: dropped
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"0:1@1", "1:1@2", "2:1@3"}));
}

TEST_F(InputTest, GamepadsMergeAndUnpluggingLetsGo) {
  input.gamepadAxis(3, GamepadAxis::LeftX, 0.4f);
  input.gamepadAxis(4, GamepadAxis::LeftX, -0.7f);
  input.gamepadButton(3, GamepadButton::A, true);
  frame();
  // The result is neither the sum (-0.3) nor the signed maximum (0.4): the larger deflection
  // counts, with its sign.
  EXPECT_FLOAT_EQ(input.gamepadAxis(GamepadAxis::LeftX), -0.7f);
  EXPECT_TRUE(input.gamepadButtonDown(GamepadButton::A));
  EXPECT_EQ(input.gamepadCount(), 2);
  // The pad goes away with A still held, and that must show as a normal release, or the button
  // would stay stuck.
  input.gamepadRemoved(3);
  frame();
  EXPECT_FALSE(input.gamepadButtonHeld(GamepadButton::A));
  EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::A));
  EXPECT_EQ(input.gamepadCount(), 1);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  input.keyDown(SDLK_w);
  input.pointerDown(1, {1, 1});
  input.mouseButton(MouseButton::Right, true);
  frame();
  input.releaseAll();
  frame();
  EXPECT_FALSE(input.key(SDLK_w));
  EXPECT_TRUE(input.keyUpThisFrame(SDLK_w));
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(input.mouseButtonHeld(MouseButton::Right));
}

// On AZERTY the key under the left hand's middle finger prints Z and the one left of it Q: the
// game reads places, so they still throttle and steer as W and A do on a US keyboard.
TEST_F(InputTest, KeysAreReadByTheirPlaceNotTheirLayout) {
  struct Case {
    SDL_Scancode place;
    SDL_Keycode printed;
    const char* axis;
    float want;
  };
  const Case cases[] = {
      {SDL_SCANCODE_W, SDLK_z, "Vertical", 1.0f},     // AZERTY Z: throttle
      {SDL_SCANCODE_A, SDLK_q, "Horizontal", -1.0f},  // AZERTY Q: steer left
      {SDL_SCANCODE_Z, SDLK_w, "Vertical", 0.0f},     // AZERTY W (bottom row): nothing
      {SDL_SCANCODE_Y, SDLK_z, "Vertical", 0.0f},     // QWERTZ Z: nothing
      {SDL_SCANCODE_UP, SDLK_UP, "Vertical", 1.0f},   // arrows are the same everywhere
  };
  for (const Case& c : cases) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = c.place;
    key.key.keysym.sym = c.printed;
    input.handleSdlEvent(key);
    frame();
    EXPECT_FLOAT_EQ(input.controls().axis(c.axis), c.want) << SDL_GetScancodeName(c.place);
    // The cases share one input, so each key is let go before the next; a W still held would spoil
    // the rows that expect 0.
    key.type = SDL_KEYUP;
    input.handleSdlEvent(key);
    frame();
  }
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(InputTest, SdlEventsBecomePointersKeysAndPads) {
  // Window size first, then pixels: the scale is 2, so the mouse at (100, 50) reads (200, 100).
  input.setWindowSize({640, 360}, {1280, 720});
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
  // SDL makes this mouse press out of a touch. Were it taken, the mouse position would end at (2,
  // 2).
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
  input.handleSdlEvent(finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f));
  input.handleSdlEvent(finger(SDL_FINGERDOWN, 901, 0.75f, 0.5f));
  input.handleSdlEvent(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // made up by SDL
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // The scancode stays zero, so this key must be found by its keycode alone.
  key.key.keysym.sym = SDLK_f;
  input.handleSdlEvent(key);
  key.key.repeat = 1;
  key.key.keysym.sym = SDLK_g;
  input.handleSdlEvent(key);  // key repeat: ignored
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 2;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  input.handleSdlEvent(axis);
  frame();

  EXPECT_EQ(input.mousePosition(), glm::vec2(200, 100)) << "window coordinates scaled to pixels";
  EXPECT_TRUE(input.mouseButtonDown(MouseButton::Right));
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).fingerId, 1);
  // 0.5 × 1280 = 640 and 0.25 × 720 = 180. The SDL ids 900 and 901 are replaced by small ids
  // counted from 1.
  EXPECT_EQ(input.touch(0).position, glm::vec2(640, 180));
  EXPECT_EQ(input.touch(1).fingerId, 2);
  EXPECT_TRUE(input.key(SDLK_f));
  EXPECT_FALSE(input.key(SDLK_g));
  EXPECT_FLOAT_EQ(input.gamepadAxis(GamepadAxis::TriggerRight), 1.0f);

  input.handleSdlEvent(finger(SDL_FINGERUP, 900, 0.5f, 0.25f));
  input.handleSdlEvent(finger(SDL_FINGERDOWN, 902, 0.2f, 0.2f));  // takes the freed id 1
  frame();
  EXPECT_EQ(input.touch(1).fingerId, 2);
  // The ended touch still takes index 0 in this frame, so the new finger comes third although it
  // reuses id 1.
  EXPECT_EQ(input.touch(2).fingerId, 1);
}

}  // namespace
}  // namespace dq
