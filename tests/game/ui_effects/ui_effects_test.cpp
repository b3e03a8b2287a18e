// The small interface effects: pulse, pop-up, blink, scroll, spin, frame-rate read-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/tween/easing.h"
#include "game/ui_effects/blink_effect.h"
#include "game/ui_effects/fps_display.h"
#include "game/ui_effects/kelp_sway.h"
#include "game/ui_effects/roatating.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "game/ui_effects/scale_it.h"
#include "game/ui_effects/tex_repeat.h"

namespace game {
namespace {

// Steps the world a fixed number of frames. Game time moves on by frames times dt, so 10 frames at
// the default are 1 s.
void run(dq::World& w, int frames, double dt = 0.1) {
  for (int i = 0; i < frames; ++i) w.step(dt);
}

TEST(ScaleBtnEffect, PulsesBetweenItsScaleAndTheTargetInATwoSecondCycle) {
  dq::World w;
  auto& btn = w.createGameObject("btn");
  auto* pulse = btn.addComponent<ScaleBtnEffect>();
  pulse->targetScale = {1.2f, 1.2f, 1.2f};
  // Disabled before the first step, so the component has had no chance to start its tween during
  // the five frames that follow.
  pulse->setEnabled(false);
  run(w, 5);
  EXPECT_EQ(btn.transform().localScale().x, 1.0f) << "idle while disabled and never run";
  pulse->setEnabled(true);
  // A zero-length step lets the component start its tween without moving the clock. Pass i of the
  // loop below then ends (i + 1) * 0.1 s into the pulse, which is why i == 9 is 1 s and i == 19 is
  // 2 s.
  w.step(0.0);  // first run: one tween request
  // Both start beyond any scale the pulse reaches, so the first sample replaces them.
  float low = 10, high = 0;
  for (int i = 0; i < 40; ++i) {  // two cycles
    w.step(0.1);
    low = std::min(low, btn.transform().localScale().x);
    high = std::max(high, btn.transform().localScale().x);
    if (i == 9) {
      EXPECT_NEAR(btn.transform().localScale().x, 1.2f, 1e-4f) << "at the target after 1 s";
    }
    if (i == 19) {
      EXPECT_NEAR(btn.transform().localScale().x, 1.0f, 1e-4f) << "home again after 2 s";
    }
  }
  EXPECT_GT(high, 1.2f) << "the elastic curve overshoots the target";
  EXPECT_LT(low, 1.0f) << "and overshoots on the way back";
  // How the level controller stops it.
  w.tweens().cancel(btn);
  pulse->setEnabled(false);
  // Set to exactly 1 so the exact comparison below works. The 20 frames after it cover a whole 2 s
  // cycle, so a restarted pulse would show.
  btn.transform().setLocalScale({1, 1, 1});
  pulse->setEnabled(true);
  run(w, 20);
  EXPECT_EQ(btn.transform().localScale(), glm::vec3(1)) << "enabling it again starts no second pulse";
}

TEST(ScaleIt, GrowsInThenHidesFourSecondsAfterShowing) {
  dq::World w;
  auto& pop = w.createGameObject("pop");
  pop.setActive(false);
  pop.addComponent<ScaleIt>();
  // Only x and z start at zero. The effect leaves y alone, and 0.4 is an odd enough value to show
  // it if y were ever overwritten.
  pop.transform().setLocalScale({0, 0.4f, 0});
  pop.setActive(true);
  run(w, 5);
  // Five frames are 0.5 s, half of a one-second growth, so x should be its final 0.8 times the
  // eased value at one half.
  EXPECT_NEAR(pop.transform().localScale().x, 0.8f * dq::ease(dq::Ease::OutBack, 0.5f), 1e-4f);
  run(w, 6);
  // 1.1 s have passed, so the growth is over and the scale can be compared exactly.
  EXPECT_EQ(pop.transform().localScale(), glm::vec3(0.8f, 0.4f, 1.0f));
  run(w, 28);  // 3.9 s
  EXPECT_TRUE(pop.activeSelf());
  // These two frames go from 3.9 s to 4.1 s, so the check does not depend on how repeated 0.1
  // steps round at exactly 4 s.
  run(w, 2);
  EXPECT_FALSE(pop.activeSelf());
  EXPECT_EQ(pop.transform().localScale(), glm::vec3(0.0f, 0.4f, 0.0f)) << "ready to grow from zero width";
}

TEST(BlinkEffect, HalfASecondOnHalfASecondOff) {
  dq::World w;
  auto& marker = w.createGameObject("marker");
  auto* mesh = marker.addComponent<dq::MeshRenderer>();
  marker.addComponent<BlinkEffect>();
  std::vector<bool> shown;
  for (int i = 0; i < 12; ++i) {
    // Two steps make one half-second phase, and 0.25 adds up without rounding error. The samples
    // at 0.25 and 0.5 s are on, those at 0.75 and 1.0 s off, so the switch shows up only after the
    // half second is complete.
    w.step(0.25);
    shown.push_back(mesh->enabled());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true, false, false, true, true, false, false}));
}

