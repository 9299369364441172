// The title's buttons, the first selection of a panel, the loading screen and the
// scene change by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/ButtonSelect.h"
#include "core/TelaDeCarregamento.h"
#include "core/_GameController.h"
#include "core/changeScene.h"
#include "core/colisorSave.h"
#include "core/fistbuttonselect.h"
#include "core/saveLoad.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/res/data_dir.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/temp_dir.h"

namespace {

// One step at 60 frames per second; the waits below are counted in these steps.
constexpr float kFrame = 1.0f / 60.0f;

// Writes down a label's text at the end of each frame's steps, before the frame's removals.
class TextWatch : public eng::Behaviour {
  ENG_TYPE(TextWatch)
 public:
  // A Ref, because the label is removed with its scene while the watch lives on; from then on
  // nothing is recorded.
  eng::Ref<eng::ui::Text> label;
  std::vector<std::string> seen;
  void lateUpdate() override {
    // A text is added only when it differs from the last one, so one that stands for several
    // frames appears once. The first text is recorded even when it is empty.
    if (label && (seen.empty() || seen.back() != label->text)) seen.push_back(label->text);
  }
};

}  // namespace

ENG_REFLECT(TextWatch) { (void)r; }

namespace {
// The order sets the build indices: Titulo is 0, cena1 to cena5 are 1 to 5 and game is 6. The
// tests load by these numbers and check the names, so a new scene belongs at the end.
constexpr const char* kScenes[] = {"Titulo", "cena1", "cena2", "cena3", "cena4", "cena5", "game"};

// Scenes of their own, a data folder of its own, and the real fade.
struct TitleRig {
  // The folders are declared before the runtime, so they are destroyed after it and still exist
  // while it is torn down.
  testutil::TempAssets assets;
  testutil::TempDir data;
  eng::Runtime rt;
  eng::LogCapture log;
  AudioController* audio = nullptr;
  eng::GameObject* canvas = nullptr;

  TitleRig() {
    std::filesystem::create_directories(assets / "animators");
    // The fade controller comes from the project's assets, so the timing checks run against the
    // state names and transitions the game uses.
    std::filesystem::copy_file(std::filesystem::path(ASSETS_DIR) / "animators/fade.json", assets / "animators/fade.json");
    std::vector<std::string> names;
    for (const char* n : kScenes) {
      names.push_back(n);
      // Each scene holds a single object named after it: for cena2 the file reads {"objects":
      // [{"name": "in_cena2"}]}.
      assets.write(std::string("scenes/") + n + ".json", std::string(R"({"objects": [{"name": "in_)") + n + "\"}]}");
    }
    eng::setDataDirectory(data.path());
    eng::SceneManager::get().setBuildList(names);
    // Nineteen clips, fx0 to fx18, defined under the same names that fill SoundFX below. The
    // number in a clip's name is therefore its index in that list.
    for (int i = 0; i < 19; ++i) eng::audio::ClipLibrary::define("fx" + std::to_string(i), eng::audio::SoundKind::Click);
    auto* root = rt.createObject("_AudioController");
    audio = root->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sFX2 = rt.createObject("sFX2", root)->addComponent<eng::audio::AudioSource>();
    for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("fx" + std::to_string(i));
    // A static value, set below full volume so that the selection test can tell it was applied to
    // the source.
    AudioController::volumeMaximoFX = 0.5f;
    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
  }
  // This body runs before the members are destroyed, so the shared store is closed while its
  // folder still exists. The data directory is changed after that, because the open store belongs
  // to the old one.
  virtual ~TitleRig() {
    eng::KeyValueStore::closeShared();
    eng::setDataDirectory({});
  }

