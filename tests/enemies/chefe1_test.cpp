// The shelled brute on a small arena: the phase check's bands, the hit rules in order,
// the stage clock with its stage ends and rocks, the shell, the grab finale and the
// hook lift.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/platform/random.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/chefe1_rig.h"
#include "world/camera/CameraShake.h"

namespace {

using chefe1_test::BruteRig;
using chefe1_test::LampProbe;

// The tests build a fresh BruteRig, write the brute's public fields directly, and then call
// vidacheck, start a routine by name or deliver one contact with rig.touch. Time moves by
// frames(n) or by until(t0, s), counted from a now() taken just before the action, so checks stand
// a few hundredths of a second to either side of a boundary. Results are read from Estado, from
// which routines are running and from objects counted by name. Contacts and routine starts act at
// once, so many checks follow without a frame in between. A field forced by hand stands in for the
// fight that would normally lead there.
constexpr int kAttackLayer = player_test::kPlayerAttackLayer;

// Tells only whether a copy is alive: ten copies of one routine read the same as one, and a
// finished or stopped routine reads false.
bool running(chefe1& b, const char* routine) { return b.routineCount(routine) > 0; }

TEST(Chefe1PhaseCheck, TheLifeShareSelectsTheStageWithBoundsInclusiveFromBelow) {
  struct Case {
    float vida, vidaMaxima;
    const char* stage;  // nullptr: none starts
    ChefeState estado;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  (void)nan;
  // Each bound is tried with a value on it and one just under it: 800 and 790, 400 and 390, 200
  // and 199. The last row has no maximum life at all.
  const Case cases[] = {
      {1000, 1000, "stage1", ChefeState::ATAQUE1}, {800, 1000, "stage1", ChefeState::ATAQUE1},
      {790, 1000, "stage2", ChefeState::ATAQUE1},  {400, 1000, "stage2", ChefeState::ATAQUE1},
      {390, 1000, "stage3", ChefeState::ATAQUE1},  {200, 1000, "stage3", ChefeState::ATAQUE1},
      {199, 1000, "stage4", ChefeState::DEATH1},   {0, 0, nullptr, ChefeState::ATAQUE1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vida << "/" << c.vidaMaxima);
    BruteRig rig(c.vida, c.vidaMaxima);
    rig.frames(1);
    rig.brute->vidacheck();
    // All four names are tested, so a second stage started beside the right one fails too. The
    // null test comes first because comparing a string with a null pointer is undefined.
    for (const char* s : {"stage1", "stage2", "stage3", "stage4"})
      EXPECT_EQ(running(*rig.brute, s), c.stage && std::string(s) == c.stage) << s;
    // No frame has passed since vidacheck, so stage4 must set DEATH1 in its first slice. ATAQUE1
    // is also what the brute shows when nothing starts (the 0/0 row), so for the first three
    // stages the running routine is the telling check.
    EXPECT_EQ(rig.brute->Estado, c.estado);
    if (!c.stage) {
      // 0/0 in floating point is NaN, and every ordered comparison with NaN is false, so none of
      // the bands matches.
      EXPECT_TRUE(std::isnan(rig.brute->percVida));
      EXPECT_EQ(rig.brute->routineCount(), 0) << "no trap, no stage";
    }
  }
}

TEST(Chefe1Hits, TheFirstRuleThatHoldsApplies) {
  // Block leaves flipCheck running, LampOnly breaks the lamp and leaves the shell on, and Ignored
  // changes nothing that is checked below.
  enum class Outcome { Counted, Block, ShellOff, LampOnly, WallRebound, Flee, Ignored };
  struct Case {
    const char* what;
    ChefeState estado;
    int layer;
    const char* tag;
    bool hitloop;
    // The share is set apart from vida because a contact reads the stored value and does not work
    // it out again. That lets a row pair 30 life points with a share of 0.19.
    float percVida;
    float vida;
    bool enabled;
    Outcome outcome;
  };
  // The knock rows walk along the share: at 0.2 the shell still comes off, at 0.19 only the lamp
  // breaks, and at 0.0, the value before a phase check has run, the knock does nothing. A hit
  // still showing outranks both blow and knock.
  const Case cases[] = {
      {"blow without shell", ChefeState::PELADO, kAttackLayer, "playerHitespada", false, 0.5f, 30, true, Outcome::Counted},
      {"knock without shell counts too", ChefeState::PELADO, kAttackLayer, "knock", false, 0.5f, 30, true, Outcome::Counted},
      {"blow while a hit shows", ChefeState::PELADO, kAttackLayer, "playerHitespada", true, 0.5f, 30, true, Outcome::Ignored},
      {"blow on the walking brute", ChefeState::ATAQUE1, kAttackLayer, "playerHitsoco", false, 0.5f, 30, true, Outcome::Block},
      {"blow on the rolling brute", ChefeState::ATAQUE2, kAttackLayer, "playerHitsoco", false, 0.5f, 30, true, Outcome::Ignored},
      {"blow on the hopping brute", ChefeState::ATAQUE3, kAttackLayer, "playerHitsoco", false, 0.5f, 30, true, Outcome::Ignored},
      {"blow on the charging brute", ChefeState::ATAQUE4, kAttackLayer, "playerHitsoco", false, 0.5f, 30, true, Outcome::Ignored},
      {"knock on the walking brute", ChefeState::ATAQUE1, kAttackLayer, "knock", false, 0.2f, 30, true, Outcome::ShellOff},
      {"knock below a fifth", ChefeState::ATAQUE1, kAttackLayer, "knock", false, 0.19f, 30, true, Outcome::LampOnly},
      {"knock while a hit shows", ChefeState::ATAQUE1, kAttackLayer, "knock", true, 0.5f, 30, true, Outcome::Ignored},
      {"knock before the first phase check", ChefeState::ATAQUE1, kAttackLayer, "knock", false, 0.0f, 30, true, Outcome::Ignored},
      {"knock on the rolling brute", ChefeState::ATAQUE2, kAttackLayer, "knock", false, 0.5f, 30, true, Outcome::Ignored},
      {"wall while rolling", ChefeState::ATAQUE2, chefe1_test::kWallLayer, "Finish", false, 0.5f, 30, true, Outcome::WallRebound},
      {"wall while charging", ChefeState::ATAQUE4, chefe1_test::kWallLayer, "Finish", false, 0.5f, 30, true, Outcome::WallRebound},
      {"wall while walking", ChefeState::ATAQUE1, chefe1_test::kWallLayer, "Finish", false, 0.5f, 30, true, Outcome::Ignored},
      {"wall without shell", ChefeState::PELADO, chefe1_test::kWallLayer, "Finish", false, 0.5f, 30, true, Outcome::Flee},
      {"dead brute", ChefeState::PELADO, kAttackLayer, "playerHitespada", false, 0.5f, 0, true, Outcome::Ignored},
      {"switched-off brute", ChefeState::PELADO, kAttackLayer, "playerHitespada", false, 0.5f, 30, false, Outcome::Ignored},
      {"other layer", ChefeState::PELADO, 0, "Untagged", false, 0.5f, 30, true, Outcome::Ignored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BruteRig rig;
    rig.frames(1);
    // The fixed seed makes the damage draw repeat from run to run; the checks below still accept
    // the whole range.
    eng::Random::setSeed(5);
    chefe1& b = *rig.brute;
    b.Estado = c.estado;
    b.hitloop = c.hitloop;
    b.percVida = c.percVida;
    b.vida = c.vida;
    // A start speed of 1 to the right makes the two wall results distinct: a rebound leaves -1 and
    // a flight -1.6.
    b.Velocidade = 1;
    // The switched-off row equals the first row in all but this flag, so the switch alone has to
    // stop the blow.
    b.setEnabled(c.enabled);
    auto* shake = rig.boss->getComponent<CameraShake>();
    // Wall rows touch the rig's standing right wall, which gives the rebound a side to turn away
    // from. The other rows get a new collider with the row's layer and tag.
    eng::Collider2D* other = c.layer == chefe1_test::kWallLayer ? rig.rightWall->getComponent<eng::Collider2D>()
                                                                : rig.hitter(c.layer, c.tag);
    auto* lamp = other->gameObject().getComponent<LampProbe>();
    rig.touch(*other);

    const bool counted = c.outcome == Outcome::Counted;
    const bool shellOff = c.outcome == Outcome::ShellOff;
    // The draw is a whole number from 3 up to but not including 6, so 30 life points become 27, 26
    // or 25.
    if (counted) {
      EXPECT_GE(b.danotomado, 3);
      EXPECT_LT(b.danotomado, 6);
      EXPECT_EQ(b.danotomado, std::floor(b.danotomado)) << "a whole number";
      EXPECT_FLOAT_EQ(b.vida, c.vida - b.danotomado);
      EXPECT_TRUE(b.hitloop);
      EXPECT_TRUE(rig.pc->comboAtivo);
    } else {
      // Losing the shell costs exactly one life point, 30 to 29. A block, a broken lamp or a wall
      // costs none, and the dead brute stays at 0.
      EXPECT_FLOAT_EQ(b.vida, c.vida - (shellOff ? 1 : 0));
    }
    EXPECT_EQ(running(b, "flipCheck"), c.outcome == Outcome::Block);
    // Only the knock that takes the shell off changes the state; the rebound, the block and the
    // flight keep the one the row set.
    EXPECT_EQ(b.Estado, shellOff ? ChefeState::PELADO : c.estado);
    // cascoPosition refers to the lying shell, so it must be set exactly when the shell has come
    // off, together with the delaycasco routine.
    EXPECT_EQ(static_cast<bool>(b.cascoPosition), shellOff);
    EXPECT_EQ(running(b, "delaycasco"), shellOff);
    // The wall need not carry a lamp probe, hence the null test.
    if (lamp) {
      EXPECT_EQ(lamp->breaks, shellOff || c.outcome == Outcome::LampOnly ? 1 : 0);
    }
    if (c.outcome == Outcome::WallRebound) {
      EXPECT_FLOAT_EQ(b.Velocidade, -1) << "away from the wall on its right";
      EXPECT_EQ(rig.boss->transform().localScale().x, -1);
      EXPECT_GT(shake->ShakeElapsedTime, 0);
    }
    EXPECT_EQ(b.paredefoge, c.outcome == Outcome::Flee);
    if (c.outcome == Outcome::Flee) {
      EXPECT_FLOAT_EQ(b.Velocidade, -1.6f);
      EXPECT_TRUE(running(b, "delayfoge"));
    }
  }
}

// With bounds 7 and 8 and the upper one excluded, 7 is the only possible draw. Five blows take 35
// from 60 and leave 25.
TEST(Chefe1Hits, TheSmallestDamageRangeAlwaysGivesItsLowEnd) {
  BruteRig rig;
  rig.frames(1);
  rig.gc->danoMinimoStatus = 7;
  rig.gc->danoMaximoStatus = 8;
  chefe1& b = *rig.brute;
  for (int i = 0; i < 5; ++i) {
    // A counted blow sets hitloop, and the next blow would be ignored while it stands. Both fields
    // are put back so that all five blows count.
    b.Estado = ChefeState::PELADO;
    b.hitloop = false;
    rig.touch(*rig.hitter(kAttackLayer, "playerHitespada"));
    EXPECT_EQ(b.danotomado, 7);
  }
  EXPECT_FLOAT_EQ(b.vida, 60 - 35);
}

// The stage walks first, is rolling by 15 s, stops at 20 s, waits one second and then runs the
// phase check, which starts stage1 again because no life was lost.
TEST(Chefe1Stages, AStageRunsItsPhasesThenJumpsAndChecksAgain) {
  BruteRig rig;
  rig.frames(2);
  eng::Random::setSeed(11);
  chefe1& b = *rig.brute;
  const double t0 = rig.now();
  b.vidacheck();
  rig.until(t0, 5);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE1);
  EXPECT_LT(rig.boss->transform().position().x, 4) << "it walks toward the player";
  rig.until(t0, 15);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE2);
  EXPECT_TRUE(b.pulou);
  EXPECT_EQ(rig.count("pedra(Clone)"), 0);
  rig.until(t0, 20.05);
  EXPECT_EQ(b.Estado, ChefeState::STOP);
  // seNaoAtacando holds the one-second pause; the rock and the next phase check come at its end.
  EXPECT_TRUE(running(b, "seNaoAtacando"));
  EXPECT_FALSE(b.pulou) << "the stage end restarts the attacks";
  rig.until(t0, 21.05);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE1) << "the phase check started the next stage";
  EXPECT_TRUE(running(b, "stage1"));
  // The rock belongs to the stage end: there was none during the roll and there is exactly one
  // after the pause.
  ASSERT_EQ(rig.count("pedra(Clone)"), 1);
  for (const auto& o : rig.rt.objects()) {
    if (!o || o->name != "pedra(Clone)") continue;
    const float x = o->transform().position().x;
    // Exact comparison is fine here, as small whole numbers have no rounding error in a float.
    EXPECT_TRUE(x == 68 || x == 69 || x == 70 || x == 71) << x;
    EXPECT_FLOAT_EQ(o->transform().position().z, -1);
  }
}

