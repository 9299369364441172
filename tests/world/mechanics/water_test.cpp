/*
 * Checks how deep water (Water2DEffects) and shallow water (Aguas) treat bodies that enter, stay
 * in and leave their trigger areas. DeepWater places the player above a tall pool, while Shallow
 * parks it far to the side of a flat one, and the tests then move bodies in and out by writing
 * positions and velocities. Contacts are noticed only when the simulation steps, so a few frames
 * follow each move. The deep tests read the player's gravity scale and speedAgua as its water
 * state; the shallow ones count splash instances and read estaNaAgua.
 */
#include <gtest/gtest.h>

#include "tests/world/mechanics/mechanics_rig.h"
#include "world/mechanics/Aguas.h"
#include "world/mechanics/Water2DEffects.h"

namespace {

// Counts the trigger contacts its object hears.
class ContactCount : public eng::Behaviour {
  ENG_TYPE(ContactCount)
  int enters = 0, exits = 0;
  void onTriggerEnter2D(eng::Collider2D&) override { ++enters; }
  void onTriggerExit2D(eng::Collider2D&) override { ++exits; }
};

}  // namespace

// Stands between two halves of the unnamed namespace, which are one and the same within this
// source file, so the type is visible here. It has no fields to register, and the cast keeps the
// unused r from raising a warning.
ENG_REFLECT_NAMED(ContactCount, "WaterTestContactCount") { (void)r; }

namespace {

using mechanics_test::MechanicsRig;

constexpr const char* kSplash = "splash(Clone)";

// Deep water from two units below the player's feet, far down.
struct DeepWater : MechanicsRig {
  // Covers y from -23 to -3 and x from -3 to 3; the positions used in the tests are chosen against
  // these edges.
  eng::GameObject* water = box("agua", {0, -13, -1.1f}, {6, 20}, true);
  Water2DEffects* fx = water->addComponent<Water2DEffects>();
  eng::GameObject* bolhas = rt.createObject("bolhas");

  DeepWater() {
    fx->aguaenter = eng::Prefab::load("world/splash");
    fx->bolhas = bolhas;
    // Off at the start, so finding it on later shows that the water switched it on.
    bolhas->setActive(false);
    body->setGravityScale(1.5f);
    frames(1);
  }
  // The scale is 1.5 outside and 0.3 inside. Tests that set it to 0 still read false until the
  // water writes 0.3.
  bool inWater() const { return body->gravityScale() == 0.3f; }
};

TEST(Water2DEffects, FallingInSlowsAndLightensThePlayerWithASplash) {
  DeepWater w;
  ASSERT_TRUE(w.until([&] { return w.inWater(); }));
  EXPECT_TRUE(w.log.contains("agua"));
  EXPECT_EQ(w.audio->sFX->clip(), "fx3") << "falling in makes a sound";
  // One 0.02 s step at scale 0.3 adds only 9.81 * 0.3 * 0.02 = 0.06, so the tolerance of 0.3
  // leaves room for a few steps after the entry.
  EXPECT_NEAR(w.body->velocity().y, -2.0f, 0.3f) << "sinks at about 2 units per second";
  EXPECT_NEAR(w.body->velocity().x, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.8f);
  EXPECT_TRUE(w.bolhas->activeSelf());
  EXPECT_EQ(w.count(kSplash), 1);
  w.seconds(1.1f);
  EXPECT_EQ(w.count(kSplash), 0) << "the entry splash removes itself after 1 s";
}

TEST(Water2DEffects, RisingInIsSilentAndASecondWaterDoesNothing) {
  DeepWater w;
  // One unit below the bottom edge at -23, so the player enters from underneath while moving up.
  w.player->transform().setPosition({0, -24, -1.1f});
  w.body->setGravityScale(0);
  w.body->setVelocity({0, 4});
  ASSERT_TRUE(w.until([&] { return w.inWater(); }, 30));
  EXPECT_EQ(w.audio->sFX->clip(), "") << "no sound when not falling";
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.8f);

