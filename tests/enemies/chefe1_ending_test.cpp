// The brute's ending: the intermission ride, the cannon-ball finisher and the victory
// in slow motion on a real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "enemies/chefe1/chefe1Up.h"
#include "enemies/chefe1/deathcolision.h"
#include "enemies/chefe1/slowmotion.h"
#include "tests/enemies/chefe1_rig.h"
#include "world/persistence/persist.h"

namespace {

using chefe1_test::BruteRig;

// Adds the intermission to the brute's arena: five points to look up by name, a gate, and the
// objects the ride switches or copies. The ride starts when `up` is activated, so the rig leaves
// it off and each test picks the moment.
struct RideRig : BruteRig {
  eng::GameObject* up = nullptr;
  chefe1Up* ride = nullptr;
  eng::GameObject* before = nullptr;  // obj[0]
  eng::GameObject* during = nullptr;  // obj[1]
  eng::GameObject* gate = nullptr;

  RideRig() {
    const char* points[] = {"gancho_position_tras", "gancho_position_frente", "gancho_position_frente2",
                            "life_position", "life_position2"};
    float x = 0;
    for (const char* p : points) {
      // The points stand one unit apart in list order, so gancho_position_tras is at x = 0 and
      // life_position2 at x = 4. The check at 0.65 s, that the boss is near x = 0, depends on this
      // order.
      rt.createObject(p)->transform().setPosition({x, 3, -1.1f});
      x += 1;
    }
    gate = rt.createObject("portao_chefe1 (sala2)");
    gate->addComponent<eng::Animator>();
    before = rt.createObject("antes");
    during = rt.createObject("durante");
    eng::GameObject* pickup = rt.createObject("vida");
    pickup->setActive(false);
    up = rt.createObject("objUp", boss);
    // Switched off before the component is added, so `obj` and the brute's `objUp` are filled in
    // before the ride can begin.
    up->setActive(false);
    ride = up->addComponent<chefe1Up>();
    // Slot 0 goes dark during the ride, and slot 1 is hidden at its start and shown at its end.
    // Slots 2 and 3 share one inactive pickup, which is why both copies carry the name
    // "vida(Clone)" and the test counts two.
    ride->obj = {before, during, pickup, pickup};
    brute->objUp = up;
    frames(2);
  }
};

TEST(Chefe1Intermission, TheRideTakes1Point9SecondsAndLeavesTwoPickupsFor20) {
  RideRig rig;
  auto* capsule = rig.boss->getComponent<eng::CapsuleCollider2D>();
  const double t0 = rig.now();
  rig.up->setActive(true);
  rig.brute->Estado = ChefeState::ATAQUE1;  // what the hook lift does right after
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(rig.brute->enabled()) << "the ride's first step ran at once";
  EXPECT_FALSE(capsule->enabled());
  EXPECT_TRUE(rig.bossBody->isKinematic());
  EXPECT_FALSE(rig.during->activeSelf());
  // The rig never hands the gate to the ride, so a match here means the ride found the animator
  // itself.
  EXPECT_EQ(rig.gate->getComponent<eng::Animator>(), rig.ride->animation[2].get());
  rig.until(t0, 0.65);
  EXPECT_NEAR(rig.boss->transform().position().x, 0, 0.5) << "at the first hook point";
  rig.until(t0, 1.25);
  // By 1.25 s the collider and the dynamic body are back, yet the brute's script and free play
  // return only at the end of the ride.
  EXPECT_EQ(rig.ride->turno, 2);
  EXPECT_TRUE(capsule->enabled());
  EXPECT_FALSE(rig.bossBody->isKinematic());
  EXPECT_FALSE(rig.before->activeSelf());
  // The checks at 1.85 and 1.95 s bracket the 1.9 s end of the ride, leaving 0.05 s on each side
  // for frame steps.
  rig.until(t0, 1.85);
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  rig.until(t0, 1.95);
  EXPECT_EQ(rig.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(rig.brute->enabled());
  EXPECT_FALSE(rig.up->activeSelf());
  EXPECT_TRUE(rig.during->activeSelf());
  EXPECT_EQ(rig.count("vida(Clone)"), 2);
  // The pickups appear at 1.9 s and last 20 s, so 21.85 and 21.95 bracket their removal at 21.9.
  rig.until(t0, 21.85);
  EXPECT_EQ(rig.count("vida(Clone)"), 2);
  rig.until(t0, 21.95);
  EXPECT_EQ(rig.count("vida(Clone)"), 0) << "gone 20 s later, taken or not";
}

// Sets up what the finisher touches: two camera objects, the gate prop, the death scene and a ball
// tagged "knock". Passing false leaves out both the death scene and the cannon that refers to it.
struct FinishRig : BruteRig {
  eng::GameObject* trigger = nullptr;
  deathcolision* finisher = nullptr;
  eng::GameObject* death = nullptr;
  eng::GameObject* mainCamera = nullptr;
  eng::GameObject* camRig = nullptr;
  eng::GameObject* ball = nullptr;
  eng::Collider3D* ballCollider = nullptr;

  explicit FinishRig(bool withDeathScene = true) {
    mainCamera = rt.createObject("Main Camera");
    camRig = rt.createObject("CamController");
    rt.createObject("portao_chefe1(Clone)");
    if (withDeathScene) {
      death = rt.createObject("chefe1Death");
      death->transform().setPosition({0, 7, -5});
      death->setActive(false);
      // The death scene is switched off, so the cannon's habilita list holds the reference through
      // which it can still be reached.
      rt.createObject("canhao")->addComponent<habilita>()->Objeto = {death};
    }
    trigger = rt.createObject("morte", boss);
    trigger->addComponent<eng::BoxCollider>()->setTrigger(true);
    finisher = trigger->addComponent<deathcolision>();
    // Slot 1 is the boss the finisher checks for and removes; a test clears it to play the case
    // where the boss is already gone.
    finisher->Obj = {nullptr, boss};
    ball = rt.createObject("bola");
    ball->tag = "knock";
    ballCollider = ball->addComponent<eng::SphereCollider>();
    frames(2);
  }
};

TEST(Chefe1Finisher, OnlyACannonBallWhileThePlayerLivesAndTheBossIsThereFinishesIt) {
  struct Case {
    const char* tag;
    int hp;
    bool bossThere;
    bool fires;
  };
  // The first row meets all three conditions, and each later row breaks exactly one: the tag, the
  // player's life, or the boss reference. A failing row therefore points at a single condition.
  const Case cases[] = {
      {"knock", 6, true, true},
      {"playerHitespada", 6, true, false},
      {"knock", 0, true, false},
      {"knock", 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " hp " << c.hp << " boss " << c.bossThere);
    // A fresh rig for each row, because a hit that fires destroys the boss and switches the
    // cameras and ball off.
    FinishRig rig;
    rig.ball->tag = c.tag;
    rig.gc->HpMin = c.hp;
    // Taken before the hit because a Ref turns false once its object is destroyed, while the raw
    // rig.boss pointer would dangle.
    eng::Ref<eng::GameObject> boss(rig.boss);
    if (!c.bossThere) rig.finisher->Obj[1] = nullptr;
    // Read before the contact, since the boss may no longer exist when the position is compared.
    const float bossX = rig.boss->transform().position().x;
    rig.finisher->onTriggerEnter(*rig.ballCollider);
    rig.frames(1);
    // Comparing with c.fires tests both directions: the row that fires must change each of these
    // objects, and the others must leave them untouched.
    EXPECT_EQ(rig.death->activeSelf(), c.fires);
    EXPECT_EQ(!rig.mainCamera->activeSelf(), c.fires);
    EXPECT_EQ(!rig.camRig->activeSelf(), c.fires);
    EXPECT_EQ(!rig.ball->activeSelf(), c.fires);
    EXPECT_EQ(!boss, c.fires);
    EXPECT_EQ(rig.count("portao_chefe1(Clone)"), c.fires ? 0 : 1);
    if (c.fires) {
      EXPECT_FLOAT_EQ(rig.death->transform().position().x, bossX) << "under the boss, its own y and z kept";
    }
    if (c.fires) {
      EXPECT_FLOAT_EQ(rig.death->transform().position().y, 7);
    }
  }
}

// The death scene is switched off by hand between two identical hits, so a second activation would
// show up as the scene being on again.
TEST(Chefe1Finisher, ItActsOnce) {
  FinishRig rig;
  rig.finisher->onTriggerEnter(*rig.ballCollider);
  rig.death->setActive(false);
  rig.finisher->onTriggerEnter(*rig.ballCollider);
  EXPECT_FALSE(rig.death->activeSelf());
}

TEST(Chefe1Finisher, WithoutTheDeathSceneItLeavesCamerasAndBossAlone) {
  FinishRig rig(false);
  eng::Ref<eng::GameObject> boss(rig.boss);
  rig.finisher->onTriggerEnter(*rig.ballCollider);
  rig.frames(2);
  EXPECT_TRUE(rig.mainCamera->activeSelf());
  EXPECT_TRUE(rig.camRig->activeSelf());
  EXPECT_TRUE(boss);
  EXPECT_EQ(rig.log.count("no death scene 'chefe1Death'"), 1);
}

// Needs only the player's room and the death scene, no brute. Ten numbered parts fill the
// victory's list by index, with the gate at 5 and an animator on part 7.
struct VictoryRig : player_test::PlayerRig {
  eng::GameObject* scene = nullptr;
  slowmotion* victory = nullptr;
  std::vector<eng::GameObject*> parts;
  eng::GameObject* gate = nullptr;

  VictoryRig() {
    auto* audio = rt.find("_AudioController")->getComponent<AudioController>();
    audio->SoundFX.assign(8, "SoundFX0");
    for (int i = 0; i < 10; ++i) parts.push_back(rt.createObject("parte" + std::to_string(i)));
    gate = parts[5];
    // The gate is off while persist gets its id, so the component already knows which id it stands
    // for when the object becomes active.
    gate->setActive(false);
    gate->addComponent<persist>()->id = "portao_chefe1_aberto";
    gate->setActive(true);
    parts[7]->addComponent<eng::Animator>();
    scene = rt.createObject("chefe1Death");
    scene->setActive(false);
    victory = scene->addComponent<slowmotion>();
    for (eng::GameObject* p : parts) victory->obj.push_back(p);
    // Stands for a fight still in progress; the victory has to clear it, and an empty value at the
    // start would prove nothing.
    gc->funcaoMorte = "chefe1";
    frames(1);
  }
  // The victory lowers timeScale to 0.3, where one real second moves game time by only 0.3 s. Its
  // schedule is therefore measured on the real clock instead of now().
  double real() const { return eng::Time::realtimeAsDouble; }
  // Steps whole frames, so it may overshoot by up to one frame; the small tolerance keeps rounding
  // from costing an extra one.
  void untilReal(double from, double s) {
    while (real() - from < s - 1e-6) frames(1);
  }
  // Returns the number of entries, not just whether one exists, so an id saved twice is noticed.
  int persisted(const std::string& id) const { return static_cast<int>(std::count(gc->persist.begin(), gc->persist.end(), id)); }
};

TEST(Chefe1Victory, SlowMotionForOneRealSecondThenTheGateOpensAt20Point1) {
  VictoryRig rig;
  const double t0 = rig.real();
  rig.scene->setActive(true);
  rig.frames(1);
  EXPECT_EQ(rig.persisted(slowmotion::kDefeatId), 1);
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  rig.untilReal(t0, 0.2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.3f);
  // Still slow at 1.05 s and back to normal by 1.2 s, so the change must fall between these two
  // checks.
  rig.untilReal(t0, 1.05);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.3f);
  rig.untilReal(t0, 1.2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
  rig.untilReal(t0, 9.25);
  EXPECT_TRUE(rig.parts[0]->activeSelf());
  EXPECT_FALSE(rig.parts[2]->activeSelf());
  // Free play and the cleared funcaoMorte must arrive between 20.0 and 20.2 s, around the 20.1 s
  // mark.
  rig.untilReal(t0, 20.0);
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_EQ(rig.gc->funcaoMorte, "chefe1");
  rig.untilReal(t0, 20.2);
  EXPECT_EQ(rig.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(rig.gc->funcaoMorte, "");
  EXPECT_EQ(rig.persisted(slowmotion::kDefeatId), 1) << "once";
  EXPECT_EQ(rig.persisted("portao_chefe1_aberto"), 1);
  EXPECT_FALSE(rig.parts[8]->activeSelf());
  EXPECT_FALSE(rig.parts[6]->activeSelf());
  // The gate is destroyed during the next wait, so it is watched through a Ref and not through
  // rig.gate.
  eng::Ref<eng::GameObject> gate(rig.gate);
  rig.untilReal(t0, 21.3);
  EXPECT_FALSE(gate) << "the gate goes 1 s later";
}

// Destroys the scene at 0.5 s, before its own routine would restore the speed. timeScale is
// global, so without cleanup on removal the rest of the game would stay at 0.3 and in the cutscene
// state.
TEST(Chefe1Victory, CutShortItStillLeavesNormalTimeAndFreePlay) {
  VictoryRig rig;
  const double t0 = rig.real();
  rig.scene->setActive(true);
  rig.untilReal(t0, 0.5);
  ASSERT_FLOAT_EQ(eng::Time::timeScale, 0.3f);
  eng::destroy(rig.scene);
  rig.frames(2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(rig.gc->CurrentState, GameState::GAMEPLAY);
}

}  // namespace
