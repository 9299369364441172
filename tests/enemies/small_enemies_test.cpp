// The small enemies and hazards: the bat's swoop, flight and wall turns, the fake
// barrel's change, the ceiling snail's drop, the rolling saw's walls, the pufferfish
// current's push, and the armature enemy's skin and collider setup.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/_GameController.h"
#include "enemies/MonsterSkin.h"
#include "enemies/baiacuEmpurra.h"
#include "enemies/barriuFake.h"
#include "enemies/bat.h"
#include "enemies/caramujo.h"
#include "enemies/colisor_dmg.h"
#include "enemies/patrulha.h"
#include "enemies/serrinha.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"
#include "tests/dormant.h"

namespace small_enemies_test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
// The layer the bat's ray is set to look for and the one the saw turns on. Colliders on
// kGroundLayer must leave both of them on their way.
constexpr int kWallLayer = 10;
constexpr int kGroundLayer = 1;

// Log lines that are exactly `text`.
int lines(const eng::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const eng::LogEntry& e : log.entries()) n += e.text == text;
  return n;
}

using testutil::dormant;

// A runtime with a game controller in free play and a player that only holds data.
struct Room {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  eng::GameObject* player = nullptr;
  eng::BoxCollider2D* playerBox = nullptr;
  PlayerController* pc = nullptr;

  explicit Room(eng::Vec3 playerAt = {-30, 0, 0}) {
    eng::Time::fixedDeltaTime = kStep;
    gc = dormant<_GameController>(rt.createObject("_GameController"));
    // Set by hand, as is PlayerController::instance below, so the rig does not count on a dormant
    // component to register itself.
    _GameController::instance = gc;
    gc->CurrentState = GameState::GAMEPLAY;
    player = rt.createObject("player");
    player->tag = "Player";
    player->transform().setPosition(playerAt);
    playerBox = player->addComponent<eng::BoxCollider2D>();
    playerBox->setSize({0.6f, 1.4f});
    pc = dormant<PlayerController>(player);
    PlayerController::instance = pc;
  }
  void frames(int n) { rt.stepFrames(n, kStep); }
  // Adding 0.5 before the cast rounds to the nearest step. Without it a quotient that falls just
  // under a whole number would lose a step; 0.52 s has to be 26 steps.
  void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
  // A box without a rigidbody, given by its centre and full size. It also makes floors when
  // kGroundLayer is passed: centre y -0.5 with height 1 puts the top at y 0.
  eng::GameObject* wall(const char* name, eng::Vec2 centre, eng::Vec2 size, int layer = kWallLayer) {
    eng::GameObject* go = rt.createObject(name);
    go->setLayer(layer);
    go->transform().setPosition({centre.x, centre.y, 0});
    go->addComponent<eng::BoxCollider2D>()->setSize(size);
    return go;
  }
  // A collider tagged other than "Player".
  eng::BoxCollider2D& stranger() {
    // Each call makes a new object. The tests pass its collider straight to a trigger callback to
    // show that contacts by anything but the player are ignored.
    eng::GameObject* go = rt.createObject("pedra");
    return *go->addComponent<eng::BoxCollider2D>();
  }
};

// ---------------------------------------------------------------- bat

struct BatRig : Room {
  eng::GameObject* root = nullptr;
  eng::Transform* pivo = nullptr;
  bat* b = nullptr;
  eng::Animator* anim = nullptr;

  // The bat is put together while inactive and switched on last, so its fields are set before it
  // runs. `configure` is called just before that and can override or clear whatever the rig has
  // filled in.
  BatRig(eng::Vec3 playerAt, const std::function<void(BatRig&)>& configure = {}) : Room(playerAt) {
    root = rt.createObject("morcego");
    root->setActive(false);
    root->transform().setPosition({0, 3, 0});
    anim = root->addComponent<eng::Animator>();
    anim->setController(eng::AnimatorController::fromJson(
        R"({ "parameters": [ { "name": "voa", "type": "trigger" } ], "states": [ { "name": "idle" } ], "defaultState": "idle" })",
        "bat_test"));
    eng::GameObject* p = rt.createObject("rayPivo", root);
    p->transform().setLocalPosition({-0.1f, 0, 0});  // ahead of it once mirrored to fly right
    pivo = &p->transform();
    b = root->addComponent<bat>();
    b->objetoPai = &root->transform();
    b->rayPivo = pivo;
    b->batanimation = anim;
    b->layerGround = eng::LayerMask::of(kWallLayer);
    if (configure) configure(*this);
    root->setActive(true);
    rt.flushStarts();
  }
  eng::Vec3 at() const { return root->transform().position(); }
  float scaleX() const { return root->transform().localScale().x; }
};

