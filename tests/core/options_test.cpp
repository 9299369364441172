// The title's options: volume and language steps by stick, keys and touch, the stored
// language, the title labels, the slot-removal confirmation, the resolutions and the
// pad layout chosen at the first start of a run.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerData.h"
#include "core/lang.h"
#include "core/sistema.h"
#include "engine/platform/platform.h"
#include "tests/core/options_rig.h"

namespace {

using testutil::OptionsRig;

// Kept apart from the test fixture so that PanelsRig can build on it too and be created inside a
// plain TEST, once per loop round.
struct OptionsHelpers : OptionsRig {
  // The language label stored under "lang", or "" when none is.
  std::string storedLanguage() {
    // A record that fails to parse gives a text of its own, so a comparison shows the broken
    // record instead of passing it off as a missing one.
    const std::string text = stored("lang");
    if (text.empty()) return {};
    eng::Parsed<PlayerData> record = PlayerData::read(text);
    return record ? record.value().idioma : std::string("(unreadable)");
  }
  // Holds the arrow for the given number of frames, then steps one more after the release, so that
  // two pushes in a row count as two presses. The parameter hides the method of the same name,
  // hence this->.
  void push(const char* arrow, int frames = 1) {
    input().queueButton(keyboard(), arrow, 1);
    this->frames(frames);
    input().queueButton(keyboard(), arrow, 0);
    this->frames();
  }
};

struct Options : testing::Test, OptionsHelpers {};

// ---------------------------------------------------------------- volumes

TEST_F(Options, EachVolumeHasElevenLevelsOneStepPerPush) {
  startOptions();
  selectRow(0);
  // Ten steps of 0.1 lead from 1 to 0. The check below is exact, so rounding left over from
  // repeated float steps may not remain at the bottom.
  for (int i = 0; i < 10; ++i) push("leftarrow", 5);
  EXPECT_EQ(AudioController::volumeMaximoMusica, 0.0f);
  push("leftarrow");
  EXPECT_EQ(AudioController::volumeMaximoMusica, 0.0f) << "no step below silence";
  // Four pushes held for 20 frames each must give 0.4; a step repeated while the arrow is held
  // would go further.
  for (int i = 0; i < 4; ++i) push("rightarrow", 20);
  EXPECT_FLOAT_EQ(AudioController::volumeMaximoMusica, 0.4f) << "a held push steps once";
  EXPECT_FLOAT_EQ(opt->music->fillAmount, 0.4f);
  EXPECT_EQ(AudioController::volumeMaximoFX, 1.0f) << "the other row stays";

  selectRow(1);
  for (int i = 0; i < 10; ++i) push("leftarrow");
  EXPECT_EQ(AudioController::volumeMaximoFX, 0.0f);
  // Eleven pushes are one more than the ten steps up from 0, so the last one tests the upper
  // bound.
  for (int i = 0; i < 11; ++i) push("rightarrow");
  EXPECT_EQ(AudioController::volumeMaximoFX, 1.0f);
  EXPECT_FLOAT_EQ(opt->soundfx->fillAmount, 1.0f);
}

TEST_F(Options, APushAtFullVolumeStillStoresTheLanguage) {
  startOptions();
  // Starting alone stores no language, so the record read at the end must come from the push.
  ASSERT_TRUE(testutil::store().read("lang").missing());
  selectRow(0);
  push("rightarrow");
  EXPECT_EQ(AudioController::volumeMaximoMusica, 1.0f);
  EXPECT_EQ(storedLanguage(), "english");
}

TEST_F(Options, TheVolumeButtonsStepWithinTheSameBounds) {
  startOptions();
  opt->volumMais();
  EXPECT_EQ(AudioController::volumeMaximoMusica, 1.0f);
  // Twelve presses exceed the ten steps from 1 to 0; the single step up afterwards must start from
  // exactly 0 to give 0.1.
  for (int i = 0; i < 12; ++i) opt->volumeFXmenos();
  EXPECT_EQ(AudioController::volumeMaximoFX, 0.0f);
  opt->volumeFXmais();
  EXPECT_FLOAT_EQ(AudioController::volumeMaximoFX, 0.1f);
  EXPECT_FLOAT_EQ(audio->sMusic->volume(), AudioController::volumeMaximoMusica) << "a step is heard at once";
}

// ---------------------------------------------------------------- language

TEST_F(Options, TheLanguageRowStopsAtBothEndsAndIsStored) {
  startOptions();
  selectRow(2);
  // The start is at index 1, so eight pushes reach the last language, 9, and four more press
  // against the end. The twelve pushes back pass the nine needed in the same way.
  for (int i = 0; i < 12; ++i) push("rightarrow");
  EXPECT_EQ(opt->idiomaTurno, 9);
  EXPECT_EQ(lang::xml, "RU");
  EXPECT_EQ(opt->textidioma->text, "русский");
  EXPECT_EQ(storedLanguage(), "русский");
  for (int i = 0; i < 12; ++i) push("leftarrow");
  EXPECT_EQ(opt->idiomaTurno, 0);
  EXPECT_EQ(lang::xml, "ptBR");
  EXPECT_EQ(storedLanguage(), "português");
  EXPECT_EQ(loader->NomeDoXml, "ptBR") << "the title's texts follow";
}

// A handheld chooses the language by its buttons: the choice must survive a restart.
TEST_F(Options, TheTouchButtonsStoreTheLanguageToo) {
  startOptions();
  opt->idiomamais();
  EXPECT_EQ(opt->idiomaTurno, 2);
  EXPECT_EQ(storedLanguage(), "español");
  // From index 2, seven steps reach 9 and two are spare; the eleven steps down again leave two
  // spare at 0.
  for (int i = 0; i < 9; ++i) opt->idiomamais();
  EXPECT_EQ(opt->idiomaTurno, 9);
  for (int i = 0; i < 11; ++i) opt->idiomamenos();
  EXPECT_EQ(opt->idiomaTurno, 0);
  EXPECT_EQ(storedLanguage(), "português");
}

TEST_F(Options, TheKeepersLabelChoosesTheStartingLanguage) {
  // Set before the start, because that is when the label is matched to an index: "deutsch" gives
  // 3.
  keeper->idioma = "deutsch";
  startOptions();
  EXPECT_EQ(opt->idiomaTurno, 3);
  EXPECT_EQ(lang::xml, "ALE");
}

TEST_F(Options, AnUnmatchedLabelLeavesTheScenesLanguage) {
  // Stands for the index set in the scene. The unknown label must not reset it, yet the language
  // of index 4 is still applied.
  opt->idiomaTurno = 4;
  keeper->idioma = "klingon";
  startOptions();
  EXPECT_EQ(opt->idiomaTurno, 4);
  EXPECT_EQ(lang::xml, "FRAN");
}

TEST_F(Options, TheTitleLabelsComeFromTheLoader) {
  startOptions();
  // The highest entry read below is 74. A fatal check stops the test before an index past the end.
  ASSERT_GT(loader->menu.size(), 74u);
  EXPECT_EQ(opt->textoIndividual[0]->text, loader->menu[24]);
  EXPECT_EQ(opt->textoIndividual[20]->text, loader->menu[74]);
  EXPECT_EQ(opt->textoIndividual[26]->text, loader->menu[64] + " 2");
  // The text holds a [000] placeholder that is replaced by the key's name in colour tags.
  const std::string hint = opt->textoIndividual[30]->text;
  EXPECT_EQ(hint.find("[000]"), std::string::npos) << hint;
  EXPECT_NE(hint.find("<#0CCB8C>F12</color>"), std::string::npos) << hint;
}

TEST_F(Options, FewerLabelsThanTheTableAreWrittenAsFarAsTheyGo) {
  // Five labels have indexes 0 to 4. The loader is withheld during the start and put back just
  // before audiocheck, so the text in label 4 comes from that call.
  opt->textoIndividual.resize(5);
  opt->loadXML = nullptr;
  startOptions();
  opt->loadXML = loader;
  opt->audiocheck();
  EXPECT_EQ(opt->textoIndividual[4]->text, loader->menu[25]);
  EXPECT_TRUE(log.contains("5 of the 31 title labels")) << "said once";
}

// ---------------------------------------------------------------- removal and back

struct PanelsRig : OptionsHelpers {
  // The position of a panel in this list is its position in opt->obj, which is how the options
  // find it; the tests use the same numbers.
  std::vector<eng::GameObject*> panels;
  eng::GameObject* slots[3] = {};
  PanelsRig() {
    for (int i = 0; i < 13; ++i) panels.push_back(rt.createObject("obj" + std::to_string(i), canvas));
    for (eng::GameObject* p : panels) opt->obj.emplace_back(p);
    std::vector<eng::Ref<eng::GameObject>> filled;
    for (int n = 0; n < 3; ++n) {
      slots[n] = rt.createObject("slot" + std::to_string(n + 1), panels[0]);
      // The keeper is given the child of each slot, not the slot itself. That child being active
      // is what marks the slot as filled.
      filled.emplace_back(rt.createObject("cheio", slots[n]));
    }
    keeper->panelslot = filled;
    panels[4]->setActive(false);
  }
};

struct OptionsPanels : testing::Test, PanelsRig {};

TEST_F(OptionsPanels, RemovalAsksOnlyForAFilledSlotInTheShownList) {
  struct Case {
    const char* selected;
    bool filled;
    bool listShown;
    // A question needs a selected slot, a filled slot and a shown list. The first row has them;
    // each of the others breaks one condition.
    bool asks;
  } cases[] = {
      {"slot2", true, true, true},   {"slot2", false, true, false}, {"slot2", true, false, false},
      {"voltar", true, true, false}, {nullptr, true, true, false},
  };
  startOptions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected ? c.selected : "(none)");
    // A round that asks hides panels 0 and 1 and shows 4, so the starting state is set afresh for
    // each row.
    panels[4]->setActive(false);
    panels[0]->setActive(c.listShown);
    panels[1]->setActive(true);
    keeper->panelslot[1]->setActive(c.filled);
    eng::GameObject* other = rt.createObject("voltar", canvas);
    opt->slotSelecionado = c.selected == nullptr ? nullptr : std::string(c.selected) == "slot2" ? slots[1] : other;
    tap("r");
    EXPECT_EQ(panels[4]->activeSelf(), c.asks);
    if (c.asks) {
      EXPECT_FALSE(panels[5]->activeSelf());
      EXPECT_TRUE(panels[6]->activeSelf());
      EXPECT_FALSE(panels[7]->activeSelf());
      EXPECT_FALSE(panels[0]->activeSelf());
      EXPECT_FALSE(panels[1]->activeSelf());
    }
  }
}