TEST(Chefe1Stages, TheRockXCoversTheFourWholeNumbers) {
  BruteRig rig;
  rig.frames(1);
  eng::Random::setSeed(3);
  std::set<float> xs;
  // Sixty copies run side by side and each drops one rock. With an even draw the chance of missing
  // a given value is 0.75 to the power 60, about 3 in 100 million, and the seed makes the outcome
  // repeat.
  for (int i = 0; i < 60; ++i) rig.brute->startRoutine("seNaoAtacando");
  rig.frames(70);
  for (const auto& o : rig.rt.objects())
    if (o && o->name == "pedra(Clone)") xs.insert(o->transform().position().x);
  // Comparing whole sets catches a missing value and a value outside the four alike.
  EXPECT_EQ(xs, (std::set<float>{68, 69, 70, 71}));
}

TEST(Chefe1Stages, AStrikeUnderWayDefersThePhaseCheckToAttend) {
  BruteRig rig;
  rig.frames(2);
  chefe1& b = *rig.brute;
  const double t0 = rig.now();
  b.vidacheck();
  // Just short of the stage end at 20 s, so that atacou is up when the stage looks at it.
  rig.until(t0, 19.9);
  b.atacou = true;  // the strike clip is still playing
  rig.until(t0, 20.05);
  EXPECT_EQ(b.Estado, ChefeState::STOP);
  // Without a strike the rock waits for the one-second pause; here it is already down 0.05 s after
  // the stage end, and the phase check is left to attend.
  EXPECT_EQ(rig.count("pedra(Clone)"), 1) << "the rock drops at once";
  EXPECT_FALSE(running(b, "stage1"));

  // The strike clip ends: its event starts reatacar, which starts attend.
  const double t1 = rig.now();
  b.startRoutine("reatacar");
  EXPECT_TRUE(running(b, "attend"));
  rig.until(t1, 0.5);
  EXPECT_TRUE(running(b, "attend")) << "its own restart does not end it";
  EXPECT_EQ(b.Estado, ChefeState::STOP);
  // The second is counted from t1, when reatacar started, not from the stage end. A strike that
  // lasts longer therefore pushes the next stage back by as much.
  rig.until(t1, 1.05);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE1) << "1 s after the jump the phase check runs";
  EXPECT_TRUE(running(b, "stage1"));
  EXPECT_EQ(rig.count("pedra(Clone)"), 1) << "no second rock";
}

