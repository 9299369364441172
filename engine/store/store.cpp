#include "engine/store/store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/log/log.h"
#include "engine/res/data_dir.h"
#include "engine/time/statics.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> s;
  return s;
}

StaticReset g_resetStore([] { KeyValueStore::closeShared(); });

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  sqlite3_stmt* get() const { return stmt_; }
  bool bind(int index, std::string_view text) {
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc == SQLITE_OK;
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
  logError("the store at '", file_.string(), "' cannot be used; values are kept in memory only and will not be saved");
}

KeyValueStore::~KeyValueStore() {
  if (!pending_.empty() && db_) flush();
  closeDb();
}

void KeyValueStore::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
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
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else {
      sqlite3_busy_timeout(db_, 2000);
      if (loadAll(error)) return true;
    }
    closeDb();
    values_.clear();
    // Only an existing file can be damaged; a new one that fails has another cause.
    if (attempt > 0 || !fs::exists(file_, ec) || !moveAside(error)) {
      logError("cannot open the store '", file_.string(), "': ", error);
      return false;
    }
  }
  return false;
}

bool KeyValueStore::loadAll(std::string& error) {
  // Reading the header (and rolling back what a crash left half-written) happens here.
  if (!exec(db_, "PRAGMA synchronous=FULL", &error)) return false;
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.ok()) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    const char* res = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!res || std::string_view(res) != "ok") {
      error = std::string("integrity check failed: ") + (res ? res : "?");
      return false;
    }
  }
  if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
            &error))
    return false;
  Statement all(db_, "SELECT key, value FROM kv");
  if (!all.ok()) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    auto text = [&](int col) {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), col));
      int n = sqlite3_column_bytes(all.get(), col);
      return std::string(p ? p : "", p ? static_cast<size_t>(n) : 0);
    };
    values_[text(0)] = text(1);
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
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
  values_[k] = std::string(value);
  pending_[std::move(k)] = std::string(value);
}

std::optional<std::string> KeyValueStore::find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string KeyValueStore::get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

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
  if (!exec(db_, "BEGIN IMMEDIATE", &error)) {
    logError("store flush failed: ", error);
    return false;
  }
  bool ok = true;
  {
    Statement put(db_,
                  "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement del(db_, "DELETE FROM kv WHERE key = ?1");
    ok = put.ok() && del.ok();
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      sqlite3_stmt* s = it->second ? put.get() : del.get();
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      Statement& st = it->second ? put : del;
      ok = st.bind(1, it->first) && (!it->second || st.bind(2, *it->second)) && sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) error = sqlite3_errmsg(db_);
  }
  if (ok && !exec(db_, "COMMIT", &error)) ok = false;
  if (!ok) {
    exec(db_, "ROLLBACK");
    logError("store flush failed, changes kept for the next flush: ", error);
    return false;
  }
  pending_.clear();
  return true;
}

}  // namespace eng
