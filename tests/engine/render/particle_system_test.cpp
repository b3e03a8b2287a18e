// Particle simulation: emission over time, lifetime, stop, bursts, pause, curves and presets.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Makes systems whose counts can be worked out by hand: 10 particles a second, no random speed or
// size, and a lifetime of 100 s so that none dies unless a test shortens it.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& make() {
    GameObject& o = world.createGameObject("fx");
    auto* p = o.addComponent<ParticleSystem>();
    p->startLifetime = 100.0f;
    p->emissionRate = 10.0f;
    p->speedVariation = 0;
    p->sizeVariation = 0;
    return *p;
  }
  void run(ParticleSystem& p, float seconds, float dt = 0.1f) {
    // Calls simulate directly, without the world's clock. The 1e-4 slack stops a float sum that
    // lands just under the target from adding a step, so 1 s at 0.1 s is exactly 10 steps.
    for (float t = 0; t < seconds - 1e-4f; t += dt) p.simulate(dt);
  }
  World world;
};

TEST_F(ParticleTest, EmitsAtItsRateAndPlaysOnAwake) {
  ParticleSystem& p = make();
  EXPECT_TRUE(p.isPlaying()) << "playOnAwake";
  run(p, 1.0f);
  EXPECT_EQ(p.particleCount(), 10u);
  // A step of 1/60 s earns only a sixth of a particle, so the fraction must carry over between
  // steps or nothing would ever be emitted.
  run(p, 2.0f, 1.0f / 60.0f);  // small steps add up the same way
  EXPECT_NEAR(double(p.particleCount()), 30.0, 1.0);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeSoTheCountSettles) {
  ParticleSystem& p = make();
  p.startLifetime = 0.5f;
  run(p, 3.0f);
  EXPECT_NEAR(double(p.particleCount()), 5.0, 1.0) << "rate × lifetime";
  // A particle is removed in the step that brings it to its lifetime, so none that old is ever
  // visible from outside.
  for (const Particle& q : p.particles()) EXPECT_LT(q.age, 0.5f);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsLiveParticlesFinish) {
  ParticleSystem& p = make();
  p.startLifetime = 0.5f;
  run(p, 1.0f);
  ASSERT_GT(p.particleCount(), 0u);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isAlive());
  const size_t before = p.particleCount();
  p.simulate(0.1f);
  EXPECT_LE(p.particleCount(), before) << "nothing new";
  // Together with the 0.1 s step above this makes 0.7 s since the stop, longer than the 0.5 s
  // lifetime of the youngest particle.
  run(p, 0.6f);
  EXPECT_EQ(p.particleCount(), 0u);
  EXPECT_FALSE(p.isAlive());

  p.play();
  run(p, 0.3f);
  EXPECT_GT(p.particleCount(), 0u);
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0u) << "stop with clear removes them at once";
}

TEST_F(ParticleTest, EmissionSwitchOnlyAffectsTheRate) {
  ParticleSystem& p = make();
  p.emissionEnabled = false;
  run(p, 1.0f);
  EXPECT_EQ(p.particleCount(), 0u);
  p.emit(3);
  EXPECT_EQ(p.particleCount(), 3u);
  p.emissionEnabled = true;
  run(p, 0.5f);
  // 3 from emit() plus 10 × 0.5 s. The second spent switched off must not be saved up, or 10 more
  // would appear here.
  EXPECT_EQ(p.particleCount(), 8u);
}

TEST_F(ParticleTest, BurstsStartEveryCycleAndAOneShotFinishesByItself) {
  ParticleSystem& loop = make();
  loop.emissionRate = 0;
  loop.burstCount = 4;
  loop.duration = 1.0f;
  // playOnAwake already started the system inside make(), before the burst was configured, so it
  // is played again with the final settings.
  loop.play();
  loop.simulate(0.05f);
  EXPECT_EQ(loop.particleCount(), 4u);
  // The clock reaches 1.05 s, just past the 1 s duration, so one more burst of 4 is due and a
  // third is not.
  run(loop, 1.0f);
  EXPECT_EQ(loop.particleCount(), 8u) << "the second cycle's burst";

  ParticleSystem& hit = make();
  ASSERT_TRUE(hit.applyPreset("hit"));
  hit.play();
  hit.simulate(0.02f);
  EXPECT_EQ(hit.particleCount(), size_t(hit.burstCount));
  run(hit, 0.6f, 0.02f);
  EXPECT_FALSE(hit.isEmitting());
  run(hit, 1.0f, 0.02f);
  EXPECT_EQ(hit.particleCount(), 0u);
  EXPECT_FALSE(hit.isPlaying())
      << "a finished one-shot stops playing once its last particle is gone";
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem& p = make();
  p.maxParticles = 5;
  p.emit(20);
  EXPECT_EQ(p.particleCount(), 5u);
}

