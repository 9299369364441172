// Scene files: every field kind arrives, nothing wakes before the whole file is read,
// and each kind of bad file is refused whole, naming the file, the object and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/res/json.h"
#include "engine/res/json_tree.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"

namespace {

// Loads scene files and checks the objects they produce, the order in which those wake, and the
// errors of files that are refused. FieldProbe has a member for each kind of field and writes its
// wake-up calls to a shared event list, which the tests read to judge order. The fixture writes a
// full scene, a plain one and a template, while "bad" is written by the tests that need it. The
// last tests run the same texts through two document types and compare the outcomes, then load a
// text with a zero byte in it.
enum class Mode { Idle = 0, Walk = 1, Run = 2 };

// One list for all probes, kept in a function-local static. It outlives each test, so whoever
// reads it must clear it first, as SetUp and the loop over the bad files do.
std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

class FieldProbe : public eng::Behaviour {
  ENG_TYPE(FieldProbe)
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mode mode = Mode::Idle;
  eng::Vec2 v2;
  eng::Vec3 v3;
  eng::Color tint;
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::Transform> anchor;
  eng::Ref<FieldProbe> peer;
  eng::Ref<eng::Behaviour> anyBehaviour;  // the first behaviour on its object
  eng::Ref<eng::Prefab> spawn;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<bool> flags;
  // Zeroed at the start, so an element the file does not give has a known value.
  std::array<float, 3> triple{};
  std::vector<eng::Ref<eng::GameObject>> group;

  // What awake saw: the peer's label (set only if the peer was fully read).
  std::string peerLabelAtAwake = "<none>";

  void awake() override {
    events().push_back("awake " + gameObject().name);
    if (peer) peerLabelAtAwake = peer->label;
  }
  void onEnable() override { events().push_back("enable " + gameObject().name); }
  void start() override { events().push_back("start " + gameObject().name); }
};

class Plain : public eng::Behaviour {
  ENG_TYPE(Plain)
};

}  // namespace

ENG_REFLECT(FieldProbe) {
  r.field("flag", &FieldProbe::flag);
  r.field("count", &FieldProbe::count);
  r.field("speed", &FieldProbe::speed);
  r.field("precise", &FieldProbe::precise);
  r.field("label", &FieldProbe::label);
  r.field("mode", &FieldProbe::mode);
  r.field("v2", &FieldProbe::v2);
  r.field("v3", &FieldProbe::v3);
  r.field("tint", &FieldProbe::tint);
  r.field("target", &FieldProbe::target);
  r.field("anchor", &FieldProbe::anchor);
  r.field("peer", &FieldProbe::peer);
  r.field("anyBehaviour", &FieldProbe::anyBehaviour);
  r.field("spawn", &FieldProbe::spawn);
  r.field("numbers", &FieldProbe::numbers);
  r.field("words", &FieldProbe::words);
  r.field("flags", &FieldProbe::flags);
  r.field("triple", &FieldProbe::triple);
  r.field("group", &FieldProbe::group);
}

// Plain has no fields, and the cast only marks the macro's parameter as used.
ENG_REFLECT(Plain) { (void)r; }

