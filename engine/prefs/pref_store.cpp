#include "engine/prefs/pref_store.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace dq {
namespace {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the store keeps 32-bit ints and floats");

// Bumped when the table changes shape; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;
static_assert(kSchemaVersion == 1, "kCreateSchema writes user_version 1: update it too");
// Another process (a second copy of the game) may hold the lock for a moment. Opening may wait
// longer; a frame commit must not stall the frame, and a failed one is retried next frame anyway.
constexpr int kOpenBusyTimeoutMs = 200;
constexpr int kFrameBusyTimeoutMs = 5;

// Values of the `type` column.
enum ValueType : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

// Each key holds one row; `value` has no declared type, so SQLite keeps what is bound (INTEGER,
// REAL or TEXT) without converting it.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr std::string_view kSelectAll = "SELECT key, type, value FROM prefs";
// Rows per statement of a large commit: one step then writes many rows, which roughly halves the
// cost per row against one statement per row.
constexpr int kBatchRows = 64;

// Insert-or-update of `rows` rows: "(?, ?, ?)" placeholders only, every value is bound.
std::string upsertSql(int rows) {
  std::string sql = "INSERT INTO prefs(key, type, value) VALUES (?, ?, ?)";
  for (int i = 1; i < rows; ++i) sql += ", (?, ?, ?)";
  sql += " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
  return sql;
}

enum class Failure {
  None,
  Corrupt,      // the file is not a usable store: move it aside and start again
  Unavailable,  // the file cannot be reached (permissions, missing folder, I/O): leave it alone
};

struct Attempt {
  Failure failure = Failure::None;
  std::string reason;
  bool salvaged = false;  // Corrupt, but the readable rows are in values_
};

// SQLite's messages may span lines (an integrity report does); a log line must not.
std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

Attempt failed(int rc, std::string reason) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return {Failure::Corrupt, std::move(reason)};
    default:
      return {Failure::Unavailable, std::move(reason)};
  }
}

// Built with append: gcc 12 reports a false -Wrestrict on `"literal" + std::string` at -O3.
std::string inQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '"').append(text).append(1, '"');
  return out;
}

std::string quotedPath(const std::filesystem::path& p) {
  return inQuotes(p.native());
}

std::string shortKey(std::string_view key) {
  constexpr std::size_t kMax = 40;
  return key.size() > kMax ? inQuotes(std::string(key.substr(0, kMax)).append("..."))
                           : inQuotes(key);
}

// "1 change", "3 changes".
std::string changes(std::size_t n) {
  return n == 1 ? "1 change" : std::to_string(n) + " changes";
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// SQLite's companion files, which belong to the main file and must move with it: a fresh store
// must never pick up the write-ahead log of the old one.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec) || ec;  // unsure counts as taken
}

// Renames `file` (and its companions) to "<file>.corrupt-<stamp>"; never deletes anything.
bool moveAside(const std::filesystem::path& file, std::filesystem::path* moved,
               std::string* error) {
  const std::string from = file.string();
  const std::string base = from + ".corrupt-" + utcStamp();
  std::string to = base;
  auto taken = [](const std::string& name) {
    for (const char* suffix : kCompanions)
      if (exists(name + suffix)) return true;
    return exists(name);
  };
  for (int n = 2; taken(to); ++n) to = base + "-" + std::to_string(n);

  std::vector<std::pair<std::string, std::string>> done;
  auto undo = [&] {
    std::error_code ignored;
    for (auto it = done.rbegin(); it != done.rend(); ++it)
      std::filesystem::rename(it->second, it->first, ignored);
  };
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  done.emplace_back(from, to);
  for (const char* suffix : kCompanions) {
    if (!exists(from + suffix)) continue;
    std::filesystem::rename(from + suffix, to + suffix, ec);
    if (ec) {
      *error = "cannot move " + from + suffix + ": " + ec.message();
      undo();
      return false;
    }
    done.emplace_back(from + suffix, to + suffix);
  }
  *moved = to;
  return true;
}

}  // namespace