  // Without a parent the object goes under the canvas, not to the top level.
  eng::GameObject* object(const std::string& name, eng::GameObject* parent = nullptr, bool active = true) {
    auto* go = rt.createObject(name, parent ? parent : canvas);
    go->setActive(active);
    return go;
  }
  // A button with its ButtonSelect, inactive until shown when `active` is false.
  ButtonSelect* button(const std::string& name, eng::GameObject* parent, eng::Vec3 at = {}) {
    auto* go = object(name, parent);
    go->transform().setPosition(at);
    go->addComponent<eng::ui::Image>();
    go->addComponent<eng::ui::Button>();
    auto* b = go->addComponent<ButtonSelect>();
    // AudioController is here a field of ButtonSelect that has the same name as its type.
    b->AudioController = audio;
    return b;
  }
  // Rounds to whole frames; the added half keeps a float just under a whole number from losing
  // one. 0.05 s is 3 frames, 0.9 s is 54 and 3.1 s is 186.
  void seconds(float s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
  // Empty when nothing is playing, so a clip left on a stopped source does not pass for a sound.
  std::string effect() const { return audio->sFX2->isPlaying() ? audio->sFX2->clip() : std::string(); }
};

// ---------------------------------------------------------------- entering the game

struct SlotsRig : TitleRig {
  saveLoad* keeper = nullptr;
  eng::GameObject* list = nullptr;
  eng::GameObject* pointer = nullptr;
  eng::GameObject* fade = nullptr;
  eng::GameObject* screen = nullptr;
  ButtonSelect* slot[3] = {};

