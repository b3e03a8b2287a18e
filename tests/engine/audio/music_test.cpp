// Music: the piece a scene asks for, kept or replaced across scene loads, its volume, a missing
// file, and real samples of music and of a pitched loop reaching the disk driver's output.
#include "engine/audio/music.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace dq {
namespace {

// Music and Audio keep their state in statics that outlive a test, so the fixture clears them
// around the objects it owns. Without that, a piece or a volume left by one test would be the
// starting point of the next.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Music::reset();
    Audio::reset();
    test::writeToneWav(dir / "calm.wav", 0.5f, 220.0f);
    test::writeToneWav(dir / "fast.wav", 0.5f, 330.0f);
    audio.attachTo(world);
  }
  void TearDown() override {
    world.removeSubsystem(&audio);
    Music::reset();
  }

  // A scene holding one object with a MusicPlayer of `file` at `level` (no player when empty).
  SceneBuilder sceneWithMusic(std::string file, float level = 1.0f) {
    // The builder runs later, inside loadSceneNow, so file and level are captured by value; dir is
    // reached through this, so the fixture must outlive the scenes. Play is not called here: the
    // tests rely on the player starting its piece by itself once the scene is loaded.
    return [this, file, level](World& w, Scene&, std::string&) {
      GameObject& o = w.createGameObject("music");
      if (!file.empty()) {
        auto* player = o.addComponent<MusicPlayer>();
        player->music = MusicTrack::load(dir / file);
        player->setVolume(level);
      }
      return true;
    };
  }
  // A failed ASSERT returns from this helper alone, and the calling test goes on. The step after
  // the load runs one whole frame, since a change of music may wait for the end of a frame.
  void load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(world.loadSceneNow(scene, error)) << error;
    world.step(1.0 / 60.0);
  }
  // Gives the bare file name without its folder, or an empty string when no track is current, so
  // comparing with "" checks for no music.
  static std::string playing() {
    auto track = Music::current();
    return track ? track->file().filename().string() : "";
  }

  // Members are destroyed in reverse order: world first, then the audio system it was attached to,
  // then the folder.
  test::TempFolder dir;
  AudioSystem audio;
  World world;
};

TEST_F(MusicTest, TheSamePieceCarriesOnAcrossASceneLoadAnotherReplacesItNoneEndsIt) {
  world.addScene("Menu", sceneWithMusic("calm.wav", 0.6f));
  world.addScene("Garage", sceneWithMusic("calm.wav", 0.3f));
  world.addScene("Level", sceneWithMusic("fast.wav"));
  world.addScene("Silent", sceneWithMusic(""));
  load("Menu");
  ASSERT_EQ(playing(), "calm.wav");
  // The track itself is kept, because playing() would say "calm.wav" even if the file had been
  // loaded afresh. The player is kept as a bare address for comparison and must not be
  // dereferenced after the next load.
  const auto menuTrack = Music::current();
  const void* menuPlayer = Music::holder();

  // The garage names the same file: the piece the menu started plays on, at the garage's level.
  load("Garage");
  EXPECT_EQ(Music::current(), menuTrack) << "the same piece must not restart on a scene load";
  EXPECT_NE(Music::holder(), menuPlayer);
  EXPECT_FLOAT_EQ(Music::level(), 0.3f);
  EXPECT_TRUE(audio.isMusicActive());

  load("Level");
  EXPECT_EQ(playing(), "fast.wav");
  EXPECT_FLOAT_EQ(Music::level(), 1.0f);

  load("Silent");
  EXPECT_EQ(playing(), "") << "a scene without a player ends the music";
  EXPECT_FALSE(audio.isMusicActive());
}

TEST_F(MusicTest, VolumeIsTheGamesVolumeTimesThePlayersLevelTimesTheMaster) {
  world.addScene("Menu", sceneWithMusic("calm.wav", 0.5f));
  load("Menu");
  // The player's 0.5 times 0.8 gives 0.4; halving the master below then gives 0.2. Neither call
  // needs a world step to show in effectiveVolume.
  Music::setVolume(0.8f);
  EXPECT_FLOAT_EQ(Music::effectiveVolume(), 0.4f);
  Audio::setMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Music::effectiveVolume(), 0.2f);
  Music::setVolume(3.0f);
  EXPECT_FLOAT_EQ(Music::volume(), 1.0f) << "clamped to 0..1";
  Audio::reset();
}

TEST_F(MusicTest, StoppingOrDisablingThePlayerEndsItsMusicButNotAnothers) {
  GameObject& a = world.createGameObject("a");
  auto* first = a.addComponent<MusicPlayer>();
  first->music = MusicTrack::load(dir / "calm.wav");
  first->Play();
  ASSERT_TRUE(first->isPlaying());

  GameObject& b = world.createGameObject("b");
  auto* second = b.addComponent<MusicPlayer>();
  second->music = MusicTrack::load(dir / "fast.wav");
  // There is one holder at a time: this Play takes the music from the first player without a Stop
  // in between.
  second->Play();
  EXPECT_FALSE(first->isPlaying());
  first->Stop();  // no longer the holder: nothing happens
  EXPECT_TRUE(second->isPlaying());

  b.setActive(false);
  EXPECT_EQ(playing(), "fast.wav") << "the music waits for the end of the frame";
  world.step(1.0 / 60.0);
  EXPECT_EQ(playing(), "");
}

