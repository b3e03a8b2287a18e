// The screen fade's opacity, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/world.h"
#include "game/level/fade_in_out.h"

namespace game {
namespace {

struct FadeFixture {
  dq::World world;
  dq::CanvasGroup* group;
  FadeInOut* fade;
  FadeFixture() {
    auto& o = world.createGameObject("Fade");
    group = o.addComponent<dq::CanvasGroup>();
    group->alpha = 0.3f;
    fade = o.addComponent<FadeInOut>();
    world.step(0.25);  // first run: finds its layer
  }
  // Opacity after each of `frames` frames of `dt`.
  std::vector<float> run(int frames, double dt) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      world.step(dt);
      seen.push_back(group->alpha);
    }
    return seen;
  }
};

TEST(FadeInOut, QuarterSecondFramesGoUpHoldAndComeDown) {
  FadeFixture f;
  f.fade->StartFading();
  EXPECT_EQ(f.group->alpha, 0.0f) << "the fade starts at once from transparent";
  const std::vector<float> seen = f.run(14, 0.25);
  // 0.25 .. 1.0 on successive frames; the fifth finds 1.25 and starts the 0.55 s hold, which ends
  // three frames later with opacity 1; then one step per frame (0.25 s > 0.06 s) down to 0.
  const std::vector<float> want{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-6f) << "frame " << i + 1;
  EXPECT_EQ(f.world.scheduler().activeCount(), 0u) << "the routine has ended";
}

TEST(FadeInOut, AFrameLongerThanASecondSkipsTheFadeIn) {
  FadeFixture f;
  f.fade->StartFading();
  std::vector<float> seen = f.run(1, 1.5);
  EXPECT_EQ(seen[0], 0.0f) << "i = 1.5 > 1 at once: the hold keeps opacity 0";
  seen = f.run(1, 1.5);
  EXPECT_EQ(seen[0], 1.0f) << "after the hold it jumps to 1";
}

TEST(FadeInOut, HidingTheLayerStopsItAndPauseHoldsIt) {
  FadeFixture f;
  f.fade->StartFading();
  f.run(2, 0.25);
  f.world.setTimeScale(0);
  f.run(10, 0.25);
  EXPECT_EQ(f.group->alpha, 0.5f) << "a time scale of 0 holds the fade";
  f.world.setTimeScale(1);
  f.fade->gameObject().setActive(false);
  f.run(10, 0.25);
  EXPECT_EQ(f.group->alpha, 0.5f);
  EXPECT_EQ(f.world.scheduler().activeCount(), 0u);
}

}  // namespace
}  // namespace game