// The open sequence. Every check that only reads runs before anything is written, so a file we
// reject is moved aside with exactly the bytes it had.
class PrefStore::Opener {
 public:
  // How a connection reaches the file. Shared is the normal way. Alone keeps the log's index in
  // the process's own memory instead of the "-shm" file beside the store, which a full disk may
  // refuse to create: other processes are then locked out until it closes, which a second copy
  // of the game survives (its open falls back to memory).
  enum class Mode { Shared, Alone };

  static Attempt attach(PrefStore& s, const std::string& name, Mode mode = Mode::Shared) {
    std::string err;
    s.db_ = SqliteDb::open(name, &err);
    if (!s.db_) return {Failure::Unavailable, err};
    sqlite3* db = s.db_.get();
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    // Must come before the first read: from then on the log index lives in the heap.
    if (mode == Mode::Alone && s.db_.exec("PRAGMA locking_mode = EXCLUSIVE", &err) != SQLITE_OK)
      return {Failure::Unavailable, err};
    // Until the file is accepted, closing must not fold a write-ahead log into it (or delete the
    // log): a rejected file and its log are moved aside as they were.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (Attempt a = checkIntegrity(s); a.failure != Failure::None) return a;

    int version = 0;
    int objects = 0;
    if (Attempt a = readInt(s, "PRAGMA user_version", &version); a.failure != Failure::None)
      return a;
    if (Attempt a = readInt(s, "SELECT count(*) FROM sqlite_master", &objects);
        a.failure != Failure::None)
      return a;
    if (version == 0 && objects == 0) {
      if (int rc = s.db_.exec(kCreateSchema, &err); rc != SQLITE_OK) {
        s.db_.exec("ROLLBACK");
        return failed(rc, "cannot create the table: " + err);
      }
    } else if (version == 0) {
      return {Failure::Corrupt, "not a preference store"};
    } else if (version != kSchemaVersion) {
      return {Failure::Corrupt, "unknown schema version " + std::to_string(version)};
    }

    if (Attempt a = prepareAll(s); a.failure != Failure::None) return a;
    if (Attempt a = loadRows(s); a.failure != Failure::None) return a;

    // WAL with synchronous=NORMAL: a commit appends to the log and returns without waiting for
    // the disk. That is durable against the process dying (the data is in the OS already), and a
    // torn or unfinished commit is ignored when the log is read back, so the file is never
    // damaged. Only a power cut or OS crash can lose the last commits, which flush() covers.
    // The disk sync happens at checkpoints, not every frame, so a frame commit costs microseconds.
    // A file system without shared-memory support answers with the old mode and keeps the
    // rollback journal: slower, just as safe.
    int rc = SQLITE_OK;
    {
      SqliteStatement journal =
          SqliteStatement::prepare(db, "PRAGMA journal_mode = WAL", &rc, &err);
      if (journal) rc = journal.step();
      if (rc != SQLITE_ROW) return failed(rc, "cannot switch to WAL: " + s.db_.errorMessage());
    }
    if ((rc = s.db_.exec("PRAGMA synchronous = NORMAL", &err)) != SQLITE_OK) return failed(rc, err);
    // Accepted: the last close may checkpoint and remove the log again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kFrameBusyTimeoutMs);
    return {};
  }

  // Reads every readable row through a read-only connection to `uri`; changes nothing on disk.
  static Attempt attachReadOnly(PrefStore& s, const std::string& uri) {
    std::string err;
    s.db_ = SqliteDb::open(uri, &err, SqliteDb::Access::ReadOnlyUri);
    if (!s.db_) return {Failure::Unavailable, err};
    int version = 0;
    if (Attempt a = readInt(s, "PRAGMA user_version", &version); a.failure != Failure::None)
      return a;
    if (version != kSchemaVersion) return {Failure::Corrupt, "not a preference store"};
    if (Attempt a = readRows(s); a.failure != Failure::None && !a.salvaged) {
      s.values_.clear();
      return a;
    }
    return {};
  }

