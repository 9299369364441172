// Scene changes: at the end of the frame, removing what is not kept (routines and
// all), by name, by index and asynchronously; unknown scenes change nothing.
#include <gtest/gtest.h>

#include <map>

#include "engine/engine.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"

namespace {

// Routine ticks and removals, by object name, across the objects' lives.
std::map<std::string, int>& ticks() {
  // Lives as long as the program, so SetUp clears it. Looking up a name that never ticked adds it
  // with 0.
  static std::map<std::string, int> t;
  return t;
}
std::map<std::string, int>& destroyed() {
  static std::map<std::string, int> d;
  return d;
}

// The scene file decides what a Pulse does: "keep" makes its object survive scene changes, and
// "loadOnFirstUpdate" names a scene to request. Each one also runs an endless routine whose ticks
// show whether its object still lives.
class Pulse : public eng::Behaviour {
  ENG_TYPE(Pulse)
  bool keep = false;
  bool started = false;
  std::string loadOnFirstUpdate;

  void awake() override {
    // Done in awake, so the object is already marked before its first frame could end in a scene
    // change.
    if (keep) eng::keepAcrossLoads(gameObject());
  }
  void start() override {
    started = true;
    // The routine is started by name, which works through the method registered in the reflection
    // block below.
    startRoutine("beat");
  }
  void update() override {
    if (loadOnFirstUpdate.empty()) return;
    eng::SceneManager::get().loadScene(loadOnFirstUpdate);
    // Emptied after the request, so the following updates return early and do not ask again.
    loadOnFirstUpdate.clear();
  }
  // Counted under the object's name in a map outside it, since the component cannot be asked once
  // it is gone.
  void onDestroy() override { ++destroyed()[gameObject().name]; }
  // Ticks once, then waits for the next frame, without an end of its own. It stops when its object
  // is removed.
  eng::Routine beat() {
    for (;;) {
      ++ticks()[gameObject().name];
      co_await eng::nextFrame();
    }
  }
};

class Marker : public eng::Behaviour {
  ENG_TYPE(Marker)
};

}  // namespace

ENG_REFLECT(Pulse) {
  r.field("keep", &Pulse::keep);
  r.field("loadOnFirstUpdate", &Pulse::loadOnFirstUpdate);
  r.method("beat", &Pulse::beat);
}
ENG_REFLECT(Marker) { (void)r; }

namespace {

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ticks().clear();
    destroyed().clear();
    // The order in this list gives the build indices: "first" is 0 and "second" is 1, which makes
    // 2 the lowest index past the end.
    assets.write("build.json", R"({"scenes": ["first", "second"]})");
    assets.write("scenes/first.json", R"({"objects": [
      {"name": "keeper", "components": [{"type": "Pulse", "fields": {"keep": true}}],
       "children": [{"name": "keeper child"}]},
      {"name": "local", "components": [{"type": "Pulse", "fields": {"loadOnFirstUpdate": "second"}}]}]})");
    assets.write("scenes/second.json", R"({"objects": [{"name": "newcomer", "components": [{"type": "Pulse"}]}]})");
  }
  eng::SceneManager& scenes() { return eng::SceneManager::get(); }

  testutil::TempAssets assets;
  eng::Runtime rt;
};

TEST_F(SceneManagerTest, LoadAtEndOfFrameRemovesWhatIsNotKept) {
  ASSERT_TRUE(scenes().loadSceneNow("first"));
  EXPECT_EQ(scenes().activeSceneName(), "first");
  EXPECT_EQ(scenes().activeScene().buildIndex, 0);
  // References are used instead of plain pointers because they turn false when their object is
  // removed, and that is what the checks below ask.
  eng::Ref<eng::GameObject> local = rt.find("local");
  eng::Ref<eng::GameObject> keeper = rt.find("keeper");
  ASSERT_TRUE(local && keeper);

  // Frame 1: "local" asks for "second" in its update; the change comes at the frame's end.
  rt.step(1.0f / 60);
  EXPECT_EQ(scenes().activeSceneName(), "second");
  EXPECT_FALSE(local) << "the old scene's objects are gone";
  EXPECT_EQ(destroyed()["local"], 1);
  EXPECT_TRUE(keeper) << "kept objects stay";
  EXPECT_NE(keeper->findChild("keeper child"), nullptr);
  auto* newcomer = rt.find("newcomer")->getComponent<Pulse>();
  EXPECT_FALSE(newcomer->started) << "start waits for the next frame";
  // Taken after the change of scene, so any later growth comes from a routine that outlived its
  // object.
  const int localTicks = ticks()["local"];
  const int keeperTicks = ticks()["keeper"];

  rt.stepFrames(3);
  EXPECT_TRUE(newcomer->started);
  EXPECT_EQ(ticks()["local"], localTicks) << "a removed object's routines end";
  EXPECT_EQ(ticks()["keeper"], keeperTicks + 3) << "a kept object's routines go on";

  // Back by build index.
  ASSERT_TRUE(scenes().loadScene(0));
  rt.step(1.0f / 60);
  EXPECT_EQ(scenes().activeSceneName(), "first");
  EXPECT_EQ(rt.find("newcomer"), nullptr);
  EXPECT_EQ(destroyed()["newcomer"], 1);
  // Loading "first" again reads another "keeper" from the file. This reference still means the
  // original one, which has now survived two changes.
  EXPECT_TRUE(keeper);
}

