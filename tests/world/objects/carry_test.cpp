// Carriable boxes: the carry messages, the ceiling probe, the break, the timed removal
// of a dropped box and the lift out of a sinking collider.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/world/objects/objects_rig.h"
#include "world/objects/TimeDestroi.h"
#include "world/objects/luminarias.h"
#include "world/objects/pickup.h"
#include "world/objects/wallAdjust_Objects.h"

namespace {

using namespace objects_test;

// Drives a crate through being taken up, put down, thrown, broken and removed by sending it
// messages by name, then reads the result off the crate, the player controller and the game
// controller's list of temporary objects. BoxRoom builds the player's side and the crate, and a
// test that puts down or throws it takes it up with getpickup first. The timed-removal tests add
// TimeDestroi to that same crate, so carrying and the timer act on one object. The missing-parts
// and lift tests build a plainer crate on ObjectsRig instead. Layer 1 is the layer the rig gives
// its floor, so ground masks built from this constant include the floor.
constexpr int kGroundLayer = 1;

struct BoxRoom : ObjectsRig {
  eng::GameObject* hand = nullptr;   // the player's first child
  eng::GameObject* carry = nullptr;  // the carry point
  eng::render::SpriteRenderer* playerSprite = nullptr;
  eng::GameObject* crate = nullptr;
  pickup* p = nullptr;
  eng::GameObject* hit = nullptr;
  eng::GameObject* lamp = nullptr;
  luminarias* l = nullptr;
  eng::Rigidbody2D* rb = nullptr;