  // Drops the connection and everything loaded from it.
  static void detach(PrefStore& s) {
    s.upsert_ = {};
    s.upsertBatch_ = {};
    s.begin_ = {};
    s.commit_ = {};
    s.rollback_ = {};
    s.clear_ = {};
    s.db_.close();
    s.dirty_.clear();
    s.values_.clear();
  }

 private:
  static Attempt checkIntegrity(PrefStore& s) {
    int rc = SQLITE_OK;
    std::string err;
    SqliteStatement check = SqliteStatement::prepare(s.db_.get(), "PRAGMA quick_check", &rc, &err);
    if (!check) return failed(rc, err);
    while ((rc = check.step()) == SQLITE_ROW) {
      std::string_view line = check.columnText(0);
      if (line != "ok") return {Failure::Corrupt, "integrity check: " + oneLine(line)};
    }
    if (rc != SQLITE_DONE) return failed(rc, s.db_.errorMessage());
    return {};
  }

  static Attempt readInt(PrefStore& s, std::string_view sql, int* out) {
    int rc = SQLITE_OK;
    std::string err;
    SqliteStatement q = SqliteStatement::prepare(s.db_.get(), sql, &rc, &err);
    if (!q) return failed(rc, err);
    if ((rc = q.step()) != SQLITE_ROW) return failed(rc, s.db_.errorMessage());
    *out = int(q.columnInt(0));
    return {};
  }

  static Attempt prepareAll(PrefStore& s) {
    struct Item {
      SqliteStatement* target;
      std::string_view sql;
    };
    const std::string upsertOne = upsertSql(1);
    const std::string upsertBatch = upsertSql(kBatchRows);
    const Item items[] = {{&s.upsert_, upsertOne},        {&s.upsertBatch_, upsertBatch},
                          {&s.begin_, "BEGIN IMMEDIATE"}, {&s.commit_, "COMMIT"},
                          {&s.rollback_, "ROLLBACK"},     {&s.clear_, "DELETE FROM prefs"}};
    for (const Item& item : items) {
      int rc = SQLITE_OK;
      std::string err;
      *item.target = SqliteStatement::prepare(s.db_.get(), item.sql, &rc, &err);
      // A plain SQL error here means the table is not the shape we write.
      if (!*item.target)
        return rc == SQLITE_ERROR ? Attempt{Failure::Corrupt, "wrong table: " + err}
                                  : failed(rc, err);
    }
    return {};
  }

  // A table that could not be read to its end is never handed on. One with unreadable rows is
  // refused too, but keeps its readable rows in values_ for open() to carry into the fresh store.
  static Attempt loadRows(PrefStore& s) {
    Attempt a = readRows(s);
    if (a.failure != Failure::None && !a.salvaged) s.values_.clear();
    return a;
  }

  static Attempt readRows(PrefStore& s) {
    int rc = SQLITE_OK;
    std::string err;
    SqliteStatement rows = SqliteStatement::prepare(s.db_.get(), kSelectAll, &rc, &err);
    if (!rows)
      return rc == SQLITE_ERROR ? Attempt{Failure::Corrupt, "wrong table: " + err}
                                : failed(rc, err);
    int bad = 0;
    std::string firstBad;
    while ((rc = rows.step()) == SQLITE_ROW) {
      std::optional<Value> value;
      if (rows.columnType(0) == SQLITE_TEXT && rows.columnType(1) == SQLITE_INTEGER)
        value = readValue(rows, rows.columnInt(1));
      if (!value) {
        if (bad++ == 0)
          firstBad = rows.columnType(0) == SQLITE_TEXT ? " for key " + shortKey(rows.columnText(0)) : "";
        continue;
      }
      s.values_.insert_or_assign(std::string(rows.columnText(0)), Entry{std::move(*value)});
    }
    if (rc != SQLITE_DONE) return failed(rc, s.db_.errorMessage());
    if (bad == 0) return {};
    Attempt a{Failure::Corrupt, bad == 1 ? "unreadable row" + firstBad
                                         : std::to_string(bad) + " unreadable rows, the first" + firstBad};
    a.salvaged = true;
    return a;
  }

