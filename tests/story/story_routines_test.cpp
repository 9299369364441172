// The story scenes' routines on a stepped clock: the bed opening, the prologue's end,
// the meeting, the girl, and the guard and the orc; each hands the game back whatever
// slot its scene data misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "engine/anim/armature.h"
#include "engine/scene/scene_manager.h"
#include "tests/story/cutscene_rig.h"

namespace {

using story_test::CutsceneRig;
using story_test::kFrame;

// An animator whose controller has these states, the first one current.
eng::Animator* statesOn(eng::GameObject* go, const std::vector<std::string>& states) {
  // Each state shares one looping 1 s clip, because the tests look only at state names. The first
  // name becomes the default state, so the list must not be empty.
  std::string json = R"({"parameters": [], "clips": [{"name": "c", "length": 1, "loop": true}], "states": [)";
  for (size_t i = 0; i < states.size(); ++i)
    json += (i ? "," : "") + std::string(R"({"name": ")") + states[i] + R"(", "clip": "c"})";
  json += R"(], "defaultState": ")" + states.front() + R"("})";
  auto* a = go->addComponent<eng::Animator>();
  a->setController(eng::AnimatorController::fromJson(json, go->name));
  return a;
}

// A mover of the type name the meeting switches on; not registered, so that the real
// projectile keeps the name.
class MoverStandIn : public eng::Behaviour {
  ENG_TYPE(MoverStandIn)
};

// Looked up afresh on each call, so no pointer is kept from one test's runtime to the next.
AudioController* audio() { return eng::rt().findObjectOfType<AudioController>(); }

}  // namespace

const eng::TypeInfo& MoverStandIn::staticType() {
  // The string given here is the name that getComponent("Bullet") matches, whatever the C++ class
  // is called. The static reference makes the build run once, on first use.
  static const eng::TypeInfo& t = eng::Reflector<MoverStandIn>::build("Bullet");
  return t;
}
void MoverStandIn::reflect(eng::Reflector<MoverStandIn>&) {}

namespace {

// ---------------------------------------------------------------- bed opening

struct BedOpening : CutsceneRig {
  // Kept in the order of the director's obj slots, as the constructor copies the array across: 0
  // marks the place in bed, 1 is the object moved there, and 3 and 4 start switched off.
  eng::GameObject* objs[5] = {};
  eng::Animator* bed = nullptr;
  eng::Animator* camera = nullptr;
  cutscene* d = nullptr;
  double t0 = 0;