TEST(Bat, HangsStillUntilThePlayerComesThenSwoopsAndFliesOn) {
  BatRig t({5, 0, 0});
  t.seconds(1);
  EXPECT_NEAR(t.at().x, 0, 1e-6f);
  EXPECT_NEAR(t.at().y, 3, 1e-6f);
  // The rig gives the bat no collider, so a contact happens only when a test calls the callback
  // itself.
  t.b->onTriggerEnter2D(t.stranger());
  EXPECT_FALSE(t.b->seguefrente) << "only the player's collider";

  t.b->onTriggerEnter2D(*t.playerBox);
  EXPECT_TRUE(t.anim->getBool("voa"));
  EXPECT_NEAR(t.b->speed, 1 / 1.8f, 1e-6f);
  EXPECT_EQ(t.b->userDirection, (eng::Vec3{1, 0, 0})) << "the player is to its right";
  EXPECT_FLOAT_EQ(t.scaleX(), -1);
  // 26 steps, one more than the half-second swoop, so its end is already visible in seguebaixo and
  // speed. The extra step at the faster 1.11 units per second adds about 0.022 to x, which the
  // 0.03 tolerance takes in. The drop is 0.5 * 2.5 / 1.8 = 0.69, leaving it near y 2.31.
  t.seconds(0.52);
  EXPECT_NEAR(t.at().x, 0.5f / 1.8f, 0.03f) << "0.556 units per second forward";
  EXPECT_NEAR(t.at().y, 3 - 0.5f * 2.5f / 1.8f, 0.04f) << "1.39 units per second down";
  EXPECT_FALSE(t.b->seguebaixo);
  EXPECT_NEAR(t.b->speed, 2 / 1.8f, 1e-6f);

  // A second contact neither divides the speed again nor turns it.
  t.b->onTriggerEnter2D(*t.playerBox);
  EXPECT_NEAR(t.b->speed, 2 / 1.8f, 1e-6f);
  EXPECT_FLOAT_EQ(t.scaleX(), -1);
  const eng::Vec3 before = t.at();
  t.seconds(1);
  EXPECT_NEAR(t.at().x - before.x, 2 / 1.8f, 0.03f) << "1.11 units per second";
  EXPECT_NEAR(t.at().y, before.y, 1e-5f) << "the swoop is over";
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
}

TEST(Bat, SwitchedOffMidSwoopFliesOnLevelWhenBack) {
  BatRig t({5, 0, 0});
  t.b->onTriggerEnter2D(*t.playerBox);
  // Ten steps, well short of the half second a swoop takes. The second spent switched off is
  // longer than what was left of it.
  t.seconds(0.2);
  t.root->setActive(false);  // its room goes off during the swoop
  t.seconds(1);
  t.root->setActive(true);
  // Checked before another frame runs: being switched off and on must itself end the swoop and set
  // the level speed, or the bat would go on sinking with nothing left to stop it.
  EXPECT_FALSE(t.b->seguebaixo);
  EXPECT_NEAR(t.b->speed, 2 / 1.8f, 1e-6f) << "the swoop's end speed";
  const eng::Vec3 before = t.at();
  t.seconds(1);
  EXPECT_NEAR(t.at().y, before.y, 1e-5f) << "it no longer sinks";
  EXPECT_NEAR(t.at().x - before.x, 2 / 1.8f, 0.03f);
}