TEST_F(OptionsPanels, BackLeavesTheSlotListOnlyWhileItsButtonsAreOn) {
  startOptions();
  panels[0]->setActive(true);
  panels[1]->setActive(false);
  opt->botoes[3]->setEnabled(false);  // a slot was chosen
  tap("leftalt");
  EXPECT_TRUE(panels[0]->activeSelf());
  opt->botoes[3]->setEnabled(true);
  tap("leftalt");
  EXPECT_FALSE(panels[0]->activeSelf());
  EXPECT_TRUE(panels[1]->activeSelf());

  // The slot list is already hidden here, so the same key now acts on the second pair, 11 and 12.
  panels[11]->setActive(true);
  panels[12]->setActive(false);
  tap("leftalt");
  EXPECT_FALSE(panels[11]->activeSelf());
  EXPECT_TRUE(panels[12]->activeSelf());
}

TEST(OptionsPlatform, HandheldAndDesktopKeepTheirOwnObjects) {
  for (bool handheld : {false, true}) {
    SCOPED_TRACE(handheld);
    PanelsRig rig;
    // Set before the options start, which is when the objects for the other kind of device are
    // dropped. A new rig per round gives each kind a full set.
    eng::Platform::setHandheld(handheld);
    rig.startOptions();
    rig.frames();
    EXPECT_EQ(rig.opt->obj[8].get() != nullptr, handheld);
    EXPECT_EQ(rig.opt->obj[10].get() != nullptr, handheld);
    EXPECT_EQ(rig.opt->obj[9].get() != nullptr, !handheld);
  }
}

