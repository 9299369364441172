// The key-value store: values survive a reopen, a crash keeps exactly what was
// flushed, a file held by another program is left alone, a damaged file or value is
// kept and reported (never read as good), and any text is a fine key or value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

#include "engine/engine.h"
#include "engine/res/data_dir.h"
#include "engine/store/store.h"
#include "tests/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;
using eng::StoredValue;

// Three stores take turns on one file. Each block closes its store before the next one opens it,
// so a later block reads what reached the disk.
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
    EXPECT_TRUE(s.read("absent").missing());
    EXPECT_FALSE(s.has("absent"));
    EXPECT_TRUE(s.remove("lang"));
    EXPECT_FALSE(s.remove("lang"));
    EXPECT_FALSE(s.has("lang"));
    EXPECT_TRUE(s.flush());
  }
  KeyValueStore s(file);
  EXPECT_FALSE(s.has("lang"));
  EXPECT_EQ(s.size(), 1u);
  EXPECT_TRUE(s.read("savegame1").good());
}

TEST(Store, AnyTextIsAKeyOrValue) {
  testutil::TempDir dir;
  // The explicit length of 10 (3 + 1 + 6) carries the NUL byte into the string; built from the
  // literal alone it would end at "nul".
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
      "\xff\xfe not UTF-8",
  };
  {
    KeyValueStore s(dir / "store.sqlite");
    for (const std::string& t : texts) s.set(t, "value of " + t);
    EXPECT_TRUE(s.flush());
  }
  KeyValueStore s(dir / "store.sqlite");
  EXPECT_EQ(s.size(), texts.size());
  EXPECT_TRUE(s.damagedKeys().empty()) << "every checksum holds";
  for (const std::string& t : texts) EXPECT_EQ(s.get(t, "<missing>"), "value of " + t) << t;
}

// ---- a table of files as a new user's machine may hold them ----

// Long enough to end on an overflow page at the end of the file.
const std::string kSlot = std::string(6000, 's') + "|slot-end";
const std::string kLang = "{\"idioma\":\"EN\"}";

// The store closes on return, so callers may damage the bytes of a finished file. kSlot is 6009
// bytes long.
void writeHealthy(const fs::path& f) {
  KeyValueStore s(f);
  s.set("savegame1", kSlot);
  s.set("lang", kLang);
  ASSERT_TRUE(s.flush());
}

// A database made with SQLite directly.
void sqliteFile(const fs::path& f, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
  for (const std::string& sql : statements) EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Flips one bit of the byte at offset from the first place where the text occurs. For a letter,
// 0x20 swaps the case: offset 2 in "slot-end" turns o into O. No store may have the file open
// meanwhile, since the whole file is rewritten.
void flipByteOf(const fs::path& f, const std::string& inside, size_t offset) {
  std::string bytes = testutil::readAll(f);
  size_t at = bytes.find(inside);
  ASSERT_NE(at, std::string::npos);
  bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x20);
  std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
}

// A second process that opens the store and holds it until told to write a value,
// flush and end.
class OtherCopy {
 public:
  // Returns only after the child has reported on its open, so a store opened next by the caller
  // meets a file already held. One pipe carries that report (y or n), the other the later order to
  // write.
  explicit OtherCopy(const fs::path& f) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) ADD_FAILURE() << "pipe";
    // The caller must have no store open here: an SQLite connection must not be carried over a
    // fork.
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      eng::setStderrEnabled(false);
      // Exit codes: 0 the flush succeeded, 1 no order came, 3 the flush failed, 4 the report could
      // not be sent.
      int code = 1;
      {
        KeyValueStore s(f);
        char c = s.persistent() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(4);
        if (read(go[0], &c, 1) == 1) {
          s.set("fromTheFirstCopy", "kept");
          code = s.flush() ? 0 : 3;
        }
      }
      // _exit keeps the child from running the test program's own exit work. It runs no
      // destructors either, so the store has its own block, which closes it first.
      _exit(code);
    }
    // Unless the parent drops its copy of the sending end, a child that dies early would leave the
    // read below waiting forever.
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'y') ADD_FAILURE() << "the first copy could not open the store";
    close(ready[0]);
  }
  // Lets it write and end; true when its flush succeeded.
  bool finish() {
    if (pid_ <= 0) return false;
    char c = 'g';
    if (write(go_, &c, 1) != 1) return false;
    close(go_);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as reaped, so the destructor does not signal a process id that may belong to
    // another process by then.
    pid_ = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~OtherCopy() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
  int go_ = -1;
};

