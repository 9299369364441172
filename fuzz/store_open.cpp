// The store opening any file: it opens it, keeps it aside, or runs in memory only, and
// in every case reads without crashing, never hands on a damaged value as good, and
// keeps what it was told to flush.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/store/store.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  namespace fs = std::filesystem;
  // A folder of this process's own, removed at exit.
  static const struct Dir {
    fs::path path;
    Dir() {
      std::string tmpl = (fs::temp_directory_path() / "store-fuzz-XXXXXX").string();
      FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
      path = tmpl;
    }
    ~Dir() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } scratch;
  const fs::path& dir = scratch.path;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path file = dir / "store.sqlite";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    eng::KeyValueStore s(file);
    for (const std::string& k : s.damagedKeys()) {
      FUZZ_CHECK(s.read(k).damaged());
      FUZZ_CHECK(!s.find(k));
      FUZZ_CHECK(s.get(k, "fallback") == "fallback");
    }
    if (!s.movedAside().empty()) {
      std::ifstream in(s.movedAside(), std::ios::binary);
      const std::string kept((std::istreambuf_iterator<char>(in)), {});
      FUZZ_CHECK(kept == fuzz::text(data, size));  // kept byte for byte
    }
    (void)s.get("savegame1");
    s.set("fuzz", "written");
    if (!s.persistent()) return 0;
    FUZZ_CHECK(s.flush());
  }
  eng::KeyValueStore again(file);
  FUZZ_CHECK(again.get("fuzz") == "written");
  return 0;
}
