// Doors: the passage door's timeline, its refusals and its hand-back when its room goes
// off; the automatic door's clips and sounds; the ice-cave door's opening, its missing
// parts and the open state on a continue.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator_controller.h"
#include "engine/anim/armature.h"
#include "engine/audio/clip_library.h"
#include "tests/world/rooms/rooms_rig.h"
#include "world/camera/fade.h"
#include "world/doors/door.h"
#include "world/doors/fadeporta.h"
#include "world/doors/icecave.h"
#include "world/doors/porta.h"
#include "world/persistence/persist.h"

namespace rooms_test {
namespace {

constexpr const char* kFadeStates = R"({"states":[{"name":"clear"},{"name":"fadeIN"},{"name":"fadeOut"}]})";
// The clips last one second and do not loop, so normalized time reads as seconds since the clip
// started.
constexpr const char* kPortaStates =
    R"({"clips":[{"name":"abre","length":1,"loop":false},{"name":"fecha","length":1,"loop":false}],
        "states":[{"name":"porta_idle"},{"name":"porta_abre","clip":"abre"},{"name":"porta_fecha","clip":"fecha"}]})";
constexpr const char* kIceDoorStates = R"({"states":[{"name":"door_locked"},{"name":"ice_door"},{"name":"door_idle"}]})";

// Something the player's interaction ray meets, with `T` on it.
template <class T>
T* faced(RoomsRig& r, const char* name) {
  // The sensor is a child, so the ray hits the child while the component sits on its parent. The
  // box spans x from -0.15 to 0.85 and y from 0.6 to 0.8. `T` is added last, when the sensor is
  // already there for it to find.
  eng::GameObject* go = r.rt.createObject(name);
  go->transform().setPosition({0.35f, 0.5f, kBackZ});
  eng::GameObject* sensor = r.rt.createObject("sensor", go);
  sensor->setLayer(player_test::kInteractableLayer);
  sensor->transform().setLocalPosition({0, 0.2f, 0});
  auto* box = sensor->addComponent<eng::BoxCollider>();
  box->setSize({1.0f, 0.2f, 1});
  box->setTrigger(true);
  return go->addComponent<T>();
}

struct Passage : testing::Test, RoomsRig {
  door* d = nullptr;
  eng::GameObject* exit = nullptr;
  eng::Animator* overlay = nullptr;
  Passage() {
    // The door sends the player a fadeportain message; this component takes it, and the timeline
    // test counts on no error being logged.
    player->addComponent<fadeporta>();
    eng::GameObject* relay = rt.createObject("fade");
    overlay = rt.createObject("overlay", relay)->addComponent<eng::Animator>();
    overlay->setController(eng::AnimatorController::fromJson(kFadeStates, "fade_test"));
    auto* f = relay->addComponent<fade>();
    f->fadeAnimation = overlay;
    d = faced<door>(*this, "porta_passagem");
    exit = rt.createObject("saida");
    // The exit is far from the door at x = 0.35, so x > 7 can only mean that the player has been
    // taken through.
    exit->transform().setPosition({8, 0.5f, kBackZ});
    d->portal = &exit->transform();
    d->fade = f;
    settle();
  }
  // Frames until `done` holds (at most `max` seconds); the seconds it took.
  double until(const std::function<bool()>& done, double max = 8) {
    // Time is measured in whole frames, so the result can be up to a frame late, and callers allow
    // 0.05 s. On a timeout the check fails without ending the test, and the time waited is still
    // returned.
    const double t0 = eng::Time::time;
    while (!done() && eng::Time::time - t0 < max) frames(1);
    EXPECT_TRUE(done()) << "not reached in " << max << " s";
    return eng::Time::time - t0;
  }
  void pressUp() {
    // The key is down for one frame only, which is enough to start a passage; holding it is not
    // needed.
    press("<Keyboard>/upArrow");
    frames(1);
    release("<Keyboard>/upArrow");
  }
};

