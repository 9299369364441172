#include "engine/assets/asset_file.h"

#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/time/statics.h"

#ifndef ASSETS_DIR
#define ASSETS_DIR "assets"
#endif

namespace eng::assetfile {
namespace {
std::string& rootRef() {
  static std::string r = ASSETS_DIR;
  return r;
}
const StaticReset resetRoot([] { rootRef() = ASSETS_DIR; });
}  // namespace

const std::string& root() { return rootRef(); }
void setRoot(std::string dir) { rootRef() = std::move(dir); }

bool isSafeRelativePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  if (p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool readFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = str("cannot open '", path, "'");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = str("cannot read '", path, "'");
    return false;
  }
  out = ss.str();
  return true;
}

bool readText(std::string_view relative, std::string& out, std::string& error) {
  if (!isSafeRelativePath(relative)) {
    error = str("'", relative, "' is not a path inside the assets folder");
    return false;
  }
  return readFile(str(root(), "/", relative), out, error);
}

}  // namespace eng::assetfile
