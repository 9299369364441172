#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = 600;  // headless runs
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string scene;
  std::string input;
  std::string screenshot;
  bool handheld = false;
  bool fullscreen = false;
  // A new game of the play scene plays its opening scene, which the scene's developer
  // flag (the game controller's debugCutscene) skips.
  bool intro = false;
  // The play scene takes the values stored in the first save slot before its first frame,
  // as a continue does, but without the bed sequence: the player stays where the scene
  // (or --player-at) puts it.
  bool loadSlot = false;
  bool help = false;
  // Where the player stands once the scene is loaded (x, y; the plane is kept).
  std::optional<std::pair<float, float>> playerAt;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
