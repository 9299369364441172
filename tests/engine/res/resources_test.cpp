// Resources by path: shared and mutable per path, and never read outside the assets
// folder whatever the path says.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/res/data_dir.h"
#include "engine/res/resources.h"
#include "tests/engine/temp_dir.h"

namespace {

// The caller gets a plain pointer to an object that Resources keeps, so a change made through it
// is seen by whoever asks for the same path next.
TEST(Resources, SamePathGivesTheSameSharedObject) {
  testutil::TempAssets assets;
  eng::Runtime rt;
  assets.write("lang/EN.xml", "<dialogos/>");
  assets.write("notes.txt", "hello");
  eng::TextAsset* en = eng::Resources::text("lang/EN");
  ASSERT_NE(en, nullptr) << "the extension may be left out";
  EXPECT_EQ(en->text, "<dialogos/>");
  EXPECT_EQ(eng::Resources::text("lang/EN"), en);
  en->text = "changed";
  EXPECT_EQ(eng::Resources::text("lang/EN")->text, "changed") << "one mutable object per path";
  EXPECT_EQ(eng::Resources::text("notes.txt")->text, "hello");
  EXPECT_EQ(eng::Resources::text("lang/FR"), nullptr);

  // A new runtime starts from the files again; old handles read as none.
  eng::Ref<eng::TextAsset> handle = en;
  // The pointer en must not be used after this call. The Ref made from it can still be asked, and
  // reads as none.
  eng::Resources::clear();
  EXPECT_FALSE(handle);
  // The changed text lived only in memory, so loading again gives what the file holds.
  EXPECT_EQ(eng::Resources::text("lang/EN")->text, "<dialogos/>");
}

TEST(Resources, PathsThatTryToLeaveTheFolderGiveNoneAndAWarning) {
  // The secret file really exists one level above the assets folder, so a null result for
  // ../secret.txt means the path was refused, not that nothing was there.
  testutil::TempDir outside;
  outside.write("assets/ok.txt", "inside");
  outside.write("secret.txt", "outside");
  // The root is shared by the whole process, so it is remembered here and put back at the end.
  const auto oldRoot = eng::Resources::root();
  eng::Resources::setRoot(outside / "assets");
  eng::Runtime rt;
  const std::string absolute = (outside / "secret.txt").string();
  // The length 20 keeps the zero byte and what follows it in the string: 6 + 1 + 13 characters.
  // Cut at the zero byte, the path would name ok.txt, which exists. A dot part is refused even
  // where it would stay inside the folder.
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"parent", "../secret.txt"},
      {"parent deeper", "lang/../../secret.txt"},
      {"absolute", absolute},
      {"backslash", "..\\secret.txt"},
      {"NUL", std::string("ok.txt\0../secret.txt", 20)},
      {"empty", ""},
      {"dot part", "./ok.txt"},
      {"empty part", "lang//ok.txt"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // A capture for each case, closed before the calls below, makes the count of one belong to
      // this single text() call.
      eng::LogCapture log;
      EXPECT_EQ(eng::Resources::text(c.path), nullptr);
      EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    }
    EXPECT_FALSE(eng::Resources::locate(c.path));
    EXPECT_FALSE(eng::dataFileExists(c.path));
    EXPECT_FALSE(eng::readDataFile(c.path));
  }
  // A plain path still loads, so the refusals above do not come from a wrong root.
  EXPECT_EQ(eng::Resources::text("ok.txt")->text, "inside");
  // Cleared before the root changes back, so that ok.txt from the temporary folder is not handed
  // out later under the same path.
  eng::Resources::clear();
  eng::Resources::setRoot(oldRoot);
}

TEST(DataDirectory, FollowsXdgThenHomeUnlessGiven) {
  // The flag tells a variable that was unset from one set to an empty string, which must be
  // restored differently.
  struct Env {
    const char* name;
    std::string saved;
    bool had;
  } env[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
  // The value is copied because a later setenv may invalidate the pointer that getenv returned.
  for (auto& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;

  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/adventure"},
      {nullptr, "/home/u", "/home/u/.local/share/adventure"},
      {"relative/dir", "/home/u", "/home/u/.local/share/adventure"},  // XDG must be absolute
      {"", "/home/u", "/home/u/.local/share/adventure"},
  };
  for (auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(eng::defaultDataDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    // Expected anew for each case, so the directory has to follow the environment as it is now,
    // not as it was at the first call.
    EXPECT_EQ(eng::dataDirectory(), eng::defaultDataDirectory());
  }
  eng::setDataDirectory("/given/dir");
  EXPECT_EQ(eng::dataDirectory(), std::filesystem::path("/given/dir"));
  // Without this, /given/dir would stay the data directory for tests that run later in the same
  // process.
  eng::setDataDirectory({});
  for (auto& e : env)
    if (e.had) setenv(e.name, e.saved.c_str(), 1);
    else unsetenv(e.name);
}

}  // namespace
