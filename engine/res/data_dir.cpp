/*
 * Settles which folder the game writes to and turns names from outside into paths inside it. A
 * folder that has been set wins; while none is set, the environment is read again on each request.
 * The file lookup and the read share one name check, made before the disk is touched.
 */
#include "engine/res/data_dir.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/res/resources.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
fs::path& chosenDir() {
  static fs::path dir;
  return dir;
}
}  // namespace

fs::path defaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is passed over: XDG_DATA_HOME=data falls through to HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / kDataFolderName;
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "share" / kDataFolderName;
  // dataDirectory can come here on every call, hence a warning given once.
  warnOnce("data-dir-no-home", "neither XDG_DATA_HOME nor HOME is set; saving under ./adventure-data");
  return fs::current_path() / "adventure-data";
}

fs::path dataDirectory() {
  const fs::path& d = chosenDir();
  return d.empty() ? defaultDataDirectory() : d;
}

void setDataDirectory(fs::path dir) { chosenDir() = std::move(dir); }

namespace {
std::optional<fs::path> dataFile(std::string_view name) {
  std::string why;
  if (!Resources::checkPath(name, &why)) {
    logWarning("data file name refused: ", why);
    return std::nullopt;
  }
  return dataDirectory() / fs::path(std::string(name));
}
}  // namespace

bool dataFileExists(std::string_view name) {
  auto p = dataFile(name);
  // With an error code passed, a failed lookup counts as no file instead of throwing.
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> readDataFile(std::string_view name) {
  auto p = dataFile(name);
  if (!p) return std::nullopt;
  return Resources::readFile(*p);
}

}  // namespace eng
