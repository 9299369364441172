// The ground enemy's damage receiver: which contact does what, the block roll, the
// damage roll, the immune flash, the death reward, the grab hold, the get-up and the
// knock slide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/platform/random.h"
#include "engine/ui/canvas.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {
namespace {

using Kind = EnemyRig::Kind;

// The triggers a blow can set, in a fixed order. The rule test collects the ones that are set and
// compares the list with one expected name, so a blow that sets a second trigger from this list
// fails too.
constexpr const char* kBlowTriggers[] = {"hit1", "hit2", "defende", "knockdown", "hitdown"};

// The two placeholder strings keep a missing popup apart from a popup without a label, so a failed
// comparison shows which of them happened.
std::string popupText(const EnemyRig& t, const std::string& name) {
  eng::GameObject* go = t.live(name);
  if (!go) return "<none>";
  auto* label = go->getComponentInChildren<eng::ui::Text>(true);
  return label ? label->text : "<no text>";
}

// Runs one contact per row on a fresh rig, so immunity, triggers and the combo flag from one row
// cannot leak into the next. The expected outcome then selects which side effects must be present
// and which absent.
TEST(EnemyDamage, EachContactFollowsTheFirstRuleThatApplies) {
  // The enumerators are streamed into the trace as plain numbers, so a failing row prints for
  // example "outcome 2" for kDamage.
  enum Outcome { kIgnored, kBlocked, kDamage, kKnockDown, kFinisher, kDownKick };
  // The defaults describe a grounded, living, vulnerable enemy during gameplay, and a row names
  // only what differs. A row that gives no outcome expects the contact to be ignored. Designated
  // initializers must keep the order of these members, so a new field has to be placed with that
  // in mind.
  struct Case {
    const char* tag;
    bool imune = false, inunerable = false;
    float life = 20;
    bool ground = true, voador = false, grabActive = false, hitdown = false;
    GameState state = GameState::GAMEPLAY;
    bool enabled = true;
    Outcome outcome = kIgnored;
  };
  // Taken together the rows separate the two protections. imune stops ordinary blows, knock,
  // finisher and down-kick alike, while inunerable stops ordinary blows and knock but lets
  // hitbalaofinal through during a hold and hitKnockdown through while hitdown is set. Without its
  // flag, either of those two tags does nothing.
  const Case cases[] = {
      {.tag = "playerHitsoco", .outcome = kDamage},
      {.tag = "playerHitespada", .outcome = kDamage},
      {.tag = "playerSoco", .outcome = kDamage},
      {.tag = "hitbalao", .outcome = kDamage},
      {.tag = "playerHitsoco", .imune = true},
      {.tag = "playerHitsoco", .inunerable = true},
      {.tag = "playerHitsoco", .life = 0},
      {.tag = "playerHitsoco", .ground = false},  // a ground enemy in the air
      {.tag = "playerHitsoco", .ground = false, .voador = true, .outcome = kDamage},
      {.tag = "playerHitsoco", .state = GameState::CUTSCENE},
      {.tag = "playerHitsoco", .enabled = false},
      {.tag = "playerHitsoco", .outcome = kBlocked},
      {.tag = "knock", .outcome = kKnockDown},
      {.tag = "knock", .ground = false, .outcome = kKnockDown},
      {.tag = "knock", .imune = true},
      {.tag = "knock", .inunerable = true},
      {.tag = "knock", .life = 0},
      {.tag = "knock", .state = GameState::PAUSE},
      {.tag = "hitbalaofinal", .grabActive = true, .outcome = kFinisher},
      {.tag = "hitbalaofinal", .inunerable = true, .grabActive = true, .outcome = kFinisher},
      {.tag = "hitbalaofinal"},
      {.tag = "hitbalaofinal", .imune = true, .grabActive = true},
      {.tag = "hitbalaofinal", .life = 0, .grabActive = true},
      {.tag = "hitKnockdown", .hitdown = true, .outcome = kDownKick},
      {.tag = "hitKnockdown", .inunerable = true, .hitdown = true, .outcome = kDownKick},
      {.tag = "hitKnockdown"},
      {.tag = "hitKnockdown", .imune = true, .hitdown = true},
      {.tag = "hitKnockdown", .hitdown = true, .enabled = false},
      {.tag = "Player"},
      {.tag = "Untagged"},
  };
  for (const Case& c : cases) {
    EnemyRig t;
    SCOPED_TRACE(testing::Message() << c.tag << " outcome " << c.outcome << " life " << c.life);
    EnemyDamage& d = *t.dmg;
    // Defending is on for every row, so an ordinary blow has to pass the block roll and the
    // scripted number alone decides between blocked and damaged.
    d.defende = true;
    d.imune = c.imune;
    d.inunerable = c.inunerable;
    d.life = c.life;
    d.voador = c.voador;
    d.grabActive = c.grabActive;
    d.hitdown = c.hitdown;
    d.setEnabled(c.enabled);
    t.gc->CurrentState = c.state;
    const std::string tag = c.tag;
    // Only these four tags are given a block roll. For the others the first number queued is the
    // damage roll, so a stray block roll would be taken as the damage.
    const bool ordinary = tag == "playerHitsoco" || tag == "playerHitespada" || tag == "playerSoco" || tag == "hitbalao";
    // 0 is below the enemy's default block chance and 99 is not, so the queued number picks the
    // outcome the row expects. The damage roll of 7 follows it, which gives 20 - 7 = 13 life on a
    // hit.
    if (ordinary) t.rolls.values.push_back(c.outcome == kBlocked ? 0 : 99);
    t.rolls.values.push_back(7);
    // Written last, just before the blow, because the ground check rewrites this field as frames
    // run.
    d.ground = c.ground;
    t.blow(t.hitter(c.tag));

    std::vector<std::string> set;
    for (const char* trig : kBlowTriggers)
      if (t.trig(trig)) set.push_back(trig);
    switch (c.outcome) {
      case kIgnored:
        EXPECT_FLOAT_EQ(d.life, c.life);
        // Compared with the row's own value and not with false, since several ignored rows start
        // out immune.
        EXPECT_EQ(d.imune, c.imune);
        EXPECT_TRUE(set.empty());
        EXPECT_TRUE(t.rolls.asked.empty()) << "nothing is rolled";
        break;
      case kBlocked:
        EXPECT_FLOAT_EQ(d.life, c.life);
        EXPECT_FALSE(d.imune);
        EXPECT_EQ(set, std::vector<std::string>{"defende"});
        break;
      case kDamage:
        EXPECT_FLOAT_EQ(d.life, c.life - 7);
        EXPECT_TRUE(d.imune);
        EXPECT_EQ(set, std::vector<std::string>{"hit1"});
        break;
      case kKnockDown:
        EXPECT_FLOAT_EQ(d.life, c.life - 7);
        EXPECT_EQ(set, std::vector<std::string>{"knockdown"});
        EXPECT_TRUE(d.knockback);
        break;
      case kFinisher:
        EXPECT_FLOAT_EQ(d.life, c.life - 7);
        EXPECT_EQ(set, std::vector<std::string>{"knockdown"});
        EXPECT_FALSE(d.grabActive) << "the finisher ends the hold";
        EXPECT_TRUE(d.knockback);
        break;
      case kDownKick:
        EXPECT_FLOAT_EQ(d.life, c.life - 7);
        EXPECT_EQ(set, std::vector<std::string>{"hitdown"});
        EXPECT_FALSE(d.knockback);
        break;
    }
    EXPECT_EQ(t.pc->comboAtivo, c.outcome == kDamage || c.outcome == kKnockDown || c.outcome == kFinisher)
        << "the combo may go on (not after a down-kick)";
  }
}

// Walks the full grid of 3 * 4 * 2 * 2 * 2 = 96 combinations. The rolls sit on both sides of the
// limits: at chance 50, 49 blocks and 50 does not; chance 0 fails even on roll 0, and chance 100
// succeeds even on roll 99.
TEST(EnemyDamage, BlocksByTheRollOnlyWhereItMay) {
  for (float chance : {0.0f, 50.0f, 100.0f})
    for (int roll : {0, 49, 50, 99})
      for (bool skill : {false, true})
        for (bool voador : {false, true})
          for (bool inHit : {false, true}) {
            EnemyRig t;
            SCOPED_TRACE(testing::Message() << "chance " << chance << " roll " << roll << " skill " << skill
                                            << " voador " << voador << " hit1_mob " << inHit);
            t.dmg->defende = true;
            t.dmg->chanceDeDefender = chance;
            t.dmg->voador = voador;
            if (inHit) t.anim->play("hit1_mob");
            // The arguments of strike are the contact, the damage roll and the block roll. The
            // second argument of hitter is the skill factor, and -1 gives a contact without a
            // skill record.
            t.strike(t.hitter("playerHitsoco", skill ? 2 : -1), 7, roll);
            // The expected rule in one line: the roll must be strictly below the chance, a ground
            // enemy cannot block a skill but a flier can, and nothing is blocked during hit1_mob.
            const bool blocks = roll < chance && (voador || !skill) && !inHit;
            // The roll is stored even in the combinations where a block is impossible, so the
            // number of random draws before the damage roll does not depend on the skill, the
            // flier flag or the animation state.
            EXPECT_FLOAT_EQ(t.dmg->chanceDefesa, static_cast<float>(roll));
            // The block roll has to be the first one asked, with 0 to 99 possible. If the damage
            // roll came first, the scripted numbers would be swapped.
            EXPECT_EQ(t.rolls.asked.front(), std::make_pair(0, 100));
            EXPECT_EQ(t.trig("defende"), blocks);
            EXPECT_EQ(t.dmg->life < 20, !blocks);
            EXPECT_EQ(t.dmg->imune, !blocks) << "a block leaves the enemy open";
            EXPECT_EQ(t.playerAnim->getBool("empurrado"), blocks);
            EXPECT_EQ(t.audio->sFX->clip() == "SoundFX8", blocks && !voador) << "only a ground enemy clangs";
            if (blocks) {
              EXPECT_TRUE(t.log.contains("inimigo defendeu o playerHitsoco com chance de " + std::to_string(roll)));
            }
          }

  EnemyRig t;  // an enemy that does not defend rolls all the same, and never blocks
  // Roll 0 is below any chance above zero, so here it is the unset defende flag that prevents the
  // block. The damage roll of 7 then leaves 20 - 7 = 13.
  t.strike(t.hitter("playerHitsoco"), 7, 0);
  EXPECT_FALSE(t.trig("defende"));
  EXPECT_FLOAT_EQ(t.dmg->life, 13);
}

TEST(EnemyDamage, ABlockStopsThePlayersDashAndTheEnemy) {
  EnemyRig t;
  t.dmg->defende = true;
  t.pc->dashactive = true;
  // Both components start non-zero, so the test can tell stopping the horizontal movement from
  // clearing the whole velocity.
  t.body->setVelocity({2, 1});
  t.strike(t.hitter("playerHitespada"), 7, 10);
  EXPECT_FALSE(t.pc->dashactive);
  EXPECT_FLOAT_EQ(t.body->velocity().x, 0);
  EXPECT_FLOAT_EQ(t.body->velocity().y, 1) << "the vertical speed is kept";
  // The value is signed: negative means the player stands to the left of the enemy. The knock
  // slide takes its direction from the same side.
  EXPECT_FLOAT_EQ(t.dmg->xDoPlayer, -3);
}

TEST(EnemyDamage, DamageComesFromTheRollAndTheSkillRecord) {
  for (int roll = 5; roll <= 9; ++roll) {
    EnemyRig t;
    t.strike(t.hitter("playerHitsoco"), roll);
    // The damage roll is the last one asked, after the block roll, hence back(). The range (5, 10)
    // yields 5 to 9, which is why the loop stops at 9.
    EXPECT_EQ(t.rolls.asked.back(), std::make_pair(5, 10)) << "upper end excluded";
    EXPECT_EQ(t.dmg->danotomado, roll);
    EXPECT_FLOAT_EQ(t.dmg->life, 20.0f - static_cast<float>(roll));
    // The life fraction is remaining life over the maximum, so a roll of 5 gives 15 / 20 = 0.75.
    EXPECT_FLOAT_EQ(t.dmg->percVida, (20.0f - static_cast<float>(roll)) / 20);
    EXPECT_EQ(popupText(t, "danoTxt(Clone)"), std::to_string(roll));
    EXPECT_FALSE(t.log.contains("dano fisico no inimigo")) << "no record, no line";
  }
  struct Skill {
    int roll, expected;
  };
  // Both expected values fit (roll + INT) * factor with INT 3 and factor 2: (5 + 3) * 2 = 16 and
  // (9 + 3) * 2 = 24.
  for (Skill s : {Skill{5, 16}, Skill{9, 24}}) {
    EnemyRig t([](EnemyRig& r) { r.gc->INT = 3; });
    // Both fields are raised by hand because the rig is already built at this point, and the
    // larger of the two hits would otherwise use up the default 20 life.
    t.dmg->MaximumLife = t.dmg->life = 100;
    t.strike(t.hitter("playerHitsoco", 2), s.roll);
    EXPECT_EQ(t.dmg->danotomado, s.expected);
    EXPECT_FLOAT_EQ(t.dmg->danocalculado, static_cast<float>(s.expected));
    EXPECT_TRUE(t.log.contains("dano skill: " + std::to_string(s.expected)));
    EXPECT_EQ(popupText(t, "danoTxt(Clone)"), std::to_string(s.expected)) << "a whole number";
  }
  {
    EnemyRig t;
    t.gc->INT = 3;
    // A factor of 0 must not multiply the damage down to zero. The roll of 6 stands as it is, INT
    // is not added, and the record's presence shows only in the physical damage line of the log.
    t.strike(t.hitter("playerSoco", 0), 6);  // a record without the skill flag
    EXPECT_EQ(t.dmg->danotomado, 6);
    EXPECT_TRUE(t.log.contains("dano fisico no inimigo"));
  }
  {
    EnemyRig t;  // the process-wide source: equal ends give that value
    t.dmg->randomRange = [](int lo, int hi) { return eng::Random::range(lo, hi); };
    // The two status fields are the ends of the damage range. Setting both to 7 makes the real
    // random source predictable, and a knock is used because it needs no block roll.
    t.gc->danoMinimoStatus = t.gc->danoMaximoStatus = 7;
    t.blow(t.hitter("knock"));
    EXPECT_EQ(t.dmg->danotomado, 7);
  }
}

// (9 + 2000000000) * 2000000000 is about 4e18, far beyond INT_MAX but still within 64 bits. Signed
// int overflow is undefined and could produce a negative number, which would add life when
// subtracted, so the result must be clamped to INT_MAX.
TEST(EnemyDamage, AHugeSkillFactorSaturatesInsteadOfOverflowing) {
  EnemyRig t;
  t.gc->INT = 2000000000;
  t.strike(t.hitter("playerHitsoco", 2000000000), 9);
  EXPECT_EQ(t.dmg->danotomado, INT_MAX);
  EXPECT_LE(t.dmg->life, 0);
}

TEST(EnemyDamage, EffectsAppearAtTheirAnchorsAndGo) {
  EnemyRig t;
  t.strike(t.hitter("playerHitsoco"), 5);
  eng::GameObject* fx = t.live("effectDamage(Clone)");
  eng::GameObject* txt = t.live("danoTxt(Clone)");
  ASSERT_TRUE(fx && txt);
  EXPECT_NEAR(fx->transform().position().y, t.dmg->HitEffect->position().y, 1e-4f);
  EXPECT_NEAR(txt->transform().position().y, t.dmg->textPosition->position().y, 1e-4f);
  // The three waits add up to 0.98, 1.03 and 1.08 s. The middle check falls between the two
  // lifetimes, after the popup's 1 s and before the hit effect's 1.04 s.
  t.seconds(0.98);
  EXPECT_EQ(t.count("danoTxt(Clone)"), 1);
  t.seconds(0.05);
  EXPECT_EQ(t.count("danoTxt(Clone)"), 0) << "the popup goes after 1 s";
  EXPECT_EQ(t.count("effectDamage(Clone)"), 1);
  t.seconds(0.05);
  EXPECT_EQ(t.count("effectDamage(Clone)"), 0) << "the hit effect after 1.04 s";
}

TEST(EnemyDamage, EveryAcceptedBlowSendsTheIndividualMessageAndRumbles) {
  // funcaoIndividual holds the name of the message an accepted blow sends to the enemy, and the
  // probe counts its arrivals in golpes.
  EnemyRig t([](EnemyRig& r) { r.dmg->funcaoIndividual = "golpeado"; });
  t.strike(t.hitter("playerHitsoco"), 5);
  EXPECT_EQ(t.probe->golpes, 1);
  EXPECT_EQ(t.log.count("Nenhum controle de Xbox conectado!"), 1) << "the rumble asked for a gamepad";
  // Immunity is cleared by hand so the next blow counts at once, without running the frames of the
  // flash.
  t.dmg->imune = false;
  t.strike(t.hitter("playerHitsoco"), 5, 0);  // not defending: no block however it rolls
  EXPECT_EQ(t.probe->golpes, 2);
  t.dmg->imune = false;
  t.dmg->defende = true;
  t.strike(t.hitter("playerHitsoco"), 5, 0);  // blocked: a rumble, no message
  EXPECT_EQ(t.probe->golpes, 2);
  EXPECT_EQ(t.log.count("Nenhum controle de Xbox conectado!"), 3);
  // The counter is a static member and does not belong to one controller object, so the exact
  // value here relies on it being zero when the test begins. The blocked third blow must not raise
  // it.
  EXPECT_EQ(PlayerController::hitbalao, 2) << "only blows that land count";
  EXPECT_EQ(t.playerAnim->getInteger("combobalao"), 2);
}

TEST(EnemyDamage, TheHitStatesAlternate) {
  EnemyRig t([](EnemyRig& r) {
    // The player's animator is borrowed because it already has the two Jump states. Entry 0 of the
    // name list plays together with hit1 and entry 1 with hit2.
    r.dmg->extraAnimation = r.playerAnim;  // any second animator
    r.dmg->extraAnimationName = {"Jump_up", "Jump_down"};
  });
  t.strike(t.hitter("playerHitsoco"), 5);
  EXPECT_TRUE(t.trig("hit1"));
  EXPECT_FALSE(t.trig("hit2"));
  EXPECT_TRUE(t.playerAnim->isCurrentState("Jump_up"));
  // Long enough for the two 0.04 s waits to end and clear imune. Without it the second blow would
  // be ignored and hit2 would not be set.
  t.seconds(0.12);
  t.strike(t.hitter("playerHitsoco"), 5);
  EXPECT_TRUE(t.trig("hit2"));
  EXPECT_TRUE(t.playerAnim->isCurrentState("Jump_down"));
}

// Both receivers: imune holds through the first two 0.04 s waits, each ending on the
// first frame after its time.
TEST(EnemyDamage, ASecondBlowLandsOnlyOnceTheFlashHasClearedImmunity) {
  for (Kind kind : {Kind::Ground, Kind::Flier}) {
    EnemyRig t(kind);
    SCOPED_TRACE(kind == Kind::Ground ? "EnemyDamage" : "EnemyDamageVoador");
    eng::Collider2D* h = t.hitter("playerHitsoco");
    t.strike(h, 5);
    EXPECT_FLOAT_EQ(t.life(), 15);
    EXPECT_EQ(t.sprite->color, kNormal);
    // Frames last 1/60 s, so a 0.04 s wait ends on the third frame, at 0.05 s. The tint has
    // changed by then, but immunity lasts through the second wait as well.
    t.frames(3);  // +0.05 s
    EXPECT_TRUE(t.imune());
    EXPECT_EQ(t.sprite->color, kFlash);
    // Sent with blow and not strike, because an ignored contact draws no rolls and queued numbers
    // would be left over for the next hit.
    t.blow(h);
    EXPECT_FLOAT_EQ(t.life(), 15) << "ignored";
    // The second wait ends on the sixth frame, at 0.10 s, so the seventh frame in total is the
    // first one clearly past it.
    t.frames(4);  // +0.12 s
    EXPECT_FALSE(t.imune());
    t.strike(h, 5);
    EXPECT_FLOAT_EQ(t.life(), 10) << "taken";
    t.seconds(1);
    EXPECT_EQ(t.sprite->color, kNormal) << "the flash ends on the normal tint";
  }
}

TEST(EnemyDamage, TheFlashShakesTheCameraOnceItsFirstWaitIsOver) {
  EnemyRig t;
  t.strike(t.hitter("playerHitsoco"), 5);
  EXPECT_FALSE(t.shake->enabled()) << "off for the first wait";
  t.frames(3);
  EXPECT_TRUE(t.shake->enabled());
  EXPECT_NEAR(t.shake->ShakeElapsedTime, 0.05f, 1e-6f);
}

TEST(EnemyDamage, TheDeathRewardInItsOrder) {
  EnemyRig t([](EnemyRig& r) {
    // The setup callback runs before the enemy starts, and life is then filled from MaximumLife.
    // That is why the roll of 7 below ends at 5 - 7 = -2.
    r.dmg->MaximumLife = 5;
    r.dmg->XP = 100;
  });
  // An eng::Ref turns false once its object is removed, so the later check needs no dangling
  // pointer. The null entry in the list next to it proves that empty slots are skipped.
  eng::Ref<eng::GameObject> part = t.rt.createObject("escudo_do_orc", t.enemy);
  t.dmg->destroiQuandoMorre = {part, nullptr};
  // The combo is kept both in the controller and as an animator integer. Both start at 3, so a
  // death that resets only one of them is noticed.
  t.pc->combo = 3;
  t.playerAnim->setInteger("combo", 3);
  t.dmg->sFX->setClip("hit");
  t.dmg->sFX->play();
  t.strike(t.hitter("playerHitsoco"), 7);

  EXPECT_FLOAT_EQ(t.dmg->life, -2);
  // Unclamped, the fraction would be -2 / 5 = -0.4.
  EXPECT_FLOAT_EQ(t.dmg->percVida, 0) << "never below 0";
  EXPECT_EQ(t.gc->level, 2) << "XpMin reached XpMax: levelUP";
  EXPECT_FLOAT_EQ(t.gc->XpMin, 0);
  EXPECT_FLOAT_EQ(t.gc->XpMax, 200);
  EXPECT_EQ(t.probe->dropas, 1) << "dropa reaches the loot dropper";
  EXPECT_TRUE(t.trig("death"));
  EXPECT_EQ(t.pc->combo, 0);
  EXPECT_EQ(t.playerAnim->getInteger("combo"), 0);
  EXPECT_FALSE(t.dmg->sFX->isPlaying());
  EXPECT_TRUE(t.shake->enabled()) << "the killing blow leaves the camera shake on";
  EXPECT_TRUE(t.dmg->imune) << "the dead enemy keeps imune";
  // A killing blow starts no flash routine. That routine is what clears imune and turns the camera
  // shake back on, so the dead enemy stays immune and the shake must not have been switched off.
  EXPECT_EQ(t.dmg->routineCount("imunestatus"), 0);
  EXPECT_FALSE(t.log.contains("salvando conquista: bigonecheck"));

  eng::GameObject* xp = t.live("xpPrefab(Clone)");
  ASSERT_NE(xp, nullptr);
  EXPECT_EQ(popupText(t, "xpPrefab(Clone)"), "100 exp");
  EXPECT_NEAR(xp->transform().position().y, t.dmg->textPosition->position().y + 0.1f, 1e-4f);
  // The death sound plays from an object of its own at the enemy's position, because the enemy's
  // own source has just been stopped.
  eng::GameObject* sound = t.live("somobj(Clone)");
  ASSERT_NE(sound, nullptr);
  auto* source = sound->getComponent<eng::audio::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip(), "death");
  EXPECT_FLOAT_EQ(source->volume(), AudioController::volumeMaximoFX);
  EXPECT_NEAR(sound->transform().position().x, t.enemy->transform().position().x, 1e-4f);

