/*
 * Carries one SQLite statement through its life: prepare compiles the text, the bind calls fill
 * its parameters, step runs it and the column calls read the row that step left ready. Between
 * runs, reset or rewind brings it back to the start. Failures come back as SQLite result codes. An
 * empty or moved-from object holds null, which sqlite3_finalize accepts.
 */
#include "engine/prefs/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

namespace dq {

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  // Without this test a self-move would finalize the statement and then keep the dead pointer.
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

SqliteStatement SqliteStatement::prepare(sqlite3* db, std::string_view sql, int* rc,
                                         std::string* error) {
  SqliteStatement s;
  // The length is passed along, so the view needs no terminating zero. The persistent flag tells
  // SQLite that the statement will be kept and reused.
  int result = db ? sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                       &s.stmt_, nullptr)
                  : SQLITE_MISUSE;
  if (result == SQLITE_OK && !s.stmt_) result = SQLITE_MISUSE;  // the text held no statement
  if (rc) *rc = result;
  if (result != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : "no database";
    sqlite3_finalize(std::exchange(s.stmt_, nullptr));
  }
  return s;
}

int SqliteStatement::bindInt(int index, std::int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::bindDouble(int index, double value) {
  return sqlite3_bind_double(stmt_, index, value);
}

int SqliteStatement::bindText(int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty text must stay an empty text.
  const char* data = text.data() ? text.data() : "";
  // The size counts bytes, so a zero byte inside the text does not cut it short.
  return sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int SqliteStatement::step() {
  return sqlite3_step(stmt_);
}

void SqliteStatement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::rewind() {
  // Text bound earlier is still pointed to, so it must be bound again or still be alive at the
  // next step.
  sqlite3_reset(stmt_);
}

int SqliteStatement::columnType(int column) const {
  return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::columnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string_view SqliteStatement::columnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // SQL NULL gives an empty view, just as an empty text does; columnType, asked before this call,
  // tells them apart.
  if (!text) return {};
  // Read the length after the text: sqlite3_column_text may convert the value first.
  return {reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace dq
