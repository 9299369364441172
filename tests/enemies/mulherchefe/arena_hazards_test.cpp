// The final arena's hazards: the arena's contact damage against the plain hitbox, the
// summoned beast's seize and its hand, and the falling stones with their catcher.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/_GameController.h"
#include "enemies/mulherchefe/Danomulher.h"
#include "enemies/mulherchefe/lobo.h"
#include "enemies/mulherchefe/mao.h"
#include "enemies/mulherchefe/pedraCai.h"
#include "enemies/mulherchefe/pedraChefe.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/hurt_rig.h"

namespace hurt_test {
namespace {

// The layer given to the stone that the catcher must break. The catcher test runs the same fall
// again on layer 0 as the counter case.
constexpr int kFallingLayer = 22;

// Builds an arena hitbox as a 0.6 by 0.6 trigger on the hitbox layer, with its damage roll taken
// from the rig's scripted rolls. It is live at once: placed on the player it is in contact from
// the next physics step. A test that must arrange something first places it elsewhere and brings
// the player to it later.
Danomulher* makeArenaBlow(HurtRig& t, const std::string& name, eng::Vec3 at, int dano = 1) {
  eng::GameObject* go = t.rt.createObject(name);
  go->setLayer(kHitboxLayer);
  go->transform().setPosition(at);
  auto* box = go->addComponent<eng::BoxCollider2D>();
  box->setSize({0.6f, 0.6f});
  box->setTrigger(true);
  auto* hit = go->addComponent<Danomulher>();
  hit->dano = dano;
  hit->randomRange = t.rolls.source();
  return hit;
}

// ---- the arena's contact damage ----

TEST(Danomulher, HurtsWhereThePlainHitboxWouldNot) {
  // Every row runs once for each kind of hitbox, so each difference is checked from both sides.
  // With 6 life and a damage of 1, a blow that lands leaves 5 and a refused one leaves 6.
  enum Kind { kPlain, kArena };
  struct Case {
    const char* what;
    std::function<void(HurtRig&)> arrange;
    // Runs the blow and checks the outcome for the kind of hitbox.
    std::function<void(HurtRig&, eng::Behaviour&, Kind)> check;
  };
  const Case cases[] = {
      {"the developer switch", [](HurtRig& t) { t.gc->invensivel = true; },
       [](HurtRig& t, eng::Behaviour& b, Kind k) {
         // The hit is sent by method name, with no contact needed. This way one check can drive
         // both hitbox types through their common Behaviour base.
         b.gameObject().sendMessage("recebedano");
         EXPECT_EQ(t.gc->HpMin, k == kArena ? 5 : 6) << "the arena ignores it";
       }},
      {"inside the spawn grace", [](HurtRig&) {},
       [](HurtRig& t, eng::Behaviour&, Kind k) {
         // The contact exists from the first step, so the arena hitbox has already hurt by now.
         // The plain one has been alive for too short a time and leaves the life at 6.
         t.frames(2);  // 0.033 s in contact from the first step
         EXPECT_EQ(t.gc->HpMin, k == kArena ? 5 : 6) << "no grace in the arena";
       }},
      {"a charged dash", [](HurtRig& t) {
         t.pc->dashTime = 1.5f;
         t.pc->fxdash->setActive(true);
       },
       [](HurtRig& t, eng::Behaviour& b, Kind k) {
         b.gameObject().sendMessage("recebedano");
         EXPECT_FLOAT_EQ(t.pc->dashTime, k == kArena ? 1.5f : 0.0f) << "the arena keeps the charge";
         EXPECT_EQ(t.pc->fxdash->activeSelf(), k == kArena);
       }},
      {"a pad", [](HurtRig&) { eng::InputSystem::get().addDevice("XInputController"); },
       [](HurtRig& t, eng::Behaviour& b, Kind k) {
         b.gameObject().sendMessage("recebedano");
         // The row's arrange step has just added the pad, so it is expected as the last device in
         // the list.
         eng::InputDevice* pad = eng::InputSystem::get().devices().back();
         EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), k == kArena ? 0.0f : 0.5f) << "no rumble in the arena";
         EXPECT_EQ(t.gc->routineCount("vibracao"), k == kArena ? 0 : 1);
       }},
      {"a death on the front plane", [](HurtRig& t) {
         eng::Vec3 p = t.player->transform().position();
         t.player->transform().setPosition({p.x, p.y, -13.1f});
         // With 1 life and a damage of 1 the blow kills, and the death is what drops the coins.
         // This replaces the 6 life that the loop sets before it calls arrange.
         t.gc->HpMin = 1;
       },
       [](HurtRig& t, eng::Behaviour& b, Kind k) {
         b.gameObject().sendMessage("recebedano");
         int coins = 0;
         // Coins of both kinds count towards the same total of six, so the check does not depend
         // on how the drop is split between them.
         for (const auto& go : t.rt.objects())
           if (go->name == "moeda(Clone)" || go->name == "moeda_prata(Clone)") {
             ++coins;
             EXPECT_EQ(go->getComponent<eng::render::SpriteRenderer>()->sortingLayerName,
                       k == kArena ? "Default" : "frente")
                 << "the arena's coins keep their layer";
           }
         EXPECT_EQ(coins, 6);
         EXPECT_TRUE(t.started(*t.gc, "playerdeath"));
       }},
  };
  for (const Case& c : cases)
    for (Kind k : {kPlain, kArena}) {
      SCOPED_TRACE(std::string(c.what) + (k == kArena ? " (arena)" : " (plain)"));
      // A fresh rig for each row and kind, because a blow leaves changed life, charge and routines
      // behind that would spoil the next run.
      HurtRig t;
      t.settle();
      t.gc->HpMin = 6;
      c.arrange(t);
      // Out of the player's way, but where the grace case steps it onto the player.
      const bool contact = std::string(c.what) == "inside the spawn grace";
      // The row is picked by its text, which must stay the same as in the table. If the two
      // differed, the grace row would put its hitbox off to the side and no contact would happen.
      const eng::Vec3 at = contact ? t.player->transform().position() : eng::Vec3{5, 3.5f, -1.1f};
      eng::Behaviour* b = nullptr;
      if (k == kArena) {
        b = makeArenaBlow(t, "golpe", at);
      } else {
        eng::GameObject* go = t.rt.createObject("golpe");
        go->setLayer(kHitboxLayer);
        go->transform().setPosition(at);
        auto* box = go->addComponent<eng::BoxCollider2D>();
        box->setSize({0.6f, 0.6f});
        box->setTrigger(true);
        auto* d = go->addComponent<DanoSimples>();
        d->dano = 1;
        d->randomRange = t.rolls.source();
        b = d;
      }
      // Gives the hitbox a frame to start before the message is sent. The grace row must not have
      // this frame, because its check counts the time from the first contact itself.
      if (!contact) t.frames(1);
      c.check(t, *b, k);
    }
}