  // Destroyed objects leave at the end of a frame and not inside the call, so one frame has to run
  // before the removal can be seen.
  t.frames(1);
  EXPECT_FALSE(part) << "destroiQuandoMorre goes";
  EXPECT_TRUE(t.enemy->alive()) << "the death clip removes the enemy, not the death check";
  t.seconds(1.05);
  EXPECT_EQ(t.count("somobj(Clone)"), 0);
  EXPECT_EQ(t.count("xpPrefab(Clone)"), 0);

  t.blow(t.hitter("knock"));  // later blows find no life
  t.blow(t.hitter("playerHitsoco"));
  EXPECT_EQ(t.probe->dropas, 1);
  // The two rolls are the block roll and the damage roll of the killing blow. The two later
  // contacts are turned away before anything is rolled.
  EXPECT_EQ(t.rolls.asked.size(), 2u);
}

TEST(EnemyDamage, OnlyTheGiantsExperienceFiresItsAchievement) {
  // 3000 must match exactly, and 2999 is the nearest value that must not fire.
  for (int xp : {3000, 2999}) {
    EnemyRig t([xp](EnemyRig& r) {
      r.dmg->MaximumLife = 5;
      r.dmg->XP = xp;
      // The high limit prevents a level-up, which would set XpMin back to 0 and hide the amount
      // that was awarded.
      r.gc->XpMax = 100000;
    });
    t.strike(t.hitter("playerHitsoco"), 9);
    EXPECT_EQ(t.log.contains("salvando conquista: bigonecheck"), xp == 3000) << xp;
    EXPECT_FLOAT_EQ(t.gc->XpMin, static_cast<float>(xp));
  }
}

