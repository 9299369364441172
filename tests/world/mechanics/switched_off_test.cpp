// Mechanics switched off or removed while they act on the player: no exit reaches them
// then, so each must let the player go by itself, as leaving would.
#include <gtest/gtest.h>

#include "tests/world/mechanics/mechanics_rig.h"
#include "world/mechanics/Aguas.h"
#include "world/mechanics/Water2DEffects.h"
#include "world/mechanics/esteira.h"
#include "world/mechanics/plataformCai.h"

namespace {

using mechanics_test::MechanicsRig;

enum class Off { Deactivated, Removed };

struct Case {
  const char* what;
  Off how;
};
const Case kCases[] = {{"switched off", Off::Deactivated}, {"removed", Off::Removed}};

// The frame after the switch lets a removal take effect before the caller checks anything. After
// Off::Removed the caller must not touch go again.
void switchOff(MechanicsRig& w, eng::GameObject* go, Off how) {
  if (how == Off::Deactivated) go->setActive(false);
  else w.rt.destroy(go);
  w.frames(1);
}

TEST(SwitchedOffUnderThePlayer, DeepWaterLetsThePlayerGo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MechanicsRig w;
    // Without gravity the player hangs in the middle of the water, and the 0.3 asserted below can
    // only have been written by the water.
    w.body->setGravityScale(0);
    eng::GameObject* water = w.box("agua", {0, 0, -1.1f}, {6, 6}, true);
    auto* fx = water->addComponent<Water2DEffects>();
    // Created without a parent, so it outlives the water and can still be read after a removal.
    eng::GameObject* bolhas = w.rt.createObject("bolhas");
    fx->bolhas = bolhas;
    w.frames(2);
    ASSERT_FLOAT_EQ(w.body->gravityScale(), 0.3f);
    ASSERT_FLOAT_EQ(w.pc->speedAgua, 0.8f);
    switchOff(w, water, c.how);
    EXPECT_FLOAT_EQ(w.body->gravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.0f) << "roll, dash and kick work again";
    EXPECT_FALSE(bolhas->activeSelf());
    // Only the deactivated water can come back; after a removal the pointer is dead.
    if (c.how == Off::Deactivated) {
      // Letting go restored a scale of 1.5, which would pull the player down, so it is zeroed
      // again before the water returns.
      w.body->setGravityScale(0);
      water->setActive(true);
      w.frames(2);
      EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.8f) << "back on around the player, it takes it in again";
    }
  }
}

TEST(SwitchedOffUnderThePlayer, WaterThatDoesNotHoldThePlayerLeavesItAlone) {
  MechanicsRig w;
  w.body->setGravityScale(0);
  eng::GameObject* first = w.box("agua", {0, 0, -1.1f}, {6, 6}, true);
  first->addComponent<Water2DEffects>();
  w.frames(2);
  ASSERT_FLOAT_EQ(w.pc->speedAgua, 0.8f);
  // A second body met while already in water took nothing in: switching it off is no leave.
  eng::GameObject* second = w.box("agua2", {0, 0, -1.1f}, {2, 2}, true);
  second->addComponent<Water2DEffects>();
  w.frames(2);
  second->setActive(false);
  w.frames(1);
  // The values of the first water must survive: a leave would have written 0 here and 1.5 to the
  // gravity scale.
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.8f);
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 0.3f);
}

TEST(SwitchedOffUnderThePlayer, AConveyorLetsThePlayerGo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MechanicsRig w;
    w.body->setGravityScale(0);
    w.pc->ground = true;
    // Twenty units long, so the player is still over the belt when it is switched off.
    eng::GameObject* belt = w.box("esteira", {0, 0, -1.1f}, {20, 1}, true);
    belt->addComponent<esteira>();
    w.frames(3);
    ASSERT_TRUE(w.pc->esteira);
    switchOff(w, belt, c.how);
    EXPECT_FALSE(w.pc->esteira) << "the grab works again";
  }
}

TEST(SwitchedOffUnderThePlayer, ShallowWaterSwitchedOffMidWaitSplashesAgainWhenBackOn) {
  MechanicsRig w;
  w.body->setGravityScale(0);
  w.pc->ground = true;
  eng::GameObject* water = w.box("aguas", {0, 0, -1.1f}, {8, 1}, true);
  auto* aguas = water->addComponent<Aguas>();
  // Only the walking effect is set, so the splashes counted below are not entry or exit ones.
  aguas->fxSplashAndando = eng::Prefab::load("world/splash");
  w.frames(2);
  // At 0.5 units per second the player drifts about one unit during the whole test and stays
  // inside the water, which reaches 4 units to each side.
  w.body->setVelocity({0.5f, 0});
  w.frames(2);
  ASSERT_TRUE(aguas->RemoveLoop) << "a walking splash is waiting out its 0.25 s";
  water->setActive(false);
  // Checked before a frame is stepped: the reset happens within setActive itself.
  EXPECT_FALSE(aguas->RemoveLoop);
  EXPECT_FALSE(aguas->estaNaAgua) << "it hears no exit while off";
  // Longer than the 1 s a splash lives, so the later count starts from zero.
  w.seconds(1.2f);
  ASSERT_EQ(w.count("splash(Clone)"), 0);
  water->setActive(true);  // the player still stands in it: a fresh entry
  // At one splash per 0.25 s, 0.6 s has room for at least two.
  w.seconds(0.6f);
  EXPECT_TRUE(aguas->estaNaAgua);
  EXPECT_GE(w.count("splash(Clone)"), 2) << "the walking splashes go on";
}

TEST(SwitchedOffUnderThePlayer, AFallingPlatformSwitchedOffMidFallIsBackHomeWithOneBody) {
  MechanicsRig w;
  eng::GameObject* obj = w.box("plataforma", {0, -1, -1.1f}, {2, 0.5f});
  auto* fall = obj->addComponent<plataformCai>();
  fall->colisao = obj->getComponent<eng::BoxCollider2D>();
  w.pc->ground = true;
  ASSERT_TRUE(w.until([&] { return fall->routineCount("cai") > 0; }, 60));
  // About 1 s into the fall, after the 0.5 s of rest.
  w.seconds(1.5f);
  ASSERT_LT(obj->transform().position().y, -2) << "falling";
  obj->setActive(false);
  w.frames(1);
  EXPECT_EQ(obj->getComponent<eng::Rigidbody2D>(), nullptr) << "the added body went";
  EXPECT_EQ(obj->transform().position(), (eng::Vec3{0, -1, -1.1f}));
  obj->setActive(true);
  // Longer than the whole 5.5 s cycle, so anything left over from the interrupted fall would have
  // shown itself by now.
  w.seconds(6);
  EXPECT_EQ(obj->transform().position(), (eng::Vec3{0, -1, -1.1f})) << "rests at home";
  // Stood on again, it falls once more with one body and comes back.
  w.player->transform().setPosition({0, 0, -1.1f});
  w.body->setVelocity({0, -1});
  ASSERT_TRUE(w.until([&] { return fall->routineCount("cai") > 0; }, 120));
  w.seconds(1);
  // 0.5 s into the new fall: a body left from the first one would make this two.
  EXPECT_EQ(obj->getComponents<eng::Rigidbody2D>().size(), 1u);
  // 1 + 5 = 6 s after the contact, past the return at 5.5 s.
  w.seconds(5);
  EXPECT_EQ(obj->transform().position(), (eng::Vec3{0, -1, -1.1f}));
  EXPECT_EQ(obj->getComponent<eng::Rigidbody2D>(), nullptr);
}

}  // namespace
