/*
 * Parses the command line and hands it to the headless or the windowed run, whose result becomes
 * the exit code; errors win over --help and return 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/window.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "game: %s\n%s", parsed.error.c_str(), app::usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", app::usage().c_str());
    return 0;
  }
  if (parsed.options.headless) return app::runHeadless(parsed.options);
  return app::runWindow(parsed.options);
}
