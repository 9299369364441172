#include "engine/store/store.h"

#include <sqlite3.h>
#include <zlib.h>

#include <chrono>
#include <ctime>

#include "engine/log/log.h"
#include "engine/res/data_dir.h"
#include "engine/time/statics.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// How long an open waits for another program to let go of the file.
constexpr int kBusyWaitMs = 2000;
// The table as this store creates it, and as stores made before checksums have it.
constexpr const char* kTableSql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, crc INTEGER)";
constexpr const char* kTableSqlWithoutChecksums = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> s;
  return s;
}

StaticReset g_resetStore([] { KeyValueStore::closeShared(); });

// The checksum of one entry: its key (with its length, so that no bytes can move
// between key and value unseen) and its value.
long long checksum(std::string_view key, std::string_view value) {
  unsigned char len[4];
  const auto n = static_cast<std::uint32_t>(key.size());
  for (int i = 0; i < 4; ++i) len[i] = static_cast<unsigned char>(n >> (8 * i));
  uLong c = crc32(0L, Z_NULL, 0);
  c = crc32(c, len, 4);
  // zlib takes at most 4 GiB a call; keys and values stay far below.
  c = crc32(c, reinterpret_cast<const Bytef*>(key.data()), static_cast<uInt>(key.size()));
  c = crc32(c, reinterpret_cast<const Bytef*>(value.data()), static_cast<uInt>(value.size()));
  return static_cast<long long>(c & 0xFFFFFFFFu);
}

// A prepared statement that finalizes itself and keeps the error text of its own
// failure (read at once, before any later statement replaces it).
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc_ != SQLITE_OK) error_ = sqlite3_errmsg(db);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  sqlite3_stmt* get() const { return stmt_; }
  int rc() const { return rc_; }
  const std::string& error() const { return error_; }
  bool bind(int index, std::string_view text) {
    return check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  bool bind(int index, long long v) { return check(sqlite3_bind_int64(stmt_, index, v)); }
  // SQLITE_ROW, SQLITE_DONE, or an error (kept).
  int step() {
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      rc_ = rc;
      error_ = sqlite3_errmsg(db_);
    }
    return rc;
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int col) const {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    int n = sqlite3_column_bytes(stmt_, col);
    return std::string(p ? p : "", p ? static_cast<size_t>(n) : 0);
  }

 private:
  bool check(int rc) {
    if (rc == SQLITE_OK) return true;
    rc_ = rc;
    error_ = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
  std::string error_;
};

int exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc;
}

std::string timestamp() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
  auto& s = sharedStore();
  if (!s) s = std::make_unique<KeyValueStore>(dataDirectory() / kFileName);
  return *s;
}

void KeyValueStore::closeShared() { sharedStore().reset(); }

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {
  if (openFile()) return;
  if (heldElsewhere_) return;  // said already
  logError("the store at '", file_.string(), "' cannot be used; values are kept in memory only and will not be saved");
}

KeyValueStore::~KeyValueStore() {
  if (!pending_.empty() && db_) flush();
  closeDb();
}

void KeyValueStore::closeDb() {
  if (db_) {
    // What the log holds goes into the file, and the log is emptied: the file alone is
    // the whole store again.
    if (walMode_) exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
  walMode_ = false;
}

void KeyValueStore::useWriteAheadLog() {
  // A flush then appends its pages to the log and syncs it once (synchronous=FULL keeps
  // every flush that returned), where a rollback journal is created, synced and deleted
  // with the file synced around it. The lock held since opening means the log needs no
  // shared memory. A file left in rollback mode stays as durable, only slower.
  Statement mode(db_, "PRAGMA journal_mode=WAL");
  walMode_ = mode.ok() && mode.step() == SQLITE_ROW && mode.text(0) == "wal";
  if (!walMode_)
    logWarning("the store '", file_.string(), "' keeps its rollback journal (",
               mode.error().empty() ? "write-ahead log not available" : mode.error(), "); saving is slower");
}

bool KeyValueStore::openFile() {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    logError("cannot create the folder '", file_.parent_path().string(), "': ", ec.message());
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    OpenResult result = OpenResult::Failed;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else {
      sqlite3_busy_timeout(db_, kBusyWaitMs);
      result = load(error);
      if (result == OpenResult::Ok) return true;
    }
    closeDb();
    values_.clear();
    if (result == OpenResult::Held) {
      heldElsewhere_ = true;
      logError("the store '", file_.string(), "' is in use by another program (", error,
               "; another copy of the game?); it is left untouched, and this copy keeps its changes in memory "
               "only: nothing it changes will be saved");
      return false;
    }
    // Only an existing file can be damaged; a new one that fails has another cause,
    // and a file that cannot be opened or read for other reasons is not damaged.
    if (result != OpenResult::Damaged || attempt > 0 || !fs::exists(file_, ec) || !moveAside(error)) {
      logError("cannot open the store '", file_.string(), "': ", error);
      return false;
    }
  }
  return false;
}