  SlotsRig() {
    auto* keeperObject = rt.createObject("saveLoad");
    keeper = keeperObject->addComponent<saveLoad>();
    list = object("slots");
    pointer = object("dedo", list);
    pointer->addComponent<eng::ui::Image>();
    // Kept inactive until the animator has its controller, so it does not become active without
    // one.
    fade = object("fade", nullptr, false);
    fade->addComponent<eng::ui::Image>();
    fade->addComponent<eng::Animator>()->controller = "fade";
    fade->setActive(true);
    auto* tela = rt.createObject("tela");
    auto* loading = tela->addComponent<TelaDeCarregamento>();
    screen = object("loadingScreen", tela, false);
    loading->loadingScreen = screen;
    for (int n = 0; n < 3; ++n) {
      slot[n] = button("slot" + std::to_string(n + 1), list, {0, 100.0f - 100.0f * static_cast<float>(n), 0});
      slot[n]->slotName = "savegame" + std::to_string(n + 1);
      // The positions matter: entry 0 is the pointer, which goes when a slot is chosen, and entry
      // 3 is the fade. Entries 1 and 2 stay empty here.
      slot[n]->obj = {pointer, nullptr, nullptr, fade};
    }
    // Entries 0 to 2 are the "filled" panels of slots 1 to 3 and entries 3 to 5 their "empty"
    // panels, so slot 2 uses entries 1 and 4.
    std::vector<eng::Ref<eng::GameObject>> panels(6);
    for (int n = 0; n < 3; ++n) {
      panels[static_cast<size_t>(n)] = object("cheio", &slot[n]->gameObject());
      panels[static_cast<size_t>(n + 3)] = object("vazio", &slot[n]->gameObject());
    }
    keeper->panelslot = panels;
    // Every slot lists all three buttons, its own included, so one choice can turn them all off.
    for (ButtonSelect* b : slot)
      for (ButtonSelect* s : slot) b->botoes.push_back(s->gameObject().getComponent<eng::ui::Button>());
  }
  // Fills the slots the store has, as the title does when the slot list opens.
  void store(std::initializer_list<int> filled) {
    // Slot numbers count from 1 and match the slotName values given above.
    for (int n : filled) eng::KeyValueStore::shared().set("savegame" + std::to_string(n), "{}");
    // The components start in this frame, so slotcheck sets the panels after their start and has
    // the last word.
    rt.stepFrames(1, kFrame);
    keeper->slotcheck();
  }
};

// TEST_F needs a class derived from testing::Test. The rig stays separate from it so that a table
// test can also build one for each row.
struct TitleSlots : testing::Test, SlotsRig {};

TEST(SlotChoice, AFilledSlotContinuesAndAnEmptyOneStartsANewGame) {
  struct Case {
    int slot;          // 1..3
    int newGameScene;  // scene data's scenename
    bool continues;
    const char* scene;
  };
  // Only slot 1 is filled. Its row gives scene 2 as the new game's scene, yet "game" must load,
  // which shows that the filled slot overrides the number. The other two rows load the scene they
  // name.
  const Case cases[] = {{1, 2, true, "game"}, {2, 2, false, "cena2"}, {3, 4, false, "cena4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    SlotsRig t;
    t.store({1});
    ButtonSelect* b = t.slot[c.slot - 1];
    b->scenename = c.newGameScene;
    // Starts disabled, so finding it enabled after the choice shows that the choice did it.
    auto* own = b->gameObject().addComponent<eng::Animator>();
    own->setEnabled(false);
    // The choice removes the pointer object; the Ref then reads as none, where t.pointer would
    // dangle.
    eng::Ref<eng::GameObject> pointer = t.pointer;
    // The routine runs up to its first wait inside this call, so the checks that follow need no
    // frame.
    b->startRoutine("carregar");
    // At once: the choice is made and the slot buttons go off.
    EXPECT_EQ(saveLoad::slot, "savegame" + std::to_string(c.slot));
    EXPECT_EQ(saveLoad::carregando, c.continues);
    // 6 is the build index of "game". For an empty slot the number stays as it was set.
    EXPECT_EQ(b->scenename, c.continues ? 6 : c.newGameScene);
    for (ButtonSelect* s : t.slot) EXPECT_FALSE(s->gameObject().getComponent<eng::ui::Button>()->enabled());
    EXPECT_TRUE(own->enabled());
    EXPECT_EQ(t.effect(), "fx9");
    t.rt.stepFrames(1, kFrame);
    EXPECT_FALSE(pointer) << "the pointer goes";
    // The fade after 1 s, the load 2 s later.
    t.seconds(0.9f);
    // One frame plus 54 makes 55 frames, about 0.92 s, which is just short of the fade. The 12
    // frames that follow bring it to 67, about 1.12 s, just past it.
    EXPECT_EQ(t.fade->getComponent<eng::Animator>()->currentStateName(), "clear");
    t.seconds(0.2f);
    EXPECT_EQ(t.fade->getComponent<eng::Animator>()->currentStateName(), "fadeIN");
    t.seconds(1.8f);
    // 175 frames, about 2.92 s: the fade is under way but the load has not been asked for.
    EXPECT_FALSE(t.screen->activeSelf());
    int frames = 0;
    // Steps one frame at a time to find the moment of the load. The limit of 20 makes a missing
    // log line a failed check instead of an endless loop.
    while (t.log.count("iniciou com slot") == 0 && frames < 20) {
      t.rt.stepFrames(1, kFrame);
      ++frames;
    }
    // 3 s are 180 frames and 175 have passed, so about five remain. The tolerance of one frame
    // absorbs rounding in the summed frame times.
    EXPECT_NEAR(frames, 6, 1) << "3 s after the choice";
    EXPECT_EQ(t.log.count("iniciou com slot savegame" + std::to_string(c.slot)), 1);
    EXPECT_TRUE(t.screen->activeSelf());
    // The screen shows first and the scene takes over some frames later.
    t.rt.stepFrames(5, kFrame);
    EXPECT_EQ(eng::SceneManager::get().activeSceneName(), c.scene);
    EXPECT_EQ(saveLoad::slot, "savegame" + std::to_string(c.slot)) << "the choice outlives the title";
    // A static flag that outlives the rig; left set by the first row, it would carry over into the
    // next one.
    saveLoad::carregando = false;
  }
}

// A slot whose filled panel is hidden counts as empty, whatever the store has.
TEST_F(TitleSlots, TheSlotPanelsDecide) {
  store({2});
  // The store holds savegame2 and slotcheck has just set the panels from it. Hiding entry 1, slot
  // 2's filled panel, makes the two disagree.
  keeper->panelslot[1]->setActive(false);
  slot[1]->startRoutine("carregar");
  EXPECT_FALSE(saveLoad::carregando);
  // Neither the rig nor the test sets scenename, so 2 is the value the button began with.
  // Continuing would have made it 6.
  EXPECT_EQ(slot[1]->scenename, 2);
}

// Without a loading screen the scene still loads, so the faded screen never stays.
TEST_F(TitleSlots, WithoutALoadingScreenTheSceneLoadsDirectly) {
  // Destroyed before store(), whose frame carries out the removal, so no loading screen is left
  // when the routine looks for one.
  eng::destroy(rt.find("tela"));
  store({});
  slot[2]->startRoutine("carregar");
  seconds(3.1f);
  // The routine's 3 s have passed within the 186 frames; one more lets the requested load take
  // place.
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "cena2");
  // One error in all, and the next check shows that it is the expected one.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_EQ(log.count("no loading screen in the scene; build index 2 is loaded directly"), 1);
}

// ---------------------------------------------------------------- selection

struct MenuRig : TitleRig {
  eng::GameObject* mainPanel = nullptr;
  eng::GameObject* other = nullptr;
  eng::GameObject* pointer = nullptr;
  eng::GameObject* dedoload = nullptr;
  ButtonSelect* play = nullptr;
  ButtonSelect* options = nullptr;
  MenuRig() {
    mainPanel = object("menu");
    other = object("slots", nullptr, false);
    pointer = object("dedo", mainPanel);
    // The pointer, dedoload and the buttons have different z values (5, 7 and 3), so a check can
    // tell which coordinates were copied.
    pointer->transform().setPosition({-200, 0, 5});
    dedoload = object("dedoload", nullptr, false);
    dedoload->transform().setPosition({0, 0, 7});
    play = button("jogar", mainPanel, {40, 80, 3});
    options = button("opcoes", mainPanel, {40, -20, 3});
    for (ButtonSelect* b : {play, options}) {
      // Entry 0 is the pointer, entry 1 the panel to be shown and entry 2 the panel to be hidden.
      b->obj = {pointer, other, mainPanel};
      b->dedoload = dedoload;
    }
  }
  // Asks for the base type, because botaoatual and quemSou are compared with it.
  eng::ui::Selectable* selectable(ButtonSelect* b) { return b->gameObject().getComponent<eng::ui::Selectable>(); }
};

struct TitleMenu : testing::Test, MenuRig {};

TEST_F(TitleMenu, SelectingMovesThePointersAndSounds) {
  // The components start in this frame; selecting comes after it.
  rt.stepFrames(1, kFrame);
  ASSERT_TRUE(selectable(options)->select());
  EXPECT_EQ(ButtonSelect::botaoatual.get(), selectable(options));
  EXPECT_EQ(ButtonSelect::quemSou.get(), selectable(options));
  // The pointer takes only the button's y: from (-200, 0, 5) it goes to (-200, -20, 5), although
  // the button stands at x 40.
  EXPECT_EQ(pointer->transform().position(), (eng::Vec3{-200, -20, 5})) << "its own x and z";
  EXPECT_EQ(dedoload->transform().position(), (eng::Vec3{0, 0, 7})) << "hidden: it stays";
  EXPECT_EQ(effect(), "fx10");
  EXPECT_FLOAT_EQ(audio->sFX2->volume(), 0.5f);
  dedoload->setActive(true);
  ASSERT_TRUE(selectable(play)->select());
  // Once visible, dedoload takes both x and y from the button at (40, 80, 3) and keeps its z of 7.
  EXPECT_EQ(dedoload->transform().position(), (eng::Vec3{40, 80, 7})) << "its own z";
  // Keeping the focus each frame sounds nothing more.
  audio->sFX2->stop();
  // The source was stopped by hand, so any sound now would come from a selection repeated during
  // these ten frames.
  rt.stepFrames(10, kFrame);
  EXPECT_FALSE(audio->sFX2->isPlaying());
  EXPECT_TRUE(selectable(play)->isSelected());
}

TEST_F(TitleMenu, OnAHandheldOnlyTheSoundPlays) {
  // Set before the first frame, because the pointers are removed as the buttons start.
  eng::Platform::setHandheld(true);
  ButtonSelect* keeps = button("cena5", mainPanel);
  keeps->scenename = 5;
  // This button gets a pointer of its own, so its exemption can be told apart from the removal of
  // the shared "dedo".
  keeps->obj = {object("dedo5", mainPanel)};
  rt.stepFrames(1, kFrame);
  EXPECT_FALSE(rt.find("dedo")) << "no pointer on a handheld";
  EXPECT_TRUE(rt.find("dedo5")) << "unless the button's scene is 5";
  ASSERT_TRUE(selectable(play)->select());
  EXPECT_EQ(effect(), "fx10");
  // On a handheld neither static reference is set, so there is no last button for the focus to
  // return to.
  EXPECT_FALSE(ButtonSelect::botaoatual);
  EXPECT_FALSE(ButtonSelect::quemSou);
}

TEST_F(TitleMenu, TheFocusStaysOnTheLastSelectedButton) {
  rt.stepFrames(1, kFrame);
  ASSERT_TRUE(selectable(options)->select());
  // A plain Button without ButtonSelect: selecting it does not change the remembered button, so
  // the next frame returns the focus to "opcoes".
  auto* stray = object("stray");
  stray->addComponent<eng::ui::Image>();
  auto* elsewhere = stray->addComponent<eng::ui::Button>();
  ASSERT_TRUE(elsewhere->select());
  rt.stepFrames(1, kFrame);
  EXPECT_TRUE(selectable(options)->isSelected());
  // A removed button reads as none: nothing is selected again, nothing breaks.
  eng::destroy(&options->gameObject());
  // The frame completes the removal, after which the static reference reads as none. The stray
  // button can then keep the focus through the two frames below.
  rt.stepFrames(1, kFrame);
  EXPECT_FALSE(ButtonSelect::botaoatual);
  ASSERT_TRUE(elsewhere->select());
  rt.stepFrames(2, kFrame);
  EXPECT_TRUE(elsewhere->isSelected());
}

// After a scene change the old button is gone; the new panel's first button takes the focus.
TEST_F(TitleMenu, TheFocusAfterASceneChange) {
  rt.stepFrames(1, kFrame);
  ASSERT_TRUE(selectable(play)->select());
  // Replaces the rig's plain cena1 before it is loaded. The panel names its first button by path,
  // Canvas/painel/b, so the names in this text must agree with each other.
  assets.write("scenes/cena1.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "painel", "components": [{"type": "fistbuttonselect", "fields": {"buttonselect": "Canvas/painel/b"}}],
       "children": [{"name": "b", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "ButtonSelect"}]}]}]}]})");
  eng::SceneManager::get().loadScene("cena1");
  // Enough frames for the requested load, the start of the new components and the panel's
  // selection.
  rt.stepFrames(3, kFrame);
  eng::GameObject* b = rt.find("b");
  ASSERT_TRUE(b);
  // The panel selected the button and its ButtonSelect then recorded it, replacing the reference
  // to the old scene's button.
  EXPECT_EQ(ButtonSelect::botaoatual.get(), b->getComponent<eng::ui::Selectable>());
  EXPECT_TRUE(b->getComponent<eng::ui::Selectable>()->isSelected());
}

