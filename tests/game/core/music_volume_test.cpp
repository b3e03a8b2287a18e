// The music's volume follows the player's stored "SoundVolume", and each level plays its theme.
#include "game/core/music_volume.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/music.h"
#include "engine/audio/music_player.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "game/core/game_manager1.h"
#include "game/level/level_music.h"

namespace game {
namespace {

// Checks the two components that steer the static Music state: MusicVolume copies the stored
// volume to it at start and follows later changes made through GameManager1, and LevelMusic picks
// a track from the stored level number. Each test sets up the store, adds a component and steps
// the World one frame before looking at Music. Since Music and the registered manager are both
// static, the fixture resets them on either side of a test.
class MusicVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager1::resetForTests();
    dq::Music::reset();
    world.setPrefs(store.get());
  }
  void TearDown() override {
    GameManager1::resetForTests();
    dq::Music::reset();
  }

  std::unique_ptr<dq::PrefStore> store = dq::PrefStore::inMemory();
  dq::World world;
};

TEST_F(MusicVolumeTest, TheStoredVolumeReachesTheMusicAtStartAndEveryChangeAfter) {
  // Stored before the component exists, so the first check covers the value picked up at start
  // rather than a later change.
  store->setFloat("SoundVolume", 0.4f);
  world.createGameObject("music").addComponent<MusicVolume>();
  world.step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(dq::Music::volume(), 0.4f);

  // The volume setting moved (a settings slider writes through the manager).
  GameManager1::Instance(world)->setVolume(0.75f);
  // No step in between: the change has to reach the music within the setter call.
  EXPECT_FLOAT_EQ(dq::Music::volume(), 0.75f);
  EXPECT_FLOAT_EQ(store->getFloat("SoundVolume", 0.0f), 0.75f);
}

TEST_F(MusicVolumeTest, WithNothingStoredTheMusicPlaysAtFullVolume) {
  // Moves the music away from full volume first, so the 1.0 below must have been set by the
  // component.
  dq::Music::setVolume(0.1f);
  world.createGameObject("music").addComponent<MusicVolume>();
  world.step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(dq::Music::volume(), 1.0f);
}

TEST_F(MusicVolumeTest, OddLevelsPlayTheDeepThemeEvenLevelsTheDrivingOne) {
  const auto deep = std::make_shared<dq::MusicTrack>("deep", "music/deep.ogg");
  const auto drive = std::make_shared<dq::MusicTrack>("drive", "music/drive.ogg");
  struct Case {
    int stored;  // "CurrentLevel"; 0 when none was chosen yet (plays level 1)
    const char* piece;
  };
  for (const Case& c : {Case{1, "deep"}, Case{2, "drive"}, Case{7, "deep"}, Case{10, "drive"},
                        Case{0, "deep"}}) {
    SCOPED_TRACE(c.stored);
    store->setInt("CurrentLevel", c.stored);
    dq::GameObject& o = world.createGameObject("music");
    auto* player = o.addComponent<dq::MusicPlayer>();
    // Keeps the player from starting by itself, so that playback is down to LevelMusic.
    player->playOnEnable = false;
    auto* choice = o.addComponent<LevelMusic>();
    choice->oddLevels = deep;
    choice->evenLevels = drive;
    world.step(1.0 / 60.0);
    ASSERT_TRUE(dq::Music::current());
    EXPECT_EQ(dq::Music::current()->name(), c.piece);
    EXPECT_TRUE(player->isPlaying());
    // Destruction completes during a frame, so the step after it clears this row's player before
    // the next row creates its own.
    world.destroy(o);
    world.step(1.0 / 60.0);
  }
}

}  // namespace
}  // namespace game
