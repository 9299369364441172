// The attribute screen (opening by the action or the on-screen button, spending
// points, the closes) and the map screen, on a started game controller.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/openAtributos.h"
#include "core/slotAtributos.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "platform/AchievementController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Keys are named by their binding path, the form in which the scripted input presses and releases
// them.
constexpr const char* kAttributesKey = "<Keyboard>/t";
constexpr const char* kCancelKey = "<Keyboard>/leftAlt";
constexpr const char* kMapKey = "<Keyboard>/m";

// A hand-built scene with the controller, its audio, the attribute panel and the map, wired
// through public fields. Tests make a new rig for each case, so that points, states and open
// screens do not carry over from one case to the next.
struct ScreenRig {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  openAtributos* opener = nullptr;
  eng::GameObject* refusal = nullptr;

  explicit ScreenRig(bool handheld = false) {
    // The handheld flag belongs to the platform and not to this rig, so it is set before any
    // object exists and put back by the destructor. Without that, a handheld test would change the
    // ones after it.
    eng::Platform::setHandheld(handheld);
    script.attach();
    rt.createObject("AchievementController")->addComponent<AchievementController>();
    auto* audioObject = rt.createObject("_AudioController");
    audio = audioObject->addComponent<AudioController>();
    // Keeps the controller from starting music by itself on the first frame.
    audio->autotoca = false;
    audio->sMusic = rt.createObject("sMusic", audioObject)->addComponent<eng::audio::AudioSource>();
    audio->sFX = rt.createObject("sFX", audioObject)->addComponent<eng::audio::AudioSource>();
    audio->sFX2 = rt.createObject("sFX2", audioObject)->addComponent<eng::audio::AudioSource>();
    audio->clic = "clic";
    // Thirteen names, SoundFX0 to SoundFX12; the last one is the sound expected when a point is
    // spent.
    for (int i = 0; i <= 12; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));

    rt.createObject("Canvas")->addComponent<eng::ui::Canvas>();
    gc = rt.createObject("_GameController")->addComponent<_GameController>();
    eng::GameObject* canvas = rt.find("Canvas");
    gc->panelatributos = object("panelatributos", canvas, false);
    eng::GameObject* panel = gc->panelatributos.get();
    gc->atributoBT1 = button("forca", panel, {-200, 0}, 46);
    gc->atributoBT2 = button("inteligencia", panel, {0, 0}, 47);
    gc->atributoBT3 = button("sorte", panel, {200, 0}, 48);
    // The buttons start out not interactable, so a test that finds one interactable knows that
    // opening the screen did it.
    for (auto* b : {&gc->atributoBT1, &gc->atributoBT2, &gc->atributoBT3}) (*b)->interactable = false;
    gc->dedoAtributos = &object("dedoAtributos", panel)->transform();
    refusal = object("atributonone", panel);
    gc->atributonone = refusal->addComponent<eng::Animator>();
    gc->atributonone->setController("atributos");
    // Each of the nine fields gets its own text object. They hang on the canvas and not on the
    // panel, which starts inactive, so hiding the panel does not deactivate them.
    for (auto* t : {&gc->textSTR, &gc->textINT, &gc->textMEN, &gc->textSTR2, &gc->textINT2, &gc->textMEN2,
                    &gc->textPoints, &gc->textAtributoDescricao, &gc->txtATT})
      *t = object("texto", canvas)->addComponent<eng::ui::Text>();
    gc->buttonAtributo = object("buttonAtributo", canvas);
    gc->btnAtributoMobile = object("btnAtributoMobile", canvas, false);
    gc->panelMap = object("panelMap", canvas, false);
    gc->mapAnimation = object("mapa", canvas)->addComponent<eng::Animator>();
    gc->mapAnimation->setController("mapa");
    gc->Pause = object("Pause", canvas, false);
    // The damage test expects the second entries, 3 and 6, in line with id 1 below.
    gc->danoMin = {1, 3};
    gc->danoMax = {2, 6};
    gc->id = 1;
    gc->XpMax = 100;

