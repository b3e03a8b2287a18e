#include "engine/prefs/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace dq {

SqliteDb::~SqliteDb() {
  close();
}

SqliteDb::SqliteDb(SqliteDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

SqliteDb SqliteDb::open(const std::string& file, std::string* error, Access access) {
  sqlite3* raw = nullptr;
  // NOMUTEX: a connection is used from one thread only, so SQLite's per-call locking is waste.
  const int flags = access == Access::ReadOnlyUri
                        ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  SqliteDb db;
  db.db_ = raw;  // sqlite3_open_v2 hands out a handle even on failure; it must still be closed
  if (rc != SQLITE_OK) {
    if (error) *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    db.close();
    return db;
  }
  sqlite3_extended_result_codes(raw, 1);
  return db;
}

int SqliteDb::exec(const char* sql, std::string* error) {
  if (!db_) {
    if (error) *error = "no database";
    return SQLITE_MISUSE;
  }
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && error) *error = sqlite3_errmsg(db_);
  return rc;
}

std::string SqliteDb::errorMessage() const {
  return db_ ? sqlite3_errmsg(db_) : "no database";
}

void SqliteDb::close() {
  // close_v2 never fails with BUSY: the connection goes once its last statement is finalized.
  if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

}  // namespace dq
