/*
 * Turns the command line into Options, stopping at the first problem with a message in the
 * result's error field. When an option is repeated, the last value wins.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {
// The whole text must be a number that fits T: "12" passes, while "12x", an empty text, a leading
// space or a leading plus sign fail.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && !s.empty();
}
}  // namespace

std::string usage() {
  return "usage: game [--fullscreen] [--handheld] [--intro] [--data-dir DIR] [--scene NAME]\n"
         "       game --headless [--frames N] [--input FILE] [--scene NAME] [--data-dir DIR]\n"
         "            [--seed S] [--screenshot FILE] [--handheld] [--intro] [--load-slot]\n"
         "--intro: a new game of the play scene opens with its opening scene\n"
         "--load-slot: the play scene starts with the first save slot's values, the player where the scene puts it\n"
         "--player-at X,Y puts the player there once the scene is loaded (both kinds of run)\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // Another option is not taken as a value, so "--scene --headless" is an error. A single dash
      // is accepted, which lets "--player-at -3,2" through.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs a value";
        return false;
      }
      // Moves the loop's own index, so the value is not parsed again as an option.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--handheld") o.handheld = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--intro") o.intro = true;
    else if (a == "--load-slot") o.loadSlot = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frames") {
      if (!value(v)) return r;
      if (!parseNumber(v, o.frames) || o.frames < 0) {
        r.error = "--frames takes a whole number of frames, not '" + v + "'";
        return r;
      }
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!value(v)) return r;
      if (!parseNumber(v, s)) {
        r.error = "--seed takes a non-negative whole number, not '" + v + "'";
        return r;
      }
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--input") {
      if (!value(o.input)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--player-at") {
      if (!value(v)) return r;
      const size_t comma = v.find(',');
      float x = 0, y = 0;
      // Splits at the first comma: "3.5,-2" gives x 3.5 and y -2, while "1,2,3" fails because
      // "2,3" is not a number. from_chars also accepts "inf" and "nan", hence the finite checks.
      if (comma == std::string::npos || !parseNumber(v.substr(0, comma), x) || !parseNumber(v.substr(comma + 1), y) ||
          !std::isfinite(x) || !std::isfinite(y)) {
        r.error = "--player-at takes X,Y in world units, not '" + v + "'";
        return r;
      }
      o.playerAt = std::make_pair(x, y);
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  return r;
}

}  // namespace app
