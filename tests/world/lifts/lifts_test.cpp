// Lifts: when a ride starts (stop, input, dash, state, rooms, what is faced) and how
// long it holds; the re-alignment at a room entry; the panel's repair; the pressure
// button with two riders and a box.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator_controller.h"
#include "platform/Trophies.h"
#include "tests/world/rooms/rooms_rig.h"
#include "world/lifts/caixaElevador.h"
#include "world/lifts/elevador.h"
#include "world/lifts/elevador_unlock.h"
#include "world/persistence/chegaEngrenagem.h"

namespace rooms_test {
namespace {

// These states have no parameters or transitions, so the tests place the lift with play() and read
// back a stop or a ride by the name of the current state.
constexpr const char* kLiftStates =
    R"({"states":[{"name":"elevador_idle_down"},{"name":"elevador_idle_up"},{"name":"elevador_up"},
                  {"name":"elevador_down"},{"name":"elevador_down_unlock"}]})";
constexpr const char* kButtonStates = R"({"states":[{"name":"button_up"},{"name":"button_down"}]})";
// The two triggers have no transition that could consume them, so getBool still shows which one
// was set after the button has acted.
constexpr const char* kPlatformStates =
    R"({"parameters":[{"name":"up","type":"trigger"},{"name":"down","type":"trigger"}],
        "states":[{"name":"baixo"},{"name":"cima"}]})";
// The ids the recorder must hold after a panel repair and after a box press.
constexpr int kPanelTrophy = 38;
constexpr int kBoxTrophy = 1;

// A lift wired to its two rooms, its door blocker and the gear display. It begins on the lower
// floor (sala1 on, sala2 off) with the gear hidden, and the tests change only what they need from
// there.
struct LiftRig : RoomsRig {
  elevador* lift = nullptr;
  eng::Animator* liftAnim = nullptr;
  eng::GameObject* sala1 = nullptr;
  eng::GameObject* sala2 = nullptr;
  eng::GameObject* colisor = nullptr;
  eng::GameObject* gear = nullptr;
  chegaEngrenagem* display = nullptr;

  LiftRig() {
    eng::GameObject* go = rt.createObject("elevador");
    go->transform().setPosition({0.35f, 0.5f, kBackZ});
    eng::GameObject* sensor = rt.createObject("sensor", go);
    sensor->setLayer(player_test::kInteractableLayer);
    sensor->transform().setLocalPosition({0, 0.2f, 0});
    auto* box = sensor->addComponent<eng::BoxCollider>();
    // Centred on x 0.35 and one unit wide, the sensor spans x -0.15 to 0.85. That covers x 0,
    // where the tests put the player back.
    box->setSize({1.0f, 0.2f, 1});
    box->setTrigger(true);
    liftAnim = go->addComponent<eng::Animator>();
    liftAnim->setController(eng::AnimatorController::fromJson(kLiftStates, "lift_test"));
    lift = go->addComponent<elevador>();
    lift->elevadorAnimation = liftAnim;
    lift->BalaoAnimation = balao->getComponent<eng::Animator>();
    // Seconds a ride holds the CUTSCENE state; the waits in the ride tests are chosen around this
    // 2.
    lift->tempo = 2;
    sala1 = rt.createObject("sala_baixo");
    sala2 = rt.createObject("sala_cima");
    sala2->setActive(false);
    lift->sala1 = sala1;
    lift->sala2 = sala2;
    colisor = rt.createObject("porta_elevador");
    lift->colisor = colisor;
    eng::GameObject* d = rt.createObject("engrenagem_display");
    display = d->addComponent<chegaEngrenagem>();
    // Must equal the id that a repaired panel adds to gc->persist, because the repair test expects
    // the gear to appear through this shared id.
    display->id = "1111111111panelelevador";
    gear = rt.createObject("engrenagem", d);
    // A hidden gear means a locked lift to the room-entry check, so tests that need a working lift
    // there switch it on first.
    gear->setActive(false);
    display->engrenagem = gear;
    lift->chegaEngrenagem = display;
    settle();
  }
  // Faces the lift in free play until the balloon is up.
  void face() {
    gc->CurrentState = GameState::GAMEPLAY;
    frames(2);
  }
  // Only the vertical axis is pushed; the horizontal part stays 0 so that the input does not walk
  // the player away from the lift.
  void input(float v) { pc->movementInput = {0, v}; }
};