  // With complete false the objects and animators still exist, but the director's obj and
  // objAnimations stay empty, so each step of the routine meets a missing slot.
  explicit BedOpening(bool complete = true) {
    const char* names[] = {"cama_lugar", "acordado", "adereco1", "adereco2", "luz"};
    for (int i = 0; i < 5; ++i) objs[i] = rt.createObject(names[i]);
    // The z of -7 differs on purpose from the -1.1 of objs[1]. The later check can then tell that
    // x and y are taken from here while z is kept.
    objs[0]->transform().setPosition({2.5f, -3.2f, -7});
    objs[1]->transform().setPosition({9, 9, -1.1f});
    objs[3]->setActive(false);
    objs[4]->setActive(false);
    bed = statesOn(rt.createObject("cama"), {"cama_idle", "cama_sleep", "cama_susto"});
    camera = statesOn(rt.createObject("camera_rig"), {"parada", "camera_boat"});
    camera->setEnabled(false);
    d = director("cutsceneIntro", [&](cutscene& s) {
      s.funcao = "stage1";
      s.id = "cena_cama";
      s.linhaDoTexto = 4;
      s.linhaLimit = 6;
      if (complete) {
        for (eng::GameObject* o : objs) s.obj.emplace_back(o);
        // The middle entry is null, so the bed is at index 0 and the camera at index 2, and a full
        // run has to work with that gap.
        s.objAnimations = {bed, nullptr, camera};
      }
    });
    frames(story_test::kSettleFrames);
    d->semColisao();
    // Read right after semColisao with no frame between, so the step times in the tests count from
    // the opening itself.
    t0 = now();
  }
};

TEST(StoryBedOpening, TenAndAHalfSecondsOfSleepAndStartleToTheFirstLine) {
  BedOpening s;
  EXPECT_EQ(s.state(), GameState::CUTSCENE);
  EXPECT_EQ(audio()->turnodaMusica, 2);
  EXPECT_TRUE(s.objs[4]->activeSelf());
  const eng::Vec3 start = s.objs[1]->transform().position();
  // The object was created at 9, 9, so these values show that the opening moves it at once, before
  // any frame is stepped.
  EXPECT_NEAR(start.x, -6.9f, 1e-4f);
  EXPECT_NEAR(start.y, -3.79f, 1e-4f);
  EXPECT_NEAR(start.z, -1.1f, 1e-4f);

  // Just past each step's time (the waits are counted in whole frames).
  auto at = [&](double t) {
    // Steps to 0.05 s past the given time and checks on each frame that the game is still held.
    // Times must be passed in rising order, since one already behind steps nothing.
    while (s.now() - s.t0 < t + 0.05) {
      s.frames(1);
      ASSERT_EQ(s.state(), GameState::CUTSCENE) << "at " << s.now() - s.t0;
    }
  };
  at(0.1);
  EXPECT_TRUE(s.camera->enabled());
  EXPECT_TRUE(s.camera->isCurrentState("camera_boat"));
  EXPECT_TRUE(s.bed->isCurrentState("cama_sleep"));
  at(0.2);
  EXPECT_FALSE(s.objs[1]->activeSelf());
  at(5.2);
  EXPECT_TRUE(s.bed->isCurrentState("cama_susto"));
  EXPECT_FALSE(s.objs[3]->activeSelf());
  at(6.1);
  EXPECT_TRUE(s.objs[3]->activeSelf());
  EXPECT_FALSE(s.objs[1]->activeSelf());
  at(8.5);
  ASSERT_TRUE(s.objs[1]->activeSelf());
  const eng::Vec3 woke = s.objs[1]->transform().position();
  EXPECT_NEAR(woke.x, 2.5f, 1e-4f);
  EXPECT_NEAR(woke.y, -3.2f, 1e-4f);
  EXPECT_NEAR(woke.z, -1.1f, 1e-4f) << "its own z";
  // Together with the 0.05 s that the helper adds, this stops at about 10.4 s, the last look
  // before the box is due.
  at(10.5 - 0.15);
  EXPECT_FALSE(s.boxShown()) << "not before 10.5 s";
  EXPECT_TRUE(s.rt.find("adereco1"));
  at(10.5);
  EXPECT_TRUE(s.boxShown());
  EXPECT_EQ(s.line->text, "linha 4");
  EXPECT_EQ(s.gc->cutscene.get(), s.d);
  EXPECT_TRUE(s.bed->isCurrentState("cama_idle"));
  EXPECT_EQ(std::count(s.gc->persist.begin(), s.gc->persist.end(), "cena_cama"), 1);
  EXPECT_EQ(s.rt.find("adereco1"), nullptr);
  EXPECT_EQ(s.rt.find("adereco2"), nullptr);
  EXPECT_EQ(s.state(), GameState::CUTSCENE) << "until the dialogue closes";
}

TEST(StoryBedOpening, WithoutItsSlotsItStillReachesItsDialogueAndTheHandBack) {
  BedOpening s(false);
  s.until(s.t0, 10.6);
  EXPECT_TRUE(s.boxShown());
  // A lower bound, because the point is that missing slots are reported and the routine still runs
  // on to its dialogue.
  EXPECT_GE(s.log.count(eng::LogLevel::Error), 5);
  s.frames(45);
  s.d->nextdiag();
  s.d->nextdiag();
  s.frames(30);
  s.d->nextdiag();
  s.frames(30);
  EXPECT_EQ(s.state(), GameState::GAMEPLAY);
}

// ---------------------------------------------------------------- prologue

TEST(StoryPrologueEnd, FadesAtOnceAndLoadsThePlaySceneSixSecondsLater) {
  for (bool withLoadingScreen : {true, false}) {
    SCOPED_TRACE(withLoadingScreen ? "with a loading screen" : "without a loading screen");
    // Built inside the loop so that each pass has its own runtime and log, and the second pass
    // cannot see objects or messages from the first.
    eng::Runtime rt;
    eng::LogCapture log;
    // The scene named sandbox sits last, at index 6, and is the one the pass without a loading
    // screen must end in.
    eng::SceneManager::get().setBuildList({"Titulo", "a", "b", "c", "d", "e", "sandbox"});
    eng::GameObject* screen = nullptr;
    if (withLoadingScreen) {
      eng::GameObject* loader = rt.createObject("TelaDeCarregamento");
      screen = rt.createObject("loading", loader);
      // Starts off, so finding it active later proves that the routine switched it on.
      screen->setActive(false);
      loader->addComponent<TelaDeCarregamento>()->loadingScreen = screen;
    }
    eng::Animator* fade = statesOn(rt.createObject("fade"), {"parado", "fadeIN"});
    eng::GameObject* go = rt.createObject("intro");
    auto* d = go->addComponent<cutscene>();
    d->objAnimations = {fade};
    rt.stepFrames(2);
    d->startRoutine("start1");
    EXPECT_TRUE(fade->isCurrentState("fadeIN"));
    EXPECT_TRUE(log.contains("indo para scene game"));
    // The loop below ends one frame short of 6 s, with 1e-6 taking up rounding in the summed frame
    // times. The checks after it see the last moment before the load, and the single step that
    // follows crosses the mark.
    const double t0 = eng::Time::time;
    while (eng::Time::time - t0 < 6 - kFrame - 1e-6) rt.stepFrames(1);
    EXPECT_FALSE(eng::SceneManager::get().loadPending());
    EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "");
    rt.stepFrames(1);
    if (withLoadingScreen) {
      // With a loading screen the load is still pending at this point. Without one the scene has
      // already changed within the same step, and the missing screen is logged once.
      EXPECT_TRUE(screen->activeSelf());
      EXPECT_TRUE(eng::SceneManager::get().loadPending());
      EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "sandbox");
      EXPECT_EQ(log.count("no loading screen"), 1);
    }
  }
}

