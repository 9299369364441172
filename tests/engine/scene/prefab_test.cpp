// Templates: one shared, mutable template per path; copies named "<name>(Clone)",
// woken inside the call, with references inside the copy pointing at the copy.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"

namespace {

// Exercises templates from loading by path to copying them into a scene, refusing broken files and
// listing a folder. ItemProbe counts its wake-up calls in three globals and holds references into,
// out of and to the template, so a test can compare the template's values with those of a copy.
// The fixture zeroes the counters and writes one template and two scenes before each test. All
// probes share the counters, so a count of 1 after one copy also shows that the template itself
// stayed asleep.
int g_awakes = 0;
int g_enables = 0;
int g_starts = 0;

class ItemProbe : public eng::Behaviour {
  ENG_TYPE(ItemProbe)
  int quantidade = 1;
  eng::Ref<eng::GameObject> glow;   // inside the template
  eng::Ref<ItemProbe> self;          // inside the template
  eng::Ref<eng::GameObject> owner;   // outside it, set by code
  eng::Ref<eng::Prefab> again;       // the template itself
  eng::Vec3 positionAtAwake;

  void awake() override {
    ++g_awakes;
    // Recorded inside awake, which shows whether the position was set before waking or only
    // afterwards.
    positionAtAwake = transform().position();
  }
  void onEnable() override { ++g_enables; }
  void start() override { ++g_starts; }
};

}  // namespace

ENG_REFLECT(ItemProbe) {
  r.field("quantidade", &ItemProbe::quantidade);
  r.field("glow", &ItemProbe::glow);
  r.field("self", &ItemProbe::self);
  r.field("owner", &ItemProbe::owner);
  r.field("again", &ItemProbe::again);
}

namespace {

class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters are globals and outlive each fixture, so a test would otherwise start with the
    // counts of the one before.
    g_awakes = g_enables = g_starts = 0;
    // Object paths start at the template's own root, here "espada" after the file name, while
    // "again" holds a template path under templates.
    assets.write("templates/drops/espada.json", R"({"tag": "item", "layer": 5,
      "components": [{"type": "ItemProbe", "fields": {"quantidade": 3, "glow": "espada/glow",
                                                      "self": "espada", "again": "drops/espada"}}],
      "children": [{"name": "glow", "active": false, "transform": {"position": [0, 1, 0]}}]})");
    assets.write("build.json", R"({"scenes": ["one", "two"]})");
    assets.write("scenes/one.json", R"({"objects": [{"name": "stand"}]})");
    assets.write("scenes/two.json", R"({"objects": [{"name": "stand"}]})");
  }
  testutil::TempAssets assets;
  eng::Runtime rt;
};

TEST_F(PrefabTest, SamePathGivesTheSameMutableTemplateForTheWholeRun) {
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("one"));
  eng::Prefab* p = eng::Prefab::load("drops/espada");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(eng::Prefab::load("drops/espada.json"), p);
  EXPECT_EQ(p->name(), "espada") << "a template without a name takes its file's";
  ItemProbe* item = p->get<ItemProbe>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->again.get(), p) << "a template may name itself";
  EXPECT_EQ(g_awakes, 0) << "a template's own components never wake";
  // The file says 3, so finding 7 after the scene change proves that the template was not read
  // again.
  item->quantidade = 7;

  ASSERT_TRUE(eng::SceneManager::get().loadScene("two"));
  // The request only takes effect at the end of a frame, so frames must run before the checks.
  rt.stepFrames(2);
  EXPECT_EQ(eng::Prefab::load("drops/espada"), p);
  EXPECT_EQ(p->get<ItemProbe>(), item) << "compared by identity across scene loads";
  EXPECT_EQ(item->quantidade, 7);
  EXPECT_EQ(g_awakes, 0);
  EXPECT_EQ(rt.findObjectOfType<ItemProbe>(true), nullptr) << "templates are outside every search";
}

