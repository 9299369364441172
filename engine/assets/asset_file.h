#pragma once
// Reads text files under the assets folder by a relative path ("animators/player.json").
//
// A small stand-in for the resource loader: the path must stay inside the assets folder
// (no absolute paths, no "..", no backslashes), so a name from outside never reaches
// another file. The root is the build's ASSETS_DIR; tests may point it elsewhere.
#include <string>
#include <string_view>

namespace eng::assetfile {

const std::string& root();
// Until the next runtime is created (statics reset).
void setRoot(std::string dir);

// Whether a relative path is acceptable (see above).
bool isSafeRelativePath(std::string_view relative);

// Reads the whole file; on failure returns false and says why in error.
bool readText(std::string_view relative, std::string& out, std::string& error);
// The same for a path outside the assets folder (command-line files, test data).
bool readFile(const std::string& path, std::string& out, std::string& error);

}  // namespace eng::assetfile
