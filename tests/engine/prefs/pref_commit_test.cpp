// The preference commit at the end of the frame: what a frame writes, including what its deferred
// destruction writes, is in the file when the frame ends, and only while the commit is wired.
#include "engine/prefs/pref_commit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/sqlite_db.h"
#include "engine/prefs/sqlite_statement.h"
#include "engine/scene/game_object.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

// Writes its points in every frame step and its last words when destroyed.
class Scorer : public Component {
 public:
  static void reflect(ClassBuilder<Scorer>& c) { c.name("PrefCommitTestScorer").base<Component>(); }
  PrefStore* store = nullptr;
  int points = 0;
  void update() override { store->setInt("Points", ++points); }
  void onDestroy() override { store->setString("LastWords", "gone"); }
};

// The keys in the file, read past the store.
int rowsInFile(const std::filesystem::path& file) {
  SqliteDb db = SqliteDb::open(file.string());
  SqliteStatement q = SqliteStatement::prepare(db.get(), "SELECT count(*) FROM prefs");
  return q && q.step() == SQLITE_ROW ? static_cast<int>(q.columnInt(0)) : -1;
}

class PrefCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store->isPersistent());
    scorer = world.createGameObject("Scorer").addComponent<Scorer>();
    scorer->store = store.get();
  }

  test::TempFolder folder;
  std::filesystem::path file = folder / "prefs.db";
  std::unique_ptr<PrefStore> store = PrefStore::open(file);
  World world;
  Scorer* scorer = nullptr;
};

TEST_F(PrefCommitTest, WhatAFrameWritesIsInTheFileWhenItEnds) {
  auto commit = std::make_unique<PrefCommit>(world, *store);
  world.step(0.02);
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(rowsInFile(file), 1);

  world.destroy(scorer->gameObject());  // destroyed at the end of the next frame, after its step
  world.step(0.02);
  EXPECT_EQ(store->pendingCount(), 0u) << "the destruction's write is committed in its own frame";
  EXPECT_EQ(rowsInFile(file), 2);
}

TEST_F(PrefCommitTest, WithoutTheCommitWritesWaitAndItsWorldForgetsIt) {
  world.step(0.02);
  EXPECT_EQ(store->pendingCount(), 1u) << "the World alone commits nothing";

  auto commit = std::make_unique<PrefCommit>(world, *store);
  commit.reset();  // leaves the World's subsystems: the next frame must not reach it
  world.step(0.02);
  EXPECT_EQ(store->pendingCount(), 1u);
  EXPECT_EQ(rowsInFile(file), 0);
}

}  // namespace
}  // namespace dq
