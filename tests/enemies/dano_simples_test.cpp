// The contact-damage hitbox: what one hit does to the player (death, knock-down or
// flinch), when a contact hurts at all, the spawn grace, one-shot hitboxes and the six
// coins a death scatters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "tests/enemies/hurt_rig.h"

namespace hurt_test {
namespace {

// The tests put a DanoSimples hitbox beside a settled player and reach it in one of two ways.
// Calling recebedano directly skips the contact conditions and shows what a hit does; those
// hitboxes hang at height 3.5, above the standing player, so that no real contact adds a second
// hit. The other tests let the colliders meet, by moving the player or by making the hitbox on top
// of it, and so pass through the gate and the spawn grace. Effects are read from the player, the
// game controller, the log and objects counted by name, while t.rolls replaces the random draws
// with a script.
enum Outcome { kFlinch, kKnockDown, kDeath };

// Life is taken off first and decides first: at 0 or less it is a death even if the hitbox knocks
// down. Only then does derruba choose between knock-down and flinch.
TEST(DanoSimples, AHitKillsKnocksDownOrFlinches) {
  struct Case {
    const char* what;
    int hp, dano;
    bool derruba, invensivel;
    int gold, level;
    bool grounded;
    float hitboxX;  // the player stands at x 0
    Outcome outcome;
    int hpAfter, goldAfter;
  };
  // A death costs 2 gold per level and stops at zero: 50 at level 3 leaves 44, while 3 at level 2
  // would be -1 and becomes 0. Life is not held at zero, so 2 less 5 stays -3. The developer
  // switch spares the life but not the reaction.
  const Case cases[] = {
      {"a flinch from the right", 6, 1, false, false, 50, 1, true, 1, kFlinch, 5, 50},
      {"a flinch from the left", 6, 2, false, false, 50, 1, true, -1, kFlinch, 4, 50},
      {"a flinch in the air", 6, 1, false, false, 50, 1, false, 1, kFlinch, 5, 50},
      {"a knock-down", 6, 2, true, false, 50, 1, true, 1, kKnockDown, 4, 50},
      {"the last life point", 1, 1, false, false, 50, 3, true, 1, kDeath, 0, 44},
      {"more than the life left", 2, 5, true, false, 50, 3, true, 1, kDeath, -3, 44},
      {"less gold than the penalty", 1, 1, false, false, 3, 2, true, 1, kDeath, 0, 0},
      {"the developer switch keeps the life", 1, 5, false, true, 50, 1, true, 1, kFlinch, 1, 50},
      {"and keeps it on a knock-down", 6, 5, true, true, 50, 1, true, -1, kKnockDown, 6, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HurtRig t;
    t.settle();
    // The player is lifted and given two frames to notice that it has left the ground, since the
    // flinch picks its clip by that.
    if (!c.grounded) {
      t.player->transform().setPosition({0, 3, -1.1f});
      t.frames(2);
      ASSERT_FALSE(t.pc->ground);
    }
    DanoSimples* hit = t.makeHitbox("espinhos", {c.hitboxX, 3.5f, -1.1f}, {0.2f, 0.2f}, c.dano);
    hit->derruba = c.derruba;
    t.gc->HpMin = c.hp;
    t.gc->invensivel = c.invensivel;
    t.gc->gold = c.gold;
    t.gc->level = c.level;
    // The shield is raised in both the player and the animator, so that a hit dropping only one of
    // them is caught.
    t.pc->escudo = true;
    t.anim->setBool("escudo", true);

    hit->recebedano();

    EXPECT_EQ(t.gc->HpMin, c.hpAfter);
    EXPECT_EQ(t.gc->gold, c.goldAfter);
    EXPECT_TRUE(t.pc->attacking);
    EXPECT_FALSE(t.pc->escudo) << "the shield drops";
    EXPECT_FALSE(t.anim->getBool("escudo"));
    // Holds because no frame has run since the call; the timer counts down afterwards.
    EXPECT_FLOAT_EQ(t.shake->ShakeElapsedTime, t.shake->ShakeDuration) << "a full shake";
    EXPECT_FLOAT_EQ(t.pc->XDoInimigo, c.hitboxX);
    EXPECT_EQ(t.count("dano_fx(Clone)"), 1) << "the hurt effect";
    // These three checks together demand that exactly one of the routines starts. A death that
    // also started the blink would fail.
    EXPECT_EQ(t.started(*t.gc, "playerdeath"), c.outcome == kDeath);
    EXPECT_EQ(t.started(*t.pc, "levanta"), c.outcome == kKnockDown);
    EXPECT_EQ(t.started(*t.pc, "invencivel"), c.outcome == kFlinch);
    EXPECT_EQ(t.count("moeda(Clone)") + t.count("moeda_prata(Clone)"), c.outcome == kDeath ? 6 : 0);
    if (c.outcome == kKnockDown) {
      // A knock-down protects the player at once and borrows the death pose, although life is
      // left.
      EXPECT_TRUE(t.pc->invencivelAtivo);
      EXPECT_TRUE(t.anim->getBool("playermorto"));
      EXPECT_EQ(t.anim->currentStateName(), "death1");
    }
    if (c.outcome == kFlinch) {
      // The blink has taken its first step off the time it was given.
      EXPECT_LE(PlayerController::invenciveltemp, t.pc->tempoInvencivel);
      // The lower bound allows one blink step of 0.05 s, already taken when the routine started,
      // and a little rounding.
      EXPECT_GE(PlayerController::invenciveltemp, t.pc->tempoInvencivel - 0.05f - 1e-6f);
      EXPECT_EQ(t.anim->getBool("apanhando_direita"), c.hitboxX > 0) << "the side the blow came from";
      EXPECT_EQ(t.anim->getBool("apanhando_esquerda"), c.hitboxX < 0);
      EXPECT_EQ(t.anim->currentStateName() == "apanhando_ar", !c.grounded);
    }
  }
}

TEST(DanoSimples, TheFlinchHopsTheKnockDownPushesUpAndBothRumble) {
  for (bool derruba : {false, true}) {
    SCOPED_TRACE(derruba ? "knock-down" : "flinch");
    HurtRig t;
    eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
    ASSERT_NE(pad, nullptr);
    t.settle();
    DanoSimples* hit = t.makeHitbox("espinhos", {1, 3.5f, -1.1f});
    hit->derruba = derruba;
    t.gc->HpMin = 6;
    // The run gives the two hits something to differ on: a flinch keeps the 2 sideways, a
    // knock-down stops it. Both clear the fall of -1, so the upward push has the same effect at
    // any falling speed.
    t.body->setVelocity({2, -1});
    hit->recebedano();
    EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.5f) << "half speed";
    EXPECT_EQ(t.gc->routineCount("vibracao"), 1) << "stopped in half a second";
    EXPECT_FLOAT_EQ(t.vel().x, derruba ? 0.0f : 2.0f) << "a flinch keeps the run";
    EXPECT_FLOAT_EQ(t.vel().y, 0.0f);
    t.rt.step(eng::Time::fixedDeltaTime);  // one physics step: the force acts once
    // For a body of mass 1 a force adds force times step to the speed, and gravity takes its
    // share. With a step of 0.02 s the flinch gives 1 - 0.196 = 0.804 and the knock-down 5 - 0.196
    // = 4.804.
    EXPECT_NEAR(t.vel().y, (derruba ? 250 : 50) * eng::Time::fixedDeltaTime - 9.81f * eng::Time::fixedDeltaTime, 0.05f);
  }
}

// ---- the contact gate ----

TEST(DanoSimples, OnlyAPlayerInFreePlayWithLifeAndNoBlinkIsHurt) {
  struct Case {
    const char* what;
    // Spoils one condition after the hitbox is armed and before the player gets there.
    std::function<void(HurtRig&, DanoSimples&)> arrange;
    bool hurts;
  };
  // The first row shows that the setup does hurt, so the others cannot pass merely because no
  // contact took place.
  const Case cases[] = {
      {"every condition holds", [](HurtRig&, DanoSimples&) {}, true},
      {"not in free play", [](HurtRig& t, DanoSimples&) { t.gc->CurrentState = GameState::CUTSCENE; }, false},
      {"in the death sequence", [](HurtRig& t, DanoSimples&) { t.gc->CurrentState = GameState::MORTO; }, false},
      {"not the player's collider", [](HurtRig& t, DanoSimples&) { t.player->tag = "Untagged"; }, false},
      {"no life left", [](HurtRig& t, DanoSimples&) { t.gc->HpMin = 0; }, false},
      {"blinking", [](HurtRig& t, DanoSimples&) { t.pc->invencivelAtivo = true; }, false},
      {"the grace running", [](HurtRig&, DanoSimples& d) { d.delay = 1; }, false},
      {"switched off", [](HurtRig&, DanoSimples& d) { d.setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HurtRig t;
    t.settle();
    t.gc->HpMin = 6;
    DanoSimples* hit = t.makeHitbox("espinhos", {3, 0.5f, -1.1f}, {0.6f, 0.6f});
    t.seconds(0.2);  // the grace is over
    c.arrange(t, *hit);
    // Read after arrange, because one row sets the life to 0 itself.
    const int hp = t.gc->HpMin;
    t.player->transform().setPosition({3, 0.5f, -1.1f});
    t.seconds(0.1);
    EXPECT_EQ(t.gc->HpMin < hp, c.hurts);
    // The log line belongs to a hit that counts, so a refused contact must leave no trace either.
    EXPECT_EQ(t.log.contains("colidiu com espinhos"), c.hurts);
  }
}

TEST(DanoSimples, AHitboxIsHarmlessForItsFirstTwentiethOfAGameSecond) {
  for (float timeScale : {1.0f, 0.5f}) {
    SCOPED_TRACE(timeScale);
    HurtRig t;
    t.settle();
    t.gc->HpMin = t.gc->HpMax = 100;
    eng::Time::timeScale = timeScale;
    DanoSimples* hit = t.makeHitbox("espinhos", t.player->transform().position(), {0.6f, 0.6f});
    // Turns game seconds into the real seconds the rig steps by: at half speed 0.04 game seconds
    // take 0.08 real ones. A grace counted in real time would fail the second round.
    auto gameSeconds = [&](double s) { t.seconds(s / timeScale); };

    gameSeconds(0.04 - kFrame * timeScale);  // 0.04 s since it was switched on
    EXPECT_EQ(t.gc->HpMin, 100) << "not before 0.05 s";
    gameSeconds(0.06);
    EXPECT_LT(t.gc->HpMin, 100) << "from 0.05 s on";

    // Switched on again, with the player still in it and not blinking, it is
    // harmless again.
    hit->setEnabled(false);
    t.frames(1);
    // The hit just taken started a blink, which would keep the player unhurt for longer than the
    // grace. It is ended by hand so that only the grace can explain the unchanged life.
    t.pc->stopAllRoutines();
    t.pc->invencivelAtivo = false;
    t.gc->HpMin = 100;
    hit->setEnabled(true);
    gameSeconds(0.04);
    EXPECT_EQ(t.gc->HpMin, 100) << "re-armed";
    gameSeconds(0.06);
    EXPECT_LT(t.gc->HpMin, 100);
  }
}

TEST(DanoSimples, StandingInAHazardHurtsOncePerInvincibility) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 20;
  t.gc->HpMax = 20;
  // Six units wide, so that the hops of the flinches do not carry the player out of it.
  t.makeHitbox("espinhos", t.player->transform().position(), {6, 0.6f});
  std::vector<double> hits;
  int hp = t.gc->HpMin;
  // Three seconds at 60 frames. The first hit comes right after the grace and the next ones about
  // a second apart, which makes three, with a fourth allowed at the edge.
  for (int i = 0; i < 180; ++i) {
    t.frames(1);
    if (t.gc->HpMin < hp) hits.push_back(eng::Time::timeAsDouble);
    hp = t.gc->HpMin;
  }
  ASSERT_GE(hits.size(), 3u);
  EXPECT_LE(hits.size(), 4u);
  for (size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GE(hits[i] - hits[i - 1], 0.99) << "not while blinking";
    // Contacts are tried in physics steps and seen here once a frame, so the gap may run a little
    // over the one-second blink.
    EXPECT_LE(hits[i] - hits[i - 1], 1.06) << "at the first step after the blink";
  }
}

// ---- one-shot hitboxes ----

TEST(DanoSimples, AOneShotHitboxHurtsOnceAndGoesLeavingItsEffect) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 6;
  DanoSimples* hit = t.makeHitbox("espinho_solto", {2, 0.5f, -1.1f}, {0.6f, 0.6f}, 2);
  hit->destroi = true;
  hit->fx = eng::Prefab::load("world/espinho_quebra");
  // The raw pointer hit must not be used once the hitbox has removed itself; this reference can
  // still be asked whether it is there.
  eng::Ref<eng::GameObject> hitbox = &hit->gameObject();
  t.seconds(0.2);
  t.player->transform().setPosition({2, 0.5f, -1.1f});
  t.rt.step(0.07f);  // a long frame: three physics steps of the contact
  t.seconds(0.5);

  // One hit of 2 leaves 4. A second one from the later physics steps of the long frame would leave
  // 2.
  EXPECT_EQ(t.gc->HpMin, 4) << "once";
  EXPECT_FALSE(hitbox) << "gone";
  EXPECT_FLOAT_EQ(t.pc->XDoInimigo, 2) << "the routine went on after the removal";
  eng::GameObject* fx = t.rt.find("espinho_quebra(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(fx->transform().position().y, 0.5f, 1e-4f);
  EXPECT_EQ(t.log.count("colidiu com espinho_solto"), 1);
}

TEST(DanoSimples, AOneShotHitboxIsGoneAtTheEndOfTheFrameItHurtIn) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 6;
  DanoSimples* hit = t.makeHitbox("espinho_solto", {2, 3.5f, -1.1f});
  hit->destroi = true;  // no effect to leave
  eng::Ref<eng::GameObject> hitbox = &hit->gameObject();
  hit->recebedano();
  // Removal waits for the end of the frame, so the rest of recebedano can still read the hitbox,
  // its position for one.
  EXPECT_TRUE(hitbox) << "still there until the frame ends";
  t.frames(1);
  EXPECT_FALSE(hitbox);
  EXPECT_EQ(t.gc->HpMin, 5);
}

// ---- a death ----

TEST(DanoSimples, ADeathScattersSixCoinsThatGoAfterEightSeconds) {
  HurtRig t;
  t.settle();
  DanoSimples* hit = t.makeHitbox("espinhos", {1, 3.5f, -1.1f});
  t.gc->HpMin = 1;
  t.gc->gold = 100;
  // Read in pairs of kind and push, one pair for each coin: the kinds alternate 0, 1 and the
  // pushes are -100, 99, 5, -5, 0 and 50.
  t.rolls.values = {0, -100, 1, 99, 0, 5, 1, -5, 0, 0, 1, 50};
  const double hitAt = eng::Time::timeAsDouble;
  hit->recebedano();

  ASSERT_EQ(t.rolls.asked.size(), 12u);
  for (size_t i = 0; i < 12; i += 2) {
    EXPECT_EQ(t.rolls.asked[i], std::make_pair(0, 2)) << "the kind";
    EXPECT_EQ(t.rolls.asked[i + 1], std::make_pair(-100, 100)) << "the push";
  }
  EXPECT_EQ(t.count("moeda(Clone)"), 3);
  EXPECT_EQ(t.count("moeda_prata(Clone)"), 3);
  std::vector<eng::Rigidbody2D*> bodies;
  // The bodies are matched with the pushes by index further down, which relies on objects()
  // listing the coins in the order they were made.
  for (const auto& go : t.rt.objects())
    if (go->name == "moeda(Clone)" || go->name == "moeda_prata(Clone)") {
      EXPECT_NEAR(go->transform().position().x, t.px(), 1e-4f) << "at the player";
      bodies.push_back(go->getComponent<eng::Rigidbody2D>());
    }
  ASSERT_EQ(bodies.size(), 6u);
  t.rt.step(0.11f);  // one physics step in the slow motion: each force acts once
  const float pushes[] = {-100, 99, 5, -5, 0, 50};
  for (size_t i = 0; i < 6; ++i) {
    // For mass 1 the speed is the push times the step: 99 over 0.02 s gives 1.98.
    EXPECT_NEAR(bodies[i]->velocity().x, pushes[i] * eng::Time::fixedDeltaTime, 1e-3f);
    EXPECT_GT(bodies[i]->velocity().y, 1) << "pushed up by 200";
  }
  // Level 1 costs 2 of the 100 gold. The scattered coins are a display and are not taken from the
  // purse or put back into it.
  EXPECT_EQ(t.gc->gold, 98) << "the coins are not counted";

  auto coins = [&] { return t.count("moeda(Clone)") + t.count("moeda_prata(Clone)"); };
  while (eng::Time::timeAsDouble - hitAt < 7.9) t.frames(1);
  EXPECT_EQ(coins(), 6) << "in game time, the slow motion included";
  while (eng::Time::timeAsDouble - hitAt < 8.05) t.frames(1);
  EXPECT_EQ(coins(), 0) << "gone at 8 s, collected or not";
  EXPECT_EQ(t.gc->gold, 98);
}

TEST(DanoSimples, DeathCoinsAreDrawnOnTheFrontOnlyOnTheFrontPlane) {
  struct Case {
    float z;
    const char* layer;
  };
  // Only the last plane counts as the front. The one at -10 shows that merely lying nearer than
  // the usual -1.1 is not enough.
  for (const Case& c : {Case{-1.1f, "Default"}, Case{-10.0f, "Default"}, Case{-13.1f, "frente"}}) {
    SCOPED_TRACE(c.z);
    HurtRig t;
    t.settle();
    eng::Vec3 p = t.player->transform().position();
    t.player->transform().setPosition({p.x, p.y, c.z});
    DanoSimples* hit = t.makeHitbox("espinhos", {1, 3.5f, c.z});
    t.gc->HpMin = 1;
    hit->recebedano();
    int coins = 0;
    for (const auto& go : t.rt.objects())
      if (go->name == "moeda(Clone)" || go->name == "moeda_prata(Clone)") {
        ++coins;
        EXPECT_EQ(go->getComponent<eng::render::SpriteRenderer>()->sortingLayerName, c.layer);
      }
    // Without the count the layer check would also pass if no coin had been made.
    EXPECT_EQ(coins, 6);
  }
}

TEST(DanoSimples, AHitPutsTheCarriedBoxDownAndCancelsTheCharge) {
  // 6 less 1 is a flinch and 1 less 1 a death; the box and the charge must be dealt with on both
  // paths.
  for (int hp : {6, 1}) {
    SCOPED_TRACE(hp == 1 ? "a death" : "a flinch");
    HurtRig t;
    t.settle();
    DanoSimples* hit = t.makeHitbox("espinhos", {1, 3.5f, -1.1f});
    auto* box = t.rt.createObject("caixa")->addComponent<BoxProbe>();
    t.pc->slotEquipado = &box->gameObject();
    t.pc->dashTime = 1.5f;
    t.pc->fxdash->setActive(true);
    t.gc->HpMin = hp;
    hit->recebedano();
    EXPECT_EQ(box->outpickups, 1);
    EXPECT_FLOAT_EQ(t.pc->dashTime, 0.0f);
    EXPECT_FALSE(t.pc->fxdash->activeSelf());
  }
}

TEST(DanoSimples, MissingPartsSkipTheirStepWithOneWarning) {
  HurtRig t;
  t.settle();
  t.pc->effectDamage.reset();
  t.pc->coins = {eng::Prefab::load("pickups/moeda")};  // no second kind
  t.gc->gameObject().getComponent<CameraShake>()->setEnabled(false);
  eng::destroy(t.gc->gameObject().getComponent<CameraShake>());
  eng::destroy(t.gc->gameObject().findChild("Hud"));
  // The destroyed parts go when the frame ends. A hitbox made before that could still find the
  // camera shake.
  t.frames(1);
  DanoSimples* hit = t.makeHitbox("espinhos", {1, 3.5f, -1.1f});
  EXPECT_FALSE(hit->CameraShake);
  // Read in pairs the kinds are 0, 1, 1, 0, 1, 0, so three coins appear. A missing coin must still
  // use up its push, or the later values would shift and five would appear.
  t.rolls.values = {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (int hp : {6, 1}) {
    t.gc->HpMin = hp;
    t.gc->CurrentState = GameState::GAMEPLAY;
    hit->recebedano();
  }
  EXPECT_EQ(t.gc->HpMin, 0);
  EXPECT_EQ(t.count("moeda(Clone)"), 3) << "the missing kind is skipped";
  // Both hits reach the steps for shake, effect and heart bar, yet each warns once. The missing
  // coin kind is drawn three times in the death and also warns once.
  EXPECT_EQ(t.log.count("no camera shake"), 1);
  EXPECT_EQ(t.log.count("no hurt effect"), 1);
  EXPECT_EQ(t.log.count("no heart bar"), 1);
  EXPECT_EQ(t.log.count("the player's coins[1] is missing"), 1);
}

}  // namespace
}  // namespace hurt_test