TEST_F(Passage, TheTimelineTakesThePlayerThroughAndHandsBack) {
  pressUp();
  ASSERT_TRUE(d->holding()) << log.entries().size();
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_NEAR(px(), 0.35f, 1e-3f) << "at the door";
  EXPECT_EQ(anim->getInteger("idAnimation"), 7);
  EXPECT_TRUE(log.contains("recebe o input do teleporte"));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0) << "the player takes fadeportain";

  // Each wait counts from the end of the one before, so the times since the press are sums: the
  // screen starts to darken at 2 s, the player is moved at 4 s and the game is handed back at 6.3
  // s.
  const double dark = until([&] { return overlay->isCurrentState("fadeIN"); });
  EXPECT_NEAR(dark, 2, 0.05);
  EXPECT_LT(px(), 1) << "not yet through";
  const double out = until([&] { return px() > 7; });
  EXPECT_NEAR(dark + out, 4, 0.05);
  EXPECT_EQ(pc->idAnimation, 8) << "the walk-out clip";
  EXPECT_TRUE(overlay->isCurrentState("fadeOut"));
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  // The walk-out value 8 lasts only for the frame in which it is written, so it has to be read
  // before this step.
  frames(1);
  EXPECT_EQ(pc->idAnimation, 0) << "outside free play the player's frame step writes 0";

  const double free = until([&] { return gc->CurrentState == GameState::GAMEPLAY; });
  EXPECT_NEAR(dark + out + free, 6.3, 0.05);
  EXPECT_FALSE(d->holding());
  EXPECT_TRUE(log.contains("teleport ok"));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