TEST(Chefe1Stages, TheStageEndAfterAShellReturnDropsNoRockAndTheNextOneDoes) {
  BruteRig rig;
  rig.frames(2);
  chefe1& b = *rig.brute;
  const double t0 = rig.now();
  // This is the routine the brute enters on getting its shell back. It starts with the roll
  // instead of the walk and raises estagio1.
  b.startRoutine("stage");
  EXPECT_TRUE(b.estagio1);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE2);
  rig.until(t0, 11.05);
  EXPECT_EQ(rig.count("pedra(Clone)"), 0);
  // The flag makes one stage end skip its rock and is cleared in doing so. If it stayed up, no
  // later stage would drop one.
  EXPECT_FALSE(b.estagio1);
  // The phase check has already started a new stage. Stopping everything leaves one stage end,
  // started by hand, as the only source of a rock.
  b.stopAllRoutines();
  b.startRoutine("seNaoAtacando");
  rig.frames(70);
  EXPECT_EQ(rig.count("pedra(Clone)"), 1);
}

TEST(Chefe1Shell, TheBruteFleesThenWalksBackIntoItsShell) {
  BruteRig rig;
  rig.frames(2);
  chefe1& b = *rig.brute;
  // A knock is ignored while the share is 0, its value before a phase check, so a full share is
  // set by hand.
  b.percVida = 1;
  rig.touch(*rig.hitter(kAttackLayer, "knock"));
  ASSERT_EQ(b.Estado, ChefeState::PELADO);
  ASSERT_TRUE(b.cascoPosition);
  // The reference turns false when the object is destroyed, so the shell's end can be seen after
  // the brute has let go of it.
  eng::Ref<eng::GameObject> shell(&b.cascoPosition->gameObject());
  const double t0 = rig.now();
  rig.until(t0, 9.9);
  EXPECT_FALSE(b.vaParaCasco);
  rig.until(t0, 10.05);
  EXPECT_TRUE(b.vaParaCasco);
  // Walking to it; it is reached by the shell ray at the latest when the shell is gone.
  for (int i = 0; i < 900 && b.Estado == ChefeState::PELADO; ++i) rig.frames(1);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE2) << "back in the shell: stage";
  EXPECT_TRUE(running(b, "stage"));
  EXPECT_FALSE(b.cascoPosition);
  // The brute drops its own reference at once, while the shell object is removed only when the
  // frame ends.
  rig.frames(1);
  EXPECT_FALSE(shell);
}

