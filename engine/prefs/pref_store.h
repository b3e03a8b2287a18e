#pragma once
// The preference store: everything the game keeps between runs, as typed values under string keys.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/prefs/sqlite_db.h"
#include "engine/prefs/sqlite_statement.h"

namespace dq {

/// A persistent store of 32-bit ints, 32-bit floats and UTF-8 strings under string keys, kept in
/// one SQLite file. The whole table lives in memory from open on: reads never touch the file, and
/// a write is seen by the next read at once. Writes reach the file in one transaction per
/// commitPending() (PrefCommit calls it at the end of every frame, the host at exit), so killing
/// the process loses at most the writes since the last commit and never damages the file.
///
/// Each key holds one value of one type. A read with another type than the key was last written
/// with returns the given default (setInt("a", 1) then getFloat("a", 2) gives 2), as does a read
/// of an absent key; reads never create keys. Writing a key with another type replaces it.
/// Main thread only.
class PrefStore {
 public:
  /// Opens or creates the store in `file` (its folder must exist). Never fails: a file that is
  /// corrupt or not a store of ours (or a folder) is renamed to "<file>.corrupt-<UTC
  /// yyyymmdd-hhmmss>" (never deleted) and a fresh store is started with whatever rows could be
  /// read from it. A file that cannot be shared (no room for SQLite's "-shm" index) is opened for
  /// this process alone. One that cannot be written at all (read-only) is read, and the store
  /// lives in memory for this run, keeping the changes for one more try at exit. Each case logs
  /// one warning naming the file.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
  /// A store that keeps nothing after it is destroyed; for tests and as the last fallback.
  static std::unique_ptr<PrefStore> inMemory();

  /// Commits pending writes; if that fails, tries again (waiting for a lock a moment, or opening
  /// the file that refused writes at open) and logs how many changes were not saved.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;  // deleted on purpose: one owner of the file's connection
  PrefStore& operator=(const PrefStore&) = delete;

  /// The int under `key`, or `def` when absent or written with another type.
  int getInt(std::string_view key, int def = 0) const;
  /// The float under `key`, bit for bit as written, or `def` when absent or of another type.
  float getFloat(std::string_view key, float def = 0.0f) const;
  /// The string under `key`, or `def` when absent or of another type.
  std::string getString(std::string_view key, std::string_view def = "") const;
  /// True when `key` holds a value of any type.
  bool hasKey(std::string_view key) const;

  /// Writes take effect for reads at once and reach the file at the next commit.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  /// Commits every write since the last commit in one transaction: the once-per-frame commit.
  /// Does nothing when nothing is pending. Durable against the process dying; a power cut may
  /// still lose the last few commits (see flush()). If the file refuses the write, logs one
  /// warning and keeps the writes pending for the next call.
  void commitPending();
  /// Commits pending writes now and waits until they and every earlier commit are on the disk.
  /// Costs two disk syncs: for the rare write that must survive a power cut (say, a purchase).
  void flush();
  /// Number of distinct keys written since the last commit.
  std::size_t pendingCount() const { return dirty_.size(); }

  /// Removes every key, at once and in one transaction; pending writes are dropped. For tests:
  /// the game never clears its preferences.
  void deleteAll();

  /// The file behind the store; empty when it lives in memory.
  const std::filesystem::path& file() const { return file_; }
  /// False when the store lives in memory (inMemory(), or no file could be used).
  bool isPersistent() const { return !file_.empty(); }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  struct Entry {
    Value value;
    bool dirty = false;  // listed in dirty_
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  class Opener;  // the open sequence with its checks and fallbacks, in pref_store.cpp

  PrefStore() = default;
  static Map readOnly(const std::filesystem::path& file);
  bool saveInto(const std::filesystem::path& file);  // dirty_ into that file's store
  template <class T>
  void set(std::string_view key, T&& value);
  const Value* find(std::string_view key) const;
  bool commit(bool clearFirst, std::string* error);

  // Declaration order matters: statements are finalized before the connection closes.
  SqliteDb db_;
  SqliteStatement upsert_;       // one row
  SqliteStatement upsertBatch_;  // many rows in one step, for large commits
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement clear_;

  std::filesystem::path file_;
  Map values_;
  std::vector<Map::value_type*> dirty_;  // node addresses of unordered_map entries are stable
  bool commitFailing_ = false;           // a warning was logged and no commit has worked since
  std::filesystem::path unsavedFile_;    // in memory in place of this file, which refused writes
};

}  // namespace dq