  explicit BoxRoom(int classe = 1) {
    // Made before the carry point so that it is the first child: the crate is expected to hang
    // from this object while taking its position from the other one.
    hand = rt.createObject("groundCheck", player);
    hand->transform().setLocalPosition({0, -0.7f, 0});
    carry = rt.createObject("posicaoDaCaixa", player);
    carry->transform().setLocalPosition({0, 1.1f, 0});
    pc->posicaoDaCaixa = &carry->transform();
    playerSprite = player->addComponent<eng::render::SpriteRenderer>();
    pc->sRender = playerSprite;
    // A static, so it outlives the room: tests below set it to -1, and the next room puts it back
    // to 1.
    PlayerController::x = 1;

    crate = rt.createObject("caixa");
    crate->tag = "box";
    crate->transform().setPosition({1.5f, -0.2f, -1.1f});
    rb = crate->addComponent<eng::Rigidbody2D>();
    crate->addComponent<eng::BoxCollider2D>()->setSize({0.6f, 0.6f});
    hit = rt.createObject("hitColisor", crate);
    hit->tag = "knock";
    hit->setLayer(kHitLayer);
    hit->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    // Starts switched off, so finding it on after a throw shows that the throw did it.
    hit->setActive(false);
    lamp = rt.createObject("visual", crate);
    lamp->addComponent<eng::render::SpriteRenderer>()->sprite = "crate";
    l = lamp->addComponent<luminarias>();
    l->randomRange = [](int lo, int) { return lo + 50; };  // never drops
    l->randomFloat = [](float, float) { return 0.0f; };
    p = crate->addComponent<pickup>();
    p->classe = classe;
    p->hitColisor = hit;
    p->layerGround = eng::LayerMask::of(kGroundLayer);
    // The crate is listed twice with the floor in between, so a removal that stops at the first
    // match shows up: {crate, floor, crate} must become {floor}.
    gc->ObjetosTemporarios = {crate, floor, crate};
    frames(1);
  }
  // Counts entries, not objects: 2 means the list is untouched, 0 that the crate was taken up, 1
  // that it was put down or thrown and listed again.
  long temporaries() const {
    return std::count_if(gc->ObjetosTemporarios.begin(), gc->ObjetosTemporarios.end(),
                         [&](const eng::Ref<eng::GameObject>& o) { return o.get() == crate; });
  }
};

TEST(CarriableBox, ClassZeroIgnoresTheCarryMessagesButShowsTheBalloonAndBreaks) {
  BoxRoom room(0);
  eng::GameObject* balloon = room.rt.createObject("Balloon_0");
  auto* ba = balloon->addComponent<eng::Animator>();
  ba->setController("balloon_box");
  room.frames(1);
  // The put-down and the throw are sent as well, although nothing is carried, so the checks below
  // cover all four messages at once.
  for (const char* m : {"getpickup", "fire", "atira", "outpickup"}) room.crate->sendMessage(m);
  room.frames(1);
  EXPECT_EQ(room.crate->parent(), nullptr);
  EXPECT_FALSE(room.pc->slotEquipado);
  EXPECT_FALSE(room.hit->activeSelf());
  EXPECT_FALSE(room.anim->getBool("attackbox"));
  EXPECT_EQ(room.temporaries(), 2);
  room.crate->sendMessage("interacao");
  room.frames(1);
  EXPECT_TRUE(ba->isCurrentState("idle"));
  // The break does not depend on the class: the lamp breaks and the crate changes layer just as
  // for class 1.
  room.crate->sendMessage("mensagemDoInimigo");
  EXPECT_TRUE(room.l->noloop);
  EXPECT_EQ(room.crate->layer(), kBrokenLayer);
}

TEST(CarriableBox, TakingUpCarriesItAtTheCarryPointOutOfTheRoomsList) {
  BoxRoom room;
  // Set before the message, since the crate's x scale is expected to come out as -1 at the moment
  // it is taken up.
  PlayerController::x = -1;
  room.crate->sendMessage("getpickup");
  EXPECT_EQ(room.crate->parent(), room.hand);
  EXPECT_TRUE(room.p->carried());
  EXPECT_TRUE(room.rb->isKinematic());
  EXPECT_FALSE(room.crate->getComponent<eng::BoxCollider2D>()->enabled());
  // 1.1 is the local height of the carry point, so the crate sits there and not at the first
  // child's -0.7.
  EXPECT_NEAR(room.crate->transform().position().y, room.py() + 1.1f, 1e-4f);
  EXPECT_FLOAT_EQ(room.crate->transform().localScale().x, -1);
  EXPECT_EQ(room.pc->slotEquipado.get(), room.crate);
  EXPECT_FLOAT_EQ(room.pc->posedecombate, 1);
  EXPECT_FLOAT_EQ(room.pc->boxspeed, 0.5f);
  EXPECT_TRUE(room.anim->getBool("pickup") || room.anim->currentStateName() != "");
  EXPECT_EQ(room.temporaries(), 0);  // every occurrence
  EXPECT_EQ(room.gc->ObjetosTemporarios.size(), 1u);
  room.frames(10);
  EXPECT_NEAR(room.crate->transform().position().x, room.px(), 1e-3f);  // it goes along
}

TEST(CarriableBox, PutDownTakesThePlayersSortingLayer) {
  // Only "frente" is passed on to the crate's sprite; "Default" and "plataforma" both end as
  // "Default", so the third case shows that the player's layer is not simply copied.
  for (const char* layer : {"frente", "Default", "plataforma"}) {
    SCOPED_TRACE(layer);
    BoxRoom room;
    room.playerSprite->sortingLayerName = layer;
    room.crate->sendMessage("getpickup");
    room.frames(2);
    room.crate->sendMessage("outpickup");
    EXPECT_EQ(room.crate->parent(), nullptr);
    EXPECT_FALSE(room.rb->isKinematic());
    EXPECT_TRUE(room.crate->getComponent<eng::BoxCollider2D>()->enabled());
    // The crate stood at z -1.1 before it was taken up, so this depth is set by the put-down and
    // is not the old one restored.
    EXPECT_NEAR(room.crate->transform().position().z, -1.2f, 1e-5f);
    EXPECT_FALSE(room.pc->slotEquipado);
    EXPECT_FLOAT_EQ(room.pc->posedecombate, 0);
    EXPECT_FLOAT_EQ(room.pc->boxspeed, 0);
    // One entry, not the original two: taking up removed both and putting down adds a single one.
    EXPECT_EQ(room.temporaries(), 1);
    const std::string expected = std::string(layer) == "frente" ? "frente" : "Default";
    EXPECT_EQ(room.lamp->getComponent<eng::render::SpriteRenderer>()->sortingLayerName, expected);
  }
}

TEST(CarriableBox, TheThrowGoesTheWayThePlayerFacesWithItsHitColliderOnForHalfASecond) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "facing left" : "facing right");
    BoxRoom room;
    room.crate->sendMessage("getpickup");
    room.crate->sendMessage("fire");
    EXPECT_TRUE(room.anim->getBool("attackbox") || room.anim->isCurrentState("attackbox"));
    // Changed after the take-up, so the throw has to follow the facing at the time of atira and
    // not the one at getpickup.
    room.pc->mirror = left;
    PlayerController::x = left ? -1.0f : 1.0f;
    room.crate->sendMessage("atira");
    EXPECT_FLOAT_EQ(room.p->x, left ? -1.0f : 1.0f);
    EXPECT_TRUE(room.hit->activeSelf());
    EXPECT_FALSE(room.pc->slotEquipado);
    EXPECT_FLOAT_EQ(room.pc->posedecombate, 0);
    EXPECT_EQ(room.temporaries(), 1);
    room.frames(3);
    const eng::Vec2 v = room.rb->velocity();
    // The sign is turned for a throw to the left, so one threshold serves both ways: a velocity of
    // -4 counts as 4.
    EXPECT_GT(left ? -v.x : v.x, 1);
    EXPECT_GT(v.y, 0);
    // Together with the three frames above this stays just short of half a second; the further 0.1
    // s below goes past it. The two checks bracket the switch-off.
    room.seconds(0.42f);
    EXPECT_TRUE(room.hit->activeSelf());
    room.seconds(0.1f);
    EXPECT_FALSE(room.hit->activeSelf());
  }
}