TEST_F(TitleMenu, PanelSwitches) {
  rt.stepFrames(1, kFrame);
  // Switches at once, without a frame; back() below does the same after a wait.
  options->options();
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  mainPanel->setActive(true);
  other->setActive(false);
  play->back();
  // Three frames, half of the 0.1 s wait. The six that come next bring it to 0.15 s, past the
  // wait.
  seconds(0.05f);
  EXPECT_TRUE(mainPanel->activeSelf()) << "back waits 0.1 s";
  seconds(0.1f);
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(other->activeSelf());
}

TEST_F(TitleMenu, TheSlotListFillsItsPanelsAndShowsItsPointer) {
  auto* keeper = rt.createObject("saveLoad")->addComponent<saveLoad>();
  // The two panels start the wrong way round for an empty store, filled shown and empty hidden, so
  // the first pass proves that opening the list sets them.
  auto* filled = object("cheio1", other);
  auto* empty = object("vazio1", other, false);
  // Slot 1 uses entries 0 and 3; the null entries stand for slots without panels and must be
  // tolerated.
  keeper->panelslot = {filled, nullptr, nullptr, empty, nullptr, nullptr};
  rt.stepFrames(1, kFrame);
  for (const char* open : {"load", "backremove"}) {
    SCOPED_TRACE(open);
    mainPanel->setActive(true);
    other->setActive(false);
    dedoload->setActive(false);
    // Sent by name, the way a button's call reaches it; both messages must have the same result.
    play->gameObject().sendMessage(open);
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(dedoload->activeSelf());
    EXPECT_FALSE(filled->activeSelf()) << "slot 1 is empty";
    EXPECT_TRUE(empty->activeSelf());
  }
}

