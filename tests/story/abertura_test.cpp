// The intro slideshows: their schedules on a stepped clock, the skip by confirm or
// button, the hints per platform, and the text loader's scene cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "story/abertura1.h"
#include "story/abertura2.h"
#include "story/loadXML.h"
#include "tests/engine/temp_dir.h"

namespace {

// Plays the two intro slideshows on a clock advanced in fixed steps of 0.05 s, so minutes of
// schedule pass quickly and each cue can be bracketed. The rig writes numbered scenes, scene()
// builds the objects a slideshow refers to, and show() wires them in and starts it. Tests then
// move time with until() or press confirm, and read the result from panel states, running routine
// counts, the log and the active scene. Platform and the confirm action are shared beyond one
// slideshow, so set-up and order matter for both.
constexpr float kFrame = 0.05f;

// Members are destroyed in reverse order, so with assets declared first the temporary folder
// outlives the runtime that reads from it.
struct SlideshowRig : testing::Test {
  testutil::TempAssets assets;
  eng::Runtime rt;
  eng::LogCapture log;
  std::vector<eng::GameObject*> panels;
  std::vector<eng::GameObject*> hints;
  AudioController* audio = nullptr;
  TelaDeCarregamento* loader = nullptr;

  SlideshowRig() {
    // The real bindings are copied in so that the space key in confirm() reaches the same
    // "confirm" action the slideshows listen to.
    std::filesystem::copy_file(std::filesystem::path(ASSETS_DIR) / "InputController.json",
                               assets / "InputController.json");
    std::vector<std::string> names;
    for (int i = 0; i < 7; ++i) {
      names.push_back("s" + std::to_string(i));
      // For i = 4 this writes {"objects": [{"name": "in_s4"}]}. The digit in a scene's name equals
      // its build index, so a skip to index 4 is seen as "s4".
      assets.write("scenes/s" + std::to_string(i) + ".json", R"({"objects": [{"name": "in_s)" + std::to_string(i) + "\"}]}");
    }
    eng::SceneManager::get().setBuildList(names);
    eng::Platform::setHandheld(false);
  }
  // The handheld setting is global and would otherwise leak into later tests.
  ~SlideshowRig() override { eng::Platform::reset(); }

  // The flags leave pieces out for the tests of missing ones. Panels and hints are appended, so a
  // test that calls this again must clear both lists first.
  void scene(bool withLoader = true, bool withAudio = true, int panelCount = 6) {
    for (int i = 0; i < panelCount; ++i) {
      auto* p = rt.createObject("panel" + std::to_string(i));
      p->setActive(i < 4);  // shown in the editor; the slideshow hides them
      panels.push_back(p);
    }
    for (int i = 0; i < 3; ++i) hints.push_back(rt.createObject("hint" + std::to_string(i)));
    if (withAudio) {
      auto* go = rt.createObject("_AudioController");
      audio = go->addComponent<AudioController>();
      audio->autotoca = false;
      audio->sMusic = rt.createObject("music", go)->addComponent<eng::audio::AudioSource>();
      audio->Musica = {"intro", "intro2"};
    }
    if (withLoader) loader = rt.createObject("loading")->addComponent<TelaDeCarregamento>();
  }
  // The object stays inactive while its lists are filled, so the slideshow starts with panels,
  // hints and audio in place. With no audio built, its AudioController is left empty.
  template <class T>
  T* show(const std::string& name = "slideshow") {
    auto* go = rt.createObject(name);
    go->setActive(false);
    T* s = go->addComponent<T>();
    for (auto* p : panels) s->cutscene.emplace_back(p);
    for (auto* h : hints) s->botao.emplace_back(h);
    if (audio) s->AudioController = audio;
    go->setActive(true);
    return s;
  }
  // Steps to a scaled time after the start.
  void until(double t) {
    while (eng::Time::time < t) rt.stepFrames(1, kFrame);
  }
  // Press and release each need a frame of their own to be seen as a click, so a call advances the
  // clock by 0.1 s.
  void confirm() {
    eng::InputSystem& in = eng::InputSystem::get();
    in.queueButton(in.keyboard()->id(), "space", 1);
    rt.stepFrames(1, kFrame);
    in.queueButton(in.keyboard()->id(), "space", 0);
    rt.stepFrames(1, kFrame);
  }
  std::string sceneName() { return eng::SceneManager::get().activeSceneName(); }
  bool on(size_t i) { return panels[i]->activeSelf(); }
  // Loading by name gives the shared asset, so enabling or disabling the action here is visible to
  // the slideshow and the other way round.
  eng::InputAction* confirmAction() { return eng::InputActionAsset::load("InputController")->findAction("confirm"); }
};

struct FirstSlideshow : SlideshowRig {};

