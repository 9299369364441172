// The developer tools: the achievement test panel against its table, the frame-rate
// window on scripted frame times, the text dump and the gamepad probes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/gui/immediate.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_system.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "platform/Achievement.h"
#include "platform/DebugArchiviements.h"
#include "platform/DebugController.h"
#include "platform/DescobrirDirecional.h"
#include "platform/debugText.h"
#include "platform/fps.h"
#include "story/loadXML.h"
#include "tests/engine/temp_dir.h"

namespace {

// The fixed frame time behind the frame counts below: 6 frames are 0.1 seconds and 60 are one.
constexpr float kFrame = 1.0f / 60.0f;

struct PanelRig : testing::Test {
  // Declared before the runtime, so that the temporary asset folder is there when the runtime
  // starts and is removed only after it has gone.
  testutil::TempAssets assets;
  eng::Runtime rt;
  eng::LogCapture log;
  DebugArchiviements* panel = nullptr;
  std::map<std::string, eng::ui::Text*> labels;

  PanelRig() {
    std::filesystem::copy_file(std::filesystem::path(ASSETS_DIR) / "InputController.json",
                               assets / "InputController.json");
    // The record is static and outlives a test, so calls left by an earlier one are dropped first.
    Achievement::clearRecord();
    auto* go = rt.createObject("panel");
    // Kept inactive while the labels are bound, so that the panel finds them in place when it is
    // switched on.
    go->setActive(false);
    panel = go->addComponent<DebugArchiviements>();
    for (const auto& e : DebugArchiviements::buttons()) {
      // Buttons with a fixed value have no counter and so need no label.
      if (!e.counting()) continue;
      auto* t = rt.createObject(std::string("tx_") + e.counter)->addComponent<eng::ui::Text>();
      // A mark the panel would not write itself, so a label it never touched differs from one that
      // shows "0".
      t->text = "?";
      labels[e.counter] = t;
      // The table holds a pointer to member, which picks the panel's own field for this counter.
      panel->*e.label = t;
    }
    panel->tx_statistic = rt.createObject("tx_statistic")->addComponent<eng::ui::Text>();
    go->setActive(true);
    rt.stepFrames(1, kFrame);
    // Drops what the activation and the first frame recorded, so that a test starts with no calls.
    Achievement::clearRecord();
  }
  std::int32_t counter(const char* name) {
    for (const auto& e : DebugArchiviements::buttons())
      if (std::string(e.counter) == name) return panel->*e.count;
    // Marks the test as failed without stopping it; the -1 returned then cannot pass for a real
    // count.
    ADD_FAILURE() << "no counter " << name;
    return -1;
  }
  // Sends the button's method by name. A failed assertion leaves only this function, so the
  // calling test goes on.
  void press(const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(panel->gameObject().sendMessage(button)) << button;
  }
};

// Every button of the table pushes its key and value; a counting one shows its counter.
TEST_F(PanelRig, EveryButtonPushesItsKeyAndValue) {
  const auto& table = DebugArchiviements::buttons();
  // With 37 counting buttons out of 46, nine push a fixed value.
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& e) { return e.counting(); }), 37);
  EXPECT_EQ(table.size(), 46u);
  for (const auto& e : table) {
    // Cleared for each button, so the single call found afterwards belongs to this press.
    Achievement::clearRecord();
    const std::string before = panel->tx_statistic->text;
    press(e.button);
    ASSERT_EQ(Achievement::statCalls().size(), 1u) << e.button;
    const Achievement::StatCall& call = Achievement::statCalls()[0];
    EXPECT_EQ(call.key, e.key);
    // This is the first press since the panel was switched on, so the counter goes from zero to
    // exactly one step.
    if (e.counting()) {
      EXPECT_EQ(call.value, e.step) << e.button;
      EXPECT_EQ(labels[e.counter]->text, std::to_string(e.step));
      EXPECT_EQ(panel->tx_statistic->text, e.key);
    } else {
      EXPECT_EQ(call.value, e.value) << e.button;
      EXPECT_EQ(panel->tx_statistic->text, before) << "a fixed button changes no label";
    }
  }
  // Pairs written out by hand, independent of the panel's table. Names and keys must match byte
  // for byte, including the accent in "Olha_a_explosão" and the space at the end of "barrelcheck
  // ".
  const std::map<std::string, std::pair<std::string, int>> spot = {
      {"Tipo_peixe_fora_dagua", {"waterzone", 1}},  {"ativaplataformacombarriu", {"barrelcheck ", 1}},
      {"consumiualimentos", {"foodcount", 10}},     {"Gold_Rush", {"1kgold", 200}},
      {"Olha_a_explosão", {"bombcheck", 1}},        {"drop5", {"goldstatcount", 5}}};
  for (const auto& [button, kv] : spot) {
    Achievement::clearRecord();
    // The loop above has already pressed these buttons. Without a reset Gold_Rush would push 400
    // here instead of 200.
    panel->Resetconquistas();
    press(button.c_str());
    ASSERT_EQ(Achievement::statCalls().size(), 1u);
    EXPECT_EQ(Achievement::statCalls()[0], (Achievement::StatCall{kv.first, kv.second})) << button;
  }
  // Zero although the water button was just pressed: the map sorts capitals before small letters,
  // so later rounds reset the counters after it.
  EXPECT_EQ(counter("Chegou_no_mar"), 0);
  press("Tipo_peixe_fora_dagua");
  EXPECT_EQ(counter("Chegou_no_mar"), 1) << "the water button counts on _Chegou_no_mar";
  EXPECT_EQ(labels["Chegou_no_mar"]->text, "1");
}

