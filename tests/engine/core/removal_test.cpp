// Removal around callbacks that move, create or remove objects while it runs.
// Run under AddressSanitizer: a dangling parent or child shows up as a use after free.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene_manager.h"
#include "tests/engine/core/test_components.h"
#include "tests/engine/temp_dir.h"

using testing_support::journal;
using testing_support::LifeRecorder;

namespace {
// Runs what a test gives it from its callbacks.
class Hook : public eng::Behaviour {
  ENG_TYPE(Hook)
 public:
  // Either may be left empty, in which case that callback does nothing.
  std::function<void(Hook&)> whenDisabled, whenDestroyed;
  void onDisable() override {
    if (whenDisabled) whenDisabled(*this);
  }
  void onDestroy() override {
    if (whenDestroyed) whenDestroyed(*this);
  }
};

// Its destructor starts a routine on another behaviour whose first step creates
// enough objects to move the runtime's object list in memory.
class Spawner : public eng::Behaviour {
  ENG_TYPE(Spawner)
 public:
  eng::Routine spawn() {
    for (int i = 0; i < 300; ++i) eng::rt().createObject("spawned");
    // The co_await is what makes this function a coroutine. It comes after the loop, so all 300
    // objects exist by the time the first step returns to the caller.
    co_await eng::nextFrame();
  }
};
class SpawnOnDestruct : public eng::Component {
  ENG_TYPE(SpawnOnDestruct)
 public:
  // A Ref, so the destructor can tell when the spawner is already gone and then starts nothing.
  eng::Ref<Spawner> spawner;
  ~SpawnOnDestruct() override {
    if (spawner) spawner->startRoutine("spawn");
  }
};

// Removes its own object as it wakes.
class LeaveAtAwake : public eng::Behaviour {
  ENG_TYPE(LeaveAtAwake)
 public:
  // Only asks for the removal; the object is still there while the rest of its components wake.
  void awake() override { eng::destroy(&gameObject()); }
};

LifeRecorder* record(eng::GameObject* go, const std::string& label) {
  auto* r = go->addComponent<LifeRecorder>();
  r->label = label;
  return r;
}

// Counts exact "label.event" entries since the journal was last cleared.
int count(const std::string& event) { return static_cast<int>(std::count(journal().begin(), journal().end(), event)); }
}  // namespace

ENG_REFLECT(Hook) {}
// startRoutine finds the routine by this name, so without the registration SpawnOnDestruct would
// create nothing.
ENG_REFLECT(Spawner) { r.method("spawn", &Spawner::spawn); }
ENG_REFLECT(SpawnOnDestruct) {}
ENG_REFLECT(LeaveAtAwake) {}

TEST(Removal, DisableCallbacksRunFirstAndWhatTheyMoveOutStays) {
  eng::Runtime rt;
  auto* platform = rt.createObject("platform");
  platform->transform().setPosition({5, 2, 0});
  auto* rider = rt.createObject("rider", platform);
  // Under the platform at (5, 2) this gives the world position (6, 3), which is checked again
  // after the rider is let go.
  rider->transform().setLocalPosition({1, 1, 0});
  auto* riderChild = rt.createObject("riderChild", rider);
  auto* bolt = rt.createObject("bolt", platform);
  record(platform, "p");
  // The platform's callback comes before its children's, so the rider leaves before it would be
  // switched off itself.
  platform->addComponent<Hook>()->whenDisabled = [rider](Hook&) { rider->setParent(nullptr); };
  record(rider, "r");
  record(riderChild, "rc");
  record(bolt, "b");
  eng::Ref<eng::GameObject> riderRef = rider, boltRef = bolt;
  // Wakes and starts everything first, because the disable callbacks are expected from behaviours
  // that are already running.
  rt.step(0.01f);
  journal().clear();

  rt.destroy(platform);
  rt.step(0.01f);
  ASSERT_TRUE(riderRef) << "the rider let go in onDisable survives";
  EXPECT_FALSE(boltRef) << "what stays under the platform goes with it";
  EXPECT_EQ(rider->parent(), nullptr);
  EXPECT_NEAR(rider->transform().position().x, 6, 1e-4) << "kept at its world place";
  EXPECT_NEAR(rider->transform().position().y, 3, 1e-4);
  EXPECT_EQ(rider->findChild("riderChild"), riderChild) << "its own children stay with it";
  EXPECT_EQ(count("r.disable") + count("rc.disable") + count("r.destroy"), 0)
      << "the rider was let go before its turn came";
  EXPECT_EQ(count("b.disable"), 1);
  EXPECT_EQ(count("b.destroy"), 1);
  EXPECT_EQ(rt.find("rider"), rider);
  rt.step(0.01f);
  // One update from the frame at whose end the platform went, and one from the frame just stepped.
  EXPECT_EQ(count("r.update"), 2) << "the rider keeps running";
}

