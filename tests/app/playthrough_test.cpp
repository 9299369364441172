// The playthrough chain: assets/input/playthrough/NN-<what>.txt played one after another
// over one data folder, from a new game on the title to the ending. Each file starts on
// the title, names its run in a `# run:` line and what the summary must show after it in
// a `# expect:` line; every file but the last ends with a bed save that the next continues.
//
// The whole chain runs in its own CTest entry (label "playthrough", see tests/CMakeLists.txt);
// PLAYTHROUGH_LAST=NN stops it after file NN, for authoring a later file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_run.h"
#include "tests/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ChainFile {
  fs::path path;
  int number = -1;              // NN of the name, -1 where it has none
  std::string run;              // the `# run:` arguments
  bool hasRun = false;
  std::vector<std::string> expect;  // the `# expect:` key=value tokens
};

fs::path chainFolder() { return fs::path(ASSETS_DIR) / "input" / "playthrough"; }

// NN of "NN-<what>.txt": two digits, a dash and a name; -1 for anything else.
int chainNumber(const std::string& name) {
  if (name.size() < 8 || name.compare(name.size() - 4, 4, ".txt") != 0) return -1;
  if (!std::isdigit(static_cast<unsigned char>(name[0])) || !std::isdigit(static_cast<unsigned char>(name[1])) ||
      name[2] != '-' || name.size() == 7)
    return -1;
  return (name[0] - '0') * 10 + (name[1] - '0');
}

std::string afterPrefix(const std::string& line, const std::string& prefix) {
  if (line.rfind(prefix, 0) != 0) return {};
  const size_t from = line.find_first_not_of(' ', prefix.size());
  return from == std::string::npos ? std::string() : line.substr(from);
}

// Every regular file of the folder, sorted by name, with its header lines read.
std::vector<ChainFile> chainFiles() {
  std::vector<ChainFile> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(chainFolder(), ec)) {
    if (!e.is_regular_file()) continue;
    ChainFile f;
    f.path = e.path();
    f.number = chainNumber(e.path().filename().string());
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("# run:", 0) == 0) {
        f.run = afterPrefix(line, "# run:");
        f.hasRun = true;
      } else if (line.rfind("# expect:", 0) == 0) {
        std::istringstream tokens(afterPrefix(line, "# expect:"));
        for (std::string t; tokens >> t;) f.expect.push_back(t);
      }
    }
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const ChainFile& a, const ChainFile& b) { return a.path < b.path; });
  return files;
}

std::optional<std::string> expected(const ChainFile& f, const std::string& key) {
  for (const std::string& t : f.expect)
    if (t.rfind(key + "=", 0) == 0) return t.substr(key.size() + 1);
  return std::nullopt;
}

// The last lines of a run's output, where its summary stands.
std::string tail(const std::string& out, int lines = 12) {
  size_t at = out.size();
  while (lines-- > 0 && at > 0) {
    const size_t nl = out.rfind('\n', at - 1);
    if (nl == std::string::npos) return out;
    at = nl;
  }
  return out.substr(at);
}

// TOKEN "key=value" as the summary's field: its value read by testutil::summaryField.
bool hasField(const std::string& out, const std::string& token) {
  const size_t eq = token.find('=');
  return eq != std::string::npos && testutil::summaryField(out, token.substr(0, eq)) == token.substr(eq + 1);
}

TEST(Playthrough, TheFilesFormAChain) {
  const std::vector<ChainFile> files = chainFiles();
  ASSERT_FALSE(files.empty()) << "no files in " << chainFolder();
  for (size_t i = 0; i < files.size(); ++i) {
    const ChainFile& f = files[i];
    SCOPED_TRACE(f.path.filename().string());
    EXPECT_EQ(f.number, static_cast<int>(i) + 1) << "names run 01-<what>.txt, 02-<what>.txt, ... without gaps";
    EXPECT_TRUE(f.hasRun) << "no `# run:` line";
    EXPECT_NE(f.run.find("--frames "), std::string::npos) << "the run names its frames: " << f.run;
    EXPECT_EQ(f.run.find("--data-dir"), std::string::npos) << "the chain gives the data folder";
    EXPECT_EQ(f.run.find("--scene"), std::string::npos) << "every file starts on the title";
    for (const char* key : {"scene", "state", "roompct", "level", "armour", "beaten"})
      EXPECT_TRUE(expected(f, key).has_value()) << "the `# expect:` line names no " << key;
    if (i + 1 < files.size()) {
      EXPECT_EQ(expected(f, "state").value_or(""), "GAMEPLAY") << "it ends in free play at a bed";
    }
  }
  EXPECT_NE(files.front().run.find("--intro"), std::string::npos) << "the first file plays a new game as a player gets it";
}

TEST(Playthrough, FromTheTitleToTheEndingFileByFile) {
  const std::vector<ChainFile> files = chainFiles();
  ASSERT_FALSE(files.empty());
  const char* last = std::getenv("PLAYTHROUGH_LAST");
  const int stopAfter = last && *last ? std::atoi(last) : 99;
  testutil::TempDataDir data;
  for (size_t i = 0; i < files.size() && files[i].number <= stopAfter; ++i) {
    const ChainFile& f = files[i];
    const std::string name = f.path.filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(f.hasRun) << name << ": no `# run:` line";
    const testutil::GameRun r = testutil::runGame(f.run + " --input '" + f.path.string() + "'", data);
    const std::string summary = tail(r.out);
    ASSERT_EQ(r.status, 0) << name << " ended with status " << r.status << ":\n" << summary;
    const size_t error = r.out.find("error:");
    EXPECT_EQ(error, std::string::npos) << name << ": " << r.out.substr(error == std::string::npos ? 0 : error, 300);
    // The file's every event was played: a run shorter than its file drops the rest.
    const std::string events = testutil::summaryField(r.out, "input");
    const size_t slash = events.find('/');
    ASSERT_NE(slash, std::string::npos) << name << ":\n" << summary;
    EXPECT_EQ(events.substr(0, slash), events.substr(slash + 1)) << name << ": events left unplayed:\n" << summary;
    bool ok = true;
    for (const std::string& token : f.expect) {
      const bool found = hasField(r.out, token);
      EXPECT_TRUE(found) << name << ": the summary lacks " << token << ":\n" << summary;
      ok = ok && found;
    }
    const std::string state = testutil::summaryField(r.out, "state");
    if (i + 1 < files.size()) {
      EXPECT_EQ(state, "GAMEPLAY") << name << ":\n" << summary;
      ok = ok && state == "GAMEPLAY";
      // The next file continues the first slot, which this one's bed save wrote.
      EXPECT_NE(testutil::summaryField(r.out, "slots").find("savegame1"), std::string::npos) << name << ":\n" << summary;
    }
    if (!ok) return;  // the later files start from what this one should have left
  }
}

}  // namespace