// ---------------------------------------------------------------- resolutions

TEST(Resolucao, KeepsTheSizeTheRunBeganWith) {
  eng::Runtime rt;
  eng::Platform::setScreenSize(1920, 1080);
  auto* go = rt.createObject("resolucao");
  auto* r = go->addComponent<resolucao>();
  r->texto = rt.createObject("texto")->addComponent<eng::ui::Text>();
  rt.stepFrames(1, 1.0f / 60);
  EXPECT_EQ(r->texto->text, "1920x1080");
  r->resolu3();
  EXPECT_EQ(eng::Platform::screenWidth(), 640);
  EXPECT_EQ(r->texto->text, "640x360");
  // The title opens again in the smaller mode; full size is still the first one.
  auto* again = rt.createObject("resolucao2")->addComponent<resolucao>();
  again->texto = rt.createObject("texto2")->addComponent<eng::ui::Text>();
  rt.stepFrames(1, 1.0f / 60);
  EXPECT_EQ(again->texto->text, "640x360");
  again->resolu1();
  EXPECT_EQ(eng::Platform::screenWidth(), 1920);
  EXPECT_EQ(again->texto->text, "1920x1080");
}

// ---------------------------------------------------------------- pad layouts

TEST_F(Options, APs4PadWithoutBindingsGetsItsLayout) {
  // The pad must be present before the start, since that is when a layout is chosen.
  input().addDevice("HID::QIXIONG Wire PS4 Controller");
  startOptions();
  EXPECT_TRUE(sistema::joysave);
  EXPECT_EQ(action("pular")->bindings()[0].overridePath, "<HID::QIXIONG Wire PS4 Controller>/button3");
  EXPECT_FALSE(stored("jogador.pular").empty()) << "and it is stored";
}

