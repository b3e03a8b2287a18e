#pragma once
// The priced vehicle selection: the player pages through the quad bikes one at a time, sees the
// balance and a counting price on every bike not yet owned, buys one after a confirmation
// panel, and goes on to the level selection with an owned one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"
#include "game/selection/vehicle.h"

namespace dq {
class AudioSource;
class Text;
}  // namespace dq

namespace game {

/// One per selection screen. The balance is GameManager1's Coins ("Points"). Every scene
/// reference is optional: a missing one skips the step that uses it.
class VehicleSelectionController : public dq::Component {
 public:
  static constexpr int32_t kPriceStep = 100;           ///< the count-up adds this per frame
  static constexpr float kRefreshDelay = 2.0f;         ///< seconds from the start to a redraw
  static constexpr float kLevelSelectionDelay = 1.0f;  ///< seconds waitfirst waits before leaving
  static constexpr float kMainMenuDelay = 2.0f;        ///< seconds backfirst waits before leaving

  // ---- settings assigned in the scene ----
  dq::Ref<dq::Text> TotalCoinsText;           ///< the balance
  dq::Ref<dq::Text> VehiclePriceText;         ///< the counting price (object shown when priced)
  dq::Ref<dq::GameObject> BuyButton;          ///< shown only for a priced vehicle
  dq::Ref<dq::GameObject> PlayButton;         ///< shown only for an owned vehicle
  dq::Ref<dq::GameObject> PriceText;          ///< price caption, shown only when priced
  dq::Ref<dq::GameObject> MoneyIcon;          ///< currency icon, shown only when priced
  dq::Ref<dq::GameObject> BuyDlg;             ///< the purchase confirmation panel
  dq::Ref<dq::GameObject> VehiclesLockImage;  ///< lock picture, shown only when priced
  std::shared_ptr<dq::AudioClip> ButtonSoundMusic;  ///< played after a purchase
  std::vector<Vehicle> Vehicles_List;               ///< one record per model, in model order
  dq::Ref<dq::GameObject> VehicleModels;  ///< its children are the models, in vehicle order
  int32_t LastIndex = 0;  ///< how many records, from the first, are copied to "Vehicle" + index
  std::vector<dq::Ref<dq::GameObject>> _stats;  ///< one stats panel per vehicle

  // ---- run-time ----
  dq::Ref<dq::AudioSource> _AudioSource;  ///< the main camera's, found at the start
  int32_t VehicleCount = 0;               ///< index of the last vehicle: models minus 1
  int32_t VehicleID = 0;                  ///< the vehicle on show, from 0
  int32_t TempPrice = 0;                  ///< what the count-up shows; 0 when none runs

  void start() override;   ///< first draw, the delayed redraw, the price copies, the balance
  void update() override;  ///< the balance, every frame

  // ---- buttons ----
  void Next();         ///< the next vehicle; after the last, the first
  void Previous();     ///< the previous vehicle; before the first, the last
  void OnBuy();        ///< opens BuyDlg
  void OnBuyYes();     ///< buys the shown vehicle when the balance is greater than its price
  void OnPlay();       ///< stores the choice as "VehicleNumber" and goes to "LevelSelection"
  void OnBack();       ///< back to "MainMenu"
  void ButtonSound();  ///< ButtonSoundMusic once on _AudioSource

  /// The balance and the priced or owned look of the shown vehicle; closes BuyDlg.
  void UpdateUI();
  /// Copies the first LastIndex remaining prices into "Vehicle" + index.
  void CheckUnlocked();

  // ---- timed routines ----
  dq::Routine UpdatePrice(int32_t price);  ///< one count-up step per frame, 100 at a time
  dq::Routine UpdateUIWithDelay();         ///< 2 s, then UpdateUI
  dq::Routine waitfirst();                 ///< a frame, then wait(): 1 s, then "LevelSelection"
  dq::Routine backfirst();                 ///< a frame, then loadingdlg(): 2 s, then "MainMenu"

  static void reflect(dq::ClassBuilder<VehicleSelectionController>& c);

 private:
  dq::Routine wait();
  dq::Routine loadingdlg();
  /// Waits for the next frame, then starts `next`.
  dq::Routine nextFrameThen(dq::Routine (VehicleSelectionController::*next)());
  /// Waits `seconds` of game time, then loads `scene` (a name that outlives the wait).
  dq::Routine leaveAfter(float seconds, const char* scene);
  /// Hides model VehicleID, makes `index` the shown vehicle and shows its model and stats.
  void showVehicle(int32_t index);
  Vehicle* shownRecord();
};

}  // namespace game
