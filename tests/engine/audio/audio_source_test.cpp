// AudioSource play state, pauses, the object's lifetime, spatial mixing and one-shots, on the
// dummy driver with a clock the test moves by hand.
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace dq {
namespace {

// The tests start, pause and stop AudioSource components and look at the result from three sides:
// the source's own play state and time, the AudioSystem's view of its voice, and SDL_mixer's
// channel counts and volumes. Play time follows the hand-moved clock, so a test jumps seconds
// ahead without waiting, while the mixer runs in real time. Changes of position reach the mixer at
// the next world.step, whereas Play, Stop, pauses and volume setters act at once. Passing -1 to
// Mix_Volume reads a channel's volume without changing it.
int mixerVolumeOf(int channel) {
  return Mix_Volume(channel, -1);
}
// Rounds to the nearest mixer step instead of cutting off. With MIX_MAX_VOLUME at 128, 0.25 gives
// 32 and 0.4 gives 51 (from 51.2).
int expectedMixerVolume(float v) {
  return int(std::lround(v * MIX_MAX_VOLUME));
}

// Each test gets a new fixture. The member order matters because destruction runs backwards: the
// clips are released and the world goes before the audio system, then the clock resets the Audio
// state, and the temp folder goes last.
class AudioSourceTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body, so the tests can rely on an open
  // device.
  void SetUp() override {
    test::writeToneWav(dir / "half.wav", 0.5f);
    test::writeToneWav(dir / "long.wav", 3.0f);  // outlasts the test in real time on the mixer
    half = AudioClip::load(dir / "half.wav");
    longClip = AudioClip::load(dir / "long.wav");
    world.provide(&audio);
    ASSERT_TRUE(audio.isOpen());
  }

  // The clip is set after addComponent has enabled the source, so playOnAwake finds no clip and
  // each test starts playback itself. The world owns the component; the reference is good until
  // the object or component is destroyed.
  AudioSource& makeSource(std::shared_ptr<AudioClip> clip, const std::string& name = "speaker") {
    auto* s = world.createGameObject(name).addComponent<AudioSource>();
    s->clip = std::move(clip);
    return *s;
  }

  test::TempFolder dir;
  test::FakeAudioClock clock;
  AudioSystem audio;
  World world;
  std::shared_ptr<AudioClip> half, longClip;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStops) {
  AudioSource& s = makeSource(half);
  EXPECT_FALSE(s.isPlaying()) << "clip set after the enable step: playOnAwake had nothing to play";
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GE(s.mixerChannel(), 0);
  clock.now = 0.3;
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.3f, 1e-4f);
  clock.now = 0.51;
  EXPECT_FALSE(s.isPlaying());
  // An ended play reports the full clip length, not 0 and not the 0.51 s on the clock.
  EXPECT_NEAR(s.playbackTime(), 0.5f, 1e-4f);
  world.step(0.02);  // the late step forgets the ended play
  EXPECT_FALSE(s.isPlaying());

  s.Play();  // from the beginning again
  EXPECT_TRUE(s.isPlaying());
  clock.now = 0.9;
  s.Play();  // a restart resets the position
  // 0.4 s after the restart at 0.9, so still inside the 0.5 s clip. Counted from the earlier Play
  // at 0.51 it would be 0.79 s and already over.
  clock.now = 1.3;
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndWraps) {
  AudioSource& s = makeSource(half);
  s.loop = true;
  s.Play();
  clock.now = 10.2;
  EXPECT_TRUE(s.isPlaying());
  // 10.2 s is twenty full rounds of 0.5 s plus 0.2 s.
  EXPECT_NEAR(s.playbackTime(), 0.2f, 1e-4f);
  // Kept as a copy, so the same voice can still be asked about after Stop.
  const Voice v = s.voice();
  EXPECT_TRUE(audio.isActive(v)) << "a looping voice stays on its channel";
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(audio.isActive(v));
  // Stop goes back to the beginning, unlike a clip that ran out, which stays at its length.
  EXPECT_EQ(s.playbackTime(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndItsTime) {
  AudioSource& s = makeSource(longClip);
  s.Play();
  clock.now = 1.0;
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_TRUE(audio.isHeld(s.voice()));
  // 99 s pass while paused, and none of them may count as played.
  clock.now = 100.0;
  EXPECT_NEAR(s.playbackTime(), 1.0f, 1e-4f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(audio.isHeld(s.voice()));
  // One second was played before the pause and 1.9 s since UnPause at 100, so 2.9 s of 3. At 102.1
  // it is 3.1 s and the clip is over.
  clock.now = 101.9;
  EXPECT_TRUE(s.isPlaying());
  clock.now = 102.1;
  EXPECT_FALSE(s.isPlaying()) << "3 s played in all";

  // Pause and UnPause out of turn do nothing.
  s.Pause();
  EXPECT_FALSE(s.isPaused()) << "an ended clip cannot be paused";
  s.Play();
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  // Stop drops any play there was to resume, so UnPause must not start the clip again.
  s.UnPause();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SoundStopsWhenTheObjectIsDisabledOrDestroyed) {
  // One way for a sound to lose its object. The action also gets the world, since destroying goes
  // through it.
  struct Case {
    const char* what;
    std::function<void(World&, AudioSource&)> act;
  };
  const Case cases[] = {
      {"object hidden", [](World&, AudioSource& s) { s.gameObject().setActive(false); }},
      {"parent hidden", [](World&, AudioSource& s) { s.gameObject().parent()->setActive(false); }},
      {"component disabled", [](World&, AudioSource& s) { s.setEnabled(false); }},
      {"object destroyed",
       [](World& w, AudioSource& s) {
         // The step follows so that the destruction has been carried out before the checks look at
         // the mixer.
         w.destroy(s.gameObject());
         w.step(0.02);
       }},
      {"component destroyed",
       [](World& w, AudioSource& s) {
         w.destroy(s);
         w.step(0.02);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& parent = world.createGameObject("parent");
    auto* s = world.createGameObject("speaker", &parent).addComponent<AudioSource>();
    // Two of the cases destroy the component, after which the raw pointer must not be used. The
    // Ref tests false then, and the code below goes through it.
    Ref<AudioSource> ref(s);
    s->clip = longClip;
    s->loop = true;
    s->Play();
    s->playOneShot(longClip);
    // Copied before the action, because the source may be gone when the voice is checked.
    const Voice v = s->voice();
    ASSERT_TRUE(audio.isActive(v));
    // With -1 the mixer counts all playing channels. The one-shot is not covered by the source's
    // voice(), so the drop of two in this count is what shows that it ended too.
    const int before = Mix_Playing(-1);
    c.act(world, *s);
    EXPECT_FALSE(audio.isActive(v));
    EXPECT_EQ(Mix_Playing(-1), before - 2) << "the clip and its one-shot";
    if (ref) {
      EXPECT_FALSE(ref->isPlaying());
      // Coming back does not resume a sound that was stopped (playOnAwake is for content).
      ref->playOnAwake = false;
      // Undoes all three ways of switching off, whichever one this case used. playOnAwake has to
      // be off before this, or enabling would start the clip afresh and hide whether the old sound
      // came back.
      ref->gameObject().setActive(true);
      ref->gameObject().parent()->setActive(true);
      ref->setEnabled(true);
      EXPECT_FALSE(ref->isPlaying());
    }
    // Clears the round's objects, so the next case starts its count without leftovers.
    world.destroy(parent);
    world.step(0.02);
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
  GameObject& o = world.createGameObject("alarm");
  // Made inactive before the component is added, so the source is not enabled until the clip is in
  // place.
  o.setActive(false);
  auto* s = o.addComponent<AudioSource>();
  s->clip = half;
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FALSE(s->isPlaying()) << "an inactive object plays nothing";
  o.setActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Past the 0.5 s clip, so the first play has ended and the next isPlaying can only come from
  // enabling again.
  clock.now = 1.0;
  EXPECT_FALSE(s->isPlaying());
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(s->isPlaying());

  s->playOnAwake = false;
  o.setActive(false);
  o.setActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseAndFocusPauseCombine) {
  AudioSource& game = makeSource(longClip, "game");
  AudioSource& ui = makeSource(longClip, "ui");
  // Exempts the source from the global pause only; the focus pause further down still holds it.
  ui.ignorePause = true;
  game.Play();
  ui.Play();
  // Reads the voice anew on each call, so it follows whatever the source is playing at that time.
  auto held = [&](AudioSource& s) { return audio.isHeld(s.voice()); };

  clock.now = 0.5;
  Audio::setPaused(true);
  EXPECT_TRUE(held(game));
  EXPECT_FALSE(held(ui)) << "interface sounds play on in the pause menu";
  EXPECT_TRUE(game.isPlaying()) << "the global pause holds the sound, it does not stop it";

  clock.now = 1.0;
  Audio::setFocusPaused(true);
  EXPECT_TRUE(held(game));
  EXPECT_TRUE(held(ui));
  clock.now = 1.5;
  // Lifts one of the two reasons to hold. A sound runs again only when none that applies to it is
  // left.
  Audio::setPaused(false);
  EXPECT_TRUE(held(game)) << "still held while the window has no focus";
  EXPECT_TRUE(held(ui));
  clock.now = 2.0;
  Audio::setFocusPaused(false);
  EXPECT_FALSE(held(game));
  EXPECT_FALSE(held(ui));

  // Held stretches do not count as played: game held 0.5..2.0, interface 1.0..2.0.
  clock.now = 2.5;
  // The game sound ran 0 to 0.5 and 2.0 to 2.5, which makes 1.0 s; the interface sound ran 0 to
  // 1.0 and 2.0 to 2.5, which makes 1.5 s.
  EXPECT_NEAR(game.playbackTime(), 1.0f, 1e-4f);
  EXPECT_NEAR(ui.playbackTime(), 1.5f, 1e-4f);

  // A source started during the pause starts held, and a held source's own pause survives resume.
  Audio::setPaused(true);
  AudioSource& late = makeSource(longClip, "late");
  late.Play();
  EXPECT_TRUE(held(late));
  EXPECT_EQ(mixerVolumeOf(late.mixerChannel()), MIX_MAX_VOLUME) << "volume restored once held";
  // Paused on its own while the global pause is already holding it. The two are remembered
  // separately, so lifting the global one below frees only the late source.
  game.Pause();
  Audio::setPaused(false);
  EXPECT_FALSE(held(late));
  EXPECT_TRUE(held(game));
}

TEST_F(AudioSourceTest, ReflectedForContentAndButtons) {
  // The registry lookups below depend on this registration having run.
  registerAudioComponents();
  const ClassInfo* cls = ClassRegistry::global().find("AudioSource");
  ASSERT_NE(cls, nullptr);
  ASSERT_NE(ClassRegistry::global().find("AudioListener"), nullptr);
  for (const char* f :
       {"clip", "volume", "loop", "playOnAwake", "spatial", "minDistance", "maxDistance"})
    EXPECT_NE(cls->field(f), nullptr) << f;

  GameObject& o = world.createGameObject("button");
  // Adds the component through its class description instead of its C++ type, so the fields and
  // methods below are reached by name alone.
  Component* c = o.addComponent(*cls);
  auto* s = dynamic_cast<AudioSource*>(c);
  ASSERT_NE(s, nullptr);
  std::string error;
  // The clip is handed over as a plain Asset pointer, so the field's setter has to bring it back
  // to the clip type.
  ASSERT_TRUE(cls->field("clip")->set(c, Value(std::static_pointer_cast<Asset>(half)), error))
      << error;
  // Too large a volume is not an error: set succeeds and the value ends up as 1.
  ASSERT_TRUE(cls->field("volume")->set(c, Value(3.0f), error)) << error;
  EXPECT_EQ(s->volume(), 1.0f) << "volume is clamped to 0..1";
  ASSERT_TRUE(cls->field("volume")->set(c, Value(0.25f), error)) << error;

  ASSERT_TRUE(world.callMethod(*c, "Play", {}, error)) << error;
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(mixerVolumeOf(s->mixerChannel()), expectedMixerVolume(0.25f));
  s->setVolume(0.5f);
  // The channel goes from 32 to 64 without another Play or a world step.
  EXPECT_EQ(mixerVolumeOf(s->mixerChannel()), expectedMixerVolume(0.5f)) << "applied while playing";
  ASSERT_TRUE(world.callMethod(*c, "Stop", {}, error)) << error;
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SpatialSourceFollowsTheListenerAndMasterVolume) {
  GameObject& camera = world.createGameObject("camera");
  camera.addComponent<AudioListener>();
  AudioSource& s = makeSource(longClip, "engine");
  s.spatial = true;
  s.loop = true;
  s.minDistance = 1.0f;
  s.maxDistance = 50.0f;
  s.setVolume(0.8f);
  // Placed before Play, so the first volume is already right for a distance of 10 without waiting
  // for a step.
  s.transform().setPosition({10, 0, 0});
  s.Play();
  const int ch = s.mixerChannel();
  ASSERT_GE(ch, 0);
  EXPECT_EQ(mixerVolumeOf(ch), expectedMixerVolume(0.8f * distanceGain(10, 1, 50)));

  s.transform().setPosition({0, 0, 2});
  world.step(0.02);
  EXPECT_EQ(mixerVolumeOf(ch), expectedMixerVolume(0.8f * distanceGain(2, 1, 50)));
  // The source stands at z = 2, so the listener is now 58 away, beyond the maxDistance of 50.
  camera.transform().setPosition({0, 0, 60});
  world.step(0.02);
  EXPECT_EQ(mixerVolumeOf(ch), 0) << "out of earshot";
  EXPECT_TRUE(s.isPlaying()) << "still playing, just not heard";

  // Back to a distance of 2, so the expected gain is the same as before and only the master volume
  // differs.
  camera.transform().setPosition({0, 0, 0});
  world.step(0.02);
  Audio::setMasterVolume(0.5f);
  // No step in between: the master volume reaches playing channels at once.
  EXPECT_EQ(mixerVolumeOf(ch), expectedMixerVolume(0.5f * 0.8f * distanceGain(2, 1, 50)));

  // Without a listener a spatial source plays at its own volume.
  camera.setActive(false);
  world.step(0.02);
  // Distance drops out, leaving 0.5 * 0.8 = 0.4, or mixer volume 51.
  EXPECT_EQ(mixerVolumeOf(ch), expectedMixerVolume(0.5f * 0.8f));
}

TEST_F(AudioSourceTest, ClipAtPointIsAttenuatedAndEndsWithTheScene) {
  GameObject& camera = world.createGameObject("camera");
  camera.addComponent<AudioListener>();
  camera.transform().setPosition({100, 0, 0});
  // The point is 500 from the listener, and the default far distance applies because none is
  // passed.
  AudioSource::playClipAtPoint(world, longClip, {100, 0, 500}, 1.0f);
  EXPECT_EQ(Mix_Playing(-1), 0) << "beyond the far distance nothing is started";
  AudioSource::playClipAtPoint(world, longClip, {100, 0, 5}, 0.5f, 1.0f, 100.0f);
  ASSERT_EQ(Mix_Playing(-1), 1);
  // The one-shot has no source to ask for its channel, so the search takes the one channel that is
  // playing, as the ASSERT above made sure.
  int ch = -1;
  for (int c = 0; c < audio.channelCount(); ++c)
    if (Mix_Playing(c)) ch = c;
  EXPECT_EQ(mixerVolumeOf(ch), expectedMixerVolume(0.5f * distanceGain(5, 1, 100)));

  AudioSource& own = makeSource(longClip);
  own.loop = true;
  own.Play();
  ASSERT_EQ(Mix_Playing(-1), 2);
  audio.sceneUnloaded();
  EXPECT_EQ(Mix_Playing(-1), 1) << "the one-shot at a point ends with its scene, sources do not";
  EXPECT_TRUE(audio.isActive(own.voice()));
}

TEST_F(AudioSourceTest, AStaleVoiceNeverStopsTheNextSoundOnItsChannel) {
  AudioSource& first = makeSource(longClip, "first");
  first.Play();
  const Voice old = first.voice();
  // Ends the sound behind the first source's back, so that source still holds a voice whose
  // channel is free to be reused.
  audio.stopAll();
  AudioSource& second = makeSource(longClip, "second");
  second.Play();
  // Without the same channel the checks below would pass for the wrong reason, so the test stops
  // here if it differs.
  ASSERT_EQ(second.voice().channel, old.channel) << "the freed channel is taken again";
  first.Stop();
  first.Pause();
  // Both sounds used the same channel number, so the number alone cannot identify a voice; the old
  // one must be recognised as ended.
  EXPECT_TRUE(audio.isActive(second.voice()));
  EXPECT_FALSE(audio.isHeld(second.voice()));
}

// Stands outside the fixture because the fixture opens an AudioSystem. Here the play state has to
// come from the clip length and the clock alone.
TEST(AudioSourceWithoutDevice, KeepsItsPlayStateWithNoAudioSystem) {
  test::TempFolder dir;
  test::writeToneWav(dir / "half.wav", 0.5f);
  test::FakeAudioClock clock;
  // Makes sure that no system from another test is still alive, which would defeat the purpose of
  // this one.
  ASSERT_EQ(AudioSystem::instance(), nullptr);
  World world;
  auto* s = world.createGameObject("speaker").addComponent<AudioSource>();
  s->clip = AudioClip::load(dir / "half.wav");
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Audio::setPaused(true);
  clock.now = 5.0;
  Audio::setPaused(false);
  // The pause covered 0 to 5.0, so 0.4 s of the 0.5 s clip has been played. At 5.6 it is 0.6 s and
  // the clip has ended.
  clock.now = 5.4;
  EXPECT_TRUE(s->isPlaying()) << "the pause held the clock even without a device";
  clock.now = 5.6;
  EXPECT_FALSE(s->isPlaying());
  // Nothing is checked from here on: the one-shots and the step only have to get through without a
  // device.
  AudioSource::playClipAtPoint(world, s->clip, {0, 0, 0});
  s->playOneShot(s->clip);
  world.step(0.02);
}

}  // namespace
}  // namespace dq