  // A second, overlapping body of water met while already in one.
  w.player->transform().setPosition({0, -13, -1.1f});
  w.body->setVelocity({0, 0});
  // A marker that neither an entry (0.8) nor a leave (0) writes, so interference by the second
  // water would show.
  w.pc->speedAgua = 0.5f;
  const int splashes = w.count(kSplash);
  eng::GameObject* second = w.box("agua2", {0, -13, -1.1f}, {3, 3}, true);
  second->addComponent<Water2DEffects>();
  auto* heard = second->addComponent<ContactCount>();
  w.frames(3);
  // Without this the checks below could pass merely because no contact took place.
  ASSERT_EQ(heard->enters, 1) << "the player is in the second body too";
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.5f) << "the second water leaves the player alone";
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 0.3f);
  EXPECT_EQ(w.count(kSplash), splashes);

  // Whatever leaves a deep water, the player's water state goes, even inside the first.
  w.player->transform().setPosition({0, -8, -1.1f});
  // The second body spans y from -14.5 to -11.5, so at -8 the player has left it but is still
  // inside the first, whose top is at -3.
  w.frames(2);
  EXPECT_EQ(heard->exits, 1);
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 1.5f);
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.0f);
}

TEST(Water2DEffects, AnyObjectLeavingResetsThePlayersWaterState) {
  DeepWater w;
  ASSERT_TRUE(w.until([&] { return w.inWater(); }));
  eng::GameObject* stone = w.rt.createObject("pedra");
  // Inside the pool; the later move to x = 20 takes the stone out while the player stays in.
  stone->transform().setPosition({2, -5, -1.1f});
  stone->addComponent<eng::Rigidbody2D>()->setGravityScale(0);
  stone->addComponent<eng::BoxCollider2D>()->setSize({0.3f, 0.3f});
  w.frames(2);
  stone->transform().setPosition({20, -5, -1.1f});
  w.frames(2);
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 1.5f);
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.0f);
}

TEST(Water2DEffects, LeavingThrowsThePlayerUpAndRestoresGravity) {
  DeepWater w;
  ASSERT_TRUE(w.until([&] { return w.inWater(); }));
  w.frames(1);
  // Pulled out sideways: however it leaves, it is thrown up.
  w.player->transform().setPosition({5, -4, -1.1f});
  // At x = 5 the player is past the side edge at 3, though still below the surface level.
  ASSERT_TRUE(w.until([&] { return !w.inWater(); }, 5));
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 1.5f);
  EXPECT_FLOAT_EQ(w.pc->speedAgua, 0.0f);
  EXPECT_FALSE(w.bolhas->activeSelf());
  EXPECT_TRUE(w.anim->isCurrentState("Jump_up"));
  EXPECT_EQ(w.audio->sFX->clip(), "fx3");
  w.frames(1);
  // Force 350 on a body of mass 1 over one 0.02 s step: +7 units per second.
  EXPECT_NEAR(w.body->velocity().y, 7.0f - 9.81f * 1.5f * 0.02f, 0.2f);
  EXPECT_NEAR(w.body->velocity().x, 0.0f, 1e-4f);
}

TEST(Water2DEffects, TheShieldColliderIsIgnored) {
  DeepWater w;
  // The player is kept far away, so the shield is the only body that can touch the water.
  w.player->transform().setPosition({20, 0, -1.1f});
  w.body->setGravityScale(0);
  eng::GameObject* shield = w.rt.createObject("escudo_frente");
  shield->transform().setPosition({0, -4, -1.1f});
  shield->addComponent<eng::Rigidbody2D>()->setGravityScale(0);
  shield->addComponent<eng::BoxCollider2D>();
  w.frames(3);
  shield->transform().setPosition({20, 10, -1.1f});
  w.frames(3);
  // Still 0: an entry would have written 0.3 and a leave 1.5.
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 0.0f);
  EXPECT_EQ(w.count(kSplash), 0);
}

