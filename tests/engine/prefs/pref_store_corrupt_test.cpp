#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/sqlite_db.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = char(rng() & 0xff);
  return out;
}

// `"path"`, as log lines name files. Appended piece by piece: gcc 12 at -O3 reports a false
// -Wrestrict on `"literal" + std::string`.
std::string quoted(const std::filesystem::path& p) {
  std::string out = "\"";
  out += p.string();
  out += '"';
  return out;
}

// Builds a database with raw SQL, the way another program might have left the file.
void makeDb(const std::filesystem::path& file, const char* sql) {
  SqliteDb db = SqliteDb::open(file.string());
  std::string error;
  ASSERT_EQ(db.exec(sql, &error), 0) << error;
}

// A real store with enough rows to span many pages, closed cleanly, then cut short.
void makeTruncatedStore(const std::filesystem::path& file) {
  {
    auto store = PrefStore::open(file);
    for (int i = 0; i < 3000; ++i)
      store->setString("key" + std::to_string(i), std::string(200, 'v'));
    store->commitPending();
  }
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 100000u);
  writeBytes(file, bytes.substr(0, bytes.size() / 2));
}

constexpr const char* kGoodTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
    "ROWID;";

struct CorruptCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  bool withWal = false;  // a stale write-ahead log lies next to the file
};

const std::vector<CorruptCase>& corruptCases() {
  static const std::vector<CorruptCase> cases = {
      {"garbage bytes", [](auto& f) { writeBytes(f, randomBytes(4096, 1)); }},
      {"text file", [](auto& f) { writeBytes(f, "Points=200\nSoundVolume=1.0\n"); }},
      {"database header then garbage",
       [](auto& f) { writeBytes(f, std::string("SQLite format 3", 16) + randomBytes(8192, 2)); }},
      {"garbage with a stale log", [](auto& f) { writeBytes(f, randomBytes(4096, 3)); }, true},
      {"truncated store", [](auto& f) { makeTruncatedStore(f); }},
      {"database of another program",
       [](auto& f) {
         makeDb(
             f,
             "CREATE TABLE scores(name TEXT, score INTEGER); INSERT INTO scores VALUES('a', 1);");
       }},
      {"table of the wrong shape",
       [](auto& f) { makeDb(f, "CREATE TABLE prefs(k, v); PRAGMA user_version = 1;"); }},
      {"table without a unique key",
       [](auto& f) {
         makeDb(f, "CREATE TABLE prefs(key TEXT, type INTEGER, value); PRAGMA user_version = 1;");
       }},
      {"newer schema version",
       [](auto& f) { makeDb(f, (std::string(kGoodTable) + "PRAGMA user_version = 2;").c_str()); }},
      {"row with a value that does not match its type",
       [](auto& f) {
         makeDb(f,
                (std::string(kGoodTable) + "INSERT INTO prefs VALUES('Points', 1, 'two hundred');"
                                           "INSERT INTO prefs VALUES('LevelLock', 1, 3);"
                                           "PRAGMA user_version = 1;")
                    .c_str());
       }},
      {"row with an int beyond 32 bits",
       [](auto& f) {
         makeDb(f, (std::string(kGoodTable) +
                    "INSERT INTO prefs VALUES('Points', 1, 4294967296); PRAGMA user_version = 1;")
                       .c_str());
       }},
      {"row of an unknown type",
       [](auto& f) {
         makeDb(f, (std::string(kGoodTable) +
                    "INSERT INTO prefs VALUES('Points', 9, 1); PRAGMA user_version = 1;")
                       .c_str());
       }},
  };
  return cases;
}