TEST(EnemyDamage, AKnockKillsOutrightWithKnockDeath) {
  // The roll of 5 alone would leave 15 of 20 life, so the death below can come only from
  // knockDeath.
  EnemyRig t([](EnemyRig& r) { r.dmg->knockDeath = true; });
  eng::Collider2D* box = t.hitter("knock");
  t.strike(box, 5);
  EXPECT_LE(t.dmg->life, 0);
  EXPECT_FLOAT_EQ(t.dmg->percVida, 0);
  EXPECT_EQ(t.probe->dropas, 1);
  EXPECT_TRUE(t.trig("death"));
  EXPECT_EQ(box->gameObject().root()->getComponent<EnemyProbe>()->mensagens, 1) << "the thrown object breaks";
  EXPECT_TRUE(t.shake->enabled());
}

TEST(EnemyDamage, AKnockThrowsTheEnemyUpAndSlidesItAwayFromThePlayer) {
  {
    EnemyRig u;  // the player on the right: the slide goes left
    u.player->transform().setPosition({3, 0.7f, -1.1f});
    u.strike(u.hitter("knock"), 5);
    u.seconds(0.5);
    EXPECT_LT(u.enemy->transform().position().x, -0.3f);
  }
  EnemyRig t;
  t.strike(t.hitter("knock"), 5);
  EXPECT_FLOAT_EQ(t.dmg->xDoPlayer, -3);
  const float x0 = t.enemy->transform().position().x;
  // At 0.02 s per step the gain is about 8500 / 30 * 0.02 = 5.7, which gravity reduces slightly,
  // hence the limit of 5.
  t.rt.step(eng::Time::fixedDeltaTime);  // the force acts in the next physics step
  EXPECT_GT(t.body->velocity().y, 5.0f) << "8500 up on a body of 30";
  t.seconds(0.5);
  const float x1 = t.enemy->transform().position().x;
  // The slide runs at 0.8 units per second. The time is the single 0.02 s physics step plus the
  // 0.5 s that follow, so the expected distance is 0.416.
  EXPECT_NEAR(x1 - x0, 0.8f * 0.52f, 0.05f) << "away from the player on its left";
  t.enemy->sendMessage("knockStop");
  t.seconds(0.3);
  EXPECT_NEAR(t.enemy->transform().position().x, x1, 0.01f);
}