TEST(Removal, OrderIsEveryDisableThenEveryDestroy) {
  eng::Runtime rt;
  auto* p = rt.createObject("p");
  record(p, "p");
  record(rt.createObject("c", p), "c");
  rt.step(0.01f);
  journal().clear();
  rt.destroy(p);
  // Carries out the pending removals without running a frame, so no update entries mix with the
  // callbacks.
  rt.flushRemovals();
  // Parents come before children within each pass. Finishing p completely before c would put
  // p.destroy second.
  const std::vector<std::string> expected = {"p.disable", "c.disable", "p.destroy", "c.destroy"};
  EXPECT_EQ(journal(), expected);
}

TEST(Removal, ObjectMovedOutAfterItsTurnComesBackOn) {
  // The first child is switched off before the second child's callback moves it out.
  eng::Runtime rt;
  auto* p = rt.createObject("p");
  // Must be created before second, since children are switched off in creation order and this one
  // has to be off before the callback moves it.
  auto* first = rt.createObject("first", p);
  auto* second = rt.createObject("second", p);
  record(first, "f");
  second->addComponent<Hook>()->whenDisabled = [first](Hook&) { first->setParent(nullptr); };
  eng::Ref<eng::GameObject> firstRef = first;
  rt.step(0.01f);
  journal().clear();
  rt.destroy(p);
  rt.step(0.01f);
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(count("f.disable"), 1);
  EXPECT_EQ(count("f.enable"), 1) << "switched on again once it is out";
  EXPECT_EQ(count("f.destroy"), 0);
  // The disable must not stick: the component is expected to be running again, not merely alive.
  EXPECT_TRUE(first->getComponent<LifeRecorder>()->isActiveAndEnabled());
  // The frame that removed p cleared nothing from the journal, so this extra frame gives the
  // rescued object at least one more chance to update.
  rt.step(0.01f);
  EXPECT_GE(count("f.update"), 1);
}

// Whatever a callback of a dying object creates under it, or hangs under it, goes
// with it; nothing alive is left with a link to freed memory.
TEST(Removal, ObjectsPutUnderADyingObjectGoWithIt) {
  struct Case {
    const char* what;
    bool inDisable;  // else in onDestroy
    bool adopt;      // parent an existing object rather than create one
  };
  const Case cases[] = {
      {"child created in onDisable", true, false},
      {"child created in onDestroy", false, false},
      {"existing object parented in onDisable", true, true},
      {"existing object parented in onDestroy", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Runtime rt;
    // The journal outlives the runtime of each case, and an entry left from an earlier case would
    // spoil the count of late.destroy.
    journal().clear();
    auto* dying = rt.createObject("dying");
    // The hook sits on a child of the removed object, so whatever it adds hangs two levels below
    // the object that was asked to go.
    auto* keepChild = rt.createObject("child", dying);
    auto* outsider = rt.createObject("outsider");
    record(outsider, "o");
    eng::Ref<eng::GameObject> outsiderRef = outsider;
    auto* hook = keepChild->addComponent<Hook>();
    // Holds the case by reference, which is fine because the array outlives the runtime that calls
    // this.
    auto act = [&c, outsider](Hook& h) {
      if (c.adopt) {
        outsider->setParent(&h.gameObject());
      } else {
        auto* late = eng::rt().createObject("late", &h.gameObject());
        record(late, "late");
      }
    };
    (c.inDisable ? hook->whenDisabled : hook->whenDestroyed) = act;
    // The hook has to be awake and enabled, or its onDisable would not run when the object goes.
    rt.step(0.01f);
    rt.destroy(dying);
    rt.step(0.01f);
    EXPECT_EQ(rt.find("late"), nullptr);
    EXPECT_EQ(rt.find("child"), nullptr);
    if (c.adopt) {
      EXPECT_FALSE(outsiderRef) << "hung under the dying object, it goes with it";
    } else {
      EXPECT_EQ(count("late.destroy"), 1) << "the new object's own removal ran";
    }
    // Counts inactive objects as well, which find passes over. Adopting leaves 0, since the
    // outsider goes too; creating leaves 1, the outsider.
    EXPECT_EQ(rt.objectCount(), c.adopt ? 0 : 1) << "only the outsider may stay";
    // One more frame over what is left, so that a stale link would be followed here.
    rt.step(0.01f);
  }
}

TEST(Removal, AnObjectAlreadyRemovedIsRefusedAsAParent) {
  // Two objects go in the same round; the second one's onDestroy hangs things under
  // the first, which is already gone.
  for (bool create : {false, true}) {
    SCOPED_TRACE(create ? "created under it" : "parented to it");
    eng::Runtime rt;
    auto* first = rt.createObject("first");
    auto* second = rt.createObject("second");
    auto* loose = rt.createObject("loose");
    // The first object is asked to go before the second, so it has had its turn by the time this
    // runs.
    second->addComponent<Hook>()->whenDestroyed = [first, loose, create](Hook&) {
      if (create)
        eng::rt().createObject("orphan", first);
      else
        loose->setParent(first);
    };
    rt.step(0.01f);
    // Opened just before the removals, so the count covers only what they log.
    eng::LogCapture log;
    rt.destroy(first);
    rt.destroy(second);
    rt.step(0.01f);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "one warning";
    // The refusal concerns the parent alone: the object is still created, or stays where it was,
    // without one.
    eng::GameObject* kept = create ? rt.find("orphan") : rt.find("loose");
    ASSERT_NE(kept, nullptr) << "it stays, at the root";
    EXPECT_EQ(kept->parent(), nullptr);
    rt.step(0.01f);
  }
}

TEST(Removal, ADestructorThatCreatesObjectsDoesNotDisturbTheRemoval) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object removed" : "component removed");
    eng::Runtime rt;
    auto* spawner = rt.createObject("spawner")->addComponent<Spawner>();
    // Fillers before and after put the host in the middle of the object list, so there are entries
    // on both sides for the removal to keep in order while the list grows.
    for (int i = 0; i < 4; ++i) rt.createObject("filler");
    auto* host = rt.createObject("host");
    auto* sod = host->addComponent<SpawnOnDestruct>();
    sod->spawner = spawner;
    for (int i = 0; i < 4; ++i) rt.createObject("filler");
    rt.step(0.01f);
    if (wholeObject)
      rt.destroy(host);
    else
      rt.destroy(sod);
    // The destructor runs at the end of this frame, so the 300 objects are created while the
    // removal is still under way.
    rt.step(0.01f);
    int spawned = 0;
    // The comparison adds 1 for each match. Fewer than 300 would mean the removal lost new entries
    // when it tidied the list.
    for (const auto& go : rt.objects()) spawned += go->name == "spawned";
    EXPECT_EQ(spawned, 300) << "what the routine created is kept";
    // Removing just the component leaves its host in place.
    EXPECT_EQ(rt.find("host") != nullptr, !wholeObject);
    rt.step(0.01f);
  }
}

