// The simple flier's damage receiver: which tags it takes in any game state, no block,
// no rumble or shake, the plain roll, its death reward and its removal.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {
namespace {

using Kind = EnemyRig::Kind;

// Each case gets a fresh rig, because one accepted blow leaves the flier immune and would hide the
// result of the next.
TEST(EnemyDamageVoador, TakesItsFourTagsInAnyGameStateAndIgnoresTheRest) {
  struct Case {
    const char* tag;
    GameState state;
    bool taken;
  };
  const Case cases[] = {
      {"playerSoco", GameState::GAMEPLAY, true},      {"playerHitespada", GameState::GAMEPLAY, true},
      {"playerHitsoco", GameState::GAMEPLAY, true},   {"knock", GameState::GAMEPLAY, true},
      {"playerHitsoco", GameState::CUTSCENE, true},   {"knock", GameState::PAUSE, true},
      {"hitbalao", GameState::GAMEPLAY, false},       {"hitbalaofinal", GameState::GAMEPLAY, false},
      {"hitKnockdown", GameState::GAMEPLAY, false},   {"Player", GameState::GAMEPLAY, false},
  };
  for (const Case& c : cases) {
    EnemyRig t(Kind::Flier);
    SCOPED_TRACE(testing::Message() << c.tag << " in state " << static_cast<int>(c.state));
    t.gc->CurrentState = c.state;
    // The rig gives the flier 20 life, so a taken blow ends at 20 - 6 = 14. A refused tag must
    // leave it at 20.
    t.rolls.values = {6};
    eng::Collider2D* h = t.hitter(c.tag, 2);  // a skill record changes nothing here
    t.blow(h);
    EXPECT_TRUE(t.log.contains("levei dano")) << "every contact is logged";
    EXPECT_FLOAT_EQ(t.flier->life, c.taken ? 14 : 20);
    EXPECT_EQ(t.flier->imune, c.taken);
    EXPECT_EQ(t.trig("hit1"), c.taken);
    // The counting probe sits on the hitter's root object, not on the tagged child that holds the
    // collider, so the message has to reach the root.
    EXPECT_EQ(h->gameObject().root()->getComponent<EnemyProbe>()->mensagens, c.taken ? 1 : 0)
        << "any hitter is told";
    EXPECT_EQ(t.pc->comboAtivo, c.taken);
    if (c.taken) {
      // The pair is the rig's danoMinimoStatus and danoMaximoStatus. A block roll would show up as
      // a second recorded pair.
      EXPECT_EQ(t.rolls.asked, (std::vector<std::pair<int, int>>{{5, 10}})) << "the plain roll, no block roll";
      EXPECT_TRUE(t.log.contains("golpe_" + std::string(c.tag)));
    }
  }
}

TEST(EnemyDamageVoador, IgnoresBlowsWhileImmuneInvulnerableDeadOrSwitchedOff) {
  for (int variant = 0; variant < 4; ++variant) {
    EnemyRig t(Kind::Flier);
    SCOPED_TRACE(variant);
    if (variant == 0) t.flier->imune = true;
    if (variant == 1) t.enemy->sendMessage("invulOn");
    if (variant == 2) t.flier->life = 0;
    // The rig calls the contact method directly, so no engine dispatch filters out a disabled
    // component and the receiver has to refuse by itself.
    if (variant == 3) t.flier->setEnabled(false);
    // Read after the variant is set up, since variant 2 starts from 0 and not from 20.
    const float before = t.flier->life;
    t.blow(t.hitter("playerHitsoco"));
    EXPECT_FLOAT_EQ(t.flier->life, before);
    // An empty list shows that the blow is refused before the damage roll, not rolled and then
    // dropped.
    EXPECT_TRUE(t.rolls.asked.empty());
  }
  EnemyRig t(Kind::Flier);
  t.enemy->sendMessage("invulOn");
  t.enemy->sendMessage("invulOff");
  t.strike(t.hitter("playerHitsoco"), 5);
  EXPECT_FLOAT_EQ(t.flier->life, 15);
}

TEST(EnemyDamageVoador, NeitherRumblesNorShakesAndPlaysItsOwnHitSound) {
  EnemyRig t(Kind::Flier);
  t.strike(t.hitter("playerHitespada"), 5);
  EXPECT_FALSE(t.log.contains("Nenhum controle de Xbox conectado!"));
  EXPECT_TRUE(t.shake->enabled());
  t.frames(4);
  EXPECT_FLOAT_EQ(t.shake->ShakeElapsedTime, 0);
  eng::GameObject* sound = t.live("somobj(Clone)");
  ASSERT_NE(sound, nullptr);
  // The player's own sword clip in the rig is "espada", so this name proves that the flier's field
  // was used.
  EXPECT_EQ(sound->getComponent<eng::audio::AudioSource>()->clip(), "espada_morcego");
  EXPECT_EQ(t.count("danoTxt(Clone)"), 1);
  EXPECT_EQ(t.count("effectDamage(Clone)"), 1);
  t.seconds(1.1);
  EXPECT_EQ(t.count("somobj(Clone)"), 0);
}

TEST(EnemyDamageVoador, DiesWithItsRewardAndGoesAfterTempoParaDestruir) {
  // These fields are set before the enemy wakes. The blow of 9 exceeds the 4 life, yet percVida is
  // expected at exactly 0.
  EnemyRig t(Kind::Flier, [](EnemyRig& r) {
    r.flier->MaximumLife = 4;
    r.flier->XP = 40;
    r.flier->TempoParaDestruir = 1;
  });
  eng::Ref<eng::GameObject> part = t.rt.createObject("asa", t.enemy);
  t.flier->destroiQuandoMorre = {part};
  // A Ref tests false once its object is gone, so it can still be asked after the removal, when a
  // raw pointer would dangle.
  eng::Ref<eng::GameObject> self = t.enemy;
  t.strike(t.hitter("playerSoco"), 9);
  EXPECT_FLOAT_EQ(t.flier->percVida, 0);
  // 40 stays below the rig's XpMax of 100, so the level remains 1.
  EXPECT_FLOAT_EQ(t.gc->XpMin, 40);
  EXPECT_EQ(t.gc->level, 1);
  EXPECT_EQ(t.probe->dropas, 1);
  EXPECT_TRUE(t.anim->isCurrentState("death"));
  eng::GameObject* xp = t.live("xpPrefab(Clone)");
  ASSERT_NE(xp, nullptr);
  EXPECT_EQ(xp->getComponentInChildren<eng::ui::Text>(true)->text, "40 exp");
  EXPECT_NEAR(xp->transform().position().y, t.enemy->transform().position().y, 1e-4f) << "at its own position";
  EXPECT_EQ(t.count("somobj(Clone)"), 2) << "the hit and the death sound";
  t.frames(1);
  EXPECT_FALSE(part);
  // One frame has already run, so this reaches 55 frames, about 0.92 s. The next wait reaches 64
  // frames, about 1.07 s, and the two checks bracket the 1 s delay.
  t.seconds(0.9);
  EXPECT_TRUE(self);
  t.seconds(0.15);
  EXPECT_FALSE(self) << "removed TempoParaDestruir after its death";
}

TEST(EnemyDamageVoador, AKnockKillsOutrightWithKnockDeath) {
  {
    EnemyRig t(Kind::Flier, [](EnemyRig& r) { r.flier->knockDeath = true; });
    t.strike(t.hitter("knock"), 5);
    // The scripted roll of 5 could only bring 20 down to 15, so the death comes from knockDeath
    // and not from the damage.
    EXPECT_LE(t.flier->life, 0);
    EXPECT_FLOAT_EQ(t.flier->percVida, 0);
    EXPECT_EQ(t.probe->dropas, 1);
  }
  EnemyRig u(Kind::Flier);  // without it, a knock is a blow like the others
  u.strike(u.hitter("knock"), 5);
  EXPECT_FLOAT_EQ(u.flier->life, 15);
}

TEST(EnemyDamageVoador, WithoutGameControllerOrPlayerNoBlowLands) {
  EnemyRig t(Kind::Flier, [](EnemyRig& r) {
    eng::destroy(r.player);
    PlayerController::instance.reset();
    r.rt.flushRemovals();
  });
  t.blow(t.hitter("playerHitsoco"));
  t.blow(t.hitter("knock"));
  EXPECT_FLOAT_EQ(t.flier->life, 20);
  // Two blows were refused but the message appears once, so it is not repeated for each blow.
  EXPECT_EQ(t.log.count("EnemyDamageVoador on 'morcego': missing the player (a blow is not taken)"), 1);
}

TEST(EnemyDamageVoador, ItsClipEventsActOnTheArmatureWhenThereIsOne) {
  EnemyRig t(Kind::Flier);
  t.enemy->sendMessage("animacaoArmature");
  EXPECT_TRUE(t.log.contains("missing armature or animator"));
  eng::Ref<eng::GameObject> skin = t.rt.createObject("armature", t.enemy);
  auto* arm = skin->addComponent<eng::Armature>();
  arm->addClip({"", 1, true, {}});
  t.flier->armatureComponent = arm;
  t.enemy->sendMessage("destroiArmature");
  t.frames(1);
  EXPECT_FALSE(skin);
  EXPECT_NE(t.body->constraints(), eng::RigidbodyConstraints2D::FreezeAll) << "the flier's body is left alone";
  for (const char* unknown : {"hitdownIN", "upin", "balao", "destroi"})
    EXPECT_FALSE(t.enemy->sendMessage(unknown)) << unknown << " belongs to the ground receiver";
}

TEST(EnemyDamageVoador, RealContactsReachItsTriggerCollider) {
  EnemyRig t(Kind::Flier);
  t.enemy->getComponent<eng::BoxCollider2D>()->setTrigger(true);
  eng::Collider2D* h = t.hitter("playerHitsoco");
  eng::Rigidbody2D* carrier = h->gameObject().root()->addComponent<eng::Rigidbody2D>();
  carrier->setGravityScale(0);
  // The roll is queued by hand because the physics step, not strike(), delivers this blow.
  t.rolls.values = {5};
  // The boxes are 0.8 and 0.6 wide with their roots 0.2 apart, so they overlap. Zero gravity keeps
  // the hitter from falling away.
  h->gameObject().root()->transform().setPosition({0.2f, 0.6f, -1.1f});
  t.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_FLOAT_EQ(t.flier->life, 15) << "trigger against trigger";
}

}  // namespace
}  // namespace enemy_test
