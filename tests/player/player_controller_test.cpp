// The player avatar under scripted input: ground probe, running, turning, jumps, the
// double jump, the jump cut, the roll and its refusals, input rounding, the interaction
// ray and its messages, coins, and a room with parts missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "player/stopdash.h"
#include "tests/engine/temp_dir.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

// Plays the avatar in a simulated room: a typical test lets it settle on the floor, sends keys or
// sets flags by hand, advances a counted number of frames, then reads the controller, the body's
// velocity and the animator. Where frame timing would blur an exact value, a callback such as
// OnJumpCanceled is called directly. The refusal tables build a new rig per row, so one row's
// flags can't reach the next. The last test does without the rig and loads a written scene to
// check references set from data.
constexpr const char* kRight = "<Keyboard>/rightArrow";
constexpr const char* kLeft = "<Keyboard>/leftArrow";
constexpr const char* kUp = "<Keyboard>/upArrow";
constexpr const char* kDown = "<Keyboard>/downArrow";
constexpr const char* kJump = "<Keyboard>/space";

// Each TEST_F gets a newly built rig. googletest does not let TEST and TEST_F share a suite name,
// so the tables that build their own rigs go under PlayerCases.
struct PlayerTest : testing::Test, PlayerRig {};

// ---- ground probe ----

TEST_F(PlayerTest, GroundProbeFollowsTheFloorAndOnlyTheGroundLayers) {
  player->transform().setPosition({0, 2.5f, -1.1f});
  // Two frames of 1/60 s hold at least one 0.02 s physics step, so gravity has given a downward
  // speed while the floor is still well below.
  frames(2);
  EXPECT_FALSE(pc->ground);
  EXPECT_FALSE(anim->getBool("grounded"));
  EXPECT_LT(anim->getFloat("velocity"), 0);
  settle();
  EXPECT_TRUE(pc->ground);
  EXPECT_TRUE(anim->getBool("grounded"));

  // A floor on a layer outside wathIsGround holds the body up but is no ground.
  floor->setLayer(0);
  frames(2);
  EXPECT_FALSE(pc->ground);
}

// ---- running and turning ----

TEST_F(PlayerTest, RunsAtItsSpeedAndStopsDeadWhenReleased) {
  settle();
  const float x0 = px();
  press(kRight);
  frames(31);
  EXPECT_FLOAT_EQ(pc->h, 1);
  EXPECT_FLOAT_EQ(vel().x, 3);
  EXPECT_EQ(pc->idAnimation, 1);
  EXPECT_TRUE(anim->isCurrentState("run"));
  // 31 frames are about half a second, so a speed of 3 gives about 1.5 units. The 0.25 allows for
  // the frame that reads the key and for physics steps that don't line up with frames.
  EXPECT_NEAR(px() - x0, 3 * 0.5f, 0.25f);
  EXPECT_TRUE(pc->facingRight());

  release(kRight);
  frames(3);
  EXPECT_FLOAT_EQ(pc->h, 0);
  // Read after the stop has taken effect. Over 20 more frames the position must stay the same,
  // which rules out a slow slide.
  const float stoppedAt = px();
  frames(20);
  EXPECT_FLOAT_EQ(px(), stoppedAt);
  EXPECT_FLOAT_EQ(vel().x, 0);
  EXPECT_EQ(pc->idAnimation, 0);
  EXPECT_TRUE(anim->isCurrentState("idle"));
}

TEST_F(PlayerTest, TurningNegatesTheScaleAndShowsTheTurnForAFrame) {
  settle();
  press(kLeft);
  frames(1);
  EXPECT_FALSE(pc->facingRight());
  EXPECT_TRUE(pc->mirror);
  EXPECT_FLOAT_EQ(PlayerController::x, -1);
  EXPECT_FLOAT_EQ(player->transform().localScale().x, -1);
  EXPECT_EQ(anim->getInteger("idAnimation"), 2);  // written before the id moves on to running
  EXPECT_EQ(pc->idAnimation, 1);
  frames(20);
  EXPECT_LT(vel().x, 0);
  // The balloon holder took the scale from before the turn.
  EXPECT_FLOAT_EQ(pc->Balloon->localScale().x, 1);
}

