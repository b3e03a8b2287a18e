#include "game/garage/vehicle_selection.h"

#include "game/garage/free_look_cam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/manager.h"
#include "game/core/pref_keys.h"
#include "game/garage/vehicle_data.h"

namespace game {

namespace {

constexpr float kPanelOutSeconds = 0.3f;
constexpr float kPanelInSeconds = 0.5f;
constexpr float kCameraSeconds = 1.5f;

void show(const dq::Ref<dq::GameObject>& o, bool on) {
  if (dq::GameObject* g = o.get()) g->setActive(on);
}

bool shown(const dq::Ref<dq::GameObject>& o) {
  const dq::GameObject* g = o.get();
  return g && g->activeSelf();
}

/// Entry `n` of a catalogue list, or nullptr with one warning when n lies outside it (a button
/// set up with a wrong index).
template <class T>
const T* entry(const std::vector<T>& list, int n, const char* listName) {
  if (n >= 0 && size_t(n) < list.size()) return &list[size_t(n)];
  dq::Log::warning("VehicleSelection: option " + std::to_string(n) + " is outside " + listName +
                   " (" + std::to_string(list.size()) + " entries); nothing changed");
  return nullptr;
}

/// The shared material of bike `i`, or nullptr with one warning when the catalogue has none.
dq::Material* materialOf(const VehicleData::Materials& mats, int i, const char* listName) {
  if (i >= 0 && size_t(i) < mats.size() && mats[size_t(i)]) return mats[size_t(i)].get();
  dq::Log::warning(std::string("VehicleSelection: ") + listName + " has no material for car " +
                   std::to_string(i + 1) + "; nothing changed");
  return nullptr;
}

/// Entry `k` of a preset list of the camera views, or nullptr with a warning naming the field.
template <class T>
const T* preset(const std::vector<T>& list, size_t k, const char* field) {
  if (k < list.size()) return &list[k];
  dq::Log::warning(std::string("VehicleSelection: ") + field + " has no entry " +
                   std::to_string(k) + "; that part of the camera flight is skipped");
  return nullptr;
}

}  // namespace

void VehicleSelection::awake() {
  // Decided once from the value stored at entry: an unlock at this visit's start that reaches 5
  // hides the button from the next visit on.
  if (carLockValue() == kCarCount) show(unlockBtn, false);
}

void VehicleSelection::start() {
  vehicleData = VehicleData::find(world());
  dq::PrefStore* prefs = world().prefs();
  if (prefs) {
    if (prefs->getInt(kCurrentCar, 0) == 0) prefs->setInt(kCurrentCar, 1);
    if (prefs->getInt(kCarLock, 0) == 0) prefs->setInt(kCarLock, 1);
    if (prefs->getInt(kSaveIt, 0) == 0) {
      // The first visit starts the unlock clock.
      prefs->setInt(kSaveIt, 1);
      currentTime = world().services().obtain<dq::TrustedClock>().now();
      prefs->setString(kTimeString, dq::localDateTimeText(currentTime));
    }
  }
  CheckForUnlock();  // counter is still 0 here

  const int stored = prefs ? prefs->getInt(kCurrentCar, 0) : 1;
  counter = stored - 1;
  if (counter < 0 || counter >= kCarCount) {
    dq::Log::warning("CurrentCar " + std::to_string(stored) + " is outside 1 to " +
                     std::to_string(kCarCount) + "; showing car 1");
    counter = 0;
  }

  // A garage entered from a paused level runs and sounds normally.
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);

  for (int i = 0; i < int(cars.size()); ++i)
    if (i != counter) show(cars[size_t(i)], false);
  showCar(counter);
}

int VehicleSelection::carLockValue() const {
  const dq::PrefStore* prefs = world().prefs();
  return prefs ? prefs->getInt(kCarLock, 0) : 0;
}

dq::GameObject* VehicleSelection::car(int index) const {
  return index >= 0 && size_t(index) < cars.size() ? cars[size_t(index)].get() : nullptr;
}

