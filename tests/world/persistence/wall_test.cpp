// The breakable wall in both modes: what a blow does, when its id is listed, copies of
// the same id, and the faults around its one-second delay and double hits.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "platform/Trophies.h"
#include "tests/world/persistence/persistence_rig.h"
#include "world/persistence/paredeQuebra.h"

namespace persistence_test {
namespace {

// Places breakable walls in one room, lays triggers on the attack layer over them, and steps
// frames to follow what a blow sets off. Every wall carries this one id, so the tests can count
// how often it enters gc->persist and see how that list acts on other walls with the same id.
// Walls are built in one of two modes: one breaks into rubble and lists its id after a delay, the
// other plays an animation and lists it at once. A frame is stepped before each blow so that the
// walls have started.
constexpr const char* kId = "sala_oeste_parede";

// PersistenceRig is a base, so rt exists before these initialisers run. The room has to stay first
// among them, because the other objects take it as their parent.
struct WallTest : testing::Test, PersistenceRig {
  eng::GameObject* room = rt.createObject("sala_oeste");
  eng::GameObject* model = rt.createObject("entulho", room);
  eng::GameObject* opening = rt.createObject("passagem_aberta", room);
  eng::GameObject* crack = rt.createObject("rachadura", room);
  eng::GameObject* place = rt.createObject("ponto_entulho", room);
  eng::GameObject* visual = rt.createObject("entulho_visual", room);
  eng::render::SpriteRenderer* visualSprite = visual->addComponent<eng::render::SpriteRenderer>();
  eng::Animator* visualAnimation = visual->addComponent<eng::Animator>();

  WallTest() {
    // The rubble model and the opening start switched off, so that an active copy or an open
    // passage can only come from the break.
    model->setActive(false);
    opening->setActive(false);
    place->transform().setPosition({-41, 1, -1.1f});
    visualAnimation->setController("entulho");
  }

