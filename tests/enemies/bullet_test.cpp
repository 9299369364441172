// The generic projectile and mover: motion in its own rotated frame, the held angle,
// homing, the stop while homing on a blinking player, "espelha", the wrap, the return,
// the body for gravity and the contact rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/Bullet.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {

// Counts "bumeranguelargaitem" on a mover's object.
class BulletProbe : public eng::Behaviour {
  ENG_TYPE(BulletProbe)
  int largas = 0;
  void bumeranguelargaitem() { ++largas; }
};

// Registering the method under its name lets a message sent to the object reach the counter.
ENG_REFLECT(BulletProbe) { r.method("bumeranguelargaitem", &BulletProbe::bumeranguelargaitem); }

namespace {

constexpr float kStep = 0.02f;  // a frame of exactly one physics step

// One rig per case: each mover gets a fresh runtime, so contacts and leftovers of one case cannot
// reach the next.
struct Movers {
  EnemyRig t;
  // A mover at `at`, switched on by the caller's settings before its start.
  Bullet* mover(eng::Vec3 at = {0, 3, -1.1f}, float zDegrees = 0) {
    eng::GameObject* go = t.rt.createObject("flecha");
    go->transform().setPosition(at);
    go->transform().setEulerAngles({0, 0, zDegrees});
    go->addComponent<BulletProbe>();
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    c->setSize({0.4f, 0.1f});
    return go->addComponent<Bullet>();
  }
  // Each call passes exactly one physics step, so n steps last n * 0.02 s and 50 of them make one
  // second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) t.rt.step(kStep);
  }
  // The default place is well away from a mover at {0, 3}, so the physics step makes no contact of
  // its own between them.
  eng::Collider2D* other(const std::string& name, const std::string& tag, eng::Vec3 at = {5, 5, -1.1f}) {
    eng::GameObject* go = t.rt.createObject(name);
    go->tag = tag;
    go->transform().setPosition(at);
    return go->addComponent<eng::BoxCollider2D>();
  }
};

