/*
 * Checks what a _GameController does when it starts: choosing between a new game and a continue,
 * applying equipment and panels on a delayed timeline, and loading texts from a language file.
 * Tests build the scene objects first, create the controller, set its fields, and then let
 * flushStarts() or stepFrames() run the start-up, which reads those fields. A continue needs three
 * things together: a stored slot, a saveLoad component in the scene and the static
 * saveLoad::carregando flag. That flag and lang::xml are static, so they are set before the
 * start-up that is to read them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "core/Hud.h"
#include "core/lang.h"
#include "core/saveLoad.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "tests/core/save_rig.h"
#include "tests/engine/temp_dir.h"
#include "world/doors/icecave.h"

namespace {

// At this step 60 frames make one second, which the timeline checks below count on.
constexpr float kFrame = 1.0f / 60.0f;

class StartupTest : public testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the data directory exists before
  // the runtime and outlives it. intro comes after runtime because its initializer uses it.
  testutil::TempDataDir data;
  eng::Runtime runtime;
  eng::GameObject* intro = runtime.createObject("cutsceneIntro");
  eng::GameObject* controller = nullptr;
  _GameController* gc = nullptr;

  // Starting inactive makes activeSelf() tell whether the controller opened the scene.
  StartupTest() { intro->setActive(false); }

  // The controller, created after the other objects as scene data may place it.
  void makeController() {
    // Adding the component does not yet run the start-up, so tests can still set fields after this
    // call and before the first step.
    controller = runtime.createObject("_GameController");
    gc = controller->addComponent<_GameController>();
    gc->cutsceneIntro = intro;
  }
  saveLoad* makeKeeper() { return runtime.createObject("saveLoad")->addComponent<saveLoad>(); }
  // The id is what start-up looks for in the slot's persist list. mapagatilho begins inactive, so
  // finding it active proves that the door was taken as opened.
  icecave* makeDoor(const std::string& id) {
    auto* door = runtime.createObject("icecave")->addComponent<icecave>();
    door->id = id;
    door->mapagatilho = runtime.createObject("mapagatilho");
    door->mapagatilho->setActive(false);
    return door;
  }
  // Writes a record in its text form under the key of slot 1. The tests use a level other than the
  // default 1, so a loaded slot can be told from an untouched controller.
  static void storeSlot(int level, std::vector<std::string> persist) {
    PlayerData record;
    record.level = level;
    record.persist = std::move(persist);
    testutil::storeValue("savegame1", record.toText());
  }
};

TEST_F(StartupTest, NewGameActivatesTheOpeningScene) {
  makeController();
  runtime.stepFrames(1, kFrame);
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_EQ(eng::Time::targetFrameRate, 60);
}

TEST_F(StartupTest, NewGameWithTheDeveloperFlagSkipsTheOpeningScene) {
  makeController();
  // Set after creation but before the step, in time for the start-up to read it.
  gc->debugCutscene = true;
  runtime.stepFrames(1, kFrame);
  EXPECT_FALSE(intro->activeSelf());
}

// The keeper's static continue flag decides; the slot is read inside the start-up.
TEST_F(StartupTest, ContinueLoadsTheSlotInsideStartUpAndRemovesAnOpenedDoor) {
  // The door's id is the second entry, so the whole list has to be searched and not just its head.
  storeSlot(7, {"outra", "porta_gelo"});
  makeKeeper();
  saveLoad::carregando = true;
  icecave* door = makeDoor("porta_gelo");
  // This reference empties when the object is destroyed, which the raw door pointer would not do;
  // door must not be used after the frame step below.
  eng::Ref<eng::GameObject> doorObject = &door->gameObject();
  makeController();
  // Runs the pending starts without advancing a frame, which separates what the start-up does
  // itself from what its routine does later.
  runtime.flushStarts();
  // The first step ran inside the start-up step, before any frame.
  EXPECT_EQ(gc->level, 7);
  EXPECT_FALSE(saveLoad::carregando) << "the controller clears the request";
  EXPECT_TRUE(door->mapagatilho->activeSelf()) << "the door shows its open state";
  EXPECT_FALSE(intro->activeSelf()) << "no opening scene on a continue";
  EXPECT_EQ(gc->routineCount("loadcutscene"), 1) << "the rest runs as a routine of the controller";
  runtime.stepFrames(1, kFrame);
  EXPECT_FALSE(doorObject) << "the opening sequence is gone";
  while (eng::Time::time < 4.7) runtime.stepFrames(1, kFrame);
  // By 4.7 s of game time the routine has finished and handed control to normal play.
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(gc->routineCount("loadcutscene"), 0);
}

TEST_F(StartupTest, ContinueWithoutTheDoorsIdKeepsTheDoor) {
  storeSlot(3, {"outra"});
  makeKeeper();
  saveLoad::carregando = true;
  icecave* door = makeDoor("porta_gelo");
  makeController();
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(gc->level, 3);
  EXPECT_TRUE(door->gameObject().activeSelf());
  EXPECT_FALSE(door->mapagatilho->activeSelf());
  // The door is still the published instance, so it was neither destroyed nor replaced.
  EXPECT_EQ(icecave::instance.get(), door);
}

TEST_F(StartupTest, KeeperWithoutAContinueRequestStartsANewGame) {
  // A slot with level 9 is there to be read, so the level of 1 below shows that its mere existence
  // does not trigger a load.
  storeSlot(9, {});
  makeKeeper();
  makeController();
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(gc->level, 1) << "nothing is loaded";
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_EQ(gc->routineCount("loadcutscene"), 0);
}

TEST_F(StartupTest, AContinueWithoutAKeeperStartsANewGameAndSaysSo) {
  storeSlot(9, {});
  // The flag asks for a continue but no saveLoad component exists. The controller falls back to a
  // new game and still clears the flag, so the request cannot carry over to a later start.
  saveLoad::carregando = true;
  makeController();
  eng::LogCapture log;
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(gc->level, 1);
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_FALSE(saveLoad::carregando);
  EXPECT_EQ(log.count("no save-slot keeper"), 1);
}

TEST_F(StartupTest, TimelineOnASteppedClock) {
  auto* shieldPanel = runtime.createObject("panelShield");
  auto* hint = runtime.createObject("buttonAtributo");
  auto* portal3 = runtime.createObject("portal3");
  auto* portal4 = runtime.createObject("portal4");
  auto* portal5 = runtime.createObject("text_map5");
  auto* portal6 = runtime.createObject("text_map6");
  auto* cape = runtime.createObject("capa");
  // Everything the timeline may show starts hidden, so an active object below was switched on by
  // the controller.
  for (auto* go : {shieldPanel, hint, portal3, portal4, portal5, portal6, cape}) go->setActive(false);
  makeController();
  gc->panelShield = shieldPanel;
  gc->buttonAtributo = hint;
  // The first entries are matched by position, portal4 being at index 1 for text_map4; text_map6
  // is found by its object name. portal lists 4 and 6, so 3 and 5 must stay hidden.
  gc->portalBotoes = {portal3, portal4, portal5, portal6};
  gc->portal = {"text_map4", "text_map6"};
  gc->capa = true;
  gc->capaObj = cape;
  gc->atributoPoints = 1;
  // Having this object set is what lets the shield panel appear; a later test leaves it unset and
  // the panel stays hidden.
  gc->EscudoEqupedo = runtime.createObject("escudo");
  gc->danoMin = {1, 3};
  gc->danoMax = {2, 5};
  gc->EscudoPontos = {0, 0};
  // Row 1 gives a maximum of 5, and STR adds 2, hence the 7 expected once the weapon is applied.
  gc->id = 1;
  gc->STR = 2;

  gc->mphud = runtime.createObject("mphud")->addComponent<eng::ui::Text>();

  // Steps to an absolute time, never backwards. The half frame of tolerance picks the nearest
  // frame, so rounding in the summed time cannot add a step: at(0.1f) stops after 6 frames.
  auto at = [&](float seconds) {
    while (eng::Time::time + kFrame / 2 < seconds) runtime.stepFrames(1, kFrame);
  };
  at(0.1f);
  EXPECT_EQ(gc->mphud->text, "0/20");
  // Changed after the first mana text was written, so the label shows when the second write
  // happens: still 0 at 0.19 s, 5 by 0.25 s.
  gc->Mpmin = 5;
  at(0.19f);
  EXPECT_EQ(gc->mphud->text, "0/20");
  at(0.25f);
  EXPECT_EQ(gc->mphud->text, "5/20") << "the mana text again at 0.2 s";
  at(0.95f);
  EXPECT_EQ(gc->danoMaximoStatus, 0) << "the weapon waits 1 s";
  at(1.05f);
  EXPECT_EQ(gc->danoMaximoStatus, 7);
  at(2.95f);
  EXPECT_FALSE(shieldPanel->activeSelf()) << "the panels wait 3 s";
  at(3.05f);
  EXPECT_TRUE(shieldPanel->activeSelf());
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_FALSE(portal3->activeSelf());
  EXPECT_TRUE(portal4->activeSelf());
  EXPECT_FALSE(portal5->activeSelf());
  EXPECT_TRUE(portal6->activeSelf()) << "a later station's button by its name";
  EXPECT_TRUE(cape->activeSelf());
}

TEST_F(StartupTest, WithoutAShieldTheShieldPanelStaysHiddenButItsTextsAreWritten) {
  auto* shieldPanel = runtime.createObject("panelShield");
  shieldPanel->setActive(false);
  makeController();
  gc->panelShield = shieldPanel;
  gc->shieldText2 = runtime.createObject("shieldText2")->addComponent<eng::ui::Text>();
  // Row 0 allows 10 points, so the 4 set next is under the limit and survives the weapon update.
  gc->EscudoPontos = {10};
  gc->shieldPontoMin = 4;
  runtime.stepFrames(190, kFrame);  // past 3 s
  EXPECT_FALSE(shieldPanel->activeSelf());
  EXPECT_EQ(gc->shieldText2->text, "4");
}

TEST_F(StartupTest, FindsItsPartsAndShowsTheContainers) {
  auto* bar = runtime.createObject("Hud")->addComponent<Hud>();
  auto* container = runtime.createObject("container2");
  container->setActive(false);
  bar->heaths = {nullptr, nullptr, container};
  makeController();
  gc->HpMax = 6;
  // Above the 99999 that updategoldtxt() caps to, which shows that start-up writes the text by
  // another path.
  gc->gold = 123456;
  gc->GoldTxt = runtime.createObject("gold")->addComponent<eng::ui::Text>();
  gc->txtLevelhud = runtime.createObject("level")->addComponent<eng::ui::Text>();
  bar->sceneName = "game";
  eng::SceneManager::get();
  runtime.flushStarts();
  // The test never assigns this field; start-up found the component in the scene.
  EXPECT_EQ(gc->Hud.get(), bar);
  EXPECT_EQ(gc->GoldTxt->text, "123456") << "start-up writes the gold as it is";
  EXPECT_EQ(gc->txtLevelhud->text, "1");
}

TEST_F(StartupTest, MoreMenuEntriesThanLabelsWarnsOnce) {
  testutil::TempAssets assets;
  // Three texts for one label: all three go into the menu list, two have no label, and still a
  // single warning is logged.
  assets.write("lang/EN.xml", "<dialogos><g name='menu'><falas><f>a</f><f>b</f><f>c</f></falas></g></dialogos>");
  makeController();
  auto* first = runtime.createObject("t0")->addComponent<eng::ui::Text>();
  gc->textoIndividual = {first};
  eng::LogCapture log;
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(first->text, "a");
  EXPECT_EQ(gc->menu.size(), 3u);
  EXPECT_EQ(log.count("more menu entries than"), 1);
}

TEST_F(StartupTest, TextsAreAppendedByGroup) {
  testutil::TempAssets assets;
  assets.write("lang/EN.xml", R"(<dialogos>
    <grupo name="menu"><falas><f>Jogar</f><f>Sair <b>agora</b></f></falas></grupo>
    <grupo name="outro"><falas><f>ignorado</f></falas></grupo>
    <grupo name="itensName"><falas><f>nada</f><f>espada</f></falas></grupo>
    <grupo name="menu"><falas><f>Tempo</f></falas></grupo>
    <grupo name="dialogos"><falas><f>Oi</f></falas></grupo>
    <grupo name="dialoQuemFala"><falas><f>Velho</f></falas></grupo>
    <grupo name="itensdescricao"><falas><f>-</f><f>afiada</f></falas></grupo>
  </dialogos>)");
  makeController();
  // The list already has one entry, yet the first label gets Jogar: labels follow the order in the
  // file, not the position in the list.
  gc->menu = {"antes"};  // the controller appends: it loads once
  std::vector<eng::ui::Text*> labels;
  for (int i = 0; i < 3; ++i) {
    labels.push_back(runtime.createObject("t" + std::to_string(i))->addComponent<eng::ui::Text>());
    gc->textoIndividual.push_back(labels.back());
  }
  eng::LogCapture log;
  runtime.stepFrames(1, kFrame);
  // One label per menu entry of the file, counted on across its menu groups.
  EXPECT_EQ(labels[0]->text, "Jogar");
  // Nested markup is dropped and its text kept.
  EXPECT_EQ(labels[1]->text, "Sair agora");
  EXPECT_EQ(labels[2]->text, "Tempo");
  EXPECT_EQ(gc->NomeDoXml, "EN");
  EXPECT_EQ(gc->menu, (std::vector<std::string>{"antes", "Jogar", "Sair agora", "Tempo"}));
  EXPECT_EQ(gc->itensName, (std::vector<std::string>{"nada", "espada"}));
  EXPECT_EQ(gc->itensdescricao, (std::vector<std::string>{"-", "afiada"}));
  EXPECT_EQ(gc->dialogos, (std::vector<std::string>{"Oi"}));
  EXPECT_EQ(gc->dialoQuemFala, (std::vector<std::string>{"Velho"}));
  // A group with an unknown name is skipped but mentioned in the log.
  EXPECT_TRUE(log.contains("outro"));
}

// A language file that cannot be read gives one error naming it and why, and the
// English texts come instead; without them too, the lists stay empty.
TEST(StartupTexts, AMissingOrBrokenLanguageFileFallsBackToEnglish) {
  testutil::TempAssets assets;
  assets.write("lang/EN.xml", "<dialogos><grupo name='menu'><falas><f>Play</f></falas></grupo></dialogos>");
  assets.write("lang/ES.xml", "<dialogos><grupo name='menu'><falas><f>x</f></falas>");
  assets.write("lang/RU.xml", "<textos/>");
  struct Case {
    const char* code;
    const char* reason;
  };
  // The three rows fail at different stages: no file, a file that ends before its elements are
  // closed, and well-formed XML with the wrong document element.
  for (const Case& c : {Case{"FRAN", "'lang/FRAN.xml' not found"}, Case{"ES", "lang/ES.xml: line 1"},
                        Case{"RU", "lang/RU.xml: the document element is 'textos'"}}) {
    SCOPED_TRACE(c.code);
    eng::Runtime rt;
    // Start-up reads this choice, so it is set before the step. A fresh runtime per case keeps one
    // controller's texts out of the next.
    lang::xml = c.code;
    auto* g = rt.createObject("_GameController")->addComponent<_GameController>();
    eng::LogCapture log;
    rt.stepFrames(1, kFrame);
    EXPECT_EQ(g->menu, std::vector<std::string>{"Play"});
    // NomeDoXml names the file actually loaded, while lang::xml keeps what was chosen.
    EXPECT_EQ(g->NomeDoXml, "EN");
    EXPECT_EQ(log.count("_GameController: language file"), 1);
    EXPECT_EQ(log.count(c.reason), 1);
    EXPECT_EQ(lang::xml, c.code) << "the choice itself stays";
  }
  // Now English itself is unusable. There is no further fallback, so the failure is reported once
  // and the menu list stays empty.
  assets.write("lang/EN.xml", "<dialogos><grupo><falas/></grupo></dialogos>");
  eng::Runtime rt;
  lang::xml = "EN";
  auto* g = rt.createObject("_GameController")->addComponent<_GameController>();
  eng::LogCapture log;
  rt.stepFrames(1, kFrame);
  EXPECT_TRUE(g->menu.empty());
  EXPECT_EQ(log.count("_GameController: language file"), 1);
  EXPECT_EQ(log.count("group 1 (<grupo>) has no attribute 'name'; no texts loaded"), 1);
}

}  // namespace
