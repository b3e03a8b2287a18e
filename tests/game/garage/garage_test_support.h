#pragma once
// A world for the garage's looks and cameras: the game's classes, an in-memory preference store,
// the input with the interface listening to it, a catalogue with distinct entries, and builders
// for bikes with sticker sets and for the orbit rig.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/manager.h"
#include "game/game_components.h"
#include "game/garage/assign_sticker_color.h"
#include "game/garage/free_look_cam.h"
#include "game/garage/sticker_color.h"
#include "game/garage/vehicle_data.h"

namespace game::test {

class GarageTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 50.0;
  /// The colour every catalogue material has before a look is applied.
  static constexpr glm::vec4 kAuthored{0.5f, 0.5f, 0.5f, 1.0f};

  GarageTest() {
    dq::Log::setEchoToStderr(false);
    registerGameComponents();
    world.setScreenSize({1920, 1080});
    world.setPrefs(prefs.get());
    input.attachTo(world);
    ui.connect(input);
    Manager* m = Manager::Instance();
    m->fromTyre = m->fromPaint = m->fromTyreRot = m->fromPaintRot = false;
  }
  ~GarageTest() override {
    ui.disconnect();
    world.removeSubsystem(&input);
    world.setPrefs(nullptr);
    dq::Log::setEchoToStderr(true);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  void store(const std::string& key, int value) { prefs->setInt(key, value); }
  int stored(const std::string& key) const { return prefs->getInt(key, -99); }

  static std::shared_ptr<dq::Material> material(const std::string& name) {
    auto m = std::make_shared<dq::Material>(name);
    m->setColor(kAuthored);
    return m;
  }
  static std::shared_ptr<dq::Texture> texture(const std::string& name) {
    return std::make_shared<dq::Texture>(name, 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  }

  /// A catalogue with five vehicle materials and two of each display list; paint colours
  /// red/green/blue, two tyre colours, three sticker tints, two treads.
  VehicleData& catalogue() {
    auto* data = world.createGameObject("Catalogue").addComponent<VehicleData>();
    for (int i = 1; i <= 5; ++i) {
      data->carMats.push_back(material("Body" + std::to_string(i)));
      data->tyreMats.push_back(material("Tyre" + std::to_string(i)));
    }
    for (int i = 1; i <= 2; ++i) {
      data->carMats2.push_back(material("DisplayBody" + std::to_string(i)));
      data->tyreMats2.push_back(material("DisplayTyre" + std::to_string(i)));
      data->carMats3.push_back(material("ShowBody" + std::to_string(i)));
      data->tyreMats3.push_back(material("ShowTyre" + std::to_string(i)));
    }
    data->carColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    data->tyreColors = {{0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.8f, 0.7f, 1}};
    data->stickerColors = {{1, 1, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    data->tyreTextures = {texture("TreadA"), texture("TreadB")};
    return *data;
  }

  /// A bike model: Chassis/Body/Stickers with `sets` inactive sticker sets, each with one sticker
  /// image: a SpriteRenderer with StickerColor (a bike) or AssignStickerColor (a display model).
  /// The look component is added by the caller.
  dq::GameObject& bike(const std::string& name, int sets = 7, bool display = false) {
    dq::GameObject& root = world.createGameObject(name);
    dq::GameObject& chassis = world.createGameObject("Chassis", &root);
    dq::GameObject& body = world.createGameObject("Body", &chassis);
    dq::GameObject& stickers = world.createGameObject("Stickers", &body);
    for (int i = 0; i < sets; ++i) {
      dq::GameObject& set = world.createGameObject("Set" + std::to_string(i), &stickers);
      dq::GameObject& image = world.createGameObject("Image", &set);
      image.addComponent<dq::SpriteRenderer>();
      if (display)
        image.addComponent<AssignStickerColor>();
      else
        image.addComponent<StickerColor>();
      set.setActive(false);
    }
    return root;
  }
  /// Which sticker sets of `bike` show, as a string of 0/1 per set.
  static std::string shownStickers(const dq::GameObject& bike) {
    std::string shown;
    for (dq::GameObject* set : bike.find("Chassis/Body/Stickers")->children())
      shown += set->activeSelf() ? '1' : '0';
    return shown;
  }
  static glm::vec4 stickerTint(const dq::GameObject& bike, int set) {
    return bike.find("Chassis/Body/Stickers")
        ->child(size_t(set))
        ->find("Image")
        ->getComponent<dq::SpriteRenderer>()
        ->color;
  }

  /// A full-screen canvas.
  dq::GameObject& canvas() {
    dq::GameObject& o = world.createGameObject("Canvas");
    o.addComponent<dq::Canvas>()->referenceResolution = glm::vec2(world.screenSize());
    return o;
  }
  /// An element that the pointer hits, lower left corner `min`, canvas units (y up).
  dq::GameObject& image(dq::GameObject& parent, const std::string& name, glm::vec2 min,
                        glm::vec2 size) {
    dq::GameObject& o = world.createGameObject(name, &parent);
    auto* r = o.addComponent<dq::UiRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->sizeDelta = size;
    r->setAnchoredPosition(min);
    o.addComponent<dq::UiImage>();
    return o;
  }
  /// Screen pixel of canvas point (x, y).
  static glm::vec2 at(float x, float y) { return {x, 1080.0f - y}; }

  /// A finger drag from `from` by `step` per frame for `frames` frames, then lifted; input as the
  /// window feeds it (one move per frame).
  void drag(glm::vec2 from, glm::vec2 step, int count, int finger = 1) {
    input.pointerDown(finger, from);
    frames(1);
    glm::vec2 p = from;
    for (int i = 0; i < count; ++i) {
      p += step;
      input.pointerMove(finger, p);
      frames(1);
    }
    input.pointerUp(finger, p);
    frames(1);
  }

  /// The garage's orbit rig: root "FreeLook" (FreeLookCam, set up by `setup` before it is
  /// created), pivot "Pivot" and "Camera" below it.
  FreeLookCam& rig(const std::function<void(FreeLookCam&)>& setup = {}) {
    dq::GameObject& root = world.createGameObject("FreeLook");
    root.setActive(false);
    dq::GameObject& pivot = world.createGameObject("Pivot", &root);
    world.createGameObject("Camera", &pivot).addComponent<dq::Camera>();
    auto* cam = root.addComponent<FreeLookCam>();
    if (setup) setup(*cam);
    root.setActive(true);
    return *cam;
  }
  /// Where the rig's camera looks: its world forward axis.
  static glm::vec3 view(const FreeLookCam& cam) {
    return cam.gameObject().find("Pivot/Camera")->transform().forward();
  }
  /// The forward axis of a camera turned `look` degrees about the vertical and tilted `tilt`.
  static glm::vec3 viewAt(float look, float tilt) {
    return dq::Transform::fromEuler({tilt, look, 0.0f}) * glm::vec3(0, 0, 1);
  }

  /// A full-screen drag area feeding "Mouse X" and "Mouse Y", as the garage's touch area does.
  void dragArea() {
    dq::GameObject& area = image(canvas(), "DragArea", {0, 0}, {1920, 1080});
    auto* stick = area.addComponent<dq::TouchStick>();
    stick->horizontalAxis = "Mouse X";
    stick->verticalAxis = "Mouse Y";
    stick->floating = true;
    stick->radius = 200.0f;
  }

  std::unique_ptr<dq::PrefStore> prefs = dq::PrefStore::inMemory();
  dq::World world;
  dq::Input input;
  dq::UiSystem ui{world};
  dq::LogCapture log;
};

}  // namespace game::test