TEST(Water2DEffects, AThrowingSurfaceBouncesThePlayerUnlessAttacking) {
  DeepWater w;
  w.fx->pula = true;
  // Set before the player is moved in, so the first contact already finds it attacking.
  w.pc->attacking = true;
  w.body->setGravityScale(0);
  w.player->transform().setPosition({0, -4, -1.1f});
  w.frames(3);
  EXPECT_FLOAT_EQ(w.body->gravityScale(), 0.0f) << "a throwing surface never takes the player in";
  EXPECT_EQ(w.count(kSplash), 0) << "nor throws while the player attacks";

  w.pc->attacking = false;
  const float before = w.py();
  w.frames(6);
  EXPECT_TRUE(w.anim->isCurrentState("Jump_up"));
  EXPECT_GE(w.count(kSplash), 4) << "a splash at every step it touches";
  // Each step stops the player and pushes it up again: 7 units per second for a step.
  EXPECT_GT(w.py() - before, 0.3f);
}

// Shallow water a unit deep at y = 0.
struct Shallow : MechanicsRig {
  // Covers y from -0.5 to 0.5 and x from -4 to 4.
  eng::GameObject* water = box("aguas", {0, 0, -1.1f}, {8, 1}, true);
  Aguas* aguas = water->addComponent<Aguas>();
  Shallow() {
    // One prefab serves all three effects, so a count of splashes covers entry, walking and exit
    // together.
    eng::Prefab* splash = eng::Prefab::load("world/splash");
    aguas->fxSplash = splash;
    aguas->fxSplashAndando = splash;
    aguas->fxSplashOut = splash;
    body->setGravityScale(0);
    player->transform().setPosition({20, 0.2f, -1.1f});
    frames(1);
  }
};

TEST(Aguas, SplashesOnTheWayInAndOutAtTheWaterLine) {
  Shallow s;
  s.player->transform().setPosition({1, 0.2f, -1.1f});
  s.frames(2);
  EXPECT_TRUE(s.aguas->estaNaAgua);
  ASSERT_EQ(s.count(kSplash), 1);
  for (const auto& go : s.rt.objects()) {
    if (go->name != kSplash) continue;
    // The effect takes x from the player but its height from the water: the player is at 0.2, the
    // splash at 0.
    EXPECT_EQ(go->transform().position(), (eng::Vec3{1, 0, -1.1f}));
  }
  s.player->transform().setPosition({20, 0.2f, -1.1f});
  s.frames(2);
  EXPECT_FALSE(s.aguas->estaNaAgua);
  // The entry splash is still within its 1 s of life when the exit adds the second.
  EXPECT_EQ(s.count(kSplash), 2);
  s.seconds(1.1f);
  EXPECT_EQ(s.count(kSplash), 0);
}

TEST(Aguas, OnlyPlayersAndEnemiesWade) {
  struct Case {
    const char* tag;
    bool wades;
  } cases[] = {{"inimigo", true}, {"Untagged", false}, {"box", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Shallow s;
    eng::GameObject* other = s.rt.createObject("other");
    other->tag = c.tag;
    other->transform().setPosition({-1, 0, -1.1f});
    other->addComponent<eng::Rigidbody2D>()->setGravityScale(0);
    other->addComponent<eng::BoxCollider2D>();
    s.frames(2);
    EXPECT_EQ(s.aguas->estaNaAgua, c.wades);
  }
}

TEST(Aguas, AWalkingPlayerLeavesASplashEveryQuarterSecond) {
  Shallow s;
  s.player->transform().setPosition({-3, 0.2f, -1.1f});
  s.pc->ground = true;
  s.frames(2);
  // The entry splash lives about 1 s and may or may not be gone at the second count; the range of
  // 3 to 5 absorbs that difference.
  const int entry = s.count(kSplash);
  // At 1 unit per second the player goes from -3 to about -2 and stays in the water.
  s.body->setVelocity({1, 0});
  s.seconds(1.0f);
  const int walking = s.count(kSplash) - entry;
  EXPECT_GE(walking, 3);
  EXPECT_LE(walking, 5) << "one every 0.25 s, not one a step";

  s.pc->ground = false;  // in the air: no more walking splashes
  // Longer than a splash lives, so the last walking ones are gone unless new ones kept coming.
  s.seconds(1.1f);
  EXPECT_EQ(s.count(kSplash), 0);
}

}  // namespace
