#pragma once
// A World with its PhysicsWorld, builders for the usual bodies, and a component that writes down
// every contact it hears.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/scene/world.h"

namespace dq::test {

constexpr double kStep = 0.02;  // one frame = one physics step

/// Writes "<object> <event> <other object>" for every contact into a shared list; `react` runs
/// after writing, so a test can act from inside a report.
class ContactLog : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  std::function<void(const std::string& event, Collider& other)> react;
  Collision last;  // the last collision heard (pointers valid only while nothing was destroyed)

  void onTriggerEnter(Collider& other) override { write("enter", other); }
  void onTriggerStay(Collider& other) override { write("stay", other); }
  void onTriggerExit(Collider& other) override { write("exit", other); }
  void onCollisionEnter(const Collision& c) override {
    last = c;
    write("collide", *c.collider);
  }

 private:
  void write(const std::string& event, Collider& other) {
    if (lines)
      lines->push_back(gameObject().name() + " " + event + " " + other.gameObject().name());
    if (react) react(event, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { Log::setEchoToStderr(false); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }

  /// A static box whose top face is at y = top.
  GameObject& ground(float top = 0.0f, glm::vec3 size = {40.0f, 1.0f, 40.0f},
                     const std::string& name = "Ground") {
    GameObject& g = world.createGameObject(name);
    g.transform().setPosition({0.0f, top - size.y * 0.5f, 0.0f});
    g.addComponent<BoxCollider>()->setSize(size);
    return g;
  }

  /// A dynamic 1 m box of `mass` at `position`.
  Rigidbody& box(const std::string& name, glm::vec3 position, float mass = 1.0f) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>();
    auto* rb = o.addComponent<Rigidbody>();
    rb->setMass(mass);
    return *rb;
  }

  /// A dynamic ball with no gravity and no drag, moving at `velocity`.
  Rigidbody& ball(const std::string& name, glm::vec3 position, glm::vec3 velocity = {},
                  float radius = 0.5f) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(position);
    o.addComponent<SphereCollider>()->setRadius(radius);
    auto* rb = o.addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0.0f);
    rb->setVelocity(velocity);
    return *rb;
  }

  /// A static trigger box.
  GameObject& zone(const std::string& name, glm::vec3 position,
                   glm::vec3 size = {2.0f, 2.0f, 2.0f}) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(position);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(true);
    return o;
  }

  ContactLog& listen(GameObject& o) {
    auto* l = o.addComponent<ContactLog>();
    l->lines = &lines;
    return *l;
  }

  int count(const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
  }

  World world;
  PhysicsWorld physics{world};
  std::vector<std::string> lines;
};

}  // namespace dq::test
