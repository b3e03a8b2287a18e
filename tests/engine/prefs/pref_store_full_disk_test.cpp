// The store on a real small file system (a tmpfs mounted in a mount namespace of the test's own,
// so it vanishes with the process): full beside a good store, full to the last byte, and
// read-only. Needs the right to mount (root, as CI runs); skipped without it.
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

// Mounts a 512 KiB tmpfs over a temp folder before a test and unmounts it afterwards. TearDown
// runs before root_ is destroyed, so the folder removal meets a plain directory; a directory that
// is still a mount point cannot be removed.
class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // unshare gives the process its own copy of the mount table. The recursive MS_PRIVATE is
    // needed as well: copied mounts that are shared would still pass the new tmpfs on to the
    // original namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "cannot make a mount namespace: " << std::strerror(errno);
    if (mount("tmpfs", root_.path().c_str(), "tmpfs", 0, "size=512k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when nothing may be mounted; mounted_ covers that
    // case. MNT_DETACH lets the unmount go through even while a file on the disk is open.
    if (mounted_) umount2(root_.path().c_str(), MNT_DETACH);
  }

  std::filesystem::path file() const { return root_ / "prefs.db"; }
  std::filesystem::path filler() const { return root_ / "filler"; }

  size_t freeBytes() const {
    struct statvfs st {};
    statvfs(root_.path().c_str(), &st);
    // f_bavail counts blocks of f_frsize bytes: 4 free blocks of 4096 bytes give 16384.
    return size_t(st.f_bavail) * st.f_frsize;
  }
  // Fills the disk with a file of its own until at most `leave` bytes are free.
  void fillLeaving(size_t leave) {
    // Append mode lets a second call add to the same filler, as when a test first leaves 16 KiB
    // and later nothing.
    std::FILE* f = std::fopen(filler().c_str(), "ab");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'x');
    // The flush after a block makes it count in the next freeBytes() call. With leave at 16384 and
    // 20480 bytes free, one more block is written and the loop stops; a short fwrite ends it too.
    while (freeBytes() > leave && std::fwrite(block.data(), 1, block.size(), f) == block.size())
      std::fflush(f);
    std::fclose(f);
  }
  void setReadOnly(bool readOnly) {
    // Remounting changes the flags in place, so the files stay. Linux refuses the switch to
    // read-only while a file there is open for writing, so a store must be closed before
    // setReadOnly(true).
    ASSERT_EQ(mount("tmpfs", root_.path().c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                    "size=512k"),
              0)
        << std::strerror(errno);
  }
  // Saves three values without a commitPending(): the store commits them when it goes out of
  // scope, which also closes the file before the caller fills or locks the disk.
  void makeGoodStore() {
    auto store = PrefStore::open(file());
    store->setInt("Points", 1400);
    store->setInt("LevelLock", 5);
    store->setString("TimeString", "1766600000");
  }
  void expectGoodStore(PrefStore& store) {
    EXPECT_EQ(store.getInt("Points"), 1400);
    EXPECT_EQ(store.getInt("LevelLock"), 5);
    EXPECT_EQ(store.getString("TimeString"), "1766600000");
  }

  test::TempFolder root_;
  bool mounted_ = false;
};

TEST_F(SmallDisk, SixteenKilobytesFreeBesideAGoodStoreStillReadsItAndSavesOnceThereIsRoom) {
  makeGoodStore();
  fillLeaving(16 * 1024);
  ASSERT_LE(freeBytes(), 16u * 1024);
  LogCapture log;
  auto store = PrefStore::open(file());
  expectGoodStore(*store);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_LE(log.lines().size(), 1u);
  // As full as it gets: the change waits.
  fillLeaving(0);
  store->setInt("Points", 1600);
  // Two commits stand for two frames. Both are refused, yet together they may add only one
  // warning.
  store->commitPending();
  store->commitPending();
  EXPECT_EQ(store->getInt("Points"), 1600);
  EXPECT_LE(log.lines().size(), 2u) << "one warning for the open, one for the refused save";
  // Room again: the next frame's commit saves it.
  std::filesystem::remove(filler());
  store->commitPending();
  EXPECT_EQ(store->pendingCount(), 0u);
  store.reset();
  EXPECT_EQ(PrefStore::open(file())->getInt("Points"), 1600);
}

TEST_F(SmallDisk, ChangesStillRefusedAtExitAreCountedAndTheOldSavesStay) {
  makeGoodStore();
  {
    auto store = PrefStore::open(file());
    fillLeaving(0);
    LogCapture log;
    store->setInt("Points", 1600);
    store->setInt("LevelLock", 6);
    store->commitPending();
    // A full disk does not guarantee a refused commit, since space already allocated to the log
    // can still take it. Without a refusal there is no loss to count, so the test skips.
    if (store->pendingCount() == 0) GTEST_SKIP() << "the log still had room for the change";
    store.reset();
    EXPECT_TRUE(log.contains("2 changes were not saved")) << (log.lines().empty() ? "" : log.texts().back());
  }
  std::filesystem::remove(filler());
  auto again = PrefStore::open(file());
  // Expects 1400 and 5, not the refused 1600 and 6: a failed save must leave the earlier rows
  // whole.
  expectGoodStore(*again);
}

TEST_F(SmallDisk, AReadOnlyDataFolderRunsOnTheStoredValuesWarnsOnceAndKeepsTheFile) {
  makeGoodStore();
  setReadOnly(true);
  {
    LogCapture log;
    auto store = PrefStore::open(file());
    expectGoodStore(*store);
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Points", 1600);
    for (int frame = 0; frame < 3; ++frame) store->commitPending();
    EXPECT_EQ(store->getInt("Points"), 1600);
    // The single line comes from the open. Three failed frames add nothing, and the loss is
    // reported only when the store closes.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("read 3 values")) << log.texts()[0];
    store.reset();
    EXPECT_TRUE(log.contains("1 change was not saved"));
  }
  setReadOnly(false);
  auto again = PrefStore::open(file());
  expectGoodStore(*again);
}

TEST_F(SmallDisk, ChangesMadeWhileReadOnlyAreSavedAtExitIfTheFolderBecameWritable) {
  makeGoodStore();
  setReadOnly(true);
  {
    auto store = PrefStore::open(file());
    store->setInt("Points", 1600);
    // The store is still open here and holds the change in memory. Its destructor at the end of
    // this block makes the save that the last line reads back.
    setReadOnly(false);
  }
  EXPECT_EQ(PrefStore::open(file())->getInt("Points"), 1600);
}

}  // namespace
}  // namespace dq
