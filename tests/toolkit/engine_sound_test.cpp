// The engines' note: speed to pitch and volume, a vehicle's own engine and the tagged cars'.
#include "toolkit/engine_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/tagged_engine_sounds.h"

namespace dq::kit::test {
namespace {

TEST(EngineSoundRange, SpeedMapsToPitchAndVolumeWithinTheRange) {
  const EngineSoundRange range{2.0f, 22.0f, 0.8f, 1.8f, 0.5f, 1.0f};
  struct Case {
    float speed;
    float pitch;
    float volume;
  };
  for (const Case& c : {Case{0.0f, 0.8f, 0.5f},     // standing: idle
                        Case{2.0f, 0.8f, 0.5f},     // up to the idle speed: still idle
                        Case{12.0f, 1.3f, 0.75f},   // half way
                        Case{22.0f, 1.8f, 1.0f},    // top speed
                        Case{60.0f, 1.8f, 1.0f},    // beyond it: held at the top
                        Case{-12.0f, 1.3f, 0.75f}}) {  // reversing sounds the same as forwards
    SCOPED_TRACE(c.speed);
    const EngineSoundMix mix = engineSoundAt(c.speed, range);
    EXPECT_NEAR(mix.pitch, c.pitch, 1e-5f);
    EXPECT_NEAR(mix.volume, c.volume, 1e-5f);
  }
  // A range whose top is not above its idle speed sounds idle at every speed.
  const EngineSoundMix flat = engineSoundAt(30.0f, {5.0f, 5.0f, 0.9f, 2.0f, 0.4f, 1.0f});
  EXPECT_FLOAT_EQ(flat.pitch, 0.9f);
  EXPECT_FLOAT_EQ(flat.volume, 0.4f);
}

// The engines are heard through a device on the dummy driver, so their voices can be checked.
class EngineSoundTest : public KitTest {
 protected:
  EngineSoundTest() { audio.attachTo(world); }
  ~EngineSoundTest() override { world.removeSubsystem(&audio); }

  GameObject& vehicle(const std::string& name, glm::vec3 at, const std::string& tag = "Untagged") {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(at);
    if (tag != "Untagged") o.setTag(tag);
    o.addComponent<Rigidbody>()->setUseGravity(false);
    return o;
  }

  std::shared_ptr<AudioClip> toneLoop() {
    dq::test::writeToneWav(dir / "engine.wav", 0.5f, 110.0f, 0.5f, 44100);
    return AudioClip::load(dir / "engine.wav");
  }

  dq::test::TempFolder dir;
  AudioSystem audio;
  std::shared_ptr<AudioClip> loop = toneLoop();
};

TEST_F(EngineSoundTest, TheVehiclesNoteRisesWithItsSpeedAndLagsLikeARevvingEngine) {
  GameObject& quad = vehicle("quad", {0, 0, 0});
  GameObject& engine = world.createGameObject("engine", &quad);
  auto* sound = engine.addComponent<EngineSound>();
  sound->clip = loop;
  sound->topSpeed = 20.0f;
  frames(2);
  EXPECT_NEAR(sound->current().pitch, sound->idlePitch, 1e-4f);
  EXPECT_NEAR(sound->current().volume, sound->idleVolume, 1e-4f);
  ASSERT_TRUE(audio.isActive(sound->voice()));

  quad.getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 20.0f});
  frames(3);
  EXPECT_GT(sound->current().pitch, sound->idlePitch);
  EXPECT_LT(sound->current().pitch, sound->topPitch) << "the note lags behind the speed";
  frames(120);
  EXPECT_NEAR(sound->current().pitch, sound->topPitch, 0.01f);
  EXPECT_NEAR(sound->current().volume, sound->topVolume, 0.01f);

  // A hidden vehicle (one of the quads not chosen) is silent; shown again it starts at its speed.
  engine.setActive(false);
  EXPECT_FALSE(audio.isActive(sound->voice()));
  engine.setActive(true);
  frames(1);
  EXPECT_TRUE(audio.isActive(sound->voice()));
}

TEST_F(EngineSoundTest, EveryTaggedCarInEarshotHasItsOwnEngineUntilItDies) {
  world.createGameObject("ears").addComponent<AudioListener>();
  GameObject& near = vehicle("near", {10, 0, 0}, "Enemy");
  GameObject& fast = vehicle("fast", {0, 0, 10}, "Enemy");
  vehicle("far", {500, 0, 0}, "Enemy");
  vehicle("traffic", {5, 0, 0}, "TrafficCar");
  fast.getComponent<Rigidbody>()->setVelocity({30.0f, 0.0f, 0.0f});
  auto* engines = world.createGameObject("engines").addComponent<TaggedEngineSounds>();
  engines->clip = loop;
  engines->topSpeed = 14.0f;
  frames(60);
  EXPECT_EQ(engines->playingCount(), 2) << "the far car is out of earshot, traffic is not tagged";
  EXPECT_NEAR(engines->pitchOf(near), engines->idlePitch, 0.01f);
  EXPECT_NEAR(engines->pitchOf(fast), engines->topPitch, 0.01f);

  world.destroy(fast);
  frames(20);  // past the next refresh of the tagged cars
  EXPECT_EQ(engines->playingCount(), 1);
  engines->gameObject().setActive(false);
  EXPECT_EQ(engines->playingCount(), 0);
}

}  // namespace
}  // namespace dq::kit::test
