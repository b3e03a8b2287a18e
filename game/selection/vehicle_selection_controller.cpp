/*
 * Runs the vehicle shop: paging, pricing, buying and leaving. VehicleID is the shared state; it
 * picks the model, the stats panel and the price record, and a change of it through showVehicle
 * ends in UpdateUI, which redraws the screen from the store. A purchase writes the balance and the
 * price first and redraws afterwards. CheckUnlocked then mirrors the prices under a second set of
 * keys, indexed by list position.
 */
#include "game/selection/vehicle_selection_controller.h"

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/custom_analytics.h"
#include "game/core/game_manager1.h"
#include "game/core/money.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {

void show(const dq::Ref<dq::GameObject>& o, bool on) {
  if (dq::GameObject* g = o.get()) g->setActive(on);
}

// Switches the object that carries the text, not the text component, so anything else on that
// object goes with it.
void showOf(const dq::Ref<dq::Text>& t, bool on) {
  if (dq::Text* text = t.get()) text->gameObject().setActive(on);
}

void write(const dq::Ref<dq::Text>& t, int32_t value) {
  if (dq::Text* text = t.get()) text->text = std::to_string(value);
}

}  // namespace

void VehicleSelectionController::start() {
  if (dq::GameObject* cam = world().findWithTag("MainCamera"))
    _AudioSource = cam->getComponent<dq::AudioSource>();
  const dq::GameObject* models = VehicleModels.get();
  // Holds the last index, not the number of models: five children give 4, and a missing parent
  // gives -1.
  VehicleCount = models ? int32_t(models->childCount()) - 1 : -1;
  UpdateUI();  // the first read of the manager creates it, and its creation loads the balance
  startRoutine(UpdateUIWithDelay());
  CheckUnlocked();
  // A level won since the manager last loaded the balance stored its reward under "Points".
  GameManager1::Instance(world())->LoadPoints_Coins();
}

// Polled each frame, so a balance changed elsewhere appears without a call to UpdateUI.
void VehicleSelectionController::update() {
  write(TotalCoinsText, GameManager1::Instance(world())->Coins());
}

Vehicle* VehicleSelectionController::shownRecord() {
  // The model count and the record count are independent, so VehicleID can lie past the end of the
  // list; callers must handle nullptr.
  if (VehicleID < 0 || size_t(VehicleID) >= Vehicles_List.size()) return nullptr;
  return &Vehicles_List[size_t(VehicleID)];
}

void VehicleSelectionController::UpdateUI() {
  write(TotalCoinsText, GameManager1::Instance(world())->Coins());
  // Sets the complete owned look first, so that both early returns below leave a consistent screen
  // and only a priced vehicle needs further changes.
  show(VehiclesLockImage, false);
  showOf(VehiclePriceText, false);
  show(BuyButton, false);
  show(BuyDlg, false);
  show(PriceText, false);
  show(MoneyIcon, false);
  show(PlayButton, true);

  Vehicle* record = shownRecord();
  if (!record) return;  // a model without a record plays as owned
  // Reread at every redraw, so the screen follows the stored price and not the one the scene
  // configured.
  record->LoadPrice(world().prefs());
  if (record->_VehiclePrice < 1) return;

  showOf(VehiclePriceText, true);
  startRoutine(UpdatePrice(record->_VehiclePrice));
  show(BuyButton, true);
  show(VehiclesLockImage, true);
  show(PlayButton, false);
  show(PriceText, true);
  show(MoneyIcon, true);
}

// Each run makes one step and starts its successor, with TempPrice carrying the progress between
// them. For a price of 1000 the first ten runs write 100, 200 and so on up to 1000; the eleventh
// finds the price reached and sets TempPrice back to 0, ready for the next count-up.
dq::Routine VehicleSelectionController::UpdatePrice(int32_t price) {
  co_await dq::endOfFrame();
  if (TempPrice < price) {
    TempPrice += kPriceStep;
    write(VehiclePriceText, TempPrice);
    startRoutine(UpdatePrice(price));
  } else {
    TempPrice = 0;
  }
}

dq::Routine VehicleSelectionController::UpdateUIWithDelay() {
  co_await dq::WaitForSeconds(kRefreshDelay);
  UpdateUI();
}

// The old model must be hidden before VehicleID changes, because VehicleID is the sole record of
// which one is on show. UpdateUI comes last, as it looks up the price by the new index.
void VehicleSelectionController::showVehicle(int32_t index) {
  dq::GameObject* models = VehicleModels.get();
  if (models)
    if (dq::GameObject* m = models->child(size_t(VehicleID))) m->setActive(false);
  VehicleID = index;
  if (models)
    if (dq::GameObject* m = models->child(size_t(VehicleID))) m->setActive(true);
  // Goes through every panel, so whichever was visible before is hidden without being remembered;
  // a vehicle without a panel leaves them all hidden.
  for (size_t i = 0; i < _stats.size(); ++i) show(_stats[i], int32_t(i) == VehicleID);
  UpdateUI();
}

void VehicleSelectionController::Next() {
  // VehicleCount is itself a valid index, hence the strict comparison: with five models, 3 goes to
  // 4 and 4 wraps to 0.
  showVehicle(VehicleID < VehicleCount ? VehicleID + 1 : 0);
}

void VehicleSelectionController::Previous() {
  // The mirror of Next: with five models, 0 wraps to 4.
  showVehicle(VehicleID != 0 ? VehicleID - 1 : VehicleCount);
}

void VehicleSelectionController::OnBuy() {
  show(BuyDlg, true);
}

