/*
 * Checks the command line at two levels: app::parseOptions directly, by its error text and the
 * values it returns, and then the game executable through the shell, by its exit code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/options.h"

TEST(CommandLine, ParsesAndRejects) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // Looked for only in rejected cases; accepted ones leave it empty.
    const char* errorPart;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "600", "--seed", "7"}, true, ""},
      {{"--frames", "-3"}, false, "--frames"},
      {{"--frames", "ten"}, false, "--frames"},
      {{"--frames"}, false, "needs a value"},
      {{"--seed", "1.5"}, false, "--seed"},
      {{"--bogus"}, false, "unknown option '--bogus'"},
      {{"--scene", "--headless"}, false, "needs a value"},
      {{"--player-at", "88,0.75"}, true, ""},
      {{"--player-at", "-3.5,2"}, true, ""},
      {{"--player-at", "88"}, false, "--player-at"},
      {{"--player-at", "88,x"}, false, "--player-at"},
      {{"--player-at", "nan,1"}, false, "--player-at"},
  };
  for (const auto& c : cases) {
    auto r = app::parseOptions(c.args);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
  }
  auto good = app::parseOptions({"--headless", "--frames", "600", "--seed", "7"}).options;
  EXPECT_TRUE(good.headless);
  EXPECT_EQ(good.frames, 600);
  // An absent seed reads as 0 here and fails against 7.
  EXPECT_EQ(good.seed.value_or(0), 7u);
  EXPECT_FALSE(good.playerAt);
  auto at = app::parseOptions({"--player-at", "-3.5,2"}).options.playerAt;
  // Stops the test before the empty optional would be dereferenced.
  ASSERT_TRUE(at);
  EXPECT_FLOAT_EQ(at->first, -3.5f);
  EXPECT_FLOAT_EQ(at->second, 2.0f);
  EXPECT_FALSE(good.intro);
  EXPECT_TRUE(app::parseOptions({"--headless", "--intro"}).options.intro);
  EXPECT_FALSE(good.loadSlot);
  EXPECT_TRUE(app::parseOptions({"--headless", "--scene", "game", "--load-slot"}).options.loadSlot);
}

TEST(CommandLine, GameExitsTwoOnABadFlagAndRunsHeadless) {
  const std::string exe = GAME_EXE;
  // std::system returns a wait status, so WEXITSTATUS takes the exit code out of it. The
  // redirection keeps the game's own output out of the test log.
  EXPECT_EQ(WEXITSTATUS(std::system((exe + " --frames x >/dev/null 2>&1").c_str())), 2);
  EXPECT_EQ(WEXITSTATUS(std::system((exe + " --headless --frames 600 >/dev/null 2>&1").c_str())), 0);
}