KeyValueStore::OpenResult KeyValueStore::load(std::string& error) {
  auto judge = [](int rc) {
    switch (rc & 0xFF) {
      case SQLITE_OK: return OpenResult::Ok;
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return OpenResult::Held;
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB: return OpenResult::Damaged;
      default: return OpenResult::Failed;
    }
  };
  // One program at a time: the lock taken below is kept until the store closes.
  int rc = exec(db_, "PRAGMA locking_mode=EXCLUSIVE", &error);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=FULL", &error);
  // Reading the header (and rolling back what a crash left half-written) happens here.
  if (rc == SQLITE_OK) rc = exec(db_, "BEGIN EXCLUSIVE", &error);
  if (rc != SQLITE_OK) return judge(rc);
  auto fail = [&](OpenResult r) {
    exec(db_, "ROLLBACK");
    return r;
  };
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.ok() || check.step() != SQLITE_ROW) {
      error = check.error();
      return fail(judge(check.rc()));
    }
    std::string res = check.text(0);
    if (res != "ok") {
      error = "integrity check failed: " + excerpt(res);
      return fail(OpenResult::Damaged);
    }
  }
  if (OpenResult r = checkSchema(error); r != OpenResult::Ok) return fail(r);
  Statement all(db_, "SELECT key, value, crc FROM kv");
  if (!all.ok()) {
    error = all.error();
    return fail(judge(all.rc()));
  }
  int step;
  while ((step = all.step()) == SQLITE_ROW) {
    Entry e;
    std::string key = all.text(0);
    e.text = all.text(1);
    switch (sqlite3_column_type(all.get(), 2)) {
      case SQLITE_NULL: break;  // written before checksums were kept
      case SQLITE_INTEGER: e.damaged = sqlite3_column_int64(all.get(), 2) != checksum(key, e.text); break;
      default: e.damaged = true;
    }
    auto [it, fresh] = values_.try_emplace(std::move(key), e);
    if (!fresh && it->second.damaged) it->second = std::move(e);
  }
  if (step != SQLITE_DONE) {
    error = all.error();
    return fail(judge(all.rc()));
  }
  if (int c = exec(db_, "COMMIT", &error); c != SQLITE_OK) return fail(judge(c));
  useWriteAheadLog();
  if (std::vector<std::string> bad = damagedKeys(); !bad.empty()) {
    std::string keys;
    for (size_t i = 0; i < bad.size() && i < 5; ++i) keys += (i ? ", '" : "'") + excerpt(bad[i]) + "'";
    if (bad.size() > 5) keys += str(" and ", bad.size() - 5, " more");
    logError("the store '", file_.string(), "': ", bad.size() == 1 ? "the value of " : "the values of ", keys,
             bad.size() == 1 ? " fails its check and is damaged; it is kept in the file as it is"
                             : " fail their checks and are damaged; they are kept in the file as they are",
             ", and never read as good");
  }
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::checkSchema(std::string& error) {
  Statement objects(db_, "SELECT type, sql FROM sqlite_master WHERE tbl_name = 'kv' AND name NOT LIKE 'sqlite_autoindex_kv_%'");
  if (!objects.ok()) {
    error = objects.error();
    return (objects.rc() & 0xFF) == SQLITE_BUSY ? OpenResult::Held : OpenResult::Damaged;
  }
  bool table = false, old = false;
  int rc;
  while ((rc = objects.step()) == SQLITE_ROW) {
    const std::string type = objects.text(0), sql = objects.text(1);
    if (type == "table" && sql == kTableSql) {
      table = true;
    } else if (type == "table" && sql == kTableSqlWithoutChecksums) {
      table = old = true;
    } else {
      error = "a database, but not a store: its " + excerpt(type) + " 'kv' is " + excerpt(sql);
      return OpenResult::Damaged;
    }
  }
  if (rc != SQLITE_DONE) {
    error = objects.error();
    return OpenResult::Damaged;
  }
  if (!table) {
    // A new file is empty; a database with other tables but no store table is not a store.
    Statement any(db_, "SELECT count(*) FROM sqlite_master");
    if (!any.ok() || any.step() != SQLITE_ROW) {
      error = any.error();
      return OpenResult::Damaged;
    }
    if (sqlite3_column_int64(any.get(), 0) != 0) {
      error = "a database, but not a store: it has no table 'kv'";
      return OpenResult::Damaged;
    }
    if (int c = exec(db_, kTableSql, &error); c != SQLITE_OK) return OpenResult::Failed;
  } else if (old) {
    if (int c = exec(db_, "ALTER TABLE kv ADD COLUMN crc INTEGER", &error); c != SQLITE_OK)
      return OpenResult::Failed;
  }
  return OpenResult::Ok;
}

