// The scene's text loader: its lists and labels, reloads that fail, the key label and
// the cue methods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/lang.h"
#include "core/saveLoad.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "story/LanguageFile.h"
#include "story/autochangetext.h"
#include "story/loadXML.h"
#include "tests/core/save_rig.h"
#include "tests/engine/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;
// The time step handed to stepFrames: one frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;

// A language file with n entries in each list, each text "<tag><list letter><index>".
std::string file(const std::string& tag, int n) {
  // With the tag "en." and 30 entries, menu runs from "en.me0" to "en.me29". Two letters of the
  // list name go into each text, so dialogos and dialoQuemFala both give "di", and itensName and
  // itensdescricao both give "it".
  std::string s = "<dialogos>";
  for (const char* list : {"menu", "dialogos", "dialoQuemFala", "itensName", "itensdescricao"}) {
    s += std::string("<g name='") + list + "'><falas>";
    for (int i = 0; i < n; ++i) s += "<f>" + tag + list[0] + list[1] + std::to_string(i) + "</f>";
    s += "</falas></g>";
  }
  return s + "</dialogos>";
}

// Members are built in this order and destroyed in reverse, so the asset folder exists before the
// runtime starts and outlives it. The log is attached last and gathers messages for the whole test
// unless a test clears it.
struct LoaderTest : testing::Test {
  testutil::TempAssets assets;
  eng::Runtime rt;
  eng::LogCapture log;

  LoaderTest() {
    std::filesystem::copy_file(std::filesystem::path(ASSETS_DIR) / "InputController.json",
                               assets / "InputController.json");
    // The differing sizes matter: an index from 20 to 29 is valid in EN and past the end in RU. ES
    // is cut off inside its first group, so it cannot be parsed.
    assets.write("lang/EN.xml", file("en.", 30));
    assets.write("lang/RU.xml", file("ru.", 20));
    assets.write("lang/ES.xml", "<dialogos><g name='menu'><falas><f>x</f>");
  }
  eng::ui::Text* label(const std::string& name) { return rt.createObject(name)->addComponent<eng::ui::Text>(); }
  // Builds a loader that has already read its texts when it returns; the tests check its lists and
  // labels without stepping a frame.
  loadXML* loader(const std::string& code = "EN") {
    lang::xml = code;
    auto* go = rt.createObject("textos");
    // The object stays inactive while the component is added and its fields are set. Activated
    // earlier, the loader would start with no labels and without these indices.
    go->setActive(false);
    auto* l = go->addComponent<loadXML>();
    // id picks the menu text for txtcortar1 and id2 the one for textcortar3; textcortar2 shows the
    // confirm key instead.
    l->id = 3;
    l->id2 = 12;
    l->txtcortar1 = label("t1");
    l->textcortar2 = label("t2");
    l->textcortar3 = label("t3");
    go->setActive(true);
    return l;
  }
};