TEST_F(PanelRig, CountersStopAtTheirCaps) {
  struct Case {
    const char* button;
    int presses;
    std::vector<int> pushed;  // the last values pushed
  };
  // Gold_Rush rises by 200 and stays at 1000 from the fifth press. O_Fardun_e_meu rises by 10, but
  // its eleventh press gives 102, not 110, and the twelfth repeats it.
  const Case cases[] = {
      {"HeavyMachineGun", 20, {14, 15, 16, 16, 16, 16, 16}},
      {"Gold_Rush", 7, {200, 400, 600, 800, 1000, 1000, 1000}},
      {"O_Fardun_e_meu", 12, {90, 100, 102, 102}},
      {"Pulo_Duplo", 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Only the record is cleared; the counters can stay, since each case presses a different
    // button.
    Achievement::clearRecord();
    press(c.button, c.presses);
    const auto& calls = Achievement::statCalls();
    // A press at the cap still pushes its value, so there are as many calls as presses.
    ASSERT_EQ(calls.size(), static_cast<size_t>(c.presses));
    // Lines the expected values up with the end of the record: for O_Fardun_e_meu, 12 calls and 4
    // values start at index 8, the ninth press, which pushes 90.
    for (size_t i = 0; i < c.pushed.size(); ++i)
      EXPECT_EQ(calls[calls.size() - c.pushed.size() + i].value, c.pushed[i]) << c.button << " " << i;
  }
  Achievement::clearRecord();
  // HeavyMachineGun is still at 16 from the first case, so it has to start again from zero for the
  // sixteenth press to mean 16.
  panel->Resetconquistas();
  press("HeavyMachineGun", 16);
  EXPECT_EQ(Achievement::statCalls()[15].value, 16) << "16 at the sixteenth press";
  EXPECT_EQ(Achievement::statCalls()[14].value, 15);
  panel->Resetconquistas();
  press("O_Fardun_e_meu", 11);
  EXPECT_EQ(counter("O_Fardun_e_meu"), 102);
  EXPECT_EQ(labels["O_Fardun_e_meu"]->text, "102");
}

TEST_F(PanelRig, EnablingAndReleasingConquistaReset) {
  // Dirties two counters and the key label, then resets in one of two ways: by switching the panel
  // off and on, or by pressing and letting go of the delete key.
  auto reset = [&](const char* how) {
    press("HeavyMachineGun", 3);
    press("Gold_Rush");
    ASSERT_EQ(panel->tx_statistic->text, "1kgold");
    // Compared as a difference, because the total may include earlier resets.
    const int resets = Achievement::resetCount();
    if (std::string(how) == "enable") {
      panel->setEnabled(false);
      panel->setEnabled(true);
    } else {
      eng::InputSystem& in = eng::InputSystem::get();
      // Press and release each get a frame of their own, so that the release is seen as a change.
      in.queueButton(in.keyboard()->id(), "delete", 1);
      rt.stepFrames(1, kFrame);
      in.queueButton(in.keyboard()->id(), "delete", 0);
      rt.stepFrames(1, kFrame);
    }
    EXPECT_EQ(Achievement::resetCount(), resets + 1) << how;
    EXPECT_EQ(panel->tx_statistic->text, "") << how;
    EXPECT_EQ(counter("HeavyMachineGun"), 0) << how;
    EXPECT_EQ(counter("Gold_Rush"), 0) << how;
    // Goes through the whole set of labels, those whose buttons were not pressed included.
    for (const auto& [name, t] : labels) EXPECT_EQ(t->text, "0") << name << " " << how;
  };
  reset("enable");
  reset("release");
  // A lower bound, since the fixture's own activation may have logged the message as well.
  EXPECT_GE(log.count("Resetconquistas acionado"), 2);
}

TEST_F(PanelRig, LayoutGroupsExpandTheirChildrenAfterTheDelay) {
  auto* g = rt.createObject("row")->addComponent<eng::ui::HorizontalLayoutGroup>();
  // Both flags start off, so finding them on later shows that the panel set them.
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  auto* go = rt.createObject("panel2");
  go->setActive(false);
  auto* p = go->addComponent<DebugArchiviements>();
  // The empty second entry must be reported once and must not keep the first from being expanded.
  p->horizontalLayoutGroup = {g, nullptr};
  go->setActive(true);
  // The delay is bracketed: after 6 frames, 0.1 seconds, nothing may have changed, and after 18,
  // 0.3 seconds, the change must be done.
  rt.stepFrames(6, kFrame);
  EXPECT_FALSE(g->childForceExpandWidth);
  rt.stepFrames(12, kFrame);
  EXPECT_TRUE(g->childForceExpandWidth);
  EXPECT_TRUE(g->childForceExpandHeight);
  EXPECT_EQ(log.count("a layout group is missing"), 1);
}

// ---------------------------------------------------------------- frame rate

struct FpsRig : testing::Test {
  eng::Runtime rt;
  fps* meter = nullptr;
  void make(int decimals = 1) {
    auto* go = rt.createObject("fps");
    // Inactive until the number of decimals is set, so that the first reading already uses it.
    go->setActive(false);
    meter = go->addComponent<fps>();
    meter->nbDecimal = decimals;
    go->setActive(true);
  }
  void run(float seconds, float dt) {
    // The small margin absorbs rounding in the sum: without it, t could end just under `seconds`
    // and add one frame too many.
    for (float t = 0; t < seconds - 1e-4f; t += dt) rt.step(dt);
  }
};

// Frame times exact in binary, so that each reading is exact.
TEST_F(FpsRig, ReadingsTintAndDecimals) {
  struct Case {
    float rate;
    int decimals;
    const char* text;
    eng::Color color;
  };
  // Green applies from 30 upwards, red between 10 and 30, and yellow at 10 and below.
  const eng::Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, yellow{1, 235.0f / 255, 4.0f / 255, 1};
  // The last two rows show the limits on decimals: -1 gives none, like 0, and 12 gives ten.
  const Case cases[] = {{64, 1, "64.0", green},  {32, 1, "32.0", green}, {16, 1, "16.0", red},
                        {8, 1, "8.0", yellow},   {8, 0, "8", yellow},    {64, -1, "64", green},
                        {64, 12, "64.0000000000", green}};
  for (const Case& c : cases) {
    make(c.decimals);
    // At 64 frames a second this is 80 frames, at 8 it is 10: long enough for a full reading even
    // at the slowest rate.
    run(1.25f, 1.0f / c.rate);
    EXPECT_EQ(meter->sFPS, c.text) << c.rate << " at " << c.decimals;
    EXPECT_EQ(meter->color, c.color) << c.rate;
    // The old meter is destroyed and a frame stepped, so that each case runs with a single meter.
    eng::destroy(&meter->gameObject());
    rt.step(1.0f / 64);
  }
  EXPECT_EQ(fps::tint(30), green) << "exactly 30";
  EXPECT_EQ(fps::tint(29.99f), red);
  EXPECT_EQ(fps::tint(10.01f), red);
  EXPECT_EQ(fps::tint(10), yellow) << "exactly 10";
}

// The first reading comes before any frame, and a paused game counts nothing: neither
// shows anything but the last reading.
TEST_F(FpsRig, NoFramesCountedKeepsTheLastReading) {
  make();
  rt.step(kFrame);
  EXPECT_EQ(meter->sFPS, "");
  // White, the colour before there is a reading to judge.
  EXPECT_EQ(meter->color, (eng::Color{1, 1, 1, 1}));
  run(1.0f, kFrame);
  EXPECT_EQ(meter->sFPS, "60.0");
  eng::Time::timeScale = 0;
  run(1.0f, kFrame);
  // Dividing zero by zero would give NaN, and a NaN left in the sum would spoil each later
  // reading.
  EXPECT_FALSE(std::isnan(meter->accum));
  EXPECT_EQ(meter->frames, 0);
  eng::Time::timeScale = 1;
  // Running at 20 frames a second after the pause must replace the kept "60.0", which shows that
  // the meter recovered.
  run(0.6f, 1.0f / 20);
  EXPECT_EQ(meter->sFPS, "20.0");
  EXPECT_EQ(meter->color, (eng::Color{1, 0, 0, 1}));
}

TEST_F(FpsRig, TheWindowShowsTheTextAndKeepsItsDraggedPlace) {
  make();
  run(0.6f, kFrame);
  const auto& r = eng::gui::drawNow();
  // Two items are drawn: the window's box first, carrying the tint, and the text over it.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].color, (eng::Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(r[0].rect.w, 75);
  EXPECT_EQ(r[1].text, "60.0 FPS");
  EXPECT_EQ(r[1].alignment, eng::ui::TextAnchor::MiddleCenter);
  eng::InputSystem& in = eng::InputSystem::get();
  in.queueVec2(in.mouse()->id(), "position", {20, 20});
  in.queueButton(in.mouse()->id(), "leftButton", 1);
  rt.step(kFrame);
  in.queueVec2(in.mouse()->id(), "position", {220, 120});
  rt.step(kFrame);
  in.queueButton(in.mouse()->id(), "leftButton", 0);
  rt.step(kFrame);
  // The pointer went from (20, 20) to (220, 120), a move of 200 and 100, so a window that began at
  // (10, 10) ends at (210, 110).
  EXPECT_FLOAT_EQ(meter->startRect.x, 210);
  EXPECT_FLOAT_EQ(meter->startRect.y, 110);
  // With tinting off the box is drawn white, although the rate would still make it green.
  meter->updateColor = false;
  EXPECT_EQ(eng::gui::drawNow()[0].color, (eng::Color{1, 1, 1, 1}));
}

// ---------------------------------------------------------------- text dump

TEST(DebugText, ListsEveryTextWithItsIndexAfterASecond) {
  eng::Runtime rt;
  eng::LogCapture log;
  testutil::TempAssets assets;
  assets.write("templates/linha.json", R"({"name": "linha", "components": [{"type": "Text"}]})");
  auto* loaderGo = rt.createObject("textos");
  // The loader is never switched on, so its lists hold only what is put in below.
  loaderGo->setActive(false);
  auto* texts = loaderGo->addComponent<loadXML>();
  auto* content = rt.createObject("content");
  auto* dumpGo = rt.createObject("dump");
  dumpGo->setActive(false);
  auto* dump = dumpGo->addComponent<debugText>();
  dump->debugXML = texts;
  dump->content = &content->transform();
  dump->txPrefab = eng::Prefab::load("linha");
  ASSERT_TRUE(dump->txPrefab);
  dumpGo->setActive(true);
  // Filled after the dump is active but before its second is over: the lists are read when the
  // lines are made, not at the start.
  texts->menu = {"Novo jogo", "Opções"};
  texts->dialogos = {"Olá"};
  texts->dialoQuemFala = {"Guarda"};
  texts->itensName = {"Espada"};
  texts->itensdescricao = {"Corta", "x"};
  // 50 frames are about 0.83 seconds, too early; the 20 that follow bring it to about 1.17, past
  // the wait.
  rt.stepFrames(50, kFrame);
  EXPECT_TRUE(content->children().empty()) << "a second first";
  rt.stepFrames(20, kFrame);
  std::vector<std::string> lines;
  for (eng::GameObject* c : content->children()) lines.push_back(c->getComponent<eng::ui::Text>()->text);
  // The lists come out one after another, each counting from 0 again. "Guarda", from
  // dialoQuemFala, is not among the lines.
  EXPECT_EQ(lines, (std::vector<std::string>{"[MENU 0] Novo jogo", "[MENU 1] Opções", "[DIAG 0] Olá", "[ITEM 0] Espada",
                                             "[DESC 0] Corta", "[DESC 1] x"}));
}

TEST(DebugText, MissingPiecesWarnOnce) {
  eng::Runtime rt;
  eng::LogCapture log;
  rt.createObject("dump")->addComponent<debugText>();
  // 80 frames are about 1.33 seconds, beyond the dump's wait, so a warning repeated in each frame
  // would show in the count.
  rt.stepFrames(80, kFrame);
  EXPECT_EQ(log.count("needs debugXML, txPrefab and content"), 1);
}

// ---------------------------------------------------------------- gamepad probes

TEST(GamepadProbes, NoPadAPadAndNoLabel) {
  for (bool pad : {false, true}) {
    // A new runtime for each round, so that both begin without a pad.
    eng::Runtime rt;
    eng::LogCapture log;
    if (pad) eng::InputSystem::get().addDevice("XInputController", "Xbox One Controller");
    auto* a = rt.createObject("a")->addComponent<DescobrirDirecional>();
    a->debugText = rt.createObject("la")->addComponent<eng::ui::Text>();
    auto* b = rt.createObject("b")->addComponent<DebugController>();
    b->debugText = rt.createObject("lb")->addComponent<eng::ui::Text>();
    // These two have no label: each must say so once, and they must not hinder the two that have
    // one.
    rt.createObject("c")->addComponent<DescobrirDirecional>();
    rt.createObject("d")->addComponent<DebugController>();
    rt.stepFrames(1, kFrame);
    const std::string expected = pad ? "Caminhos do D-Pad:\n/XInputController/dpad/up\n/XInputController/dpad/down\n"
                                       "/XInputController/dpad/left\n/XInputController/dpad/right\n"
                                     : "Nenhum controle conectado.";
    EXPECT_EQ(a->debugText->text, expected);
    EXPECT_EQ(b->debugText->text, expected);
    EXPECT_EQ(log.count("no text label is bound"), 2);
    // The device list appears only when no pad is found, and once although four probes are
    // running.
    EXPECT_EQ(log.count("Dispositivos detectados:"), pad ? 0 : 1);
    EXPECT_EQ(log.count("Nome: Keyboard, Layout: Keyboard, Path: /Keyboard"), pad ? 0 : 1);
    EXPECT_EQ(log.count("/XInputController/dpad/right"), pad ? 2 : 0);
  }
}

}  // namespace
