// Easing curves at sample times, and tweens driven by game time.
#include <gtest/gtest.h>

#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"
#include "engine/tween/easing.h"

namespace dq {
namespace {

// Checks the easing function at chosen times, then steps a World and reads the transforms that its
// tweens change. The fixture steps by a fixed 0.1 s, so a number of frames stands for a span of
// game time: ten frames are one second. Tweens start from world.tweens() and take their delay,
// curve, loop and completion call from chained setters.
TEST(Easing, CurvesAtSampleTimes) {
  struct Case {
    Ease curve;
    float t, expected;
  };
  // Reference values of the usual curves (back overshoot 1.70158, elastic period 0.3).
  for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::Linear, 1.0f, 1.0f},
                 Case{Ease::OutBack, 0.0f, 0.0f}, Case{Ease::OutBack, 0.5f, 1.0876975f},
                 Case{Ease::OutBack, 1.0f, 1.0f}, Case{Ease::InBack, 0.5f, -0.0876975f},
                 Case{Ease::InBack, 1.0f, 1.0f}, Case{Ease::OutElastic, 0.0f, 0.0f},
                 Case{Ease::OutElastic, 0.1f, 1.25f}, Case{Ease::OutElastic, 0.25f, 0.9116117f},
                 Case{Ease::OutElastic, 1.0f, 1.0f}, Case{Ease::Linear, 2.0f, 1.0f}}) {
    // Out-back at 0.5 is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975, and in-back mirrors it:
    // 1 - 1.0876975 = -0.0876975. The linear case at 2.0 expects 1, so a time past the end is
    // clamped.
    EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f) << int(c.curve) << " at " << c.t;
  }
  // Out-back overshoots somewhere past the middle; in-back dips below zero early.
  float peak = 0;
  // The true peak lies near t = 0.58, and steps of 0.01 come close enough to it for the tolerance
  // below.
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, ease(Ease::OutBack, t));
  EXPECT_NEAR(peak, 1.1f, 0.01f);
}

class Receiver : public Component {
 public:
  int completions = 0;
  void Done() { ++completions; }
  // The completion call names its method by the string "Done", so the method must be registered
  // under exactly that name.
  static void reflect(ClassBuilder<Receiver>& c) { c.name("Receiver").method("Done", &Receiver::Done); }
};

class TweenTest : public ::testing::Test {
 protected:
  void run(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }
  World world;
};

TEST_F(TweenTest, ScaleWithDelayEaseAndCompletionCall) {
  auto& panel = world.createGameObject("panel");
  panel.transform().setLocalScale(glm::vec3(0));
  auto& ctrl = world.createGameObject("ctrl");
  auto* rec = ctrl.addComponent<Receiver>();
  world.tweens().scale(panel, {1, 1, 1}, 1.0f).setDelay(2.0f).setEase(Ease::OutBack).setOnComplete(&ctrl, "Done");
  run(20);  // 2.0 s: the delay
  EXPECT_NEAR(panel.transform().localScale().x, 0.0f, 1e-5f);
  run(5);  // half way
  // The scale runs from 0 to 1, so it equals the eased fraction itself, here about 1.088 and
  // already past the target.
  EXPECT_NEAR(panel.transform().localScale().x, ease(Ease::OutBack, 0.5f), 1e-4f);
  EXPECT_EQ(rec->completions, 0);
  // This reaches 3.1 s, one frame past the end at 3.0, so rounding in the summed steps cannot
  // leave the tween unfinished. The extra frame must not call Done again.
  run(6);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(rec->completions, 1);
  EXPECT_FALSE(world.tweens().isTweening(panel));
}

TEST_F(TweenTest, PingPongSwingsBothWaysWithoutEndAndPauses) {
  auto& btn = world.createGameObject("btn");
  world.tweens().scale(btn, {1.2f, 1.2f, 1.2f}, 1.0f).setLoopPingPong();
  run(10);  // 1 s: at the target
  EXPECT_NEAR(btn.transform().localScale().x, 1.2f, 1e-4f);
  run(10);  // 2 s: back home, a whole cycle
  EXPECT_NEAR(btn.transform().localScale().x, 1.0f, 1e-4f);
  // Half of the third swing, from 1 towards 1.2, gives 1.1.
  run(5);
  const float mid = btn.transform().localScale().x;
  EXPECT_NEAR(mid, 1.1f, 1e-4f);
  world.setTimeScale(0);
  run(10);
  EXPECT_EQ(btn.transform().localScale().x, mid) << "a time scale of 0 freezes tweens";
  world.setTimeScale(1);
  world.tweens().cancel(btn);
  btn.transform().setLocalScale({1, 1, 1});
  // A tween still running would be half way back after these ten frames, at 1.1 and not 1.
  run(10);
  EXPECT_EQ(btn.transform().localScale(), glm::vec3(1)) << "a cancelled tween leaves the scale alone";
}

TEST_F(TweenTest, MoveInWorldSpaceUnderAParent) {
  auto& parent = world.createGameObject("p");
  parent.transform().setPosition({10, 0, 0});
  auto& child = world.createGameObject("c", &parent);
  world.tweens().move(child, {0, 5, 0}, 1.0f).setSpace(TweenSpace::World);
  run(11);
  EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(child.transform().position().y, 5.0f, 1e-4f);
  // The parent stands at x = 10, so world x = 0 is local x = -10. A move made in local space would
  // end at world x = 10.
  EXPECT_NEAR(child.transform().localPosition().x, -10.0f, 1e-4f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsQuietly) {
  auto& o = world.createGameObject("o");
  world.tweens().rotate(o, {0, 90, 0}, 1.0f);
  world.destroy(o);
  // The steps go on after the target is gone, and the tween must leave the active list.
  run(20);
  EXPECT_EQ(world.tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace dq
