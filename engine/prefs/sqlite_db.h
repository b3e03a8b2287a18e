#pragma once
// Move-only owner of one SQLite connection.

#include <string>
#include <string_view>

struct sqlite3;

namespace dq {

/// Owns a `sqlite3*` and closes it when destroyed. Statements prepared on it must be destroyed
/// first (declare them after the SqliteDb they use).
class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;  // deleted on purpose: one owner closes the connection
  SqliteDb& operator=(const SqliteDb&) = delete;
  SqliteDb(SqliteDb&& other) noexcept;
  SqliteDb& operator=(SqliteDb&& other) noexcept;

  /// Opens (creating if missing) the database `file` for reading and writing, for use from one
  /// thread at a time; ":memory:" gives a private in-memory database. Returns an empty SqliteDb
  /// on failure, with `error` set if given.
  /// ReadOnlyUri: `file` is a "file:" URI and the connection only reads.
  enum class Access { ReadWrite, ReadOnlyUri };
  static SqliteDb open(const std::string& file, std::string* error = nullptr,
                       Access access = Access::ReadWrite);

  /// Runs fixed SQL text (no values from outside may be pasted in: bind those through
  /// SqliteStatement). Returns the SQLite result code; `error` gets the message on failure.
  int exec(const char* sql, std::string* error = nullptr);

  /// The message of the last failed call on this connection.
  std::string errorMessage() const;

  sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  /// Closes now (idempotent); later calls see an empty SqliteDb.
  void close();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace dq
