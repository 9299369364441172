// The water passage, the fading cover over a hidden way, the arrow sign and the gear
// display.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "tests/world/persistence/persistence_rig.h"
#include "world/persistence/PassagemSecreta.h"
#include "world/persistence/chegaEngrenagem.h"
#include "world/persistence/passagem_agua.h"
#include "world/persistence/persist.h"
#include "world/persistence/placaFlecha.h"

namespace persistence_test {
namespace {

// Checks four components that react to the player, an arrow or the game controller's list of ids.
// Objects whose component looks its id up at the start are built switched off, given their id and
// then switched on, because the lookup would otherwise run without it. The tests then move the
// player or drop a body onto the trigger, step frames and read sprites, animator states and the
// list. For the water passage this id links the passage, its block and the saved list.
constexpr const char* kWaterId = "sala_secreta_agua";

// The rig is a base class, so its runtime exists before the members below are initialised with it;
// the block must also stay declared before its animator.
struct WaterTest : testing::Test, PersistenceRig {
  eng::GameObject* block = rt.createObject("cubo_agua");
  eng::Animator* blockAnimation = block->addComponent<eng::Animator>();

  WaterTest() {
    block->addComponent<eng::render::SpriteRenderer>();
    block->addComponent<eng::BoxCollider2D>();
    blockAnimation->setController("cubo_agua");
  }
  passagem_agua* passage(const char* name = "passagem_agua", float x = -47.5f) {
    eng::GameObject* go = rt.createObject(name);
    // Kept off until the id and the block's animator are set, so the component wakes with both in
    // place.
    go->setActive(false);
    go->transform().setPosition({x, 1, -1.1f});
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize({1, 2});
    c->setTrigger(true);
    auto* p = go->addComponent<passagem_agua>();
    p->id = kWaterId;
    p->cuboAnimation = blockAnimation;
    go->setActive(true);
    return p;
  }
};

TEST_F(WaterTest, ThePlayerOpensItOnceTheBlockGoesThreeSecondsLater) {
  passage();
  frames(1);
  player->transform().setPosition({-47.5f, 1, -1.1f});
  // A second collider of the player's, tagged too, touching in the same step.
  eng::GameObject* feet = body("pes", {-47.4f, 0.5f, -1.1f}, {0.3f, 0.3f}, true);
  feet->tag = "Player";
  // Player and feet touch the trigger in the same step, so the passage has to ignore the second
  // contact although it is still there when that one arrives.
  frames(1);
  EXPECT_EQ(gc->passagensSecretas, 1) << "counted once";
  EXPECT_EQ(times(kWaterId), 1);
  EXPECT_TRUE(log.contains("salvando conquista: passages 1"));
  EXPECT_TRUE(blockAnimation->isCurrentState("passagem_agua_abre"));
  EXPECT_EQ(alive("passagem_agua"), 0) << "the passage goes at once";
  // The block is still there after 2.9 s and gone 0.15 s later, which brackets the three-second
  // wait.
  seconds(2.9);
  EXPECT_EQ(alive("cubo_agua"), 1);
  seconds(0.15);
  EXPECT_EQ(alive("cubo_agua"), 0);
}

TEST_F(WaterTest, OnlyThePlayerOpensItAndAListedOneIsGoneAtStart) {
  passage();
  frames(1);
  body("caixa", {-47.5f, 1, -1.1f}, {0.5f, 0.5f}, false);
  frames(2);
  EXPECT_EQ(gc->passagensSecretas, 0);
  EXPECT_EQ(alive("passagem_agua"), 1);

  gc->persist = {kWaterId};
  // Another name and another place keep this passage apart from the first one, which is still
  // alive and had already started before the id was listed.
  passage("usada", -30);
  frames(1);
  EXPECT_EQ(alive("usada"), 0);
}

// The block carries a persistence component with the passage's id, so a used-up
// passage leaves no block that nothing could open any more.
TEST_F(WaterTest, TheBlockGoesWithThePassageOnAContinue) {
  gc->persist = {kWaterId};
  // A block of its own, because the fixture's cubo_agua carries no persistence component and would
  // stay.
  eng::GameObject* b = rt.createObject("cubo_salvo");
  b->setActive(false);
  b->addComponent<persist>()->id = kWaterId;
  b->setActive(true);
  passage();
  frames(1);
  EXPECT_EQ(alive("cubo_salvo"), 0);
  EXPECT_EQ(alive("passagem_agua"), 0);
}

struct CoverTest : testing::Test, PersistenceRig {
  eng::GameObject* go = rt.createObject("cobertura");
  eng::render::SpriteRenderer* sprite = go->addComponent<eng::render::SpriteRenderer>();
  PassagemSecreta* cover = nullptr;
  CoverTest() {
    go->transform().setPosition({-46, 2, -1.1f});
    auto* c = go->addComponent<eng::BoxCollider2D>();
    // Twelve units wide around x -46, the cover spans -52 to -40; in() puts the player at its
    // centre and out() well clear of it at -20.
    c->setSize({12, 4});
    c->setTrigger(true);
    cover = go->addComponent<PassagemSecreta>();
    cover->opacidade = sprite;
    frames(1);
  }
  void in() { player->transform().setPosition({-46, 2, -1.1f}); }
  void out() { player->transform().setPosition({-20, 2, -1.1f}); }
};

TEST_F(CoverTest, InsideItFadesOutInTwentyFiveStepsAndStaysInvisible) {
  in();
  // The entry is noticed during this frame and takes no step of the fade yet, so the counts below
  // start from here.
  frames(1);
  EXPECT_TRUE(cover->ativo);
  EXPECT_FLOAT_EQ(sprite->color.a, 1) << "the fade starts at 1";
  frames(10);
  // Ten steps of 0.04 bring the opacity from 1 to 0.6; fifteen more bring it to 0.
  EXPECT_NEAR(sprite->color.a, 1 - 10 * 0.04f, 1e-4f);
  frames(15);
  EXPECT_NEAR(sprite->color.a, 0, 1e-4f) << "after 25 steps";
  // Far more frames than the fade needs, to show that the opacity stops at 0 and that the routine
  // ends instead of idling on.
  frames(40);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_EQ(cover->routineCount("fadeoff"), 0);
}

TEST_F(CoverTest, LeavingMakesItOpaqueAtOnceAndComingBackFadesAfresh) {
  in();
  // One frame to enter and eleven steps: 1 - 11 * 0.04 = 0.56, clearly part of the way.
  frames(12);
  ASSERT_LT(sprite->color.a, 0.7f);
  out();
  frames(1);
  EXPECT_FALSE(cover->ativo);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  frames(3);
  EXPECT_FLOAT_EQ(sprite->color.a, 1) << "the fade stopped";
  in();
  // One frame for the entry and one step, hence 0.96. A fade that carried on from where it was
  // left would be far lower.
  frames(2);
  EXPECT_NEAR(sprite->color.a, 0.96f, 1e-4f) << "from 1 again";

  // Out and in within one step: one fade, from the start.
  cover->onTriggerExit2D(*player->getComponent<eng::Collider2D>());
  // The callbacks are called directly because stepping the physics could not deliver a leave and a
  // return between two frames.
  cover->onTriggerEnter2D(*player->getComponent<eng::Collider2D>());
  EXPECT_EQ(cover->routineCount("fadeoff"), 1);
  // The fade was started between frames, so this single frame is already its first step; a second
  // fade running beside it would take off 0.08.
  frames(1);
  EXPECT_NEAR(sprite->color.a, 0.96f, 1e-4f);
  // A second tagged collider coming in: still one fade.
  cover->onTriggerEnter2D(*player->getComponent<eng::Collider2D>());
  EXPECT_EQ(cover->routineCount("fadeoff"), 1);
}

TEST(ArrowSign, TheArrowMarksItAndAListedIdRemovesItAtStart) {
  PersistenceRig r;
  // The id is set before the sign is switched on, since its only lookup happens at its start.
  auto sign = [&](const char* name) {
    eng::GameObject* go = r.rt.createObject(name);
    go->setActive(false);
    go->transform().setPosition({-35, 1, -1.1f});
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    go->addComponent<eng::Animator>()->setController("placa_flecha");
    go->addComponent<placaFlecha>()->id = "sala_oeste_parede";
    go->setActive(true);
    return go;
  };
  eng::GameObject* s = sign("placa");
  r.frames(1);
  // A body of another name on the same spot, to show that touching the sign is not enough.
  r.body("bumerangue(Clone)", {-35, 1, -1.1f}, {0.3f, 0.3f}, true);
  r.frames(2);
  EXPECT_TRUE(s->getComponent<eng::Animator>()->isCurrentState("placa_flecha")) << "only the arrow";
  r.body("arrowskill(Clone)", {-35, 1, -1.1f}, {0.3f, 0.3f}, true);
  r.frames(2);
  EXPECT_TRUE(s->getComponent<eng::Animator>()->isCurrentState("placa_flecha_ok"));
  EXPECT_TRUE(r.gc->persist.empty()) << "it never lists its id";

  r.gc->persist = {"sala_oeste_parede"};
  // The id is listed only after the sign has started, so it stays even over several frames; the
  // new sign below starts with the id listed and goes.
  r.frames(5);
  EXPECT_EQ(r.alive("placa"), 1) << "it looks only at its start";
  sign("placa_nova");
  r.frames(1);
  EXPECT_EQ(r.alive("placa_nova"), 0);
}

TEST(GearDisplay, TheGearShowsEveryFrameWhileItsIdIsListed) {
  PersistenceRig r;
  eng::GameObject* display = r.rt.createObject("mostrador");
  display->setActive(false);
  eng::GameObject* gear = r.rt.createObject("engrenagem", display);
  // The gear has its own switch: turning the display on later does not show it, so only the
  // component can.
  gear->setActive(false);
  auto* c = display->addComponent<chegaEngrenagem>();
  c->id = "sala_secreta_agua";
  c->engrenagem = gear;
  display->setActive(true);
  r.frames(3);
  EXPECT_FALSE(gear->activeSelf());
  // The id stands second in the list, so the lookup has to go past the first entry.
  r.gc->persist = {"outro", "sala_secreta_agua"};
  r.frames(1);
  EXPECT_TRUE(gear->activeSelf());
  gear->setActive(false);
  r.frames(1);
  EXPECT_TRUE(gear->activeSelf()) << "switched off elsewhere, shown again the next frame";
}

}  // namespace
}  // namespace persistence_test