// The whole schedule: which panel shows when, and when the music fades.
TEST_F(FirstSlideshow, PanelsFollowTheScheduleAndTheMusicFades) {
  scene();
  show<abertura1>();
  rt.stepFrames(1, kFrame);
  // Taken after the first step, once the slideshow has started; every time below counts from here.
  const double t0 = eng::Time::time;
  EXPECT_TRUE(on(0));
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(on(i)) << i;
  struct Mark {
    double at;
    std::vector<size_t> shown;
  };
  // Pairs of marks sit 0.1 s either side of a change, which puts the changes at about 68, 73.3,
  // 105.3 and 162.3 s. The first three replace the shown panel; the last adds panel 4 on top of
  // panel 3.
  const Mark marks[] = {{67.9, {0}}, {68.1, {1}}, {73.2, {1}}, {73.4, {2}}, {105.2, {2}}, {105.4, {3}}, {162.2, {3}}, {162.4, {3, 4}}};
  for (const Mark& m : marks) {
    until(t0 + m.at);
    for (size_t i = 0; i < 5; ++i) {
      const bool expected = std::find(m.shown.begin(), m.shown.end(), i) != m.shown.end();
      if (i == 4 && !expected) continue;  // panel 4 starts as scene data set it
      EXPECT_EQ(on(i), expected) << "panel " << i << " at " << m.at;
    }
  }
  EXPECT_EQ(audio->sMusic->clip(), "intro2");
  EXPECT_FALSE(audio->sMusic->loop());
  until(t0 + 169.2);
  // Zero here also means that the fade begun at 94.3 s has finished, so the one counted next is a
  // new one.
  EXPECT_EQ(audio->routineCount("audiofade"), 0);
  until(t0 + 169.4);
  EXPECT_EQ(audio->routineCount("audiofade"), 1) << "the last fade starts at 169.3 s";
  until(t0 + 200);
  EXPECT_TRUE(on(3)) << "the slideshow stays on its last picture";
  // No scene has been loaded, since running out of schedule does not move on by itself; only a
  // skip does.
  EXPECT_EQ(sceneName(), "");
}

TEST_F(FirstSlideshow, TheFirstFadeStartsAt94_3) {
  scene();
  show<abertura1>();
  rt.stepFrames(1, kFrame);
  const double t0 = eng::Time::time;
  until(t0 + 94.2);
  EXPECT_EQ(audio->routineCount("audiofade"), 0);
  until(t0 + 94.4);
  EXPECT_EQ(audio->routineCount("audiofade"), 1);
}