// Each row gets a fresh rig. Three rows ride; each of the other six differs from the first row in
// exactly one value, so a refusal can be put down to that value alone.
TEST(LiftTable, ARideStartsOnlyWhenEverythingAgrees) {
  struct Case {
    const char* what;
    // The state played before the lift is faced, which sets the floor it waits on.
    const char* stop;
    float v;
    bool dash;
    GameState state;
    // Whether sala1 and sala2 are active; with both off there is no ride.
    bool lowerOn, upperOn;
    // False moves the lift out of reach and raises the balloon through another trigger.
    bool faced;
    const char* ride;  // the clip that plays, or null
  };
  const GameState G = GameState::GAMEPLAY;
  const Case cases[] = {
      {"up at the lower stop", "elevador_idle_down", 1, false, G, true, false, true, "elevador_up"},
      {"a half push counts", "elevador_idle_down", 0.5f, false, G, true, false, true, "elevador_up"},
      {"up at the upper stop", "elevador_idle_up", 1, false, G, true, false, true, nullptr},
      {"down at the upper stop", "elevador_idle_up", -1, false, G, false, true, true, "elevador_down"},
      {"down at the lower stop", "elevador_idle_down", -1, false, G, true, false, true, nullptr},
      {"while a dash runs", "elevador_idle_down", 1, true, G, true, false, true, nullptr},
      {"outside free play", "elevador_idle_down", 1, false, GameState::CUTSCENE, true, false, true, nullptr},
      {"neither room on", "elevador_idle_down", 1, false, G, false, false, true, nullptr},
      {"something else faced, balloon up", "elevador_idle_down", 1, false, G, true, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LiftRig r;
    r.liftAnim->play(c.stop);
    r.sala1->setActive(c.lowerOn);
    r.sala2->setActive(c.upperOn);
    if (!c.faced) {
      // At x 30 the lift cannot be faced, while the other trigger still brings the balloon up. The
      // row thus shows that a visible balloon is not enough to start a ride.
      r.lift->transform().setPosition({30, 0.5f, kBackZ});
      r.walkTrigger("gatilho", kBackZ, "balao_mapdown");
    }
    r.face();
    ASSERT_TRUE(r.balao->activeSelf()) << "the balloon is up";
    // Dash and state are set only after facing: face() itself writes GAMEPLAY and would overwrite
    // a CUTSCENE set earlier, and the balloon must be up before the refusal means anything.
    r.pc->dashactive = c.dash;
    r.gc->CurrentState = c.state;
    r.input(c.v);
    if (c.state != G) r.pc->v = c.v;  // outside free play the player reads no input
    r.frames(2);
    // A refused ride must leave everything as it was: the stop, the row's own game state and the
    // door blocker.
    if (!c.ride) {
      EXPECT_TRUE(r.liftAnim->isCurrentState(c.stop));
      EXPECT_FALSE(r.lift->riding());
      EXPECT_EQ(r.gc->CurrentState, c.state);
      EXPECT_TRUE(r.colisor->activeSelf());
      continue;
    }
    EXPECT_TRUE(r.liftAnim->isCurrentState(c.ride));
    EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
    EXPECT_FALSE(r.balao->activeSelf());
    EXPECT_FALSE(r.colisor->activeSelf());
    EXPECT_TRUE(r.log.contains(c.v > 0 ? "elevador up" : "elevador down"));
    // The push ends before the wait, so that the hand-back is not followed at once by new input.
    r.input(0);
    // The two waits bracket tempo: after 1.9 s the 2 s are not over, after 1.9 + 0.15 = 2.05 s
    // they are. The two frames run since the push add a little to both.
    r.seconds(1.9);
    EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE) << "held for tempo";
    r.seconds(0.15);
    EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_TRUE(r.colisor->activeSelf());
  }
}

