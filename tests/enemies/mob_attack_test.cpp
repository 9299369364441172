// The attack zone: when it strikes (counted in physics steps), what leaving, coming
// back and re-enabling do to its pause, the dash and the shot by the enemy's facing,
// and no shot from an enemy that is dead or has no receiver.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/Bullet.h"
#include "enemies/mobAttack.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {
namespace {

constexpr float kStep = 0.02f;  // a frame of exactly one physics step
constexpr const char* kStrike = "inimigo atacando";

// An enemy of the rig with an attack zone under it; the player's collider enters and
// leaves the zone by direct calls.
struct Zone {
  EnemyRig t;
  eng::Collider2D* playerBox = nullptr;
  eng::GameObject* zoneObj = nullptr;
  mobAttack* zone = nullptr;
  eng::GameObject* muzzle = nullptr;

  explicit Zone(float facing = 1, EnemyRig::Kind kind = EnemyRig::Kind::Ground)
      : t(kind, [facing](EnemyRig& r) { r.enemy->transform().setLocalScale({facing, 1, 1}); }) {
    playerBox = t.player->addComponent<eng::BoxCollider2D>();
    muzzle = t.rt.createObject("visao", t.enemy);
    muzzle->transform().setLocalPosition({-0.6f, 0.2f, 0});
    zoneObj = t.rt.createObject("zona", t.enemy);
    zone = zoneObj->addComponent<mobAttack>();
    zone->Obj = t.enemy;
    zone->inimigoAnimation = t.anim;
    zone->enyRB = t.body;
    zone->visaoProjetil = &muzzle->transform();
  }
  void enter() { zone->onTriggerEnter2D(*playerBox); }
  void leave() { zone->onTriggerExit2D(*playerBox); }
  // One frame of one physics step; the steps since the zone was made.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      t.rt.step(kStep);
      ++steps;
    }
  }
  int strikes() const { return t.log.count(kStrike); }
  // Steps until the next strike (at most `limit`); the step it came at, or -1.
  int nextStrike(int limit = 1000) {
    const int before = strikes();
    for (int i = 0; i < limit; ++i) {
      step();
      if (strikes() > before) return steps;
    }
    return -1;
  }
  int steps = 0;
};

TEST(mobAttack, StrikesOnItsTwentiethStepThenEveryFourHundredAndFirstWhileThePlayerStays) {
  Zone z;
  z.enter();
  EXPECT_EQ(z.nextStrike(), 20);
  EXPECT_TRUE(z.t.trig("atacar"));
  EXPECT_FLOAT_EQ(z.zone->reatacartime, 4.0f);
  EXPECT_EQ(z.nextStrike(), 421);
  EXPECT_EQ(z.nextStrike(), 822);
  EXPECT_EQ(z.strikes(), 3);
}

TEST(mobAttack, ThePauseRunsOnWhileThePlayerIsAwayAndEnablingResetsIt) {
  {
    Zone z;  // never in the zone: no strike, and the pause has run out
    z.step(100);
    EXPECT_EQ(z.strikes(), 0);
    EXPECT_FALSE(z.t.trig("atacar"));
    z.enter();  // coming back strikes at the next step
    EXPECT_EQ(z.nextStrike(), 101);
  }
  {
    Zone z;
    z.enter();
    ASSERT_EQ(z.nextStrike(), 20);
    z.step(80);
    z.leave();
    z.step(200);
    z.enter();  // back before the pause ran out: it is not shortened
    EXPECT_EQ(z.nextStrike(), 421);
    z.step(50);
    z.zone->setEnabled(false);
    z.step(10);
    EXPECT_EQ(z.strikes(), 2) << "a switched-off zone does not count";
    z.zone->setEnabled(true);
    EXPECT_FLOAT_EQ(z.zone->reatacartime, 0.2f);
    EXPECT_EQ(z.nextStrike() - z.steps + 20, 20) << "enabled again: 20 steps, not what was left";
  }
}

// Re-enabling ends a strike's shot and dash that had not come yet.
TEST(mobAttack, EnablingEndsTheShotAndDashOfAStrikeUnderWay) {
  Zone z;
  z.zone->Projetil = eng::Prefab::load("enemies/flecha");
  z.zone->projetilTime = 0.5f;
  z.zone->dashAttack = true;
  z.enter();
  ASSERT_EQ(z.nextStrike(), 20);
  z.leave();  // so that no new strike comes
  z.zone->setEnabled(false);
  z.zone->setEnabled(true);
  z.step(40);
  EXPECT_EQ(z.t.count("flecha(Clone)"), 0);
  EXPECT_FALSE(z.t.log.contains("usou dash no ataque"));
}

