// The patrol mover: its first step, ledges and walls on real geometry, the player's
// trigger, facing the player, rests and random turns, and the flier's death.
#include <gtest/gtest.h>

#include "enemies/EnemyDamageVoador.h"
#include "tests/enemies/walker_rig.h"

namespace walker_test {
namespace {

using Kind = WalkerRig::Kind;
using Layout = WalkerRig::Layout;

int sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The patrol's ledge rays reach 0.425 below its position at scale 1: its pivot stands
// low, at the feet of its box.
void lowPivot(WalkerRig& r) {
  r.enemy->transform().setPosition({r.enemy->transform().position().x, 0.31f, 0});
  r.enemy->getComponent<eng::BoxCollider2D>()->setOffset({0, 0.3f});
}

TEST(Patrol, TheDefaultsProbeLayersOneAndThree) {
  patrulha p;
  EXPECT_EQ(p.LayerDaParede.value, 10);
  EXPECT_TRUE(p.LayerDaParede.contains(1) && p.LayerDaParede.contains(3));
  EXPECT_FALSE(p.LayerDaParede.contains(10));
  InteligenciaArtificial w;
  for (eng::LayerMask m : {w.LayerComChao, w.LayerDoPlayer, w.layerDoTarget, w.LayerDaParede}) EXPECT_EQ(m.value, 1);
}

// Its probes start clear, so the first step turns it; after that it keeps to its
// platform (layer 1, in the default mask), turning at each end.
TEST(Patrol, ReversesOnItsFirstStepThenPacesItsPlatform) {
  WalkerRig t(Kind::Patrol, Layout{}, lowPivot);
  t.rt.flushStarts();
  t.patrol->fixedUpdate();
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, -1);
  EXPECT_TRUE(t.patrol->mirror);
  EXPECT_FLOAT_EQ(t.scaleX(), -1);
  EXPECT_TRUE(t.patrol->esquerda && t.patrol->direita) << "the new probes find the platform";

  float lowest = 1e9f, left = 1e9f, right = -1e9f;
  int reversals = 0;
  float last = t.patrol->Velocidade;
  for (int f = 0; f < 20 * 60; ++f) {
    t.frames(1);
    lowest = std::min(lowest, t.y());
    left = std::min(left, t.x());
    right = std::max(right, t.x());
    if (sign(t.patrol->Velocidade) != sign(last)) {
      ++reversals;
      EXPECT_GT(std::fabs(t.x()), 2.3f) << "at a ledge";
      last = t.patrol->Velocidade;
    }
    ASSERT_EQ(sign(t.scaleX()), sign(t.patrol->Velocidade)) << "faces its way, frame " << f;
  }
  EXPECT_GT(lowest, 0.25f) << "never fell off";
  EXPECT_GT(left, -3 + 0.3f);
  EXPECT_LT(right, 3 - 0.3f);
  EXPECT_GE(reversals, 3);
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
}

TEST(Patrol, OnlyInGameplay) {
  WalkerRig t(Kind::Patrol, Layout{}, lowPivot);
  t.gc->CurrentState = GameState::PAUSE;
  t.seconds(1);
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, 1) << "not even the first turn";
  EXPECT_NEAR(t.x(), 0, 1e-3f);
}

// Facing the wall (it faces the player behind it), it keeps seeing it and turns back
// once per paredesleeptime; facing forward it turns its back on the wall and walks away.
TEST(Patrol, AWallTurnsItAtMostOncePerParedesleeptime) {
  for (bool facesPlayer : {true, false}) {
    SCOPED_TRACE(facesPlayer ? "OlharParaPlayer" : "facing forward");
    Layout l;
    l.wall = true;
    l.wallX = 1.5f;
    l.enemyX = 0.6f;
    l.player = {2.5f, 0.7f, 0};
    WalkerRig t(Kind::Patrol, l, [&](WalkerRig& r) {
      r.patrol->naoCairDaPlataforma = false;
      r.patrol->OlharParaPlayer = facesPlayer;
      r.patrol->VisaoDaParede = 1.0f;
      r.patrol->LayerDaParede = eng::LayerMask::of(kWallLayer);
    });
    std::vector<double> at;
    float last = t.patrol->Velocidade;
    for (int f = 0; f < 3 * 60; ++f) {
      t.frames(1);
      if (sign(t.patrol->Velocidade) != sign(last)) {
        at.push_back(eng::Time::time);
        last = t.patrol->Velocidade;
      }
    }
    if (!facesPlayer) {
      EXPECT_EQ(at.size(), 1u);
      EXPECT_LT(t.x(), -1) << "walked away from the wall";
      continue;
    }
    ASSERT_GE(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) {
      EXPECT_GE(at[i] - at[i - 1], 0.5 - 1e-6) << "turn " << i;
      EXPECT_LE(at[i] - at[i - 1], 0.5 + 3 * kFrame) << "turn " << i;
    }
  }
}