// A new rig for each TEST_F; the members of LiftRig are used directly by name.
struct Lift : testing::Test, LiftRig {};

// The hint follows the stop, and up() is then called directly, without input, to look at what a
// ride clears on the player.
TEST_F(Lift, TheRideDropsTheChargeAndTheShieldAndFacingShowsTheHint) {
  eng::Animator* hint = balao->getComponent<eng::Animator>();
  liftAnim->play("elevador_idle_down");
  face();
  EXPECT_TRUE(hint->isCurrentState("balao_mapup"));
  liftAnim->play("elevador_idle_up");
  // The player has not moved: the hint has to change while the same lift stays faced.
  frames(2);
  EXPECT_TRUE(hint->isCurrentState("balao_mapdown"));
  liftAnim->play("elevador_idle_down");
  frames(1);
  eng::GameObject* fx = rt.createObject("fxdash", player);
  pc->fxdash = fx;
  // A charge, its effect object and the shield are all set beforehand, so the checks after up()
  // can pass only if the ride clears them.
  pc->dashTime = 1;
  anim->setBool("escudo", true);
  pc->setEnabled(false);  // the stance is the player's own business otherwise
  lift->up();
  EXPECT_FLOAT_EQ(pc->dashTime, 0);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_FALSE(anim->getBool("escudo"));
}

// Half of the 2 s ride has passed when the lift is switched off, so its own timed ending cannot be
// what restores free play.
TEST_F(Lift, ALiftSwitchedOffMidRideHandsBack) {
  liftAnim->play("elevador_idle_down");
  face();
  input(1);
  frames(2);
  ASSERT_TRUE(lift->riding());
  input(0);
  seconds(1);
  // No frame runs between this call and the checks, so the state and the door blocker must be
  // restored within the switch-off itself.
  lift->gameObject().setActive(false);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(colisor->activeSelf());
  EXPECT_EQ(log.count("the ride ended with its lift"), 1);
}

