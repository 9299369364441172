/*
 * Checks two one-per-type components: one whose instance is made on the first request, and one
 * that keeps its first instance across scene loads while later ones give way. Each test builds its
 * own eng::Runtime, because the instance sits on a game object of that runtime and goes with it.
 * The probe types instantiate the two templates with as little behaviour as the checks need.
 * Results are read from the accessors, from a count of objects by name and from the captured log.
 */
#include "core/PersistentSingleton.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine/res/resources.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

class LazyProbe : public Singleton<LazyProbe> {
  ENG_TYPE(LazyProbe)
};

class KeeperProbe : public PersistentSingleton<KeeperProbe> {
  ENG_TYPE(KeeperProbe)
  int updates = 0;
  void update() override { ++updates; }
};

// Stays on a duplicate's object to show whether the object went too.
class KeeperBystander : public eng::Behaviour {
  ENG_TYPE(KeeperBystander)
};

std::string dataDir() { return (std::filesystem::path(__FILE__).parent_path() / "data").string(); }

// Objects marked for destruction are skipped, since they can still be in the list until the
// runtime removes them.
int objectsNamed(const eng::Runtime& rt, const std::string& name) {
  int n = 0;
  for (const auto& go : rt.objects())
    if (go->name == name && !go->isBeingDestroyed()) ++n;
  return n;
}

}  // namespace

ENG_REFLECT(LazyProbe) { (void)r; }
ENG_REFLECT(KeeperProbe) { reflectSingleton(r); }
ENG_REFLECT(KeeperBystander) { (void)r; }

TEST(LockedLazySingleton, MakesOneKeptInstanceOnFirstRequest) {
  eng::Runtime rt;
  LazyProbe* first = LazyProbe::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name, "LazyProbe (Singleton)");
  EXPECT_EQ(first->gameObject().sceneHandle(), eng::SceneManager::kKeptHandle);
  EXPECT_EQ(LazyProbe::Instance(), first);
  EXPECT_EQ(objectsNamed(rt, "LazyProbe (Singleton)"), 1);
}

TEST(LockedLazySingleton, TakesTheOneAlreadyInTheScene) {
  eng::Runtime rt;
  auto* placed = rt.createObject("placed")->addComponent<LazyProbe>();
  EXPECT_EQ(LazyProbe::Instance(), placed);
  EXPECT_EQ(objectsNamed(rt, "LazyProbe (Singleton)"), 0);
}

TEST(LockedLazySingleton, AfterShutdownReturnsNoneWithAWarning) {
  eng::Runtime rt;
  LazyProbe* first = LazyProbe::Instance();
  // The step carries out the removal, so the type has seen its instance go before the next
  // request.
  rt.destroy(&first->gameObject());
  rt.step(1.0f / 60.0f);
  eng::LogCapture log;
  EXPECT_EQ(LazyProbe::Instance(), nullptr);
  EXPECT_EQ(log.count("[Singleton] Instance 'LazyProbe' already destroyed. Returning null."), 1);
  // Together with the count above this pins the total: one warning in all, and it is that text.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  EXPECT_EQ(objectsNamed(rt, "LazyProbe (Singleton)"), 0) << "nothing is made during shutdown";
}

TEST(LockedLazySingleton, ANewRuntimeStartsAfresh) {
  {
    eng::Runtime rt;
    LazyProbe::Instance();
  }  // the teardown removes the instance: the type shuts down
  // If the shutdown mark outlived the first runtime, this request would return null as in the test
  // before.
  eng::Runtime rt;
  EXPECT_NE(LazyProbe::Instance(), nullptr);
}

TEST(LockedLazySingleton, ConcurrentFirstRequestsShareOneInstance) {
  eng::Runtime rt;
  constexpr int kThreads = 8;
  std::vector<LazyProbe*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start and each thread writes its own element,
  // so the writes need no lock.
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&seen, i] { seen[static_cast<size_t>(i)] = LazyProbe::Instance(); });
  for (auto& t : threads) t.join();
  // Eight equal pointers collapse to one set entry. Eight nulls would too, hence the null check
  // that follows.
  EXPECT_EQ(std::set<LazyProbe*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_NE(seen.front(), nullptr);
  EXPECT_EQ(objectsNamed(rt, "LazyProbe (Singleton)"), 1);
}

TEST(PersistentSingleton, ADuplicateInALaterSceneRemovesItsOwnObject) {
  eng::Runtime rt;
  // The old root is read before the constructor body changes it, and the destructor restores it
  // even when an ASSERT leaves the test early.
  struct RootGuard {
    std::filesystem::path old = eng::Resources::root();
    RootGuard() { eng::Resources::setRoot(dataDir()); }
    ~RootGuard() { eng::Resources::setRoot(old); }
  } root;
  eng::SceneManager& scenes = eng::SceneManager::get();
  scenes.setBuildList({"keeper_first", "keeper_second"});
  ASSERT_TRUE(scenes.loadSceneNow("keeper_first"));
  KeeperProbe* first = KeeperProbe::existingInstance();
  ASSERT_NE(first, nullptr);
  // A Ref reads as none once its object is gone, where a raw pointer would dangle.
  eng::Ref<eng::GameObject> firstObject(&first->gameObject());

  ASSERT_TRUE(scenes.loadSceneNow("keeper_second"));
  rt.stepFrames(2);
  EXPECT_EQ(KeeperProbe::existingInstance(), first);
  EXPECT_TRUE(firstObject) << "the first instance's object survives the load";
  EXPECT_EQ(objectsNamed(rt, "keeper"), 1) << "the second scene's keeper removed its object";
  EXPECT_TRUE(rt.find("wall")) << "the rest of the second scene stays";
  EXPECT_EQ(rt.find("floor"), nullptr);
  EXPECT_EQ(rt.findObjectsOfType<KeeperProbe>().size(), 1u);
}

TEST(PersistentSingleton, ADuplicateCanRemoveOnlyItself) {
  eng::Runtime rt;
  KeeperProbe* first = rt.createObject("first")->addComponent<KeeperProbe>();
  eng::GameObject* other = rt.createObject("other");
  // Inactive while it is put together, so the probe does not wake before its flag is cleared.
  other->setActive(false);
  other->addComponent<KeeperBystander>();
  other->addComponent<KeeperProbe>()->destroyDuplicateObject = false;
  other->setActive(true);  // wakes now, with the flag already off
  rt.stepFrames(2);
  eng::Ref<eng::GameObject> stays(other);
  ASSERT_TRUE(stays);
  EXPECT_EQ(other->getComponent<KeeperProbe>(), nullptr);
  EXPECT_NE(other->getComponent<KeeperBystander>(), nullptr);
  EXPECT_EQ(KeeperProbe::existingInstance(), first);
}

TEST(PersistentSingleton, TheAccessorMakesAKeptInstanceWhenThereIsNone) {
  eng::Runtime rt;
  KeeperProbe* made = KeeperProbe::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "KeeperProbe Instance");
  EXPECT_EQ(made->gameObject().sceneHandle(), eng::SceneManager::kKeptHandle);
  EXPECT_EQ(KeeperProbe::instance(), made);
  rt.stepFrames(1);
  // One frame gives one update, so making the instance does not count as one.
  EXPECT_EQ(made->updates, 1) << "the instance runs like any component";
}