TEST(Bat, FacesThePlayersSide) {
  for (float px : {5.0f, -5.0f}) {
    SCOPED_TRACE(px);
    BatRig t({px, 0, 0});
    t.b->onTriggerEnter2D(*t.playerBox);
    EXPECT_FLOAT_EQ(t.b->userDirection.x, px > 0 ? 1 : -1);
    EXPECT_FLOAT_EQ(t.scaleX(), px > 0 ? -1 : 1) << "mirrored only for a player on its right";
    // The line "ola" goes with the mirroring, so it is logged for a player on the right and not
    // for one on the left.
    EXPECT_EQ(lines(t.log, "ola"), px > 0 ? 1 : 0);
    t.seconds(1);
    EXPECT_EQ(t.at().x > 0, px > 0);
  }
}

TEST(Bat, AWallAtItsRightTurnsAndMirrorsIt) {
  BatRig t({5, 0, 0});
  // The wall spans y 1 to 5, so the bat still meets it after sinking to about 2.31. Its left face
  // is at 1.5 - 0.2 = 1.3.
  t.wall("parede", {1.5f, 3}, {0.4f, 4});
  t.b->onTriggerEnter2D(*t.playerBox);
  int frames = 0;
  // The turn is due after roughly 1.3 s, some 65 frames. The limit of 400 only keeps a bat that
  // never turns from hanging the test.
  while (t.b->userDirection.x > 0 && frames < 400) {
    t.frames(1);
    ++frames;
  }
  ASSERT_LT(frames, 400) << "it never turned";
  EXPECT_TRUE(t.log.contains("morcego colisou com gorund"));
  EXPECT_EQ(lines(t.log, "a"), 1);
  EXPECT_FLOAT_EQ(t.scaleX(), 1) << "mirrored at the trigger and again at the wall";
  // The pivot's local -0.1 becomes +0.1 in the world once the x scale is -1, and 0.08 more is
  // allowed for the ray. With the wall's face at 1.3, the bat turns near x 1.12.
  EXPECT_NEAR(t.at().x + 0.1f + 0.08f, 1.3f, 0.05f) << "where its ray, ahead of it, met the wall";
  t.seconds(1);
  EXPECT_LT(t.at().x, 1.0f) << "flies back left";
}

// The ray looks along world +x whatever the heading: a hanging bat touching a wall on
// its right turns at its first step, before any contact, and keeps turning.
TEST(Bat, TurnsAtItsFirstStepWhenAWallTouchesAtStart) {
  // With the pivot at the bat's centre, the ray starts at x 0 and the wall's left face is at 0.25
  // - 0.2 = 0.05, within its reach from the start.
  BatRig t({-5, 0, 0}, [](BatRig& r) { r.pivo->setLocalPosition({0, 0, 0}); });
  t.wall("parede", {0.25f, 3}, {0.4f, 4});
  t.frames(1);
  EXPECT_TRUE(t.log.contains("morcego colisou com gorund"));
  EXPECT_FLOAT_EQ(t.b->userDirection.x, -1);
  EXPECT_EQ(lines(t.log, "a"), 1);
  EXPECT_FLOAT_EQ(t.scaleX(), -1);
  // The bat has not moved, so the ray meets the same wall again and turns it back. A turn from the
  // left heading logs "b" instead of "a".
  t.frames(1);
  EXPECT_EQ(lines(t.log, "b"), 1);
  EXPECT_NEAR(t.at().x, 0, 1e-6f) << "still hanging";
}

TEST(Bat, MissingPartsAreOneWarningEach) {
  BatRig t({5, 0, 0}, [](BatRig& r) {
    r.b->objetoPai = {};
    r.b->rayPivo = {};
  });
  t.b->onTriggerEnter2D(*t.playerBox);
  t.seconds(1);
  // Fifty steps run without either reference, so a count of two means one warning for each missing
  // part and not one for each step.
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 2);
  EXPECT_NEAR(t.at().x, 0, 1e-6f);
}

// ---------------------------------------------------------------- fake barrel