TEST_F(TitleMenu, CancelSaveClosesTheConfirmationAndHandsBackControl) {
  auto* gcObject = rt.createObject("_GameController");
  auto* gc = gcObject->addComponent<_GameController>();
  rt.stepFrames(1, kFrame);
  // The same closing by two routes: CancelSave acts at once, the tempo2 routine after 0.1 s.
  for (bool later : {false, true}) {
    SCOPED_TRACE(later);
    mainPanel->setActive(true);
    other->setActive(false);
    // Both values are set to the opposite of what is expected on each pass, because the pass
    // before has already changed them.
    colisorSave::active = true;
    gc->CurrentState = GameState::CUTSCENE;
    if (later) {
      play->startRoutine("tempo2");
      seconds(0.05f);
      // Nothing may change during the wait: control comes back together with the closing of the
      // panel.
      EXPECT_TRUE(colisorSave::active);
      EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
      seconds(0.1f);
    } else {
      play->CancelSave();
    }
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_FALSE(colisorSave::active);
    EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  }
}

// ---------------------------------------------------------------- first selection

TEST_F(TitleMenu, APanelSelectsItsFirstButtonEachTimeItIsShownAlsoInStoppedTime) {
  other->setActive(false);
  auto* first = other->addComponent<fistbuttonselect>();
  auto* b = object("primeiro", other);
  b->addComponent<eng::ui::Image>();
  auto* button = b->addComponent<eng::ui::Button>();
  first->buttonselect = button;
  rt.stepFrames(1, kFrame);
  // Time stands still as in a paused game, so a selection that waited on scaled time would never
  // come.
  eng::Time::timeScale = 0;
  auto& ui = rt.system<eng::ui::UISystem>();
  for (int shown = 0; shown < 2; ++shown) {
    // The focus is cleared before each showing, so a selection left over from the first cannot
    // satisfy the second.
    ui.setSelected(nullptr);
    other->setActive(true);
    // Showing the panel does not select within the call; the button takes the focus during the
    // next frame.
    EXPECT_FALSE(button->isSelected()) << "a moment later";
    rt.stepFrames(1, kFrame);
    EXPECT_TRUE(button->isSelected()) << "shown #" << shown;
    other->setActive(false);
  }
  // A static value that would otherwise stay at zero for the tests that follow.
  eng::Time::timeScale = 1;
  eng::Platform::setHandheld(true);
  ui.setSelected(nullptr);
  other->setActive(true);
  rt.stepFrames(2, kFrame);
  EXPECT_FALSE(button->isSelected()) << "no focus on a handheld";
  EXPECT_TRUE(first->mobile);
}

