/*
 * Finds files under one root folder and keeps each loaded object in a single cache keyed by type
 * and path. A load goes through checkPath, lookup, the type's own loadResource and, on success,
 * keep, which takes ownership; callers hold bare pointers that last until the entry is replaced or
 * cleared. The root and the cache are the shared state, and clear() leaves the root as it was.
 */
#include "engine/res/resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/time/statics.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
#ifdef ASSETS_DIR
const char* const kDefaultRoot = ASSETS_DIR;
#else
const char* const kDefaultRoot = "assets";
#endif

fs::path& rootDir() {
  static fs::path r = kDefaultRoot;
  return r;
}

using Key = std::pair<std::type_index, std::string>;
// The path counts as written: "lang/EN" and "lang/EN.txt" get separate entries even when both read
// the same file.
std::map<Key, std::unique_ptr<Resource>>& cache() {
  static std::map<Key, std::unique_ptr<Resource>> c;
  return c;
}

StaticReset g_resetResources([] { Resources::clear(); });
}  // namespace

const fs::path& Resources::root() { return rootDir(); }
void Resources::setRoot(fs::path dir) { rootDir() = std::move(dir); }

bool Resources::checkPath(std::string_view path, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (path.empty()) return fail("an empty path");
  if (path.find('\0') != std::string_view::npos) return fail("a NUL in the path");
  if (path.find('\\') != std::string_view::npos) return fail("a backslash in the path");
  if (path.front() == '/') return fail("an absolute path");
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2, the
  // size, and finds an empty part.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (part.empty()) return fail("an empty part in the path");
    if (part == "..") return fail("a '..' in the path");
    if (part == ".") return fail("a '.' part in the path");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

void Resources::refused(std::string_view path, const std::string& why) {
  std::string shown;
  for (char c : path) shown += (c == '\0') ? std::string("\\0") : std::string(1, c);
  warnOnce(str("resource-refused:", shown), str("resource path '", shown, "' refused: ", why));
}

std::optional<fs::path> Resources::locate(std::string_view path, std::string_view folder,
                                          std::initializer_list<std::string_view> extensions) {
  std::string why;
  if (!checkPath(path, &why)) {
    refused(path, why);
    return std::nullopt;
  }
  fs::path base = root();
  if (!folder.empty()) base /= fs::path(std::string(folder));
  base /= fs::path(std::string(path));
  std::error_code ec;
  // Only a regular file counts, so a folder named "lang" does not hide "lang.txt"; with the error
  // code, a failed query reads as false instead of throwing.
  if (fs::is_regular_file(base, ec)) return base;
  for (std::string_view ext : extensions) {
    fs::path p = base;
    // Appends rather than replaces: "EN.v2" becomes "EN.v2.txt".
    p += std::string(ext);
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::readFile(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return std::nullopt;  // opens, but reads as nothing
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets only the fail bit of ss, so it comes back as an empty string, not as none.
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

Resource* Resources::lookup(std::type_index type, std::string_view path) {
  auto it = cache().find(Key{type, std::string(path)});
  return it == cache().end() ? nullptr : it->second.get();
}

Resource* Resources::keep(std::type_index type, std::string_view path, std::unique_ptr<Resource> r) {
  r->path_ = std::string(path);
  auto& slot = cache()[Key{type, std::string(path)}];
  slot = std::move(r);
  return slot.get();
}

void Resources::clear() {
  // Resources may free other resources as they go; take the map apart first.
  auto old = std::move(cache());
  // A moved-from map is valid but its content is unspecified, so it is emptied before the
  // destructors run; a nested clear() or lookup() then finds nothing and leaves the old map alone.
  cache().clear();
  old.clear();
}

std::unique_ptr<TextAsset> TextAsset::loadResource(std::string_view path, std::string& error) {
  auto file = Resources::locate(path, {}, {".txt", ".xml", ".json"});
  if (!file) {
    error = str("text resource '", path, "' not found");
    return nullptr;
  }
  auto content = Resources::readFile(*file);
  if (!content) {
    error = str("text resource '", path, "' could not be read");
    return nullptr;
  }
  auto t = std::make_unique<TextAsset>();
  t->text = std::move(*content);
  return t;
}

}  // namespace eng