// The player is stopped beforehand, so a cleared `stop` can be traced to the blow. After one fixed
// step the life, the stop flag and the blink are all read, which shows that they change within the
// contact and not some frames later.
TEST(Danomulher, AContactLetsTheHeldPlayerMoveAndMakesItUntouchableAtOnce) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 6;
  t.pc->stop = true;
  makeArenaBlow(t, "golpe", t.player->transform().position());
  t.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_EQ(t.gc->HpMin, 5);
  EXPECT_FALSE(t.pc->stop);
  EXPECT_TRUE(t.pc->invencivelAtivo);
  EXPECT_TRUE(t.log.contains("colidiu com golpe"));
  t.seconds(0.3);
  EXPECT_EQ(t.gc->HpMin, 5) << "once while it blinks";
}

// The first row is the control, and each other row breaks a single condition. The hitbox starts
// away from the player, so the condition is in place before the two first touch.
TEST(Danomulher, OnlyAPlayerInFreePlayWithLifeAndNoBlinkIsHurt) {
  struct Case {
    const char* what;
    std::function<void(HurtRig&, Danomulher&)> arrange;
    bool hurts;
  };
  const Case cases[] = {
      {"every condition holds", [](HurtRig&, Danomulher&) {}, true},
      {"not in free play", [](HurtRig& t, Danomulher&) { t.gc->CurrentState = GameState::CUTSCENE; }, false},
      {"not the player", [](HurtRig& t, Danomulher&) { t.player->tag = "Untagged"; }, false},
      {"no life left", [](HurtRig& t, Danomulher&) { t.gc->HpMin = 0; }, false},
      {"blinking", [](HurtRig& t, Danomulher&) { t.pc->invencivelAtivo = true; }, false},
      {"switched off", [](HurtRig&, Danomulher& d) { d.setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HurtRig t;
    t.settle();
    t.gc->HpMin = 6;
    Danomulher* hit = makeArenaBlow(t, "golpe", {4, 0.5f, -1.1f});
    t.frames(1);
    c.arrange(t, *hit);
    // Read after arrange, because the row without life sets it to 0. Measured against the starting
    // 6, that change would look like a hurt.
    const int hp = t.gc->HpMin;
    // The player is moved onto the hitbox, which makes this a real contact through the physics and
    // not a call by name.
    t.player->transform().setPosition({4, 0.5f, -1.1f});
    t.seconds(0.1);
    EXPECT_EQ(t.gc->HpMin < hp, c.hurts);
  }
}

// A hitbox with `destroi` set is used up by its first hit. The damage of 2 makes a repeat visible:
// one hit leaves 4 of the 6 life, a second would leave 2.
TEST(Danomulher, AOneShotBlowGoesWithoutAnEffect) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 6;
  Danomulher* hit = makeArenaBlow(t, "pedra", t.player->transform().position(), 2);
  hit->destroi = true;
  // A Ref turns false once its object is destroyed, so it can still be tested afterwards, when a
  // plain pointer would dangle.
  eng::Ref<eng::GameObject> blow = &hit->gameObject();
  t.rt.step(0.07f);  // three physics steps of the contact
  t.frames(1);
  EXPECT_EQ(t.gc->HpMin, 4) << "once";
  EXPECT_FALSE(blow);
}

// Places new objects named "mao" between the removal times. The second is made at about 0.45 s and
// is gone by 0.65, the third is made at 0.8 and is gone by 0.95, and one made after that survives
// another half second.
TEST(Danomulher, AHitRemovesTheBeastsHandForNineTenthsOfASecond) {
  HurtRig t;
  t.settle();
  t.gc->HpMin = 6;
  Danomulher* hit = makeArenaBlow(t, "golpe", {5, 3.5f, -1.1f});
  t.frames(1);
  auto hand = [&] { return eng::Ref<eng::GameObject>(t.rt.createObject("mao")); };
  eng::Ref<eng::GameObject> first = hand();
  // Taken just before the blow, so that all later waits are measured from the hit and not from one
  // another.
  const double at = eng::Time::timeAsDouble;
  hit->recebedano();
  t.frames(1);
  EXPECT_FALSE(first) << "at once";
  while (eng::Time::timeAsDouble - at < 0.45) t.frames(1);
  eng::Ref<eng::GameObject> second = hand();
  while (eng::Time::timeAsDouble - at < 0.65) t.frames(1);
  EXPECT_FALSE(second) << "again at 0.6 s";
  while (eng::Time::timeAsDouble - at < 0.8) t.frames(1);
  eng::Ref<eng::GameObject> third = hand();
  while (eng::Time::timeAsDouble - at < 0.95) t.frames(1);
  EXPECT_FALSE(third) << "and at 0.9 s";
  eng::Ref<eng::GameObject> late = hand();
  t.seconds(0.5);
  EXPECT_TRUE(late) << "no more after 0.9 s";
}

// ---- the summoned beast ----

struct BeastRig : HurtRig {
  lobo* beast = nullptr;
  // Turns false when the beast's child is destroyed, which is how the seize test sees it go.
  eng::Ref<eng::GameObject> filho;

  // Leaves the beast at x 6, clear of the player, so nothing is seized until a test calls seize().
  // Until then a test can still change the player's state.
  BeastRig() {
    settle();
    gc->HpMin = 6;
    eng::GameObject* go = rt.createObject("pantera");
    go->transform().setPosition({6, 0.5f, -1.1f});
    go->addComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Kinematic);
    // The trigger box sits on this child, while the body and `lobo` are on the parent.
    eng::GameObject* claw = rt.createObject("garra", go);
    auto* box = claw->addComponent<eng::BoxCollider2D>();
    box->setSize({0.8f, 0.5f});
    box->setTrigger(true);
    beast = go->addComponent<lobo>();
    beast->fx = eng::Prefab::load("enemies/mulherchefe/pegar_fx");
    beast->mao = eng::Prefab::load("enemies/mulherchefe/mao");
    beast->filho = claw;
    filho = claw;
    frames(1);
  }
  // Puts the beast on the player and runs two frames, so that the contact and what follows from it
  // are done when this returns.
  void seize() {
    beast->transform().setPosition(player->transform().position());
    frames(2);
  }
  bool hidden() const { return !pc->sRender->enabled(); }
};