TEST(EnemyDamage, TheGrabHoldsTheEnemyInThePlayersHand) {
  EnemyRig t;
  // The hand gets a depth offset on purpose, so that copying its whole position would change the
  // enemy's z and fail the check below.
  t.hand->transform().setLocalPosition({0.6f, 0.3f, 2});
  // Starts above zero so the reset made by the grab is visible.
  PlayerController::hitbalao = 4;
  // times scripts the random hold length, separately from rolls. At 0.5 s the hold outlasts the
  // 0.3 s of movement checked at the end.
  t.times.values = {0.5f};
  t.enemy->sendMessage("balao");
  const eng::Vec3 at = t.enemy->transform().position();
  const eng::Vec3 hold = t.hand->transform().position();
  EXPECT_FLOAT_EQ(at.x, hold.x);
  EXPECT_FLOAT_EQ(at.y, hold.y);
  EXPECT_FLOAT_EQ(at.z, -1.1f) << "its depth is kept";
  EXPECT_EQ(t.body->constraints(), eng::RigidbodyConstraints2D::FreezeAll);
  EXPECT_TRUE(t.dmg->grabActive);
  EXPECT_TRUE(t.pc->grabActive);
  EXPECT_TRUE(t.trig("grab"));
  EXPECT_TRUE(t.playerAnim->getBool("grabok"));
  EXPECT_EQ(PlayerController::hitbalao, 0);
  EXPECT_EQ(t.playerAnim->getInteger("combobalao"), 0);
  EXPECT_EQ(t.count("effectDamage(Clone)"), 1);
  EXPECT_EQ(t.times.asked, (std::vector<std::pair<float, float>>{{0.5f, 5.0f}}));
  EXPECT_TRUE(t.log.contains("balao"));
  t.seconds(0.3);
  EXPECT_NEAR(t.enemy->transform().position().y, hold.y, 1e-3f) << "held still";
  EXPECT_TRUE(t.anim->getBool("grabactive")) << "the player's flag, each frame";
}

