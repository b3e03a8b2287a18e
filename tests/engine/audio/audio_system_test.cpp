// Opening the sound device: the dummy driver, the fallback from a broken driver, running silent,
// and real samples reaching the disk driver's output.
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace dq {
namespace {

int warningCount(const LogCapture& cap) {
  int n = 0;
  for (auto& l : cap.lines()) n += l.level == LogLevel::Warning;
  return n;
}

std::string allLines(const LogCapture& cap) {
  std::string out;
  for (auto& t : cap.texts()) out += t + "\n";
  return out;
}

TEST(AudioSystem, OpensWithTheDummyDriver) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture cap;
  {
    AudioSystem audio;
    EXPECT_EQ(AudioSystem::instance(), &audio);
    EXPECT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    EXPECT_EQ(audio.channelCount(), 32);
    EXPECT_EQ(Mix_AllocateChannels(-1), 32);
  }
  EXPECT_EQ(AudioSystem::instance(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing gives SDL's audio back";
  EXPECT_EQ(warningCount(cap), 0) << allLines(cap);
}

TEST(AudioSystem, UnknownDriverFallsBackToDummyWithOneWarning) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  LogCapture cap;
  {
    AudioSystem audio;
    EXPECT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    EXPECT_EQ(warningCount(cap), 1);
    EXPECT_TRUE(cap.contains("Audio: could not open sound with the no_such_driver driver"));
    EXPECT_TRUE(cap.contains("using the dummy driver"));
  }
  // The forced driver does not outlive the system: the next open sees the environment again.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "no_such_driver");
}

TEST(AudioSystem, RunsSilentWhenTheFallbackFailsToo) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  test::TempFolder dir;
  test::writeToneWav(dir / "tone.wav", 0.5f);
  test::FakeAudioClock clock;
  LogCapture cap;
  AudioSettings settings;
  settings.fallbackDriver = "not_this_one_either";
  AudioSystem audio(settings);
  EXPECT_FALSE(audio.isOpen());
  EXPECT_EQ(audio.driverName(), "");
  EXPECT_EQ(audio.channelCount(), 0);
  ASSERT_EQ(warningCount(cap), 1);
  EXPECT_TRUE(cap.contains("not_this_one_either"));
  EXPECT_TRUE(cap.contains("running silent"));

  // Every call is a no-op, yet a source keeps its play state for the game.
  auto clip = AudioClip::load(dir / "tone.wav");
  EXPECT_FALSE(clip->isSilent());
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
  EXPECT_EQ(clip->chunk(), nullptr);
  World world;
  world.provide(&audio);
  auto* source = world.createGameObject("speaker").addComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->mixerChannel(), -1);
  clock.now = 0.6;
  EXPECT_FALSE(source->isPlaying());
  AudioSource::playClipAtPoint(world, clip, {0, 0, 0});
  audio.stopAll();
  audio.applyPauseState();
  EXPECT_EQ(warningCount(cap), 1) << "silent mode warns once, not per call";
}

// The disk driver writes the mixed output in real time, so this one waits a few hundred ms.
TEST(AudioSystem, DiskDriverReceivesThePannedSamples) {
  test::TempFolder dir;
  const auto pcm = dir / "out.pcm";
  test::writeToneWav(dir / "tone.wav", 0.25f, 440.0f, 0.8f);
  test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  test::ScopedEnv file("SDL_DISKAUDIOFILE", pcm.string());
  AudioSettings settings;
  settings.frequency = 22050;
  settings.bufferSamples = 512;
  {
    AudioSystem audio(settings);
    ASSERT_TRUE(audio.isOpen());
    ASSERT_EQ(audio.driverName(), "disk");
    World world;
    world.provide(&audio);
    world.createGameObject("camera").addComponent<AudioListener>();
    // Straight to the listener's right at the edge of the full-volume radius: loud, right only.
    // Nothing else holds the clip: the voice keeps it alive while it plays.
    AudioSource::playClipAtPoint(world, AudioClip::load(dir / "tone.wav"), {1, 0, 0}, 1.0f);
    SDL_Delay(400);
  }
  std::ifstream in(pcm, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), size_t(22050 * 4 / 10)) << "expected about 0.4 s of stereo 16-bit output";
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  int peakLeft = 0, peakRight = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    peakLeft = std::max(peakLeft, std::abs(int(samples[i])));
    peakRight = std::max(peakRight, std::abs(int(samples[i + 1])));
  }
  EXPECT_GT(peakRight, 8000) << "the tone should reach the right channel";
  EXPECT_LT(peakLeft, 200) << "a sound at the listener's right must not reach the left channel";
}

}  // namespace
}  // namespace dq