// ---------------------------------------------------------------- meeting, girl, guard

TEST(StoryMeeting, ThreeWalkOutInFrontThroughTheDoorAndAllGoAfterThreeSeconds) {
  CutsceneRig rig;
  std::vector<eng::GameObject*> walkers;
  for (const char* n : {"brann", "guarda1", "guarda2"}) {
    eng::GameObject* w = rig.rt.createObject(n);
    // Scale, mover and door all start opposite to what is expected later: mirrored, disabled and
    // closed. Each check then proves a change made by the routine.
    w->transform().setLocalScale({-1, 1, 1});
    w->addComponent<MoverStandIn>()->setEnabled(false);
    // The skeleton sits on a child object, so the routine has to search below the walker to set
    // its sorting order.
    rig.rt.createObject("esqueleto", w)->addComponent<eng::Armature>();
    walkers.push_back(w);
  }
  eng::GameObject* door = rig.rt.createObject("porta");
  eng::Animator* doorAnim = statesOn(rig.rt.createObject("folha", door), {"porta_fecha", "porta_abre"});
  cutscene* d = rig.opened("reuniao", [&](cutscene& s) {
    s.funcao = "reuniao";
    for (eng::GameObject* w : walkers) s.obj.emplace_back(w);
    s.obj.emplace_back(door);
    s.linhaLimit = 1;
    // The end call starts the routine once nextdiag has closed the one-line dialogue. The
    // dialogue's hand-back would free the player, so the routine has to hold the game again.
    s.funcaoEndchat = "reuniao";
  });
  rig.frames(45);
  d->nextdiag();
  const double t0 = rig.now();
  while (rig.now() - t0 < 0.1 - 1e-6) rig.frames(1);
  EXPECT_EQ(rig.state(), GameState::CUTSCENE) << "held again in the hand-back's step";
  for (eng::GameObject* w : walkers) {
    EXPECT_TRUE(w->getComponent("Bullet")->enabled());
    EXPECT_EQ(w->transform().localScale().x, 1);
    auto* skeleton = w->getComponentInChildren<eng::Armature>(true);
    EXPECT_EQ(skeleton->sortingOrder, 7);
  }
  EXPECT_TRUE(doorAnim->isCurrentState("porta_abre"));
  const double opened = rig.now();
  // Checks the hold on each frame, so even a brief return to gameplay within the three seconds
  // fails. The extra frame after the loop lets the routine finish.
  while (rig.now() - opened < 3 - 1e-6) {
    ASSERT_EQ(rig.state(), GameState::CUTSCENE);
    rig.frames(1);
  }
  rig.frames(1);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_TRUE(doorAnim->isCurrentState("porta_fecha"));
  for (const char* n : {"brann", "guarda1", "guarda2", "reuniao"}) EXPECT_EQ(rig.rt.find(n), nullptr) << n;
  // The door is in the same obj list as the walkers, as its fourth entry, yet it must stay when
  // they are removed.
  EXPECT_TRUE(rig.rt.find("porta"));
}