// Unlike the integer damage roll, the hold length may take its upper end too, so 0.5 and 5 are
// both tested. The trigger is checked 0.05 s before and 0.05 s after the time runs out.
TEST(EnemyDamage, TheHoldEndsAtTheRolledTimeWithBothEndsPossible) {
  for (float hold : {0.5f, 5.0f}) {
    EnemyRig t;
    t.times.values = {hold};
    t.enemy->sendMessage("balao");
    t.seconds(hold - 0.05);
    EXPECT_FALSE(t.trig("balaoleave")) << hold;
    t.seconds(0.1);
    EXPECT_TRUE(t.trig("balaoleave")) << hold;
    // Release takes two steps: the timer only sets the trigger, and the enemy stays held until
    // this event frees it, lifts the position freeze and makes it invulnerable.
    t.enemy->sendMessage("balaoleave");  // what the release clip calls
    EXPECT_FALSE(t.dmg->grabActive);
    EXPECT_FALSE(t.pc->grabActive);
    EXPECT_TRUE(t.dmg->inunerable);
    EXPECT_TRUE(t.playerAnim->getBool("empurrado"));
    EXPECT_EQ(t.body->constraints(), eng::RigidbodyConstraints2D::FreezeRotation);
  }
}

TEST(EnemyDamage, BlowsWhileHeldCountAndTheFinisherKnocksDown) {
  EnemyRig t;
  t.times.values = {5};
  t.enemy->sendMessage("balao");
  t.anim->play("grab_mob");
  t.dmg->defende = true;
  t.dmg->chanceDeDefender = 100;  // held, it cannot block
  eng::Collider2D* h = t.hitter("hitbalao");
  t.strike(h, 5, 0);
  // Blows during the hold respect the immunity period like any others, so each needs this pause to
  // count. The life goes 20, 15, 10 and then 5 after the finisher.
  t.seconds(0.12);
  t.strike(h, 5, 0);
  EXPECT_EQ(PlayerController::hitbalao, 2);
  EXPECT_EQ(t.playerAnim->getInteger("combobalao"), 2);
  EXPECT_FLOAT_EQ(t.dmg->life, 10);
  t.seconds(0.12);
  t.strike(t.hitter("hitbalaofinal"), 5);
  EXPECT_FLOAT_EQ(t.dmg->life, 5);
  EXPECT_TRUE(t.trig("knockdown"));
  EXPECT_TRUE(t.dmg->knockback);
  EXPECT_FALSE(t.dmg->grabActive);
  // With the hold's FreezeAll still in place the knock could neither lift nor slide the body.
  EXPECT_EQ(t.body->constraints(), eng::RigidbodyConstraints2D::FreezeRotation) << "free to fall";
}