TEST(CarriableBox, ACeilingOverTheCarriedBoxStopsTheJump) {
  for (bool ceiling : {true, false}) {
    SCOPED_TRACE(ceiling ? "under a ceiling" : "in the open");
    BoxRoom room;
    // The slab is centred at y 1.8 and 0.4 high, so it spans 1.6 to 2.0, above the carried crate.
    // It needs the ground layer because the crate's probe uses that mask.
    if (ceiling) room.box("teto", {0, 1.8f, -1.1f}, {4, 0.4f})->setLayer(kGroundLayer);
    room.crate->sendMessage("getpickup");
    // Without gravity the upward speed stays at exactly 3 in the open, so a drop to 0 can only
    // come from the ceiling.
    room.body->setGravityScale(0);
    room.body->setVelocity({0, 3});
    room.frames(1);
    EXPECT_EQ(room.p->UPGround, ceiling);
    EXPECT_NEAR(room.body->velocity().y, ceiling ? 0.0f : 3.0f, 1e-4f);
  }
}

TEST(CarriableBox, ABreakStopsItOnTheBrokenLayerAndBreaksItsLamp) {
  BoxRoom room;
  room.crate->sendMessage("getpickup");
  room.crate->sendMessage("atira");
  // Still inside the half second in which a throw keeps the hit collider on, so its being off
  // below is the work of the break.
  room.frames(3);
  room.crate->sendMessage("mensagemDoInimigo");
  EXPECT_FALSE(room.hit->activeSelf());
  EXPECT_EQ(room.crate->layer(), kBrokenLayer);
  EXPECT_FLOAT_EQ(room.rb->velocity().x, 0);
  EXPECT_TRUE(room.l->noloop);
  // Just over a second after the break, enough for the lamp to be removed while the crate itself
  // remains.
  room.seconds(1.05f);
  EXPECT_EQ(room.live("visual"), 0);  // the lamp goes
  EXPECT_EQ(room.live("caixa"), 1);   // the root stays on layer 12 for its own timer
  EXPECT_EQ(room.crate->layer(), kBrokenLayer);
}

TEST(CarriableBox, WithoutLampOrHitColliderItWarnsOnceAndGoesOn) {
  // The plain rig gives the player no children and the crate no lamp or hit collider, so each
  // message meets a missing piece.
  ObjectsRig room;
  eng::GameObject* crate = room.rt.createObject("caixa");
  auto* p = crate->addComponent<pickup>();
  p->classe = 1;
  room.frames(1);
  crate->sendMessage("getpickup");  // a player without children: it stays
  EXPECT_EQ(crate->parent(), nullptr);
  crate->sendMessage("atira");
  crate->sendMessage("mensagemDoInimigo");
  // Each warning is expected exactly once after the three messages, so a missing piece neither
  // floods the log nor stays silent.
  EXPECT_EQ(room.log.count("no breakable"), 1);
  EXPECT_EQ(room.log.count("no hit collider"), 1);
  EXPECT_EQ(room.log.count("no children"), 1);
}

// ---------------------------------------------------------------- timed removal

