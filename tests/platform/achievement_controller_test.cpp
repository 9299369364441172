/*
 * Checks the achievement hooks against one table that gives for each its trophy id, log line and
 * threshold. expected() works out from a row what a call should leave behind, and callHook() makes
 * the call and gathers what reached the log and the trophy facade. Most calls go through the
 * published controller, while one test sends the hooks by name to their object. Recorders and log
 * captures must exist before the calls they observe. The last tests cover a controller that is
 * replaced, absent or removed.
 */
#include "platform/AchievementController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/Trophies.h"

namespace {

using AC = AchievementController;
using Mirvex::Playstation::UnlockRecorder;

// Outside the range of real ids, which starts at 0: Gold_Rush unlocks trophy 0, so zero could not
// mean "none".
constexpr int kNoTrophy = -1;

// One row per hook, in the order of the achievement table.
struct Hook {
  const char* name;
  // Exactly one of these two pointers is set in a row. The code tells the kinds apart by testing
  // this one for null, so a row with both would be treated as plain.
  void (AC::*plain)() = nullptr;      // hooks without a count
  void (AC::*counted)(int) = nullptr;  // hooks with one
  int trophy = kNoTrophy;
  const char* line = nullptr;  // what follows "salvando conquista: "; none: no line
  int needed = 0;              // counted hooks: the least count that unlocks
  bool lineHasCount = false;   // the line ends with the count
  std::optional<int> most;     // clamped hooks: the most the count reports
};

// Leaves the threshold at 0. The values tried for such a row are then -1, 0 and 1, which a plain
// hook never receives, so they amount to three equal calls.
Hook plain(const char* name, void (AC::*fn)(), int trophy, const char* line) {
  return {name, fn, nullptr, trophy, line, 0, false, std::nullopt};
}
// Without the last two arguments the line carries no number and the count is not clamped.
Hook count(const char* name, void (AC::*fn)(int), int trophy, const char* line, int needed,
           bool lineHasCount = false, std::optional<int> most = std::nullopt) {
  return {name, nullptr, fn, trophy, line, needed, lineHasCount, most};
}

// The lines are compared exactly, so trailing spaces count: "cristals " plus 8 gives "cristals 8",
// and "serpent " keeps its space though no number follows. The first row has neither trophy nor
// line, so its call must leave no trace. Trophy 0 appears twice, in Gold_Rush and O_Fardun_e_meu.
const std::vector<Hook> kHooks = {
    plain("salvoupelaprimeiravez", &AC::salvoupelaprimeiravez, kNoTrophy, nullptr),
    plain("obtembumerangue", &AC::obtembumerangue, 6, "boomerangcheck"),
    plain("obtemitemcombumerangue", &AC::obtemitemcombumerangue, 19, "takencheck"),
    plain("Olha_a_explosao", &AC::Olha_a_explosao, 5, "bombcheck"),
    plain("Peludo_e_Perigoso", &AC::Peludo_e_Perigoso, 2, "ratcheck"),
    plain("Quando_os_porcos_voarem", &AC::Quando_os_porcos_voarem, 32, "pigcheck"),
    plain("The_Key", &AC::The_Key, 26, "keycheck"),
    count("Apesar_de_tudo_ainda_e_voce", &AC::Apesar_de_tudo_ainda_e_voce, 22, "hearts", 6),
    count("diamentes", &AC::diamentes, 30, "cristals ", 8, true, 8),
    plain("cristalGelo", &AC::cristalGelo, 35, "serpent "),
    count("passagemsecreta", &AC::passagemsecreta, 34, "passages ", 9, true),
    plain("Liberou_as_manoplas_de_arrancada", &AC::Liberou_as_manoplas_de_arrancada, 11, "dashcheck"),
    plain("Tovrek_Esmaga", &AC::Tovrek_Esmaga, 40, "stepcheck"),
    plain("Detona_Yrlen", &AC::Detona_Yrlen, 23, "helmetcheck"),
    plain("Pulo_Duplo", &AC::Pulo_Duplo, 12, "doublejumpcheck"),
    plain("Toque_de_Midas", &AC::Toque_de_Midas, 21, "grabcheck"),
    plain("Voce_achou_os_brincos", &AC::Voce_achou_os_brincos, 41, "earringscheck"),
    plain("Rei_de_Varnholt_City", &AC::Rei_de_Varnholt_City, 33, "rollcheck"),
    plain("Anel_precioso", &AC::Anel_precioso, 7, "ringcheck"),
    count("HeavyMachineGun", &AC::HeavyMachineGun, 8, "allcollectcheck", 17),
    plain("Lanterna_analogica", &AC::Lanterna_analogica, 37, "fireswordcheck"),
    plain("Espada_de_gelo", &AC::Espada_de_gelo, 25, "icesword"),
    count("consumiualimentos", &AC::consumiualimentos, 16, "foodcount", 50),
    plain("ativaplataformacombarriu", &AC::ativaplataformacombarriu, 1, "barrelcheck"),
    plain("pegouescudodemadeira", &AC::pegouescudodemadeira, 36, "seeker"),
    count("Doce_quinzena", &AC::Doce_quinzena, 14, "fiftteen", 15),
    plain("Gold_Rush", &AC::Gold_Rush, 0, "1kgold"),
    count("str5", &AC::str5, 42, "strcount ", 5, true, 5),
    count("int5", &AC::int5, 29, "magiccount ", 5, true, 5),
    count("drop5", &AC::drop5, 27, "stat_62 ", 5, true, 5),
    count("O_Fardun_e_meu", &AC::O_Fardun_e_meu, 0, nullptr, 102),
    plain("Aqui_esta_o_Tovrek", &AC::Aqui_esta_o_Tovrek, 38, "doorzone"),
    plain("derroteGigante", &AC::derroteGigante, 3, "bigonecheck"),
    plain("O_Traidor", &AC::O_Traidor, 18, "gaboncheck"),
    plain("O_Comandante", &AC::O_Comandante, 43, "turtlecheck"),
    plain("O_Guardiao", &AC::O_Guardiao, 46, "wormcheck"),
    plain("A_Marionete", &AC::A_Marionete, 4, "bodrakcheck"),
    plain("A_Marionetista", &AC::A_Marionetista, 20, "maidencheck"),
    plain("Tipo_peixe_fora_dagua", &AC::Tipo_peixe_fora_dagua, 44, "waterzone"),
    plain("Sala_dos_Sabios", &AC::Sala_dos_Sabios, 45, "wisezone"),
    plain("Dungeon_Explorer", &AC::Dungeon_Explorer, 13, "dungeonzone"),
    plain("Cuide_do_mundo", &AC::Cuide_do_mundo, 17, "forestzone"),
    plain("Kasdo", &AC::Kasdo, 31, "minezone"),
    plain("Revolucao_industrial", &AC::Revolucao_industrial, 28, "machinezone"),
    plain("Lerigou", &AC::Lerigou, 24, "icezone"),
    plain("Highway_to_hell", &AC::Highway_to_hell, 15, "firezone"),
    plain("as_vezes_no_silencio", &AC::as_vezes_no_silencio, 10, "darkzone"),
};

// What one call of a hook should leave behind.
struct Outcome {
  // Both lists are compared whole and in order, so an extra or repeated entry fails as well as a
  // missing one.
  std::vector<std::int32_t> ids;
  std::vector<std::string> lines;
};

// For diamentes with 12, the count is cut to 8, which meets the threshold of 8: trophy 30 and
// "cristals 8". With 7 there is no trophy, but the line "cristals 7" is still expected.
Outcome expected(const Hook& h, int value) {
  Outcome o;
  int shown = h.most ? std::min(value, *h.most) : value;
  // A plain hook unlocks whatever the value is; a counted one compares the clamped count, so a
  // clamp below its threshold would mean that it never unlocks.
  bool unlocks = h.trophy != kNoTrophy && (h.plain || shown >= h.needed);
  if (unlocks) o.ids.push_back(h.trophy);
  // Does not depend on the unlock: a count below the threshold is logged too. Only a row without a
  // line is silent, as O_Fardun_e_meu is at 101.
  if (h.line) {
    std::string line = std::string("salvando conquista: ") + h.line;
    if (h.lineHasCount) line += std::to_string(shown);
    o.lines.push_back(line);
  }
  return o;
}

// Calls the hook through the published instance and reports what reached the log
// and the trophy facade.
Outcome callHook(const Hook& h, int value) {
  // Both are local to this call, so what they hold comes from this hook alone.
  eng::LogCapture log;
  UnlockRecorder unlocks;
  if (h.plain) AC::call(h.plain);
  else AC::call(h.counted, value);
  Outcome o{unlocks.ids(), {}};
  for (const auto& e : log.entries()) {
    // An entry of another level fails here, yet its text is still collected, so the comparison of
    // lines sees it as well.
    EXPECT_EQ(e.level, eng::LogLevel::Debug) << h.name << ": " << e.text;
    o.lines.push_back(e.text);
  }
  return o;
}

struct Hooks : testing::Test {
  // The members are initialised in this order and each needs the one before it: the object comes
  // from the runtime and the controller from the object.
  eng::Runtime rt;
  eng::GameObject* go = rt.createObject("AchievementController");
  AC* hooks = go->addComponent<AC>();
};

TEST_F(Hooks, TableIsTheWholeSetOfHooks) {
  // Ties the table to a fixed size: a hook added or dropped needs this number changed too, and the
  // tests that loop over the table cover only what is listed.
  ASSERT_EQ(kHooks.size(), 47u);
  std::set<std::string> names;
  for (const Hook& h : kHooks) names.insert(h.name);
  EXPECT_EQ(names.size(), kHooks.size()) << "a hook is listed twice";
}

// Each hook below, at and above its threshold (plain hooks: three calls, each one
// unlocking again), plus a negative count and one far above (clamping shows there).
TEST_F(Hooks, EachHookBelowAtAndAboveItsThreshold) {
  // AC::call reaches the published instance, so the tests below mean something only if that is the
  // fixture's controller.
  ASSERT_EQ(AC::instance.get(), hooks);
  for (const Hook& h : kHooks) {
    // For diamentes this gives 7, 8 and 9, then -3 and 15 from the next line; 15 must be logged as
    // 8. For passagemsecreta, which has no clamp, 16 stays 16.
    std::vector<int> values = {h.needed - 1, h.needed, h.needed + 1};
    if (h.counted) values.insert(values.end(), {-3, h.needed + 7});
    for (int v : values) {
      Outcome want = expected(h, v);
      Outcome got = callHook(h, v);
      EXPECT_EQ(got.ids, want.ids) << h.name << "(" << v << ")";
      EXPECT_EQ(got.lines, want.lines) << h.name << "(" << v << ")";
    }
  }
}

// The results are written out as literals, apart from kHooks and expected(), so a wrong row or
// rule there cannot confirm itself here.
TEST_F(Hooks, PinnedCases) {
  struct Case {
    const char* what;
    void (AC::*fn)(int);
    int value;
    std::vector<std::int32_t> ids;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"crystals clamp to 8", &AC::diamentes, 12, {30}, {"salvando conquista: cristals 8"}},
      {"7 crystals are not enough", &AC::diamentes, 7, {}, {"salvando conquista: cristals 7"}},
      {"strength clamps to 5", &AC::str5, 9, {42}, {"salvando conquista: strcount 5"}},
      {"passages do not clamp", &AC::passagemsecreta, 12, {34}, {"salvando conquista: passages 12"}},
      {"hearts line has no number", &AC::Apesar_de_tudo_ainda_e_voce, 5, {}, {"salvando conquista: hearts"}},
      {"101 percent is silent", &AC::O_Fardun_e_meu, 101, {}, {}},
      {"102 percent unlocks the gold trophy", &AC::O_Fardun_e_meu, 102, {0}, {}},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    UnlockRecorder unlocks;
    AC::call(c.fn, c.value);
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) lines.push_back(e.text);
    EXPECT_EQ(unlocks.ids(), c.ids) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

// 46 hooks unlock, 45 distinct ids between 0 and 46: never 9 or 39.
TEST_F(Hooks, IdsSentCoverAllButNineAndThirtyNine) {
  // One recorder spans the whole loop, so that repeated ids show in the total.
  UnlockRecorder unlocks;
  for (const Hook& h : kHooks) {
    // Counted hooks get their threshold, the smallest count that still unlocks.
    if (h.plain) AC::call(h.plain);
    else AC::call(h.counted, h.needed);
  }
  // There are 47 rows and salvoupelaprimeiravez has no trophy, which leaves 46. Id 0 is sent
  // twice, so the set below holds one fewer.
  EXPECT_EQ(unlocks.ids().size(), 46u);
  std::set<std::int32_t> distinct(unlocks.ids().begin(), unlocks.ids().end());
  std::set<std::int32_t> all;
  for (int id = 0; id <= 46; ++id)
    if (id != 9 && id != 39) all.insert(id);
  EXPECT_EQ(distinct, all);
}

// Scene data, animation events and developer tools reach the hooks by name.
TEST_F(Hooks, EachHookAnswersItsMessage) {
  for (const Hook& h : kHooks) {
    int v = h.needed;
    Outcome want = expected(h, v);
    UnlockRecorder unlocks;
    // The value is passed to plain hooks as well, which take no parameter; they must still answer.
    EXPECT_TRUE(go->sendMessage(h.name, v)) << h.name;
    EXPECT_EQ(unlocks.ids(), want.ids) << h.name;
  }
}

TEST_F(Hooks, LaterControllerReplacesEarlier) {
  eng::GameObject* other = rt.createObject("second");
  AC* second = other->addComponent<AC>();
  // Adding the component is enough to take over: no frame is stepped in between.
  EXPECT_EQ(AC::instance.get(), second);
  UnlockRecorder unlocks;
  AC::call(&AC::Gold_Rush);
  // A single id shows that the call reached one controller and not both.
  EXPECT_EQ(unlocks.ids(), std::vector<std::int32_t>{0});
}

// A missing controller is a fault of the scene data: calls are dropped, with one
// warning for the whole run, and nothing reaches the facade.
TEST(HooksMissing, WithoutControllerCallsAreDroppedWithOneWarning) {
  eng::Runtime rt;
  eng::LogCapture log;
  UnlockRecorder unlocks;
  AC::call(&AC::Gold_Rush);
  AC::call(&AC::diamentes, 12);
  // Like the two calls before it, this one would unlock a trophy if a controller were there, so an
  // empty list proves that the calls were dropped.
  AC::call(&AC::O_Fardun_e_meu, 200);
  EXPECT_TRUE(unlocks.ids().empty());
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  // The warning is the only entry: the hooks' usual debug lines must be missing too.
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(HooksMissing, RemovedControllerIsNoController) {
  eng::Runtime rt;
  eng::GameObject* go = rt.createObject("AchievementController");
  go->addComponent<AC>();
  rt.destroy(go);
  // The removal is given a frame to take effect before the instance is read.
  rt.stepFrames(1);
  // The published reference must become empty by itself when the object goes; a plain pointer left
  // behind would send the calls below to a dead controller.
  EXPECT_FALSE(AC::instance);
  eng::LogCapture log;
  UnlockRecorder unlocks;
  AC::call(&AC::obtembumerangue);
  AC::call(&AC::str5, 5);
  EXPECT_TRUE(unlocks.ids().empty());
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

}  // namespace