// Picks the checks for a case. Opens and ReadAsBefore share theirs while the store is open, but of
// the two just Opens must also leave the file's bytes unchanged. MemoryOnly leaves the file to its
// holder, MovedAside starts an empty store in its place, and ValueDamaged loses one value and
// keeps the rest.
enum class Outcome { Opens, MemoryOnly, MovedAside, ValueDamaged, ReadAsBefore };

TEST(Store, EachKindOfFileOpensOrIsKeptAndReportedAndNoBytesAreLost) {
  struct Case {
    const char* what;
    // Prepares the file; what it returns lives while the store is opened.
    std::function<std::shared_ptr<void>(const fs::path&)> make;
    Outcome outcome;
    const char* message;  // in the one error line, where there is one
  } cases[] = {
      {"healthy", [](const fs::path& f) { writeHealthy(f); return std::shared_ptr<void>(); }, Outcome::Opens, nullptr},
      {"held by another program",
       [](const fs::path& f) {
         writeHealthy(f);
         // The cast to void keeps the deleter, so letting go of the holder still runs the
         // OtherCopy destructor.
         return std::static_pointer_cast<void>(std::make_shared<OtherCopy>(f));
       },
       Outcome::MemoryOnly, "in use by another program"},
      {"a database with the wrong table",
       [](const fs::path& f) {
         sqliteFile(f, {"CREATE TABLE kv (k TEXT, v TEXT)", "INSERT INTO kv VALUES ('savegame1', 'x')"});
         return std::shared_ptr<void>();
       },
       Outcome::MovedAside, "not a store"},
      {"a database of something else",
       [](const fs::path& f) {
         sqliteFile(f, {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('keep me')"});
         return std::shared_ptr<void>();
       },
       Outcome::MovedAside, "not a store"},
      {"not a database",
       [](const fs::path& f) {
         std::ofstream(f) << "this is not a database";
         return std::shared_ptr<void>();
       },
       Outcome::MovedAside, "kept as"},
      {"header overwritten",
       [](const fs::path& f) {
         writeHealthy(f);
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(0);
         io << "garbage garbage garbage garbage";
         return std::shared_ptr<void>();
       },
       Outcome::MovedAside, "kept as"},
      {"truncated: half of it",
       [](const fs::path& f) {
         {
           KeyValueStore s(f);
           for (int i = 0; i < 400; ++i) s.set("k" + std::to_string(i), std::string(300, 'y'));
         }
         // The 100 extra bytes put the cut inside a page, not on a page boundary.
         fs::resize_file(f, fs::file_size(f) / 2 + 100);
         return std::shared_ptr<void>();
       },
       Outcome::MovedAside, "kept as"},
      {"truncated inside its last value",
       [](const fs::path& f) {
         writeHealthy(f);
         const size_t end = testutil::readAll(f).find("slot-end");
         // Makes sure that the cut below takes just the file's last bytes. With the marker any
         // earlier, whole pages could go and the case would test something else.
         EXPECT_GT(end + 1024, fs::file_size(f)) << "the value ends in the last KiB";
         fs::resize_file(f, end + 2);
         return std::shared_ptr<void>();
       },
       Outcome::ValueDamaged, "damaged"},
      {"one byte flipped in a value",
       [](const fs::path& f) {
         writeHealthy(f);
         flipByteOf(f, "slot-end", 2);
         return std::shared_ptr<void>();
       },
       Outcome::ValueDamaged, "'savegame1' fails its check"},
      {"old values without checksums",
       [](const fs::path& f) {
         sqliteFile(f, {"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                        "INSERT INTO kv VALUES ('savegame1', '" + kSlot + "'), ('lang', '" + kLang + "')"});
         return std::shared_ptr<void>();
       },
       Outcome::ReadAsBefore, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::TempDir dir;
    const auto file = dir / "store.sqlite";
    std::shared_ptr<void> holder = c.make(file);
    // Read after make() has returned, so for the held file it includes whatever the other process
    // changed on opening it.
    const std::string before = testutil::readAll(file);
    eng::LogCapture log;
    {
      KeyValueStore s(file);
      const int errors = log.count(eng::LogLevel::Error);
      if (c.message) {
        EXPECT_EQ(errors, 1) << "one clear message";
        EXPECT_TRUE(log.contains(c.message));
      } else {
        EXPECT_EQ(errors, 0);
      }
      switch (c.outcome) {
        case Outcome::Opens:
        case Outcome::ReadAsBefore:
          EXPECT_TRUE(s.persistent());
          EXPECT_TRUE(s.movedAside().empty());
          EXPECT_TRUE(s.read("savegame1").good());
          EXPECT_EQ(s.get("savegame1"), kSlot);
          EXPECT_EQ(s.get("lang"), kLang);
          break;
        case Outcome::MemoryOnly: {
          EXPECT_FALSE(s.persistent());
          EXPECT_TRUE(s.heldElsewhere());
          EXPECT_TRUE(s.movedAside().empty());
          s.set("fromTheSecondCopy", "lost");
          EXPECT_EQ(s.get("fromTheSecondCopy"), "lost") << "works in memory";
          EXPECT_FALSE(s.flush());
          EXPECT_TRUE(log.contains("changes are not saved"));
          // Has to come before finish(), which makes the other process write to this very file.
          EXPECT_EQ(testutil::readAll(file), before) << "the other program's file is untouched";
          auto* other = static_cast<OtherCopy*>(holder.get());
          EXPECT_TRUE(other->finish()) << "the first copy goes on saving";
          break;
        }
        case Outcome::MovedAside:
          EXPECT_TRUE(s.persistent());
          EXPECT_EQ(s.size(), 0u);
          ASSERT_FALSE(s.movedAside().empty());
          EXPECT_EQ(testutil::readAll(s.movedAside()), before) << "kept byte for byte";
          s.set("fresh", "1");
          EXPECT_TRUE(s.flush());
          break;
        case Outcome::ValueDamaged: {
          EXPECT_TRUE(s.persistent());
          EXPECT_TRUE(s.movedAside().empty());
          // One damaged value as each call shows it: read() gives the raw text and the flag, get()
          // the fallback, find() nothing, while has() and damagedKeys() still know the key.
          const StoredValue v = s.read("savegame1");
          EXPECT_TRUE(v.damaged());
          EXPECT_NE(v.text, kSlot) << "its raw text, as stored";
          EXPECT_EQ(v.text.size(), kSlot.size());
          EXPECT_EQ(s.get("savegame1", "fallback"), "fallback") << "never handed on as good";
          EXPECT_FALSE(s.find("savegame1"));
          EXPECT_TRUE(s.has("savegame1"));
          EXPECT_EQ(s.damagedKeys(), std::vector<std::string>{"savegame1"});
          EXPECT_EQ(s.get("lang"), kLang) << "the other values are fine";
          break;
        }
      }
    }
    // Compared once the store has closed, so a write on closing would show too. The held and the
    // moved files have new content by now, and the file without checksums is not held to this.
    if (c.outcome == Outcome::ValueDamaged || c.outcome == Outcome::Opens) {
      EXPECT_EQ(testutil::readAll(file), before) << "opening wrote nothing";
    }
    KeyValueStore again(file);
    EXPECT_TRUE(again.persistent());
    switch (c.outcome) {
      case Outcome::MemoryOnly:
        EXPECT_EQ(again.get("fromTheFirstCopy"), "kept");
        EXPECT_FALSE(again.has("fromTheSecondCopy"));
        EXPECT_EQ(again.get("savegame1"), kSlot);
        break;
      case Outcome::MovedAside: EXPECT_EQ(again.get("fresh"), "1"); break;
      case Outcome::ValueDamaged: EXPECT_TRUE(again.read("savegame1").damaged()) << "kept until replaced"; break;
      default: EXPECT_EQ(again.get("savegame1"), kSlot);
    }
  }
}

TEST(Store, ADamagedValueIsReplacedByTheNextWriteAndOldValuesTakeChecksumsWhenWritten) {
  testutil::TempDir dir;
  const auto file = dir / "store.sqlite";
  writeHealthy(file);
  flipByteOf(file, "slot-end", 0);
  {
    KeyValueStore s(file);
    ASSERT_TRUE(s.read("savegame1").damaged());
    s.set("savegame1", "new");
    EXPECT_TRUE(s.read("savegame1").good());
  }
  EXPECT_EQ(KeyValueStore(file).get("savegame1"), "new");

  const auto old = dir / "old.sqlite";
  sqliteFile(old, {"CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                   "INSERT INTO kv VALUES ('a', 'old a'), ('b', 'old b')"});
  {
    KeyValueStore s(old);
    // Closing the block flushes this one value and leaves b untouched, so below the same damage
    // meets one value with a checksum and one without.
    s.set("a", "new a");
  }
  flipByteOf(old, "new a", 4);
  flipByteOf(old, "old b", 4);
  KeyValueStore s(old);
  EXPECT_TRUE(s.read("a").damaged()) << "a value written now carries its checksum";
  // What was written before checksums has none to check: it reads as it is.
  EXPECT_EQ(s.get("b"), "old B");
}

// The child writes and flushes in a loop; the parent kills it at random moments.
// Each round is one transaction: a, b and round all from one iteration, and "dirty",
// written before and removed before each flush, never reaches the disk.
[[noreturn]] void writerLoop(const fs::path& file, int reportFd) {
  eng::setStderrEnabled(false);
  KeyValueStore s(file);
  if (!s.persistent()) _exit(5);
  // Goes on from the stored round, so the numbers keep rising over all kills and the parent can
  // compare them.
  int i = static_cast<int>(std::stoi(s.get("round", "0")));
  // Makes each value span several pages; with the number at both ends, a half-written one cannot
  // look whole.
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
    // Reports after the flush, so a number the parent has read must be on the disk. A kill between
    // the two leaves one flush stored but unreported.
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

TEST(Store, AKillAtAnyMomentKeepsExactlyWhatWasFlushedAndNothingTorn) {
  constexpr int kKills = 220;
  testutil::TempDir dir;
  const auto file = dir / "store.sqlite";
  // A fixed seed repeats the same waits and delays in each run; where a kill lands still depends
  // on timing.
  std::mt19937 rng(12345);
  int lastReported = 0, flushesSeen = 0;
  // Kills land anywhere from the open (and its recovery after the last kill) to the
  // middle of the third flush.
  auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writerLoop(file, fds[1]);
    }
    // Needed for the drain loop below to end: the read sees end of file only when no process holds
    // the sending end.
    close(fds[1]);
    const int flushes = static_cast<int>(rng() % 3);
    for (int k = 0; k < flushes; ++k) {
      int n = 0;
      ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
      lastReported = n;
      ++flushesSeen;
    }
    usleep(static_cast<useconds_t>(rng() % 4000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The writer never returns by itself, so a normal exit means one of its error codes 3, 4 or 5.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    int n;
    // Takes the reports still in the pipe. Left out, lastReported would lag and the upper bound
    // below could fail for no reason.
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
      lastReported = n;
      ++flushesSeen;
    }
    close(fds[0]);

    KeyValueStore s(file);
    ASSERT_TRUE(s.persistent());
    ASSERT_TRUE(s.movedAside().empty());
    ASSERT_TRUE(s.damagedKeys().empty());
    const int stored = std::stoi(s.get("round", "0"));
    // With 7 reported, the disk may hold 7, or 8 if the kill fell after the flush and before its
    // report. 6 would be a loss, and 9 cannot be, as one flush is reported before the next begins.
    ASSERT_GE(stored, lastReported) << "a reported flush was lost";
    ASSERT_LE(stored, lastReported + 1) << "more than the flush under way";
    // Round 0 means that no flush has landed yet, so both values are absent and read as empty.
    const std::string expect =
        stored == 0 ? "" : std::to_string(stored) + ":" + std::string(20000, 'v') + ":" + std::to_string(stored);
    ASSERT_TRUE(s.get("a") == expect && s.get("b") == expect) << "torn or mixed value in round " << stored;
    ASSERT_FALSE(s.has("dirty")) << "an unflushed write reached the disk";
    // The next writer starts from the stored round. Keeping 7 where 8 was stored would reject a
    // valid 9 next time.
    lastReported = stored;
  }
  // About one report per round is waited for, some 220 in all, so 110 leaves room and still fails
  // a run whose writer hardly flushed.
  EXPECT_GT(flushesSeen, kKills / 2) << "the writer got flushes in";
  RecordProperty("seconds", static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::steady_clock::now() - started)
                                                 .count()));
}

TEST(Store, WithoutAUsableFolderItKeepsValuesInMemoryAndSaysSo) {
  testutil::TempDir dir;
  // A plain file stands where the parent folder should be, so the open fails whatever rights the
  // test runs with.
  dir.write("blocker", "a file where the folder should be");
  eng::LogCapture log;
  KeyValueStore s(dir / "blocker" / "store.sqlite");
  EXPECT_FALSE(s.persistent());
  EXPECT_FALSE(s.heldElsewhere());
  EXPECT_GE(log.count(eng::LogLevel::Error), 1);
  s.set("k", "v");
  EXPECT_EQ(s.get("k"), "v");
  EXPECT_FALSE(s.flush());
}

TEST(Store, AFolderInThePlaceOfTheFileIsLeftAlone) {
  testutil::TempDir dir;
  // This makes store.sqlite a folder with a file in it, which must not be moved aside like a
  // damaged file.
  dir.write("store.sqlite/inside", "something of the user's");
  eng::LogCapture log;
  KeyValueStore s(dir / "store.sqlite");
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.movedAside().empty());
  EXPECT_EQ(testutil::readAll(dir / "store.sqlite/inside"), "something of the user's");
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
  // A store of its own, not shared(), so the value must come from the file.
  EXPECT_EQ(KeyValueStore(dir / "store.sqlite").get("savegame2"), "slot");
  // Closed before dir deletes the folder; the setting is then cleared so that later tests do not
  // point into it.
  KeyValueStore::closeShared();
  eng::setDataDirectory({});
}

}  // namespace