// With soVendoPlayer and the player outside its trigger it neither moves nor probes;
// the player entering and leaving is logged with the root's name.
TEST(Patrol, WaitsForThePlayerInsideItsTrigger) {
  WalkerRig t(Kind::Patrol, Layout{}, [](WalkerRig& r) {
    lowPivot(r);
    r.patrol->soVendoPlayer = true;
    eng::GameObject* zone = r.rt.createObject("zona", r.enemy);
    auto* c = zone->addComponent<eng::BoxCollider2D>();
    c->setSize({4, 3});
    c->setTrigger(true);
  });
  t.seconds(1);
  EXPECT_FALSE(t.patrol->playerAvitado);
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, 1) << "no turn";
  EXPECT_FALSE(t.patrol->esquerda || t.patrol->direita) << "no probes";
  EXPECT_NEAR(t.x(), 0, 1e-3f);

  t.movePlayer({1.5f, 0.7f, 0});
  t.frames(3);
  EXPECT_TRUE(t.patrol->playerAvitado);
  EXPECT_TRUE(t.log.contains("player avistado pelo orc"));
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, -1) << "its first moving step turned it";
  t.seconds(0.5);
  EXPECT_LT(t.x(), -0.3f);

  t.movePlayer({-30, 0.7f, 0});
  t.frames(3);
  EXPECT_FALSE(t.patrol->playerAvitado);
  EXPECT_TRUE(t.log.contains("player saiu da visao do orc"));
  t.seconds(0.5);
  const float x = t.x();
  t.seconds(0.5);
  EXPECT_NEAR(t.x(), x, 1e-3f) << "stopped writing its speed; friction holds it";
}

TEST(Patrol, FacesThePlayer) {
  Layout l;
  l.player = {-2, 0.7f, 0};
  WalkerRig t(Kind::Patrol, l, [](WalkerRig& r) {
    r.patrol->OlharParaPlayer = true;
    r.patrol->naoCairDaPlataforma = false;
    r.patrol->Velocidade = 0.5f;
  });
  t.frames(3);
  EXPECT_TRUE(t.patrol->mirror);
  EXPECT_FLOAT_EQ(t.scaleX(), -1);
  EXPECT_GT(t.vx(), 0) << "moving right while it looks left";
  t.movePlayer({2.5f, 0.7f, 0});
  t.frames(3);
  EXPECT_FALSE(t.patrol->mirror);
  EXPECT_FLOAT_EQ(t.scaleX(), 1);
}

// Rests of descancaTempo after every descancaIntervalo of motion, shown standing; random
// turns every [T, 3T]; enabling it again restarts both without doubling them.
TEST(Patrol, RestsAndTurnsAtRandomAndRestartsWhenEnabled) {
  WalkerRig t(Kind::Patrol, Layout{}, [](WalkerRig& r) {
    r.patrol->naoCairDaPlataforma = false;
    r.patrol->descancar = true;
    r.patrol->paradoAnimation = true;
    r.patrol->ativarAnimacao = true;
    r.patrol->ladoAleatorio = true;
    r.patrol->tempoAleatorio = 0.4f;
    r.spells.pick = [](float, float hi) { return hi; };
  });
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, -1) << "the first random turn comes when it is enabled";
  EXPECT_TRUE(t.patrol->mirror);
  ASSERT_EQ(t.spells.asked.size(), 1u);
  EXPECT_EQ(t.spells.asked[0], std::make_pair(0.4f, 1.2f));

  const double t0 = eng::Time::time;
  std::vector<double> restStarts, restEnds, turns;
  bool resting = false;
  float v = t.patrol->Velocidade;
  for (int f = 0; f < 150; ++f) {
    t.frames(1);
    if (t.patrol->descancaTemp != resting) {
      (t.patrol->descancaTemp ? restStarts : restEnds).push_back(eng::Time::time - t0);
      if (t.patrol->descancaTemp) {
        EXPECT_EQ(t.anim->getInteger("idanimation"), 0) << "shown standing";
      }
    }
    if (t.patrol->Velocidade != v) turns.push_back(eng::Time::time - t0);
    resting = t.patrol->descancaTemp;
    v = t.patrol->Velocidade;
  }
  ASSERT_GE(restStarts.size(), 2u);
  ASSERT_GE(restEnds.size(), 2u);
  EXPECT_NEAR(restStarts[0], 0.3, 2 * kFrame);
  EXPECT_NEAR(restEnds[0], 0.5, 2 * kFrame);
  EXPECT_NEAR(restStarts[1], 0.8, 2 * kFrame);
  ASSERT_GE(turns.size(), 1u);
  EXPECT_NEAR(turns[0], 1.2, 2 * kFrame);

  t.patrol->sleepparede = true;
  t.patrol->setEnabled(false);
  t.patrol->setEnabled(true);
  EXPECT_FALSE(t.patrol->sleepparede);
  EXPECT_EQ(t.patrol->routineCount("randomHorizontal"), 1);
  EXPECT_EQ(t.patrol->routineCount("descancaintervalo") + t.patrol->routineCount("descanca"), 1);
}

// The flier's death sets its patrol's speed to 0: it stands, shown as "moving" left.
TEST(Patrol, TheFliersDeathStopsItsPatrol) {
  WalkerRig t(Kind::Patrol, Layout{}, [](WalkerRig& r) {
    r.body->setBodyType(eng::RigidbodyType2D::Kinematic);
    r.patrol->naoCairDaPlataforma = false;
    r.patrol->ativarAnimacao = true;
    auto* v = r.enemy->addComponent<EnemyDamageVoador>();
    v->MaximumLife = 3;
    v->patrulha = r.patrol;
  });
  t.seconds(0.3);
  ASSERT_GT(t.vx(), 0.5f);
  auto* v = t.enemy->getComponent<EnemyDamageVoador>();
  v->life = 0;
  v->lifecheck();
  EXPECT_FLOAT_EQ(t.patrol->Velocidade, 0);
  t.seconds(0.2);
  EXPECT_FLOAT_EQ(t.vx(), 0);
  EXPECT_EQ(t.anim->getInteger("idanimation"), 1);
}

}  // namespace
}  // namespace walker_test