  // A wall at x on the wall layer, its fields set before it wakes.
  paredeQuebra* wall(float x, bool animationMode = false, const char* name = "parede") {
    eng::GameObject* go = rt.createObject(name, room);
    go->setActive(false);
    go->setLayer(kWallLayer);
    go->transform().setPosition({x, 2, -1.1f});
    // The box is centred on the wall: at x = -40 it spans -40.3 to -39.7 and y 0 to 4. A strike at
    // -40.3, 0.5 wide, spans -40.55 to -40.05 and so overlaps it by 0.25.
    go->addComponent<eng::BoxCollider2D>()->setSize({0.6f, 4});
    auto* w = go->addComponent<paredeQuebra>();
    w->id = kId;
    w->soplay = animationMode;
    if (animationMode) {
      w->Animation = visualAnimation;
      w->animationName = "entulho_quebra";
      w->animationNamefinal = "entulho_quebrado";
    } else {
      // The place in the list decides the effect of a blow: the first object is copied to
      // spawnPosition, the second is switched on, the third is destroyed.
      w->Obj = {model, opening, crack};
      w->spawnPosition = {&place->transform()};
    }
    go->setActive(true);
    return w;
  }
};

TEST_F(WallTest, ABlowOpensTheSecretPassageAndListsTheIdASecondLater) {
  paredeQuebra* w = wall(-40);
  eng::BoxCollider2D* box = w->gameObject().getComponent<eng::BoxCollider2D>();
  frames(1);
  strike({-40.3f, 2, -1.1f});
  frames(1);
  EXPECT_TRUE(w->broken());
  EXPECT_EQ(gc->passagensSecretas, 1);
  EXPECT_TRUE(log.contains("salvando conquista: passages 1"));
  ASSERT_EQ(gc->ObjetosTemporarios.size(), 1u) << "one copy of the rubble, registered";
  eng::GameObject* rubble = gc->ObjetosTemporarios[0].get();
  EXPECT_EQ(rubble->name, "entulho(Clone)");
  EXPECT_TRUE(rubble->activeSelf());
  EXPECT_EQ(rubble->transform().position(), (eng::Vec3{-41, 1, -1.1f}));
  EXPECT_FALSE(model->activeSelf()) << "the model stays as it is";
  EXPECT_TRUE(opening->activeSelf());
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(log.contains("Nenhum controle de Xbox conectado!")) << "the rumble, without a pad";
  frames(1);
  EXPECT_EQ(alive("rachadura"), 0);

  // Counted with the blow's own frame this makes 1 + 1 + 52 = 54 frames, and 54 / 60 = 0.9 s.
  frames(52);  // 0.9 s after the blow
  EXPECT_FALSE(listed(kId));
  EXPECT_EQ(alive("parede"), 1);
  frames(7);  // 1.0 s
  EXPECT_EQ(times(kId), 1) << "at 1.0 s";
  frames(1);
  EXPECT_EQ(alive("parede"), 0) << "a listed wall goes at its next physics step";
}

TEST_F(WallTest, ACopyWithTheSameIdGoesAtItsNextStepOnceTheIdIsListed) {
  wall(-40);
  wall(-30, false, "copia");
  frames(1);
  strike({-40.3f, 2, -1.1f});
  frames(1);
  seconds(0.9);
  EXPECT_EQ(alive("copia"), 1) << "re-entered within the delay, the copy is still there";
  seconds(0.1);
  // The 54 + 6 frames above reach the full second; these two give the copy a physics step after
  // the listing.
  frames(2);
  EXPECT_EQ(alive("copia"), 0);
}

TEST_F(WallTest, TwoWallsWithOneIdCountTwiceAndTwoBlowsInOneStepOnce) {
  wall(-40);
  wall(-20, false, "outra");
  frames(1);
  strike({-40.3f, 2, -1.1f}, "hitSoco");
  // Spans x -40.15 to -39.65, so it meets the first wall in the same step as the other blow.
  strike({-39.9f, 2.5f, -1.1f}, "hitEspada");
  frames(1);
  EXPECT_EQ(gc->passagensSecretas, 1) << "two colliders in one step: one wall, one count";
  EXPECT_EQ(gc->ObjetosTemporarios.size(), 1u);
  strike({-20, 2, -1.1f});
  frames(1);
  EXPECT_EQ(gc->passagensSecretas, 2) << "a second secret passage counts, whatever its id";
  seconds(1.1);
  EXPECT_EQ(times(kId), 2) << "each lists it: an id may stand twice";
}

// Its room left within the second: the id is listed then, so that the wall does not
// come back on a continue to be broken and counted again.
TEST_F(WallTest, ARoomSwitchedOffWithinTheDelayListsTheIdThen) {
  wall(-40);
  frames(1);
  strike({-40.3f, 2, -1.1f});
  frames(1);
  seconds(0.5);
  EXPECT_FALSE(listed(kId));
  // The check below follows without a frame between, so the listing has to happen inside this
  // call.
  room->setActive(false);
  EXPECT_EQ(times(kId), 1);
  room->setActive(true);
  // Runs past the half second that was left of the delay, which would show a second listing.
  seconds(1);
  EXPECT_EQ(times(kId), 1) << "listed once";
}

TEST_F(WallTest, InAnimationModeTheWallGoesTheBreakPlaysAndTheIdIsListedAtOnce) {
  // A Ref and not a plain pointer, because the blow destroys the wall and the test still asks
  // afterwards whether it is gone.
  eng::Ref<paredeQuebra> w = wall(-45, true);
  frames(1);
  strike({-45.3f, 2, -1.1f}, "hitSoco");
  strike({-44.8f, 2.5f, -1.1f}, "hitEspada");  // two blows in one step
  frames(1);
  EXPECT_TRUE(visualAnimation->isCurrentState("entulho_quebra"));
  EXPECT_EQ(times(kId), 1);
  EXPECT_EQ(gc->passagensSecretas, 0) << "not a secret passage";
  EXPECT_FALSE(w);
  seconds(1.5);
  EXPECT_EQ(times(kId), 1) << "listed once";

  // A copy made with the id listed shows the broken state and stops colliding.
  paredeQuebra* copy = wall(-45, true, "quebrada");
  frames(1);
  EXPECT_TRUE(visualAnimation->isCurrentState("entulho_quebrado"));
  EXPECT_FALSE(copy->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(alive("quebrada"), 1) << "it stays";
  // Switched on again by hand, to tell a wall that disables its box at each step from one that
  // does so once.
  copy->gameObject().getComponent<eng::BoxCollider2D>()->setEnabled(true);
  frames(2);
  EXPECT_FALSE(copy->gameObject().getComponent<eng::BoxCollider2D>()->enabled()) << "every step";
}

TEST_F(WallTest, OnlyTheAttackLayerBreaksIt) {
  paredeQuebra* w = wall(-40);
  frames(1);
  // A trigger where a blow would land, but left on its default layer, so the layer is what keeps
  // the wall whole.
  body("pedra", {-40.3f, 2, -1.1f}, {0.5f, 0.5f}, true);
  player->transform().setPosition({-40.3f, 2, -1.1f});
  frames(2);
  EXPECT_FALSE(w->broken());
  EXPECT_EQ(gc->passagensSecretas, 0);
}

}  // namespace
}  // namespace persistence_test
