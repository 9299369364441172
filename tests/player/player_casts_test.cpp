// The player's skill casts, started by name as the skill trigger and the gift box start
// them: what each pays and spawns, what it refuses, the boomerang's turn and return, the
// gift box and trampoline replaced by the next cast, and the bombs of the bomb roll.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/Bullet.h"
#include "engine/scene/prefab.h"
#include "player/trampolim.h"
#include "tests/player/player_rig.h"
#include "world/effects/rotate.h"

namespace player_test {
namespace {

// Starts the player's casts by routine name in a small simulated room and checks mana, spawned
// clones and cast flags after a counted number of frames. CastRig adds 3 mana and the cast
// templates to the player rig, and its counts pass over objects already marked for removal.
// CastTest gives a single scenario its own rig, while the table tests build new rigs for each row
// so nothing carries over. A cast's first part runs inside startRoutine, so refusals and new
// objects can be checked before a frame passes; animator states, removals and the boomerang's turn
// need frames.
struct CastRig : PlayerRig {
  CastRig() {
    gc->Mpmin = 3;
    pc->Bumerangue = eng::Prefab::load("player/bumerangue");
    pc->petArco = eng::Prefab::load("player/pet");
    pc->trampolimPresente = eng::Prefab::load("player/presente");
    pc->trampolimObj = eng::Prefab::load("player/trampolim");
    pc->bombaObj = eng::Prefab::load("player/bomba");
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects())
      if (go->name == name && !go->isBeingDestroyed()) ++n;
    return n;
  }
  // Leaves out the trampoline, which comes from a gift box and costs nothing, and the bomb cast's
  // roll, which shows as an animator state before a bomb exists.
  int spawned() const {
    return count("bumerangue(Clone)") + count("pet(Clone)") + count("presente(Clone)") + count("bomba(Clone)");
  }
};

struct CastTest : testing::Test, CastRig {};

// ---- paying ----

TEST(PlayerCasts, EachCastThatActsPaysOneManaAndNoneActsWithoutMana) {
  for (const char* cast : {"bumerangue", "bat", "pig", "bomba"}) {
    SCOPED_TRACE(cast);
    {
      // The inner block ends this rig before the dry one is built, so the two runtimes never live
      // side by side.
      CastRig t;
      t.settle();
      t.pc->startRoutine(cast);
      t.frames(2);
      EXPECT_FLOAT_EQ(t.gc->Mpmin, 2);
      // Three of the casts spawn one object at once. The bomb cast has dropped nothing after two
      // frames, so its roll state supplies the 1 instead.
      EXPECT_EQ(t.spawned() + (t.anim->isCurrentState("esquiva") ? 1 : 0), 1);
    }
    CastRig dry;
    dry.gc->Mpmin = 0;
    dry.settle();
    dry.pc->startRoutine(cast);
    dry.frames(30);
    EXPECT_FLOAT_EQ(dry.gc->Mpmin, 0) << "never below none";
    EXPECT_EQ(dry.spawned(), 0);
    EXPECT_FALSE(dry.anim->isCurrentState("esquiva"));
  }
}

TEST(PlayerCasts, TheBombRollIsRefusedInTheAirAndWithBusyHands) {
  struct Case {
    const char* what;
    std::function<void(CastRig&)> setup;
  };
  const Case cases[] = {
      {"in the air", [](CastRig& t) { t.pc->ground = false; }},
      {"attacking", [](CastRig& t) { t.pc->attacking = true; }},
      {"holding an enemy", [](CastRig& t) { t.pc->grabActive = true; }},
      {"carrying a box", [](CastRig& t) { t.pc->slotEquipado = t.rt.createObject("box"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CastRig t;
    t.settle();
    c.setup(t);
    t.pc->startRoutine("bomba");
    // Checked before a frame runs, because the ground probe would find the floor again and undo
    // the airborne row.
    EXPECT_FLOAT_EQ(t.gc->Mpmin, 3);
    EXPECT_FALSE(t.pc->bombaAtiva);
    t.frames(1);
    EXPECT_FALSE(t.anim->isCurrentState("esquiva"));
  }
}

// ---- the archer pet ----

TEST_F(CastTest, OnePetAtATimeAndNothingPaidForASecond) {
  settle();
  pc->flip();  // the pet takes the player's facing
  pc->startRoutine("bat");
  ASSERT_TRUE(pc->petarcotemp);
  EXPECT_NEAR(pc->petarcotemp->transform().position().y, py() + 2, 1e-4f);
  EXPECT_FLOAT_EQ(pc->petarcotemp->transform().localScale().x, -1);
  pc->startRoutine("bat");
  frames(1);
  EXPECT_EQ(count("pet(Clone)"), 1);
  EXPECT_FLOAT_EQ(gc->Mpmin, 2);

  // The removal finishes within the next frame. After it a new pet is allowed and paid for, taking
  // the mana from 2 to 1.
  eng::destroy(pc->petarcotemp.get());  // its time is over
  frames(1);
  EXPECT_FALSE(pc->petarcotemp) << "a removed pet reads as none";
  pc->startRoutine("bat");
  frames(1);
  EXPECT_EQ(count("pet(Clone)"), 1);
  EXPECT_FLOAT_EQ(gc->Mpmin, 1);
}

// ---- gift box and trampoline ----

TEST_F(CastTest, ASecondGiftBoxReplacesTheFirstAndItsTrampolineAndPig) {
  settle();
  pc->startRoutine("pig");
  eng::GameObject* box = pc->trampolimPresenteTemp;
  ASSERT_TRUE(box);
  pc->startRoutine("trampolim2");  // the box opens
  eng::GameObject* trampoline = pc->trampolimTemp;
  ASSERT_TRUE(trampoline);
  EXPECT_NEAR(trampoline->transform().position().y, box->transform().position().y + 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(gc->Mpmin, 2) << "the trampoline is free";
  // The pig rides free of the trampoline in mid-bounce.
  eng::GameObject* pig = trampoline->getComponent<trampolim>()->porco;
  ASSERT_TRUE(pig);
  // Once detached, the pig no longer goes away with its trampoline, so the next cast has to remove
  // it separately; the search for it below checks that.
  pig->setParent(nullptr);

  pc->startRoutine("pig");
  frames(1);
  EXPECT_EQ(count("presente(Clone)"), 1);
  EXPECT_NE(pc->trampolimPresenteTemp.get(), box);
  EXPECT_FALSE(pc->trampolimTemp);
  EXPECT_EQ(rt.find("porco"), nullptr);
  EXPECT_EQ(count("trampolim(Clone)"), 0);
  EXPECT_FLOAT_EQ(gc->Mpmin, 1);
}

TEST_F(CastTest, ATrampolineWithoutAGiftBoxIsNotBuilt) {
  settle();
  pc->startRoutine("trampolim2");
  frames(1);
  EXPECT_FALSE(pc->trampolimTemp);
  EXPECT_EQ(count("trampolim(Clone)"), 0);
}

// ---- the boomerang ----

TEST_F(CastTest, FacingLeftTheBoomerangFliesAndSpinsTheOtherWayThenComesBack) {
  settle();
  pc->flip();
  const float x0 = pc->transform().position().x;
  pc->startRoutine("bumerangue");
  eng::GameObject* b = rt.find("bumerangue(Clone)");
  ASSERT_TRUE(b);
  auto* mover = b->getComponent<Bullet>();
  auto* spin = b->getComponentInChildren<rotate>();
  ASSERT_TRUE(mover && spin);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, -1);
  EXPECT_FLOAT_EQ(mover->Velocidade, -6);
  EXPECT_FLOAT_EQ(spin->Velocidade, -12);
  // At 60 frames a second and speed 6 it has covered about 5.2 units, past the 4 asked for. The
  // turn falls between frames 52 and 56 and negates flight and spin together: -6 to 6 and -12 to
  // 12.
  frames(52);  // 0.87 s
  EXPECT_LT(b->transform().position().x, x0 - 4) << "it flies left";
  EXPECT_EQ(mover->NomeDaTag, "");
  frames(4);
  EXPECT_EQ(mover->NomeDaTag, "Player");
  EXPECT_FLOAT_EQ(mover->Velocidade, 6);
  EXPECT_FLOAT_EQ(spin->Velocidade, 12);
  const float turned = b->transform().position().x;
  frames(10);
  EXPECT_GT(b->transform().position().x, turned) << "and back to the player";
  // Taken while the boomerang still exists, this reference reads as empty after the removal, where
  // the raw pointer would dangle. The 60 frames since the turn allow 6 units of way back, more
  // than the 5.6 it can have flown out.
  eng::Ref<eng::GameObject> back{b};
  frames(50);
  EXPECT_FALSE(back) << "caught: it ends on touching the player";
}

TEST_F(CastTest, FacingRightTheBoomerangKeepsItsWay) {
  settle();
  pc->startRoutine("bumerangue");
  eng::GameObject* b = rt.find("bumerangue(Clone)");
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(b->getComponent<Bullet>()->Velocidade, 6);
  EXPECT_FLOAT_EQ(b->getComponentInChildren<rotate>()->Velocidade, 12);
}

TEST_F(CastTest, ABoomerangGoneBeforeItTurnsEndsTheCastQuietly) {
  settle();
  pc->startRoutine("bumerangue");
  frames(20);
  // Removed at about 0.33 s, well before the turn. The 70 frames that follow carry the cast past
  // the moment when it would have turned the object.
  eng::destroy(rt.find("bumerangue(Clone)"));
  frames(70);
  EXPECT_EQ(pc->routineCount("bumerangue"), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(CastTest, AMissingTemplateCostsNothing) {
  pc->Bumerangue.reset();
  settle();
  pc->startRoutine("bumerangue");
  frames(1);
  EXPECT_FLOAT_EQ(gc->Mpmin, 3);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

// ---- bombs of the roll ----

TEST_F(CastTest, OnlyTheRollTheBombCastStartedDropsBombs) {
  // An ordinary roll needs the boots; without them the calls to esquiva() below would be refused.
  gc->botas = true;
  settle();
  pc->startRoutine("bomba");
  frames(40);
  EXPECT_EQ(count("bomba(Clone)"), 2) << "the roll clip's two drop frames";
  EXPECT_FALSE(pc->bombaAtiva) << "the roll's end closes it";

  frames(60);
  pc->esquiva();  // an ordinary roll
  // The same wait showed two bombs after the bomb roll above, so bombs dropped by this roll would
  // still be there to count.
  frames(40);
  EXPECT_EQ(count("bomba(Clone)"), 0) << "the first two are gone, and none new";

  // A bomb roll cut by a hurt before its first drop: the roll after it drops nothing.
  pc->startRoutine("bomba");
  frames(2);
  // This flag also refuses a roll, so it has to be cleared again before esquiva() is called.
  pc->attacking = true;
  anim->setTrigger("apanhando_direita");
  frames(40);
  pc->attacking = false;
  frames(30);
  pc->esquiva();
  frames(40);
  EXPECT_EQ(count("bomba(Clone)"), 0);
}

}  // namespace
}  // namespace player_test