namespace {

// Both "first" and "hero" refer to "last/inner", which stands further down, so references can only
// be resolved once all objects exist. The list "group" ends in a null and "triple" gives two
// values for three places, to cover an empty reference and a short list.
const char* kFullScene = R"({
  "objects": [
    {"name": "first", "components": [{"type": "FieldProbe", "fields": {"peer": "last/inner", "label": "one"}}]},
    {"name": "hero", "tag": "Player", "layer": 9,
     "transform": {"position": [1, 2, -1.1], "rotation": [0, 0, 90], "scale": [-1, 2, 1]},
     "components": [{"type": "FieldProbe", "fields": {
        "flag": true, "count": -7, "speed": 2.5, "precise": 0.125, "label": "héros 中文",
        "mode": 2, "v2": [3, 4], "v3": {"x": 5, "y": 6, "z": 7}, "tint": [1, 0.5, 0.25, 0.5],
        "target": "last", "anchor": "hero/hand", "peer": "last/inner", "anyBehaviour": "last/inner", "spawn": "spark",
        "numbers": [1, 2, 3], "words": ["a", "b"], "flags": [true, false, true],
        "triple": [0.5, 1.5], "group": ["first", "last/inner", null]}}],
     "children": [{"name": "hand", "active": false, "transform": {"position": [0.5, 0, 0]}}]},
    {"name": "last", "children": [
      {"name": "inner", "components": [{"type": "FieldProbe", "enabled": false, "fields": {"label": "deep"}}]}]},
    {"template": "spark", "name": "placed spark", "transform": {"position": [9, 0, 0]},
     "components": [{"type": "FieldProbe", "fields": {"count": 42}}]}
  ]
})";

// Sets both label and count. The full scene overrides only count, which shows whether a placed
// template merges its fields or loses them.
const char* kSparkTemplate = R"({"name": "spark", "tag": "fx",
  "components": [{"type": "FieldProbe", "fields": {"label": "spark", "count": 1}}]})";

class SceneDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events().clear();
    assets.write("templates/spark.json", kSparkTemplate);
    assets.write("scenes/full.json", kFullScene);
    assets.write("scenes/plain.json", R"({"objects": [{"name": "survivor", "components": [{"type": "Plain"}]}]})");
    // "bad" is listed although no such file is written here. An unlisted name would be turned down
    // before any file is opened, and the tests want the error that comes from the file.
    scenes().setBuildList({"plain", "full", "bad"});
  }
  eng::SceneManager& scenes() { return rt.system<eng::SceneManager>(); }
  // Goes through the whole object list rather than rt.find, which passes over inactive objects.
  // Only the first object with the name is looked at, and the result is null both when there is
  // none and when it has no probe.
  FieldProbe* probeOn(const std::string& name) {
    for (auto& go : rt.objects())
      if (go->name == name) return go->getComponent<FieldProbe>();
    return nullptr;
  }

  // The runtime is declared after the assets, so it is built once the folder exists and destroyed
  // while it is still there.
  testutil::TempAssets assets;
  eng::Runtime rt;
};

