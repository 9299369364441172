// The key-value store: values survive a reopen, a crash keeps exactly what was
// flushed, a damaged file is kept aside, and any text is a fine key or value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/engine.h"
#include "engine/res/data_dir.h"
#include "engine/store/store.h"
#include "tests/engine/temp_dir.h"

namespace {

using eng::KeyValueStore;

TEST(Store, ValuesSurviveAReopenAndOnlyFlushedRemovalsStick) {
  testutil::TempDir dir;
  const auto file = dir / "store.sqlite";
  {
    KeyValueStore s(file);
    EXPECT_TRUE(s.persistent());
    s.set("savegame1", "{\"level\":3}");
    s.set("lang", "x");
    EXPECT_EQ(s.get("savegame1"), "{\"level\":3}") << "visible at once";
    EXPECT_TRUE(s.hasUnflushedChanges());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.hasUnflushedChanges());
    s.set("lang", "y");  // not flushed: the orderly close writes it
  }
  {
    KeyValueStore s(file);
    EXPECT_EQ(s.get("savegame1"), "{\"level\":3}");
    EXPECT_EQ(s.get("lang"), "y");
    EXPECT_EQ(s.get("absent", "fallback"), "fallback");
    EXPECT_FALSE(s.has("absent"));
    EXPECT_TRUE(s.remove("lang"));
    EXPECT_FALSE(s.remove("lang"));
    EXPECT_FALSE(s.has("lang"));
    EXPECT_TRUE(s.flush());
  }
  KeyValueStore s(file);
  EXPECT_FALSE(s.has("lang"));
  EXPECT_EQ(s.size(), 1u);
}

TEST(Store, AnyTextIsAKeyOrValue) {
  testutil::TempDir dir;
  const std::vector<std::string> texts = {
      "it's",
      "\"quoted\"",
      "a'; DROP TABLE kv; --",
      "Robert'); DELETE FROM kv WHERE ('1'='1",
      "中文 (简体)",
      "русский 한국어 日本語 português",
      "🎮",
      "",
      std::string("nul\0inside", 10),
      "percent %s %d ?1 :name",
  };
  {
    KeyValueStore s(dir / "store.sqlite");
    for (const std::string& t : texts) s.set(t, "value of " + t);
    EXPECT_TRUE(s.flush());
  }
  KeyValueStore s(dir / "store.sqlite");
  EXPECT_EQ(s.size(), texts.size());
  for (const std::string& t : texts) EXPECT_EQ(s.get(t, "<missing>"), "value of " + t) << t;
}

// The child writes and flushes in a loop; the parent kills it at random moments.
// Each round is one transaction: a, b and round all from one iteration, and "dirty",
// written before and removed before each flush, never reaches the disk.
[[noreturn]] void writerLoop(const std::filesystem::path& file, int reportFd) {
  KeyValueStore s(file);
  int i = static_cast<int>(std::stoi(s.get("round", "0")));
  const std::string filler(20000, 'v');
  for (;;) {
    ++i;
    s.set("dirty", std::to_string(i));
    const std::string v = std::to_string(i) + ":" + filler + ":" + std::to_string(i);
    s.set("a", v);
    s.set("b", v);
    s.set("round", std::to_string(i));
    s.remove("dirty");
    if (!s.flush()) _exit(3);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

TEST(Store, AKillAtAnyMomentKeepsExactlyWhatWasFlushedAndNothingTorn) {
  testutil::TempDir dir;
  const auto file = dir / "store.sqlite";
  std::mt19937 rng(12345);
  int lastReported = 0;
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writerLoop(file, fds[1]);
    }
    close(fds[1]);
    // Let it get a few flushes in, then kill it somewhere in the middle of one.
    const int flushes = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flushes; ++k) {
      int n = 0;
      ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
      lastReported = n;
    }
    usleep(static_cast<useconds_t>(rng() % 3000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    int n;
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastReported = n;
    close(fds[0]);

    KeyValueStore s(file);
    ASSERT_TRUE(s.persistent());
    EXPECT_TRUE(s.movedAside().empty());
    const int stored = std::stoi(s.get("round", "0"));
    EXPECT_GE(stored, lastReported) << "a reported flush was lost";
    EXPECT_LE(stored, lastReported + 1) << "more than the flush under way";
    const std::string expect = std::to_string(stored) + ":" + std::string(20000, 'v') + ":" + std::to_string(stored);
    EXPECT_EQ(s.get("a"), expect) << "torn or mixed value";
    EXPECT_EQ(s.get("b"), expect);
    EXPECT_FALSE(s.has("dirty")) << "an unflushed write reached the disk";
    lastReported = stored;
  }
}

TEST(Store, ADamagedFileIsKeptAsideAndAnEmptyStoreTakesItsPlace) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  } cases[] = {
      {"not a database", [](const std::filesystem::path& f) { std::ofstream(f) << "this is not a database"; }},
      {"header overwritten",
       [](const std::filesystem::path& f) {
         {
           KeyValueStore s(f);
           for (int i = 0; i < 200; ++i) s.set("k" + std::to_string(i), std::string(100, 'x'));
         }
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(0);
         io << "garbage garbage garbage garbage";
       }},
      {"pages cut off",
       [](const std::filesystem::path& f) {
         {
           KeyValueStore s(f);
           for (int i = 0; i < 400; ++i) s.set("k" + std::to_string(i), std::string(300, 'y'));
         }
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2 + 100);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const auto file = dir / "store.sqlite";
    c.damage(file);
    const std::string damagedBytes = testutil::readAll(file);
    eng::LogCapture log;
    KeyValueStore s(file);
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.size(), 0u);
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_EQ(testutil::readAll(s.movedAside()), damagedBytes) << "kept as it was";
    EXPECT_TRUE(log.contains("kept as")) << "a clear message";
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    s.set("fresh", "1");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(KeyValueStore(file).get("fresh"), "1");
  }
}

TEST(Store, WithoutAUsableFolderItKeepsValuesInMemoryAndSaysSo) {
  testutil::TempDir dir;
  dir.write("blocker", "a file where the folder should be");
  eng::LogCapture log;
  KeyValueStore s(dir / "blocker" / "store.sqlite");
  EXPECT_FALSE(s.persistent());
  EXPECT_GE(log.count(eng::LogLevel::Error), 1);
  s.set("k", "v");
  EXPECT_EQ(s.get("k"), "v");
  EXPECT_FALSE(s.flush());
}

TEST(Store, TheSharedStoreLivesInTheDataDirectoryAndClosesWithEachRuntime) {
  testutil::TempDir dir;
  eng::setDataDirectory(dir.path());
  {
    eng::Runtime rt;
    KeyValueStore::shared().set("savegame2", "slot");
    EXPECT_EQ(KeyValueStore::shared().file(), dir / "store.sqlite");
  }
  eng::Runtime next;  // closes (and so flushes) the previous one
  EXPECT_EQ(KeyValueStore(dir / "store.sqlite").get("savegame2"), "slot");
  KeyValueStore::closeShared();
  eng::setDataDirectory({});
}

}  // namespace