TEST_F(Options, OnlyTheFirstStartOfARunChoosesALayout) {
  // The flag marks the choice as already made in this run, so the start leaves the bindings alone
  // although a pad is connected.
  sistema::joysave = true;
  input().addDevice("HID::QIXIONG Wire PS4 Controller");
  startOptions();
  EXPECT_FALSE(action("pular")->bindings()[0].hasOverride());
}

TEST_F(Options, ThePlayersOwnBindingsSurviveAPadAtStartAndAReconnection) {
  const std::string id = action("pular")->bindings()[0].id;
  // A stored binding is the binding's id, a colon and the control path.
  testutil::storeValue("jogador.pular", id + ":<Keyboard>/k");
  eng::InputDevice* pad = input().addDevice("HID::QIXIONG Wire PS4 Controller");
  eng::InputDevice* xbox = input().addDevice("XInputController", "Xbox One Controller");
  startOptions();
  EXPECT_EQ(action("pular")->bindings()[0].overridePath, "<Keyboard>/k") << "loaded, not replaced";
  // One stored binding is enough to hold back the whole layout: this action has none of its own
  // and still gets no override.
  EXPECT_FALSE(action("atacar")->bindings()[0].hasOverride());
  (void)pad;
  // A frame between removal and return lets the loss be noticed before the pad appears again.
  input().disconnectDevice(xbox->id());
  frames();
  input().addDevice("XInputController", "Xbox One Controller");
  frames(2);
  EXPECT_EQ(action("pular")->bindings()[0].overridePath, "<Keyboard>/k");
  EXPECT_EQ(stored("jogador.pular"), id + ":<Keyboard>/k");
}

TEST_F(Options, AReconnectedXboxPadReplacesAnotherLayout) {
  sistema::joysave = true;
  startOptions();
  // Puts a pad layout in place, not a binding of the player's. That is the difference from the
  // test above: a layout gives way when the pad returns.
  mapping->DefaultPs4();
  eng::InputDevice* xbox = input().addDevice("XInputController", "Xbox One Controller");
  frames();
  input().disconnectDevice(xbox->id());
  frames();
  input().addDevice("XInputController", "Xbox One Controller");
  frames(2);
  EXPECT_EQ(action("pular")->bindings()[0].overridePath, "<XInputController>/buttonSouth");
}

// No runtime is built here, so the check must cope with having no devices.
TEST(JoyButton, WithoutDevicesNoFamilyMatches) { EXPECT_FALSE(joybutton::checkControler("keyboard")); }

TEST_F(Options, TheFamilyTestIgnoresCaseAndWritesTheNames) {
  startOptions();
  EXPECT_TRUE(joybutton::checkControler("KEYBOARD")) << "the keyboard is always there";
  input().addDevice("XInputController", "Xbox One Controller");
  EXPECT_TRUE(joybutton::checkControler("xbox"));
  EXPECT_TRUE(joybutton::checkControler("XBOX"));
  // With no match the search runs through the device names to the end, which leaves the pad, added
  // last, as the name written to the label.
  EXPECT_FALSE(joybutton::checkControler("ps4"));
  EXPECT_EQ(opt->Textps4->text, "xbox one controller") << "the last name examined, in lower case";
}
}  // namespace