TEST(Chefe1Shell, AShellRemovedMidWalkCountsAsReached) {
  BruteRig rig;
  rig.frames(2);
  chefe1& b = *rig.brute;
  b.percVida = 1;
  rig.touch(*rig.hitter(kAttackLayer, "knock"));
  ASSERT_TRUE(b.cascoPosition);
  rig.frames(100);  // it has come to rest
  // Moved only after it has come to rest, and far enough that five frames of walking do not reach
  // it. Setting vaParaCasco by hand skips the ten seconds of flight.
  b.cascoPosition->setPosition({10, 0.5f, -1.1f});
  b.vaParaCasco = true;
  rig.frames(5);
  ASSERT_TRUE(b.cascoPosition) << "still on its way";
  EXPECT_EQ(b.Estado, ChefeState::PELADO);
  eng::destroy(&b.cascoPosition->gameObject());
  rig.frames(3);
  // With its target gone the brute goes on to the roll. Otherwise it would stay without a shell,
  // waiting for an arrival that cannot come.
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE2);
  EXPECT_FALSE(b.vaParaCasco);
  EXPECT_FALSE(b.cascoPosition);
}

TEST(Chefe1Shell, ABruteRemovedTakesItsLyingShellAlong) {
  BruteRig rig;
  rig.frames(2);
  rig.brute->percVida = 1;
  rig.touch(*rig.hitter(kAttackLayer, "knock"));
  ASSERT_TRUE(rig.brute->cascoPosition);
  // Taken before the removal, because the brute's own cascoPosition cannot be read once the brute
  // is gone.
  eng::Ref<eng::GameObject> shell(&rig.brute->cascoPosition->gameObject());
  rig.frames(30);
  eng::destroy(rig.boss);
  rig.frames(2);
  EXPECT_FALSE(shell);
}

