/*
 * Holds the player's numbers in members and copies them to and from the preference store. Volume()
 * and Restart() go back to the store on each read, while points and coins are answered from
 * memory, which Init() fills at registration. All store access goes through store().
 */
#include "game/core/game_manager1.h"

#include <cassert>

#include "engine/audio/music.h"
#include "engine/prefs/pref_store.h"
#include "game/core/pref_keys.h"

namespace game {

// With NDEBUG defined the assert disappears and null is returned, which is why callers still test
// the result.
dq::PrefStore* GameManager1::store() const {
  dq::PrefStore* prefs = world().prefs();
  assert(prefs &&
         "GameManager1 needs the World's preference store: call World::setPrefs before using it");
  return prefs;
}

float GameManager1::Volume() {
  dq::PrefStore* prefs = store();
  _Volume = prefs ? prefs->getFloat(kSoundVolume, 1.0f) : 1.0f;
  // Reading also applies: calling the getter is enough to bring the music to the stored volume.
  dq::Music::setVolume(_Volume);
  return _Volume;
}

void GameManager1::setVolume(float value) {
  _Volume = value;
  // The music changes even when there is no store; only the write is skipped.
  dq::Music::setVolume(_Volume);
  if (dq::PrefStore* prefs = store()) prefs->setFloat(kSoundVolume, _Volume);
}

float GameManager1::Restart() {
  dq::PrefStore* prefs = store();
  _Restart = prefs ? prefs->getFloat(kRestart, 1.0f) : 1.0f;
  return _Restart;
}

void GameManager1::setRestart(float value) {
  _Restart = value;
  if (dq::PrefStore* prefs = store()) prefs->setFloat(kRestart, _Restart);
}

void GameManager1::setPoints(int32_t value) {
  _Points = value;
  // With TotalPoints at 100, a value of 80 changes only Points, while 150 raises TotalPoints to
  // 150 and triggers a save.
  if (_Points > _TotalPoints) {
    _TotalPoints = _Points;
    SavePoints_Coins();
  }
}

void GameManager1::setCoins(int32_t value) {
  _Coins = value;
  SavePoints_Coins();
}

void GameManager1::SavePoints_Coins() {
  if (dq::PrefStore* prefs = store()) prefs->setInt(kPoints, _Coins);
}

void GameManager1::LoadPoints_Coins() {
  dq::PrefStore* prefs = store();
  if (!prefs) return;
  // An absent key leaves both members as they were. A stored 40 sets both to 40, even if
  // TotalPoints was higher in memory.
  _Coins = prefs->getInt(kPoints, _Coins);
  _TotalPoints = prefs->getInt(kPoints, _TotalPoints);
}

void GameManager1::Init() {
  Singleton<GameManager1>::Init();
  LoadPoints_Coins();
}

// TotalPoints is registered with a getter alone, so it cannot be set by name.
void GameManager1::reflect(dq::ClassBuilder<GameManager1>& c) {
  c.name("GameManager1")
      .base<dq::Component>()
      .property("Volume", &GameManager1::Volume, &GameManager1::setVolume)
      .property("Restart", &GameManager1::Restart, &GameManager1::setRestart)
      .property("Points", &GameManager1::Points, &GameManager1::setPoints)
      .property("TotalPoints", &GameManager1::TotalPoints)
      .property("Coins", &GameManager1::Coins, &GameManager1::setCoins)
      .method("SavePoints_Coins", &GameManager1::SavePoints_Coins)
      .method("LoadPoints_Coins", &GameManager1::LoadPoints_Coins);
}

}  // namespace game
