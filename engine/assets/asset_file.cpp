/*
 * Reads whole files into strings, either at a given path or at a relative one below the assets
 * root. A relative path is checked before it is joined to the root. The root follows the resource
 * loader unless an override is set, and a statics reset clears that override.
 */
#include "engine/assets/asset_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/res/resources.h"
#include "engine/time/statics.h"

namespace eng::assetfile {
namespace {
// Empty: follow the resource loader's assets folder.
std::string& overrideRef() {
  static std::string r;
  return r;
}
const StaticReset resetRoot([] { overrideRef().clear(); });
}  // namespace

const std::string& root() {
  static std::string current;
  // Worked out anew at each call into one shared string, so a reference kept by a caller changes
  // with the next call.
  current = overrideRef().empty() ? Resources::root().string() : overrideRef();
  return current;
}
void setRoot(std::string dir) { overrideRef() = std::move(dir); }

bool isSafeRelativePath(std::string_view p) {
  // The resource loader's rule, and no drive or scheme separators either.
  return p.find(':') == std::string_view::npos && Resources::checkPath(p);
}

bool readFile(const std::string& path, std::string& out, std::string& error) {
  std::error_code ec;
  // Some platforms let a folder be opened as a stream, so it is ruled out first. With the error
  // code a missing path does not throw and fails at the open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = str("'", path, "' is a folder, not a file");
    return false;
  }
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