TEST_F(LoaderTest, AtCreationReadsTheCurrentLanguageAndFillsItsLabels) {
  loadXML* l = loader();
  EXPECT_EQ(l->NomeDoXml, "EN");
  ASSERT_EQ(l->menu.size(), 30u);
  EXPECT_EQ(l->dialogos[4], "en.di4");
  EXPECT_EQ(l->dialoQuemFala[4], "en.di4");
  EXPECT_EQ(l->itensName[0], "en.it0");
  EXPECT_EQ(l->itensdescricao[29], "en.it29");
  EXPECT_EQ(l->txtcortar1->text, "en.me3");
  EXPECT_EQ(l->textcortar3->text, "en.me12");
  // The confirm key, without its device or a prefix (the key-glyph check clears it later).
  EXPECT_EQ(l->textcortar2->text, "Space");
  EXPECT_TRUE(l->confirm && l->confirm->enabled());
  EXPECT_EQ(log.count("currentKey: Space"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// Going from 30 entries to 20 shows that the old texts are replaced, not overwritten in place or
// appended to: any leftover would change the size or lack the "ru." prefix.
TEST_F(LoaderTest, AReloadReplacesTheListsWholeAndRefillsTheLabels) {
  loadXML* l = loader();
  l->NomeDoXml = "RU";
  l->loaddialogoData();
  for (const Texts* list : {&l->menu, &l->dialogos, &l->dialoQuemFala, &l->itensName, &l->itensdescricao}) {
    EXPECT_EQ(list->size(), 20u);
    for (const std::string& t : *list) EXPECT_EQ(t.rfind("ru.", 0), 0u) << t;
  }
  EXPECT_EQ(l->txtcortar1->text, "ru.me3");
  EXPECT_EQ(l->textcortar3->text, "ru.me12");
  // An index past the new lists shows nothing and says so once.
  l->id2 = 25;
  l->loaddialogoData();
  // The second reload misses the same entry, yet the count below stays at one, as the error for a
  // given list and index is not repeated.
  l->loaddialogoData();
  EXPECT_EQ(l->textcortar3->text, "");
  EXPECT_EQ(log.count("text menu[25] is missing"), 1);
}

// A failed reload must leave the loader as it was: lists, labels and language name stay in step
// with each other. The three codes fail in different ways: broken XML, no such file, and a code
// that is refused.
TEST_F(LoaderTest, AFileThatCannotBeReadKeepsTheListsAndLabelsItHad) {
  loadXML* l = loader();
  struct Case {
    const char* code;
    const char* reason;
  };
  for (Case c : {Case{"ES", "lang/ES.xml: line 1"}, Case{"FRAN", "'lang/FRAN.xml' not found"},
                 Case{"../EN", "the code names no file"}}) {
    const char* bad = c.code;
    SCOPED_TRACE(bad);
    // Clears the log so that the counts of one belong to this case alone.
    log.clear();
    l->NomeDoXml = bad;
    // A marker that no language file contains. If the failed reload refilled the labels, this
    // would turn back into "en.me3".
    l->txtcortar1->text = "as shown";
    l->loaddialogoData();
    EXPECT_EQ(l->menu.size(), 30u);
    EXPECT_EQ(l->menu[3], "en.me3");
    EXPECT_EQ(l->txtcortar1->text, "as shown") << "labels are not refilled";
    EXPECT_EQ(l->NomeDoXml, "EN") << "it names the texts it holds";
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.count("the texts of 'EN' stay"), 1);
    EXPECT_EQ(log.count(c.reason), 1);
  }
}

// Unlike a failed reload, a failed first load has no earlier texts to keep, so English is read in
// its place. NomeDoXml then names the texts in use, while lang::xml keeps the player's choice.
TEST_F(LoaderTest, AFirstLoadThatFailsReadsTheEnglishFile) {
  loadXML* l = loader("FRAN");
  EXPECT_EQ(l->NomeDoXml, "EN");
  EXPECT_EQ(l->txtcortar1->text, "en.me3");
  EXPECT_EQ(log.count("language file 'lang/FRAN.xml' not found; the texts of 'EN' are shown instead"), 1);
  EXPECT_EQ(lang::xml, "FRAN") << "the choice stays as it was";

  // With the wrong root element, the English file fails too, so the next loader has nothing to
  // fall back on.
  assets.write("lang/EN.xml", "<nada/>");
  log.clear();
  loadXML* none = loader("ES");
  EXPECT_FALSE(none->loaded());
  EXPECT_TRUE(none->menu.empty());
  EXPECT_EQ(none->txtcortar1->text, "");
  // The chosen language and the English fallback have both failed; the loader ends with empty
  // lists and blank labels.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 2);
  EXPECT_EQ(log.count("no texts loaded"), 1);
}

TEST_F(LoaderTest, AKeyLabelNeedsAnActionWithABinding) {
  loadXML* l = loader();
  // An action that exists but has no bindings, which is a different case from the null action used
  // alongside it.
  auto empty = eng::InputActionAsset::fromJson(
      R"({"name": "x", "maps": [{"name": "m", "actions": [{"name": "nada", "type": "Button"}]}]})", "x");
  eng::InputAction* unbound = empty->findAction("nada");
  ASSERT_NE(unbound, nullptr);
  eng::ui::Text* key = label("key");
  key->text = "before";
  for (int i = 0; i < 2; ++i) {
    l->UpdateCurrentKeyText(unbound, key, "Press ", nullptr);
    l->UpdateCurrentKeyText(nullptr, key, "Press ", nullptr);
  }
  EXPECT_EQ(key->text, "before");
  // Four calls leave two warnings, so repeating a call does not repeat its warning.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 2);
  l->UpdateCurrentKeyText(l->confirm, key, "Press ", nullptr);
  EXPECT_EQ(key->text, "Press Space");
  // The log was not cleared, so this count covers loader() as well as the call just above.
  EXPECT_EQ(log.count("actionname: confirm"), 2);
}

// Adds an audio controller with its sources and track table before the loader is made, so that the
// loader can find it; MusicCues checks this link first.
struct CueTest : LoaderTest {
  AudioController* audio = nullptr;
  loadXML* l = nullptr;
  CueTest() {
    eng::audio::ClipLibrary::define("faixa", eng::audio::SoundKind::Music, 60);
    auto* root = rt.createObject("_AudioController");
    audio = root->addComponent<AudioController>();
    // Set before the first frame is stepped, so that the cues under test choose the track.
    audio->autotoca = false;
    for (const char* n : {"sMusic", "sFX", "sFX2"}) rt.createObject(n, root)->addComponent<eng::audio::AudioSource>();
    audio->sMusic = root->findChild("sMusic")->getComponent<eng::audio::AudioSource>();
    // Eighteen tracks, faixa0 to faixa17, make 17 the last valid index, which is the one
    // tocamusica asks for. Each name is also defined as a music clip below.
    for (int i = 0; i < 18; ++i) audio->Musica.push_back("faixa" + std::to_string(i));
    for (const std::string& m : audio->Musica) eng::audio::ClipLibrary::define(m, eng::audio::SoundKind::Music, 60);
    AudioController::volumeMaximoMusica = 0.4f;
    l = loader();
    l->textchat = label("fala");
    rt.stepFrames(1, kFrame);
  }
};

TEST_F(CueTest, MusicCues) {
  EXPECT_EQ(l->AudioController.get(), audio);
  struct Case {
    const char* cue;
    int track;
  };
  for (Case c : {Case{"tocamusica", 17}, Case{"tocamusicaMulher", 14}}) {
    SCOPED_TRACE(c.cue);
    // Starts below the 0.4 maximum, so the check that follows proves that the cue itself raises
    // the volume.
    audio->sMusic->setVolume(0.1f);
    // The cue is called by its name as a string, so renaming the method in loadXML would break
    // this path without a compile error.
    l->gameObject().sendMessage(c.cue);
    EXPECT_EQ(audio->turnodaMusica, c.track);
    EXPECT_EQ(audio->sMusic->clip(), "faixa" + std::to_string(c.track));
    EXPECT_FLOAT_EQ(audio->sMusic->volume(), 0.4f);
    EXPECT_TRUE(audio->sMusic->isPlaying());
  }
  EXPECT_EQ(log.count("tocando musica suspense"), 2);
  l->mudoMusica();
  EXPECT_FLOAT_EQ(audio->sMusic->volume(), 0.0f);
  audio->sMusic->setVolume(0.4f);
  // Where mudoMusica drops the volume at once, this starts a fade routine. No frame is stepped
  // here, so the test looks for the running routine and not for a lower volume.
  l->diminuemusica();
  EXPECT_EQ(audio->routineCount("audiofade"), 1);

  // A table without track 17: one warning, the music stays.
  audio->Musica.resize(15);
  // Puts a known track on first. The table now ends at index 14, so both calls for track 17 must
  // leave track 2 playing, with a single warning.
  audio->trackSwitch(2);
  for (int i = 0; i < 2; ++i) l->tocamusica();
  EXPECT_EQ(audio->turnodaMusica, 2);
  EXPECT_EQ(audio->sMusic->clip(), "faixa2");
  EXPECT_EQ(log.count("track 17 is past Musica (15 tracks)"), 1);
}

// proximoTexto moves the line on first and shows the text afterwards: from 3 it goes to 4 and
// shows dialogos[4].
TEST_F(CueTest, LineCues) {
  l->linhaDoTexto = 3;
  l->proximoTexto();
  EXPECT_EQ(l->linhaDoTexto, 4);
  EXPECT_EQ(l->textchat->text, "en.di4");
  l->textoBranco();
  EXPECT_EQ(l->textchat->text, " ");
  l->linhaDoTexto = 29;
  l->proximoTexto();
  EXPECT_EQ(l->textchat->text, "");
  EXPECT_EQ(log.count("text dialogos[30] is missing"), 1);
  l->textchat.reset();
  l->proximoTexto();  // no label: nothing to show
  // The line still advances, from 30 to 31, when there is no label to write to.
  EXPECT_EQ(l->linhaDoTexto, 31);
}

TEST_F(CueTest, SceneCues) {
  auto& scenes = eng::SceneManager::get();
  scenes.setBuildList({"Titulo", "game"});
  assets.write("scenes/Titulo.json", R"({"objects": [{"name": "titulo"}]})");
  assets.write("scenes/game.json", R"({"objects": [{"name": "jogo"}]})");
  l->SceneName = "game";
  l->changeScene();
  // The scene is checked after a frame has been stepped, not straight after changeScene.
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(scenes.activeSceneName(), "game");

  // Home: the keeper goes, time runs again, the title opens (where a new keeper takes
  // over); without a keeper, one warning.
  testutil::TempDataDir data;
  auto* keeper = rt.createObject("saveLoad")->addComponent<saveLoad>();
  rt.stepFrames(1, kFrame);
  ASSERT_EQ(saveLoad::instance.get(), keeper);
  // The first round has a keeper to remove and the second has none. Both must reach the title
  // scene, and only one warning may appear over the two.
  for (int time = 0; time < 2; ++time) {
    auto* go = rt.createObject("textos2");
    auto* home = go->addComponent<loadXML>();
    // Stands for a paused game. The time scale is back at 1 as soon as confirmHome returns, before
    // the next frame.
    eng::Time::timeScale = 0;
    home->confirmHome();
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
    rt.stepFrames(1, kFrame);
    EXPECT_EQ(scenes.activeSceneName(), "Titulo");
    EXPECT_FALSE(saveLoad::instance);
  }
  EXPECT_EQ(log.count("there is no save-slot keeper to remove"), 1);
}

// Precedence of the label's sources: a loader wins over the game controller, and the
// item names over menu and dialogue. The label is filled again each time it is shown.
TEST_F(LoaderTest, AutochangetextPicksItsListAndRefillsWhenShown) {
  loadXML* l = loader();
  auto* gc = rt.createObject("_GameController")->addComponent<_GameController>();
  rt.stepFrames(1, kFrame);
  ASSERT_EQ(gc->menu.size(), 30u);
  // The controller's entries start out the same as the loader's, so they get their own prefix to
  // show which source a label used.
  gc->menu[5] = "gc.me5";
  gc->dialogos[5] = "gc.di5";
  gc->itensName[5] = "gc.it5";
  struct Case {
    bool withLoader, menu, itemName;
    const char* text;
  };
  const Case cases[] = {
      {true, false, false, "en.di5"}, {true, true, true, "en.di5"},   {false, false, false, "gc.di5"},
      {false, true, false, "gc.me5"}, {false, false, true, "gc.it5"}, {false, true, true, "gc.it5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withLoader << c.menu << c.itemName);
    auto* go = rt.createObject("rotulo");
    auto* t = go->addComponent<eng::ui::Text>();
    auto* a = go->addComponent<autochangetext>();
    a->id = 5;
    a->menu = c.menu;
    a->itemName = c.itemName;
    if (c.withLoader) a->loadXML = l;
    rt.stepFrames(1, kFrame);
    EXPECT_EQ(t->text, c.text);
    // The texts change while the label is hidden. Showing it again must pick up the new ones at
    // once, with no frame between, so each expected text gains an apostrophe.
    go->setActive(false);
    gc->itensName[5] = "gc.it5'";
    gc->menu[5] = "gc.me5'";
    gc->dialogos[5] = "gc.di5'";
    l->dialogos[5] = "en.di5'";
    go->setActive(true);
    EXPECT_EQ(t->text, std::string(c.text) + "'");
    // Puts the entries back, because the next case shares the same controller and loader.
    gc->itensName[5] = "gc.it5";
    gc->menu[5] = "gc.me5";
    gc->dialogos[5] = "gc.di5";
    l->dialogos[5] = "en.di5";
  }
  EXPECT_EQ(log.count("autochangetext"), 0);
}

// A label shown with its scene wakes before the texts are read: it is filled at its start.
TEST_F(LoaderTest, AutochangetextOfASceneWaitsForItsTexts) {
  auto* go = rt.createObject("rotulo");
  auto* t = go->addComponent<eng::ui::Text>();
  go->addComponent<autochangetext>()->id = 7;
  rt.createObject("_GameController")->addComponent<_GameController>();
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(t->text, "en.di7");
  EXPECT_EQ(log.count("autochangetext"), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