TEST_F(MusicTest, AMissingFileGivesOneWarningAndSilence) {
  // The capture starts before the load, so a warning is counted whether it comes from loading or
  // from playing.
  LogCapture cap;
  // The name carries no extension; the warning checked below shows that ".ogg" is the one looked
  // for. A missing file gives a silent track, not null, so it can be handed to a player like any
  // other.
  auto track = loadMusic(dir.path(), "nowhere");
  ASSERT_TRUE(track->isSilent());
  EXPECT_EQ(track->name(), "nowhere");
  GameObject& o = world.createGameObject("music");
  auto* player = o.addComponent<MusicPlayer>();
  player->music = track;
  // Playing twice shows that a retry adds no second warning.
  player->Play();
  player->Play();
  world.step(1.0 / 60.0);
  EXPECT_FALSE(audio.isMusicActive());
  int warnings = 0;
  for (const auto& line : cap.lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  ASSERT_FALSE(cap.texts().empty());
  EXPECT_NE(cap.texts().front().find("nowhere.ogg"), std::string::npos) << cap.texts().front();
}

// ---- what reaches the speakers: the disk driver writes the mix in real time ----

std::vector<int16_t> readPcm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened yields no bytes, and so an empty result.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Integer division drops an odd last byte. The copy takes the bytes as 16-bit samples in the
  // machine's own byte order.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Upward zero crossings of the left channel per second, from the second quarter of the output on
// (past the start-up blocks).
double leftFrequency(const std::vector<int16_t>& stereo, int rate) {
  // Samples are interleaved left, right, so frame i has its left sample at index 2 * i.
  const size_t frames = stereo.size() / 2;
  int crossings = 0;
  for (size_t i = frames / 4 + 1; i < frames; ++i)
    crossings += stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0;
  // The divisor is the number of neighbouring pairs compared. With 16000 frames the loop runs from
  // 4001 to 15999, which is 11999 pairs; 120 crossings at 44100 Hz then give about 441 Hz.
  return crossings * double(rate) / double(frames - frames / 4 - 1);
}

TEST(MusicOnTheDevice, MusicAndAPitchedLoopReachTheOutput) {
  test::TempFolder dir;
  test::writeToneWav(dir / "tone.wav", 0.5f, 440.0f, 0.5f, 44100);
  struct Case {
    const char* what;
    bool asMusic;
    float pitch;
    double hz;
  };
  for (const Case& c : {Case{"music", true, 1.0f, 440.0}, Case{"loop as recorded", false, 1.0f, 440.0},
                        Case{"loop at pitch 2", false, 2.0f, 880.0},
                        Case{"loop at pitch 0.5", false, 0.5f, 220.0}}) {
    SCOPED_TRACE(c.what);
    Music::reset();
    const auto pcm = dir / "out.pcm";
    {
      // SDL reads both variables while audio is being opened, so they must be set before the
      // AudioSystem is built. The inner block ends before the output is read, so the audio system
      // is gone by then.
      test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      test::ScopedEnv file("SDL_DISKAUDIOFILE", pcm.string());
      AudioSettings settings;
      settings.bufferSamples = 512;
      AudioSystem audio(settings);
      ASSERT_TRUE(audio.isOpen());
      World world;
      world.provide(&audio);
      GameObject& o = world.createGameObject("speaker");
      if (c.asMusic) {
        auto* player = o.addComponent<MusicPlayer>();
        player->music = MusicTrack::load(dir / "tone.wav");
        player->Play();
      } else {
        auto* source = o.addComponent<AudioSource>();
        source->clip = AudioClip::load(dir / "tone.wav");
        source->loop = true;
        source->setPitch(c.pitch);
        source->Play();
      }
      // The world is never stepped: the samples are pulled by the device while this thread sleeps.
      // At 44100 Hz, 350 ms is about 15400 frames.
      SDL_Delay(350);
      // The static music state is cleared while the audio system and the player still exist.
      Music::reset();
    }
    const auto out = readPcm(pcm);
    // 17640 samples are 0.2 s of stereo, which leaves room for a slow start within the 0.35 s
    // wait.
    ASSERT_GE(out.size(), size_t(44100 / 5 * 2));
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    // About a quarter of the 16-bit range, far above silence or faint noise.
    EXPECT_GT(peak, 8000);
    // Five percent is 22 Hz at 440 and 44 Hz at 880, so a loop that ignored its pitch could not
    // pass as one an octave away.
    EXPECT_NEAR(leftFrequency(out, 44100), c.hz, c.hz * 0.05);
  }
}

}  // namespace
}  // namespace dq
