#pragma once
// The persistent key-value store of strings, on SQLite.
//
//   auto& s = eng::KeyValueStore::shared();   // <data dir>/store.sqlite
//   s.set("savegame1", json);                  // visible to reads at once
//   s.flush();                                 // one transaction: all of it reaches the disk, or none
//
//   eng::StoredValue v = s.read("savegame1");
//   if (v.good()) use(v.text);
//   else if (v.damaged()) showDamaged(v.text);  // the raw text as stored, never handed on as good
//   else /* missing */ ...;
//
// Writes stay in memory until flush() (or the store's orderly close at exit). After a
// flush, a crash at any moment loses nothing that was flushed and never leaves a torn
// value. Flushes go to a write-ahead log beside the file ("<name>-wal", synced at each
// flush), which is folded back into the file when the store closes. Keys and values are UTF-8 (any bytes are kept as they are) and always go to
// SQLite as bound parameters.
//
// Integrity: every value is written with a checksum (CRC-32) of its key and bytes,
// checked when the file is read. A value that fails is "damaged": read() says so and
// keeps its raw text; get() and find() never return it. It stays in the file as it
// is until it is set or removed. Values written before checksums were kept (no
// checksum) read as good.
//
// Opening: one program holds the file at a time (an exclusive lock, kept until the
// store closes). A file that another program holds (a second copy of the game, a
// backup tool) is left untouched: this store then lives in memory only and says so,
// and says again at the first flush that nothing is saved. A file SQLite finds
// corrupt, or a database that is not a store of this form, is moved aside (kept
// byte for byte beside it as "<name>.damaged-<time>", never deleted) with one error
// in the log, and an empty store takes its place. When no file can be used at all,
// the store lives in memory only and says so.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace eng {

// What a read finds under a key.
struct StoredValue {
  enum class State { Missing, Good, Damaged };
  State state = State::Missing;
  // The value when good; the raw text as stored when damaged; empty when missing.
  std::string text;

  bool missing() const { return state == State::Missing; }
  bool good() const { return state == State::Good; }
  bool damaged() const { return state == State::Damaged; }
};

class KeyValueStore {
 public:
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();  // flushes
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The game's store in the data directory, opened on first use. Each new runtime
  // closes it (flushing), so the next use opens it in the data directory of the time.
  static KeyValueStore& shared();
  static void closeShared();
  static constexpr const char* kFileName = "store.sqlite";

  void set(std::string_view key, std::string_view value);
  // Missing, good (with its text) or damaged (with its raw text).
  StoredValue read(std::string_view key) const;
  // The value when good, else the fallback (missing or damaged).
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  // The value when good, else none.
  std::optional<std::string> find(std::string_view key) const;
  // Whether anything is stored under the key, good or damaged.
  bool has(std::string_view key) const;
  // Whether the key was there (a damaged value is removed too).
  bool remove(std::string_view key);
  // Writes every change since the last flush in one transaction. On failure the
  // changes stay pending (and in memory) for the next flush.
  bool flush();

  bool hasUnflushedChanges() const { return !pending_.empty(); }
  // Keys stored, damaged ones included.
  size_t size() const { return values_.size(); }
  // The keys whose values failed their check, in key order.
  std::vector<std::string> damagedKeys() const;
  const std::filesystem::path& file() const { return file_; }
  // False when no file could be used: values live in memory only.
  bool persistent() const { return db_ != nullptr; }
  // True when the file is held by another program (this store is in memory only).
  bool heldElsewhere() const { return heldElsewhere_; }
  // Where a damaged file was moved at open, or empty.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  enum class OpenResult { Ok, Held, Damaged, Failed };
  struct Entry {
    std::string text;
    bool damaged = false;
  };
  bool openFile();
  OpenResult load(std::string& error);
  OpenResult checkSchema(std::string& error);
  void closeDb();
  void useWriteAheadLog();  // after a good open
  bool moveAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  bool heldElsewhere_ = false;
  bool walMode_ = false;
  std::map<std::string, Entry, std::less<>> values_;
  // Changes since the last flush: a value, or none for a removal.
  std::map<std::string, std::optional<std::string>, std::less<>> pending_;
};

}  // namespace eng
