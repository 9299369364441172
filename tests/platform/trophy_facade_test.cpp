/*
 * Tests the trophy facades, the toolkit start and the delayed unlock by what they leave behind:
 * instance addresses, captured log lines and the ids an UnlockRecorder collects. Recorders and log
 * captures are created before the call under test, because a recorder holds only the ids unlocked
 * during its own lifetime. The facades are single instances shared by the whole process, so the
 * race tests discard them before each round and the other tests fetch them through Instance() when
 * needed.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/Trophies.h"
#include "platform/TrophyManager.h"
#include "platform/UniversalData.h"
#include "platform/UnlockTrophy.h"

namespace {

using namespace Mirvex::Playstation;

// Several threads ask for the single instance at the same moment of first use; all
// must get the same one. Repeated, since a lost race shows only now and then.
template <class Facade>
void raceOnFirstUse() {
  constexpr int kRounds = 50;
  constexpr int kThreads = 8;
  for (int round = 0; round < kRounds; ++round) {
    // Without the discard only the first round would race; later rounds would find the instance
    // already made.
    Facade::discardInstanceForTest();
    std::vector<Facade*> got(kThreads, nullptr);
    // The latch holds the threads that have started until count_down, so their calls to Instance()
    // come close together.
    std::latch go(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        go.wait();
        // Each thread writes only its own slot, and the slots are read after the joins, so the
        // vector needs no lock.
        got[i] = &Facade::Instance();
      });
    go.count_down();
    for (auto& t : threads) t.join();
    for (int i = 1; i < kThreads; ++i) ASSERT_EQ(got[i], got[0]) << "round " << round;
    ASSERT_EQ(&Facade::Instance(), got[0]);
  }
}

TEST(TrophyFacade, ConcurrentFirstUseYieldsOneTrophiesInstance) { raceOnFirstUse<Trophies>(); }
TEST(TrophyFacade, ConcurrentFirstUseYieldsOneUniversalDataInstance) { raceOnFirstUse<UniversalData>(); }

TEST(TrophyFacade, NoTrophyIsEverOwned) {
  UnlockRecorder unlocks;
  Trophies& trophies = Trophies::Instance();
  for (std::uint32_t id : {0u, 9u, 30u, 46u, 0xFFFFFFFFu}) {
    // The cast turns 0xFFFFFFFF into -1 for Unlock, while HasTrophy takes the same id unsigned.
    trophies.Unlock(static_cast<std::int32_t>(id));
    EXPECT_FALSE(trophies.HasTrophy(id)) << id;
  }
  // All five unlocks were recorded, so the false answers above don't come from calls that were
  // dropped.
  EXPECT_EQ(unlocks.ids().size(), 5u);
}

TEST(TrophyFacade, UnlockEventIsLoggedPlainAndTagged) {
  eng::LogCapture log;
  Trophies::Instance().OnUnlockEvent(7);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].text, "OnUnlockEvent was released with id 7");
  EXPECT_EQ(log.entries()[1].text, "[Mirvex] OnUnlockEvent was released with id 7");
}

TEST(TrophyFacade, RecordersNest) {
  UnlockRecorder outer;
  Trophies::Instance().Unlock(1);
  {
    UnlockRecorder inner;
    Trophies::Instance().Unlock(2);
    // The inner recorder starts empty and misses id 1, while the outer one goes on collecting and
    // also gets id 2.
    EXPECT_EQ(inner.ids(), std::vector<std::int32_t>{2});
  }
  Trophies::Instance().Unlock(3);
  EXPECT_EQ(outer.ids(), (std::vector<std::int32_t>{1, 2, 3}));
}

// The toolkit never answers here: starting logs nothing, and the manager's object
// (with its children) leaves the scene so that it survives scene loads.
TEST(TrophyManagerTest, StartsTheToolkitAndIsKeptAcrossLoads) {
  eng::Runtime rt;
  eng::GameObject* root = rt.createObject("TrophyManager");
  eng::GameObject* child = rt.createObject("child", root);
  eng::LogCapture log;
  root->addComponent<TrophyManager>();
  rt.stepFrames(1);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(root->sceneHandle(), -1);
  EXPECT_EQ(child->sceneHandle(), -1);
}

TEST(TrophyManagerTest, ToolkitAnswerIsLoggedTagged) {
  struct Case {
    bool success;
    const char* line;
  };
  for (const Case& c : {Case{false, "[Mirvex] UniversalData is was not initialized"},
                        Case{true, "[Mirvex] UniversalData is enabled successfully"}}) {
    eng::LogCapture log;
    TrophyManager::onUniversalDataInitialized(c.success);
    ASSERT_EQ(log.entries().size(), 1u) << c.success;
    EXPECT_EQ(log.entries()[0].text, c.line);
  }
}

TEST(UnlockTrophyTest, UnlocksOnceSixScaledSecondsAfterStart) {
  eng::Runtime rt;
  UnlockRecorder unlocks;
  auto* unlock = rt.createObject("unlock")->addComponent<UnlockTrophy>();
  unlock->trophyId = 13;
  // At 60 frames a second the unlock is due at frame 360; the checks at 354 and 366 leave six
  // frames on either side.
  rt.stepFrames(354);  // 5.9 s
  EXPECT_TRUE(unlocks.ids().empty());
  rt.stepFrames(12);  // 6.1 s
  EXPECT_EQ(unlocks.ids(), std::vector<std::int32_t>{13});
  // Two more seconds show that the unlock does not repeat.
  rt.stepFrames(120);
  EXPECT_EQ(unlocks.ids().size(), 1u);
}

}  // namespace
