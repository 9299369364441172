// The ground walker: pacing a real platform, the walk flags, spells and random turns,
// the attack with its pause, dash and shot, and what it does without its links.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/walker_rig.h"

namespace walker_test {
namespace {

using Kind = WalkerRig::Kind;
using Layout = WalkerRig::Layout;

int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// ---------------------------------------------------------------- pacing

// A walker on a platform 6 wide turns back at each end and stays on it; with
// OlharParaFrente it faces its new way by the end of the frame whose physics step
// reversed it, without it the reversals never touch its scale.
TEST(Walker, PacesItsPlatformForThirtySecondsReversingAtEachLedge) {
  for (bool facesForward : {false, true}) {
    SCOPED_TRACE(facesForward ? "OlharParaFrente" : "no turning");
    WalkerRig t(Kind::Walker, Layout{}, [&](WalkerRig& r) {
      walks(r);
      r.ai->OlharParaFrente = facesForward;
    });
    float lowest = 1e9f, left = 1e9f, right = -1e9f;
    int reversals = 0, atLeftLedge = 0, atRightLedge = 0;
    float last = t.ai->Velocidade;
    for (int f = 0; f < 30 * 60; ++f) {
      t.frames(1);
      lowest = std::min(lowest, t.y());
      left = std::min(left, t.x());
      right = std::max(right, t.x());
      if (sign(t.ai->Velocidade) != sign(last)) {
        ++reversals;
        (t.x() < 0 ? atLeftLedge : atRightLedge) += 1;
        EXPECT_GT(std::fabs(t.x()), 2.3f) << "a reversal comes at a ledge, x " << t.x();
        if (facesForward) {
          EXPECT_EQ(sign(t.scaleX()), sign(t.ai->Velocidade)) << "facing its new way at frame " << f;
        }
        last = t.ai->Velocidade;
      }
      if (!facesForward) {
        ASSERT_FLOAT_EQ(t.scaleX(), 1) << "a reversal never flips the scale, frame " << f;
      }
    }
    EXPECT_GT(lowest, 0.55f) << "never fell off";
    EXPECT_GT(left, -3 + 0.4f);
    EXPECT_LT(right, 3 - 0.4f);
    EXPECT_LT(left, -2.3f) << "walked up to the left ledge";
    EXPECT_GT(right, 2.3f) << "walked up to the right ledge";
    EXPECT_GE(atLeftLedge, 2);
    EXPECT_GE(atRightLedge, 2);
    EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
  }
}

// The wall ray keeps seeing the wall (the walker does not turn its scale), so it
// reverses again and again, but never twice within 0.2 s.
TEST(Walker, AWallReversesItAtMostOnceInAFifthOfASecond) {
  Layout l;
  l.wall = true;
  l.wallX = 1.5f;
  l.enemyX = 0.6f;
  WalkerRig t(Kind::Walker, l, [](WalkerRig& r) {
    walks(r);
    r.ai->VisaoDaParede = 1.0f;
  });
  std::vector<double> at;
  float last = t.ai->Velocidade;
  for (int f = 0; f < 3 * 60; ++f) {
    t.frames(1);
    if (sign(t.ai->Velocidade) != sign(last)) {
      at.push_back(eng::Time::time);
      last = t.ai->Velocidade;
    }
  }
  ASSERT_GE(at.size(), 10u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.2 - 1e-6) << "reversal " << i;
    EXPECT_LE(at[i] - at[i - 1], 0.2 + 3 * kFrame) << "reversal " << i;
  }
  EXPECT_TRUE(t.ai->statusmirror == (t.ai->Velocidade < 0)) << "each wall reversal toggles statusmirror with it";
}

// ---------------------------------------------------------------- walk flags

TEST(Walker, WalkFlagsDecideWhetherItWalks) {
  struct Case {
    const char* name;
    bool agree, noAgree;
    eng::Vec3 player;
    bool moves;
  };
  const eng::Vec3 far{-30, 0.7f, 0}, onLeftRay{-2, 0.7f, 0};
  for (const Case& c : {Case{"horizontalAgree, no one in sight", true, false, far, false},
                        Case{"horizontalAgree, the player on the left ray", true, false, onLeftRay, true},
                        Case{"horizontalNoAgree, no one in sight", false, true, far, true},
                        Case{"neither flag", false, false, onLeftRay, false}}) {
    SCOPED_TRACE(c.name);
    Layout l;
    l.player = c.player;
    WalkerRig t(Kind::Walker, l, [&](WalkerRig& r) {
      walks(r);
      r.ai->orc = true;
      r.ai->horizontalAgree = c.agree;
      r.ai->horizontalNoAgree = c.noAgree;
      r.ai->VisaoCostas = 4;
      r.ai->VisaoFrente = 4;
    });
    const float x0 = t.x();
    t.seconds(1);
    EXPECT_EQ(std::fabs(t.x() - x0) > 0.3f, c.moves) << "moved from " << x0 << " to " << t.x();
    EXPECT_EQ(t.anim->getInteger("idanimation"), c.moves ? 1 : 0);
    EXPECT_EQ(t.ai->Turrentesquerda, c.player.x == onLeftRay.x);
    EXPECT_FALSE(t.ai->Turrentdireita);
    EXPECT_EQ(t.ai->routineCount("tempoanda"), c.agree || c.noAgree ? 1 : 0)
        << "the rest cycle ends at once without a walk flag";
  }
}

// ---------------------------------------------------------------- spells

TEST(Walker, RestsWalksAndTurnsForTheirScriptedTimes) {
  WalkerRig t(Kind::Walker, Layout{}, [](WalkerRig& r) {
    walks(r);
    r.ai->DescancaEm = 0.5f;
    r.ai->ladoAleatorio = true;
    r.ai->tempoAleatorio = 0.25f;
    r.spells.pick = [](float, float hi) { return hi; };  // the longest of each
  });
  t.frames(1);  // start: the first rest and the first random turn
  ASSERT_EQ(t.spells.asked.size(), 2u);
  EXPECT_EQ(t.spells.asked[0], std::make_pair(0.5f, 1.5f)) << "rest in [D, 3D]";
  EXPECT_EQ(t.spells.asked[1], std::make_pair(0.25f, 0.75f)) << "random turns every [T, 3T]";
  EXPECT_FLOAT_EQ(t.ai->Velocidade, -1) << "the first random turn comes at once";
  EXPECT_TRUE(t.ai->statusmirror) << "and takes statusmirror with it";
  EXPECT_TRUE(t.ai->sleep);

  const double t0 = eng::Time::time;
  std::vector<double> wakes, rests, turns;
  bool sleeping = true;
  float v = t.ai->Velocidade;
  for (int f = 0; f < 3 * 60; ++f) {
    t.frames(1);
    if (t.ai->sleep != sleeping) (t.ai->sleep ? rests : wakes).push_back(eng::Time::time - t0);
    if (t.ai->Velocidade != v) turns.push_back(eng::Time::time - t0);
    sleeping = t.ai->sleep;
    v = t.ai->Velocidade;
  }
  ASSERT_GE(wakes.size(), 1u);
  ASSERT_GE(rests.size(), 1u);
  ASSERT_GE(turns.size(), 3u);
  EXPECT_NEAR(wakes[0], 1.5, 2 * kFrame) << "rested 1.5 s";
  EXPECT_NEAR(rests[0] - wakes[0], 1.0, 2 * kFrame) << "walked 1 s";
  bool walkAsked = false;
  for (const auto& a : t.spells.asked) walkAsked = walkAsked || a == std::make_pair(0.5f, 1.0f);
  EXPECT_TRUE(walkAsked) << "walk in [D, 2D]";
  EXPECT_NEAR(turns[0], 0.75, 2 * kFrame);
  EXPECT_NEAR(turns[1] - turns[0], 0.75, 2 * kFrame);
}

TEST(Walker, HitsleepFallsPerFrameAndHoldsItBack) {
  WalkerRig t(Kind::Walker, Layout{}, [](WalkerRig& r) {
    walks(r);
    r.ai->hitsleep = 0.3f;
  });
  const float x0 = t.x();
  t.frames(5);
  EXPECT_NEAR(t.ai->hitsleep, 0.15f, 1e-5f) << "0.03 a frame";
  EXPECT_NEAR(t.x(), x0, 1e-3f);
  t.frames(6);
  EXPECT_LE(t.ai->hitsleep, 0);
  t.seconds(0.5);
  EXPECT_GT(t.x(), x0 + 0.2f) << "walks once it has run out";
}

// Pausar and STOP: no probe, no count, no turn, no walking.
TEST(Walker, PausarAndStopFreezeEverything) {
  for (const char* how : {"Pausar", "STOP"}) {
    SCOPED_TRACE(how);
    WalkerRig t(Kind::Walker, Layout{}, [](WalkerRig& r) {
      walks(r);
      r.ai->OlharParaFrente = true;
    });
    t.seconds(0.5);
    ASSERT_TRUE(t.ai->direita);
    if (std::string(how) == "Pausar") t.ai->stop();
    else t.ai->estadoStop();
    t.ai->hitsleep = 0.5f;
    t.ai->reatacartime = 0.5f;
    t.ai->direita = t.ai->esquerda = false;
    t.ai->Velocidade = -1;  // would turn it with OlharParaFrente
    t.seconds(1);
    EXPECT_FLOAT_EQ(t.ai->hitsleep, 0.5f);
    EXPECT_FLOAT_EQ(t.ai->reatacartime, 0.5f);
    EXPECT_FALSE(t.ai->direita || t.ai->esquerda) << "no probes";
    EXPECT_FLOAT_EQ(t.scaleX(), 1) << "no turn";
    EXPECT_NEAR(t.vx(), 0, 1e-3f) << "no walking: friction has stopped it";
  }
  WalkerRig t(Kind::Walker, Layout{}, walks);
  t.ai->stop();
  t.ai->stopEnd();
  t.seconds(0.5);
  EXPECT_GT(t.vx(), 0.5f) << "stopEnd lets it go on";
}

// ---------------------------------------------------------------- the attack

// The player stands in front of a walker that does not walk.
Layout facingThePlayer() {
  Layout l;
  l.player = {1.2f, 0.7f, 0};
  return l;
}

void attacks(WalkerRig& r) {
  walks(r);
  r.ai->horizontalNoAgree = false;
  r.ai->orc = true;
  r.ai->defineORaio = 1.5f;
}

TEST(Walker, TheAttackTriggerAndSoundRepeatEveryFrameUntilTheClipsAttackMoment) {
  WalkerRig t(Kind::Walker, facingThePlayer(), attacks);
  for (int f = 0; f < 5; ++f) {
    t.anim->resetTrigger("atacar");
    t.dmg->sFX->stop();
    t.frames(1);
    EXPECT_TRUE(t.ai->atacando);
    EXPECT_TRUE(t.atacar()) << "frame " << f;
    EXPECT_TRUE(t.dmg->sFX->isPlaying()) << "frame " << f;
    EXPECT_EQ(t.dmg->sFX->clip(), "hit");
  }
  t.ai->att();
  EXPECT_FALSE(t.atacar()) << "the moment drops the trigger that waited for it";
  EXPECT_TRUE(t.log.contains("o mob atacou na classe 0"));
  t.dmg->sFX->stop();
  t.frames(5);
  EXPECT_FALSE(t.atacar());
  EXPECT_FALSE(t.dmg->sFX->isPlaying());
}

TEST(Walker, TheAttackKindIsCurrentWhenTheTriggerIsTaken) {
  for (bool shoots : {false, true}) {
    WalkerRig t(Kind::Walker, facingThePlayer(), [&](WalkerRig& r) {
      attacks(r);
      r.ai->SimAtiraDeLonge = shoots;
      r.ai->classe = shoots ? 0.0f : 1.0f;  // the kind of an earlier attack
    });
    t.frames(1);
    ASSERT_TRUE(t.atacar());
    EXPECT_FLOAT_EQ(t.anim->getFloat("tipoataque"), shoots ? 1 : 0);
    EXPECT_FLOAT_EQ(t.ai->classe, shoots ? 1 : 0);
  }
}

// The attack moment stops it and holds it (no walking, no turning); the dash comes
// dashTimeStart later towards its facing; the pause of reatacarEm 1 takes 101
// decrements of 0.01 in single precision, and the frame after it walks again.
TEST(Walker, TheAttackMomentHoldsItDashesAndPausesBeforeItWalksAgain) {
  for (bool facingLeft : {false, true}) {
    SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
    Layout l = facingThePlayer();
    l.player.x = facingLeft ? -1.2f : 1.2f;
    WalkerRig t(Kind::Walker, l, [&](WalkerRig& r) {
      attacks(r);
      r.ai->horizontalNoAgree = true;
      r.ai->OlharParaPlayer = true;
      r.ai->dash = 2;
      r.ai->pular = 3;
      r.ai->dashTimeStart = 0.3f;
    });
    t.seconds(0.2);
    ASSERT_EQ(t.ai->mirror, facingLeft);
    ASSERT_TRUE(t.atacar());
    ASSERT_GT(std::fabs(t.vx()), 0.5f) << "walking before the attack moment";
    t.ai->att();
    EXPECT_EQ(t.ai->Estado, EnemyState::ATACOU);
    EXPECT_TRUE(t.ai->loopataque);
    EXPECT_FLOAT_EQ(t.ai->reatacartime, 1);
    EXPECT_FLOAT_EQ(t.vx(), 0);
    const float scale = t.scaleX();
    t.ai->flip();
    EXPECT_FLOAT_EQ(t.scaleX(), scale) << "no turn while it has attacked";

    t.seconds(0.25);
    EXPECT_NEAR(t.vx(), 0, 1e-3f) << "no walking, no dash yet";
    t.seconds(0.1);
    EXPECT_NEAR(t.vx(), facingLeft ? -2.0f : 2.0f, 0.15f) << "the dash";
    EXPECT_GT(t.body->velocity().y, 1.5f);

    // 21 frames have passed since the moment: 80 more decrements leave it above 0.
    t.frames(79);
    EXPECT_GT(t.ai->reatacartime, 0) << "after 100 decrements";
    EXPECT_EQ(t.ai->Estado, EnemyState::ATACOU);
    t.frames(1);
    EXPECT_LE(t.ai->reatacartime, 0) << "after 101 decrements";
    EXPECT_EQ(t.ai->Estado, EnemyState::ATACOU);
    t.frames(1);
    EXPECT_EQ(t.ai->Estado, EnemyState::SUAVE) << "the pause ran out: it walks and turns again";
    EXPECT_FLOAT_EQ(t.ai->reatacartime, 0);
    EXPECT_FALSE(t.ai->loopataque);
    EXPECT_TRUE(t.atacar()) << "the player is still in front: a new attack starts";
  }
}

// The gated step: outside GAMEPLAY no attack starts, while walking and probing go on.
TEST(Walker, NoAttackStartsOutsideGameplayWhileWalkingGoesOn) {
  Layout l = facingThePlayer();
  l.player.x = 2.8f;  // ahead at the right ledge
  WalkerRig t(Kind::Walker, l, [](WalkerRig& r) {
    attacks(r);
    r.ai->horizontalNoAgree = true;
    r.ai->defineORaio = 4;
  });
  t.gc->CurrentState = GameState::CUTSCENE;
  const float x0 = t.x();
  t.seconds(1);
  EXPECT_TRUE(t.ai->atacando);
  EXPECT_FALSE(t.atacar());
  EXPECT_GT(t.x(), x0 + 0.5f);
  t.gc->CurrentState = GameState::GAMEPLAY;
  t.frames(1);
  EXPECT_TRUE(t.atacar());
}

// The shot: a copy of the template at projetilPosition, kept in ObjetosTemporarios,
// removed after TempoParaDestruir, told to turn only when the scale is not exactly 1.
TEST(Walker, TheShotIsKeptForTheRoomAndToldToTurnUnlessTheScaleIsOne) {
  for (float scale : {1.0f, -1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    WalkerRig t(Kind::Walker, facingThePlayer(), [&](WalkerRig& r) {
      attacks(r);
      r.ai->SimAtiraDeLonge = true;
      r.ai->projetil = eng::Prefab::load("enemies/flecha_simples");
      r.ai->projetil->root()->addComponent<ShotProbe>();
      r.ai->TempoParaDestruir = 0.5f;
      r.enemy->transform().setLocalScale({scale, 1, 1});
    });
    t.frames(1);
    ASSERT_FLOAT_EQ(t.ai->x, scale);
    t.dmg->sFX->stop();
    t.ai->chamaprojetil();
    ASSERT_EQ(t.gc->ObjetosTemporarios.size(), 1u);
    eng::GameObject* shot = t.gc->ObjetosTemporarios[0];
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name, "flecha_simples(Clone)");
    EXPECT_NEAR(shot->transform().position().x, 0.5f * scale, 1e-4f);
    EXPECT_EQ(shot->getComponent<ShotProbe>()->espelhas, scale == 1 ? 0 : 1);
    EXPECT_EQ(t.dmg->sFX->clip(), "magic");
    EXPECT_TRUE(t.dmg->sFX->isPlaying());
    t.seconds(0.6);
    EXPECT_FALSE(t.gc->ObjetosTemporarios[0]) << "removed after TempoParaDestruir";
  }
}

// ---------------------------------------------------------------- without its links

TEST(Walker, AProjectileWithoutReceiverIsOneErrorAndTheWalkerGoesOn) {
  WalkerRig t(Kind::Walker, Layout{}, [](WalkerRig& r) {
    walks(r);
    r.ai->projetil = eng::Prefab::load("enemies/flecha_simples");
    r.enemy->transform().setLocalScale({-1, 1, 1});
  });
  t.frames(1);
  t.ai->chamaprojetil();
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(t.log.contains("'espelha'"));
  ASSERT_EQ(t.gc->ObjetosTemporarios.size(), 1u);
  EXPECT_TRUE(t.gc->ObjetosTemporarios[0]) << "the shot flies on";
  t.ai->projetil.reset();
  t.ai->chamaprojetil();
  EXPECT_EQ(t.gc->ObjetosTemporarios.size(), 1u) << "no template, no shot";
  const float x0 = t.x();
  t.seconds(0.5);
  EXPECT_GT(t.x(), x0 + 0.3f) << "the walker goes on";
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 1);
}