    eng::GameObject* openerObject = rt.createObject("openAtributos");
    opener = openerObject->addComponent<openAtributos>();
    opener->textos = {object("titulo", panel)->addComponent<eng::ui::Text>(),
                      object("pontos", panel)->addComponent<eng::ui::Text>()};
    // The first frame lets the components start. The texts, the state and the time scale are
    // written after it, so they hold whatever start-up did to them.
    frames(1);
    // Sixty entries make the indexes 0 to 59 valid. 43 and 44 are the screen's captions, 45 its
    // opening prompt, and 46 onwards match the description numbers given to the three buttons
    // above; 48 stays empty.
    gc->menu.assign(60, "");
    gc->menu[43] = "Atributos";
    gc->menu[44] = "Pontos";
    gc->menu[45] = "Escolha";
    gc->menu[46] = "Forca";
    gc->menu[47] = "Inteligencia";
    gc->CurrentState = GameState::GAMEPLAY;
    eng::Time::timeScale = 1;
  }
  ~ScreenRig() { eng::Platform::setHandheld(false); }

  eng::GameObject* object(const std::string& name, eng::GameObject* parent, bool active = true) {
    eng::GameObject* go = rt.createObject(name, parent);
    go->setActive(active);
    return go;
  }
  // The description is an index into the controller's menu texts, kept in the slot's id. The
  // position matters as well: the three buttons stand at x -200, 0 and 200, which is how a test
  // tells where the pointer went.
  eng::ui::Button* button(const std::string& name, eng::GameObject* parent, eng::Vec2 at, int description) {
    eng::GameObject* go = object(name, parent);
    go->transform().setPosition({at.x, at.y, 0});
    go->addComponent<eng::ui::Image>();
    go->addComponent<slotAtributos>()->id = description;
    return go->addComponent<eng::ui::Button>();
  }
  void frames(int n) { rt.stepFrames(n, kFrame); }
  // Input is scripted by absolute frame number: the press falls on the next frame and the release
  // on the one after. Running both frames leaves the key up, so the same key can be tapped again
  // at once.
  void tap(const char* key) {
    script.press(eng::Time::frameCount + 1, key);
    script.release(eng::Time::frameCount + 2, key);
    frames(2);
  }
  // Reads the panel through the controller, so it must not be called in a test that has set
  // panelatributos to null.
  bool open() const { return gc->panelatributos->activeSelf(); }
};

// ---- spending ----

// Points {0, 1} x slot {0, 1, 2, 3} on a handheld device: which attribute rises, the
// points left, the refusal, the hook's count and the on-screen button.
TEST(AttributeScreen, SpendingByPointsAndSlot) {
  for (int points : {0, 1}) {
    for (int slotIndex : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << points << " points, slot " << slotIndex);
      ScreenRig t(/*handheld=*/true);
      t.gc->atributoPoints = points;
      // The points were written straight into the field, so the on-screen button has to be brought
      // up to date by hand before it is checked.
      t.gc->checkAtributoBtn();
      EXPECT_EQ(t.gc->btnAtributoMobile->activeSelf(), points > 0);
      const int before[3] = {t.gc->STR, t.gc->INT, t.gc->DROP};
      // Two calls make one purchase: the first picks the slot, the second spends the point on it.
      t.gc->atributoSlot(slotIndex);
      t.gc->aplicaAtributo();
      const int after[3] = {t.gc->STR, t.gc->INT, t.gc->DROP};
      // With 1 point, slot 2 raises DROP by one and leaves 0 points. Slot 3 stands for no
      // attribute: nothing rises and the point is kept. With 0 points no slot changes anything.
      const bool spends = points > 0 && slotIndex < 3;
      for (int a = 0; a < 3; ++a) EXPECT_EQ(after[a], before[a] + (spends && a == slotIndex ? 1 : 0)) << "attribute " << a;
      EXPECT_EQ(t.gc->atributoPoints, spends ? 0 : points);
      // The refusal depends on the points alone. One point on slot 3 buys nothing, yet the refusal
      // must not play.
      EXPECT_EQ(t.gc->atributonone->isCurrentState("atributono"), points == 0);
      const char* counts[3] = {"strcount ", "magiccount ", "stat_62 "};
      if (spends) {
        // The number logged is the attribute's value after the raise, not the number of points
        // spent.
        EXPECT_TRUE(t.log.contains(eng::str("salvando conquista: ", counts[slotIndex], after[slotIndex])));
      } else {
        EXPECT_FALSE(t.log.contains("salvando conquista"));
      }
      // The button shows exactly while a point is left.
      EXPECT_EQ(t.gc->btnAtributoMobile->activeSelf(), t.gc->atributoPoints > 0);
      if (spends) {
        EXPECT_EQ(t.gc->textPoints->text, "0");
      }
    }
  }
}

// Spends one of two points on STR at 7: both STR texts show 8 at once and one point is left. The
// damage figures are checked only after OpenMenu, the call that has to bring them up to date.
TEST(AttributeScreen, OnePointRaisesByExactlyOneAndTheNextPauseShowsTheNewUpperDamage) {
  ScreenRig t;
  t.gc->STR = 7;  // no upper bound here
  t.gc->atributoPoints = 2;
  t.gc->addSTR();
  EXPECT_EQ(t.gc->STR, 8);
  EXPECT_EQ(t.gc->textSTR->text, "8");
  EXPECT_EQ(t.gc->textSTR2->text, "8");
  EXPECT_EQ(t.gc->atributoPoints, 1);
  EXPECT_EQ(t.audio->sFX2->clip(), "SoundFX12");
  t.gc->OpenMenu();
  ASSERT_EQ(t.gc->CurrentState, GameState::PAUSE);
  // The upper damage is the base 6 plus the raised STR of 8, so 14. The lower one stays at its
  // base 3, which gives the text "3-14".
  EXPECT_EQ(t.gc->danoMaximoStatus, 6 + 8);
  EXPECT_EQ(t.gc->txtATT->text, "3-14");
}