TEST(TexRepeat, OffsetFollowsTheGameClockOnItsOwnMaterial) {
  dq::World w;
  auto shared = std::make_shared<dq::Material>("sea");
  auto& a = w.createGameObject("a");
  a.addComponent<dq::MeshRenderer>()->setSharedMaterial(shared);
  a.addComponent<TexRepeat>()->speed = 0.5f;
  auto& b = w.createGameObject("b");
  b.addComponent<dq::MeshRenderer>()->setSharedMaterial(shared);
  run(w, 10);  // 1 s
  // The scroller must work on a copy: b still draws with the shared material, and would scroll too
  // if the offset were written there. At speed 0.5, 1 s of game time gives an offset of 0.5.
  auto own = a.getComponent<TexRepeat>()->mat;
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_NEAR(own->getTextureOffset("_MainTex").x, 0.5f, 1e-4f);
  EXPECT_EQ(shared->getTextureOffset("_MainTex").x, 0.0f) << "the shared material does not scroll";
}

// How far (degrees) the plant's stem leans away from straight up.
float tilt(const dq::GameObject& plant) {
  // The y part of the turned up vector is the cosine of the lean. Rounding can push it just past
  // 1, where acos gives NaN, hence the clamp.
  const glm::vec3 up = plant.transform().rotation() * glm::vec3(0, 1, 0);
  return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST(KelpSway, LeansWithinItsAngleOutOfStepWithItsNeighboursAndKeepsItsHeading) {
  dq::World w;
  std::vector<dq::GameObject*> bed;
  const float heading[] = {0.0f, 0.0f, 70.0f, -120.0f};  // the first two alike, to compare them
  for (int i = 0; i < 4; ++i) {
    auto& plant = w.createGameObject("kelp");
    plant.transform().setPosition({3.0f * float(i), 0, 1.0f});
    plant.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, heading[i], 0))));
    plant.addComponent<KelpSway>();  // 7 degrees, 6 s
    bed.push_back(&plant);
  }
  float most = 0, apart = 0;
  for (int frame = 0; frame < 200; ++frame) {  // 20 s
    w.step(0.1);
    for (size_t i = 0; i < bed.size(); ++i) {
      most = std::max(most, tilt(*bed[i]));
      const glm::vec3 fwd = bed[i]->transform().rotation() * glm::vec3(0, 0, 1);
      // The tolerance is wider than the 7 degree sway because leaning also shifts the forward
      // direction a little. The headings stay far enough from 180 degrees that atan2 does not
      // wrap.
      EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), heading[i], 9.0f) << "sways about its own heading";
    }
    const glm::vec3 up0 = bed[0]->transform().rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 up1 = bed[1]->transform().rotation() * glm::vec3(0, 1, 0);
    // Plants 0 and 1 share a heading, so any angle between their stems comes from their different
    // positions.
    apart = std::max(apart, glm::degrees(std::acos(std::clamp(glm::dot(up0, up1), -1.0f, 1.0f))));
  }
  EXPECT_GT(most, 5.0f) << "it does sway";
  // The bound is 7 * 1.17 + 0.1 = 8.29 degrees, so the two waves together may pass the nominal 7.
  EXPECT_LT(most, 7.0f * 1.17f + 0.1f) << "never past its angle on both waves together";
  EXPECT_GT(apart, 3.0f) << "neighbours 3 m apart do not move in lockstep";
}