TEST(EnemyDamage, KillingAnyEnemyWhileThePlayerHoldsOneEndsTheGrabPose) {
  struct Case {
    const char* tag;
    bool heldByThePlayer;
  };
  for (Case c : {Case{"hitbalao", true}, Case{"hitbalaofinal", true}, Case{"playerHitsoco", false}}) {
    EnemyRig t([](EnemyRig& r) { r.dmg->MaximumLife = 3; });
    SCOPED_TRACE(c.tag);
    t.times.values = {5};
    // The last case leaves this enemy unheld while the player's flag is still set below. It stands
    // for killing one enemy while the player holds another.
    if (std::string(c.tag) != "playerHitsoco") t.enemy->sendMessage("balao");
    t.pc->grabActive = true;  // held, this enemy or another
    t.pc->finalhit = true;
    t.pc->attacking = true;
    t.strike(t.hitter(c.tag), 5);
    EXPECT_FALSE(t.pc->grabActive);
    EXPECT_TRUE(t.playerAnim->getBool("idle"));
    EXPECT_FALSE(t.pc->finalhit) << "finalhitOff";
    EXPECT_FALSE(t.pc->attacking) << "attEnd";
    EXPECT_TRUE(t.trig("death"));
  }
}

TEST(EnemyDamage, GetsUpAfterItsTimeOnlyWhileInvulnerable) {
  struct Case {
    bool peito, inunerable;
    float percVida;
    double upTime;
    bool up;
  };
  // The four rows are a normal rise, the longer 3 s wait with peito, an enemy that is not
  // invulnerable, and one with no life left. The last two must stay down.
  const Case cases[] = {{false, true, 0.5f, 1, true}, {true, true, 0.5f, 3, true},
                        {false, false, 0.5f, 1, false}, {false, true, 0, 1, false}};
  for (const Case& c : cases) {
    EnemyRig t([&c](EnemyRig& r) { r.gc->peito = c.peito; });
    SCOPED_TRACE(testing::Message() << "peito " << c.peito << " inunerable " << c.inunerable);
    // upTime is settled at start from the controller's peito, which is why that flag is set in the
    // setup callback.
    EXPECT_FLOAT_EQ(t.dmg->upTime, static_cast<float>(c.upTime));
    t.dmg->inunerable = c.inunerable;
    t.dmg->hitdown = true;
    t.dmg->percVida = c.percVida;
    // All five are set beforehand to show that upin clears them. A leftover trigger could
    // otherwise fire once the enemy is up again.
    for (const char* trig : {"defende", "hitdown", "hit1", "hit2", "atacar"}) t.anim->setTrigger(trig);
    t.enemy->sendMessage("upin");
    for (const char* trig : {"defende", "hitdown", "hit1", "hit2", "atacar"}) EXPECT_FALSE(t.trig(trig)) << trig;
    t.seconds(c.upTime - 0.05);
    EXPECT_FALSE(t.trig("up"));
    EXPECT_TRUE(t.dmg->hitdown);
    t.seconds(0.1);
    EXPECT_EQ(t.trig("up"), c.up);
    // hitdown follows inunerable alone. The row with no life left gets no up trigger, yet its
    // hitdown is still cleared.
    EXPECT_EQ(t.dmg->hitdown, !c.inunerable);
  }
}

TEST(EnemyDamage, TheGroundLineFollowsTheFloor) {
  EnemyRig t;
  EXPECT_TRUE(t.dmg->ground);
  // Without gravity the enemy stays at height 4 while the two frames run and the ground check
  // looks for the floor.
  t.body->setGravityScale(0);
  t.enemy->transform().setPosition({0, 4, -1.1f});
  t.frames(2);
  EXPECT_FALSE(t.dmg->ground);
  EXPECT_FALSE(t.anim->getBool("ground"));
  t.strike(t.hitter("playerHitsoco"), 5);
  // The ignored blow drew nothing, so the numbers strike queued for it are dropped here.
  t.rolls.values.clear();
  EXPECT_FLOAT_EQ(t.dmg->life, 20) << "a ground enemy in the air takes no ordinary blow";
}

