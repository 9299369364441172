// Scene data of the scripted scenes: a director whose end call is a scene routine must
// not be removed after its dialogue, or the removal would end that routine with the
// game still held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::set<std::string> kRoutineEndCalls = {
    "start1",        "reuniao",          "meninaend",     "armadurabota",      "armaduracapacete",
    "armadurapeito", "armaduraluva",     "armaduracapa",  "armadurabrinco",    "armaduracolar",
    "armaduraanel",  "armadurabota2",    "armaduracapacete2", "armadurapeito2", "armaduraluva2",
    "armaduracapa2", "joiafinal",        "endarmor",      "endarmor2"};

int checkDirectors(const nlohmann::json& o, const std::string& file) {
  int seen = 0;
  if (o.contains("components"))
    for (const auto& c : o["components"]) {
      if (c.value("type", "") != "cutscene" || !c.contains("fields")) continue;
      ++seen;
      const auto& f = c["fields"];
      const std::string end = f.value("funcaoEndchat", "");
      if (kRoutineEndCalls.count(end)) {
        EXPECT_FALSE(f.value("destroiAposConversa", false))
            << file << ": '" << o.value("name", "") << "' ends with the routine " << end;
      }
    }
  if (o.contains("children"))
    for (const auto& child : o["children"]) seen += checkDirectors(child, file);
  return seen;
}

TEST(StorySceneData, ADirectorEndingInARoutineIsNotRemovedAfterItsDialogue) {
  int directors = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ASSETS_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    for (const auto& o : doc.value("objects", nlohmann::json::array())) directors += checkDirectors(o, entry.path().filename());
  }
  EXPECT_GT(directors, 0);
}

}  // namespace