TEST(PlayerCases, TurningWaitsWhileAFlagForbidsIt) {
  struct Case {
    const char* name;
    std::function<void(PlayerController&)> set, clear;
  };
  const Case cases[] = {
      {"attacking", [](PlayerController& p) { p.attacking = true; }, [](PlayerController& p) { p.attacking = false; }},
      {"finalhit", [](PlayerController& p) { p.finalhit = true; }, [](PlayerController& p) { p.finalhit = false; }},
      {"noflip", [](PlayerController& p) { p.noflip = true; }, [](PlayerController& p) { p.noflip = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.settle();
    c.set(*rig.pc);
    rig.pc->h = -1;  // as if held while the flag was set (attacking keeps the last input)
    rig.press(kLeft);
    rig.frames(10);
    EXPECT_TRUE(rig.pc->facingRight());
    c.clear(*rig.pc);
    // The key is still down, so the turn goes through one frame after the flag falls, with no new
    // press.
    rig.frames(1);
    EXPECT_FALSE(rig.pc->facingRight());
  }
}

TEST_F(PlayerTest, ADoorsAnimationIdSurvivesStandingStill) {
  settle();
  pc->idAnimation = 7;
  frames(5);
  // Standing still puts the running id back to 0, as the run test shows, but must leave alone an
  // id that running did not set.
  EXPECT_EQ(pc->idAnimation, 7);
  EXPECT_EQ(anim->getInteger("idAnimation"), 7);
}

TEST_F(PlayerTest, OutsideFreePlayTheAvatarStandsAndIgnoresInput) {
  settle();
  gc->CurrentState = GameState::CUTSCENE;
  press(kRight);
  press(kJump, 2);
  frames(20);
  EXPECT_FLOAT_EQ(pc->h, 0);
  EXPECT_FLOAT_EQ(vel().x, 0);
  EXPECT_TRUE(pc->ground);
  EXPECT_TRUE(pc->facingRight());
}

TEST_F(PlayerTest, NoLifeLeftStopsTheRunAtTheNextPhysicsStep) {
  settle();
  // Life is given first so that the avatar can run. The ASSERT below then makes the later zero a
  // real stop, with the key still held.
  gc->HpMin = 2;
  press(kRight);
  frames(20);
  ASSERT_GT(vel().x, 0);
  gc->HpMin = 0;
  frames(2);  // at least one physics step
  EXPECT_FLOAT_EQ(vel().x, 0);
}

// ---- jumping ----

TEST_F(PlayerTest, JumpRisesFromTheGroundAndAirJumpNeedsTheCape) {
  settle();
  press(kJump);
  frames(6);
  EXPECT_GT(vel().y, 3);
  EXPECT_FALSE(pc->ground);
  EXPECT_TRUE(anim->isCurrentState("Jump_up"));

  // Without the cape a second press changes nothing at all.
  release(kJump);
  // The release cuts the rise during this frame. Reading the speed afterwards keeps that cut from
  // passing for the effect of the second press.
  frames(1);
  const float before = vel().y;
  press(kJump);
  frames(1);
  EXPECT_LT(vel().y, before);  // only gravity acted
  EXPECT_FLOAT_EQ(anim->getFloat("dualjump"), 0);
  // The first jump's state may still be playing, so its name alone proves nothing. A second jump
  // would restart the clip and show a time near 0.
  EXPECT_FALSE(anim->isCurrentState("Jump_up") && anim->normalizedTime() < 0.1f);
}

TEST_F(PlayerTest, DoubleJumpWithTheCapeWorksOnceUntilTheGround) {
  gc->capa = true;
  settle();
  press(kJump);
  release(kJump, 15);
  frames(25);
  ASSERT_FALSE(pc->ground);
  const float falling = vel().y;
  press(kJump);
  frames(3);
  EXPECT_GT(vel().y, falling + 3);
  EXPECT_FLOAT_EQ(anim->getFloat("dualjump"), 1);
  // dualJump tells whether the air jump is still available: false once used, true again after
  // landing. The animator's float runs the other way, 1 after the air jump and 0 on the ground.
  EXPECT_FALSE(pc->dualJump);

  // A third press in the same flight does nothing.
  release(kJump);
  frames(20);
  const float v2 = vel().y;
  press(kJump);
  frames(1);
  EXPECT_LT(vel().y, v2);

  // Landing re-arms it.
  release(kJump);
  settle();
  EXPECT_TRUE(pc->dualJump);
  EXPECT_FLOAT_EQ(anim->getFloat("dualjump"), 0);
}

TEST_F(PlayerTest, DoubleJumpShowsThePuffForOneSecond) {
  gc->capa = true;
  eng::GameObject* puffAt = rt.createObject("dualjumpPosition", player);
  pc->dualjumpPosition = &puffAt->transform();
  pc->dualjumpObj = eng::Prefab::load("sandbox_spark");
  settle();
  press(kJump);
  release(kJump, 10);
  press(kJump, 20);
  frames(20);
  const auto copies = [&] {
    int n = 0;
    // The copies carry the name of the template's root object, not the name it was loaded by.
    for (const auto& go : rt.objects())
      if (go->name == "spark(Clone)" && !go->isBeingDestroyed()) ++n;
    return n;
  };
  EXPECT_EQ(copies(), 1);
  // 62 frames are 1.03 s, just over the puff's second.
  frames(62);
  EXPECT_EQ(copies(), 0);
}

TEST_F(PlayerTest, ReleasingJumpHalvesTheRiseButNotTheFall) {
  settle();
  press(kJump);
  frames(5);
  const float rising = vel().y;
  ASSERT_GT(rising, 1);
  // Called directly and read at once, so no gravity step falls between the two readings and the
  // half can be compared exactly: a rise of 4 would become 2.
  pc->OnJumpCanceled({});
  EXPECT_FLOAT_EQ(vel().y, rising * 0.5f);

  frames(25);
  ASSERT_FALSE(pc->ground);
  ASSERT_LT(vel().y, 0);
  const float falling = vel().y;
  // Halving a negative speed would brake the fall, -4 to -2, so the cut may act only while rising.
  pc->OnJumpCanceled({});
  EXPECT_FLOAT_EQ(vel().y, falling);
}

TEST_F(PlayerTest, JumpCutThroughTheReleaseOfTheButton) {
  settle();
  press(kJump);
  frames(5);
  const float rising = vel().y;
  release(kJump);
  frames(1);
  // Halved at the release, then one frame of gravity at most.
  EXPECT_NEAR(vel().y, rising * 0.5f, 9.81f * 0.02f + 1e-3f);
}

TEST(PlayerCases, JumpRefusedWhileBusy) {
  struct Case {
    const char* name;
    std::function<void(PlayerRig&)> set;
  };
  const Case cases[] = {
      {"attacking", [](PlayerRig& r) { r.pc->attacking = true; }},
      {"knockback", [](PlayerRig& r) { r.pc->knockAtivo = true; r.pc->userDirection = {0, 0, 0}; }},
      {"frozen", [](PlayerRig& r) { r.pc->stop = true; }},
      {"scripted scene", [](PlayerRig& r) { r.gc->CurrentState = GameState::CUTSCENE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.settle();
    c.set(rig);
    rig.press(kJump);
    rig.frames(5);
    // An accepted jump still shows more than 3 after six frames, so a speed near 0 here clearly
    // means a refusal.
    EXPECT_NEAR(rig.vel().y, 0, 1e-3f);
    EXPECT_FALSE(rig.anim->isCurrentState("Jump_up"));
  }
}

// ---- roll ----

TEST_F(PlayerTest, DownAndJumpRollsWithTheBoots) {
  gc->botas = true;
  settle();
  const float x0 = px();
  press(kDown);
  press(kJump, 2);
  frames(4);
  EXPECT_TRUE(anim->isCurrentState("esquiva"));
  EXPECT_NEAR(vel().y, 0, 0.5f);  // a roll, not a jump
  frames(30);
  EXPECT_GT(px() - x0, 1.0f);  // the roll clip carries the avatar forward
  // The roll has ended by now and must have lowered its flag.
  EXPECT_FALSE(pc->dashactive);
}

TEST(PlayerCases, RollRefusedInEachListedCase) {
  struct Case {
    const char* name;
    std::function<void(PlayerRig&)> set;
  };
  const Case cases[] = {
      {"without the boots", [](PlayerRig& r) { r.gc->botas = false; }},
      {"in water", [](PlayerRig& r) { r.pc->speedAgua = 0.8f; }},
      {"attacking", [](PlayerRig& r) { r.pc->attacking = true; }},
      {"holding an enemy", [](PlayerRig& r) { r.pc->grabActive = true; }},
      {"carrying a box", [](PlayerRig& r) { r.pc->slotEquipado = r.rt.createObject("box"); }},
      {"down-plane hint showing",
       [](PlayerRig& r) {
         // The balloon has to be showing for its hint to count; the same animator state on a
         // hidden balloon refuses nothing, as the next test checks.
         r.balao->setActive(true);
         r.balao->getComponent<eng::Animator>()->play("balao_mapdown");
       }},
      {"frozen", [](PlayerRig& r) { r.pc->stop = true; }},
      {"scripted scene", [](PlayerRig& r) { r.gc->CurrentState = GameState::CUTSCENE; }},
      {"in the air (the touch button calls the roll itself)",
       [](PlayerRig& r) {
         // Set by hand while the avatar stands on the floor, so the call has to follow at once,
         // before the ground probe runs again.
         r.pc->ground = false;
         r.pc->esquiva();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    // Given to every row and taken back by the first, so that missing boots can't be the hidden
    // reason for the other refusals.
    rig.gc->botas = true;
    rig.settle();
    c.set(rig);
    rig.pc->v = -1;
    rig.pc->pulaesquiva();  // what the jump button does with down held
    rig.frames(3);
    EXPECT_FALSE(rig.anim->isCurrentState("esquiva"));
    EXPECT_NEAR(rig.vel().y, 0, 1e-3f);  // refused rolls do not turn into jumps
  }
}

// The hint keeps its last state when the balloon hides: away from the walk trigger that
// showed it, the roll comes back.
TEST_F(PlayerTest, AHiddenDownPlaneHintRefusesNoRoll) {
  gc->botas = true;
  settle();
  balao->getComponent<eng::Animator>()->play("balao_mapdown");
  balao->setActive(false);
  press(kDown);
  press(kJump, 2);
  frames(4);
  EXPECT_TRUE(anim->isCurrentState("esquiva"));
}

TEST_F(PlayerTest, DownAndJumpInTheAirIsAnAirJump) {
  // With boots and cape both owned, a roll and an air jump are both possible, so being off the
  // ground is what decides.
  gc->botas = true;
  gc->capa = true;
  settle();
  press(kJump);
  release(kJump, 10);
  frames(25);
  press(kDown);
  press(kJump, 2);
  frames(3);
  EXPECT_FALSE(anim->isCurrentState("esquiva"));
  EXPECT_FLOAT_EQ(anim->getFloat("dualjump"), 1);
}

// ---- movement input rounding ----

TEST_F(PlayerTest, MovementInputRoundsHalfToEvenThroughTheCallback) {
  // The arrow composite's left and right parts read the pad's analogue triggers, so the
  // action carries exact values into the player's own callback.
  frames(1);
  eng::InputAction* move = pc->movmentAction;
  ASSERT_TRUE(move);
  ASSERT_TRUE(move->applyBindingOverride(3, "<Gamepad>/leftTrigger"));
  ASSERT_TRUE(move->applyBindingOverride(4, "<Gamepad>/rightTrigger"));
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  ASSERT_TRUE(pad);
  struct Case {
    const char* trigger;
    float value;
    float expected;
  };
  const Case cases[] = {
      {"rightTrigger", 0.5f, 0}, {"rightTrigger", 0.51f, 1}, {"rightTrigger", 0.49f, 0},
      {"rightTrigger", 1.0f, 1}, {"leftTrigger", 0.5f, 0},   {"leftTrigger", 0.51f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger << " " << c.value);
    eng::InputSystem::get().queueButton(pad->id(), c.trigger, c.value);
    frames(1);
    // The raw value is checked first, so a wrong result below points at the rounding and not at a
    // dead zone on the way.
    EXPECT_FLOAT_EQ(move->readValueVec2().x, c.trigger[0] == 'l' ? -c.value : c.value);
    EXPECT_FLOAT_EQ(pc->movementInput.x, c.expected);
    if (c.expected == 0) {
      // Rounding -0.5 gives -0.0, which compares equal to 0, so the comparison above would let it
      // through. The sign bit shows it.
      EXPECT_FALSE(std::signbit(pc->movementInput.x)) << "no negative zero";
    }
    // Both triggers feed the same axis, so one left pressed would be mixed into the next row's
    // value.
    eng::InputSystem::get().queueButton(pad->id(), c.trigger, 0);
    frames(1);
    EXPECT_EQ(pc->movementInput, eng::Vec2(0, 0));  // cancelled
  }
}

// A stick through the asset's own stick composite: the rounding alone decides, so just
// past half way is a full step and half way none, on either side.
TEST_F(PlayerTest, StickOnMovementRoundsItsTiltAsItIs) {
  frames(1);
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  ASSERT_TRUE(pad);
  struct Case {
    eng::Vec2 tilt, expected;
  };
  const Case cases[] = {
      {{0.5f, 0}, {0, 0}},    {{0.51f, 0}, {1, 0}},   {{-0.51f, 0}, {-1, 0}}, {{0, 0.51f}, {0, 1}},
      {{0, -0.5f}, {0, 0}},   {{0.1f, 0}, {0, 0}},    {{1, 0}, {1, 0}},       {{0.51f, -0.51f}, {1, -1}},
  };
  // Each axis is rounded by itself and the result is not brought back to length 1: (0.51, -0.51)
  // becomes (1, -1), about 1.41 long.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tilt.x << "," << c.tilt.y);
    eng::InputSystem::get().queueVec2(pad->id(), "leftStick", c.tilt);
    frames(1);
    EXPECT_EQ(pc->movementInput, c.expected);
    eng::InputSystem::get().queueVec2(pad->id(), "leftStick", {0, 0});
    frames(1);
    EXPECT_EQ(pc->movementInput, eng::Vec2(0, 0));
  }
}

// Feeds the callback without a device, so values past 1 can be tried. 2.5 is the telling one: half
// to even gives 2, where rounding away from zero would give 3. 1.5 becomes 2 either way.
TEST_F(PlayerTest, MovementRoundingTable) {
  struct Case {
    eng::Vec2 in, out;
  };
  const Case cases[] = {
      {{0.5f, -0.5f}, {0, 0}},   {{0.51f, -0.51f}, {1, -1}}, {{1.5f, 2.5f}, {2, 2}},
      {{0.7071f, 0.7071f}, {1, 1}}, {{-0.7071f, 0.2f}, {-1, 0}},
  };
  for (const Case& c : cases) {
    eng::InputCallbackContext ctx;
    ctx.value = c.in;
    ctx.phase = eng::InputPhase::Performed;
    pc->OnMovementPerformed(ctx);
    EXPECT_EQ(pc->movementInput, c.out) << c.in.x << "," << c.in.y;
  }
}

TEST_F(PlayerTest, TouchPadPrefersItsOwnAxisOnly) {
  settle();
  press(kUp);
  frames(2);
  // The pad's axes are set one at a time because each picks its source separately: a pad value
  // replaces the action's on that axis, while the other keeps following the held key.
  gc->Hpad = -1;
  frames(1);
  EXPECT_FLOAT_EQ(pc->h, -1);
  EXPECT_FLOAT_EQ(pc->v, 1);  // no pad vertical value: the action's
  gc->Vpad = -1;
  frames(1);
  EXPECT_FLOAT_EQ(pc->v, -1);
}

// ---- shield stance ----

TEST_F(PlayerTest, UpStandingStillRaisesTheShieldOnlyWithPoints) {
  gc->EscudoEqupedo = rt.createObject("shield");
  settle();
  press(kUp);
  frames(2);
  EXPECT_FALSE(pc->escudo);  // no shield points
  // Up is still held, so gaining a point raises the shield on the next frame without a new press.
  gc->shieldPontoMin = 1;
  frames(1);
  EXPECT_TRUE(pc->escudo);
  EXPECT_TRUE(anim->getBool("escudo"));
  // The point remains and up stays held, so the sideways key alone lowers the shield.
  press(kRight);
  frames(1);
  EXPECT_FALSE(pc->escudo);
  EXPECT_FALSE(anim->getBool("escudo"));
}

// ---- interaction ray ----

TEST_F(PlayerTest, FacedObjectHearsInteracaoEveryFrame) {
  settle();
  PlayerMessageProbe* target = makeInteractable();
  frames(10);
  // The target is made after settling, so the count is exact: ten frames, ten messages.
  EXPECT_EQ(target->interacoes, 10);
  EXPECT_EQ(pc->objeto.get(), &target->gameObject());
  EXPECT_TRUE(balao->activeSelf());

  // Not outside free play.
  gc->CurrentState = GameState::CUTSCENE;
  frames(5);
  EXPECT_EQ(target->interacoes, 10);

  // Walking away clears the faced object and the balloon.
  gc->CurrentState = GameState::GAMEPLAY;
  // The object is moved out of the ray's reach instead of the avatar, so a single frame is enough
  // to see the change.
  target->gameObject().transform().setPosition({5, 0.5f, -1.1f});
  frames(1);
  EXPECT_FALSE(pc->objeto);
  EXPECT_FALSE(balao->activeSelf());
}

TEST_F(PlayerTest, ABoxShowsTheBalloonButHearsNothing) {
  settle();
  PlayerMessageProbe* box = makeInteractable("box");
  frames(10);
  EXPECT_EQ(box->interacoes, 0);
  // The ray finds the box and keeps it as the faced object like any other; just the message is
  // withheld.
  EXPECT_EQ(pc->objeto.get(), &box->gameObject());
  EXPECT_TRUE(balao->activeSelf());
}

TEST_F(PlayerTest, UpBeforeAPlaneTriggerSendsOneFrente) {
  settle();
  player->transform().setPosition({0, py(), -13.1f});
  PlayerMessageProbe* trigger = makeInteractable();
  // Same depth as the avatar and 0.35 to its right, the side it faces, so the ray meets the
  // trigger.
  trigger->gameObject().transform().setPosition({0.35f, 0.5f, -13.1f});
  trigger->holdsPlayerOnFrente = true;
  press(kUp);
  frames(20);
  // Up stays held for all 20 frames, yet the request goes out once, unlike the interaction
  // message, which repeats every frame.
  EXPECT_EQ(trigger->frentes, 1);
  EXPECT_EQ(trigger->trases, 0);
  EXPECT_EQ(log.count("frente"), 1);
}

TEST(PlayerCases, PlaneRequestsWaitAFrameAndRespectThePlane) {
  struct Case {
    const char* name;
    float z;
    const char* key;
    int frentes, trases;
  };
  // Each plane accepts one key: down on the back plane, up on the front one. The first two rows
  // are the refusals.
  const Case cases[] = {
      {"up on the back plane", -1.1f, kUp, 0, 0},
      {"down on the front plane", -13.1f, kDown, 0, 0},
      {"down on the back plane", -1.1f, kDown, 0, 1},
      {"up on the front plane", -13.1f, kUp, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.settle();
    rig.player->transform().setPosition({0, rig.py(), c.z});
    PlayerMessageProbe* trigger = rig.makeInteractable();
    trigger->gameObject().transform().setPosition({0.35f, 0.5f, c.z});
    trigger->holdsPlayerOnFrente = true;
    rig.press(c.key);
    // The probe runs before the frame reads its input, so it asks on the second frame
    // and the request goes 0.005 s later, in the next.
    rig.frames(2);
    EXPECT_EQ(trigger->frentes + trigger->trases, 0);
    // 0.005 s is shorter than a frame of about 0.0167 s, so one more frame is enough for the
    // request to go.
    rig.frames(1);
    EXPECT_EQ(trigger->frentes, c.frentes);
    // Compares just whether a request came, while the line above compares an exact count.
    EXPECT_EQ(trigger->trases > 0, c.trases > 0);
  }
}

// ---- coins ----

TEST_F(PlayerTest, ACoinTouchedInAScriptedSceneIsStillCollected) {
  settle();
  // The interaction ray sends nothing in this state, so the message has to come from touching the
  // coin. It comes once, not once per frame.
  gc->CurrentState = GameState::CUTSCENE;
  PlayerMessageProbe* coin = makeCoin();
  frames(3);
  EXPECT_EQ(coin->interacoes, 1);
  EXPECT_TRUE(log.contains("interagiu com coin"));
}

TEST_F(PlayerTest, AnUntaggedTriggerIsNoCoin) {
  settle();
  PlayerMessageProbe* thing = makeCoin();
  // Changed before a frame runs, so no contact happens under the coin's tag. Nothing else differs
  // from a coin, which leaves the tag to decide.
  thing->gameObject().tag = "Untagged";
  frames(3);
  EXPECT_EQ(thing->interacoes, 0);
}

// ---- a room with parts missing ----

TEST(PlayerRoomWithPartsMissing, WarnsOnceAndStillRunsAndJumps) {
  PlayerRig rig(PlayerRig::Options{.gameController = false, .probePoints = false});
  rig.frames(30);
  const float x0 = rig.px();
  rig.press(kRight);
  rig.frames(20);
  // Full speed would cover about 1 unit in 20 frames; asking for half leaves room for the start.
  EXPECT_GT(rig.px(), x0 + 0.5f);
  rig.press(kJump);
  rig.frames(5);
  // Without its probe point the ground probe looks under the avatar's own collider.
  EXPECT_GT(rig.vel().y, 3);
  // 55 frames have run by now, so a count of 1 shows that the warning is not repeated per frame.
  EXPECT_EQ(rig.log.count("the game controller is missing"), 1);
  EXPECT_EQ(rig.log.count("groundCheck (the ground probe point) is missing"), 1);
  EXPECT_EQ(rig.log.count("vision (the interaction ray's origin) is missing"), 1);
  EXPECT_EQ(rig.log.count("the heart bar (Hud) is missing"), 1);
  EXPECT_EQ(rig.log.count("balao (the hint balloon) is missing"), 1);
  EXPECT_EQ(rig.log.count(eng::LogLevel::Error), 0);
}

// ---- references other parts read ----

// The skins, skills and death sequence read these; scene data sets them.
TEST(PlayerSceneData, TheSkinSkillAndDeathReferencesAreSetFromSceneData) {
  // Declared before the runtime and so destroyed after it, which keeps the files in place for as
  // long as the runtime may read them.
  testutil::TempAssets assets;
  assets.write("templates/mira.json", R"({"name": "mira"})");
  assets.write("scenes/fields.json", R"({"objects": [
    {"name": "skin", "components": [{"type": "stopdash"}]},
    {"name": "touchPanel"}, {"name": "aura"}, {"name": "levelup"}, {"name": "aimNow"},
    {"name": "player", "components": [{"type": "PlayerController", "enabled": false, "fields": {
      "reSkin": "skin", "touch": "touchPanel", "materiais": ["Sprites-Default", "Glow"],
      "comLuz": "Lit", "semLuz": "Unlit", "playerAura": "aura", "levelupObj": "levelup",
      "mira": "mira", "miratemp": "aimNow", "audioDeath": "death"}}]}]})");
  eng::Runtime rt;
  auto& scenes = rt.system<eng::SceneManager>();
  scenes.setBuildList({"fields"});
  // Starts capturing before the scene loads, so an error raised while resolving a reference is
  // counted at the end.
  eng::LogCapture log;
  ASSERT_TRUE(scenes.loadSceneNow("fields"));
  auto* pc = rt.find("player")->getComponent<PlayerController>();
  ASSERT_NE(pc, nullptr);
  // A name resolves by the type of its field: reSkin names an object but receives that object's
  // stopdash component, touch receives the object itself, and mira receives a template that is not
  // in the scene.
  EXPECT_EQ(pc->reSkin.get(), rt.find("skin")->getComponent<stopdash>());
  EXPECT_EQ(pc->touch.get(), rt.find("touchPanel"));
  ASSERT_EQ(pc->materiais.size(), 2u);
  EXPECT_EQ(pc->materiais[1].name, "Glow");
  EXPECT_EQ(pc->comLuz.name, "Lit");
  EXPECT_EQ(pc->semLuz.name, "Unlit");
  EXPECT_EQ(pc->playerAura.get(), rt.find("aura"));
  EXPECT_EQ(pc->levelupObj.get(), rt.find("levelup"));
  // Comparing addresses works because loading a template by the same name again gives the same
  // object.
  EXPECT_EQ(pc->mira.get(), eng::Prefab::load("mira"));
  EXPECT_EQ(pc->miratemp.get(), rt.find("aimNow"));
  EXPECT_EQ(pc->audioDeath, "death");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace player_test