// ---- opening and closing ----

// The action by state: open, close or nothing, with the time scale and state after.
TEST(AttributeScreen, TheActionByState) {
  using S = GameState;
  struct Case {
    S from;
    S to;
    float timeScale;
    bool shown;
  };
  // Time stands still only in the row that opens the screen. The pause, cutscene and map rows
  // expect 1 because their state is merely assigned, with no real menu behind it that would have
  // stopped time.
  const Case cases[] = {
      {S::GAMEPLAY, S::ATRIBUTOS, 0, true},
      {S::ATRIBUTOS, S::GAMEPLAY, 1, false},
      {S::PAUSE, S::PAUSE, 1, false},
      {S::CUTSCENE, S::CUTSCENE, 1, false},
      {S::MAP, S::MAP, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    ScreenRig t;
    t.gc->atributoPoints = 3;
    // This state is reached by a real opening and not by assignment, so that the panel is up and
    // time is stopped when the tap under test comes to close it.
    if (c.from == S::ATRIBUTOS) {
      t.tap(kAttributesKey);
      ASSERT_EQ(t.gc->CurrentState, S::ATRIBUTOS);
    } else {
      t.gc->CurrentState = c.from;
    }
    t.tap(kAttributesKey);
    eng::Time::timeScale = eng::Time::timeScale;  // unchanged by waiting
    // Ten frames of 1/60 s are about 0.17 s, enough to pass the delay.
    t.frames(10);  // the close comes 0.1 s of real time later
    EXPECT_EQ(t.gc->CurrentState, c.to);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, c.timeScale);
    EXPECT_EQ(t.open(), c.shown);
  }
}

TEST(AttributeScreen, OpeningWritesTheCaptionsValuesAndSelectsTheFirstButton) {
  ScreenRig t;
  // Three different values, so that a text wired to the wrong attribute is noticed. The DROP value
  // is the one expected in textMEN.
  t.gc->STR = 2;
  t.gc->INT = 3;
  t.gc->DROP = 4;
  t.gc->atributoPoints = 1;
  t.tap(kAttributesKey);
  ASSERT_TRUE(t.open());
  EXPECT_TRUE(t.opener->atributosAberto);
  EXPECT_EQ(t.opener->textos[0]->text, "Atributos");
  EXPECT_EQ(t.opener->textos[1]->text, "Pontos");
  EXPECT_EQ(t.gc->textPoints->text, "1");
  EXPECT_EQ(t.gc->textINT2->text, "3");
  EXPECT_EQ(t.gc->textMEN->text, "4");
  EXPECT_TRUE(t.gc->atributoBT3->interactable);
  // The first button is selected (the pointer on it), and the screen's own prompt
  // stands until another is chosen.
  EXPECT_EQ(eng::ui::selected(), &t.gc->atributoBT1->gameObject());
  // The same x as the first button, so the pointer stands on it.
  EXPECT_EQ(t.gc->dedoAtributos->position().x, -200);
  EXPECT_EQ(t.gc->textAtributoDescricao->text, "Escolha");
  // No frame is run after the selection: the pointer, the description, the log line and the click
  // must all follow within this call. The description is menu text 47, the number given to the
  // second button.
  eng::ui::setSelected(&t.gc->atributoBT2->gameObject());
  EXPECT_EQ(t.gc->dedoAtributos->position().x, 0);
  EXPECT_EQ(t.gc->textAtributoDescricao->text, "Inteligencia");
  EXPECT_TRUE(t.log.contains("inteligencia was selected"));
  EXPECT_EQ(t.audio->sFX2->clip(), "clic");
}

// Opened by the action and closed by the on-screen button, the action opens it again.
TEST(AttributeScreen, EveryCloseLetsTheActionOpenItAgain) {
  ScreenRig t;
  // With no points the screen still opens, and the close has to take the hint away.
  t.gc->atributoPoints = 0;
  t.tap(kAttributesKey);
  ASSERT_EQ(t.gc->CurrentState, GameState::ATRIBUTOS);
  // This close works at once, with no frame run before the checks. It has to clear the opener's
  // flag along with the panel, as the next tap must count as an opening.
  t.gc->exitAtributosMobile();
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
  EXPECT_FALSE(t.open());
  EXPECT_FALSE(t.opener->atributosAberto);
  EXPECT_FALSE(t.gc->buttonAtributo->activeSelf()) << "no point left: the hint goes";
  t.tap(kAttributesKey);
  EXPECT_EQ(t.gc->CurrentState, GameState::ATRIBUTOS);
  EXPECT_TRUE(t.open());
  // "cancel" closes it too, and the action opens it once more.
  t.tap(kCancelKey);
  // Cancel goes through the delayed close, so the test waits longer than 0.1 s before it looks at
  // the state.
  t.frames(10);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  t.tap(kAttributesKey);
  EXPECT_EQ(t.gc->CurrentState, GameState::ATRIBUTOS);
}