// ---------------------------------------------------------------- loading screen

TEST(TelaDeCarregamento, BarAndPercentage) {
  struct Case {
    float progress;
    float bar;
    const char* text;
  };
  // The bar is full at a progress of 0.9 and the rest scales with it: 0.3 / 0.9 gives 0.3333 and
  // 0.45 / 0.9 gives 0.5. Values outside the range are held at the ends, so 1 gives 1 and -1 gives
  // 0. The text keeps up to seven significant digits and drops trailing zeros.
  const Case cases[] = {{0, 0, "0%"},       {0.3f, 0.33333334f, "33.33334%"}, {0.45f, 0.5f, "50%"},
                        {0.6f, 0.6666667f, "66.66667%"}, {0.9f, 1, "100%"}, {1, 1, "100%"}, {-1, 0, "0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    const float bar = TelaDeCarregamento::barValue(c.progress);
    EXPECT_FLOAT_EQ(bar, c.bar);
    EXPECT_EQ(TelaDeCarregamento::percentText(bar), c.text);
  }
}

struct TitleScene : testing::Test, TitleRig {};

TEST_F(TitleScene, TheLoadingScreenShowsTheProgressUntilTheSceneTakesOver) {
  auto* tela = rt.createObject("tela");
  auto* loading = tela->addComponent<TelaDeCarregamento>();
  loading->loadingScreen = object("loadingScreen", tela, false);
  loading->slider = object("barra", loading->loadingScreen.get())->addComponent<eng::ui::Slider>();
  loading->textProgress = object("progresso", loading->loadingScreen.get())->addComponent<eng::ui::Text>();
  rt.stepFrames(1, kFrame);
  auto* keep = rt.createObject("watch");
  // The watch must outlive the title scene to see the last text and the removal of its label.
  eng::SceneManager::keepAcrossLoads(*keep);
  auto* watch = keep->addComponent<TextWatch>();
  watch->label = loading->textProgress;
  // Records the empty text from before the load, the first entry in the list checked below.
  rt.stepFrames(1, kFrame);
  loading->LoadLevel(4);
  EXPECT_TRUE(loading->loadingScreen->activeSelf());
  EXPECT_EQ(loading->textProgress->text, "0%");
  // Each frame's progress, until the scene takes over and the loading screen goes with the title.
  rt.stepFrames(4, kFrame);
  // One entry for each change: the text before the load, the 0% set by LoadLevel itself, then
  // three steps up to the full bar.
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"", "0%", "33.33334%", "66.66667%", "100%"}));
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "cena4");
  EXPECT_FALSE(watch->label) << "gone with the title";
}