TEST(StoryGirl, TheMusicRisesSheTurnsBackAndBothGoAfterASecond) {
  CutsceneRig rig;
  eng::GameObject* girl = rig.rt.createObject("menina");
  girl->setActive(false);
  eng::Animator* a = statesOn(girl, {"parada", "volta"});
  cutscene* d = rig.opened("cena_menina", [&](cutscene& s) {
    s.funcao = "menina1";
    // The one obj slot is left empty, so the girl can be reached only through her animator in
    // objAnimations, both to switch her on and to remove her.
    s.obj.resize(1);
    s.objAnimations = {a};
    s.linhaLimit = 1;
    s.funcaoEndchat = "meninaend";
  });
  EXPECT_TRUE(girl->activeSelf());
  rig.frames(45);
  d->nextdiag();
  const double t0 = rig.now();
  while (rig.now() - t0 < 0.1 - 1e-6) rig.frames(1);
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  EXPECT_TRUE(a->isCurrentState("volta"));
  // The rise in volume runs as a routine on the audio controller, so the test checks that it has
  // been started and does not measure the volume.
  EXPECT_GE(audio()->routineCount("audioaumenta"), 1);
  rig.until(rig.now(), 1.0);
  rig.frames(1);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_EQ(rig.rt.find("menina"), nullptr);
  EXPECT_EQ(rig.rt.find("cena_menina"), nullptr);
}

TEST(StoryGuardAndOrc, ControlComesBackAtTwelveSecondsWhateverIsPressed) {
  for (bool withOrc : {true, false}) {
    SCOPED_TRACE(withOrc ? "with the orc" : "no orc in the room");
    CutsceneRig rig;
    eng::GameObject* orc = withOrc ? rig.rt.createObject("Orc_fighiter1(Clone)") : nullptr;
    eng::GameObject* fight = rig.rt.createObject("luta");
    fight->setActive(false);
    rig.opened("guardavsorc", [&](cutscene& s) {
      s.funcao = "guardavsorc";
      s.gameObject().transform().setPosition({30, 0, -1.1f});
      s.gameObject().addComponent<eng::BoxCollider2D>();
      // Slot 0 is the fight to switch on and later remove. Slot 1 stays null, and the routine must
      // still run to its end.
      s.obj = {fight, nullptr};
    });
    const double t0 = rig.now();
    EXPECT_TRUE(fight->activeSelf());
    if (orc) {
      EXPECT_FALSE(orc->activeSelf());
    }
    // Twenty presses at three frames each take 60 frames. There is no dialogue to page through, so
    // none of them may shorten the scene.
    for (int i = 0; i < 20; ++i) {
      rig.press("<Keyboard>/enter", 1);
      rig.release("<Keyboard>/enter", 2);
      rig.frames(3);
    }
    // Stops one frame before 12 s with the game still held, so the single step after it must be
    // the one that gives control back.
    while (rig.now() - t0 < 12 - kFrame - 1e-6) {
      ASSERT_EQ(rig.state(), GameState::CUTSCENE) << rig.now() - t0;
      rig.frames(1);
    }
    rig.frames(1);
    EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
    EXPECT_FALSE(rig.boxShown());
    EXPECT_FALSE(rig.gc->cutscene);
    if (orc) {
      EXPECT_TRUE(orc->activeSelf());
    } else {
      // Without an orc the routine can only log the name it looked for; the hand-back and the
      // removals below are the same in both passes.
      EXPECT_TRUE(rig.log.contains("Orc_fighiter1(Clone)"));
    }
    EXPECT_EQ(rig.rt.find("luta"), nullptr);
    EXPECT_EQ(rig.rt.find("guardavsorc"), nullptr);
  }
}

TEST(StoryIntro1, TheOwnStateMachinePlaysEntraAndHolds) {
  CutsceneRig rig;
  eng::Animator* a = nullptr;
  // The animator is put on the director's own object and objAnimations stays empty, so intro1 has
  // to find the state machine beside itself.
  cutscene* d = rig.director("apresenta", [&](cutscene& s) { a = statesOn(&s.gameObject(), {"parado", "entra"}); });
  rig.frames(2);
  d->gameObject().sendMessage("intro1");
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  EXPECT_TRUE(a->isCurrentState("entra"));
}

}  // namespace