TEST(BarriuFake, TurnsIntoOneEnemyAfterItsClip) {
  Room t;
  eng::GameObject* barrel = t.rt.createObject("barril");
  barrel->setActive(false);
  barrel->transform().setPosition({4, 1, 0});
  // The odd angle makes the later rotation check meaningful: the enemy must take over the barrel's
  // rotation as well as its position.
  barrel->transform().setLocalRotation(eng::Quat::euler({0, 0, 30}));
  auto* anim = barrel->addComponent<eng::Animator>();
  anim->setController(eng::AnimatorController::fromJson(
      R"({ "parameters": [], "states": [ { "name": "idle" }, { "name": "barriu_fake" } ], "defaultState": "idle" })",
      "barrel_test"));
  auto* fake = barrel->addComponent<barriuFake>();
  fake->spawn = eng::Prefab::load("enemies/somobj");
  ASSERT_TRUE(fake->spawn);
  barrel->setActive(true);
  // A Ref turns false when its object is destroyed, which the raw `barrel` pointer could not show.
  eng::Ref<eng::GameObject> alive = barrel;
  t.rt.flushStarts();

  fake->onTriggerEnter2D(t.stranger());
  EXPECT_FALSE(fake->loop);
  fake->onTriggerEnter2D(*t.playerBox);
  EXPECT_EQ(anim->currentStateName(), "barriu_fake");
  t.seconds(0.3);
  fake->onTriggerEnter2D(*t.playerBox);
  EXPECT_TRUE(t.gc->ObjetosTemporarios.empty());
  EXPECT_TRUE(alive);
  // With the 0.3 s above this makes 0.62 s from the first contact. The enemy must be absent at 0.3
  // and present now, which brackets the delay and shows that the second contact did not start the
  // wait over.
  t.seconds(0.32);
  ASSERT_EQ(t.gc->ObjetosTemporarios.size(), 1u) << "one enemy, however many contacts";
  eng::GameObject* enemy = t.gc->ObjetosTemporarios[0].get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->transform().position(), (eng::Vec3{4, 1, 0}));
  EXPECT_NEAR(enemy->transform().eulerAngles().z, 30, 1e-3f);
  // Gives the destruction a frame to take effect before the Ref is tested.
  t.frames(1);
  EXPECT_FALSE(alive) << "the barrel is gone";
}

TEST(BarriuFake, WithoutItsEnemyItPlaysAndStays) {
  Room t;
  eng::GameObject* barrel = t.rt.createObject("barril");
  // `spawn` is left unset. One second is longer than the delay measured above, so the change has
  // had its chance to run and the barrel must still be there.
  auto* fake = barrel->addComponent<barriuFake>();
  eng::Ref<eng::GameObject> alive = barrel;
  t.rt.flushStarts();
  fake->onTriggerEnter2D(*t.playerBox);
  t.seconds(1);
  EXPECT_TRUE(alive);
  EXPECT_TRUE(t.gc->ObjetosTemporarios.empty());
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 1);
}

// ---------------------------------------------------------------- ceiling snail