TEST_F(TitleScene, ALoadThatCannotStartShowsNoLoadingScreen) {
  auto* tela = rt.createObject("tela");
  auto* loading = tela->addComponent<TelaDeCarregamento>();
  loading->loadingScreen = object("loadingScreen", tela, false);
  rt.stepFrames(1, kFrame);
  // The build list has seven entries, 0 to 6, so 42 is refused before anything is shown.
  loading->LoadLevel(42);
  EXPECT_FALSE(loading->loadingScreen->activeSelf());
  // Index 3 is still in the build list but its file is gone, so the load begins, shows the screen
  // and fails afterwards.
  std::filesystem::remove(assets / "scenes/cena3.json");
  loading->LoadLevel(3);
  EXPECT_TRUE(loading->loadingScreen->activeSelf());
  rt.stepFrames(2, kFrame);
  EXPECT_FALSE(loading->loadingScreen->activeSelf()) << "a load that failed leaves nothing covered";
  // No scene was loaded before in this test, so the name is still empty.
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "");
}

// ---------------------------------------------------------------- scene change by name

TEST_F(TitleScene, ASceneChangeLoadsByNameAtStartOrOnInteraction) {
  auto* at = rt.createObject("porta")->addComponent<changeScene>();
  at->NomeDaFase = "cena3";
  // Two frames without Autochange: the component has started and hidden the cursor but not asked
  // for a scene.
  rt.stepFrames(2, kFrame);
  EXPECT_FALSE(eng::Platform::cursorVisible());
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "") << "waits for the player";
  at->gameObject().sendMessage("interacao");
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "cena3");

  auto* go = rt.createObject("auto");
  // Inactive until both fields are set, because the component reads Autochange when it starts.
  go->setActive(false);
  auto* now = go->addComponent<changeScene>();
  now->NomeDaFase = "game";
  now->Autochange = true;
  go->setActive(true);
  // A single frame covers both the start and the load it asks for.
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(eng::SceneManager::get().activeSceneName(), "game") << "loaded during its start";
}

}  // namespace