bool KeyValueStore::moveAside(const std::string& reason) {
  std::error_code ec;
  fs::path target = file_;
  target += ".damaged-" + timestamp();
  for (int i = 2; fs::exists(target, ec); ++i) {
    target = file_;
    target += ".damaged-" + timestamp() + "-" + std::to_string(i);
  }
  fs::rename(file_, target, ec);
  if (ec) {
    logError("the store '", file_.string(), "' cannot be read (", reason, ") and cannot be moved aside: ",
             ec.message(), "; it is left untouched");
    return false;
  }
  // A journal belongs with its database.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    if (fs::exists(side, ec)) {
      fs::path sideTarget = target;
      sideTarget += suffix;
      fs::rename(side, sideTarget, ec);
    }
  }
  movedAside_ = target;
  logError("the store '", file_.string(), "' could not be read (", reason, "); it was kept as '",
           target.string(), "' and an empty store was started");
  return true;
}

void KeyValueStore::set(std::string_view key, std::string_view value) {
  std::string k(key);
  values_[k] = Entry{std::string(value), false};
  pending_[std::move(k)] = std::string(value);
}

StoredValue KeyValueStore::read(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  return {it->second.damaged ? StoredValue::State::Damaged : StoredValue::State::Good, it->second.text};
}

std::optional<std::string> KeyValueStore::find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.damaged) return std::nullopt;
  return it->second.text;
}

std::string KeyValueStore::get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.damaged ? std::string(fallback) : it->second.text;
}

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> KeyValueStore::damagedKeys() const {
  std::vector<std::string> out;
  for (const auto& [k, e] : values_)
    if (e.damaged) out.push_back(k);
  return out;
}

bool KeyValueStore::remove(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  pending_[std::string(key)] = std::nullopt;
  return true;
}

bool KeyValueStore::flush() {
  if (pending_.empty()) return true;
  if (!db_) {
    warnOnce("store-memory-only", "the store is in memory only: changes are not saved");
    return false;
  }
  std::string error;
  if (exec(db_, "BEGIN IMMEDIATE", &error) != SQLITE_OK) {
    logError("store flush failed, changes kept for the next flush: ", error);
    return false;
  }
  bool ok = true;
  {
    Statement put(db_,
                  "INSERT INTO kv (key, value, crc) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value, crc = excluded.crc");
    Statement del(db_, "DELETE FROM kv WHERE key = ?1");
    if (!put.ok()) error = put.error();
    else if (!del.ok()) error = del.error();
    ok = put.ok() && del.ok();
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      Statement& st = it->second ? put : del;
      st.reset();
      ok = st.bind(1, it->first) &&
           (!it->second || (st.bind(2, *it->second) && st.bind(3, checksum(it->first, *it->second)))) &&
           st.step() == SQLITE_DONE;
      if (!ok) error = st.error();
    }
  }
  if (ok && exec(db_, "COMMIT", &error) != SQLITE_OK) ok = false;
  if (!ok) {
    exec(db_, "ROLLBACK");
    logError("store flush failed, changes kept for the next flush: ", error);
    return false;
  }
  pending_.clear();
  return true;
}

}  // namespace eng
