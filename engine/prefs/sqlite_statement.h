#pragma once
// Move-only owner of one prepared SQLite statement.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace dq {

/// Owns a `sqlite3_stmt*` and finalizes it when destroyed. Values always go in through the bind
/// calls, never into the SQL text. Parameter and column indices follow SQLite: binds count from
/// 1, columns from 0.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;  // deleted on purpose: one owner finalizes
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  /// Compiles `sql` (one statement) on `db`. Returns an empty statement on failure, with `rc` and
  /// `error` set if given.
  static SqliteStatement prepare(sqlite3* db, std::string_view sql, int* rc = nullptr,
                                 std::string* error = nullptr);

  /// Bind calls return the SQLite result code. bindText keeps no copy: `text` must stay
  /// valid until the next step() has returned.
  int bindInt(int index, std::int64_t value);
  int bindDouble(int index, double value);
  int bindText(int index, std::string_view text);

  /// Runs one step: SQLITE_ROW (a row is ready), SQLITE_DONE, or an error code.
  int step();
  /// Ready to run again; bindings are cleared (so no bound text pointer outlives its owner).
  void reset();
  /// Ready to run again with the same bindings; for loops that rebind every parameter.
  void rewind();

  /// Columns of the current row.
  int columnType(int column) const;  ///< SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  /// Text of the column, valid until the next step() or reset().
  std::string_view columnText(int column) const;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace dq