TEST(mobAttack, DashesAndMirrorsItsShotByTheEnemysFacing) {
  struct Case {
    float facing;
    float dashWay;  // sign of the dash
    int anglo;      // the shot's Bullet after the message, or not
  };
  for (const Case& c : {Case{1, -1, 180}, Case{-1, 1, 0}, Case{0.5f, 1, 180}}) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing);
    Zone z(c.facing);
    z.t.body->setGravityScale(0);  // slides free of the floor's friction
    z.t.body->setMaterial({0, 0});
    z.zone->dashAttack = true;
    z.zone->dashforce = 1500;  // on a body of 30: 1 unit per second
    z.zone->jumpForce = 0;
    z.zone->Projetil = eng::Prefab::load("enemies/flecha");
    z.zone->projetilTime = 0;
    z.zone->tempoParaDestruir = 1;
    z.enter();
    ASSERT_EQ(z.nextStrike(), 20);
    const float x0 = z.t.enemy->transform().position().x;
    z.step();

    eng::GameObject* shot = z.t.live("flecha(Clone)");
    ASSERT_NE(shot, nullptr) << "a shot in the frame after the strike (projetilTime 0)";
    const eng::Vec3 made = shot->transform().position();
    EXPECT_NEAR(made.x, z.muzzle->transform().position().x, 0.1f) << "at visaoProjetil";
    ASSERT_EQ(z.t.gc->ObjetosTemporarios.size(), 1u);
    EXPECT_EQ(z.t.gc->ObjetosTemporarios[0].get(), shot);
    EXPECT_EQ(shot->getComponent<Bullet>()->Anglo, c.anglo);

    z.step(13);  // 0.28 s after the strike: before the dash
    EXPECT_NEAR(z.t.enemy->transform().position().x, x0, 1e-4f);
    z.step(6);
    EXPECT_TRUE(z.t.log.contains("usou dash no ataque"));
    EXPECT_NEAR(z.t.body->velocity().x, c.dashWay * 1.0f, 0.01f);

    z.step(45);  // past its lifetime of 1 s
    EXPECT_EQ(z.t.count("flecha(Clone)"), 0);
  }
}

TEST(mobAttack, NoShotFromADeadEnemyOrOneWithoutAReceiver) {
  struct Case {
    const char* what;
    EnemyRig::Kind kind;
    float life;
    bool removeReceiver;
    int shots;
  };
  const Case cases[] = {
      {"a ground enemy alive", EnemyRig::Kind::Ground, 20, false, 1},
      {"a ground enemy dead", EnemyRig::Kind::Ground, 0, false, 0},
      {"a flier alive", EnemyRig::Kind::Flier, 20, false, 1},
      {"a flier dead", EnemyRig::Kind::Flier, -3, false, 0},
      {"no receiver", EnemyRig::Kind::Ground, 20, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zone z(1, c.kind);
    if (z.t.dmg) z.t.dmg->life = c.life;
    else z.t.flier->life = c.life;
    if (c.removeReceiver) eng::destroy(z.t.dmg);
    z.zone->Projetil = eng::Prefab::load("enemies/flecha");
    z.enter();
    ASSERT_EQ(z.nextStrike(), 20);
    z.step(2);
    EXPECT_EQ(z.t.count("flecha(Clone)"), c.shots);
    EXPECT_EQ(z.t.log.count("a damage receiver on Obj"), c.removeReceiver ? 1 : 0);
  }
}

// Missing links skip their step, with one warning each.
TEST(mobAttack, MissingLinksSkipTheirStep) {
  Zone z;
  z.zone->Obj = nullptr;
  z.zone->inimigoAnimation = nullptr;
  z.zone->dashAttack = true;
  z.zone->Projetil = eng::Prefab::load("enemies/flecha");
  z.enter();
  ASSERT_EQ(z.nextStrike(), 20);
  ASSERT_EQ(z.nextStrike(), 421);
  z.step(30);
  EXPECT_EQ(z.t.count("flecha(Clone)"), 0);
  EXPECT_EQ(z.t.log.count("missing Obj (the enemy's root; no shot)"), 1);
  EXPECT_EQ(z.t.log.count("missing Obj (the enemy's root; the dash has no facing)"), 1);
}

TEST(mobAttack, MissingPlaceAndBodySkipTheShotAndTheDash) {
  Zone y;
  y.zone->visaoProjetil = nullptr;
  y.zone->enyRB = nullptr;
  y.zone->dashAttack = true;
  y.zone->Projetil = eng::Prefab::load("enemies/flecha");
  y.enter();
  ASSERT_EQ(y.nextStrike(), 20);
  y.step(30);
  EXPECT_EQ(y.t.count("flecha(Clone)"), 0);
  EXPECT_TRUE(y.t.log.contains("missing visaoProjetil"));
  EXPECT_TRUE(y.t.log.contains("missing enyRB"));
}

}  // namespace
}  // namespace enemy_test