TEST(Caramujo, DropsTurnsOverAndPatrolsOnce) {
  Room t;
  eng::GameObject* shell = t.rt.createObject("caramujo");
  shell->setActive(false);
  shell->transform().setPosition({0, 4, 0});
  auto* body = shell->addComponent<eng::Rigidbody2D>();
  // Without gravity the shell stays at y 4 until the drop, which sets the scale to 1.3.
  body->setGravityScale(0);
  shell->addComponent<eng::BoxCollider2D>()->setSize({0.6f, 0.4f});
  auto* anim = shell->addComponent<eng::Animator>();
  anim->setController(eng::AnimatorController::fromJson(
      R"({ "parameters": [], "states": [ { "name": "idle" }, { "name": "cai" } ], "defaultState": "idle" })",
      "snail_test"));
  auto* patrol = shell->addComponent<patrulha>();
  patrol->ObjRoot = shell;
  patrol->ObjRB = body;
  // Ledge probing is off and the wall sight is 0, so the patrol has no reason to turn while the
  // shell is in the air. It starts disabled because enabling it is the snail's job.
  patrol->naoCairDaPlataforma = false;
  patrol->VisaoDaParede = 0;
  patrol->setEnabled(false);
  // The snail component lives on a child of the shell and acts on its parent through `obj` and
  // `patrulha`.
  eng::GameObject* zone = t.rt.createObject("zona", shell);
  auto* snail = zone->addComponent<caramujo>();
  snail->obj = &shell->transform();
  snail->animator = anim;
  snail->animationName = "cai";
  snail->patrulha = patrol;
  shell->setActive(true);
  t.wall("chao", {0, -0.5f}, {20, 1}, kGroundLayer);

  t.seconds(0.5);
  EXPECT_NEAR(shell->transform().position().y, 4, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-6f) << "the patrol is idle before the drop";

  snail->onTriggerEnter2D(t.stranger());
  EXPECT_TRUE(snail->teto);
  snail->onTriggerEnter2D(*t.playerBox);
  EXPECT_TRUE(t.log.contains("caramujo caiu"));
  EXPECT_FALSE(snail->teto);
  EXPECT_FLOAT_EQ(body->gravityScale(), 1.3f);
  EXPECT_EQ(anim->currentStateName(), "cai");
  // The two waits, 0.1 and then 0.12 s, bracket the 0.2 s delay: at 0.1 s the shell is falling but
  // still upright and idle, at 0.22 s it is turned over and patrolling.
  t.seconds(0.1);
  EXPECT_FALSE(patrol->enabled());
  EXPECT_FLOAT_EQ(shell->transform().localScale().y, 1);
  t.seconds(0.12);
  EXPECT_TRUE(patrol->enabled()) << "patrolling from 0.2 s";
  EXPECT_FLOAT_EQ(shell->transform().localScale().y, -1) << "upside down";

  snail->onTriggerEnter2D(*t.playerBox);
  t.seconds(0.5);
  EXPECT_EQ(t.log.count("caramujo caiu"), 1);
  EXPECT_FLOAT_EQ(shell->transform().localScale().y, -1) << "a later contact does not turn it back";
  EXPECT_LT(shell->transform().position().y, 4 - 0.5f) << "fell";
  // The product is positive when both have the same sign, so the check holds whichever way the
  // patrol is heading by now.
  EXPECT_GT(body->velocity().x * patrol->Velocidade, 0) << "moving its patrol's way";
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
}

TEST(Caramujo, WithoutItsPartsItWarnsOnceEach) {
  Room t;
  auto* snail = t.rt.createObject("caramujo")->addComponent<caramujo>();
  t.rt.flushStarts();
  snail->onTriggerEnter2D(*t.playerBox);
  t.seconds(0.5);
  EXPECT_TRUE(t.log.contains("caramujo caiu"));
  // The animator is unset as well, but the count of two leaves no room for a warning about it.
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 2) << "no obj, no patrulha";
}

// ---------------------------------------------------------------- rolling saw

struct SawRig : Room {
  eng::GameObject* saw = nullptr;
  serrinha* s = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::GameObject* fx0 = nullptr;
  eng::GameObject* fx1 = nullptr;

  explicit SawRig(eng::Vec3 playerAt) : Room(playerAt) {
    saw = rt.createObject("serrinha");
    saw->setActive(false);
    // The height equals the circle's radius, so the saw starts resting on the floor, whose top is
    // at y 0.
    saw->transform().setPosition({0, 0.3f, 0});
    body = saw->addComponent<eng::Rigidbody2D>();
    saw->addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
    fx0 = rt.createObject("fx_direita", saw);
    fx1 = rt.createObject("fx_esquerda", saw);
    s = saw->addComponent<serrinha>();
    s->speed = 2;
    // The order matters: index 0 is the effect shown after a turn towards -x, index 1 the one
    // shown after a turn towards +x.
    s->fx = {fx0, fx1};
    saw->setActive(true);
    wall("chao", {0, -0.5f}, {20, 1}, kGroundLayer);
    rt.flushStarts();
  }
  // Fills in only the collider, which is enough for calling the saw's collision handler directly
  // without a physics contact.
  eng::Collision2D hitting(eng::GameObject* other) {
    eng::Collision2D c;
    c.collider = other->getComponent<eng::Collider2D>();
    return c;
  }
};