// Unlike the ride table, all rows share one rig, so each sets gear, clip and height anew. The
// height is compared with 22: 22.5 gives the upper stop, 21 the lower one.
TEST_F(Lift, ARoomEntryReAlignsAWorkingLiftWithThePlayer) {
  struct Case {
    const char* what;
    bool gear;
    const char* before;
    float y;
    const char* after;
  };
  const Case cases[] = {
      {"above 22: the upper stop", true, "elevador_idle_down", 22.5f, "elevador_idle_up"},
      {"below: the lower stop", true, "elevador_idle_up", 21, "elevador_idle_down"},
      {"riding up: left alone", true, "elevador_up", 21, "elevador_up"},
      {"riding down: left alone", true, "elevador_down", 22.5f, "elevador_down"},
      {"locked (gear hidden): left alone", false, "elevador_idle_down", 22.5f, "elevador_idle_down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The display is off so that it cannot change the gear the row has just set.
    display->setEnabled(false);
    gear->setActive(c.gear);
    liftAnim->play(c.before);
    player->transform().setPosition({px(), c.y, kBackZ});
    // The method is reached by its name as a string; renaming it in the class would not fail to
    // compile here.
    lift->gameObject().sendMessage("checa");
    // The clip must not change in the call itself, only after the short wait that the two frames
    // below outlast.
    EXPECT_TRUE(liftAnim->isCurrentState(c.before)) << "0.03 s later";
    frames(2);
    EXPECT_TRUE(liftAnim->isCurrentState(c.after));
    // Back to the starting spot, so that no row begins at the height of the last one.
    player->transform().setPosition({0, 0.5f, kBackZ});
  }
}

// ---------------------------------------------------------------- panel

struct Panel : testing::Test, LiftRig {
  elevador_unlock* panel = nullptr;
  eng::Animator* panelAnim = nullptr;
  Mirvex::Playstation::UnlockRecorder trophies;
  Panel() {
    // The tests set quests[1] to give the player the crank; it starts out missing.
    gc->quests = {false, false};
    eng::GameObject* go = rt.createObject("painel_elevador");
    go->transform().setPosition({6, 0.5f, kBackZ});
    go->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    panelAnim = rt.createObject("painel", go)->addComponent<eng::Animator>();
    panelAnim->setController(eng::AnimatorController::fromJson(kButtonStates, "panel_test"));
    // Off until a repair, so an enabled animator later proves that the touch was accepted.
    panelAnim->setEnabled(false);
    panel = go->addComponent<elevador_unlock>();
    panel->elevador = lift;
    panel->panelAnimation = panelAnim;
    display->setEnabled(true);
    // The lift waits at the lower stop, the clip that must hold until the repair unlocks it.
    liftAnim->play("elevador_idle_down");
    frames(1);
  }
  // Moves the player straight onto the panel at its present height, then gives the trigger two
  // frames to notice.
  void touch() {
    player->transform().setPosition({6, py(), kBackZ});
    frames(2);
  }
  // Needed before a second touch, so that the player comes onto the trigger anew.
  void leave() {
    player->transform().setPosition({0, py(), kBackZ});
    frames(2);
  }
};

// A touch without the crank must use nothing up: with quests[1] set, the same panel accepts the
// next one.
TEST_F(Panel, WithoutTheCrankATouchDoesNothingAndThePanelStaysUsable) {
  touch();
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(panelAnim->enabled());
  EXPECT_TRUE(trophies.ids().empty());
  leave();
  gc->quests[1] = true;
  touch();
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "the crank found, the same panel works";
}

TEST_F(Panel, TheRepairTakesSevenSecondsListsTheIdAndShowsTheGear) {
  // Copied now, because the panel is gone by the time the test ends.
  const std::string id = panel->id;
  gc->quests[1] = true;
  touch();
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(panelAnim->enabled());
  // With its collider off, the panel cannot be touched again while the repair runs.
  EXPECT_FALSE(panel->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(trophies.ids(), std::vector<int>{kPanelTrophy});
  // Time since the touch runs 4.9, 5.05, 6.9, 7.05 s, one check just before and one just after
  // both the 5 s unlock and the 7 s hand-back.
  seconds(4.9);
  EXPECT_TRUE(liftAnim->isCurrentState("elevador_idle_down"));
  seconds(0.15);
  EXPECT_TRUE(liftAnim->isCurrentState("elevador_down_unlock")) << "at 5 s";
  EXPECT_TRUE(log.contains("unlock elevador"));
  seconds(1.85);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(gear->activeSelf());
  seconds(0.15);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY) << "at 7 s";
  // Listed exactly once; a second entry would fail as well as none.
  EXPECT_EQ(std::count(gc->persist.begin(), gc->persist.end(), id), 1);
  frames(2);
  EXPECT_FALSE(rt.find("painel_elevador")) << "the next frame removes the panel";
  EXPECT_TRUE(gear->activeSelf()) << "the gear display shares the panel's id";
}

// Three of the seven seconds have run, so the lift is not yet unlocked and no id may be listed.
TEST_F(Panel, APanelSwitchedOffMidRepairHandsBackAndStaysUsable) {
  gc->quests[1] = true;
  touch();
  seconds(3);
  panel->gameObject().setActive(false);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(log.count("the repair ended with its panel"), 1);
  EXPECT_TRUE(gc->persist.empty());
  // The player steps away while the panel is off, so switching it on again does not find the
  // player already there.
  leave();
  panel->gameObject().setActive(true);
  touch();
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "a second touch repairs it";
}

// ---------------------------------------------------------------- button

struct Button : testing::Test, RoomsRig {
  caixaElevador* button = nullptr;
  eng::Animator* buttonAnim = nullptr;
  eng::Animator* platform = nullptr;
  Mirvex::Playstation::UnlockRecorder trophies;
  Button() {
    settle();
    eng::GameObject* go = rt.createObject("botao_pressao");
    go->transform().setPosition({4, 0.1f, kBackZ});
    go->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    // At x 4 the button spans 2.5 to 5.5, wide enough for the box at 3 and the player at 5 to
    // stand on it without touching each other.
    go->getComponent<eng::BoxCollider2D>()->setSize({3, 0.4f});
    buttonAnim = go->addComponent<eng::Animator>();
    buttonAnim->setController(eng::AnimatorController::fromJson(kButtonStates, "button_test"));
    platform = rt.createObject("plataforma_elevador")->addComponent<eng::Animator>();
    platform->setController(eng::AnimatorController::fromJson(kPlatformStates, "platform_test"));
    button = go->addComponent<caixaElevador>();
    button->buttonAnimation = buttonAnim;
    button->Elevador = platform;
    frames(1);
  }
  // A loose box with its own body. Its centre at 0.25 and height of 0.5 put its underside at y 0,
  // low enough to overlap the button.
  eng::GameObject* box(float x) {
    eng::GameObject* b = rt.createObject("caixa");
    b->tag = "box";
    b->transform().setPosition({x, 0.25f, kBackZ});
    b->addComponent<eng::Rigidbody2D>();
    b->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 0.5f});
    return b;
  }
  // Moves an object sideways at once, keeping its height.
  void put(eng::GameObject* go, float x) {
    go->transform().setPosition({x, go->transform().position().y, kBackZ});
  }
};