TEST_F(SceneManagerTest, UnknownNameOrIndexLogsAnErrorAndChangesNothing) {
  ASSERT_TRUE(scenes().loadSceneNow("first"));
  // Without this, "local" would request "second" in its first update, and the steps below would
  // change the scene for a reason unrelated to the bad request.
  rt.find("local")->getComponent<Pulse>()->loadOnFirstUpdate.clear();
  const long long objects = rt.objectCount();
  struct Case {
    const char* what;
    // Brings all forms of request to one answer, true if accepted. The asynchronous ones return an
    // operation, which is null when the scene is unknown.
    std::function<bool()> request;
  } cases[] = {
      {"unknown name", [&] { return scenes().loadScene("nowhere"); }},
      {"index past the end", [&] { return scenes().loadScene(2); }},
      {"negative index", [&] { return scenes().loadScene(-1); }},
      {"async unknown index", [&] { return scenes().loadSceneAsync(9) != nullptr; }},
      {"async unknown name", [&] { return scenes().loadSceneAsync("nowhere") != nullptr; }},
      {"immediate unknown name", [&] { return scenes().loadSceneNow("../first"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    EXPECT_FALSE(c.request());
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    // A change takes effect at the end of a frame, so a wrongly accepted request would only show
    // after this step.
    rt.step(1.0f / 60);
    EXPECT_EQ(scenes().activeSceneName(), "first");
    EXPECT_EQ(rt.objectCount(), objects);
  }
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndActivatesByItself) {
  ASSERT_TRUE(scenes().loadSceneNow("first"));
  rt.find("local")->getComponent<Pulse>()->loadOnFirstUpdate.clear();
  auto op = scenes().loadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->progress(), 0.0f);
  // Progress grows by 0.3 a frame and reaches 0.9 after three. The fourth frame activates the
  // scene and sets it to 1.
  const float expected[] = {0.3f, 0.6f, 0.9f};
  for (float p : expected) {
    rt.step(1.0f / 60);
    EXPECT_FLOAT_EQ(op->progress(), p);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "first") << "the old scene runs while loading";
  }
  rt.step(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes().activeSceneName(), "second");
}

TEST_F(SceneManagerTest, AsyncLoadWaitsAtReadyUntilAllowedAndALaterRequestWins) {
  ASSERT_TRUE(scenes().loadSceneNow("first"));
  rt.find("local")->getComponent<Pulse>()->loadOnFirstUpdate.clear();
  auto op = scenes().loadSceneAsync("second");
  // Holds the operation at 0.9. Six frames are more than the four a free load needs, so the old
  // scene is still active only because of this flag.
  op->allowSceneActivation = false;
  rt.stepFrames(6);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(scenes().activeSceneName(), "first");
  op->allowSceneActivation = true;
  rt.step(1.0f / 60);
  EXPECT_EQ(scenes().activeSceneName(), "second");

  // Two requests in one frame: the last one wins, the first ends as failed.
  auto replaced = scenes().loadSceneAsync("first");
  ASSERT_TRUE(scenes().loadScene("second"));
  // The earlier operation ends inside the later call, before any frame runs, so code waiting on it
  // is not left hanging.
  EXPECT_TRUE(replaced->isDone());
  EXPECT_TRUE(replaced->failed());
  // The same scene is requested again, so its name cannot tell whether it was reloaded. The handle
  // differs for each load.
  const int handle = scenes().activeScene().handle;
  rt.step(1.0f / 60);
  EXPECT_EQ(scenes().activeSceneName(), "second");
  EXPECT_NE(scenes().activeScene().handle, handle) << "the scene was loaded again";
}

TEST_F(SceneManagerTest, SceneWideSearches) {
  assets.write("templates/ghost.json", R"({"name": "ghost", "tag": "enemy", "components": [{"type": "Marker"}]})");
  // Replaces the file from SetUp, and has to be written before the scene is loaded.
  assets.write("scenes/second.json", R"({"objects": [
    {"name": "sleeper", "active": false, "tag": "enemy", "components": [{"type": "Marker"}]},
    {"name": "a", "tag": "enemy", "children": [{"name": "b", "tag": "enemy", "components": [{"type": "Marker"}]}]},
    {"name": "c", "tag": "enemy", "components": [{"type": "Marker"}]}]})");
  ASSERT_TRUE(scenes().loadSceneNow("second"));
  // Taken from the object list because the search by name skips inactive objects.
  eng::GameObject* sleeper = rt.objects().front().get();
  // Read before the template is loaded, so the last entry is sure to come from the scene file.
  eng::GameObject* c = rt.objects().back().get();
  eng::Prefab* ghost = eng::Prefab::load("ghost");
  ASSERT_NE(ghost, nullptr);
  eng::GameObject* b = rt.find("b");
  struct Case {
    const char* what;
    // Untyped pointers let objects and components share one table, compared by address.
    const void* found;
    const void* expected;
  } cases[] = {
      {"by type: first active in scene order", rt.findObjectOfType<Marker>(), b->getComponent<Marker>()},
      {"by type, inactive included, skips templates", rt.findObjectOfType<Marker>(true),
       sleeper->getComponent<Marker>()},
      {"by type: none", rt.findObjectOfType<Pulse>(), nullptr},
      {"by name: exact", rt.find("c"), c},
      {"by name: inactive is not found", rt.find("sleeper"), nullptr},
      {"by name: template is not found", rt.find("ghost"), nullptr},
      {"by name: no prefix match", rt.find("slee"), nullptr},
      {"by tag: first active", rt.findWithTag("enemy"), rt.find("a")},
      {"by tag: none", rt.findWithTag("boss"), nullptr},
  };
  // Inside the loop c is the table row and hides the object of that name above.
  for (auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
  // The three are on "sleeper", "b" and "c".
  EXPECT_EQ(rt.findObjectsOfType<Marker>(true).size(), 3u) << "the template's own Marker is not counted";
  // These are "a", "b" and "c". "sleeper" has the tag but is inactive, and "ghost" has it but is a
  // template.
  EXPECT_EQ(rt.findAllWithTag("enemy").size(), 3u);
}

}  // namespace
