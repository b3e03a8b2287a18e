// Loading clips: WAV files, the silent placeholder for bad files, the "sound" asset kind and the
// game's own sound files.
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_track.h"
#include "engine/content/asset_library.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace dq {
namespace {

// These tests write small WAV files into a temp folder, load them through AudioClip::load,
// loadClip or the asset library, and compare the clip's name, length, silence and decoded samples
// with what was written. Length is known as soon as the file is read, while chunk() gives samples
// just when an AudioSystem is open, so the order of loading and opening matters. LogCapture
// objects count the warnings. The last two tests read the game's real sound and music folders
// instead, found by going four parents up from this source file to the folder that holds tests and
// content.
const std::filesystem::path kContentDir =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
    "content";

TEST(AudioClip, LoadsAWavWithItsLengthWithOrWithoutADevice) {
  test::TempFolder dir;
  test::writeToneWav(dir / "beep.wav", 0.5f);
  // Has to be set before an AudioSystem is constructed, since the driver is picked when the device
  // opens.
  test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture cap;

  auto offline = AudioClip::load(dir / "beep.wav");
  EXPECT_EQ(offline->name(), "beep");
  EXPECT_STREQ(offline->kind(), "sound");
  EXPECT_FALSE(offline->isSilent());
  EXPECT_NEAR(offline->length(), 0.5f, 1e-3f);
  EXPECT_EQ(offline->chunk(), nullptr) << "no device, no samples";

  {
    // The inner scope closes this device at its brace while the offline clip lives on, which sets
    // up the second decode below.
    AudioSystem audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_NE(offline->chunk(), nullptr) << "a clip loaded before the device decodes once it opens";
    auto clip = AudioClip::load(dir / "beep.wav", "custom name");
    EXPECT_EQ(clip->name(), "custom name");
    EXPECT_NE(clip->chunk(), nullptr);
  }
  // The samples were made for the closed device; a new device gets them decoded again.
  AudioSystem again;
  EXPECT_NE(offline->chunk(), nullptr);
  // Declared after the audio system, so it is destroyed first and its sources go while the system
  // still exists.
  World world;
  world.provide(&again);
  auto* source = world.createGameObject("speaker").addComponent<AudioSource>();
  source->clip = offline;
  source->Play();
  EXPECT_GE(source->mixerChannel(), 0);
  EXPECT_TRUE(cap.lines().empty());
}

TEST(AudioClip, BadFileGivesASilentClipAndOneWarningNamingIt) {
  test::TempFolder dir;
  test::writeBytes(dir / "garbage.wav", "this is not a sound file at all, just text");
  test::writeBytes(dir / "empty.wav", "");
  // The explicit length of 16 keeps the zero bytes: built from the bare literal, the string would
  // end after five bytes. The file stops right after the "fmt " tag, with no format fields and no
  // samples.
  test::writeBytes(dir / "truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
  test::FakeAudioClock clock;
  AudioSystem audio;
  World world;
  auto* source = world.createGameObject("speaker").addComponent<AudioSource>();
  for (const char* name : {"missing.wav", "garbage.wav", "empty.wav", "truncated.wav"}) {
    SCOPED_TRACE(name);
    // A fresh capture for each file, so the count of one below is per file and not a running
    // total.
    LogCapture cap;
    auto clip = AudioClip::load(dir / name);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isSilent());
    EXPECT_EQ(clip->length(), 0.0f);
    EXPECT_STREQ(clip->kind(), "sound");
    EXPECT_EQ(clip->name(), std::filesystem::path(name).stem().string());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(cap.lines()[0].text.find((dir / name).string()), std::string::npos)
        << cap.lines()[0].text;

    // Playing the placeholder is quiet in every sense.
    source->clip = clip;
    // A clip of length zero that does not loop is over the moment it starts, even with the clock
    // standing at 0.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "a looping placeholder plays silence until stopped";
    EXPECT_EQ(source->mixerChannel(), -1);
    source->Stop();
    // The source is shared by all four files. With loop left on, the next file's first Play would
    // keep playing and fail its check.
    source->loop = false;
    // Still the one warning from loading: three checks on playing state and two Plays later,
    // nothing more was logged.
    EXPECT_EQ(cap.lines().size(), 1u);
  }
}

TEST(AudioClip, SoundKindResolvesFromTheSoundsFolder) {
  test::TempFolder content;
  std::filesystem::create_directories(content / "sounds");
  test::writeToneWav(content / "sounds" / "beep.wav", 0.25f);
  AssetLibrary library;
  registerAudioAssets(library, content.path());
  ASSERT_TRUE(library.hasKind("sound"));
  LogCapture cap;

  std::string error;
  // Asked for by bare name; the folder and the extension come from the registered kind.
  auto beep = library.get<AudioClip>("sound", "beep", error);
  ASSERT_NE(beep, nullptr) << error;
  EXPECT_EQ(beep->name(), "beep");
  // The tolerance covers rounding to whole frames: 0.25 s at 22050 Hz is 5512.5 frames, written as
  // 5513, or about 0.25002 s.
  EXPECT_NEAR(beep->length(), 0.25f, 1e-3f);
  // Compares pointers, not contents, so a second load of the same file would fail here.
  EXPECT_EQ(library.get<AudioClip>("sound", "beep", error), beep) << "loaded once, shared";
  EXPECT_EQ(loadClip(content.path(), "beep.wav")->length(), beep->length());
  EXPECT_EQ(loadClip(content.path(), "sounds/beep.wav")->length(), beep->length());

  // A missing sound is not a load error for the scene: it resolves to silence, warned about once.
  auto missing = library.get<AudioClip>("sound", "nope", error);
  ASSERT_NE(missing, nullptr) << error;
  EXPECT_TRUE(missing->isSilent());
  library.get<AudioClip>("sound", "nope", error);
  // The capture has been open since before "beep" was loaded, so one line also shows that the good
  // file logged nothing.
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(cap.contains((content.path() / "sounds" / "nope.wav").string()));
}

// Stored as the device plays them, so a level load converts nothing.
TEST(AudioClip, GameSoundsAreShortWavsInTheDeviceFormatThatLoadCleanly) {
  const std::set<std::string> expected = {
      "typing",  "alarm",          "gunshot",         "launch",       "explosion",
      "hit",     "engine_loop",    "underwater_loop", "button_click", "success",
      "failure", "countdown_tick", "purchase",        "sonar_ping",   "thrust_loop"};
  AudioSystem audio;
  ASSERT_TRUE(audio.isOpen());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Asks the mixer for the format it really opened with, which can differ from the one requested.
  // It returns 0 if no device is open.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  // Starts after the device is open, so messages from opening it are not counted against the sound
  // files.
  LogCapture cap;
  std::set<std::string> found;
  uintmax_t totalBytes = 0;
  for (auto& entry : std::filesystem::directory_iterator(kContentDir / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().string());
    found.insert(entry.path().stem().string());
    totalBytes += entry.file_size();
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL_LoadWAV reports the file's own format without converting it, so the comparison sees what
    // is on disk. A clip's decoded chunk would already be in the device format.
    ASSERT_NE(SDL_LoadWAV(entry.path().string().c_str(), &spec, &buffer, &length), nullptr);
    // The spec is a separate struct and stays valid after the samples are freed.
    SDL_FreeWAV(buffer);
    EXPECT_EQ(spec.freq, rate);
    EXPECT_EQ(spec.channels, channels);
    EXPECT_EQ(spec.format, format);
    auto clip = loadClip(kContentDir, entry.path().stem().string());
    // The lower bound also catches the silent placeholder, whose length is 0.
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 3.0f);
    EXPECT_NE(clip->chunk(), nullptr);
  }
  // Checks one way only: a missing name fails, while an extra WAV is allowed but still has to pass
  // the format, length and size checks.
  for (const std::string& name : expected)
    EXPECT_TRUE(found.count(name)) << name << ".wav is missing";
  EXPECT_LT(totalBytes, uintmax_t(3 * 1024 * 1024)) << "the sounds should stay small";
  EXPECT_TRUE(cap.lines().empty());
}

TEST(AudioClip, GameMusicStreamsCleanlyAndStaysSmall) {
  AudioSystem audio;
  ASSERT_TRUE(audio.isOpen());
  LogCapture cap;
  std::set<std::string> found;
  for (auto& entry : std::filesystem::directory_iterator(kContentDir / "music")) {
    SCOPED_TRACE(entry.path().string());
    found.insert(entry.path().filename().string());
    // The limit is 1572864 bytes, or 1.5 MiB, for each track.
    EXPECT_LT(entry.file_size(), uintmax_t(1536 * 1024));
    audio.playMusic(loadMusic(kContentDir, entry.path().stem().string()));
    EXPECT_TRUE(audio.isMusicActive());
  }
  audio.playMusic(nullptr);
  // An exact match, so an extra file in the folder fails as well as a missing one. The set makes
  // the directory's listing order irrelevant.
  EXPECT_EQ(found, (std::set<std::string>{"menu_theme.ogg", "underwater_theme.ogg",
                                          "driving_theme.ogg"}));
  EXPECT_TRUE(cap.lines().empty());
}

}  // namespace
}  // namespace dq