// Its life of 1 out of 10 is a share of 0.1, so vidacheck goes straight to stage4 and the finale.
// The aura and the grab scene start switched off, which makes the moment each is switched on
// visible.
struct FinaleRig : BruteRig {
  eng::GameObject* aura = nullptr;
  eng::GameObject* grab = nullptr;
  FinaleRig() : BruteRig(1, 10) {
    aura = rt.createObject("aura", boss);
    aura->setActive(false);
    brute->aura = aura;
    grab = rt.createObject("chatchefe1", boss);
    grab->setActive(false);
    brute->cutscene = grab;
    frames(2);
  }
};

// Counted from the phase check: the cutscene at once, the grab stance at 1 s, the shock wave and
// shaking at 2 s, the aura at 6 s and the grab scene at 8 s. The last two are checked on both
// sides of their moment.
TEST(Chefe1Finale, TheGrabRunsTheShockWaveTheAuraThenTheGrabScene) {
  FinaleRig rig;
  chefe1& b = *rig.brute;
  // Switched on first, as otherwise the check that the finale hides it would prove nothing.
  rig.balao->setActive(true);
  const double t0 = rig.now();
  b.vidacheck();
  EXPECT_EQ(b.Estado, ChefeState::DEATH1);
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(rig.balao->activeSelf());
  rig.until(t0, 1.05);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE5);
  EXPECT_FALSE(rig.pc->escudo);
  rig.until(t0, 2.05);
  EXPECT_TRUE(b.shake);
  ASSERT_NE(b.ondasInstance(), nullptr);
  EXPECT_FLOAT_EQ(b.ondasInstance()->transform().position().x, 69.73f);
  rig.until(t0, 5.95);
  EXPECT_FALSE(rig.aura->activeSelf());
  rig.until(t0, 6.05);
  EXPECT_TRUE(rig.aura->activeSelf());
  rig.until(t0, 7.95);
  EXPECT_FALSE(rig.grab->activeSelf());
  rig.until(t0, 8.05);
  EXPECT_TRUE(rig.grab->activeSelf());
  EXPECT_FALSE(running(b, "upstage")) << "the grab scene's end sends it";
}

