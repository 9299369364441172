// Scene data of the scripted scenes: a director whose end call is a scene routine must
// not be removed after its dialogue, or the removal would end that routine with the
// game still held; no two directors share a persistence id; every line a director
// shows has its portrait in its scene's game controller; the ice-cave door hands the
// game to a scene that opens by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Parses the scene JSON files without running the engine and checks how their directors, the
// "cutscene" components, are set up. Two recursive walks go through components and children: one
// checks end calls on the spot, the other collects the fields for the id and portrait checks. A
// lookup by path then follows the ice-cave door's link to its scene. This set holds the end calls
// that count as routines, so a new one is checked only after it is added here.
const std::set<std::string> kRoutineEndCalls = {
    "start1",        "reuniao",          "meninaend",     "armadurabota",      "armaduracapacete",
    "armadurapeito", "armaduraluva",     "armaduracapa",  "armadurabrinco",    "armaduracolar",
    "armaduraanel",  "armadurabota2",    "armaduracapacete2", "armadurapeito2", "armaduraluva2",
    "armaduracapa2", "joiafinal",        "endarmor",      "endarmor2",         "finalreuniao2"};

// Returns how many directors were found in this object and below it, so the caller can tell a real
// pass from one that met no director.
int checkDirectors(const nlohmann::json& o, const std::string& file) {
  int seen = 0;
  if (o.contains("components"))
    for (const auto& c : o["components"]) {
      // A director without a fields object is skipped and not counted.
      if (c.value("type", "") != "cutscene" || !c.contains("fields")) continue;
      ++seen;
      const auto& f = c["fields"];
      // Fields left out read as an empty end call and no removal, and neither of these can fail
      // the check.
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
    // The false turns exceptions off: broken JSON gives a discarded value, and the assertion can
    // then name the file.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    for (const auto& o : doc.value("objects", nlohmann::json::array())) directors += checkDirectors(o, entry.path().filename());
  }
  // Without this, an empty folder or a renamed component type would let the test pass with nothing
  // checked.
  EXPECT_GT(directors, 0);
}

// Copies the fields of each director, parents before their children.
void collectDirectors(const nlohmann::json& o, std::vector<nlohmann::json>& out) {
  if (o.contains("components"))
    for (const auto& c : o["components"])
      if (c.value("type", "") == "cutscene" && c.contains("fields")) out.push_back(c["fields"]);
  if (o.contains("children"))
    for (const auto& child : o["children"]) collectDirectors(child, out);
}

// Looks at root objects only and returns the first match, or null. The pointer leads into doc, so
// doc must outlive it.
const nlohmann::json* gameControllerFields(const nlohmann::json& doc) {
  if (!doc.contains("objects")) return nullptr;
  for (const auto& o : doc["objects"]) {
    if (!o.contains("components")) continue;
    for (const auto& c : o["components"])
      if (c.value("type", "") == "_GameController" && c.contains("fields")) return &c["fields"];
  }
  return nullptr;
}

TEST(StorySceneData, EachDirectorHasAnIdOfItsOwnAndAPortraitForEachOfItsLines) {
  constexpr const char* kDefaultId = "548g1rwe8qwcjkli8io7yr84";
  // Declared outside the file loop so that ids are compared across scenes and not just within one.
  std::map<std::string, std::string> owner;  // id -> file
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ASSETS_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    const std::string file = entry.path().filename();
    std::vector<nlohmann::json> directors;
    for (const auto& o : doc.value("objects", nlohmann::json::array())) collectDirectors(o, directors);
    if (directors.empty()) continue;
    const nlohmann::json* gc = gameControllerFields(doc);
    ASSERT_NE(gc, nullptr) << file << ": directors without a game controller to talk through";
    // A missing list becomes an empty one, so the first line of dialogue then fails the range
    // check.
    const auto avatar = gc->value("avatar", nlohmann::json::array());
    for (const auto& f : directors) {
      // A director with no id reads as the default, so leaving the field out fails just as storing
      // the default does.
      const std::string id = f.value("id", kDefaultId);
      EXPECT_NE(id, kDefaultId) << file << ": a director keeps the default id";
      // emplace keeps the first entry, so for a duplicate fresh is false and it->second names the
      // file that had the id first.
      const auto [it, fresh] = owner.emplace(id, file);
      EXPECT_TRUE(fresh) << file << ": the id " << id << " is also a director's in " << it->second;
      const int from = f.value("linhaDoTexto", 0), to = f.value("linhaLimit", 3);
      if (f.value("funcao", "") == "guardavsorc") continue;  // no dialogue
      for (int i = from; i < to; ++i) {
        // Must be an ASSERT, as the next statement indexes the array. A negative line turns into a
        // huge size_t and is stopped here too.
        ASSERT_LT(static_cast<size_t>(i), avatar.size()) << file << ": " << id << " line " << i;
        EXPECT_FALSE(avatar[static_cast<size_t>(i)].get<std::string>().empty()) << file << ": " << id << " line " << i;
      }
    }
  }
  EXPECT_FALSE(owner.empty());
}

// The object at a scene path ("room/child/grandchild") among the scene's objects.
const nlohmann::json* atPath(const nlohmann::json& doc, const std::string& path) {
  // doc must have an "objects" key, since operator[] on a const json does not handle a missing
  // one.
  const nlohmann::json* list = &doc["objects"];
  const nlohmann::json* found = nullptr;
  size_t from = 0;
  while (from <= path.size()) {
    // On the last name find returns npos, which min cuts to the path's length. For "room/child"
    // the first pass takes 0 to 4 and the second 5 to 10; from is then 11 and the loop ends.
    const size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    found = nullptr;
    for (const auto& o : *list)
      if (o.value("name", "") == name) {
        found = &o;
        break;
      }
    if (!found) return nullptr;
    from = slash + 1;
    if (from > path.size()) break;
    // The path goes deeper than the tree does, so there is nothing to find.
    if (!found->contains("children")) return nullptr;
    list = &(*found)["children"];
  }
  return found;
}

TEST(StorySceneData, TheIceCaveDoorHandsTheGameToTheIceCavesScene) {
  std::ifstream in(std::string(ASSETS_DIR) + "/scenes/game.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  std::vector<std::string> links;
  // A std::function, so that the lambda can call itself through the captured name.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "icecave") links.push_back(c["fields"].value("cutscene", ""));
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& o : doc["objects"]) walk(o);
  ASSERT_EQ(links.size(), 1u) << "one ice-cave door";
  EXPECT_EQ(links[0], "sala_historia/cutscene_icecave");
  const nlohmann::json* scene = atPath(doc, links[0]);
  ASSERT_NE(scene, nullptr) << links[0];
  // A missing "active" counts as on, so the scene has to store false explicitly.
  EXPECT_FALSE(scene->value("active", true)) << "off until the door opens";
  const nlohmann::json* director = nullptr;
  if (scene->contains("components"))
    for (const auto& c : (*scene)["components"])
      if (c.value("type", "") == "cutscene" && c.contains("fields")) director = &c["fields"];
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->value("funcao", ""), "icecave");
  EXPECT_TRUE(director->value("Autostart", false)) << "it opens as the door switches it on";
}

}  // namespace