TEST(PrefStoreCorrupt, UnusableFileIsMovedAsideKeptAndReplacedByAFreshStore) {
  for (const CorruptCase& c : corruptCases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto file = folder / "prefs.db";
    c.make(file);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string wal = "stale log " + randomBytes(64, 4);
    if (c.withWal) writeBytes(folder / "prefs.db-wal", wal);
    const std::string original = readBytes(file);

    LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->isPersistent());

    // The original bytes are kept under a dated name next to the file, with their log.
    std::vector<std::string> moved = folder.entriesStartingWith("prefs.db.corrupt-");
    std::sort(moved.begin(), moved.end());  // the main file sorts before its companions
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << moved[0];
    EXPECT_TRUE(readBytes(folder / moved[0]) == original);
    bool movedWal = false;
    for (size_t i = 1; i < moved.size(); ++i) {
      // SQLite's index of the log (-shm) is rebuilt from the log whenever it is read.
      if (moved[i] == moved[0] + "-shm") continue;
      ASSERT_EQ(moved[i], moved[0] + "-wal");
      movedWal = true;
      // Reading a file whose header asks for a log creates an empty one; it moves along too.
      EXPECT_TRUE(readBytes(folder / moved[i]) == (c.withWal ? wal : ""));
    }
    if (c.withWal) {
      EXPECT_TRUE(movedWal);
      EXPECT_FALSE(readBytes(folder / "prefs.db-wal") == wal) << "the stale log stayed behind";
    }

    // One warning, naming the file and where it went.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains(quoted(file)));
    EXPECT_TRUE(log.contains(quoted(folder / moved[0]))) << log.texts()[0];

    // The fresh store starts from defaults and saves normally.
    EXPECT_FALSE(store->hasKey("Points"));
    EXPECT_EQ(store->getInt("Points"), 0);
    store->setInt("Points", 200);
    store.reset();
    log.clear();
    EXPECT_EQ(PrefStore::open(file)->getInt("Points"), 200);
    EXPECT_TRUE(log.lines().empty());
  }
}

// A table with a few unreadable rows (an unknown type, an int beyond 32 bits, a blob, a key that
// is not text) is moved aside like any unusable file, but the rows that can be read go on into the
// fresh store: one bad row must not cost the player every other save.
TEST(PrefStoreCorrupt, UnreadableRowsAreLeftBehindAndTheReadableOnesCarriedOver) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  makeDb(file, (std::string(kGoodTable) +
                "INSERT INTO prefs VALUES('Points', 1, 1400);"
                "INSERT INTO prefs VALUES('SoundVolume', 2, 0.5);"
                "INSERT INTO prefs VALUES('TimeString', 3, '1766600000');"
                "INSERT INTO prefs VALUES('Odd', 9, 1);"
                "INSERT INTO prefs VALUES('Huge', 1, 4294967296);"
                "INSERT INTO prefs VALUES('Blob', 3, x'00ff');"
                "INSERT INTO prefs VALUES(x'41', 1, 2);"
                "PRAGMA user_version = 1;")
                   .c_str());
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("4 unreadable rows")) << log.texts()[0];
  EXPECT_TRUE(log.contains("carrying over its 3 readable values")) << log.texts()[0];
  EXPECT_EQ(folder.entriesStartingWith("prefs.db.corrupt-").size(), 1u);
  store.reset();
  store = PrefStore::open(file);  // from the file, not from memory
  EXPECT_EQ(store->getInt("Points"), 1400);
  EXPECT_EQ(store->getFloat("SoundVolume"), 0.5f);
  EXPECT_EQ(store->getString("TimeString"), "1766600000");
  for (const char* gone : {"Odd", "Huge", "Blob", "A"}) EXPECT_FALSE(store->hasKey(gone)) << gone;
}

// A failed integrity check names what is wrong on the warning's one line.
TEST(PrefStoreCorrupt, TheIntegrityReportStaysOnOneLogLine) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  {
    auto store = PrefStore::open(file);
    for (int i = 0; i < 3000; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
  }
  std::string bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 40000u);
  for (size_t i = 0; i < 64; ++i) bytes[8 * 4096 + i] = char(0xA5 ^ i);  // a b-tree page's header
  writeBytes(file, bytes);
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("integrity check: ")) << log.texts()[0];
  EXPECT_EQ(log.texts()[0].find('\n'), std::string::npos) << log.texts()[0];
}

// Three corruptions in quick succession share a timestamp; none of the moved files may be lost.
TEST(PrefStoreCorrupt, RepeatedCorruptionKeepsEveryMovedFile) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  std::vector<std::string> expected;
  for (unsigned seed = 5; seed < 8; ++seed) {
    expected.push_back(randomBytes(4096, seed));
    writeBytes(file, expected.back());
    PrefStore::open(file).reset();
  }
  std::vector<std::string> contents;
  for (const std::string& name : folder.entriesStartingWith("prefs.db.corrupt-"))
    contents.push_back(readBytes(folder / name));
  std::sort(contents.begin(), contents.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
}

TEST(PrefStoreCorrupt, EmptyFileIsAFreshStoreNotACorruptOne) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  writeBytes(file, "");
  LogCapture log;
  auto store = PrefStore::open(file);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(folder.entriesStartingWith("prefs.db.corrupt-").empty());
}

}  // namespace
}  // namespace dq