  static std::optional<Value> readValue(const SqliteStatement& row, std::int64_t type) {
    const int storage = row.columnType(2);
    switch (type) {
      case kTypeInt: {
        std::int64_t v = row.columnInt(2);
        if (storage != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
          return std::nullopt;
        return Value(std::in_place_type<std::int32_t>, std::int32_t(v));
      }
      case kTypeFloat: {
        // Every float is exactly representable as a double, so REAL gives back the same bits.
        if (storage == SQLITE_FLOAT)
          return Value(std::in_place_type<float>, float(row.columnDouble(2)));
        // NaNs are kept as their bit pattern (see bindRow()).
        std::int64_t bits = row.columnInt(2);
        if (storage != SQLITE_INTEGER || bits < 0 || bits > 0xffffffffLL) return std::nullopt;
        return Value(std::in_place_type<float>, std::bit_cast<float>(std::uint32_t(bits)));
      }
      case kTypeString:
        if (storage != SQLITE_TEXT) return std::nullopt;
        return Value(std::in_place_type<std::string>, row.columnText(2));
      default:
        return std::nullopt;
    }
  }
};

std::unique_ptr<PrefStore> PrefStore::inMemory() {
  std::unique_ptr<PrefStore> s(new PrefStore());
  if (Opener::attach(*s, ":memory:").failure != Failure::None) {
    // Out of memory for even an empty database: the map alone still serves every read and write.
    Opener::detach(*s);
  }
  return s;
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
  std::unique_ptr<PrefStore> s(new PrefStore());
  s->file_ = file;
  std::error_code ec;
  Attempt first = std::filesystem::is_directory(file, ec)
                      ? Attempt{Failure::Corrupt, "it is a folder, not a file"}
                      : Opener::attach(*s, file.string());
  if (first.failure == Failure::None) return s;

  const std::string head = "Preference store " + quotedPath(file);
  if (first.failure == Failure::Unavailable) {
    // Leave the file as it is: the problem is around it (permissions, folder, disk), and moving it
    // would not help. A disk too full for the log's shared index still lets this process alone
    // read and write the file; writes the disk refuses stay pending (see commitPending()).
    Opener::detach(*s);
    if (Opener::attach(*s, file.string(), Opener::Mode::Alone).failure == Failure::None) {
      Log::warning(head + " cannot be shared (" + first.reason +
                   "); opened it for this process alone");
      // Most likely the disk is full: a refused commit is that same trouble, already told.
      s->commitFailing_ = true;
      return s;
    }
    Opener::detach(*s);
    // Still the stored values are read if the file can be read at all (a read-only folder or
    // file), and the game runs on them; what it changes is kept for a retry at exit.
    Map loaded = readOnly(file);
    const std::size_t read = loaded.size();
    Log::warning(head + " cannot be opened for writing (" + first.reason + "); " +
                 (read ? "read " + std::to_string(read) + " values, and " : "") +
                 "keeping changes in memory for this run");
    std::unique_ptr<PrefStore> memory(new PrefStore());  // no database: changes stay pending
    memory->values_ = std::move(loaded);
    memory->unsavedFile_ = file;
    return memory;
  }

  // Rows that could be read go on into the fresh store.
  Map salvaged;
  if (first.salvaged) salvaged = std::move(s->values_);
  Opener::detach(*s);
  const std::string carried =
      salvaged.empty() ? "" : ", carrying over its " + std::to_string(salvaged.size()) + " readable values";
  const std::string inMemoryTail = "; keeping preferences in memory for this run";
  std::filesystem::path moved;
  std::string moveError;
  if (!moveAside(file, &moved, &moveError)) {
    Log::warning(head + " is unusable (" + first.reason + ") and could not be moved aside (" +
                 moveError + ")" + inMemoryTail);
    std::unique_ptr<PrefStore> memory = inMemory();
    memory->values_ = std::move(salvaged);
    return memory;
  }
  const Attempt fresh = Opener::attach(*s, file.string());
  if (fresh.failure != Failure::None) {
    Opener::detach(*s);
    Log::warning(head + " is unusable (" + first.reason + "); moved it to " + quotedPath(moved) +
                 ", but a fresh store could not be created (" + fresh.reason + ")" + inMemoryTail);
    std::unique_ptr<PrefStore> memory = inMemory();
    memory->values_ = std::move(salvaged);
    return memory;
  }
  for (auto& row : salvaged) {
    const std::string& key = row.first;  // named: a structured binding cannot be captured
    std::visit([&](const auto& v) { s->set(key, v); }, row.second.value);
  }
  s->commitPending();
  Log::warning(head + " is unusable (" + first.reason + "); moved it to " + quotedPath(moved) +
               " and started a fresh store" + carried);
  return s;
}

// The values of a store that cannot be opened for writing, read through a read-only connection
// that creates nothing beside the file; empty if that fails too. "immutable" is what lets it read
// without the log's shared index, at the price of not seeing a log left by a crash.
PrefStore::Map PrefStore::readOnly(const std::filesystem::path& file) {
  std::unique_ptr<PrefStore> s(new PrefStore());
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[c & 15];
    } else {
      uri += c;
    }
  }
  std::error_code ec;
  const bool hasLog = std::filesystem::exists(file.string() + "-wal", ec);
  uri += hasLog ? "?mode=ro" : "?mode=ro&immutable=1";
  if (Opener::attachReadOnly(*s, uri).failure != Failure::None) return {};
  Map out = std::move(s->values_);
  Opener::detach(*s);
  return out;
}

