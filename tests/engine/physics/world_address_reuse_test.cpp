// A World keeps its physics, its render lists and its warnings in its own service table: once it
// is destroyed nothing of it is left, so a new World made at the very same address starts clean.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

constexpr const char* kNoPhysics =
    "Physics: '/Crate' has a collider or rigidbody but its World has no PhysicsWorld; nothing "
    "collides";

// Places Worlds one after the other in the same storage, so each has the address of the last.
class SameAddress {
 public:
  World& make() { return *new (storage_) World; }
  void destroy(World& world) { world.~World(); }

 private:
  alignas(World) unsigned char storage_[sizeof(World)];
};

// Fills `world` with what leaves state behind: a physics world with a body in it, drawn and
// viewing components, and the no-physics warning (given once the physics has gone).
void furnish(World& world) {
  auto physics = std::make_unique<PhysicsWorld>(world);
  GameObject& crate = world.createGameObject("Crate");
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  crate.addComponent<MeshRenderer>();
  world.createGameObject("Eye").addComponent<Camera>();
  world.step(0.02);
  physics.reset();
  crate.setActive(false);
  crate.setActive(true);  // re-enabled with no physics: the World's one warning
}

TEST(WorldAddressReuse, ANewWorldWhereAnOldOneDiedGetsNoneOfItsState) {
  SameAddress place;
  World& first = place.make();
  {
    LogCapture cap;
    furnish(first);
    EXPECT_EQ(cap.count(kNoPhysics), 1);
  }
  EXPECT_EQ(RenderScene::of(std::as_const(first)).meshRenderers.size(), 1u);
  const World* at = &first;
  place.destroy(first);

  World& second = place.make();
  ASSERT_EQ(&second, at) << "the storage gives the same address";
  EXPECT_EQ(second.service<PhysicsWorld>(), nullptr);
  const RenderScene& lists = RenderScene::of(std::as_const(second));
  EXPECT_TRUE(lists.meshRenderers.empty());
  EXPECT_TRUE(lists.cameras.empty());
  EXPECT_EQ(lists.renderer, nullptr);
  {
    LogCapture cap;
    GameObject& crate = second.createGameObject("Crate");
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    EXPECT_EQ(cap.count(kNoPhysics), 1) << "the new World warns for itself";
  }
  {
    // And a physics world made for the new World is its own, the first of its kind there.
    PhysicsWorld physics(second);
    EXPECT_EQ(second.service<PhysicsWorld>(), &physics);
    EXPECT_EQ(second.findByPath("/Crate")->getComponent<Rigidbody>()->physicsWorld(), &physics);
  }
  EXPECT_EQ(second.service<PhysicsWorld>(), nullptr) << "it withdrew when it went";
  place.destroy(second);
}

}  // namespace
}  // namespace dq
