// Walks between the depth planes: the walk table, the shield, one walk at a time, the
// plane check at room entry, the rendering and the minimap page, and the walk triggers
// under real input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "tests/world/rooms/rooms_rig.h"

namespace rooms_test {
namespace {

// Moves the player between two depth planes and checks what a walk changes on the way: z and x,
// the game state, the colliders of both planes, the sorting layers and the minimap pages. A walk
// starts from a routine of the walker or from a message to a trigger, where "tras" leads to the
// front plane and "frente" to the back. Whether one runs is static state of mapTransissao, shared
// by all walkers, so a test ends one walk with untilWalked() before it starts the next. The
// fixture settles the rig first.
struct PlaneWalk : testing::Test, RoomsRig {
  eng::render::SpriteRenderer* sprite = player->getComponent<eng::render::SpriteRenderer>();
  PlaneWalk() { settle(); }
};

// Each row builds a rig of its own, so no row inherits the plane, colliders or game state that the
// one before left.
TEST(PlaneWalkTable, StartPlaneMessageAndAnimatorState) {
  struct Case {
    const char* what;
    float from;
    const char* message;
    // The animator state played just before the message; it decides whether "tras" is accepted on
    // the back plane.
    const char* state;
    bool walks;
    float to;
    int steps;  // physics steps to arrive, about
  };
  // The 41 steps come from the distance: 12 units / 15 per second = 0.8 s, about 40 physics steps
  // of 0.02 s, and one more to arrive. A walk towards the plane the player already stands on needs
  // just that last one.
  const Case cases[] = {
      {"down at idle on the back plane: to the front", kBackZ, "tras", "idle", true, kFrontZ, 41},
      {"down while running: refused", kBackZ, "tras", "run", false, kBackZ, 0},
      {"up while running on the front plane: to the back", kFrontZ, "frente", "run", true, kBackZ, 41},
      {"up at idle on the front plane: to the back", kFrontZ, "frente", "idle", true, kBackZ, 41},
      {"up on the back plane already: ends at the next step", kBackZ, "frente", "idle", true, kBackZ, 1},
      {"down on the front plane already: ends at the next step", kFrontZ, "tras", "idle", true, kFrontZ, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomsRig r;
    r.settle();
    r.placeAt(c.from);
    mapGatilho* t = r.walkTrigger("gatilho", c.from, "balao_mapdown");
    r.frames(1);
    // Played after the frame, so that the message finds this state and not one the frame might
    // have led to.
    r.anim->play(c.state);
    r.gc->CurrentState = GameState::GAMEPLAY;
    // A marker value: an accepted walk overwrites it with the trigger's x, a refused one leaves
    // it.
    r.walker->pontoX = 99;
    t->gameObject().sendMessage(c.message);
    if (!c.walks) {
      EXPECT_FALSE(mapTransissao::walking());
      EXPECT_FLOAT_EQ(r.walker->pontoX, 99) << "a refused walk leaves the start point";
      // Half a second is enough to show movement, since a real walk would cover 7.5 units in it.
      r.frames(30);
      EXPECT_EQ(r.pz(), c.from);
      continue;
    }
    EXPECT_FLOAT_EQ(r.walker->pontoX, 0.35f) << "the walk starts from the trigger's x";
    int steps = 0;
    bool heldEveryStep = true;
    // The limit of 180 frames, 3 s, turns a walk that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 180 && mapTransissao::walking(); ++i) {
      // Put back before each frame, so that CUTSCENE seen afterwards must have been written during
      // that frame.
      r.gc->CurrentState = GameState::GAMEPLAY;
      const float before = eng::Time::fixedTime;
      r.frames(1);
      // Frames and physics steps do not coincide: a frame may hold no step at all. The steps are
      // therefore counted from the advance of fixedTime, rounded because the float division is not
      // exact.
      const long taken = std::lround((eng::Time::fixedTime - before) / eng::Time::fixedDeltaTime);
      steps += static_cast<int>(taken);
      // Frames without a step have nothing to write, and the frame that ends the walk has already
      // returned the state to GAMEPLAY; both are left out.
      if (taken > 0 && mapTransissao::walking() && r.gc->CurrentState != GameState::CUTSCENE) heldEveryStep = false;
    }
    EXPECT_FALSE(mapTransissao::walking());
    EXPECT_TRUE(heldEveryStep) << "each step of the walk writes CUTSCENE";
    EXPECT_NEAR(steps, c.steps, 1) << "12 units at 15 a second: about 0.8 s";
    EXPECT_EQ(r.pz(), c.to) << "snapped to the plane exactly";
    EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_TRUE(r.anim->isCurrentState("idle"));
    const bool onFront = c.to == kFrontZ;
    EXPECT_EQ(r.frontLedge->enabled(), onFront) << "the other plane's colliders are off";
    EXPECT_EQ(r.backLedge->enabled(), !onFront);
  }
}

TEST_F(PlaneWalk, TheRenderingSwitchesBeforeTheWalkEnds) {
  walker->startRoutine("tras");
  EXPECT_NE(sprite->sortingLayerName, "frente");
  frames(1);  // 0.017 s
  EXPECT_EQ(sprite->sortingLayerName, "frente") << "0.01 s after the start";
  EXPECT_TRUE(mapTransissao::walking());
  untilWalked();

  walker->startRoutine("frente");
  // The two waits bracket the switch: 0.08 s falls before the 0.1 s mark and 0.08 + 0.04 = 0.12 s
  // after it, both well within the 0.8 s walk.
  seconds(0.08);
  EXPECT_EQ(sprite->sortingLayerName, "frente");
  seconds(0.04);
  EXPECT_EQ(sprite->sortingLayerName, "Defaut") << "0.1 s after the start";
  EXPECT_TRUE(mapTransissao::walking());
}

TEST_F(PlaneWalk, TheWalkEasesTheXTowardsTheTriggerAndCancelsTheDashCharge) {
  // Set by hand, since a walk started directly on the walker has no trigger to supply the x.
  walker->pontoX = 2;
  pc->dashTime = 1.5f;
  eng::GameObject* fx = rt.createObject("fxdash", player);
  pc->fxdash = fx;
  // The dash and sound checks below run before any frame, so these effects belong to the start
  // call itself.
  walker->startRoutine("tras");
  EXPECT_FLOAT_EQ(pc->dashTime, 0);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(audio->sFX->clip(), "fx2") << "SoundFX[2]";
  const float x0 = px();
  frames(3);
  EXPECT_GT(px(), x0);
  EXPECT_LT(px(), 2);
  untilWalked();
  // Each step leaves four fifths of the distance, and 0.8 to the 40th power is about 0.00013, far
  // below the tolerance.
  EXPECT_NEAR(px(), 2, 0.05f) << "after 40 steps of a fifth of the way, all but nothing is left";
}

TEST_F(PlaneWalk, OnlyTheWalkBackEndsTheShieldStance) {
  pc->setEnabled(false);  // the stance is the player's own business otherwise
  pc->escudo = true;
  // The field and the animator flag are set together because the walk back has to clear both.
  anim->setBool("escudo", true);
  walker->startRoutine("tras");
  untilWalked();
  EXPECT_TRUE(pc->escudo) << "walking to the front keeps it";
  EXPECT_TRUE(anim->getBool("escudo"));
  walker->startRoutine("frente");
  frames(2);
  EXPECT_FALSE(pc->escudo) << "walking to the back ends it as the walk starts";
  EXPECT_FALSE(anim->getBool("escudo"));
  untilWalked();
  EXPECT_EQ(pz(), kBackZ);
}

// Both flags at once would pull z both ways and hold CUTSCENE for ever.
TEST_F(PlaneWalk, ASecondWalkIsRefusedWhileOneRuns) {
  mapGatilho* t = walkTrigger("gatilho", kBackZ, "balao_mapdown");
  frames(1);
  walker->startRoutine("tras");
  // Differs from the trigger's own x of 0.35, so the check below would notice if the refused
  // message wrote its start point.
  walker->pontoX = 0;
  frames(5);
  walker->startRoutine("frente");
  EXPECT_TRUE(log.contains("a plane walk runs; 'frente' is refused"));
  // The same refusal by the other way in: the trigger has to leave pontoX alone as well as start
  // nothing.
  t->gameObject().sendMessage("frente");
  EXPECT_FLOAT_EQ(walker->pontoX, 0) << "the running walk keeps its start point";
  EXPECT_FALSE(mapTransissao::up);
  untilWalked();
  EXPECT_EQ(pz(), kFrontZ);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  frames(10);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY) << "nothing holds the player afterwards";
}

TEST_F(PlaneWalk, AWalkerRemovedMidWalkLeavesNoWalkRunning) {
  walker->startRoutine("tras");
  frames(3);
  // The walk flags are static and outlive the walker. Unless its removal clears them, walking()
  // stays true and every later start is refused.
  eng::destroy(walkerObject);
  frames(1);
  EXPECT_FALSE(mapTransissao::walking()) << "later walkers are not refused for ever";
}

TEST_F(PlaneWalk, TheRoomCheckSwitchesTheCollidersOfThePlaneThePlayerStandsOn) {
  struct Case {
    float z;
    bool backOn, frontOn;
    const char* line;
  };
  // The last row, z = -5, lies on neither plane: both ledges stay on and no plane is named in the
  // log.
  for (const Case& c : {Case{kBackZ, true, false, "player esta no mapa tras"},
                        Case{kFrontZ, false, true, "player esta no mapa frente"}, Case{-5, true, true, nullptr}}) {
    SCOPED_TRACE(c.z);
    // Both ledges are switched on for each row, so one found off was switched off by this row's
    // check.
    backLedge->setEnabled(true);
    frontLedge->setEnabled(true);
    log.clear();
    placeAt(c.z);
    walker->startRoutine("salacheck");
    EXPECT_EQ(backLedge->enabled(), c.backOn);
    EXPECT_EQ(frontLedge->enabled(), c.frontOn);
    EXPECT_TRUE(log.contains("checando colisao mapaB e mapaA"));
    if (c.line) {
      EXPECT_TRUE(log.contains(c.line));
    }
    EXPECT_EQ(walker->routineCount("salacheck"), 1) << "it lasts a second";
    // Outlasts the routine's one second, so the next row starts with none running.
    seconds(1.05);
    EXPECT_EQ(walker->routineCount("salacheck"), 0);
  }
  // Switched-off parts of a plane are left alone and not listed.
  eng::GameObject* hidden = rt.createObject("oculto", front);
  auto* hiddenCollider = hidden->addComponent<eng::BoxCollider2D>();
  hidden->setActive(false);
  // The check on the back plane disables the front's colliders; this one, still enabled
  // afterwards, proves that it was not reached.
  hiddenCollider->setEnabled(true);
  placeAt(kBackZ);
  walker->startRoutine("salacheck");
  EXPECT_TRUE(hiddenCollider->enabled());
  // One entry is the ledge alone; the hidden collider would have made it two.
  EXPECT_EQ(walker->childrenFrente.size(), 1u);
  EXPECT_EQ(walker->childrenTras.size(), 1u);
}

TEST_F(PlaneWalk, TheRenderingFollowsThePlaneAndACarriedBoxOfTheFirstClass) {
  eng::GameObject* pages[2] = {rt.createObject("pagina_tras"), rt.createObject("pagina_frente")};
  // The order matters: index 0 is the page shown for the back plane, index 1 the one for the
  // front.
  gc->tilemaps = {pages[0], pages[1]};
  eng::GameObject* holder = rt.createObject("caixa", player);
  auto* holderSprite = holder->addComponent<eng::render::SpriteRenderer>();
  auto* box = rt.createObject("caixote", holder)->addComponent<eng::render::SpriteRenderer>();
  walker->ObjCaixa = holder;
  walker->start();  // takes the references again, as at its start

  for (float pose : {1.0f, 0.0f}) {
    SCOPED_TRACE(pose);
    pc->posedecombate = pose;
    // Given the layer opposite to the one the call would set, so that a box which follows and one
    // left alone end up different. The same is done before rendertras().
    box->sortingLayerName = "Default";
    walker->renderfrente();
    EXPECT_EQ(sprite->sortingLayerName, "frente");
    EXPECT_EQ(box->sortingLayerName, pose == 1 ? "frente" : "Default") << "only a box of class 1 follows";
    EXPECT_EQ(holderSprite->sortingLayerName, "Default") << "the holder's own sprite is not the box";
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf()) << "the front page of the minimap";
    box->sortingLayerName = "frente";
    walker->rendertras();
    EXPECT_EQ(sprite->sortingLayerName, "Defaut");
    EXPECT_EQ(box->sortingLayerName, pose == 1 ? "Default" : "frente");
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());
  }
}