void VehicleSelection::showCar(int index) {
  if (dq::GameObject* c = car(index)) c->setActive(true);
  show(carLock, index >= carLockValue());
}

void VehicleSelection::CheckForUnlock() {
  dq::PrefStore* prefs = world().prefs();
  if (!prefs) return;
  dq::TrustedClock& clock = world().services().obtain<dq::TrustedClock>();
  const std::string stored = prefs->getString(kTimeString);
  currentTime = clock.now();
  if (!dq::parseLocalDateTimeText(stored, lastTime)) {
    // Only a store edited by hand gets here: the count starts again from now, so the garage is
    // never stuck without an answer.
    dq::Log::warning("TimeString '" + stored +
                     "' is not a stored time; the unlock count restarts now");
    lastTime = currentTime;
    prefs->setString(kTimeString, dq::localDateTimeText(currentTime));
  }
  const double h = dq::hoursBetween(lastTime, currentTime);
  const int lock = prefs->getInt(kCarLock, 0);

  // With every bike unlocked there is nothing left to unlock, so no panel and no sound either.
  if (h >= kUnlockHours && lock < kCarCount) {
    prefs->setInt(kCarLock, lock + 1);
    currentTime = clock.now();
    prefs->setString(kTimeString, dq::localDateTimeText(currentTime));
    show(carLock, false);
    show(Ind, false);
    show(congrats, true);
    if (dq::GameObject* sound = world().find("UnlockSound"))
      if (auto* source = sound->getComponent<dq::AudioSource>()) source->Play();
    return;
  }

  std::string message;
  if (counter == lock) {
    // Hours still to wait, counted up to the next whole hour; a count wound back (h negative)
    // waits longer than a day. Wide enough for any stored moment.
    const auto a = int64_t(std::trunc(kUnlockHours - h));
    message =
        "This will be unlock after " + std::to_string(a + 1) + (a == 0 ? " hour." : " hours.");
  } else {
    message = "This will be unlock after unlocking previous car.";
  }
  if (dq::Text* t = indText.get()) t->text = message;
  show(congrats, false);
  if (shown(carLock)) show(Ind, true);
}

void VehicleSelection::RightButton() {
  browseTo(counter + 1 > kCarCount - 1 ? 0 : counter + 1);
}

void VehicleSelection::LeftButton() {
  browseTo(counter - 1 < 0 ? kCarCount - 1 : counter - 1);
}

void VehicleSelection::browseTo(int index) {
  show(Ind, false);
  if (dq::GameObject* c = car(counter)) c->setActive(false);
  counter = index;
  showCar(counter);
}

void VehicleSelection::SelectButton() {
  if (counter >= carLockValue()) {
    CheckForUnlock();
    return;
  }
  if (dq::PrefStore* prefs = world().prefs()) prefs->setInt(kCurrentCar, counter + 1);
  if (dq::GameObject* c = car(counter))
    if (dq::GameObject* shot = c->find("RotateCam")) shot->setActive(true);
  for (auto& b : allButtons) show(b, false);
  invoke("LoadScene", kLoadSceneDelay);
}

void VehicleSelection::LoadScene() {
  show(loading, true);
  invoke("LoadGamePlay", kLoadGamePlayDelay);
}

void VehicleSelection::LoadGamePlay() {
  world().loadSceneAsync("GamePlay");
}

void VehicleSelection::GotoMenu() {
  world().loadScene("LevelSelection");
}

void VehicleSelection::UnlockAllCars() {}

// ---- customisation ----

void VehicleSelection::PaintButton() {
  openPanel(Panel::Paint);
}

void VehicleSelection::TyresButton() {
  openPanel(Panel::Tyres);
}

void VehicleSelection::StickersButton() {
  openPanel(Panel::Stickers);
}