PrefStore::~PrefStore() {
  commitPending();
  if (dirty_.empty()) return;
  // The last chance for what the game changed: a lock held by another copy may be let go in a
  // moment, a file that could not be written at open may be writable now.
  const std::size_t pending = dirty_.size();
  bool saved = false;
  if (db_ && isPersistent()) {
    sqlite3_busy_timeout(db_.get(), kOpenBusyTimeoutMs);
    std::string error;
    for (int attempt = 0; attempt < 3 && !saved; ++attempt) saved = commit(false, &error);
  } else if (!unsavedFile_.empty()) {
    saved = saveInto(unsavedFile_);
  }
  const std::filesystem::path& where = isPersistent() ? file_ : unsavedFile_;
  if (saved)
    Log::info("Preference store " + quotedPath(where) + " saved its pending " + changes(pending) +
              " at exit");
  else
    Log::warning("Preference store " + quotedPath(where) + ": " +
                 changes(pending) + (pending == 1 ? " was" : " were") + " not saved");
}

bool PrefStore::saveInto(const std::filesystem::path& file) {
  std::unique_ptr<PrefStore> target(new PrefStore());
  target->file_ = file;
  if (Opener::attach(*target, file.string()).failure != Failure::None) {
    Opener::detach(*target);
    if (Opener::attach(*target, file.string(), Opener::Mode::Alone).failure != Failure::None) {
      Opener::detach(*target);
      return false;
    }
  }
  for (Map::value_type* e : dirty_) {
    std::visit([&](const auto& v) { target->set(e->first, v); }, e->second.value);
  }
  std::string error;
  const bool ok = target->commit(false, &error);
  Opener::detach(*target);  // nothing left pending for its own exit
  return ok;
}

const PrefStore::Value* PrefStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

int PrefStore::getInt(std::string_view key, int def) const {
  const Value* v = find(key);
  const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
  const Value* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  const Value* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

template <class T>
void PrefStore::set(std::string_view key, T&& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{Value(std::forward<T>(value))}).first;
  } else {
    it->second.value = std::forward<T>(value);
  }
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

void PrefStore::setInt(std::string_view key, int value) {
  set(key, std::int32_t(value));
}
void PrefStore::setFloat(std::string_view key, float value) {
  set(key, value);
}
void PrefStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