TEST(EnemyDamage, RealContactsLandInTheHostsOrder) {
  EnemyRig t;
  eng::Collider2D* first = t.hitter("playerHitsoco");
  eng::Collider2D* second = t.hitter("playerHitespada");
  // Only the first contact uses these: 99 fails the block and 5 is the damage. If the second were
  // accepted as well, more than two rolls would be asked.
  t.rolls.values = {99, 5};
  for (eng::Collider2D* h : {first, second}) h->transform().setPosition({0.3f, 0.6f, -1.1f});
  t.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_FLOAT_EQ(t.dmg->life, 15) << "the second contact of the step finds the enemy immune";
  EXPECT_EQ(t.rolls.asked.size(), 2u);
  EXPECT_TRUE(t.trig("hit1"));
}

TEST(EnemyDamage, MissingPartsSkipThemselvesQuietly) {
  {
    EnemyRig t([](EnemyRig& r) {
      // The object is destroyed, the static instance cleared and the removal flushed inside the
      // callback, so the enemy already starts without a controller. The player block below does
      // the same.
      eng::destroy(&r.gc->gameObject());
      _GameController::instance.reset();
      r.rt.flushRemovals();
    });
    t.blow(t.hitter("playerHitsoco"));
    t.blow(t.hitter("knock"));
    EXPECT_FLOAT_EQ(t.dmg->life, 20);
    // Two blows were turned away but the message appears once, so repeated contacts do not fill
    // the log.
    EXPECT_EQ(t.log.count("EnemyDamage on 'orc': missing the game controller (a blow is not taken)"), 1);
    EXPECT_FLOAT_EQ(t.dmg->upTime, 1);
  }
  {
    EnemyRig t([](EnemyRig& r) {
      eng::destroy(r.player);
      PlayerController::instance.reset();
      r.rt.flushRemovals();
    });
    t.blow(t.hitter("playerHitsoco"));
    EXPECT_FLOAT_EQ(t.dmg->life, 20);
    EXPECT_TRUE(t.log.contains("missing the player (a blow is not taken)"));
    t.enemy->sendMessage("balao");
    EXPECT_FALSE(t.dmg->grabActive);
    // These clip events all reach for the player. With none present they must return without
    // effect, and the frames that follow do the same for the per-frame copy of the player's grab
    // flag.
    for (const char* e : {"FxEspada", "FXsoco1", "FXsoco2", "balaoleave", "balaohelp"}) t.enemy->sendMessage(e);
    t.frames(2);
  }
  {
    EnemyRig t([](EnemyRig& r) {
      eng::destroy(&r.shake->gameObject());
      r.rt.flushRemovals();
      r.dmg->enemyColor = {kNormal};
      r.dmg->extraAnimation = r.playerAnim;
      r.dmg->extraAnimationName = {"Jump_up"};
      // HitEffect is both the anchor of the hit effect and one end of the ground line, so clearing
      // it also leaves ground false from the start.
      r.dmg->HitEffect.reset();
      r.dmg->textPosition.reset();
      r.dmg->danoTxt.reset();
      // Eight entries end at index 7, one short of the clip a block plays.
      r.audio->SoundFX.resize(8);
      r.pc->BalaoPosition.reset();
      r.pc->sFX2.reset();
    });
    EXPECT_FALSE(t.dmg->ground) << "no ground line";
    t.dmg->defende = true;
    // Without a ground line the field does not become true by itself, and a ground enemy in the
    // air ignores ordinary blows. It is therefore set by hand, and again after frames have run.
    t.dmg->ground = true;
    t.strike(t.hitter("playerHitsoco"), 5, 0);  // blocked: no SoundFX[8]
    EXPECT_TRUE(t.trig("defende"));
    // Numbers left from the blocked strike would be handed out before those of the next one and
    // shift its rolls.
    t.rolls.values.clear();
    t.strike(t.hitter("playerHitsoco"), 5, 99);
    t.seconds(0.12);
    t.dmg->ground = true;
    t.strike(t.hitter("playerHitsoco"), 5, 99);  // the second hit state has no extra state
    EXPECT_FLOAT_EQ(t.dmg->life, 10);
    t.times.values = {5};
    t.enemy->sendMessage("balao");
    EXPECT_TRUE(t.dmg->grabActive) << "held where it is";
    t.enemy->sendMessage("orcgelo");  // no ObjIndividual[0]
    // Long enough for the flash to reach the missing second colour and for the one-second orcgelo
    // wait to finish with no object to show.
    t.seconds(1.2);
    EXPECT_TRUE(t.log.contains("enemyColor[1] is missing"));
    EXPECT_TRUE(t.log.contains("extraAnimationName[1] is missing"));
    EXPECT_TRUE(t.log.contains("index 8 is outside SoundFX (8 entries)"));
    EXPECT_TRUE(t.log.contains("missing HitEffect or groundCheck"));
    EXPECT_TRUE(t.log.contains("missing the player's BalaoPosition"));
    EXPECT_TRUE(t.log.contains("no danoTxt template"));
  }
}

// The blow switches the shared camera shake off for the flash's first wait. An enemy removed in
// that window has to switch it back on itself, or it would stay off for the rest of the scene.
TEST(EnemyDamage, ARemovedEnemyGivesTheCameraShakeBack) {
  {
    EnemyRig t;
    t.strike(t.hitter("playerHitsoco"), 5);
    ASSERT_FALSE(t.shake->enabled());
    eng::destroy(t.enemy);
    t.frames(1);
    EXPECT_TRUE(t.shake->enabled());
  }
  {
    EnemyRig u;
    u.strike(u.hitter("playerHitsoco"), 5);
    u.enemy->setActive(false);
    EXPECT_TRUE(u.shake->enabled()) << "a deactivated enemy's flash ends too";
  }
  EnemyRig w;  // switched off alone, its flash goes on and restores the shake itself
  w.strike(w.hitter("playerHitsoco"), 5);
  w.dmg->setEnabled(false);
  EXPECT_FALSE(w.shake->enabled());
  w.frames(3);
  EXPECT_TRUE(w.shake->enabled());
}