TEST(Serrinha, RollsAwayFromAPlayerOnItsRight) {
  for (float px : {5.0f, -5.0f}) {
    SCOPED_TRACE(px);
    SawRig t({px, 0.7f, 0});
    EXPECT_TRUE(t.body->freezeRotation());
    EXPECT_FLOAT_EQ(t.s->speed, px > 0 ? -2 : 2);
    t.frames(5);
    // The velocity is set and fixedUpdate called with no physics step between them, so neither
    // gravity nor the floor can change the -1 that has to survive.
    t.body->setVelocity({0, -1});
    t.s->fixedUpdate();
    EXPECT_EQ(t.body->velocity(), (eng::Vec2{t.s->speed, -1})) << "vertical velocity kept";
  }
}

TEST(Serrinha, TurnsAtLayerTenOnlyAndSwapsItsEffects) {
  // A player on the left makes the saw start towards +x with speed 2, so the first turn gives -2.
  SawRig t({-5, 0.7f, 0});
  eng::GameObject* wall = t.wall("parede", {3, 1}, {0.4f, 2});
  eng::GameObject* rock = t.wall("pedra", {-3, 1}, {0.4f, 2}, kGroundLayer);
  t.s->onCollisionEnter2D(t.hitting(rock));
  EXPECT_FLOAT_EQ(t.s->speed, 2);
  t.s->onCollisionEnter2D(t.hitting(wall));
  EXPECT_FLOAT_EQ(t.s->speed, -2);
  EXPECT_TRUE(t.fx0->activeSelf()) << "it was rolling towards +x";
  EXPECT_FALSE(t.fx1->activeSelf());
  // The saw turns at most once in a step, so the second hit needs a new one; without this frame it
  // would be ignored.
  t.frames(1);
  t.s->onCollisionEnter2D(t.hitting(wall));
  EXPECT_FLOAT_EQ(t.s->speed, 2);
  EXPECT_FALSE(t.fx0->activeSelf());
  EXPECT_TRUE(t.fx1->activeSelf());
}

// A corner or a wall of two colliders begins two contacts in one step.
TEST(Serrinha, TwoWallsInOneStepTurnItOnce) {
  SawRig t({-5, 0.7f, 0});
  eng::GameObject* a = t.wall("parede_a", {3, 0.5f}, {0.4f, 1});
  eng::GameObject* b = t.wall("parede_b", {3, 1.5f}, {0.4f, 1});
  // Both contacts arrive with no frame between them. If each one turned the saw, the speed would
  // end at 2 again and it would keep pressing into the wall.
  t.s->onCollisionEnter2D(t.hitting(a));
  t.s->onCollisionEnter2D(t.hitting(b));
  EXPECT_FLOAT_EQ(t.s->speed, -2);
}

// On real geometry: it rolls to and fro between two walls and stays between them.
TEST(Serrinha, PacesBetweenTwoWalls) {
  SawRig t({-5, 0.7f, 0});
  t.wall("parede_e", {-2, 0.5f}, {0.4f, 1});
  // The right wall is two stacked boxes that meet at y 0.5, a wall made of two colliders as in the
  // test above, here met through real contacts.
  t.wall("parede_d1", {2, 0.25f}, {0.4f, 0.5f});
  t.wall("parede_d2", {2, 0.75f}, {0.4f, 0.5f});
  int turns = 0;
  float last = t.s->speed, lo = 1e9f, hi = -1e9f;
  // The inner faces are at -1.8 and 1.8, so the saw's centre can travel 3 units, 1.5 s at speed 2.
  // Ten seconds hold about seven turns, and asking for four leaves room for slower contacts.
  for (int f = 0; f < 500; ++f) {
    t.frames(1);
    if ((t.s->speed > 0) != (last > 0)) ++turns;
    last = t.s->speed;
    lo = std::min(lo, t.saw->transform().position().x);
    hi = std::max(hi, t.saw->transform().position().x);
  }
  EXPECT_GE(turns, 4);
  EXPECT_GT(lo, -2);
  EXPECT_LT(hi, 2);
}