void VehicleSelection::openPanel(Panel panel) {
  dq::GameObject* rig = freeLook.get();
  // The orbit camera must not turn the view while the rig is flown; the touch pad enables it
  // again at the next touch.
  if (rig)
    if (FreeLookCam* cam = rig->getComponent<FreeLookCam>()) cam->setEnabled(false);

  // Tell the orbit camera which view it is flown to, so it carries on from there.
  const bool tyres = panel == Panel::Tyres;
  Manager* m = Manager::Instance();
  m->fromTyre = m->fromTyreRot = tyres;
  m->fromPaint = m->fromPaintRot = !tyres;

  dq::TweenSystem& tweens = world().tweens();
  const auto slide = [&](const dq::Ref<dq::GameObject>& o, float y, float seconds) {
    if (dq::GameObject* g = o.get()) {
      glm::vec3 to = g->transform().localPosition();
      to.y = y;
      tweens.move(*g, to, seconds).setSpace(dq::TweenSpace::Local).setEase(dq::Ease::Linear);
    }
  };
  // The other two go out in panel order (paint, tyres, stickers), then the own one comes in.
  const dq::Ref<dq::GameObject>& own = panel == Panel::Paint ? paintData
                                       : tyres               ? tyresData
                                                             : stickersData;
  for (const dq::Ref<dq::GameObject>* other : {&paintData, &tyresData, &stickersData})
    if (other != &own) slide(*other, kPanelOutY, kPanelOutSeconds);
  slide(own, panel == Panel::Paint ? kPaintPanelInY : kPanelInY, kPanelInSeconds);

  // The tyres view uses the second set of angles and flies the rig in world space; every view
  // shares the first position.
  const size_t k = tyres ? 1 : 0;
  const dq::TweenSpace rigSpace = tyres ? dq::TweenSpace::World : dq::TweenSpace::Local;
  const auto fly = [&](const dq::Ref<dq::GameObject>& o, const glm::vec3* at,
                       const glm::vec4* angles, dq::TweenSpace space) {
    dq::GameObject* g = o.get();
    if (!g) return;
    if (at) tweens.move(*g, *at, kCameraSeconds).setSpace(space).setEase(dq::Ease::Linear);
    if (angles)
      tweens.rotate(*g, glm::vec3(*angles), kCameraSeconds)
          .setSpace(space)
          .setEase(dq::Ease::Linear);
  };
  if (rig)
    fly(freeLook, preset(freeLookPos, 0, "freeLookPos"), preset(freeLookRot, k, "freeLookRot"),
        rigSpace);
  if (pivot)
    fly(pivot, preset(pivotPos, 0, "pivotPos"), preset(pivotRot, k, "pivotRot"),
        dq::TweenSpace::Local);
}

VehicleData* VehicleSelection::optionTarget() {
  if (counter >= carLockValue()) return nullptr;  // a locked bike ignores every option
  VehicleData* data = vehicleData.get();
  if (!data)
    dq::Log::warning("VehicleSelection: no VehicleData in the loaded scenes; nothing changed");
  return data;
}

void VehicleSelection::storeOption(std::string_view base, int n) {
  if (dq::PrefStore* prefs = world().prefs()) prefs->setInt(composite(base, counter + 1), n + 1);
}

void VehicleSelection::PaintCar(int n) {
  if (VehicleData* data = optionTarget())
    recolour(data->carColors, "carColors", data->carMats, "carMats", kCarColor, n);
}

void VehicleSelection::recolour(const std::vector<glm::vec4>& colours, const char* coloursName,
                                const VehicleData::Materials& mats, const char* matsName,
                                std::string_view key, int n) {
  const glm::vec4* colour = entry(colours, n, coloursName);
  dq::Material* m = colour ? materialOf(mats, counter, matsName) : nullptr;
  if (!m) return;
  m->setColor(*colour);
  storeOption(key, n);
}

void VehicleSelection::ChangeTyres(int n) {
  VehicleData* data = optionTarget();
  if (!data) return;
  const auto* tread = entry(data->tyreTextures, n, "tyreTextures");
  dq::Material* tyre = tread ? materialOf(data->tyreMats, counter, "tyreMats") : nullptr;
  if (!tyre) return;
  tyre->setMainTexture(*tread);
  tyre->setTexture("_DetailAlbedoMap", *tread);
  storeOption(kTyre, n);
}