TEST_F(SceneDataTest, EveryFieldKindArrives) {
  ASSERT_TRUE(scenes().loadSceneNow("full"));
  eng::GameObject* hero = rt.find("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag, "Player");
  EXPECT_EQ(hero->layer(), 9);
  EXPECT_EQ(hero->transform().localPosition(), (eng::Vec3{1, 2, -1.1f}));
  EXPECT_NEAR(hero->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(hero->transform().localScale(), (eng::Vec3{-1, 2, 1}));
  eng::GameObject* hand = hero->findChild("hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->activeSelf());

  auto* p = hero->getComponent<FieldProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.125);
  EXPECT_EQ(p->label, "héros 中文");
  // The file gives an enum as its number, here 2 for Run.
  EXPECT_EQ(p->mode, Mode::Run);
  EXPECT_EQ(p->v2, (eng::Vec2{3, 4}));
  EXPECT_EQ(p->v3, (eng::Vec3{5, 6, 7}));
  EXPECT_EQ(p->tint, (eng::Color{1, 0.5f, 0.25f, 0.5f}));
  eng::GameObject* last = rt.find("last");
  EXPECT_EQ(p->target.get(), last);
  // A path to an object also serves a field that wants one of its components. The inactive "hand"
  // is found like any other object.
  EXPECT_EQ(p->anchor.get(), &hand->transform());
  EXPECT_EQ(p->peer.get(), last->findChild("inner")->getComponent<FieldProbe>());
  // The field accepts any behaviour, and the only one on "inner" is its FieldProbe, so both
  // references meet at the same component.
  EXPECT_EQ(p->anyBehaviour.get(), p->peer.get());
  // Loading by path returns the shared template, so the field must hold this very pointer and not
  // a copy.
  EXPECT_EQ(p->spawn.get(), eng::Prefab::load("spark"));
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
  // The file gives 0.5 and 1.5 only, and the third element keeps its zero.
  EXPECT_EQ(p->triple, (std::array<float, 3>{0.5f, 1.5f, 0}));
  ASSERT_EQ(p->group.size(), 3u);
  EXPECT_EQ(p->group[0].get(), rt.find("first"));
  EXPECT_EQ(p->group[1].get(), last->findChild("inner"));
  // A null in the list keeps its place as an empty reference, so the size stays 3 and later
  // entries would not shift.
  EXPECT_EQ(p->group[2].get(), nullptr);

  EXPECT_FALSE(probeOn("inner")->enabled());
  // A template placed in the scene keeps its own values except those the scene sets.
  FieldProbe* placed = probeOn("placed spark");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->label, "spark");
  // The template says 1 and the scene 42. The scene's value wins, while the label it does not
  // mention stays "spark".
  EXPECT_EQ(placed->count, 42);
  EXPECT_EQ(placed->gameObject().tag, "fx");
  EXPECT_EQ(placed->transform().position(), (eng::Vec3{9, 0, 0}));
}

TEST_F(SceneDataTest, EverythingIsSetBeforeAnythingWakesAndAllWakeBeforeAnyStart) {
  ASSERT_TRUE(scenes().loadSceneNow("full"));
  // "first" wakes before "last/inner" is created in file order, yet sees it whole.
  EXPECT_EQ(probeOn("first")->peerLabelAtAwake, "deep");
  EXPECT_EQ(probeOn("hero")->peerLabelAtAwake, "deep");
  // Searching backwards from position 0 can only match at the very beginning, so this counts
  // entries that start with the word.
  auto starts = std::count_if(events().begin(), events().end(), [](auto& e) { return e.rfind("start", 0) == 0; });
  EXPECT_EQ(starts, 0) << "start runs with the first frame, not during the load";
  rt.step(1.0f / 60);
  size_t firstStart = 0;
  while (firstStart < events().size() && events()[firstStart].rfind("start", 0) != 0) ++firstStart;
  // Once the first start is found, each later entry must be a start too. An awake or enable after
  // it would mean that the load was still waking objects when starts began.
  for (size_t i = firstStart; i < events().size(); ++i)
    EXPECT_EQ(events()[i].rfind("start", 0), 0u) << events()[i] << " came after a start";
  // The disabled component never woke; the rest did, in file order.
  EXPECT_EQ(std::count(events().begin(), events().end(), "awake inner"), 0);
  // SetUp emptied the list, so its front is the first call made by this load.
  EXPECT_EQ(events().front(), "awake first");
}

struct BadCase {
  const char* what;
  std::string text;
  std::vector<std::string> expected;  // parts the message must contain
};

// Each case overwrites the same file and tries to load it over a running scene. The load must
// fail, log its reason, wake nothing and leave both the active scene and the object count as they
// were.
TEST_F(SceneDataTest, EachKindOfBadFileIsRefusedWholeWithItsError) {
  const std::vector<BadCase> cases = {
      {"unknown component type",
       R"({"objects": [{"name": "root", "children": [{"name": "kid", "components": [{"type": "NoSuchThing"}]}]}]})",
       {"scenes/bad.json", "object 'root/kid'", "unknown component type 'NoSuchThing'"}},
      {"unknown field",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"speeed": 1}}]}]})",
       {"scenes/bad.json", "object 'root'", "unknown field 'speeed'"}},
      {"wrong kind of value",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"speed": "fast"}}]}]})",
       {"object 'root'", "field 'speed' of FieldProbe", "expected a number, found a string"}},
      {"wrong kind inside a list",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"numbers": [1, "two"]}}]}]})",
       {"object 'root'", "field 'numbers'", "[1]"}},
      {"dangling object reference",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"target": "root/nobody"}}]}]})",
       {"scenes/bad.json", "object 'root'", "field 'target' of FieldProbe", "no object at path 'root/nobody'"}},
      {"component reference to an object without it",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"peer": "other"}}]},
                       {"name": "other"}]})",
       {"object 'root'", "field 'peer'", "has no FieldProbe"}},
      {"unknown template in a field",
       R"({"objects": [{"name": "root", "components": [{"type": "FieldProbe", "fields": {"spawn": "nope"}}]}]})",
       {"object 'root'", "field 'spawn'", "no template 'nope'"}},
      {"unknown template placed", R"({"objects": [{"name": "root", "template": "nope"}]})",
       {"scenes/bad.json", "object 'root'", "no template 'nope'"}},
      {"malformed text", R"({"objects": [ {"name": "root", )", {"scenes/bad.json", "parse error"}},
      {"layer out of range", R"({"objects": [{"name": "root", "layer": 40}]})", {"object 'root'", "layer"}},
      {"misspelt member", R"({"objects": [{"name": "root", "transform": {"positon": [1, 2]}}]})",
       {"object 'root'", "unknown member 'positon'"}},
      {"not a scene", R"([1, 2, 3])", {"scenes/bad.json", "expected an object"}},
  };
  // Gives every case a scene that has to survive the failed load.
  ASSERT_TRUE(scenes().loadSceneNow("plain"));
  const long long before = rt.objectCount();
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    assets.write("scenes/bad.json", c.text);
    // Loading the previous scene or case must not leave entries that the emptiness check below
    // would take for a wake-up.
    events().clear();
    eng::LogCapture log;
    EXPECT_FALSE(scenes().loadSceneNow("bad"));
    ASSERT_GE(log.count(eng::LogLevel::Error), 1);
    // The messages are joined, so the expected parts may be spread over several log entries.
    std::string all;
    for (auto& e : log.entries()) all += e.text + "\n";
    for (const std::string& part : c.expected) EXPECT_NE(all.find(part), std::string::npos) << all;
    // The streamed text is only evaluated when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(events().empty()) << "something woke: " << events().front();
    EXPECT_EQ(scenes().activeSceneName(), "plain");
    ASSERT_NE(rt.find("survivor"), nullptr);
    // A loaded template counts as one object and stays for the whole run, so it is allowed for.
    // Anything else above the earlier count would be left over from the refused file.
    EXPECT_EQ(rt.objectCount(), before + (eng::Resources::isLoaded<eng::Prefab>("spark") ? 1 : 0));
  }
  // A file that is missing altogether.
  std::filesystem::remove(assets / "scenes/bad.json");
  // The name is still in the build list, so this failure comes from the file and not from the name
  // check.
  eng::LogCapture log;
  EXPECT_FALSE(scenes().loadSceneNow("bad"));
  EXPECT_TRUE(log.contains("scenes/bad.json"));
  EXPECT_NE(rt.find("survivor"), nullptr);
}