// The close waits 0.1 s of real time while time stands still; a second one is not
// started while the first is pending, and the hint stays while points are left.
TEST(AttributeScreen, TheDelayedCloseRunsInRealTimeOnce) {
  ScreenRig t;
  t.gc->atributoPoints = 2;
  t.gc->openAtributos();
  ASSERT_FLOAT_EQ(eng::Time::timeScale, 0);
  // Both messages arrive before any frame runs, so the first close is still waiting when the
  // second is asked for; one routine must remain.
  t.gc->gameObject().sendMessage("atributoExit");
  t.gc->gameObject().sendMessage("atributoExit");
  EXPECT_EQ(t.gc->routineCount("atributoExit"), 1);
  // Four frames are about 0.067 s, short of the delay; the four further down bring the total to
  // about 0.133 s, past it. A wait on scaled time would never end here, as the time scale is 0.
  t.frames(4);  // under 0.1 s
  EXPECT_EQ(t.gc->CurrentState, GameState::ATRIBUTOS);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
  t.frames(4);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
  EXPECT_TRUE(t.gc->buttonAtributo->activeSelf());
  // Closed meanwhile by the button and then paused: the pending close leaves the menu be.
  t.gc->openAtributos();
  // Leaves a close waiting, then closes by the button and pauses before the wait is over. If the
  // late close did not look at the state again, it would return to play and restart time behind
  // the open pause menu.
  t.gc->gameObject().sendMessage("atributoExit");
  t.gc->exitAtributosMobile();
  t.gc->OpenMenu();
  ASSERT_EQ(t.gc->CurrentState, GameState::PAUSE);
  t.frames(10);
  EXPECT_EQ(t.gc->CurrentState, GameState::PAUSE);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
}

// The panel has to be checked before state and time are touched: otherwise the game would stand
// still with no screen to close. One log line names the missing field.
TEST(AttributeScreen, WithoutAPanelItDoesNotStopTime) {
  ScreenRig t;
  t.gc->panelatributos = nullptr;
  t.tap(kAttributesKey);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
  EXPECT_FALSE(t.opener->atributosAberto);
  EXPECT_EQ(t.log.count("panelatributos"), 1);
}

// ---- map ----

TEST(MapScreen, ByStateTwiceAndWithoutItsAnimation) {
  using S = GameState;
  for (bool animated : {true, false}) {
    // Only free play may open the map. The other states are assigned directly, so the time scale
    // is still 1 and must stay so.
    for (S from : {S::GAMEPLAY, S::PAUSE, S::CUTSCENE, S::ATRIBUTOS}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(from) << (animated ? "" : " without its animation"));
      ScreenRig t;
      // The animation is optional: without it the map must open and close just the same, and only
      // the animator checks are left out.
      if (!animated) t.gc->mapAnimation = nullptr;
      t.gc->CurrentState = from;
      t.tap(kMapKey);
      const bool opens = from == S::GAMEPLAY;
      EXPECT_EQ(t.gc->CurrentState, opens ? S::MAP : from);
      EXPECT_EQ(t.gc->panelMap->activeSelf(), opens);
      EXPECT_FLOAT_EQ(eng::Time::timeScale, opens ? 0 : 1);
      if (animated && opens) {
        EXPECT_TRUE(t.gc->mapAnimation->isCurrentState("iconMap2"));
      }
      // From free play the second tap closes the map; from the other states it is refused again.
      // Either way the state ends where it began and time runs.
      t.tap(kMapKey);
      EXPECT_EQ(t.gc->CurrentState, from);
      EXPECT_FALSE(t.gc->panelMap->activeSelf());
      EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
      if (animated && opens) {
        EXPECT_TRUE(t.gc->mapAnimation->isCurrentState("iconMap"));
      }
    }
  }
}

// Two taps but one log line: the missing panel is reported the first time only, and neither tap
// changes the state or stops time.
TEST(MapScreen, WithoutAMapPanelTheMapIsRefusedOnceAndTimeRuns) {
  ScreenRig t;
  t.gc->panelMap = nullptr;
  t.tap(kMapKey);
  t.tap(kMapKey);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
  EXPECT_EQ(t.log.count("panelMap"), 1);
}

}  // namespace
