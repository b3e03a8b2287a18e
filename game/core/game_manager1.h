#pragma once
// The persistent game manager: the player's spendable balance, best points, volume and restart
// value.

#include <cstdint>

#include "game/core/singleton.h"

namespace dq {
class PrefStore;
}

namespace game {

/// Lives across every scene change (through Singleton). The balance `Coins` is kept in the
/// preference key "Points"; it is re-read at registration and by LoadPoints_Coins. The store is
/// the World's (`world().prefs()`), which the host must set. No per-frame behaviour.
class GameManager1 : public Singleton<GameManager1> {
 public:
  /// Reads "SoundVolume" (default 1.0) into _Volume, gives it to the music and returns it; never
  /// writes the key.
  float Volume();
  /// Stores `value` in _Volume, gives it to the music and writes it to "SoundVolume".
  void setVolume(float value);
  /// Reads "Restart" (default 1.0) into _Restart and returns it; never writes the key.
  float Restart();
  /// Stores `value` in _Restart and writes it to "Restart".
  void setRestart(float value);
  /// Current points (not stored).
  int32_t Points() const { return _Points; }
  /// Sets the current points; a value above TotalPoints raises TotalPoints and saves Coins.
  void setPoints(int32_t value);
  /// Highest value given to Points, or the stored balance after a load. Read-only.
  int32_t TotalPoints() const { return _TotalPoints; }
  /// Spendable balance, as last loaded or written; does not touch the store.
  int32_t Coins() const { return _Coins; }
  /// Sets the balance (any value, negative ones too) and saves it at once.
  void setCoins(int32_t value);

  /// Writes Coins to the int key "Points".
  void SavePoints_Coins();
  /// Reads "Points" into Coins and TotalPoints, each with its current value as the default.
  void LoadPoints_Coins();

  static void reflect(dq::ClassBuilder<GameManager1>& c);

 protected:
  /// Logs the registration, then loads the balance.
  void Init() override;

 private:
  // The World's store; asserts when the host gave none (reads then yield defaults, writes are
  // lost).
  dq::PrefStore* store() const;

  int32_t _Points = 0;       // current points
  int32_t _TotalPoints = 0;  // highest Points ever set, or the stored balance after a load
  int32_t _Coins = 0;        // spendable balance
  float _Volume = 0.0f;      // last sound volume read or written
  float _Restart = 0.0f;     // last restart value read or written
};

}  // namespace game