TEST(DroppedBox, ItStaysWhileCarriedOnceItsTimeIsOut) {
  BoxRoom room;
  eng::GameObject* probe = room.rt.createObject("pe");  // a probe that always touches the floor
  // The floor's top is at y -0.5, so this point lies 0.05 inside it. The probe is not a child of
  // the crate and stays there while the crate is carried.
  probe->transform().setPosition({-3, -0.55f, 0});
  auto* t = room.crate->addComponent<TimeDestroi>();
  t->TempoParaDestruir = 0.5f;
  t->GroundPosition = &probe->transform();
  t->wathIsGround = eng::LayerMask::of(kGroundLayer);
  room.crate->sendMessage("getpickup");
  room.seconds(1);
  // Grounded and out of time are both true here, which leaves the carrying as the one thing that
  // keeps the crate.
  EXPECT_TRUE(t->Ground);
  EXPECT_LT(t->TempoParaDestruir, 0);
  EXPECT_EQ(room.live("caixa"), 1);
  room.crate->sendMessage("outpickup");
  room.rt.stepFrames(1, 0.021f);  // the first physics step after it
  EXPECT_EQ(room.live("caixa"), 0);
}

TEST(DroppedBox, ItStaysInTheAirAndGoesInTheFirstGroundedStep) {
  BoxRoom room;
  eng::GameObject* probe = room.rt.createObject("pe", room.crate);
  // The crate's collider reaches 0.3 below its centre, so the probe sits 0.02 under its bottom
  // edge and meets the floor as the crate lands.
  probe->transform().setLocalPosition({0, -0.32f, 0});
  auto* t = room.crate->addComponent<TimeDestroi>();
  t->TempoParaDestruir = 0.1f;
  t->GroundPosition = &probe->transform();
  t->wathIsGround = eng::LayerMask::of(kGroundLayer);
  room.crate->transform().setPosition({3, 3, -1.1f});
  // Twice the crate's time, so the timer has run out while the crate is still falling.
  room.seconds(0.2f);
  EXPECT_FALSE(t->Ground);
  EXPECT_EQ(room.live("caixa"), 1);
  int steps = 0;
  // The cap ends the loop if the crate never goes; the check after it then fails instead of the
  // test hanging.
  while (room.live("caixa") == 1 && steps < 200) {
    room.rt.stepFrames(1, 0.021f);
    ++steps;
    // The component goes with the crate, so it may be read only while the crate is still live.
    if (room.live("caixa") == 1) {
      EXPECT_FALSE(t->Ground);  // it goes in the step it lands
    }
  }
  EXPECT_EQ(room.live("caixa"), 0);
  // Rules out a removal in mid-air right after the timer: the crate has to spend more than ten
  // steps falling first.
  EXPECT_GT(steps, 10);
}

// ---------------------------------------------------------------- the lift

TEST(SinkingBox, ACollisorUnderItLiftsItAndOtherCollidersDoNot) {
  struct Case {
    const char* name;
    float top;  // of the collider under the pivot
    bool lifts;
  };
  // The crate's pivot is at y 0. Tops at -0.05 and 0.2 are both within reach, the second reaching
  // above the pivot. "chao2" is reached but has the wrong name, and a top at -0.4 is too far
  // below.
  for (const Case c : {Case{"colisor", -0.05f, true}, Case{"colisor", 0.2f, true}, Case{"chao2", -0.05f, false},
                       Case{"colisor", -0.4f, false}}) {
    SCOPED_TRACE(testing::Message() << c.name << " top " << c.top);
    ObjectsRig room;
    // The box is one unit high and placed by its centre, so half a unit is taken off to put its
    // top at c.top.
    eng::GameObject* under = room.box(c.name, {10, c.top - 0.5f, 0}, {1, 1});
    under->setLayer(kGroundLayer);
    eng::GameObject* crate = room.rt.createObject("caixa");
    crate->transform().setPosition({10, 0, 0});
    auto* w = crate->addComponent<wallAdjust_Objects>();
    w->layerGround = eng::LayerMask::of(kGroundLayer);
    room.frames(1);
    // The lift is a fixed 0.1 in this frame, not the depth of the overlap: a top at 0.2 gives the
    // same 0.1 as one at -0.05.
    EXPECT_NEAR(crate->transform().position().y, c.lifts ? 0.1f : 0.0f, 1e-4f);
    // The message tells of contact, not of a lift: "chao2" at -0.05 is logged without lifting,
    // while "colisor" at -0.4 is neither logged nor lifting.
    EXPECT_EQ(room.log.contains(std::string("caixa colidou com ") + c.name), c.lifts || c.top > -0.2f);
  }
}

}  // namespace