TEST(Removal, AnObjectThatLeavesAsItWakesDuringALoadNeverStarts) {
  testutil::TempAssets assets;
  // The scene named here is the one loaded below. Labels come from the scene's fields, and the
  // entries counted later show they are set before the components wake.
  assets.write("build.json", R"({"scenes": ["level"]})");
  // In "leaves" the recorder comes before LeaveAtAwake, so its awake is logged before the object
  // asks to go. "stays" shows that the others in the same load start as usual.
  assets.write("scenes/level.json", R"({"objects": [
    {"name": "stays", "components": [{"type": "LifeRecorder", "fields": {"label": "stays"}}]},
    {"name": "leaves", "components": [{"type": "LifeRecorder", "fields": {"label": "leaves"}},
                                      {"type": "LeaveAtAwake"}],
     "children": [{"name": "leavesChild", "components": [{"type": "LifeRecorder", "fields": {"label": "lc"}}]}]}]})");
  eng::Runtime rt;
  journal().clear();
  ASSERT_TRUE(eng::SceneManager::get().loadScene("level"));
  rt.step(0.01f);  // loads at the end of this frame
  // Enough frames for a start or an update to appear if the leaving object were wrongly kept in
  // the queue.
  rt.stepFrames(3);
  EXPECT_EQ(count("stays.start"), 1);
  EXPECT_GE(count("stays.update"), 1);
  EXPECT_EQ(count("leaves.awake"), 1);
  EXPECT_EQ(count("leaves.start") + count("leaves.update") + count("leaves.fixed"), 0);
  EXPECT_EQ(count("lc.start") + count("lc.update"), 0) << "nor do its children";
  // Having woken, it still gets its destroy callback even though it never started.
  EXPECT_EQ(count("leaves.destroy"), 1);
  EXPECT_EQ(rt.find("leaves"), nullptr);
}

TEST(Removal, ARiderLetGoBeforeItsFirstStartStartsOnceItStays) {
  eng::Runtime rt;
  journal().clear();
  auto* platform = rt.createObject("platform");
  auto* rider = rt.createObject("rider", platform);
  // The rider stays under the platform until the platform is switched off, which happens at the
  // end of the first frame.
  platform->addComponent<Hook>()->whenDisabled = [rider](Hook&) { rider->setParent(nullptr); };
  rt.destroy(platform);  // asked to go before anything started
  // Added after the removal was asked for, so this recorder belongs to a leaving branch from the
  // beginning and has no start behind it.
  record(rider, "r");
  rt.step(0.01f);
  EXPECT_EQ(count("r.start"), 0) << "held while its carrier was leaving";
  // The rider is now at the root and no longer leaving, so the start that was held back runs in
  // this frame, followed by its update.
  rt.step(0.01f);
  EXPECT_EQ(count("r.start"), 1);
  EXPECT_GE(count("r.update"), 1);
}