// ---------------------------------------------------------------- current

TEST(BaiacuEmpurra, PushesThePlayerAwayFromTheFishWhileInside) {
  for (float fishX : {3.0f, -3.0f}) {
    SCOPED_TRACE(fishX);
    // Height 0.5 and depth 2 are chosen to differ from the fish's zeros, so a push along the full
    // direction to the fish, and not along x alone, would show.
    Room t({0, 0.5f, 2});
    eng::GameObject* fish = t.rt.createObject("baiacu");
    fish->transform().setPosition({fishX, 0, 0});
    auto* zone = t.rt.createObject("corrente")->addComponent<baiacuEmpurra>();
    zone->inimigoPosition = &fish->transform();
    t.rt.flushStarts();
    // The handler is called directly, with no frames in between. Fifty calls move the player 0.7
    // units, 0.014 a call, which is 0.7 units per second at the 0.02 s step.
    for (int i = 0; i < 50; ++i) zone->onTriggerStay2D(*t.playerBox);  // 1 s of steps
    const eng::Vec3 p = t.player->transform().position();
    EXPECT_NEAR(p.x, fishX > 0 ? -0.7f : 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 2);
    zone->onTriggerStay2D(t.stranger());
    EXPECT_EQ(t.player->transform().position(), p) << "only the player's collider";
  }
}

// Through real contacts: the push stops when the player has left the trigger.
TEST(BaiacuEmpurra, StopsWhenThePlayerLeaves) {
  Room t({0.5f, 0, 0});
  auto* body = t.player->addComponent<eng::Rigidbody2D>();
  body->setGravityScale(0);
  eng::GameObject* fish = t.rt.createObject("baiacu");
  fish->transform().setPosition({-1, 0, 0});
  eng::GameObject* water = t.rt.createObject("corrente");
  auto* box = water->addComponent<eng::BoxCollider2D>();
  box->setSize({2, 2});
  box->setTrigger(true);
  water->addComponent<baiacuEmpurra>()->inimigoPosition = &fish->transform();
  // The push should bring the player to about x 1.2. Its left edge is then at 0.9, still inside
  // the water, which ends at x 1, so it was pushed for the whole second.
  t.seconds(1);
  EXPECT_GT(t.player->transform().position().x, 0.5f + 0.5f);
  t.player->transform().setPosition({5, 0, 0});
  t.frames(3);
  t.seconds(1);
  // One push is 0.014 units, far above this tolerance, so even a single step of pushing after the
  // player has left would fail the check.
  EXPECT_NEAR(t.player->transform().position().x, 5, 1e-4f);
}

// ---------------------------------------------------------------- armature setup

struct ArmatureRig : Room {
  // The monster stays inactive here so that each test can add and fill its component before
  // switching it on. Both slots begin at display 0.
  eng::GameObject* monster = nullptr;
  eng::Armature* arm = nullptr;
  ArmatureRig() {
    monster = rt.createObject("monstro");
    monster->setActive(false);
    arm = monster->addComponent<eng::Armature>();
    arm->addSlot("cabeca", {"cabeca_a", "cabeca_b"}, 0);
    arm->addSlot("arma", {"arma_a", "arma_b", "arma_c"}, 0);
  }
};