// The trigger under real input: faced, it shows its hint; down at idle walks to the
// front plane, where another trigger's up walks back.
TEST_F(PlaneWalk, WalkTriggersAnswerTheInteractionRayAndTheVerticalInput) {
  mapGatilho* down = walkTrigger("gatilho_tras", kBackZ, "balao_mapdown");
  mapGatilho* up = walkTrigger("gatilho_frente", kFrontZ, "balao_mapup");
  eng::Animator* hint = balao->getComponent<eng::Animator>();
  frames(2);
  EXPECT_TRUE(balao->activeSelf());
  EXPECT_TRUE(hint->isCurrentState("balao_mapdown"));
  EXPECT_EQ(pc->objeto.get(), &down->gameObject());

  // The key is held over four frames, about 0.07 s, so the walk it starts is still running when it
  // is released.
  press("<Keyboard>/downArrow");
  frames(4);
  release("<Keyboard>/downArrow");
  EXPECT_TRUE(mapTransissao::down);
  untilWalked();
  EXPECT_EQ(pz(), kFrontZ);
  frames(2);
  EXPECT_TRUE(hint->isCurrentState("balao_mapup")) << "on the front plane the ray meets the other trigger";
  EXPECT_EQ(pc->objeto.get(), &up->gameObject());

  press("<Keyboard>/upArrow");
  frames(4);
  release("<Keyboard>/upArrow");
  untilWalked();
  EXPECT_EQ(pz(), kBackZ);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace rooms_test
