// Distance attenuation and panning of positioned sounds.
#include "engine/audio/spatial_mix.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace dq {
namespace {

TEST(DistanceGain, FullInsideMinSilentFromMaxInverseBetween) {
  struct Case {
    float distance, minD, maxD, gain;
  };
  // Between the limits the expected gain is min / distance, times the share of the range still
  // left, (max - distance) / (max - min). At distance 4 with limits 2 and 10 that is 0.5 * 6 / 8 =
  // 0.375. The second factor brings the gain to exactly zero at max, which the inverse law alone
  // would never reach.
  const Case cases[] = {
      {0.0f, 1.0f, 101.0f, 1.0f},
      {1.0f, 1.0f, 101.0f, 1.0f},
      {2.0f, 1.0f, 101.0f, 0.5f * 99.0f / 100.0f},
      {51.0f, 1.0f, 101.0f, (1.0f / 51.0f) * 0.5f},
      {101.0f, 1.0f, 101.0f, 0.0f},
      {500.0f, 1.0f, 101.0f, 0.0f},
      {4.0f, 2.0f, 10.0f, 0.5f * 6.0f / 8.0f},
      // Degenerate settings from content: max below min acts as a hard edge, min 0 as a tiny
      // radius.
      {3.0f, 5.0f, 2.0f, 1.0f},
      {6.0f, 5.0f, 2.0f, 0.0f},
      {0.0f, 0.0f, 10.0f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(distanceGain(c.distance, c.minD, c.maxD), c.gain, 1e-5f)
        << "distance " << c.distance << " min " << c.minD << " max " << c.maxD;
}

TEST(DistanceGain, FallsSteadilyWithDistance) {
  float last = 1.0f;
  // Steps of 0.5 are exact in float, so the walk includes both ends, 1 and 100.
  for (float d = 1.0f; d <= 100.0f; d += 0.5f) {
    const float g = distanceGain(d, 1.0f, 100.0f);
    EXPECT_LE(g, last) << "at " << d;
    EXPECT_GE(g, 0.0f);
    last = g;
  }
}

TEST(StereoPan, FollowsTheListenersRightHand) {
  const glm::vec3 right(1, 0, 0);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, right, {10, 0, 0}, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, right, {-10, 0, 0}, 1.0f), -1.0f);
  EXPECT_NEAR(stereoPan({0, 0, 0}, right, {0, 0, 10}, 1.0f), 0.0f, 1e-6f);   // ahead
  EXPECT_NEAR(stereoPan({0, 0, 0}, right, {0, 0, -10}, 1.0f), 0.0f, 1e-6f);  // behind
  // The offset lies 45 degrees off the right hand: 10 / sqrt(200) is about 0.7071.
  EXPECT_NEAR(stereoPan({0, 0, 0}, right, {10, 0, 10}, 1.0f), 0.70710678f, 1e-5f);
  // The listener's position counts, not the origin.
  EXPECT_FLOAT_EQ(stereoPan({20, 0, 0}, right, {10, 0, 0}, 1.0f), -1.0f);
  // A listener turned 90 degrees to the right (yaw) has its right hand along -Z.
  const glm::vec3 turnedRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * right;
  // A turn of +90 degrees about Y takes +X to -Z, so a source at -Z is now fully to the right.
  EXPECT_NEAR(stereoPan({0, 0, 0}, turnedRight, {0, 0, -10}, 1.0f), 1.0f, 1e-5f);
}

// The last argument is the distance at which the pan reaches full strength; nearer than that it
// shrinks in proportion, so 1 of 2 gives 0.5. A source at the listener has no direction, and a
// zero right vector cannot be normalised; both must give 0.
TEST(StereoPan, CloseSoundsDriftToTheCentre) {
  const glm::vec3 right(1, 0, 0);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, right, {0, 0, 0}, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, right, {1, 0, 0}, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, right, {2, 0, 0}, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(stereoPan({0, 0, 0}, glm::vec3(0), {5, 0, 0}, 1.0f), 0.0f);  // no right hand
}

TEST(PanGains, NearSideFullFarSideFalls) {
  struct Case {
    float pan, left, right;
  };
  // Panning lowers the far side and never raises the near one: 0.25 leaves 0.75 on the left. A pan
  // of 3 is held at 1.
  const Case cases[] = {{-1, 1, 0},        {-0.5f, 1, 0.5f}, {0, 1, 1},
                        {0.25f, 0.75f, 1}, {1, 0, 1},        {3, 0, 1}};
  for (const Case& c : cases) {
    const StereoGains g = panGains(c.pan);
    EXPECT_FLOAT_EQ(g.left, c.left) << "pan " << c.pan;
    EXPECT_FLOAT_EQ(g.right, c.right) << "pan " << c.pan;
  }
}

TEST(SpatialMix, CombinesGainAndPan) {
  // The source is 4 units to the left, beyond the minimum of 2, so the gain is 0.375 and the pan
  // is full.
  const SpatialMix m = spatialMix({0, 0, 0}, {1, 0, 0}, {-4, 0, 0}, 2.0f, 10.0f);
  EXPECT_FLOAT_EQ(m.gain, distanceGain(4.0f, 2.0f, 10.0f));
  EXPECT_FLOAT_EQ(m.pan, -1.0f);
  EXPECT_FLOAT_EQ(m.stereo.left, 1.0f);
  EXPECT_FLOAT_EQ(m.stereo.right, 0.0f);
}

}  // namespace
}  // namespace dq