// Each row breaks one condition and keeps the others, so a refusal can be put down to that
// condition alone. A refused door must leave the state, the player's place and its routines as
// they were.
TEST(PassageRefusals, NothingHappensWithoutAllItNeeds) {
  struct Case {
    const char* what;
    GameState state;
    bool press;
    int idAnimation;
    bool portal;
    bool padPush;  // a handheld's touch pad pushed up (true) instead of the key
  };
  const Case cases[] = {
      {"outside free play", GameState::CUTSCENE, true, 0, true, false},
      {"no button", GameState::GAMEPLAY, false, 0, true, false},
      {"another clip holds idAnimation", GameState::GAMEPLAY, true, 7, true, false},
      {"no portal", GameState::GAMEPLAY, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomsRig r;
    door* d = faced<door>(r, "porta");
    eng::GameObject* exit = r.rt.createObject("saida");
    if (c.portal) d->portal = &exit->transform();
    r.settle();
    const float x0 = r.px();
    r.gc->CurrentState = c.state;
    r.pc->idAnimation = c.idAnimation;
    if (c.press) r.press("<Keyboard>/upArrow");
    // Faced only while in free play: the message comes straight for the other cases.
    r.frames(1);
    // The direct call reaches the door even where the player's ray would send nothing, so it is
    // the door's own checks that refuse.
    d->interacao();
    r.frames(2);
    EXPECT_FALSE(d->holding());
    EXPECT_EQ(r.gc->CurrentState, c.state);
    EXPECT_EQ(d->routineCount("teleport"), 0);
    EXPECT_NEAR(r.px(), x0, 1e-3f);
    // The missing portal is reported once, though the player's ray may already have asked before
    // the direct call. The other rows must not report it.
    EXPECT_EQ(r.log.count("no portal to take the player to"), c.portal ? 0 : 1);
  }
}

// A push counts on the frame it goes from 0 to 1. The pad is held through a cutscene and back into
// free play, which must not count as a start, so the door has to keep track of the pad outside
// free play too. Only letting go for a frame and pushing again opens it.
TEST_F(Passage, TheTouchPadPushCountsOnAHandheldOnlyWhenItStarts) {
  gc->Vpad = 1;
  frames(3);
  EXPECT_FALSE(d->holding()) << "not a handheld";
  gc->mobile = true;
  gc->CurrentState = GameState::CUTSCENE;
  frames(2);
  gc->CurrentState = GameState::GAMEPLAY;
  frames(3);
  EXPECT_FALSE(d->holding()) << "pushed since before";
  gc->Vpad = 0;
  frames(1);
  gc->Vpad = 1;
  frames(1);
  EXPECT_TRUE(d->holding()) << "a push starting this frame";
}

TEST_F(Passage, ADoorSwitchedOffMidPassageHandsThePlayerBack) {
  pressUp();
  frames(1);
  ASSERT_TRUE(d->holding());
  // Five seconds fall between the move at 4 s and the hand-back at 6.3 s: the player is already at
  // the exit, but the door still holds the game.
  seconds(5);
  d->gameObject().setActive(false);
  // No frame is stepped after the door goes off, so the hand-back has to happen in the switching
  // off itself; a routine on the door could no longer do it.
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(pc->idAnimation, 0);
  EXPECT_EQ(anim->getInteger("idAnimation"), 0);
  EXPECT_EQ(log.count("the passage ended with its door"), 1);
  // This passes the 6.3 s at which the passage would have ended, to show that nothing of it runs
  // on afterwards.
  seconds(2);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_NEAR(px(), 8, 0.5f) << "through already";
}

// ---------------------------------------------------------------- automatic door

struct AutomaticDoor : testing::Test, RoomsRig {
  porta* p = nullptr;
  eng::Animator* clips = nullptr;
  eng::GameObject* extra = nullptr;
  AutomaticDoor() {
    settle();
    eng::GameObject* go = rt.createObject("porta_auto");
    go->transform().setPosition({2, 0.5f, kBackZ});
    go->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    // The animator sits on a child and is not assigned to the door, which looks for it in its own
    // hierarchy. It therefore has to exist before `porta` is added.
    clips = rt.createObject("folha", go)->addComponent<eng::Animator>();
    clips->setController(eng::AnimatorController::fromJson(kPortaStates, "porta_test"));
    p = go->addComponent<porta>();
    p->sFX = go->addComponent<eng::audio::AudioSource>();
    p->somAbre = "porta_abre";
    p->somfecha = "porta_fecha";
    for (const char* c : {"porta_abre", "porta_fecha"}) eng::audio::ClipLibrary::define(c, eng::audio::SoundKind::Tone, 0.2f);
    extra = rt.createObject("luz");
    p->obj = extra;
  }
  // The player is set down at x without walking there, keeping his height. The door is at x = 2,
  // so 2 is inside its trigger and -3 well outside.
  void moveTo(float x) { player->transform().setPosition({x, py(), kBackZ}); }
};

TEST_F(AutomaticDoor, OpensOnEntryAndClosesFromItsStartOnLeavingWhileOpening) {
  EXPECT_EQ(p->portaAnimation.get(), clips) << "the first animator of its hierarchy";
  moveTo(2);
  frames(2);
  EXPECT_TRUE(clips->isCurrentState("porta_abre"));
  EXPECT_TRUE(log.contains("porta colidiu com player"));
  // With the two frames before, this is about a third of a second into the one-second opening
  // clip, so the player leaves while it is still playing.
  frames(20);
  ASSERT_GT(clips->normalizedTime(), 0.2f);
  moveTo(-3);
  frames(1);
  EXPECT_TRUE(clips->isCurrentState("porta_fecha"));
  // The closing clip does not take over the position of the opening one: after one frame it must
  // be under 0.05, where carrying on would give more than 0.2.
  EXPECT_LT(clips->normalizedTime(), 0.05f) << "from its start";
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_TRUE(log.contains("porta saiu do player"));
  // A second entry opens it again from its start.
  frames(20);
  // The closing clip is also only about a third through, so this entry interrupts it just as the
  // exit interrupted the opening.
  moveTo(2);
  frames(1);
  EXPECT_TRUE(clips->isCurrentState("porta_abre"));
  EXPECT_LT(clips->normalizedTime(), 0.05f);
}

TEST_F(AutomaticDoor, TheSoundsPlayOnItsOwnSourceTheClosingOne3HundredthsLater) {
  // The effects volume is set to a value of its own so that the check shows the door reads it from
  // the audio controller when it plays.
  audio->volumeMaximoFX = 0.4f;
  p->playSomAbre();
  EXPECT_EQ(p->sFX->clip(), "porta_abre");
  EXPECT_FLOAT_EQ(p->sFX->volume(), 0.4f);
  // The closing sound is a routine that waits 0.03 s first. One frame of 0.017 s is too short, so
  // the opening clip is still set; the second frame passes the wait.
  p->startRoutine("playSomFecha");
  frames(1);
  EXPECT_EQ(p->sFX->clip(), "porta_abre") << "0.017 s";
  frames(1);
  EXPECT_EQ(p->sFX->clip(), "porta_fecha") << "0.033 s";
}

TEST(AutomaticDoorAlone, WithoutAnimatorItOnlyLogs) {
  RoomsRig r;
  r.settle();
  eng::GameObject* go = r.rt.createObject("porta_nua");
  // This door stands where the player starts, so he is inside the trigger from the first frames
  // and leaves it when he is moved to -5. It has no animator, sound source or extra object, and
  // both events must still get through to the log.
  go->transform().setPosition({0, 0.5f, kBackZ});
  go->addComponent<eng::BoxCollider2D>()->setTrigger(true);
  go->addComponent<porta>();
  r.frames(2);
  r.player->transform().setPosition({-5, r.py(), kBackZ});
  r.frames(2);
  EXPECT_TRUE(r.log.contains("porta colidiu com player"));
  EXPECT_TRUE(r.log.contains("porta saiu do player"));
  EXPECT_EQ(r.log.count(eng::LogLevel::Error), 0);
}

// ---------------------------------------------------------------- ice cave

struct IceCave : testing::Test, RoomsRig {
  icecave* cave = nullptr;
  eng::GameObject* stone = nullptr;
  eng::Animator* doorAnim = nullptr;
  eng::GameObject* trigger = nullptr;
  eng::GameObject* scene = nullptr;
  eng::GameObject* captain = nullptr;
  eng::Armature* skeleton = nullptr;
  eng::GameObject* meeting = nullptr;
  eng::BoxCollider* sensor = nullptr;

  explicit IceCave(bool withScene = true) {
    // Entry 0 is the one that lets the cave open, and the tests set it when they want the sequence
    // to start.
    gc->quests = {false, false};
    cave = faced<icecave>(*this, "icecave");
    sensor = cave->gameObject().getComponentInChildren<eng::BoxCollider>();
    stone = rt.createObject("pedra");
    stone->setActive(false);
    cave->stoneposition = &stone->transform();
    doorAnim = rt.createObject("porta_gelo")->addComponent<eng::Animator>();
    doorAnim->setController(eng::AnimatorController::fromJson(kIceDoorStates, "ice_test"));
    // The door's animator starts disabled because the opening itself enables it, one second in.
    doorAnim->setEnabled(false);
    cave->dorAnimation = doorAnim;
    trigger = rt.createObject("gatilho_caverna");
    cave->mapagatilho = trigger;
    // Without the scene the `cutscene` link stays empty, which is the case the derived fixture
    // needs.
    if (withScene) {
      scene = rt.createObject("cutscene_caverna");
      scene->setActive(false);
      cave->cutscene = scene;
    }
    captain = rt.createObject("capitao");
    // The id makes the captain something the save list can record; the opening test looks for it
    // next to the cave's own.
    captain->addComponent<persist>()->id = "capitao_gelo";
    skeleton = captain->addComponent<eng::Armature>();
    // The length of this clip sets the end of the sequence: it starts at 15 s and lasts 0.8 s, so
    // the looping idle and the story scene follow at 15.8 s.
    skeleton->addClip({"idle_go", 0.8f, false, {}});
    skeleton->addClip({"idle", 1.0f, true, {}});
    cave->armatureComponent = skeleton;
    cave->capitao = captain;
    // This object is not linked to the cave, so the sequence has to find it by name in order to
    // remove it.
    meeting = rt.createObject("cutscene_reuniao1");
    settle();
  }
  bool listed(const std::string& id) const {
    return std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end();
  }
};

TEST_F(IceCave, ShutUntilTheWormIsBeatenHoweverOftenFaced) {
  EXPECT_FALSE(trigger->activeSelf()) << "switched off at start";
  // The player stands in front of the sensor all this time, so the cave is asked again and again.
  // A refusal must leave the sensor on, or the cave could not be opened later.
  frames(100);
  EXPECT_FALSE(cave->loop);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(stone->activeSelf());
  EXPECT_TRUE(sensor->enabled());
}

// The waits add up to just before and just after each step: 0.9 and 1.05 s around the door, 2.05 s
// for the stone, 14.95 and 15.05 s around the captain's clip, 15.85 s for the scene. A change to
// one wait moves all the later checks.
TEST_F(IceCave, TheOpeningRunsItsSequenceAndLeavesTheStorySceneHolding) {
  gc->quests[0] = true;
  frames(1);
  ASSERT_TRUE(cave->loop);
  // With its sensor off the cave is no longer met by the player's ray, so the sequence is not
  // asked for a second time while it runs.
  EXPECT_FALSE(sensor->enabled()) << "the ray no longer finds it";
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(stone->activeSelf());
  EXPECT_NEAR(stone->transform().position().x, px(), 1e-3f);
  seconds(0.9);
  EXPECT_FALSE(doorAnim->enabled());
  seconds(0.15);
  EXPECT_TRUE(doorAnim->enabled());
  EXPECT_TRUE(doorAnim->isCurrentState("ice_door")) << "at 1 s";
  seconds(1.0);
  EXPECT_FALSE(eng::rt().find("pedra")) << "the stone goes at 2 s";
  seconds(12.9);
  EXPECT_NE(skeleton->currentClip(), "idle_go");
  seconds(0.1);
  EXPECT_EQ(skeleton->currentClip(), "idle_go") << "at 15 s";
  EXPECT_FALSE(scene->activeSelf());
  seconds(0.8);
  EXPECT_EQ(skeleton->currentClip(), "idle");
  EXPECT_TRUE(scene->activeSelf()) << "at 15.8 s";
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_TRUE(listed(cave->id));
  EXPECT_TRUE(listed("capitao_gelo"));
  frames(1);
  EXPECT_FALSE(eng::rt().find("cutscene_reuniao1"));
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "the story scene hands back";
  EXPECT_TRUE(eng::rt().find("capitao")) << "the captain stays 300 s";
  // Faced again: nothing new.
  cave->interacao();
  // `loop` is still set after the sequence, so even a direct call starts no second routine.
  EXPECT_EQ(cave->routineCount("start"), 0);
}

// The story scene kept in another room, off while the player is at the door: it comes
// on with its room, so its director can take the game over.
TEST_F(IceCave, AStorySceneInARoomThatIsOffComesOnWithItsRoom) {
  // A scene under an inactive parent stays off however its own flag is set, so the cave has to
  // switch the room on as well.
  eng::GameObject* otherRoom = rt.createObject("sala_historia");
  scene->setParent(otherRoom);
  otherRoom->setActive(false);
  gc->quests[0] = true;
  frames(1);
  seconds(15.85);
  EXPECT_TRUE(otherRoom->activeSelf());
  EXPECT_TRUE(scene->activeInHierarchy());
}

// The test macro builds its fixture without arguments, so a derived type is needed to pass
// `false`.
struct IceCaveNoScene : IceCave {
  IceCaveNoScene() : IceCave(false) {}
};

TEST_F(IceCaveNoScene, WithoutAStorySceneTheSequenceHandsBackItself) {
  gc->quests[0] = true;
  frames(1);
  // This is just past the 15.8 s at which the story scene would take over. With none to hand the
  // game back, the sequence does so itself, and it still turns on the walk trigger.
  seconds(16);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(log.count("no story scene (cutscene)"), 1);
  EXPECT_TRUE(trigger->activeSelf());
}

TEST_F(IceCave, MissingPiecesAreSkippedAndASequenceSwitchedOffHandsBack) {
  // The links are cleared after the cave has started, so the steps that use them must check each
  // time and go on without them.
  cave->stoneposition.reset();
  cave->armatureComponent.reset();
  cave->capitao.reset();
  gc->quests[0] = true;
  frames(1);
  // Three seconds are past the door and stone steps but long before the end, so the game is still
  // held when the cave goes off. The hand-back is checked without another frame.
  seconds(3);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  cave->gameObject().setActive(false);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(log.count("the opening ended before its story scene"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST(IceCaveContinue, AListedIdOpensTheCaveAtOnceWithoutTheScene) {
  RoomsRig r;
  // The list is filled before the cave is created, as it would be when a saved game is loaded.
  r.gc->persist = {"porta_gelo_aberta"};
  eng::GameObject* seq = r.rt.createObject("icecave");
  eng::GameObject* trigger = r.rt.createObject("gatilho_caverna");
  eng::GameObject* scene = r.rt.createObject("cutscene_caverna");
  scene->setActive(false);
  eng::Animator* doorAnim = r.rt.createObject("porta_gelo")->addComponent<eng::Animator>();
  doorAnim->setController(eng::AnimatorController::fromJson(kIceDoorStates, "ice_test"));
  auto* cave = seq->addComponent<icecave>();
  cave->id = "porta_gelo_aberta";
  cave->mapagatilho = trigger;
  cave->dorAnimation = doorAnim;
  cave->cutscene = scene;
  // The game controller's continue runs before the door's own start.
  ASSERT_EQ(icecave::instance.get(), cave);
  // Called before any frame, so the cave's own start has not run yet. That start turns the walk
  // trigger off for a closed cave; after this call it must leave it on, and the door goes straight
  // to its open state without the opening clip.
  cave->remove();
  r.frames(2);
  EXPECT_TRUE(trigger->activeSelf()) << "the start leaves the walk trigger on";
  EXPECT_TRUE(doorAnim->isCurrentState("door_idle"));
  EXPECT_FALSE(r.rt.find("icecave")) << "the sequence is gone";
  EXPECT_FALSE(scene->activeSelf()) << "no replay";
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
}

}  // namespace
}  // namespace rooms_test