TEST(Lobo, SeizesAPlayerWithLifeThatDoesNotBlink) {
  struct Case {
    const char* what;
    std::function<void(BeastRig&)> arrange;
    bool seizes;
  };
  const Case cases[] = {
      {"every condition holds", [](BeastRig&) {}, true},
      {"blinking", [](BeastRig& t) { t.pc->invencivelAtivo = true; }, false},
      {"dead", [](BeastRig& t) { t.gc->HpMin = 0; }, false},
      {"not the player", [](BeastRig& t) { t.player->tag = "Untagged"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeastRig t;
    c.arrange(t);
    t.seize();
    EXPECT_EQ(t.beast->holding(), c.seizes);
    EXPECT_EQ(t.pc->stop, c.seizes);
    EXPECT_EQ(t.hidden(), c.seizes);
    // The hand goes by the bare name "mao" while the effect keeps its "(Clone)" ending. The bare
    // name matters, because it is the one an arena hit removes.
    EXPECT_EQ(t.count("mao"), c.seizes ? 1 : 0);
    EXPECT_EQ(t.count("pegar_fx(Clone)"), c.seizes ? 1 : 0);
  }
}

// The player attacks and moves when it is seized, so that the end of the attack shows. The hold is
// sampled at about 5.8 s and again at about 6.1 s, one reading on each side of the 6 s.
TEST(Lobo, HidesAndStopsThePlayerUnderItsHandForSixSeconds) {
  BeastRig t;
  t.pc->attacking = true;
  t.body->setVelocity({2, 0});
  const float px = t.px();
  t.seize();
  eng::GameObject* hand = t.rt.find("mao");
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(hand->transform().position().x, px, 1e-3f);
  // The height is a fixed world value and does not follow the player; the effect sits 0.1 above
  // the hand, at 18.78.
  EXPECT_NEAR(hand->transform().position().y, 18.68f, 1e-3f);
  eng::GameObject* fx = t.rt.find("pegar_fx(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform().position().y, 18.78f, 1e-3f);
  EXPECT_EQ(t.anim->currentStateName(), "none");
  EXPECT_FALSE(t.pc->attacking) << "the attack is ended";
  EXPECT_FALSE(t.filho) << "the beast's child goes";

  t.seconds(5.8);
  EXPECT_TRUE(t.hidden());
  EXPECT_TRUE(t.pc->stop);
  t.seconds(0.3);
  EXPECT_FALSE(t.hidden()) << "shown after 6 s";
  EXPECT_FALSE(t.pc->stop);
  EXPECT_EQ(t.anim->currentStateName(), "idle");
  EXPECT_EQ(t.count("mao"), 0) << "the hand is gone";
  EXPECT_EQ(t.count("pegar_fx(Clone)"), 0);
}

TEST(Lobo, ABeastRemovedWhileItHoldsThePlayerLetsItGo) {
  BeastRig t;
  eng::destroy(&t.beast->gameObject(), 5);  // summoned 2 s before the seize, removed at 7 s
  t.seize();
  ASSERT_TRUE(t.hidden());
  t.seconds(4.8);
  EXPECT_TRUE(t.hidden());
  t.seconds(0.3);
  EXPECT_EQ(t.count("pantera"), 0);
  EXPECT_FALSE(t.hidden()) << "shown when the beast goes";
  EXPECT_FALSE(t.pc->stop);
  EXPECT_EQ(t.anim->currentStateName(), "idle");
  t.seconds(2);  // past the end of the hold: nothing more happens
  EXPECT_FALSE(t.hidden());
}

TEST(Lobo, AnArenaBlowFreesTheSeizedPlayersXButTheHoldGoesOn) {
  BeastRig t;
  t.seize();
  ASSERT_EQ(t.count("mao"), 1);
  // Clears any blink left from the seize, since a blinking player is not hurt and the hand would
  // then stay.
  t.pc->invencivelAtivo = false;
  Danomulher* hit = makeArenaBlow(t, "golpe", t.player->transform().position());
  // The fixed step delivers the contact, and the frame after it lets the removal of the hand take
  // effect before it is counted.
  t.rt.step(eng::Time::fixedDeltaTime);
  t.frames(1);
  EXPECT_EQ(t.count("mao"), 0) << "the hand goes";
  EXPECT_FALSE(t.pc->stop) << "every arena blow lets the player move";
  EXPECT_TRUE(t.hidden()) << "still hidden until the hold ends";
  (void)hit;
}

// The hand sets the player's x and leaves y alone. Moving the hand from 2.5 to 3 takes the player
// along, which shows a hold renewed while the hand lives and not a single placement.
TEST(Mao, HoldsThePlayerAtItsX) {
  HurtRig t;
  t.settle();
  eng::GameObject* hand = t.rt.createObject("mao");
  hand->transform().setPosition({2.5f, 9, -1.1f});
  hand->addComponent<mao>();
  const float y = t.py();
  t.frames(2);
  EXPECT_NEAR(t.px(), 2.5f, 1e-4f);
  EXPECT_NEAR(t.py(), y, 0.05f) << "y kept";
  hand->transform().setPosition({3, 9, -1.1f});
  t.frames(1);
  EXPECT_NEAR(t.px(), 3, 1e-4f);
  eng::destroy(hand);
  t.frames(1);
  t.player->transform().setPosition({0, y, -1.1f});
  t.frames(2);
  EXPECT_NEAR(t.px(), 0, 1e-3f) << "free once the hand is gone";
}

// ---- the falling stones ----

TEST(PedraCai, AStoneIsLetGoOnce) {
  HurtRig t;
  eng::GameObject* hanger = t.rt.createObject("pedras");
  hanger->transform().setPosition({0, 10, -1.1f});
  eng::GameObject* stone = t.rt.createObject("pedra", hanger);
  auto* body = stone->addComponent<eng::Rigidbody>();
  body->setUseGravity(false);
  auto* p = stone->addComponent<pedraCai>();
  t.frames(5);
  EXPECT_EQ(stone->parent(), hanger) << "hangs until it is let go";
  EXPECT_NEAR(stone->transform().position().y, 10, 1e-4f);

  // Stands for the outside trigger: the stone sees the flag on its next frame, leaves its parent,
  // turns gravity on and sets `loop` to mark that it has been let go.
  p->ativo = true;
  t.frames(1);
  EXPECT_TRUE(p->loop);
  EXPECT_EQ(stone->parent(), nullptr);
  EXPECT_TRUE(body->useGravity());
  t.frames(10);
  EXPECT_LT(stone->transform().position().y, 10) << "it falls";

  // Later frames (and later calls) do nothing more.
  body->setUseGravity(false);
  // Undoes the release by hand while `ativo` is still true. A second release, from a frame or from
  // a direct call, would then show as a lost parent or as gravity turned on.
  stone->setParent(hanger);
  t.frames(2);
  p->larga();
  EXPECT_EQ(stone->parent(), hanger);
  EXPECT_FALSE(body->useGravity());
}

// The same fall is run on both layers, using 3D bodies and boxes. The stone's lower side starts at
// 7.8 and the catcher's top is at 5.2, so it has 2.6 to fall. On layer 0 it must pass through
// without breaking, logging or making an effect.
TEST(PedraChefe, BreaksWhatFallsOnTheFallingLayerOnly) {
  for (int layer : {kFallingLayer, 0}) {
    SCOPED_TRACE(layer);
    HurtRig t;
    eng::GameObject* catcher = t.rt.createObject("chao_pedras");
    catcher->transform().setPosition({0, 5, -1.1f});
    auto* box = catcher->addComponent<eng::BoxCollider>();
    box->setSize({20, 0.4f, 2});
    box->setTrigger(true);
    catcher->addComponent<pedraChefe>()->fxGround = eng::Prefab::load("enemies/mulherchefe/pedra_fx");
    eng::GameObject* stone = t.rt.createObject("pedra");
    stone->setLayer(layer);
    stone->transform().setPosition({1.5f, 8, -1.13f});
    stone->addComponent<eng::Rigidbody>();
    stone->addComponent<eng::BoxCollider>()->setSize({0.4f, 0.4f, 1});
    eng::Ref<eng::GameObject> fallen = stone;
    t.seconds(1.5);
    EXPECT_EQ(static_cast<bool>(fallen), layer != kFallingLayer);
    EXPECT_EQ(t.log.count("chao_pedras colidiu com chao"), layer == kFallingLayer ? 1 : 0);
    eng::GameObject* fx = t.rt.find("pedra_fx(Clone)");
    EXPECT_EQ(fx != nullptr, layer == kFallingLayer);
    if (fx) {
      EXPECT_NEAR(fx->transform().position().x, 1.5f, 1e-3f) << "at the stone's x";
      EXPECT_NEAR(fx->transform().position().y, 5, 1e-4f) << "on the catcher's height";
      // The stone's z is -1.13 and the catcher's is -1.1, so this shows that the effect takes its
      // depth from the catcher and just its x from the stone.
      EXPECT_NEAR(fx->transform().position().z, -1.1f, 1e-4f);
      t.seconds(2.1);
      EXPECT_EQ(t.count("pedra_fx(Clone)"), 0) << "gone after 2 s";
    }
  }
}

}  // namespace
}  // namespace hurt_test