TEST_F(ParticleTest, ParticlesFollowSpeedGravityAndTheirCurves) {
  ParticleSystem& p = make();
  p.gameObject().transform().setPosition({1, 2, 3});
  p.emissionRate = 0;
  p.startSpeed = 2;
  p.coneAngle = 0;
  p.radius = 0;
  p.gravityModifier = 1;
  p.startLifetime = 2;
  p.startSize = 1;
  p.endSize = 3;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.emit(1);
  const Particle& q = p.particles()[0];
  EXPECT_EQ(q.position, glm::vec3(1, 2, 3));
  EXPECT_NEAR(glm::length(q.velocity - glm::vec3(0, 0, 2)), 0.0f, 1e-5f)
      << "along the object's forward";
  p.simulate(1.0f);
  // Fetched again because simulate may move or replace the particles that q refers to. At age 1 of
  // 2 s the curves are halfway: size 1 to 3 gives 2, and z is 3 + 2 × 1 = 5.
  const Particle& r = p.particles()[0];
  EXPECT_NEAR(r.position.z, 5.0f, 1e-4f);
  EXPECT_LT(r.position.y, 2.0f) << "gravity pulls it down";
  EXPECT_NEAR(p.sizeOf(r), 2.0f, 1e-5f);
  EXPECT_EQ(p.colorOf(r), glm::vec4(0.5f, 0, 0.5f, 0.5f));

  ParticleSystem& up = make();
  up.emitUp = true;
  up.coneAngle = 0;
  up.radius = 0;
  up.emit(1);
  // Only the direction is compared, since this system keeps its default start speed.
  EXPECT_NEAR(glm::length(glm::normalize(up.particles()[0].velocity) - glm::vec3(0, 1, 0)), 0.0f,
              1e-5f);
}

TEST_F(ParticleTest, FrameStepsUseGameTimeSoAPauseHoldsThem) {
  ParticleSystem& p = make();
  world.step(0.5);
  const size_t afterHalf = p.particleCount();
  EXPECT_EQ(afterHalf, 5u);
  world.setTimeScale(0.0f);
  world.step(1.0);
  EXPECT_EQ(p.particleCount(), afterHalf);
  // New particles are not aged by the step that creates them, so their age is 0 after the first
  // step and must still be 0 after the paused one.
  EXPECT_NEAR(p.particles()[0].age, 0.0f, 1e-6f);
}

TEST_F(ParticleTest, DisablingClearsAndEnablingPlaysAgain) {
  ParticleSystem& p = make();
  run(p, 1.0f);
  p.gameObject().setActive(false);
  EXPECT_EQ(p.particleCount(), 0u);
  EXPECT_FALSE(p.isPlaying());
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleTest, PresetsSetTheirLookAndUnknownOnesWarnOnce) {
  ParticleSystem& p = make();
  for (const char* name : {"fire", "smoke", "bubbles", "hit", "muzzle"}) {
    EXPECT_TRUE(p.applyPreset(name)) << name;
    EXPECT_EQ(p.preset(), name);
  }
  EXPECT_TRUE(p.applyPreset("fire"));
  EXPECT_TRUE(p.additive);
  EXPECT_TRUE(p.emitUp);
  // The capture starts after the valid presets, so it sees only what the unknown name logs. That
  // name is rejected without disturbing the preset already in place.
  LogCapture cap;
  p.setPreset("lava");
  EXPECT_EQ(cap.count("ParticleSystem on '/fx': unknown preset 'lava'"), 1);
  EXPECT_EQ(p.preset(), "fire");
}

TEST_F(ParticleTest, MethodsByNameAreReflected) {
  ParticleSystem& p = make();
  std::string error;
  ASSERT_TRUE(world.callMethod(p, "Stop", {}, error)) << error;
  EXPECT_FALSE(p.isPlaying());
  // Emitting by hand works on a stopped system, and with no simulate call in this test the count
  // is exactly the 2 asked for.
  ASSERT_TRUE(world.callMethod(p, "Emit", 2, error)) << error;
  EXPECT_EQ(p.particleCount(), 2u);
  ASSERT_TRUE(world.callMethod(p, "Play", {}, error)) << error;
  EXPECT_TRUE(p.isPlaying());
}

}  // namespace
}  // namespace dq