// Scenes are read from the flat document; a Json tree (the fuzz target, text only the
// Json reader takes) goes through the same reading. Both give the same objects, and
// the same first error.
TEST_F(SceneDataTest, AFlatDocumentAndAJsonTreeReadTheSame) {
  // All of these are well-formed JSON, so a failure comes from reading them as a scene. Some hold
  // two faults, such as "zzz" before "aaa" or a bad scale before a bad position. Readers that met
  // the members in a different order would then name different ones.
  const std::vector<std::string> texts = {
      kFullScene,
      R"({"objects": [{"name": "a", "tag": 3}]})",
      R"({"objects": [{"name": "a", "zzz": 1, "aaa": 2}]})",
      R"({"objects": [{"name": "a", "layer": 1.5}]})",
      R"({"objects": [{"name": "a", "layer": [1]}]})",
      R"({"objects": [{"name": "a", "transform": {"scale": [1], "position": "x"}}]})",
      R"({"objects": [{"name": "a", "components": [{"type": "FieldProbe", "fields": {"count": 1, "bogus": 2}}]}]})",
      R"({"objects": [{"name": "a", "components": [{"type": "FieldProbe", "enabled": 1}]}]})",
      R"({"objects": [{"name": "a", "components": [{"type": "FieldProbe"}, 7]}]})",
      R"({"objects": [{"template": "spark", "components": [{"type": "Plain"}]}]})",
      R"({"objects": [{"name": "a", "children": [{"name": "b", "children": {}}]}]})",
      R"({"objects": [], "extra": 1})",
      R"({"": 1, "objects": []})",
      R"({"objects": {}})",
  };
  // Turns the result into one string, so that a single comparison covers success, error text and
  // root objects. A failed read contributes only its error. The objects are thrown away at the
  // end, so the builder must not be used for reading after this.
  auto describe = [&](eng::SceneBuilder& b, bool ok) {
    std::string out = ok ? "ok" : "failed: " + b.error();
    for (size_t i = 0; ok && i < b.roots().size(); ++i) {
      const eng::GameObject& r = *b.roots()[i];
      out += eng::str("\n", r.name, " tag=", r.tag, " layer=", r.layer(), " kids=", r.children().size(),
                      " at=", r.transform().localPosition().x, ",", r.transform().localPosition().y,
                      " active=", b.rootActive(i));
      for (const auto& c : r.components()) out += " " + c->type().name + (c->enabled() ? "" : "(off)");
      if (auto* p = r.getComponent<FieldProbe>()) out += eng::str(" count=", p->count, " label=", p->label);
    }
    b.discard();
    // Completes the removal at once, so the next builder starts without the objects of this one.
    rt.flushRemovals();
    return out;
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    eng::Parsed<eng::Json> j = eng::parseJson(text);
    ASSERT_TRUE(j.ok());
    std::optional<eng::JsonTree> t = eng::JsonTree::parse(text);
    ASSERT_TRUE(t.has_value());
    eng::SceneBuilder fromJson(rt, "scenes/x.json", 1);
    // References are resolved only after the whole scene has been read. If reading fails, the
    // second step is skipped and the first error remains the one reported.
    const bool jsonOk = fromJson.readScene(j.value()) && fromJson.resolve();
    // Must run before the second builder reads, because describing also discards the objects.
    const std::string viaJson = describe(fromJson, jsonOk);
    eng::SceneBuilder fromTree(rt, "scenes/x.json", 1);
    const bool treeOk = fromTree.readScene(*t) && fromTree.resolve();
    EXPECT_EQ(describe(fromTree, treeOk), viaJson);
    const eng::Json& doc = j.value();
    // For Json the check takes the "objects" value itself, for the tree the whole document. A
    // document that is no object or has no such member has nothing to hand over, and the tree must
    // then answer with an empty string as well.
    const std::string checkJson =
        doc.is_object() && doc.contains("objects") ? eng::SceneBuilder::precheck(doc["objects"], "x") : "";
    EXPECT_EQ(eng::SceneBuilder::precheck(*t, "x"), checkJson);
  }
}

// A file the Json reader takes in its own way (here, text after a zero byte, which
// ends it) still loads as before.
TEST_F(SceneDataTest, TextOnlyTheJsonReaderTakesStillLoads) {
  // The length is given because a constructor from the bare literal would stop at the zero byte.
  // The 9 counts that byte, the space and the seven letters.
  assets.write("scenes/bad.json", std::string(R"({"objects": [{"name": "late"}]})") + std::string("\0 ignored", 9));
  ASSERT_TRUE(scenes().loadSceneNow("bad"));
  EXPECT_NE(rt.find("late"), nullptr);
}

}  // namespace