// A skip during step 5 stops the schedule and loads index 4 three seconds later; a
// second confirm in between does nothing.
TEST_F(FirstSlideshow, ASkipStopsTheScheduleAndLoadsIndexFour) {
  scene();
  abertura1* s = show<abertura1>();
  rt.stepFrames(1, kFrame);
  const double t0 = eng::Time::time;
  // Past the change to panel 3 at 105.3 s and well before panel 4 is due at 162.3 s.
  until(t0 + 110);
  confirm();
  // Read after the release frame, one step later than the press. The three-second wait therefore
  // ends near skipped + 2.95, between the two checks at 2.9 and 3.1.
  const double skipped = eng::Time::time;
  EXPECT_TRUE(s->cordado);
  EXPECT_TRUE(on(5)) << "the fade panel";
  EXPECT_FALSE(confirmAction()->enabled());
  EXPECT_EQ(audio->routineCount("audiofade"), 1);
  confirm();
  EXPECT_EQ(s->routineCount("corta"), 1) << "a second confirm starts nothing";
  until(skipped + 2.9);
  EXPECT_EQ(loader->routineCount("LoadAsynchronously"), 0);
  EXPECT_FALSE(on(4)) << "no later panel";
  until(skipped + 3.1);
  // The load is asynchronous, so it gets a few frames to finish after it starts.
  rt.stepFrames(5, kFrame);
  EXPECT_EQ(sceneName(), "s4");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// The shared action may have been switched off by the scene before: this slideshow
// switches it on itself. A skip after the schedule's end still works.
TEST_F(FirstSlideshow, ConfirmWorksAfterAnEarlierSceneDisabledItAndAfterTheEnd) {
  confirmAction()->disable();
  scene();
  abertura1* s = show<abertura1>();
  rt.stepFrames(1, kFrame);
  EXPECT_TRUE(confirmAction()->enabled());
  // Beyond the last cue at 169.3 s, when no scheduled step is left to run.
  until(eng::Time::time + 175);
  confirm();
  EXPECT_TRUE(s->cordado);
  // 3.2 / 0.05 is 64 steps, which covers the three-second wait with 0.2 s to spare.
  rt.stepFrames(static_cast<int>(3.2f / kFrame), kFrame);
  rt.stepFrames(5, kFrame);
  EXPECT_EQ(sceneName(), "s4");
}

// The skip button's call, with no loading screen, no audio controller and a short panel
// list: the scene still loads, with one error line and one warning per missing piece.
TEST_F(FirstSlideshow, ASkipWithoutLoadingScreenLoadsDirectly) {
  // Three panels have indices 0 to 2, so the fade panel at index 5 does not exist.
  scene(false, false, 3);
  abertura1* s = show<abertura1>();
  rt.stepFrames(1, kFrame);
  s->cortacena();
  rt.stepFrames(static_cast<int>(3.2f / kFrame), kFrame);
  EXPECT_EQ(sceneName(), "s4");
  EXPECT_EQ(log.count("no loading screen in the scene; build index 4 is loaded directly"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_EQ(log.count("no panel 5"), 1);
  EXPECT_EQ(log.count("no audio controller"), 1);
}

TEST_F(SlideshowRig, TheHintThatDoesNotApplyIsRemoved) {
  struct Case {
    bool handheld;
    bool second;
    std::vector<bool> kept;
  };
  // Hint 0 belongs to desktop and hint 1 to handheld. Hint 2 stays with the second slideshow on
  // either platform and goes with the first.
  const Case cases[] = {{false, false, {true, false, false}},
                        {true, false, {false, true, false}},
                        {false, true, {true, false, true}},
                        {true, true, {false, true, true}}};
  for (const Case& c : cases) {
    eng::Platform::setHandheld(c.handheld);
    // scene() appends, and the pointers from the previous case refer to destroyed objects.
    panels.clear();
    hints.clear();
    audio = nullptr;
    loader = nullptr;
    scene();
    if (c.second) show<abertura2>();
    else show<abertura1>();
    rt.stepFrames(2, kFrame);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(rt.find("hint" + std::to_string(i)) != nullptr, c.kept[i])
          << "hint " << i << (c.handheld ? " handheld" : " desktop") << (c.second ? " second" : " first");
    for (auto* go : std::vector<eng::GameObject*>(panels)) eng::destroy(go);
    // Hints are looked up by name, so a leftover "hint1" from one case would make the next one
    // look as if it had kept it.
    for (auto* h : {"hint0", "hint1", "hint2", "slideshow", "_AudioController", "loading"})
      if (auto* go = rt.find(h)) eng::destroy(go);
    rt.stepFrames(1, kFrame);
  }
}

struct SecondSlideshow : SlideshowRig {};

TEST_F(SecondSlideshow, PanelZeroAt24sAndASkipLoadsTheFifth) {
  scene();
  show<abertura2>();
  rt.stepFrames(1, kFrame);
  const double t0 = eng::Time::time;
  // Unlike the first slideshow, this one starts with panel 0 hidden and brings it in at 24 s.
  EXPECT_FALSE(on(0));
  EXPECT_TRUE(confirmAction()->enabled());
  until(t0 + 23.9);
  EXPECT_FALSE(on(0));
  until(t0 + 24.1);
  EXPECT_TRUE(on(0));
  confirm();
  rt.stepFrames(static_cast<int>(3.2f / kFrame), kFrame);
  rt.stepFrames(5, kFrame);
  EXPECT_EQ(sceneName(), "s5");
}

TEST_F(SecondSlideshow, ASkipWithoutLoadingScreenLoadsDirectly) {
  scene(false);
  // The skip comes before any frame has run, with audio present, so the loading screen is the only
  // piece left out.
  show<abertura2>()->cortacena();
  rt.stepFrames(static_cast<int>(3.2f / kFrame), kFrame);
  EXPECT_EQ(sceneName(), "s5");
  EXPECT_EQ(log.count("no loading screen in the scene; build index 5 is loaded directly"), 1);
}

// The text loader's scene cue takes confirm from whichever slideshows are alive.
TEST_F(SlideshowRig, TheLoadersSceneCueReleasesConfirm) {
  struct Case {
    bool first, second;
  };
  // The last case has no slideshow at all: the cue must still change the scene and log no error.
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    scene();
    abertura1* a = c.first ? show<abertura1>("a1") : nullptr;
    abertura2* b = c.second ? show<abertura2>("a2") : nullptr;
    auto* textGo = rt.createObject("textos");
    // Left inactive for the whole case; the test calls changeScene() directly instead of letting
    // the texts run up to it.
    textGo->setActive(false);
    loadXML* texts = textGo->addComponent<loadXML>();
    texts->SceneName = "s6";
    rt.stepFrames(1, kFrame);
    if (a && b) eng::destroy(&b->gameObject());  // a removed slideshow counts as none
    rt.stepFrames(1, kFrame);
    // The scene change can destroy the slideshow during the frames that confirm() steps. A Ref
    // then tests false, where the raw pointer would dangle.
    eng::Ref<abertura1> first = a;
    texts->changeScene();
    EXPECT_FALSE(confirmAction()->enabled()) << c.first << c.second;
    confirm();
    if (first) {
      EXPECT_FALSE(first->cordado) << "confirm no longer skips";
    }
    rt.stepFrames(3, kFrame);
    EXPECT_EQ(sceneName(), "s6");
    panels.clear();
    hints.clear();
    audio = nullptr;
    loader = nullptr;
  }
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