TEST_F(PrefabTest, InstantiateCopiesCurrentValuesAndMapsReferencesIntoTheCopy) {
  eng::Prefab* p = eng::Prefab::load("drops/espada");
  ASSERT_NE(p, nullptr);
  eng::GameObject* player = rt.createObject("player");
  // The parent stands away from the origin so that world and local positions differ: a copy asked
  // for at x 12 must report 12, where a local reading would give 22.
  player->transform().setPosition({10, 0, 0});
  ItemProbe* tmpl = p->get<ItemProbe>();
  tmpl->quantidade = 5;
  tmpl->owner = player;

  const eng::Quat rot = eng::Quat::euler({0, 0, 90});
  eng::GameObject* copy = eng::instantiate(*p, {12, 3, -1.1f}, rot, player);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "espada(Clone)");
  EXPECT_EQ(copy->parent(), player);
  EXPECT_EQ(copy->tag, "item");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_NEAR(copy->transform().position().x, 12, 1e-4);
  EXPECT_NEAR(copy->transform().position().y, 3, 1e-4);
  EXPECT_NEAR(copy->transform().eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(g_awakes, 1) << "awake runs inside the call";
  EXPECT_EQ(g_enables, 1);
  EXPECT_EQ(g_starts, 0) << "start waits for the frame";

  auto* c = copy->getComponent<ItemProbe>();
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, tmpl);
  EXPECT_NEAR(c->positionAtAwake.x, 12, 1e-4) << "awake sees the final position";
  EXPECT_EQ(c->quantidade, 5) << "the template's current value, not the file's";
  EXPECT_EQ(c->glow.get(), copy->findChild("glow")) << "inside the copy";
  EXPECT_NE(c->glow.get(), tmpl->glow.get());
  EXPECT_FALSE(c->glow->activeSelf());
  EXPECT_EQ(c->self.get(), c);
  EXPECT_EQ(c->owner.get(), player) << "outside references stay";
  EXPECT_EQ(c->again.get(), p);
  // A copy made under a parent belongs to the parent's scene.
  EXPECT_EQ(copy->sceneHandle(), player->sceneHandle());

  rt.step(1.0f / 60);
  EXPECT_EQ(g_starts, 1);
  copy->name = "renamed";
  EXPECT_EQ(rt.find("renamed"), copy);
  // Copies of copies: a live object is copied the same way, where it stands.
  eng::GameObject* second = eng::instantiate(*copy);
  EXPECT_EQ(second->name, "renamed(Clone)");
  // The source sits under player at local x 2, yet its copy is a root at x 12, so the world
  // position is what carries over.
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_NEAR(second->transform().position().x, 12, 1e-4);
  EXPECT_EQ(second->getComponent<ItemProbe>()->glow.get(), second->findChild("glow"));
  EXPECT_EQ(eng::instantiate<ItemProbe>(*p)->quantidade, 5);
}

TEST_F(PrefabTest, BrokenOrMissingTemplatesGiveNone) {
  struct Case {
    const char* path;
    const char* text;  // nullptr: no file
    const char* message;
  } cases[] = {
      {"missing", nullptr, "template 'missing' not found"},
      {"garbled", "{\"name\": ", "templates/garbled.json"},
      {"badfield", R"({"components": [{"type": "ItemProbe", "fields": {"quantidade": "many"}}]})",
       "field 'quantidade'"},
      {"loop", R"({"children": [{"template": "loop"}]})", "contains a copy of itself"},
      {"../escape", nullptr, "refused"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.text) assets.write(std::string("templates/") + c.path + ".json", c.text);
    eng::LogCapture log;
    EXPECT_EQ(eng::Prefab::load(c.path), nullptr);
    EXPECT_TRUE(log.contains(c.message));
    EXPECT_EQ(eng::instantiate(eng::Ref<eng::Prefab>(), {}, {}), nullptr);
  }
  // Run a frame so that pending removals are done before the objects are counted.
  rt.step(1.0f / 60);
  EXPECT_EQ(rt.objectCount(), 0) << "half-read templates are removed";
  EXPECT_EQ(g_awakes, 0);
}

}  // namespace

namespace {

TEST_F(PrefabTest, AFolderListsItsTemplatesByNameAndAPathFromOutsideIsRefused) {
  assets.write("templates/drops/escudo.json", R"({"components": []})");
  assets.write("templates/drops/leia.txt", "not a template");
  assets.write("templates/drops/mais/fundo.json", R"({"components": []})");
  // Names come sorted and without their extension: "escudo" precedes "espada" because c sorts
  // before p. The text file and the template in the subfolder are left out.
  EXPECT_EQ(eng::Prefab::namesIn("drops"), (std::vector<std::string>{"escudo", "espada"}));
  EXPECT_TRUE(eng::Prefab::namesIn("nada").empty());
  eng::LogCapture log;
  for (const char* bad : {"..", "drops/../..", "/drops", ""}) EXPECT_TRUE(eng::Prefab::namesIn(bad).empty()) << bad;
  // One refusal for each of the four bad paths. The folder "nada" was asked for before the capture
  // began, so it plays no part in this count.
  EXPECT_EQ(log.count("refused"), 4);
}

}  // namespace
