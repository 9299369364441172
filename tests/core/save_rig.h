#pragma once
// For tests of the save slots: a data directory of the test's own (the store lives
// there while it does) and the stored values, read and written directly.
#include <fstream>
#include <string>

#include "engine/res/data_dir.h"
#include "engine/store/store.h"
#include "tests/engine/temp_dir.h"

namespace testutil {

class TempDataDir : public TempDir {
 public:
  TempDataDir() : before_(eng::dataDirectory()) { eng::setDataDirectory(path()); }
  ~TempDataDir() {
    eng::KeyValueStore::closeShared();
    eng::setDataDirectory(before_);
  }
  std::filesystem::path storeFile() const { return path() / eng::KeyValueStore::kFileName; }

 private:
  std::filesystem::path before_;
};

inline eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }

inline void storeValue(const std::string& key, const std::string& text) {
  store().set(key, text);
  store().flush();
}

// Stores a value and then changes one of its bytes in the file, so that it fails the
// store's check when the store opens again. The text must be long enough to be found.
inline void storeDamaged(const TempDataDir& data, const std::string& key, const std::string& text) {
  storeValue(key, text);
  eng::KeyValueStore::closeShared();
  std::string bytes = readAll(data.storeFile());
  const size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos) << "the value is not in the file as it is";
  bytes[at + text.size() / 2] = static_cast<char>(bytes[at + text.size() / 2] ^ 0x20);
  std::ofstream(data.storeFile(), std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_TRUE(store().read(key).damaged());
}

}  // namespace testutil
