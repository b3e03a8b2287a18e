#pragma once
// The garage screen in miniature, played through its buttons: five bikes with their "RotateCam"
// shots and seven sticker sets under "Chassis/Body/Stickers", the overlays and panels, the three
// option panels with their option buttons, the camera rig under a turned stand, the unlock sound,
// and a catalogue that lives on across visits. The trusted clock reads a fixed device time that
// the tests move with advanceHours / setOffsetHours, as the scripts' `clock` commands do.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/call_binding.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/services/trusted_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/garage/free_look_cam.h"
#include "game/garage/vehicle_data.h"
#include "game/garage/vehicle_selection.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {

class GarageVisitTest : public CombatTest {
 protected:
  // 2026-12-25 00:00:00 in universal time, in ticks since 1 January of year 1.
  static constexpr int64_t kDeviceTime = 739'974LL * 24 * dq::kTicksPerHour;

  static constexpr glm::vec3 kStandPosition{0.0f, 1.0f, -3.0f};
  static constexpr glm::vec3 kStandEuler{0.0f, 90.0f, 0.0f};

  GarageVisitTest() {
    dq::Audio::reset();
    dq::TrustedClock::Sources device;
    device.wallUtcTicks = [] { return kDeviceTime; };
    device.bootNanos = [] { return int64_t(5'000'000'000); };
    device.bootId = [] { return std::string("garage-boot"); };
    device.utcOffsetAt = [](int64_t) { return int64_t(0); };
    clock().reset(device);

    // The catalogue of an earlier scene, carried into every visit.
    dq::GameObject& c = world.createGameObject("VehicleData");
    catalogue = c.addComponent<VehicleData>();
    for (int i = 1; i <= 5; ++i) {
      catalogue->carMats.push_back(std::make_shared<dq::Material>("Car" + std::to_string(i)));
      catalogue->tyreMats.push_back(std::make_shared<dq::Material>("Tyre" + std::to_string(i)));
    }
    catalogue->carColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                            {1, 1, 0, 1}, {0, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    catalogue->tyreColors = {
        {0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.4f, 0.2f, 0, 1}, {0.2f, 0.2f, 0.6f, 1}};
    catalogue->stickerColors = {
        {1, 1, 1, 1}, {1, 0, 1, 1}, {0, 0, 0, 1}, {1, 0.5f, 0, 1}, {0, 0.5f, 1, 1}};
    for (const char* name : {"Knobby", "Street", "Paddle"})
      catalogue->tyreTextures.push_back(
          std::make_shared<dq::Texture>(name, 1, 1, std::vector<uint8_t>{0, 0, 0, 255}));

    world.addScene("Garage", [this](dq::World&, dq::Scene&, std::string&) {
      build();
      return true;
    });
    for (const char* next : {"GamePlay", "LevelSelection"})
      world.addScene(next, [](dq::World&, dq::Scene&, std::string&) { return true; });
  }
  ~GarageVisitTest() override {
    dq::Audio::reset();
  }

  /// The player opens the garage: the scene loads and its first frame runs.
  VehicleSelection& visit() {
    std::string error;
    EXPECT_TRUE(world.loadSceneNow("Garage", error)) << error;
    frames(1);
    return *garage;
  }

  /// The player taps a button on screen; a hidden button cannot be tapped.
  void click(const std::string& name) {
    auto it = buttons.find(name);
    ASSERT_NE(it, buttons.end()) << "no button " << name;
    dq::Button* b = it->second.get();
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << name << " is not on screen";
    b->click();
  }

  /// Another option button on a panel (a layout mistake passes a wrong index).
  void addOptionButton(const std::string& name, const dq::Ref<dq::GameObject>& panel,
                       const std::string& method, int n) {
    button(name, panel.get(), method, n);
  }

  // ---- what the player sees ----
  std::string scene() const { return world.activeScene() ? world.activeScene()->name() : ""; }
  /// Index of the only bike on show, -1 when none or several are.
  int shownCar() const {
    int at = -1;
    for (size_t i = 0; i < garage->cars.size(); ++i)
      if (garage->cars[i]->activeSelf()) {
        if (at >= 0) return -1;
        at = int(i);
      }
    return at;
  }
  bool lockShown() const { return garage->carLock->activeSelf(); }
  bool indShown() const { return garage->Ind->activeSelf(); }
  bool congratsShown() const { return garage->congrats->activeSelf(); }
  const std::string& message() const { return garage->indText->text; }
  bool unlockSoundPlaying() const {
    return world.find("UnlockSound")->getComponent<dq::AudioSource>()->isPlaying();
  }
  /// Which of the seven sticker sets of bike `car` show.
  std::vector<bool> stickers(int car) const {
    dq::GameObject* node = garage->cars[size_t(car)]->find("Chassis/Body/Stickers");
    std::vector<bool> out;
    for (size_t j = 0; j < node->childCount(); ++j) out.push_back(node->child(j)->activeSelf());
    return out;
  }
  dq::Component* orbitCamera() const {
    return garage->freeLook->getComponent<FreeLookCam>();
  }
  dq::LocalDateTime storedTime() const {
    dq::LocalDateTime t;
    EXPECT_TRUE(dq::parseLocalDateTimeText(prefs->getString(kTimeString), t))
        << "TimeString '" << prefs->getString(kTimeString) << "'";
    return t;
  }
  /// The World's trusted clock (a test World has no host: it keeps its own).
  dq::TrustedClock& clock() { return world.services().obtain<dq::TrustedClock>(); }
  int64_t now() { return clock().now().ticks; }

  VehicleSelection* garage = nullptr;
  VehicleData* catalogue = nullptr;
  std::map<std::string, dq::Ref<dq::Button>> buttons;

 private:
  dq::Button& button(const std::string& name, dq::GameObject* parent, const std::string& method,
                     dq::Value arg = {}) {
    dq::GameObject& o = world.createGameObject(name, parent);
    auto* b = o.addComponent<dq::Button>();
    b->onClick = {dq::CallBinding{dq::Ref<dq::Object>(&garage->gameObject()), "VehicleSelection",
                                  method, std::move(arg)}};
    buttons[name] = b;
    return *b;
  }

  dq::GameObject& hidden(const std::string& name, dq::GameObject* parent = nullptr) {
    dq::GameObject& o = world.createGameObject(name, parent);
    o.setActive(false);
    return o;
  }

  dq::GameObject& panel(const std::string& name, dq::GameObject& canvas, glm::vec3 at) {
    dq::GameObject& p = world.createGameObject(name, &canvas);
    p.transform().setLocalPosition(at);
    return p;
  }

  void build() {
    buttons.clear();
    dq::GameObject& root = world.createGameObject("Garage");
    garage = root.addComponent<VehicleSelection>();
    VehicleSelection& g = *garage;

    for (int i = 0; i < 5; ++i) {
      dq::GameObject& bike = world.createGameObject("Quad" + std::to_string(i + 1));
      hidden("RotateCam", &bike);
      dq::GameObject& chassis = world.createGameObject("Chassis", &bike);
      dq::GameObject& body = world.createGameObject("Body", &chassis);
      dq::GameObject& node = world.createGameObject("Stickers", &body);
      for (int j = 0; j < 7; ++j) hidden("Sticker" + std::to_string(j), &node);
      g.cars.push_back(&bike);
    }

    dq::GameObject& canvas = world.createGameObject("Canvas");
    for (const auto& [name, method] :
         std::vector<std::pair<std::string, std::string>>{{"Left", "LeftButton"},
                                                          {"Right", "RightButton"},
                                                          {"Select", "SelectButton"},
                                                          {"Unlock", "UnlockAllCars"},
                                                          {"Paint", "PaintButton"},
                                                          {"Tyres", "TyresButton"},
                                                          {"Stickers", "StickersButton"}})
      g.allButtons.push_back(&button(name, &canvas, method).gameObject());
    button("Back", &canvas, "GotoMenu");
    g.unlockBtn = &buttons["Unlock"]->gameObject();
    g.loading = &hidden("Loading", &canvas);
    g.carLock = &hidden("CarLock", &canvas);
    g.Ind = &hidden("Ind", &canvas);
    g.indText = world.createGameObject("IndText", g.Ind.get()).addComponent<dq::Text>();
    g.congrats = &hidden("Congrats", &canvas);

    // The paint panel is authored in view, the other two slid out, each at its own x and z.
    g.paintData = &panel("PaintData", canvas, {-300, 245, 1});
    g.tyresData = &panel("TyresData", canvas, {0, 682, 2});
    g.stickersData = &panel("StickersData", canvas, {300, 682, 3});
    for (int n = 0; n < 6; ++n)
      button("Paint" + std::to_string(n), g.paintData.get(), "PaintCar", n);
    for (int n = 0; n < 3; ++n)
      button("Tread" + std::to_string(n), g.tyresData.get(), "ChangeTyres", n);
    for (int n = 0; n < 4; ++n)
      button("TyreColor" + std::to_string(n), g.tyresData.get(), "TyresColor", n);
    for (int n = 0; n < 7; ++n)
      button("Sticker" + std::to_string(n), g.stickersData.get(), "ChangeStickers", n);
    for (int n = 0; n < 5; ++n)
      button("StickerColor" + std::to_string(n), g.stickersData.get(), "StickerColor", n);

    // The rig stands on a turned stand, so its world and local poses differ.
    dq::GameObject& stand = world.createGameObject("CameraStand");
    stand.transform().setPosition(kStandPosition);
    stand.transform().setEulerAngles(kStandEuler);
    dq::GameObject& rig = world.createGameObject("FreeLook", &stand);
    rig.addComponent<FreeLookCam>();
    g.freeLook = &rig;
    g.pivot = &world.createGameObject("Pivot", &rig);
    world.createGameObject("Camera", g.pivot.get()).addComponent<dq::Camera>();
    g.freeLookPos = {{1.0f, 2.0f, 3.0f}};
    g.pivotPos = {{0.0f, 0.5f, -0.5f}};
    g.freeLookRot = {{10.0f, 20.0f, 0.0f, 0.0f}, {5.0f, -40.0f, 0.0f, 0.0f}};
    g.pivotRot = {{0.0f, 15.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f, 0.0f}};

    auto* sound = world.createGameObject("UnlockSound").addComponent<dq::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = dq::AudioClip::silent("unlock", 1.0f);
  }
};

}  // namespace game::test