void VehicleSelection::TyresColor(int n) {
  if (VehicleData* data = optionTarget())
    recolour(data->tyreColors, "tyreColors", data->tyreMats, "tyreMats", kTyreColor, n);
}

void VehicleSelection::ChangeStickers(int n) {
  if (counter >= carLockValue()) return;
  dq::GameObject* c = car(counter);
  dq::GameObject* stickers = c ? c->find("Chassis/Body/Stickers") : nullptr;
  if (!stickers) {
    dq::Log::warning("VehicleSelection: car " + std::to_string(counter + 1) +
                     " has no Chassis/Body/Stickers; nothing changed");
    return;
  }
  const size_t sets = std::min(stickers->childCount(), size_t(kStickerSets));
  if (n < 0 || size_t(n) >= sets) {
    dq::Log::warning("VehicleSelection: sticker set " + std::to_string(n) + " is outside the " +
                     std::to_string(sets) + " sets of car " + std::to_string(counter + 1) +
                     "; nothing changed");
    return;
  }
  for (size_t j = 0; j < sets; ++j) stickers->child(j)->setActive(j == size_t(n));
  storeOption(kCurrentSticker, n);
}

void VehicleSelection::StickerColor(int n) {
  VehicleData* data = optionTarget();
  if (!data || !entry(data->stickerColors, n, "stickerColors")) return;
  // Nothing to recolour: the stickers' tint components read the stored value every frame.
  storeOption(kStickerColor, n);
}

void VehicleSelection::reflect(dq::ClassBuilder<VehicleSelection>& c) {
  c.name("VehicleSelection")
      .base<dq::Component>()
      .field("cars", &VehicleSelection::cars)
      .field("allButtons", &VehicleSelection::allButtons)
      .field("unlockBtn", &VehicleSelection::unlockBtn)
      .field("loading", &VehicleSelection::loading)
      .field("carLock", &VehicleSelection::carLock)
      .field("Ind", &VehicleSelection::Ind)
      .field("congrats", &VehicleSelection::congrats)
      .field("indText", &VehicleSelection::indText)
      .field("paintData", &VehicleSelection::paintData)
      .field("tyresData", &VehicleSelection::tyresData)
      .field("stickersData", &VehicleSelection::stickersData)
      .field("freeLook", &VehicleSelection::freeLook)
      .field("pivot", &VehicleSelection::pivot)
      .field("freeLookPos", &VehicleSelection::freeLookPos)
      .field("pivotPos", &VehicleSelection::pivotPos)
      .field("freeLookRot", &VehicleSelection::freeLookRot)
      .field("pivotRot", &VehicleSelection::pivotRot)
      .field("vehicleData", &VehicleSelection::vehicleData)
      .field("counter", &VehicleSelection::counter)
      .method("RightButton", &VehicleSelection::RightButton)
      .method("LeftButton", &VehicleSelection::LeftButton)
      .method("SelectButton", &VehicleSelection::SelectButton)
      .method("GotoMenu", &VehicleSelection::GotoMenu)
      .method("UnlockAllCars", &VehicleSelection::UnlockAllCars)
      .method("PaintButton", &VehicleSelection::PaintButton)
      .method("TyresButton", &VehicleSelection::TyresButton)
      .method("StickersButton", &VehicleSelection::StickersButton)
      .method("PaintCar", &VehicleSelection::PaintCar)
      .method("ChangeTyres", &VehicleSelection::ChangeTyres)
      .method("TyresColor", &VehicleSelection::TyresColor)
      .method("ChangeStickers", &VehicleSelection::ChangeStickers)
      .method("StickerColor", &VehicleSelection::StickerColor)
      .method("CheckForUnlock", &VehicleSelection::CheckForUnlock)
      .method("LoadScene", &VehicleSelection::LoadScene)
      .method("LoadGamePlay", &VehicleSelection::LoadGamePlay);
}

}  // namespace game
