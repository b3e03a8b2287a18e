/*
 * Exercises a preference store through its own calls and, where the stored form matters, through
 * raw SQLite reads that go around it. Values that are set can be read back at once but stay
 * pending until commitPending(), flush() or the closing of the store writes them to the file. The
 * tests on disk therefore open a store in a fresh temp folder, change it, then close it or open a
 * second one on the same path and compare. Many also capture the log, because a run of failures
 * must warn once rather than per frame and a normal run must log nothing.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_db.h"
#include "engine/prefs/sqlite_statement.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

using test::TempFolder;

// folder_ must stay declared before file_, whose initializer uses it. Stores local to a test body
// are destroyed before the fixture, so they are closed by the time the folder is removed.
class PrefStoreFile : public ::testing::Test {
 protected:
  // Opens a separate store on the same path with each call, so a test can hold one open and look
  // at the file through another.
  std::unique_ptr<PrefStore> openStore() { return PrefStore::open(file_); }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "prefs.db";
};

// One row of the prefs table. type is the number the store keeps in its own column, while storage
// is the class SQLite itself reports for the value, such as SQLITE_TEXT.
struct RawRow {
  std::string key;
  std::int64_t type;
  int storage;
  std::string text;  // the value as SQLite renders it as text
};

// The rows as they are in the file, read past the store.
std::vector<RawRow> rawRows(const std::filesystem::path& file) {
  // This is a connection of its own, so it sees committed rows only; writes still pending in a
  // store do not show up.
  SqliteDb db = SqliteDb::open(file.string());
  SqliteStatement q = SqliteStatement::prepare(db.get(), "SELECT key, type, value FROM prefs");
  std::vector<RawRow> rows;
  while (q && q.step() == SQLITE_ROW) {
    // Read before columnText(2), because SQLite may convert the value when asked for text, and the
    // type it reports after that is not defined.
    int storage = q.columnType(2);
    rows.push_back(
        {std::string(q.columnText(0)), q.columnInt(1), storage, std::string(q.columnText(2))});
  }
  return rows;
}

// Floats are compared by bit pattern because == would accept 0.0f for -0.0f and would reject a NaN
// that came back unchanged.
std::uint32_t bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

TEST(PrefStore, AbsentKeysReadTheDefaultAndAreNotCreated) {
  auto store = PrefStore::inMemory();
  EXPECT_EQ(store->getInt("Points"), 0);
  EXPECT_EQ(store->getInt("Points", 7), 7);
  EXPECT_EQ(store->getFloat("SoundVolume"), 0.0f);
  EXPECT_EQ(store->getFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(store->getString("TimeString"), "");
  EXPECT_EQ(store->getString("TimeString", "never"), "never");
  EXPECT_FALSE(store->hasKey("Points"));
  EXPECT_FALSE(store->hasKey("SoundVolume"));
  EXPECT_FALSE(store->hasKey("TimeString"));
  // Nothing pending shows that reading a default does not store it, not even a default passed by
  // the caller.
  EXPECT_EQ(store->pendingCount(), 0u);
}

TEST(PrefStore, KeyWrittenWithAnotherTypeReadsTheDefault) {
  auto store = PrefStore::inMemory();
  store->setInt("i", 5);
  store->setFloat("f", 2.5f);
  store->setString("s", "text");

  // A mismatch gives the default, not a conversion: the int 5 read as a float yields -1.0f rather
  // than 5.0f.
  EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("i", "def"), "def");
  EXPECT_EQ(store->getInt("f", -1), -1);
  EXPECT_EQ(store->getString("f", "def"), "def");
  EXPECT_EQ(store->getInt("s", -1), -1);
  EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);
  // The mismatched reads left the values alone.
  EXPECT_EQ(store->getInt("i"), 5);
  EXPECT_EQ(store->getFloat("f"), 2.5f);
  EXPECT_EQ(store->getString("s"), "text");
  EXPECT_TRUE(store->hasKey("i") && store->hasKey("f") && store->hasKey("s"));
}

TEST_F(PrefStoreFile, ValuesRoundTripBitExactAcrossReopen) {
  const std::vector<int> ints = {
      0, 1, -1, 200, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  // The literal 16777217.0f is 2^24 + 1, which a float cannot hold, so 16777216 is what gets
  // stored. The last two entries are NaNs with bits of their own, which must survive too; SQLite
  // turns a NaN bound as a double into NULL, so they come back only if stored some other way.
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     0.1f,
                                     -3.75f,
                                     16777217.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::bit_cast<float>(0x7fc12345u),
                                     std::bit_cast<float>(0xffc00001u)};
  // Covers the empty string, which must differ from an absent key, digits that must remain text,
  // multi-byte characters and a value far larger than one database page.
  const std::vector<std::string> strings = {"", "1700000000000", "Tiefsee – 深海 🐙 ñ",
                                            std::string(100000, 'x')};
  auto writeAll = [&](PrefStore& s) {
    for (size_t i = 0; i < ints.size(); ++i) s.setInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) s.setFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) s.setString("str" + std::to_string(i), strings[i]);
    // Rewriting a key with another type replaces it, on disk too.
    s.setInt("changes", 1);
    s.setString("changes", "now a string");
  };
  auto checkAll = [&](const PrefStore& s) {
    // The default 12345 is not among the stored values, so a missing key cannot pass for a stored
    // one. The floats and strings below use the same trick.
    for (size_t i = 0; i < ints.size(); ++i)
      EXPECT_EQ(s.getInt("int" + std::to_string(i), 12345), ints[i]) << i;
    for (size_t i = 0; i < floats.size(); ++i)
      EXPECT_EQ(bits(s.getFloat("float" + std::to_string(i), 12345.0f)), bits(floats[i])) << i;
    for (size_t i = 0; i < strings.size(); ++i)
      EXPECT_EQ(s.getString("str" + std::to_string(i), "absent"), strings[i]) << i;
    // The key now holds a string, so reading it as an int must give the default and not the 1
    // written first.
    EXPECT_EQ(s.getInt("changes", -1), -1);
    EXPECT_EQ(s.getString("changes"), "now a string");
  };

  LogCapture log;
  {
    auto store = openStore();
    ASSERT_TRUE(store->isPersistent());
    writeAll(*store);
    checkAll(*store);  // reads see writes before any commit
    store->commitPending();
  }
  auto reopened = openStore();
  ASSERT_TRUE(reopened->isPersistent());
  checkAll(*reopened);
  EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

TEST_F(PrefStoreFile, WritesReachTheFileOnlyAtTheFrameCommit) {
  auto store = openStore();
  store->setInt("Points", 100);
  store->setInt("Points", 200);
  store->setInt("Points", 300);
  store->setFloat("SoundVolume", 0.5f);
  EXPECT_EQ(store->pendingCount(), 2u);  // distinct keys, not writes

  // The second store reads the file rather than the first one's memory, and it is closed again at
  // the end of this statement.
  EXPECT_FALSE(openStore()->hasKey("Points")) << "another connection saw an uncommitted write";
  store->commitPending();
  EXPECT_EQ(store->pendingCount(), 0u);
  auto other = openStore();
  EXPECT_EQ(other->getInt("Points"), 300);
  EXPECT_EQ(other->getFloat("SoundVolume"), 0.5f);

  store->setInt("Points", 400);
  store.reset();  // the exit path commits what is left
  EXPECT_EQ(openStore()->getInt("Points"), 400);
}

// One write is committed before the flush and one is still pending, so flush() has to commit the
// second and then move both out of the log.
TEST_F(PrefStoreFile, FlushPutsEveryCommitIntoTheMainFile) {
  auto store = openStore();
  store->setInt("Points", 1);
  store->commitPending();
  store->setInt("_VehicleType3", 0);
  store->flush();
  EXPECT_EQ(store->pendingCount(), 0u);

  // A copy of the main file alone, without the write-ahead log, already holds both writes: the
  // checkpoint has moved them out of the log.
  const auto copy = folder_ / "copy.db";
  // The copy is made while the store is open. Closing the last connection makes SQLite checkpoint
  // by itself, which would hide a flush() that did not.
  std::filesystem::copy_file(file_, copy);
  auto fromCopy = PrefStore::open(copy);
  EXPECT_EQ(fromCopy->getInt("Points", -1), 1);
  // The stored value is 0, so the default of -1 is what tells a saved zero from a missing key.
  EXPECT_EQ(fromCopy->getInt("_VehicleType3", -1), 0);
}

TEST_F(PrefStoreFile, DeleteAllEmptiesTheStoreAndTheFile) {
  auto store = openStore();
  store->setInt("Points", 5);
  store->setString("TimeString", "1");
  store->commitPending();
  store->setInt("LevelLock", 2);  // pending: dropped by deleteAll

  store->deleteAll();
  EXPECT_FALSE(store->hasKey("Points"));
  EXPECT_FALSE(store->hasKey("LevelLock"));
  EXPECT_EQ(store->pendingCount(), 0u);
  // There was no commitPending() after deleteAll(), so the rows must have left the file during the
  // call itself.
  EXPECT_TRUE(rawRows(file_).empty());

  store->setInt("Points", 9);  // the store keeps working afterwards
  store.reset();
  auto reopened = openStore();
  EXPECT_EQ(reopened->getInt("Points"), 9);
  // TimeString was committed before the delete; its absence after a reopen shows that the later
  // write and close did not bring old rows back.
  EXPECT_FALSE(reopened->hasKey("TimeString"));
}

TEST_F(PrefStoreFile, HostileKeysAndValuesAreStoredLiterally) {
  const std::vector<std::string> texts = {
      "it's",
      "\"double\" and 'single'",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "?1 ?2 :name @x $y",
      "%_* LIKE wildcards \\ backslash",
      "line\nbreak\ttab",
      "ключ 鍵 🔑",
  };
  LogCapture log;
  {
    auto store = openStore();
    for (size_t i = 0; i < texts.size(); ++i) {
      store->setString(texts[i], texts[i]);                     // hostile key and value
      store->setString("value" + std::to_string(i), texts[i]);  // hostile value only
    }
    store->commitPending();
  }
  auto reopened = openStore();
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(reopened->getString(texts[i], "absent"), texts[i]);
    EXPECT_EQ(reopened->getString("value" + std::to_string(i), "absent"), texts[i]);
  }
  // The file holds exactly those rows, byte for byte: nothing ran as SQL.
  std::vector<RawRow> rows = rawRows(file_);
  // Eight texts, each stored under itself and under a plain key, make 16 rows. An injected DELETE
  // or DROP, or two keys merged into one, would change that count.
  ASSERT_EQ(rows.size(), 2 * texts.size());
  for (const RawRow& row : rows) {
    EXPECT_EQ(row.storage, SQLITE_TEXT);
    // rfind with position 0 tests for a prefix. Rows named value0 to value7 are passed over
    // because their key differs from their text; in the others the two must match exactly.
    if (row.key.rfind("value", 0) != 0) {
      EXPECT_EQ(row.key, row.text);
    }
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStoreFile, FreshFileUsesSqliteTypesWalAndASchemaVersion) {
  {
    auto store = openStore();
    store->setInt("Points", 200);
    store->setFloat("SoundVolume", 0.25f);
    store->setString("TimeString", "638000000000000000");
    store->commitPending();
    SqliteDb db = SqliteDb::open(file_.string());
    // WAL mode and user_version are both kept in the database file, so a second connection can
    // check what the store set up.
    SqliteStatement mode = SqliteStatement::prepare(db.get(), "PRAGMA journal_mode");
    ASSERT_EQ(mode.step(), SQLITE_ROW);
    EXPECT_EQ(mode.columnText(0), "wal");
    SqliteStatement version = SqliteStatement::prepare(db.get(), "PRAGMA user_version");
    ASSERT_EQ(version.step(), SQLITE_ROW);
    EXPECT_EQ(version.columnInt(0), 1);
  }
  std::vector<RawRow> rows = rawRows(file_);
  ASSERT_EQ(rows.size(), 3u);
  for (const RawRow& row : rows) {
    if (row.key == "Points") {
      EXPECT_EQ(row.storage, SQLITE_INTEGER);
    }
    if (row.key == "SoundVolume") {
      EXPECT_EQ(row.storage, SQLITE_FLOAT);
    }
    // The value is all digits and would fit a 64-bit integer. A column with numeric affinity would
    // turn it into one, so TEXT here shows the string was kept as given.
    if (row.key == "TimeString") {
      EXPECT_EQ(row.storage, SQLITE_TEXT);
    }
  }
}

// Another process holding the write lock makes the frame commit fail: the writes stay pending and
// readable, one warning is logged for the whole run of failures, and the next free frame saves.
TEST_F(PrefStoreFile, FailedCommitKeepsWritesPendingAndWarnsOnce) {
  auto store = openStore();
  SqliteDb other = SqliteDb::open(file_.string());
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
  // the COMMIT below. In WAL mode this blocks other writers but not readers.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);

  LogCapture log;
  store->setInt("Points", 700);
  store->commitPending();
  store->commitPending();
  // Two failed commits still leave one pending change: the key stays queued and is not counted
  // again.
  EXPECT_EQ(store->pendingCount(), 1u);
  EXPECT_EQ(store->getInt("Points"), 700);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.contains("could not save 1 change ("));

  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  store->commitPending();
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(log.lines().size(), 2u);  // the info line that saving works again
  store.reset();
  EXPECT_EQ(openStore()->getInt("Points"), 700);
}

// The store's folder is missing: the game runs on from memory, the path is left untouched, and
// what it changed is counted at exit as not saved.
TEST_F(PrefStoreFile, MissingFolderFallsBackToMemoryWithOneWarningAndCountsTheLossAtExit) {
  const auto path = folder_ / "missing" / "prefs.db";
  LogCapture log;
  // SQLite can create a missing file but not a missing folder, so this open cannot succeed.
  auto store = PrefStore::open(path);
  EXPECT_FALSE(store->isPersistent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.contains(path.string()));
  EXPECT_TRUE(log.contains("in memory"));

  store->setInt("Points", 3);
  store->setInt("LevelLock", 2);
  store->commitPending();
  EXPECT_EQ(store->getInt("Points"), 3);
  EXPECT_EQ(store->pendingCount(), 2u) << "kept for the try at exit";
  EXPECT_EQ(log.lines().size(), 1u) << "no warning per frame";
  store.reset();
  // Asserted rather than expected, because the next lines index the second entry.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
  EXPECT_TRUE(log.contains("2 changes were not saved")) << log.texts()[1];
  // Neither the open nor the last try at exit may create the folder.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

// A folder where the file should be is moved aside like any unusable file.
TEST_F(PrefStoreFile, AFolderInPlaceOfTheFileIsMovedAsideAndAFreshStoreStarts) {
  std::filesystem::create_directory(folder_ / "taken.db");
  // The file inside makes the folder non-empty, so finding it later shows that the folder was
  // moved whole and not deleted or emptied.
  test::writeBytes(folder_ / "taken.db" / "inside.txt", "kept");
  LogCapture log;
  auto store = PrefStore::open(folder_ / "taken.db");
  EXPECT_TRUE(store->isPersistent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("it is a folder")) << log.texts()[0];
  // The rest of the new name is chosen by the store, so the folder is looked up by its prefix, and
  // exactly one match is expected.
  const std::vector<std::string> moved = folder_.entriesStartingWith("taken.db.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(test::readBytes(folder_ / moved[0] / "inside.txt"), "kept");
  store->setInt("Points", 3);
  store.reset();
  EXPECT_EQ(PrefStore::open(folder_ / "taken.db")->getInt("Points"), 3);
}

}  // namespace
}  // namespace dq