eng::Vec3 pos(const Bullet* b) { return b->transform().position(); }
// Folds the angle from 0..360 into -180..180, so it can be compared with a result of atan2: 270
// becomes -90.
float zAngle(const Bullet* b) {
  float z = b->transform().eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(Bullet, MovesItsSpeedTimesTheTimeAlongItsOwnRotation) {
  struct Case {
    float rotation, speed;
    eng::Vec3 direction;
    float scaleX;
    eng::Vec2 perSecond;
  };
  // The expected motion is the direction turned by the rotation, times the speed: at 90 degrees
  // {1, 0} becomes {0, 1}, and speed 2 gives {0, 2} per second. In the mirrored row the negative
  // speed alone sets the sign; if the scale of -1 counted as well, the mover would go to +2.
  const Case cases[] = {
      {0, 2, {1, 0, 0}, 1, {2, 0}},
      {90, 2, {1, 0, 0}, 1, {0, 2}},
      {180, 1.5f, {1, 0, 0}, 1, {-1.5f, 0}},
      {0, -2, {1, 0, 0}, -1, {-2, 0}},  // a mirrored mover with a negated speed (the boomerang facing left)
      {0, 1, {0, -1, 0}, 1, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " speed " << c.speed);
    Movers m;
    Bullet* b = m.mover({0, 3, -1.1f}, c.rotation);
    b->Velocidade = c.speed;
    b->userDirection = c.direction;
    b->transform().setLocalScale({c.scaleX, 1, 1});
    m.steps(50);  // 1 s
    EXPECT_NEAR(pos(b).x, c.perSecond.x, 1e-3f);
    EXPECT_NEAR(pos(b).y, 3 + c.perSecond.y, 1e-3f);
    EXPECT_FLOAT_EQ(pos(b).z, -1.1f);
  }
}

TEST(Bullet, AngloHoldsItsTurnAboutZ) {
  Movers m;
  Bullet* b = m.mover();
  b->Velocidade = 1;
  b->Anglo = 90;
  m.steps(1);  // this step still moves along x, then it turns
  EXPECT_NEAR(pos(b).x, 0.02f, 1e-4f);
  EXPECT_NEAR(zAngle(b), 90, 1e-3f);
  // At speed 1 these 50 steps add 1 to y, from 3 to 4, while x keeps the 0.02 gained before the
  // turn.
  m.steps(50);
  EXPECT_NEAR(pos(b).x, 0.02f, 1e-3f);
  EXPECT_NEAR(pos(b).y, 4, 1e-3f);
  // Turning the object from outside does not last: the next step writes Anglo back over the 30.
  b->transform().setEulerAngles({0, 0, 30});
  m.steps(1);
  EXPECT_NEAR(zAngle(b), 90, 1e-3f) << "held";
}

TEST(Bullet, HomesOnTheFirstObjectWithItsTagAndKeepsTheLastAngleWhenItIsGone) {
  Movers m;
  eng::GameObject* goal = m.t.rt.createObject("alvo");
  goal->tag = "alvo";
  goal->transform().setPosition({3, 7, -1.1f});
  Bullet* b = m.mover();
  b->Velocidade = 1;
  b->NomeDaTag = "alvo";
  // A held angle is set on purpose beside the tag, to show that homing wins and clears it to 0.
  b->Anglo = 45;
  m.steps(1);
  EXPECT_TRUE(b->targetonce);
  EXPECT_EQ(b->target.get(), goal);
  EXPECT_EQ(b->Anglo, 0);
  // The factor turns radians into degrees. The mover has already gone 0.02 along x, so the angle
  // is atan2(4, 2.98), about 53.3 degrees. Taken from the start point it would be 53.13, outside
  // the tolerance, so the aim has to be computed after the move.
  const float expected = std::atan2(7 - pos(b).y, 3 - pos(b).x) * 57.29578f;
  EXPECT_NEAR(b->angletarget, expected, 0.05f);
  EXPECT_NEAR(zAngle(b), b->angletarget, 1e-3f);
  b->Velocidade = 2.5f;
  // 99 steps of 0.05 cover 4.95 of the 4.99 units that are left, so the mover ends just short of
  // the goal instead of passing it and turning round.
  m.steps(99);  // 5 units on, it is there
  EXPECT_NEAR(pos(b).x, 3, 0.1f);
  EXPECT_NEAR(pos(b).y, 7, 0.1f);

  eng::destroy(goal);
  // One step goes by before the angle is read, so the removal has taken effect and the value is
  // the one the mover keeps.
  m.steps(1);
  const float last = b->angletarget;
  const eng::Vec3 from = pos(b);
  m.steps(50);
  EXPECT_FLOAT_EQ(b->angletarget, last);
  const eng::Vec3 moved = pos(b) - from;
  EXPECT_NEAR(std::atan2(moved.y, moved.x) * 57.29578f, last, 0.1f) << "straight on along the last angle";
  EXPECT_NEAR(moved.magnitude(), 2.5f, 1e-3f);
}

TEST(Bullet, StandsStillWhileHomingOnABlinkingPlayer) {
  Movers m;
  Bullet* b = m.mover();
  b->Velocidade = 2;
  b->NomeDaTag = "Player";
  // The blink is on before the first step, so the mover has not yet looked for its target when it
  // is held back.
  m.t.pc->invencivelAtivo = true;
  const eng::Vec3 at = pos(b);
  m.steps(25);
  EXPECT_EQ(pos(b), at);
  EXPECT_FALSE(b->targetonce) << "the whole step is skipped";
  m.t.pc->invencivelAtivo = false;
  m.steps(25);
  const eng::Vec3 moved = pos(b) - at;
  // 25 steps of 0.04 make a path of 1 unit. The limit is 0.9 because the first step still goes
  // along x before the mover turns to the player.
  EXPECT_GT(moved.magnitude(), 0.9f);
  EXPECT_LT(moved.x, 0) << "towards the player, left of it";
  EXPECT_LT(moved.y, 0) << "and below it";
  b->NomeDaTag = "alvo";  // homing on another tag, a blink does not stop it
  m.t.pc->invencivelAtivo = true;
  const eng::Vec3 before = pos(b);
  m.steps(5);
  EXPECT_NE(pos(b), before);
}

TEST(Bullet, EspelhaTurnsOnlyAMoverThatNeitherHomesNorHoldsAnAngle) {
  struct Case {
    const char* tag;
    int anglo, after;
  };
  // Only the first row has neither a tag nor an angle, so only there does Anglo go from 0 to 180;
  // the others keep the value they had.
  for (const Case& c : {Case{"", 0, 180}, Case{"Player", 0, 0}, Case{"", 45, 45}}) {
    SCOPED_TRACE(testing::Message() << "tag '" << c.tag << "' Anglo " << c.anglo);
    Movers m;
    Bullet* b = m.mover();
    b->NomeDaTag = c.tag;
    b->Anglo = c.anglo;
    EXPECT_TRUE(b->gameObject().sendMessage("espelha"));
    EXPECT_EQ(b->Anglo, c.after);
  }
  Movers m;
  Bullet* b = m.mover();
  b->Velocidade = 1;
  b->gameObject().sendMessage("espelha");
  // One step of +0.02 before the turn, then 50 steps of -0.02, end at -0.98.
  m.steps(51);
  EXPECT_NEAR(pos(b).x, -1 + 0.02f, 1e-3f) << "turned round after its first step, it flies the other way";
}

TEST(Bullet, WrapsBackInXAndReturnsToItsStart) {
  {
    Movers m;
    Bullet* b = m.mover({0, 3, -1.1f});
    b->Velocidade = 5;
    b->retornaMaiorQueX = 1;
    b->retornaPara = -2;
    float highest = -1e9f;
    bool wrapped = false;
    // At 0.1 per step the limit at 1 is reached after about ten steps. The position is read after
    // every step and may not once be above 1, so the jump to -2 has to happen inside the step that
    // passes the limit.
    for (int i = 0; i < 30; ++i) {
      m.steps(1);
      highest = std::max(highest, pos(b).x);
      wrapped = wrapped || pos(b).x < -1;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LE(highest, 1.0f);
    EXPECT_FLOAT_EQ(pos(b).y, 3);
  }
  {
    Movers m;
    Bullet* b = m.mover({1, 2, -1.1f});
    b->Velocidade = 1;
    b->retorna = true;
    b->retornaTempo = 0.5f;
    // The start position is taken during the first step, so it can be checked only after this one.
    m.steps(1);
    EXPECT_EQ(b->PosicaoInicial, eng::Vec3(1, 2, -1.1f));
    std::vector<int> returns;
    float last = pos(b).x;
    // Counting goes on from the step already made. A return shows as x getting smaller, since the
    // mover otherwise only moves to the right. With 25 steps between returns the fourth falls near
    // step 100 and a fifth would need about 125, so 105 leaves room on both sides.
    for (int i = 2; i <= 105; ++i) {
      m.steps(1);
      if (pos(b).x < last) returns.push_back(i);
      last = pos(b).x;
    }
    ASSERT_EQ(returns.size(), 4u) << "every 0.5 s (25 steps)";
    for (size_t i = 1; i < returns.size(); ++i) EXPECT_NEAR(returns[i] - returns[i - 1], 25, 1);
    EXPECT_NEAR(returns[0], 25, 2);
  }
}

TEST(Bullet, GravityAddsABodyOrUsesItsOwn) {
  for (bool own : {false, true}) {
    Movers m;
    Bullet* b = m.mover();
    b->Velocidade = 0;
    b->Gravidade = 0.5f;
    eng::Rigidbody2D* mine = own ? b->gameObject().addComponent<eng::Rigidbody2D>() : nullptr;
    m.steps(1);
    ASSERT_TRUE(b->rb);
    // With a body already on the object, the mover must take that one over; a second body would
    // make the count 2.
    EXPECT_EQ(b->gameObject().getComponents<eng::Rigidbody2D>().size(), 1u);
    if (own) {
      EXPECT_EQ(b->rb.get(), mine);
    }
    EXPECT_FLOAT_EQ(b->rb->gravityScale(), 0.5f);
    m.steps(25);
    EXPECT_LT(pos(b).y, 3 - 0.2f) << "it falls";
  }
  // The counter-case: with Gravidade left as it is by default, no body is added and rb stays
  // empty.
  Movers m;
  Bullet* b = m.mover();
  m.steps(1);
  EXPECT_FALSE(b->rb);
  EXPECT_EQ(b->gameObject().getComponent<eng::Rigidbody2D>(), nullptr);
}

// {the other's name, colidir, the other's tag, destruirAoColidir, NomeDaTag, enabled}:
// removed at once, 0.1 s later, or kept; the message it sends itself; the fire effect.
TEST(Bullet, ContactsEndItByTheirRules) {
  // The fates are told apart by two looks at the object: kNow is gone after one frame, kLater is
  // still there then but gone 0.15 s later, kKept outlasts both.
  enum Fate { kKept, kNow, kLater };
  struct Case {
    const char* name;
    bool colidir;
    const char* tag;
    bool destruir;
    const char* nomeDaTag;
    bool enabled;
    Fate fate;
    int largas;
    bool fire = false;
  };
  // The loop below makes one enter call and two stay calls. A largas of 1 therefore belongs to the
  // enter rule, and the 2 of the rows that touch their own tag is one message for each stay call.
  const Case cases[] = {
      {"orc", true, "inimigo", false, "", true, kNow, 1},
      {"orc", false, "inimigo", false, "", true, kKept, 0},
      {"orc", true, "inimigo", false, "", false, kKept, 0},
      {"parede", true, "Untagged", false, "", true, kKept, 0},  // a wall: it flies through
      {"parede", true, "Untagged", true, "", true, kNow, 1},
      {"shoryukenCollision", true, "inimigo", true, "", true, kKept, 0},
      {"chefao", true, "inimigo", false, "", true, kNow, 1, true},
      {"fireboss(Clone)", true, "inimigo", false, "", true, kNow, 1, true},
      {"fireball(Clone)", true, "Untagged", true, "", true, kNow, 1, true},
      {"mulher_chefe(Clone)", true, "inimigo", false, "", true, kNow, 1, true},
      {"chefao", true, "Untagged", false, "", true, kKept, 0},
      // Touching its own tag, every step while it lasts.
      {"player", false, "Player", false, "Player", true, kLater, 2},
      {"player", false, "Player", true, "Player", true, kNow, 2},
      {"player", true, "Player", false, "Player", true, kLater, 2},
      {"player", false, "Player", false, "Player", false, kKept, 0},
      {"parede", false, "", false, "", true, kKept, 0},  // an empty NomeDaTag matches no one, not even ""

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " colidir " << c.colidir << " tag " << c.tag << " destruir "
                                    << c.destruir << " NomeDaTag '" << c.nomeDaTag << "' enabled " << c.enabled);
    Movers m;
    Bullet* b = m.mover();
    b->Velocidade = 0;
    b->fxFire = eng::Prefab::load("enemies/explosao");
    b->colidir = c.colidir;
    b->destruirAoColidir = c.destruir;
    b->NomeDaTag = c.nomeDaTag;
    m.steps(1);
    b->NomeDaTag = c.nomeDaTag;  // the homing step does not look for it: the target stays none
    b->setEnabled(c.enabled);
    // The other stands at {4, 1}, away from the mover at {0, 3}, so an effect found at {4, 1} must
    // have taken its place from the other object.
    eng::Collider2D* o = m.other(c.name, c.tag, {4, 1, -1.1f});
    eng::Ref<eng::GameObject> go{&b->gameObject()};
    auto* probe = go->getComponent<BulletProbe>();
    // The handlers are called directly and so run on a switched-off mover too; the rows with
    // enabled false pass only if the handlers themselves turn the contact down.
    b->onTriggerEnter2D(*o);
    b->onTriggerStay2D(*o);
    b->onTriggerStay2D(*o);
    // Read before the next frame, because the probe is a plain pointer into an object that the
    // frame may remove. The Ref beside it turns empty instead.
    EXPECT_EQ(probe->largas, c.largas);
    m.t.frames(1);
    EXPECT_EQ(static_cast<bool>(go), c.fate != kNow);
    m.t.seconds(0.15);
    EXPECT_EQ(static_cast<bool>(go), c.fate == kKept);
    EXPECT_EQ(m.t.count("explosao(Clone)"), c.fire ? 1 : 0);
    if (c.fire) {
      EXPECT_EQ(m.t.live("explosao(Clone)")->transform().position().xy(), eng::Vec2(4, 1)) << "where the other is";
    }
  }
}

// Through the physics step: a mover without a body flies into an enemy's body and ends.
TEST(Bullet, FliesIntoAnEnemyAndEnds) {
  Movers m;
  Bullet* b = m.mover({-2, 0.6f, -1.1f});
  b->Velocidade = 4;
  eng::Ref<eng::GameObject> go{&b->gameObject()};
  int steps = 0;
  // Stops as soon as the Ref is empty, so steps holds the length of the flight: 1.4 units at 0.08
  // per step is 17.5, which gives 18. The limit of 60 ends the loop if nothing is hit.
  for (; steps < 60 && go; ++steps) m.steps(1);
  EXPECT_FALSE(go);
  EXPECT_NEAR(steps, 18, 3) << "where its box meets the enemy's, 1.4 units on";
}

}  // namespace
}  // namespace enemy_test
