#pragma once
// The folder the game writes to (the store lives there): the one given with
// --data-dir, else $XDG_DATA_HOME/adventure, else ~/.local/share/adventure.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

inline constexpr const char* kDataFolderName = "adventure";

// The data directory in use. Not reset between runtimes: it is launch configuration.
std::filesystem::path dataDirectory();
// An empty path goes back to the default.
void setDataDirectory(std::filesystem::path dir);
// The default from the environment (XDG_DATA_HOME must be absolute to count).
std::filesystem::path defaultDataDirectory();

// Files directly under the data directory, named by outside data: a name that would
// leave the folder gives none (and a warning).
bool dataFileExists(std::string_view name);
std::optional<std::string> readDataFile(std::string_view name);

}  // namespace eng