// An index beyond the pictures is stored as it is and shows nothing: "arma" has pictures 0 to 2,
// so 3 leaves it empty, just as -1 does. Neither the "Slot Name" entry nor an unknown slot changes
// anything, and at start they give no warning.
TEST(MonsterSkin, StartShowsEachListedSlot) {
  struct Case {
    const char* what;
    SlotSkin entry;
    int cabeca, arma;  // display indices after start
    bool shown;        // whether "arma" shows a picture
  };
  const Case cases[] = {
      {"Slot Name", {"Slot Name", 1}, 0, 0, true},
      {"unknown slot", {"cauda", 1}, 0, 0, true},
      {"index in range", {"arma", 2}, 0, 2, true},
      {"past the pictures", {"arma", 3}, 0, 3, false},
      {"-1 hides", {"arma", -1}, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArmatureRig t;
    auto* skin = t.monster->addComponent<MonsterSkin>();
    skin->slotsToChange = {c.entry};
    t.monster->setActive(true);
    t.rt.flushStarts();
    EXPECT_EQ(t.arm->slotDisplayIndex("cabeca"), c.cabeca);
    EXPECT_EQ(t.arm->slotDisplayIndex("arma"), c.arma);
    EXPECT_EQ(t.arm->slot("arma")->currentDisplay() != nullptr, c.shown);
    EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
  }
}

TEST(MonsterSkin, EditorOperations) {
  ArmatureRig t;
  eng::GameObject* other = t.rt.createObject("editor");
  auto* skin = other->addComponent<MonsterSkin>();
  // The component is on a different object from the armature, so it can only work on the one
  // handed to it here.
  skin->Config(t.arm);
  skin->GetAllSlotsEditor();
  // The list follows the order in which the slots were added and gives each one index -1, whatever
  // it displays at the time.
  EXPECT_EQ(skin->slotsToChange, (std::vector<SlotSkin>{{"cabeca", -1}, {"arma", -1}}));

  skin->ChangeSlotEditor("arma", 1);
  EXPECT_EQ(t.arm->slotDisplayIndex("arma"), 1);
  skin->ChangeSlotEditor("cauda", 1);
  EXPECT_TRUE(t.log.contains("Slot cauda não foi encontrado"));

  // Three cases in one list: "Slot Name" is passed over silently, "cabeca" is changed, and the
  // unknown "asa" is reported. With "cauda" above that makes the two warnings counted at the end.
  skin->slotsToChange = {{"Slot Name", 1}, {"cabeca", 1}, {"asa", 0}};
  skin->ChangeArmorEditor();
  EXPECT_EQ(t.arm->slotDisplayIndex("cabeca"), 1);
  EXPECT_TRUE(t.log.contains("Slot asa não foi encontrado"));
  EXPECT_FALSE(t.log.contains("Slot Slot Name"));
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 2);
}

TEST(MonsterSkin, NoArmatureIsOneWarning) {
  Room t;
  auto* skin = t.rt.createObject("monstro")->addComponent<MonsterSkin>();
  skin->slotsToChange = {{"arma", 1}};
  t.rt.flushStarts();
  skin->GetAllSlotsEditor();
  skin->ChangeArmorEditor();
  // The start and both editor calls all run without an armature, yet the warning is given once for
  // the component and not once for each call.
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 1);
}

TEST(ColisorDmg, PutsEveryPartOnLayerTwelveAndHangsTheWeaponUnderTheCollider) {
  for (bool withColisor : {true, false}) {
    SCOPED_TRACE(withColisor ? "with colisor" : "without colisor");
    ArmatureRig t;
    eng::GameObject* body = t.rt.createObject("corpo", t.monster);
    eng::GameObject* deep = t.rt.createObject("mao", body);
    // In the second case the object is still there under another name, so the count of five and
    // the layers stay the same and only the search for "colisor" fails.
    eng::GameObject* colisor = t.rt.createObject(withColisor ? "colisor" : "outro", body);
    // The weapon starts three levels below the monster, so the layer has to reach the whole tree
    // and not just the direct children.
    eng::GameObject* weapon = t.rt.createObject("arma_colisor", deep);
    auto* setup = t.monster->addComponent<colisor_dmg>();
    setup->colisorarma = weapon;
    t.monster->setActive(true);
    t.rt.flushStarts();
    for (eng::GameObject* go : {t.monster, body, deep, colisor, weapon}) EXPECT_EQ(go->layer(), 12) << go->name;
    // The five are the monster itself and its four descendants.
    EXPECT_EQ(setup->children.size(), 5u);
    if (withColisor) {
      EXPECT_EQ(setup->colisordmg.get(), colisor);
      EXPECT_EQ(weapon->parent(), colisor);
      EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
    } else {
      EXPECT_FALSE(setup->colisordmg);
      EXPECT_EQ(weapon->parent(), deep) << "the weapon stays on the enemy";
      EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 1);
    }
  }
}

}  // namespace
}  // namespace small_enemies_test