TEST(KelpSway, PoseFollowsTheGameClockWhateverTheFrameRate) {
  glm::quat pose[2];
  for (int k = 0; k < 2; ++k) {
    dq::World w;
    auto& plant = w.createGameObject("kelp");
    plant.transform().setPosition({5, 0, -2});
    plant.addComponent<KelpSway>();
    run(w, k == 0 ? 25 : 100, k == 0 ? 0.1 : 0.025);  // 2.5 s either way
    pose[k] = plant.transform().rotation();
    // Without this, two plants that never moved would pass the comparison below.
    EXPECT_GT(tilt(plant), 1.0f) << "away from its rest pose";
  }
  EXPECT_NEAR(glm::dot(pose[0], pose[1]), 1.0f, 1e-5f);
}

TEST(KelpSway, EveryPlantOfMixedBedsTakesTheLeanItsWavesGive) {
  // Two beds with different periods sway in the same frames (the clock side of a wave is shared
  // between plants), and one plant's period is changed half-way, as a script would.
  dq::World w;
  std::vector<KelpSway*> plants;
  const float period[] = {6.0f, 6.0f, 4.5f, 6.0f, 9.0f};
  for (int i = 0; i < 5; ++i) {
    auto& plant = w.createGameObject("kelp");
    plant.transform().setPosition({-7.0f + 4.3f * float(i), 0, 2.5f * float(i % 3)});
    plant.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, 40.0f * float(i), 0))));
    auto* sway = plant.addComponent<KelpSway>();
    sway->period = period[i];
    plants.push_back(sway);
  }
  for (int frame = 0; frame < 120; ++frame) {
    // Changed before the step, so this very frame must already use the new period; a wave value
    // kept from the old one would fail here.
    if (frame == 60) plants[1]->period = 3.0f;
    w.step(1.0 / 30);
    for (size_t i = 0; i < plants.size(); ++i) {
      const dq::Transform& t = plants[i]->transform();
      const glm::vec2 a = glm::radians(plants[i]->lean(w.time().time, t.position().x, t.position().z));
      // The lean is applied in the plant's own frame, before its heading, so the order of the
      // product matters.
      const glm::quat expected = glm::quat(glm::radians(glm::vec3(0, 40.0f * float(i), 0))) * glm::quat(glm::vec3(a.x, 0.0f, a.y));
      // A quaternion and its negative are the same rotation, so the sign of the dot product is
      // ignored.
      EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), expected)), 1.0f, 1e-6f) << "plant " << i << " frame " << frame;
    }
  }
}

TEST(roatating, TurnsByItsVectorEveryFrame) {
  dq::World w;
  auto& spinner = w.createGameObject("spinner");
  spinner.addComponent<roatating>()->vector = {0, 3, 0};
  run(w, 10, 1.0 / 30);
  // Ten frames of 3 degrees make 30. The second run takes a quarter of the time but adds the same
  // 30, since the turn is not scaled by the frame time.
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 30.0f, 1e-3f);
  run(w, 10, 1.0 / 120);
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 60.0f, 1e-3f) << "per frame, whatever the frame rate";
}

TEST(fpsDisplay, SmoothedReadOutFromZero) {
  dq::World w;
  w.setScreenSize({1920, 1080});
  auto* fps = w.createGameObject("fps").addComponent<fpsDisplay>();
  w.step(1.0 / 60);
  // Each frame moves the smoothed time a tenth of the way to the real one. From zero, the first
  // 16.67 ms frame gives 1.67 ms, which reads as 600 fps.
  EXPECT_EQ(fps->text, "1.7 ms (600 fps)");
  run(w, 19, 1.0 / 60);
  // After 20 frames the value is 16.67 * (1 - 0.9^20), about 14.6 ms or 68 fps; 200 more frames
  // bring it to the true 16.7 ms.
  EXPECT_EQ(fps->text, "14.6 ms (68 fps)");
  run(w, 200, 1.0 / 60);
  EXPECT_EQ(fps->text, "16.7 ms (60 fps)");
  EXPECT_EQ(fpsDisplay::format(0.0f), "0.0 ms (\xE2\x88\x9E fps)") << "no division by zero";
}

}  // namespace
}  // namespace game