TEST(Walker, WithoutGameControllerPlayerOrReceiverItSaysSoOnceAndDoesWhatItCan) {
  WalkerRig t(Kind::Walker, facingThePlayer(), [](WalkerRig& r) {
    attacks(r);
    r.ai->horizontalNoAgree = true;
    r.ai->OlharParaPlayer = true;
    r.ai->projetil = eng::Prefab::load("enemies/flecha_simples");
    r.enemy->transform().setLocalScale({-1, 1, 1});
    r.gc->gameObject().setActive(false);
    _GameController::instance = nullptr;
    r.player->setActive(false);
    PlayerController::instance = nullptr;
    eng::destroy(r.dmg);
  });
  const float x0 = t.x();
  t.seconds(1);
  EXPECT_GT(t.x(), x0 + 0.5f) << "walking is not gated";
  EXPECT_FALSE(t.atacar()) << "the gated attack start does nothing";
  t.ai->att();
  t.ai->chamaprojetil();
  t.seconds(0.5);
  EXPECT_EQ(t.log.count("InteligenciaArtificial on 'orc': missing the game controller (it never attacks)"), 0)
      << "the player is gone too: nothing in the attack ray";
  EXPECT_EQ(t.log.count("InteligenciaArtificial on 'orc': missing the player (it does not turn to it)"), 1);
  EXPECT_EQ(t.log.count("InteligenciaArtificial on 'orc': missing its EnemyDamage (the shot is silent)"), 1);
  EXPECT_EQ(t.log.count("InteligenciaArtificial on 'orc': missing the game controller (its shots are not cleared "
                        "with the room)"),
            1);
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 1) << "the shot's 'espelha' has no receiver";
}

TEST(Walker, WithoutGameControllerTheAttackNeverStarts) {
  WalkerRig t(Kind::Walker, facingThePlayer(), [](WalkerRig& r) {
    attacks(r);
    r.gc->gameObject().setActive(false);
    _GameController::instance = nullptr;
  });
  t.seconds(0.5);
  EXPECT_TRUE(t.ai->atacando);
  EXPECT_FALSE(t.atacar());
  EXPECT_EQ(t.log.count("InteligenciaArtificial on 'orc': missing the game controller (it never attacks)"), 1);
}

}  // namespace
}  // namespace walker_test