TEST(Chefe1Finale, ADeadPlayerIsNotGrabbed) {
  FinaleRig rig;
  // The finale looks at the player's life: at 0 the state stays DEATH1 and the game is in normal
  // play at the end. Nine seconds go past the moment the grab scene would have come on.
  rig.gc->HpMin = 0;
  const double t0 = rig.now();
  rig.brute->vidacheck();
  rig.until(t0, 9);
  EXPECT_EQ(rig.brute->Estado, ChefeState::DEATH1);
  EXPECT_EQ(rig.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(rig.grab->activeSelf());
}

TEST(Chefe1Finale, WithoutAGrabSceneTheHookLiftStartsAtOnce) {
  FinaleRig rig;
  // The grab scene's end normally starts upstage. With no scene there is no such end, so the
  // finale must start it itself at 8 s or the cutscene would never finish.
  rig.brute->cutscene = nullptr;
  const double t0 = rig.now();
  rig.brute->vidacheck();
  rig.until(t0, 8.05);
  EXPECT_TRUE(running(*rig.brute, "upstage"));
}

// The first half makes the grab ray find and hide the player; the second runs upstage and follows
// the lift to a brute with full life.
TEST(Chefe1Finale, TheGrabHoldsThePlayerAndTheHookLiftGivesItBack) {
  FinaleRig rig;
  chefe1& b = *rig.brute;
  eng::GameObject* ceiling = rig.rt.createObject("colisor_teto_feche1");
  eng::GameObject* hook = rig.rt.createObject("gancho_position_frente");
  hook->transform().setPosition({69.36f, 4, -1.1f});
  eng::GameObject* up = rig.rt.createObject("objUp", rig.boss);
  up->setActive(false);
  b.colisorTeto = ceiling;
  b.localGancho = hook;
  b.objUp = up;
  eng::GameObject* spot = rig.rt.createObject("playerPosicao");
  spot->transform().setPosition({2, 0, 0});
  b.playerPosicao = &spot->transform();

  // The grab: the brute reaches the player and hides it.
  b.Estado = ChefeState::ATAQUE5;
  b.agarrao = true;
  rig.player->transform().setPosition({3.4f, 0.5f, -1.1f});
  // A hidden player no longer runs the routine that ends the blink, so the flag would stay up for
  // good. The lift has to clear it.
  rig.pc->invencivelAtivo = true;  // hidden mid-blink
  for (int i = 0; i < 30 && rig.player->activeSelf(); ++i) rig.frames(1);
  ASSERT_FALSE(rig.player->activeSelf());
  EXPECT_TRUE(b.agarraoloop);

  b.agarraoloop = false;  // as if the grab had not been seen: the lift must still hold
  const double t0 = rig.now();
  b.startRoutine("upstage");
  EXPECT_EQ(rig.gc->CurrentState, GameState::CUTSCENE);
  rig.until(t0, 2.05);
  EXPECT_TRUE(rig.player->activeSelf());
  EXPECT_FALSE(rig.pc->invencivelAtivo) << "no blink left to clear it";
  EXPECT_TRUE(b.agarraoloop) << "a late grab ray hides the player no more";
  // The player reappears at playerPosicao, not where it was grabbed.
  EXPECT_FLOAT_EQ(rig.px(), 2);
  EXPECT_TRUE(rig.bossBody->isKinematic());
  // The ceiling collider is off for the way up and back on once the lift is over, checked again at
  // 3.55 s.
  EXPECT_FALSE(ceiling->activeSelf());
  rig.until(t0, 2.15);
  EXPECT_TRUE(b.sobe);
  // The height is compared with its own start, so the check does not depend on where the floor is.
  const float y0 = rig.py();
  rig.until(t0, 2.5);
  EXPECT_GT(rig.py(), y0) << "pulled up toward the hook";
  EXPECT_TRUE(rig.player->activeSelf());
  rig.until(t0, 3.55);
  EXPECT_FALSE(b.sobe);
  EXPECT_TRUE(ceiling->activeSelf());
  EXPECT_FLOAT_EQ(rig.body->gravityScale(), 1.5f);
  EXPECT_FALSE(up->activeSelf());
  rig.until(t0, 5.55);
  EXPECT_TRUE(up->activeSelf());
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE1);
  EXPECT_FLOAT_EQ(b.vida, b.vidaMaxima);
  // From now on a knock only breaks the lamp (the life share stays where the phase check
  // that started the finale left it, below a fifth).
  b.percVida = 0.15f;
  // A hit still showing would make the brute ignore the knock, and the lamp would stay whole for
  // the wrong reason.
  b.hitloop = false;
  eng::Collider2D* lamp = rig.hitter(kAttackLayer, "knock");
  rig.touch(*lamp);
  EXPECT_EQ(b.Estado, ChefeState::ATAQUE1);
  EXPECT_EQ(lamp->gameObject().getComponent<LampProbe>()->breaks, 1);
}

}  // namespace