namespace {

// Binds one row (key, type, value) at parameters first..first+2.
void bindRow(SqliteStatement& st, int first, const std::string& key,
             const std::variant<std::int32_t, float, std::string>& v) {
  st.bindText(first, key);
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    st.bindInt(first + 1, kTypeInt);
    st.bindInt(first + 2, *i);
  } else if (const auto* f = std::get_if<float>(&v)) {
    st.bindInt(first + 1, kTypeFloat);
    // SQLite stores a NaN as NULL, so a NaN is kept as its 32-bit pattern to come back bit-exact.
    if (std::isnan(*f))
      st.bindInt(first + 2, std::bit_cast<std::uint32_t>(*f));
    else
      st.bindDouble(first + 2, *f);
  } else {
    st.bindInt(first + 1, kTypeString);
    st.bindText(first + 2, std::get<std::string>(v));
  }
}

}  // namespace

bool PrefStore::commit(bool clearFirst, std::string* error) {
  // Memory-only: the map is all there is, unless it stands in for a file that refused writes.
  if (!db_) return unsavedFile_.empty();
  auto run = [](SqliteStatement& st) {
    int rc = st.step();
    st.reset();
    return rc;
  };
  auto fail = [&] {
    *error = db_.errorMessage();
    upsert_.reset();
    upsertBatch_.reset();
    if (!sqlite3_get_autocommit(db_.get())) run(rollback_);
    return false;
  };
  if (run(begin_) != SQLITE_DONE) return fail();
  if (clearFirst && run(clear_) != SQLITE_DONE) return fail();
  size_t next = 0;
  while (next < dirty_.size()) {
    const bool batch = dirty_.size() - next >= size_t(kBatchRows);
    SqliteStatement& st = batch ? upsertBatch_ : upsert_;
    const int rows = batch ? kBatchRows : 1;
    for (int r = 0; r < rows; ++r, ++next)
      bindRow(st, 3 * r + 1, dirty_[next]->first, dirty_[next]->second.value);
    int rc = st.step();
    st.rewind();  // every parameter is bound again before the next step
    if (rc != SQLITE_DONE) return fail();
  }
  // Drop the bound text pointers before the map may free them.
  upsert_.reset();
  upsertBatch_.reset();
  if (run(commit_) != SQLITE_DONE) return fail();
  return true;
}

void PrefStore::commitPending() {
  // Standing in for a file that refused writes (the open said so once): kept for the exit.
  if (dirty_.empty() || (!db_ && !unsavedFile_.empty())) return;
  std::string error;
  if (!commit(false, &error)) {
    // One line per run of failures, not one per frame; the writes stay pending for a retry.
    if (!commitFailing_)
      Log::warning("Preference store " + quotedPath(file_) + " could not save " +
                   changes(dirty_.size()) + " (" + error +
                   "); retrying every frame");
    commitFailing_ = true;
    return;
  }
  for (Map::value_type* e : dirty_) e->second.dirty = false;
  dirty_.clear();
  if (commitFailing_) Log::info("Preference store " + quotedPath(file_) + " saves again");
  commitFailing_ = false;
}

void PrefStore::flush() {
  commitPending();
  if (!db_ || !isPersistent()) return;
  // Frame commits leave the disk sync to the next checkpoint; a checkpoint now syncs the
  // write-ahead log (making this and every earlier commit durable) and then the main file.
  // FULL waits (up to the busy timeout) for other connections instead of stopping half-way.
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK)
    Log::warning("Preference store " + quotedPath(file_) + " could not sync to disk (" +
                 db_.errorMessage() + ")");
}

void PrefStore::deleteAll() {
  if (!db_) {  // nothing behind the map (or a file that refuses writes): clear what there is
    dirty_.clear();
    values_.clear();
    return;
  }
  std::vector<Map::value_type*> pending;
  pending.swap(dirty_);
  std::string error;
  if (!commit(true, &error)) {
    dirty_.swap(pending);
    Log::warning("Preference store " + quotedPath(file_) + " could not be cleared (" + error + ")");
    return;
  }
  values_.clear();
}

}  // namespace dq