TEST(EnemyDamage, ClipEventsReachTheirOperations) {
  // before prepares the state the event is meant to change, and done inspects the result straight
  // after the message with no frame in between, so the effects must be immediate.
  struct Case {
    const char* event;
    std::function<void(EnemyRig&)> before;
    std::function<bool(EnemyRig&)> done;
  };
  auto nothing = [](EnemyRig&) {};
  const Case cases[] = {
      {"hitdownIN", nothing, [](EnemyRig& t) { return t.dmg->hitdown; }},
      {"upin", nothing, [](EnemyRig& t) { return t.dmg->routineCount("upin") == 1; }},
      {"liftUP", [](EnemyRig& t) { t.dmg->percVida = 0.5f; }, [](EnemyRig& t) { return t.trig("up"); }},
      {"invulOn", nothing, [](EnemyRig& t) { return t.dmg->inunerable; }},
      {"invulOff",
       [](EnemyRig& t) {
         t.dmg->inunerable = true;
         t.anim->setTrigger("balaoleave");
       },
       [](EnemyRig& t) { return !t.dmg->inunerable && !t.trig("balaoleave"); }},
      {"knockStop", [](EnemyRig& t) { t.dmg->knockback = true; }, [](EnemyRig& t) { return !t.dmg->knockback; }},
      {"grab", [](EnemyRig& t) { t.dmg->grabActive = true; }, [](EnemyRig& t) { return !t.dmg->grabActive; }},
      {"balaoleave", [](EnemyRig& t) { t.dmg->grabActive = t.pc->grabActive = true; },
       [](EnemyRig& t) { return !t.dmg->grabActive && !t.pc->grabActive && t.dmg->inunerable; }},
      {"balaohelp",
       [](EnemyRig& t) {
         t.dmg->grabActive = t.dmg->inunerable = true;
         t.body->setConstraints(eng::RigidbodyConstraints2D::FreezeAll);
       },
       [](EnemyRig& t) {
         return !t.dmg->grabActive && !t.dmg->inunerable &&
                t.body->constraints() == eng::RigidbodyConstraints2D::FreezeRotation;
       }},
      {"destroi", nothing,
       [](EnemyRig& t) {
         // Removal is deferred, so it is flushed here before looking the enemy up by name.
         t.rt.flushRemovals();
         return t.rt.find("orc") == nullptr;
       }},
      {"FxEspada", nothing, [](EnemyRig& t) { return t.pc->sFX2->clip() == "espada"; }},
      {"FXsoco1", nothing, [](EnemyRig& t) { return t.pc->sFX2->clip() == "soco1"; }},
      {"FXsoco2", nothing, [](EnemyRig& t) { return t.pc->sFX2->clip() == "soco2"; }},
      {"FxAttack", nothing, [](EnemyRig& t) { return t.dmg->sFX->clip() == "hit"; }},
      {"audioprojetil", nothing, [](EnemyRig& t) { return t.dmg->sFX->clip() == "magic"; }},
      {"orcgelo", [](EnemyRig& t) { t.dmg->ObjIndividual = {t.rt.createObject("gelo", t.enemy)}; },
       [](EnemyRig& t) { return !t.dmg->ObjIndividual[0]->activeSelf(); }},
      {"pisca", nothing, [](EnemyRig&) { return true; }},
      {"pisca2", nothing, [](EnemyRig&) { return true; }},
  };
  for (const Case& c : cases) {
    EnemyRig t;
    SCOPED_TRACE(c.event);
    c.before(t);
    // The return value tells whether anything received the name. For pisca and pisca2 that is the
    // whole check, as their done accepts any state.
    EXPECT_TRUE(t.enemy->sendMessage(c.event, eng::SendMode::Required));
    EXPECT_TRUE(c.done(t));
  }
  EnemyRig t;
  // Names must match exactly, including case: destroi is handled above, while Destroi finds no
  // receiver.
  for (const char* unknown : {"ataque", "morre", "Destroi", ""}) EXPECT_FALSE(t.enemy->sendMessage(unknown)) << unknown;
}

TEST(EnemyDamage, OrcGeloHidesItsObjectForASecondAndRestarts) {
  EnemyRig t;
  eng::GameObject* ice = t.rt.createObject("gelo", t.enemy);
  t.dmg->ObjIndividual = {ice};
  t.enemy->sendMessage("orcgelo");
  t.seconds(0.6);
  t.enemy->sendMessage("orcgelo");  // restarted: a second from now
  // This is 1.2 s after the first call and 0.6 s after the second. Had the first wait kept
  // running, the object would have returned at 1.0 s; with the restart it returns at 1.6 s, before
  // the check at 1.7 s.
  t.seconds(0.6);
  EXPECT_FALSE(ice->activeSelf());
  t.seconds(0.5);
  EXPECT_TRUE(ice->activeSelf());
  t.enemy->sendMessage("orcgelo");
  eng::destroy(ice);
  t.seconds(1.2);  // gone meanwhile: nothing to show
}

TEST(EnemyDamage, TheArmatureEventsActOnTheArmature) {
  EnemyRig t;
  eng::Ref<eng::GameObject> skin = t.rt.createObject("armature", t.enemy);
  auto* arm = skin->addComponent<eng::Armature>();
  // The armature clip bears the same name as the clip of the animator state below, because
  // animacaoArmature takes the animator's current clip name and plays it on the armature.
  arm->addClip({"idle_clip", 1, true, {}});
  t.dmg->armatureComponent = arm;
  t.anim->setController(eng::AnimatorController::fromJson(
      R"({"clips": [{"name": "idle_clip", "length": 1}], "states": [{"name": "idle", "clip": "idle_clip"}]})", "arm_test"));
  t.enemy->sendMessage("animacaoArmature");
  EXPECT_EQ(t.dmg->m_CurrentClipInfo, "idle_clip");
  EXPECT_EQ(arm->currentClip(), "idle_clip");
  // Only the armature's object is removed. The enemy itself stays, with its body frozen in place.
  t.enemy->sendMessage("destroiArmature");
  EXPECT_EQ(t.body->constraints(), eng::RigidbodyConstraints2D::FreezeAll);
  t.frames(1);
  EXPECT_FALSE(skin);
  EXPECT_TRUE(t.enemy->alive());
  t.enemy->sendMessage("destroiArmature");  // none left: nothing
  t.enemy->sendMessage("animacaoArmature");
}

}  // namespace
}  // namespace enemy_test
