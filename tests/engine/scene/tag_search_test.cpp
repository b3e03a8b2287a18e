// The searches by tag, which read the World's tag index, against a walk of the whole scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace dq {
namespace {

// What the searches must give: the active objects with the tag, in hierarchy order.
std::vector<GameObject*> walked(const World& world, const std::string& tag) {
  std::vector<GameObject*> out;
  world.forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
    return true;
  });
  return out;
}

std::vector<std::string> names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name());
  return out;
}

class TagSearchTest : public ::testing::Test {
 protected:
  // Roots a (children a1, a2 with a21 under a2) and b (child b1), c; the enemies spread over them
  // in an order unlike the hierarchy's.
  void SetUp() override {
    a = &world.createGameObject("a");
    b = &world.createGameObject("b");
    c = &world.createGameObject("c");
    a1 = &world.createGameObject("a1", a);
    a2 = &world.createGameObject("a2", a);
    a21 = &world.createGameObject("a21", a2);
    b1 = &world.createGameObject("b1", b);
    for (GameObject* o : {b1, a21, c, a1, a}) o->setTag("Enemy");
    b->setTag("Player");
  }

  void expectSearchesAgree(const std::string& after) {
    for (const std::string tag : {"Enemy", "Player", "Finish", "Untagged"}) {
      SCOPED_TRACE(tag + " after " + after);
      const std::vector<GameObject*> want = walked(world, tag);
      EXPECT_EQ(names(world.findGameObjectsWithTag(tag)), names(want));
      EXPECT_EQ(world.findWithTag(tag), want.empty() ? nullptr : want.front());
    }
  }

  World world;
  GameObject *a, *b, *c, *a1, *a2, *a21, *b1;
};

TEST_F(TagSearchTest, SearchesFollowEveryChangeAndKeepHierarchyOrder) {
  expectSearchesAgree("creation");
  EXPECT_EQ(names(world.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"a", "a1", "a21", "b1", "c"}));

  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"retag to another tag", [&] { a21->setTag("Finish"); }},
      {"retag to Untagged", [&] { a1->setTag("Untagged"); }},
      {"retag to the same tag", [&] { c->setTag("Enemy"); }},
      {"tagged again", [&] { a1->setTag("Enemy"); }},
      {"deactivated itself", [&] { c->setActive(false); }},
      {"parent deactivated", [&] { a2->setActive(false); }},
      {"tagged while hidden", [&] { a21->setTag("Enemy"); }},
      {"parent shown again", [&] { a2->setActive(true); }},
      {"reparented under an inactive parent", [&] { b1->setParent(c); }},
      {"inactive parent shown", [&] { c->setActive(true); }},
      {"reparented to the front", [&] { c->setParent(a); }},
      {"made a root", [&] { a21->setParent(nullptr); }},
      {"a tagged copy made", [&] { world.instantiate(*c); }},
      {"destroyed", [&] {
         world.destroy(*a1);
         world.step(0.02);
       }},
      {"a tagged subtree destroyed", [&] {
         world.destroy(*c);
         world.step(0.02);
       }},
  };
  for (const auto& [what, apply] : changes) {
    apply();
    expectSearchesAgree(what);
  }
}

TEST_F(TagSearchTest, AnObjectDestroyedLaterInTheFrameIsFoundUntilItGoes) {
  world.destroy(*b1);
  EXPECT_EQ(names(world.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"a", "a1", "a21", "b1", "c"}));
  world.step(0.02);
  EXPECT_EQ(names(world.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"a", "a1", "a21", "c"}));
  // Objects of the persistent scene come after those of the loaded scene.
  world.dontDestroyOnLoad(*a);
  EXPECT_EQ(names(world.findGameObjectsWithTag("Enemy")), (std::vector<std::string>{"c", "a", "a1", "a21"}));
  expectSearchesAgree("a root kept across loads");
}

}  // namespace
}  // namespace dq
