// Camera switcher, heads-up display modes and the player-death report.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/camera_switcher.h"
#include "toolkit/game_over_listener.h"
#include "toolkit/heads_up_display.h"
#include "toolkit/player_death.h"

namespace dq::kit::test {
namespace {

using CameraAndHudTest = KitTest;

TEST_F(CameraAndHudTest, TheCameraSwitcherShowsOneCameraAndCyclesThroughThem) {
  GameObject& a = world.createGameObject("ChaseCam");
  GameObject& b = world.createGameObject("NoseCam");
  GameObject& c = world.createGameObject("SideCam");
  auto* s = world.createGameObject("Switcher").addComponent<CameraSwitcher>();
  s->cameras = {&a, &b, &c};
  // All three cameras start active, and the switcher needs this frame to turn off all but the
  // first.
  frames(1);
  // Lists the letter of every active camera, so two left on together would read as "ab" and fail
  // the comparison.
  auto shown = [&] {
    return std::string(a.activeSelf() ? "a" : "") + (b.activeSelf() ? "b" : "") +
           (c.activeSelf() ? "c" : "");
  };
  EXPECT_EQ(shown(), "a");
  std::string order;
  for (int i = 0; i < 4; ++i) {
    s->SwitchCameras();
    order += shown();
  }
  // From a, four switches show b, c, a and b: the third wraps round to the start.
  EXPECT_EQ(order, "bcab");

  CameraSwitcher empty;
  empty.SwitchCameras();  // nothing to switch: nothing happens
}

// It is both a component and a listener, and the test registers it nowhere, so the death report
// has to find it in the world.
class Listener : public Component, public GameOverListener {
 public:
  int calls = 0;
  void onPlayerDead() override { ++calls; }
};

TEST_F(CameraAndHudTest, PlayerDeathTellsEveryListenerOnceAndTheHudShowsGameOver) {
  GameObject& playing = world.createGameObject("Playing");
  GameObject& over = world.createGameObject("GameOver");
  auto* hud = world.createGameObject("Hud").addComponent<HeadsUpDisplay>();
  hud->playingUi = &playing;
  hud->gameOverUi = &over;
  auto* l1 = world.createGameObject("L1").addComponent<Listener>();
  auto* l2 = world.createGameObject("L2").addComponent<Listener>();
  GameObject& bike = target("Bike", {0, 0, 0}, "Player");
  bike.addComponent<PlayerDeath>();
  frames(2);
  EXPECT_TRUE(playing.activeSelf());
  EXPECT_FALSE(over.activeSelf());
  EXPECT_EQ(l1->calls, 0);

  bike.getComponent<DamageRecorder>()->dead = true;
  // No frame runs between setting the flag and this call, so the report must not rely on the
  // vehicle living through another frame.
  world.destroy(bike);  // the vehicle goes in the same frame it died
  frames(3);
  // Three frames have passed, so a report repeated each frame would count more than one.
  EXPECT_EQ(l1->calls, 1);
  EXPECT_EQ(l2->calls, 1);

  // The mode is set by hand here, and both objects must have switched on return, with no frame in
  // between.
  hud->SetMode(HeadsUpDisplay::kGameOver);
  EXPECT_FALSE(playing.activeSelf());
  EXPECT_TRUE(over.activeSelf());
  hud->SetMode(HeadsUpDisplay::kPlaying);
  EXPECT_TRUE(playing.activeSelf());
}

}  // namespace
}  // namespace dq::kit::test
