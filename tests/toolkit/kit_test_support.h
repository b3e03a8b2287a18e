#pragma once
// A World with physics and input, the kit's classes registered, prefabs from in-memory texts, and
// builders for the bodies the kit's tests meet: ground, targets and a damage recorder.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "toolkit/damageable.h"
#include "toolkit/toolkit_components.h"

namespace dq::kit::test {

constexpr double kFrame = 0.02;  // one frame = one physics step

/// Writes down every hit it takes: "<damage> by <killer name or none>".
class DamageRecorder : public Component, public Damageable {
 public:
  std::vector<std::string> hits;
  bool dead = false;
  void applyDamage(int damage, GameObject* killer) override {
    hits.push_back(std::to_string(damage) + " by " +
                   (killer ? killer->name() : std::string("none")));
  }
  bool isDead() const override { return dead; }
};

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    Log::setEchoToStderr(false);
    registerToolkitComponents();
    for (const char* tag : {"Enemy", "TrafficCar", "Bullet", "EnemyBullet"}) world.addTag(tag);
    input.attachTo(world);
    assets.registerKind(
        "prefab", [this](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
          auto it = prefabTexts.find(name);
          if (it == prefabTexts.end()) {
            err = "no prefab '" + name + "'";
            return nullptr;
          }
          return readPrefab(it->second, name + ".json", assets, err);
        });
  }
  ~KitTest() override {
    world.removeSubsystem(&input);
    Log::setEchoToStderr(true);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  /// A prefab whose root is `rootJson` (an OBJECT of the content format).
  std::shared_ptr<Prefab> prefab(const std::string& name, const std::string& rootJson) {
    prefabTexts[name] = R"({"prefab": ")" + name + R"(", "root": )" + rootJson + "}";
    std::string error;
    auto p = assets.get<Prefab>("prefab", name, error);
    EXPECT_TRUE(p) << error;
    return p;
  }

  /// A static box whose top face is at y = top.
  GameObject& ground(float top = 0.0f, glm::vec3 size = {200.0f, 1.0f, 200.0f}) {
    GameObject& g = world.createGameObject("Ground");
    g.transform().setPosition({0.0f, top - size.y * 0.5f, 0.0f});
    g.addComponent<BoxCollider>()->setSize(size);
    return g;
  }

  /// A solid box at `position` with a tag, a DamageRecorder and optionally a Rigidbody.
  GameObject& target(const std::string& name, glm::vec3 position, const std::string& tag = "Enemy",
                     bool withBody = true, glm::vec3 size = {2.0f, 2.0f, 2.0f}) {
    GameObject& o = world.createGameObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>()->setSize(size);
    if (withBody) {
      auto* rb = o.addComponent<Rigidbody>();
      rb->setUseGravity(false);
      rb->setMass(100.0f);
    }
    o.addComponent<DamageRecorder>();
    return o;
  }

  static std::vector<std::string> hitsOf(const GameObject& o) {
    return o.getComponent<DamageRecorder>()->hits;
  }

  World world;
  PhysicsWorld physics{world};
  Input input;
  AssetLibrary assets;
  std::map<std::string, std::string> prefabTexts;
};

}  // namespace dq::kit::test