// Each trigger must also clear its opposite, or the platform would be told to go up and down
// together.
TEST_F(Button, ThePlayerPressesItAndLeavingReleasesIt) {
  put(player, 4);
  frames(1);
  EXPECT_TRUE(buttonAnim->isCurrentState("button_down"));
  EXPECT_TRUE(platform->getBool("up")) << "the platform lift's trigger";
  EXPECT_FALSE(platform->getBool("down"));
  EXPECT_TRUE(trophies.ids().empty()) << "only a box calls the hook";
  put(player, -3);
  frames(1);
  EXPECT_TRUE(buttonAnim->isCurrentState("button_up"));
  EXPECT_TRUE(platform->getBool("down"));
  EXPECT_FALSE(platform->getBool("up"));
  // Further frames with no rider must not press it again.
  frames(3);
  EXPECT_TRUE(buttonAnim->isCurrentState("button_up")) << "nothing on it";
  EXPECT_TRUE(button->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
}

// The box presses first and earns one unlock. The player joins without another, then leaves: the
// button comes up although the box is still there, and the box's next contact presses it and
// reports a second unlock.
TEST_F(Button, TwoRidersOneLeavingReleasesForAFrameThenTheOtherPressesAgain) {
  eng::GameObject* b = box(3);
  frames(10);
  EXPECT_TRUE(buttonAnim->isCurrentState("button_down"));
  EXPECT_EQ(trophies.ids(), std::vector<int>{kBoxTrophy});
  put(player, 5);
  frames(2);
  EXPECT_EQ(trophies.ids(), std::vector<int>{kBoxTrophy}) << "the player on a pressed button calls no hook";
  put(player, -3);
  frames(1);
  EXPECT_TRUE(buttonAnim->isCurrentState("button_up")) << "released for a frame";
  bool pressedAgain = false;
  // Stops at the first frame that shows the button down, and gives the box at most four frames to
  // press it.
  for (int i = 0; i < 4 && !pressedAgain; ++i) {
    frames(1);
    pressedAgain = buttonAnim->isCurrentState("button_down");
  }
  EXPECT_TRUE(pressedAgain) << "the box still on it presses anew";
  EXPECT_EQ(trophies.ids(), (std::vector<int>{kBoxTrophy, kBoxTrophy})) << "the hook on every box contact";
  (void)b;
}

}  // namespace
}  // namespace rooms_test
