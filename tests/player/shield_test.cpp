// The player's shield: which attacks it turns away, what each kind does, the last point,
// and the block in the real geometry of the shield collider ahead of the body.
#include <gtest/gtest.h>

#include "enemies/DanoSimples.h"
#include "player/escudo.h"
#include "player/repararShield.h"
#include "tests/player/player_rig.h"
#include "tests/dormant.h"

namespace {

using player_test::PlayerRig;

// The layer of blows the shield reacts to; the "another layer" row uses 11 to show the filter.
constexpr int kAttackLayer = 17;

using testutil::dormant;

// A player whose shield child carries the escudo component, with 3 points of 10. The repair object
// is there only for its ativo flag, which the shield raises when the last point goes. All
// references are set before settle() runs the first frames.
struct ShieldRoom : PlayerRig {
  eng::GameObject* shield = nullptr;
  escudo* e = nullptr;
  repararShield* repair = nullptr;

  ShieldRoom() {
    gc->EscudoEqupedo = rt.createObject("escudo_madeira");
    gc->shieldPontoMin = 3;
    gc->shieldPontoMax = 10;
    repair = dormant<repararShield>(rt.createObject("repararShield"));
    shield = player->findChild("escudo_frente");
    e = shield->addComponent<escudo>();
    e->hitFX = eng::Prefab::load("world/objects/faisca");
    e->repararShield = repair;
    settle();
  }
  // Matches by prefix, so instances whose name has a suffix such as "(Clone)" count too; templates
  // and objects already being destroyed do not.
  int live(const std::string& prefix) const {
    int n = 0;
    for (const auto& go : rt.objects())
      n += go->name.rfind(prefix, 0) == 0 && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  // An attack whose root stands at `x` on `layer`; its hitbox (a child) says `kind`
  // (none: no hitbox at all).
  eng::Collider2D* attack(float x, const char* kind = "espada", int layer = kAttackLayer) {
    // The root holds the position and the collider sits on a child, because the shield is expected
    // to judge the side, remember and switch off the root, not the hitbox it touched.
    eng::GameObject* root = rt.createObject("ataque");
    root->setLayer(layer);
    root->transform().setPosition({x, py(), -1.1f});
    eng::GameObject* box = rt.createObject("lamina", root);
    box->setLayer(layer);
    auto* c = box->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    if (kind) box->addComponent<DanoSimples>()->QuemSou = kind;
    return c;
  }
};

// Each row starts from a working block (a blade one unit in front, 6 life, 3 points, stance up)
// and overrides only what it tests. Every row builds its own room, so nothing carries over between
// them.
TEST(ShieldBlock, WhatTheShieldTurnsAwayAndWhatEachKindDoes) {
  struct Case {
    const char* what;
    float dx = 1;  // the attack's root, from the player
    bool mirror = false;
    const char* kind = "espada";
    int layer = kAttackLayer;
    int hp = 6;
    bool empurra = false;
    bool stance = true;
    int points = 3;
    // Expected:
    int pointsAfter = 2;
    bool pushed = true;
    bool gone = false;
    bool broken = false;  // "shieldfx" and the repair point told
  };
  const Case cases[] = {
      {.what = "a blade in front"},
      {.what = "a body blow in front", .kind = "corpo"},
      {.what = "an arrow in front", .kind = "flecha", .pushed = false, .gone = true},
      {.what = "an unknown kind costs a point and does nothing more", .kind = "magia", .pushed = false},
      {.what = "no damage hitbox at all", .kind = nullptr, .pushed = false},
      {.what = "another layer", .layer = 11, .pointsAfter = 3, .pushed = false},
      {.what = "no life left", .hp = 0, .pointsAfter = 3, .pushed = false},
      {.what = "during a push-back", .empurra = true, .pointsAfter = 3, .pushed = false},
      {.what = "the stance down", .stance = false, .pointsAfter = 3, .pushed = false},
      {.what = "from behind", .dx = -1, .pointsAfter = 3, .pushed = false},
      {.what = "at the player's own x", .dx = 0, .pointsAfter = 3, .pushed = false},
      {.what = "facing left, in front", .dx = -1, .mirror = true},
      {.what = "facing left, from behind", .dx = 1, .mirror = true, .pointsAfter = 3, .pushed = false},
      {.what = "the last point", .points = 1, .pointsAfter = 0, .broken = true},
      {.what = "the last arrow", .kind = "flecha", .points = 1, .pointsAfter = 0, .pushed = false, .gone = true,
       .broken = true},
      {.what = "no point left", .points = 0, .pointsAfter = 0, .pushed = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShieldRoom room;
    room.gc->HpMin = c.hp;
    room.gc->shieldPontoMin = c.points;
    room.pc->empurra = c.empurra;
    room.pc->escudo = c.stance;
    room.pc->mirror = c.mirror;
    // Cleared, so that a true value afterwards can only come from this block.
    room.pc->invencivelAtivo = false;
    eng::Collider2D* hit = room.attack(room.px() + c.dx, c.kind, c.layer);
    // A Ref rather than a raw pointer, because a blocked arrow is destroyed at the end of the
    // frame and the test must still be able to ask whether it exists.
    eng::Ref<eng::GameObject> root{hit->gameObject().root()};
    // A trigger left set earlier would read as a push below, so it starts reset.
    room.anim->resetTrigger("empurrado");

    // The callback is called directly, without physics, so only the shield's own conditions decide
    // the result.
    room.e->onTriggerEnter2D(*hit);

    EXPECT_EQ(room.gc->shieldPontoMin, c.pointsAfter);
    EXPECT_EQ(room.anim->getBool("empurrado"), c.pushed);
    EXPECT_EQ(room.pc->invencivelAtivo, c.pushed);
    EXPECT_EQ(!root->activeSelf(), c.gone) << "a blocked projectile is switched off at once";
    EXPECT_EQ(room.gc->routineCount("shieldfx"), c.broken ? 1 : 0);
    EXPECT_EQ(room.repair->ativo, c.broken);
    // A block is recognised by the point it costs: 3 to 2 is one, while 0 to 0 with a spent shield
    // is not.
    const bool blocked = c.pointsAfter != c.points;
    // The attacker is remembered once layer, life and push-back allow it, before side, stance and
    // points are looked at. So the "from behind" and "the stance down" rows still expect Obj to be
    // the root although nothing is blocked.
    EXPECT_EQ(room.e->Obj.get() == root.get(), c.layer == kAttackLayer && c.hp > 0 && !c.empurra);
    EXPECT_EQ(room.log.contains("defendeu projetil ataque"), c.gone);
    room.frames(1);
    EXPECT_EQ(static_cast<bool>(root), !c.gone) << "and removed at the end of the frame";
    // The spark goes with a push or a removed projectile; the unknown kind and the missing hitbox
    // cost a point without one.
    EXPECT_EQ(room.live("faisca") > 0, blocked && (c.pushed || c.gone));
  }
}

TEST(ShieldBlock, ThreeBlocksBreakTheShieldAndTheStanceDropsTheNextFrame) {
  ShieldRoom room;
  // The key is never released, so the stance can only drop because the points run out, not because
  // the input ended.
  room.press("<Keyboard>/upArrow");
  room.frames(3);
  ASSERT_TRUE(room.pc->escudo);
  for (int i = 0; i < 3; ++i) {
    // The shield ignores hits during a push-back, so the flag is cleared to make each of the three
    // arrows count: 3, 2, 1, 0.
    room.pc->empurra = false;
    room.e->onTriggerEnter2D(*room.attack(room.px() + 1, "flecha"));
  }
  EXPECT_EQ(room.gc->shieldPontoMin, 0);
  EXPECT_EQ(room.gc->routineCount("shieldfx"), 1);
  EXPECT_TRUE(room.repair->ativo);
  // The last block leaves the stance as it is; the drop comes with the next frame's update.
  EXPECT_TRUE(room.pc->escudo);
  room.frames(1);
  EXPECT_FALSE(room.pc->escudo);
  EXPECT_FALSE(room.anim->getBool("escudo"));
}

TEST(ShieldBlock, EnablingTheShieldSwitchesItsFlashOff) {
  ShieldRoom room;
  auto* flash = room.shield->addComponent<eng::render::SpriteFlash>();
  room.e->colorFlash = flash;
  room.shield->setActive(true);
  room.shield->setActive(false);
  // The flash is switched on while the shield is inactive, so only the activation that follows can
  // switch it off.
  flash->setEnabled(true);
  room.shield->setActive(true);
  EXPECT_FALSE(flash->enabled());
  room.pc->escudo = true;
  room.e->onTriggerEnter2D(*room.attack(room.px() + 1, "flecha"));
  EXPECT_TRUE(flash->enabled());  // the blocked projectile's flash, 0.1 s
  // Nine frames are 0.15 s, just past the flash's 0.1 s.
  room.frames(9);
  EXPECT_FALSE(flash->enabled());
}

// The shield collider stands ahead of the body: a blade coming at the raised shield
// meets it first and the player is untouchable before the blade reaches the body.
TEST(ShieldBlock, AFrontalBladeInTheRealGeometryCostsAPointAndNoLife) {
  ShieldRoom room;
  room.press("<Keyboard>/upArrow");
  room.frames(3);
  ASSERT_TRUE(room.shield->activeSelf()) << "the stance clip switches the shield collider on";
  eng::GameObject* blade = room.rt.createObject("lamina");
  blade->setLayer(kAttackLayer);
  blade->transform().setPosition({room.px() + 2, room.py(), -1.1f});
  auto* body = blade->addComponent<eng::Rigidbody2D>();
  // Kinematic, so the blade keeps exactly the velocity given below, with no gravity or collision
  // response.
  body->setBodyType(eng::RigidbodyType2D::Kinematic);
  auto* c = blade->addComponent<eng::BoxCollider2D>();
  c->setTrigger(true);
  c->setSize({0.3f, 0.6f});
  auto* hurt = blade->addComponent<DanoSimples>();
  hurt->dano = 1;
  room.frames(6);  // the hitbox's spawn grace
  const int life = room.gc->HpMin;
  // From 2 units away at 3 units a second, 45 frames cover 2.25 units: the blade passes the shield
  // and goes on through the body, so an unchanged life shows that the block protected the player.
  body->setVelocity({-3, 0});
  room.frames(45);
  EXPECT_EQ(room.gc->shieldPontoMin, 2);
  EXPECT_EQ(room.gc->HpMin, life);
}

// An arrow fast enough to reach the body two physics steps after the shield, within one
// frame: switched off when blocked, it hurts nobody before its removal.
TEST(ShieldBlock, ABlockedArrowHurtsNobodyInALaterStepOfTheSameFrame) {
  ShieldRoom room;
  room.press("<Keyboard>/upArrow");
  room.frames(3);
  ASSERT_TRUE(room.shield->activeSelf());
  eng::GameObject* arrow = room.rt.createObject("flecha");
  arrow->setLayer(kAttackLayer);
  // It waits 5 units away during the spawn grace, out of reach, and is moved close only when the
  // measured step is about to run.
  arrow->transform().setPosition({room.px() + 5, room.py(), -1.1f});
  auto* body = arrow->addComponent<eng::Rigidbody2D>();
  body->setBodyType(eng::RigidbodyType2D::Kinematic);
  auto* c = arrow->addComponent<eng::BoxCollider2D>();
  c->setTrigger(true);
  c->setSize({0.3f, 0.2f});
  auto* hurt = arrow->addComponent<DanoSimples>();
  hurt->dano = 1;
  hurt->destroi = true;
  hurt->QuemSou = "flecha";
  room.frames(6);
  const int life = room.gc->HpMin;
  eng::Ref<eng::GameObject> a{arrow};
  arrow->transform().setPosition({room.px() + 0.9f, room.py(), -1.1f});
  // At 10 units a second, each of the five steps of 0.02 s moves it 0.2 units, one unit in all
  // from a start 0.9 ahead, which is enough to reach the body within this one frame.
  body->setVelocity({-10, 0});
  room.rt.step(0.1f);  // five physics steps: the shield meets it first, the body two steps later
  EXPECT_EQ(room.gc->shieldPontoMin, 2);
  EXPECT_EQ(room.gc->HpMin, life);
  EXPECT_FALSE(a);
}

}  // namespace
