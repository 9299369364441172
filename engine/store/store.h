#pragma once
// The persistent key-value store of strings, on SQLite.
//
//   auto& s = eng::KeyValueStore::shared();   // <data dir>/store.sqlite
//   s.set("savegame1", json);                  // visible to get() at once
//   s.flush();                                 // one transaction: all of it reaches the disk, or none
//
// Writes stay in memory until flush() (or the store's orderly close at exit). After a
// flush, a crash at any moment loses nothing that was flushed and never leaves a torn
// value. Keys and values are UTF-8 (any bytes are kept as they are) and always go to
// SQLite as bound parameters. A file that cannot be opened or read is moved aside
// (kept beside it as "<name>.damaged-<time>", never deleted) with an error in the log,
// and an empty store takes its place; when even that fails, the store lives in memory
// only and says so.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace eng {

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
  // The value, or the fallback when the key is absent.
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  std::optional<std::string> find(std::string_view key) const;
  bool has(std::string_view key) const;
  // Whether the key was there.
  bool remove(std::string_view key);
  // Writes every change since the last flush in one transaction. On failure the
  // changes stay pending (and in memory) for the next flush.
  bool flush();

  bool hasUnflushedChanges() const { return !pending_.empty(); }
  size_t size() const { return values_.size(); }
  const std::filesystem::path& file() const { return file_; }
  // False when no file could be used: values live in memory only.
  bool persistent() const { return db_ != nullptr; }
  // Where a damaged file was moved at open, or empty.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  bool openFile();
  bool loadAll(std::string& error);
  void closeDb();
  bool moveAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::string, std::less<>> values_;
  // Changes since the last flush: a value, or none for a removal.
  std::map<std::string, std::optional<std::string>, std::less<>> pending_;
};

}  // namespace eng