// A balance of 1500 against a price of 1000 leaves 500 and stores a price of 0. When the balance
// does not suffice, nothing is charged and the confirmation panel stays open, since only UpdateUI
// closes it.
void VehicleSelectionController::OnBuyYes() {
  GameManager1* manager = GameManager1::Instance(world());
  const int32_t balance = manager->Coins();
  if (Vehicle* record = shownRecord()) {
    record->LoadPrice(world().prefs());
    // Only a balance above the price buys: one equal to it is not enough.
    if (balance > record->_VehiclePrice) {
      // The price is widened before the minus sign because negating the lowest 32-bit value would
      // overflow.
      manager->setCoins(saturatedBalance(balance, -std::int64_t(record->_VehiclePrice)));
      // Has to precede UpdateUI, which loads the price again and would otherwise still show the
      // vehicle as locked.
      record->setVehiclePrice(world().prefs(), 0);
      UpdateUI();
      ButtonSound();
    }
  }
  // Runs after the sale so that the copied prices include the new 0.
  CheckUnlocked();
}

void VehicleSelectionController::CheckUnlocked() {
  dq::PrefStore* prefs = world().prefs();
  // Bounded by the list as well as by LastIndex, so a setting larger than the list reads no record
  // past its end.
  for (int32_t i = 0; i < LastIndex && size_t(i) < Vehicles_List.size(); ++i) {
    Vehicle& record = Vehicles_List[size_t(i)];
    record.LoadPrice(prefs);
    // The copy is keyed by position i, while LoadPrice reads by the record's ID; the two may
    // differ.
    if (prefs) prefs->setInt(composite(kVehicle, i), record._VehiclePrice);
  }
}

void VehicleSelectionController::OnPlay() {
  CustomAnalytics::logLevelStarted(world(), "Play_VehicleSelection", "");
  // The choice is stored before the scene change is requested, so the next scene can read it.
  if (dq::PrefStore* prefs = world().prefs()) prefs->setInt(kVehicleNumber, VehicleID);
  world().loadScene("LevelSelection");
  CustomAnalytics::logLevelStarted(world(), "Player", std::to_string(VehicleID));
}

void VehicleSelectionController::OnBack() {
  CustomAnalytics::logLevelStarted(world(), "Player_Back", "");
  world().loadScene("MainMenu");
}

void VehicleSelectionController::ButtonSound() {
  if (dq::AudioSource* source = _AudioSource.get()) source->playOneShot(ButtonSoundMusic);
}

// The two exits share one pattern: a first routine waits a frame through nextFrameThen, which
// starts a second one that waits its delay in leaveAfter and loads the scene.
dq::Routine VehicleSelectionController::waitfirst() {
  return nextFrameThen(&VehicleSelectionController::wait);
}

dq::Routine VehicleSelectionController::wait() {
  return leaveAfter(kLevelSelectionDelay, "LevelSelection");
}

dq::Routine VehicleSelectionController::backfirst() {
  return nextFrameThen(&VehicleSelectionController::loadingdlg);
}

dq::Routine VehicleSelectionController::loadingdlg() {
  return leaveAfter(kMainMenuDelay, "MainMenu");
}

dq::Routine VehicleSelectionController::nextFrameThen(
    dq::Routine (VehicleSelectionController::*next)()) {
  co_await dq::nextFrame();  // waits 0 s: on in the next frame
  // The member pointer is called on this object, and the routine it returns is started as a
  // separate one.
  startRoutine((this->*next)());
}

dq::Routine VehicleSelectionController::leaveAfter(float seconds, const char* scene) {
  co_await dq::WaitForSeconds(seconds);
  world().loadScene(scene);
}

void VehicleSelectionController::reflect(dq::ClassBuilder<VehicleSelectionController>& c) {
  c.name("VehicleSelectionController")
      .base<dq::Component>()
      .field("TotalCoinsText", &VehicleSelectionController::TotalCoinsText)
      .field("VehiclePriceText", &VehicleSelectionController::VehiclePriceText)
      .field("BuyButton", &VehicleSelectionController::BuyButton)
      .field("PlayButton", &VehicleSelectionController::PlayButton)
      .field("PriceText", &VehicleSelectionController::PriceText)
      .field("MoneyIcon", &VehicleSelectionController::MoneyIcon)
      .field("BuyDlg", &VehicleSelectionController::BuyDlg)
      .field("VehiclesLockImage", &VehicleSelectionController::VehiclesLockImage)
      .field("ButtonSoundMusic", &VehicleSelectionController::ButtonSoundMusic)
      .field("Vehicles_List", &VehicleSelectionController::Vehicles_List)
      .field("VehicleModels", &VehicleSelectionController::VehicleModels)
      .field("LastIndex", &VehicleSelectionController::LastIndex)
      .field("_stats", &VehicleSelectionController::_stats)
      .field("_AudioSource", &VehicleSelectionController::_AudioSource)
      .field("VehicleCount", &VehicleSelectionController::VehicleCount)
      .field("VehicleID", &VehicleSelectionController::VehicleID)
      .field("TempPrice", &VehicleSelectionController::TempPrice)
      .method("Next", &VehicleSelectionController::Next)
      .method("Previous", &VehicleSelectionController::Previous)
      .method("OnBuy", &VehicleSelectionController::OnBuy)
      .method("OnBuyYes", &VehicleSelectionController::OnBuyYes)
      .method("OnPlay", &VehicleSelectionController::OnPlay)
      .method("OnBack", &VehicleSelectionController::OnBack)
      .method("ButtonSound", &VehicleSelectionController::ButtonSound)
      .method("UpdateUI", &VehicleSelectionController::UpdateUI)
      .method("CheckUnlocked", &VehicleSelectionController::CheckUnlocked);
}

}  // namespace game
