#pragma once
// Every key the game keeps in the preference store. An absent key reads as the default noted
// here; composite keys are a base followed by a number: composite(kCarColor, 5) == "CarColor5".

#include <cassert>
#include <string>
#include <string_view>

namespace game {

// ---- progress, currency and settings ----
/// int, 0: spendable balance (GameManager1's Coins); +200 per level completion
inline constexpr std::string_view kPoints = "Points";
/// float, 1.0: sound volume, only GameManager1.Volume uses it
inline constexpr std::string_view kSoundVolume = "SoundVolume";
/// float, 1.0: restart value, only GameManager1.Restart uses it
inline constexpr std::string_view kRestart = "Restart";
/// int, 0 (level selection writes 1): highest unlocked level, 1 to 10
inline constexpr std::string_view kLevelLock = "LevelLock";
/// int, 0 (level selection writes 1): level to play, 1 to 10
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
/// int, 0: index from 0 of the vehicle chosen in the priced selection
inline constexpr std::string_view kVehicleNumber = "VehicleNumber";
/// base + record ID; int, the vehicle's own price: remaining price, <= 0 owned
inline constexpr std::string_view kVehicleType = "_VehicleType";
/// base + list index; int, never read: copy of each vehicle's remaining price
inline constexpr std::string_view kVehicle = "Vehicle";

// ---- customisation garage: car numbers n run from 1 to 5; values are catalogue index + 1 ----
/// int, 0 (garage writes 1): car last selected in the garage, index + 1
inline constexpr std::string_view kCurrentCar = "CurrentCar";
/// int, 0 (garage writes 1): unlocked garage cars; +1 per 24 h of trusted time
inline constexpr std::string_view kCarLock = "CarLock";
/// int, 0: 1 once the unlock clock has been started
inline constexpr std::string_view kSaveIt = "SaveIt";
/// string, empty: trusted time of the last unlock, decimal text
inline constexpr std::string_view kTimeString = "TimeString";
/// base + n; int, 0 (look applier writes 1): paint colour of car n
inline constexpr std::string_view kCarColor = "CarColor";
/// base + n; int, 0 (look applier writes 1): tyre texture of car n
inline constexpr std::string_view kTyre = "Tyre";
/// base + n; int, 0 (look applier writes 1): tyre colour of car n
inline constexpr std::string_view kTyreColor = "TyreColor";
/// base + n; int, 0 = no sticker: sticker set of car n (k shows child k - 1)
inline constexpr std::string_view kCurrentSticker = "CurrentSticker";
/// base + n; int, 0 (look applier writes 1): sticker colour of car n
inline constexpr std::string_view kStickerColor = "StickerColor";

// ---- display models: read by the display models, written by nothing in the game ----
/// int, 0: paint of display model 1, index + 1
inline constexpr std::string_view kColorModel1 = "ColorModel1";
/// int, 0: tyre texture of display model 1, index + 1
inline constexpr std::string_view kTyreModel1 = "TyreModel1";
/// int, 0: tyre colour of display model 1, index + 1
inline constexpr std::string_view kTyreColorModel1 = "TyreColorModel1";
/// int, 0 = none: sticker set of display model 1, index + 1
inline constexpr std::string_view kStickerModel1 = "StickerModel1";
/// int, 0: sticker colour of display model 1, index + 1
inline constexpr std::string_view kStickerColorModel1 = "StickerColorModel1";
/// int, 0: paint of display model 2, index + 1
inline constexpr std::string_view kColorModel2 = "ColorModel2";
/// int, 0: tyre texture of display model 2, index + 1
inline constexpr std::string_view kTyreModel2 = "TyreModel2";
/// int, 0: tyre colour of display model 2, index + 1
inline constexpr std::string_view kTyreColorModel2 = "TyreColorModel2";
/// int, 0 = none: sticker set of display model 2, index + 1
inline constexpr std::string_view kStickerModel2 = "StickerModel2";
/// int, 0: sticker colour of display model 2, index + 1
inline constexpr std::string_view kStickerColorModel2 = "StickerColorModel2";
/// int, 0: child (value - 1) of display object 1 to show
inline constexpr std::string_view kCustomCar1 = "CustomCar1";
/// int, 0: child (value - 1) of display object 2 to show
inline constexpr std::string_view kCustomCar2 = "CustomCar2";

// ---- reserved for the services layer and the reward wheel: never reuse these for anything else
// ----
/// int, 0: the reward wheel's own coins, NOT the balance in "Points"
inline constexpr std::string_view kCoins = "Coins";
/// int, 0: reward wheel diamonds
inline constexpr std::string_view kDiamonds = "Diamonds";
/// int, 0: reward wheel gems
inline constexpr std::string_view kGems = "Gems";
/// int, 0: reward wheel first-run flag
inline constexpr std::string_view kFirstTime = "first_time";
/// int, 0: ad consent, read by the services layer
inline constexpr std::string_view kConsentAd = "ConsentAd";
/// int, 0: consent dialog answer (CustomAnalytics caches it)
inline constexpr std::string_view kConsentValue = "ConsentValue";
/// string, empty: written by a services-layer component when created
inline constexpr std::string_view kGameId = "GameId";

/// `base` followed by the decimal text of `n`, no separator, no leading zeros ("CarColor", 5 ->
/// "CarColor5").
inline std::string composite(std::string_view base, int n) {
  assert(n >= 0 && "composite keys take a non-negative car number, record ID or index");
  return std::string(base) + std::to_string(n);
}

}  // namespace game
