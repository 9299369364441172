/*
 * Turns gameplay events into debug lines and trophy unlock requests. A caller uses a controller
 * directly or goes through call(), which picks the one awake() stored in instance. Most hooks then
 * hand a log key, a trophy id and, when counted, the value and its threshold to always(),
 * atLeast() or counted(), which write the line and reach Trophies. Nothing here remembers an
 * earlier unlock, so a hook called again requests the same trophy again.
 */
#include "platform/AchievementController.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/Trophies.h"

using Mirvex::Playstation::Trophies;

// The hooks take int while the default clamp in counted() is INT32_MAX; equal sizes make that the
// largest int, so the default changes no value.
static_assert(sizeof(int) == sizeof(std::int32_t), "hook arguments are 32-bit counts");

namespace {
// Counts and levels each counted hook needs.
constexpr int kHeartsNeeded = 6;
constexpr int kCrystalsNeeded = 8;  // also the most a crystal count reports
constexpr int kPassagesNeeded = 9;
constexpr int kPrisonersNeeded = 17;
constexpr int kFoodNeeded = 50;
constexpr int kLevelNeeded = 15;
constexpr int kAttributeNeeded = 5;  // also the most an attribute count reports
// A percentage above 100: a value of 101 unlocks nothing, 102 does.
constexpr int kMapPercentNeeded = 102;

// The key follows directly in the debug line, so the blank at the end keeps the two apart.
constexpr std::string_view kSaving = "salvando conquista: ";
constexpr std::string_view kMissingWarning =
    "no AchievementController in the scene: achievement hooks are ignored";

// A hook that unlocks at every call.
void always(std::string_view key, std::int32_t trophy) {
  // The key goes only to the log; the number alone picks the trophy. There is no condition here,
  // so a caller that has one must test it before it calls the hook.
  eng::logDebug(kSaving, key);
  Trophies::Instance().Unlock(trophy);
}

// A counted hook whose line carries no number.
void atLeast(std::string_view key, std::int32_t trophy, int value, int needed) {
  // Written before the test, so a value below the threshold leaves a line too. For "hearts", 5
  // logs and stops there, while 6 passes 6 >= 6 and unlocks trophy 22.
  eng::logDebug(kSaving, key);
  // Fetched before the test, so even a call below the threshold creates the Trophies instance when
  // there is none yet.
  Trophies& trophies = Trophies::Instance();
  if (value >= needed) trophies.Unlock(trophy);
}

// A counted hook whose line ends with the count, clamped to at most `most` first
// when `most` is given.
void counted(std::string_view key, std::int32_t trophy, int value, int needed, int most = INT32_MAX) {
  // The clamped value serves both the line and the test, so `most` must not be below `needed`, or
  // the trophy could not be reached. With both at 8, a count of 11 becomes 8, logs "cristals 8"
  // and still unlocks. There is no lower bound: a negative count is logged as it is.
  value = std::min(value, most);
  // The keys passed here end with a blank, which separates the word from the number.
  eng::logDebug(kSaving, key, value);
  Trophies& trophies = Trophies::Instance();
  if (value >= needed) trophies.Unlock(trophy);
}

// Once this callback has run, call() finds no controller and drops hooks until the next awake().
eng::StaticReset g_resetInstance([] { AchievementController::instance.reset(); });
}  // namespace

eng::Ref<AchievementController> AchievementController::instance;

// Registers each hook under its own method name, with or without an int argument. A new hook needs
// a row here too if it is to be found by name.
ENG_REFLECT(AchievementController) {
  using A = AchievementController;
  r.method("salvoupelaprimeiravez", &A::salvoupelaprimeiravez);
  r.method("obtembumerangue", &A::obtembumerangue);
  r.method("obtemitemcombumerangue", &A::obtemitemcombumerangue);
  r.method("Olha_a_explosao", &A::Olha_a_explosao);
  r.method("Peludo_e_Perigoso", &A::Peludo_e_Perigoso);
  r.method("Quando_os_porcos_voarem", &A::Quando_os_porcos_voarem);
  r.method("The_Key", &A::The_Key);
  r.method("Apesar_de_tudo_ainda_e_voce", &A::Apesar_de_tudo_ainda_e_voce);
  r.method("diamentes", &A::diamentes);
  r.method("cristalGelo", &A::cristalGelo);
  r.method("passagemsecreta", &A::passagemsecreta);
  r.method("HeavyMachineGun", &A::HeavyMachineGun);
  r.method("ativaplataformacombarriu", &A::ativaplataformacombarriu);
  r.method("O_Fardun_e_meu", &A::O_Fardun_e_meu);
  r.method("Aqui_esta_o_Tovrek", &A::Aqui_esta_o_Tovrek);
  r.method("Liberou_as_manoplas_de_arrancada", &A::Liberou_as_manoplas_de_arrancada);
  r.method("Tovrek_Esmaga", &A::Tovrek_Esmaga);
  r.method("Detona_Yrlen", &A::Detona_Yrlen);
  r.method("Pulo_Duplo", &A::Pulo_Duplo);
  r.method("Toque_de_Midas", &A::Toque_de_Midas);
  r.method("Voce_achou_os_brincos", &A::Voce_achou_os_brincos);
  r.method("Rei_de_Varnholt_City", &A::Rei_de_Varnholt_City);
  r.method("Anel_precioso", &A::Anel_precioso);
  r.method("Lanterna_analogica", &A::Lanterna_analogica);
  r.method("Espada_de_gelo", &A::Espada_de_gelo);
  r.method("consumiualimentos", &A::consumiualimentos);
  r.method("pegouescudodemadeira", &A::pegouescudodemadeira);
  r.method("Doce_quinzena", &A::Doce_quinzena);
  r.method("Gold_Rush", &A::Gold_Rush);
  r.method("str5", &A::str5);
  r.method("int5", &A::int5);
  r.method("drop5", &A::drop5);
  r.method("derroteGigante", &A::derroteGigante);
  r.method("O_Traidor", &A::O_Traidor);
  r.method("O_Comandante", &A::O_Comandante);
  r.method("O_Guardiao", &A::O_Guardiao);
  r.method("A_Marionete", &A::A_Marionete);
  r.method("A_Marionetista", &A::A_Marionetista);
  r.method("Tipo_peixe_fora_dagua", &A::Tipo_peixe_fora_dagua);
  r.method("Sala_dos_Sabios", &A::Sala_dos_Sabios);
  r.method("Dungeon_Explorer", &A::Dungeon_Explorer);
  r.method("Cuide_do_mundo", &A::Cuide_do_mundo);
  r.method("Kasdo", &A::Kasdo);
  r.method("Revolucao_industrial", &A::Revolucao_industrial);
  r.method("Lerigou", &A::Lerigou);
  r.method("Highway_to_hell", &A::Highway_to_hell);
  r.method("as_vezes_no_silencio", &A::as_vezes_no_silencio);
}

// Replaces an earlier controller without a check. That loses nothing, because the hooks keep no
// state and any controller gives the same result.
void AchievementController::awake() { instance = this; }

// The hook is passed as a pointer to member, so the caller needs no controller of its own. A
// dropped call is not queued: a controller that awakes later does not make up for it.
void AchievementController::call(void (AchievementController::*hook)()) {
  if (AchievementController* hooks = instance.get()) (hooks->*hook)();
  else eng::warnOnce("AchievementController.instance", kMissingWarning);
}

// Same path for counted hooks. It shares its warning key with the overload above, so dropping
// hooks through both still gives a single warning.
void AchievementController::call(void (AchievementController::*hook)(int), int value) {
  if (AchievementController* hooks = instance.get()) (hooks->*hook)(value);
  else eng::warnOnce("AchievementController.instance", kMissingWarning);
}

// Saving.
void AchievementController::salvoupelaprimeiravez() {}

// Skills and story power-ups.
void AchievementController::obtembumerangue() { always("boomerangcheck", 6); }
void AchievementController::obtemitemcombumerangue() { always("takencheck", 19); }
void AchievementController::Olha_a_explosao() { always("bombcheck", 5); }
void AchievementController::Peludo_e_Perigoso() { always("ratcheck", 2); }
void AchievementController::Quando_os_porcos_voarem() { always("pigcheck", 32); }
void AchievementController::The_Key() { always("keycheck", 26); }
void AchievementController::Apesar_de_tudo_ainda_e_voce(int valor) { atLeast("hearts", 22, valor, kHeartsNeeded); }
void AchievementController::diamentes(int valor) { counted("cristals ", 30, valor, kCrystalsNeeded, kCrystalsNeeded); }
void AchievementController::cristalGelo() { always("serpent ", 35); }

// Secrets and world.
void AchievementController::passagemsecreta(int valor) { counted("passages ", 34, valor, kPassagesNeeded); }
// The value is a running total, not an increment: 16 only logs, 17 unlocks trophy 8.
void AchievementController::HeavyMachineGun(int value) { atLeast("allcollectcheck", 8, value, kPrisonersNeeded); }
void AchievementController::ativaplataformacombarriu() { always("barrelcheck", 1); }

// The only hook without a debug line.
void AchievementController::O_Fardun_e_meu(int value) {
  Trophies& trophies = Trophies::Instance();
  if (value >= kMapPercentNeeded) trophies.Unlock(0);
}

void AchievementController::Aqui_esta_o_Tovrek() { always("doorzone", 38); }

// Armour.
void AchievementController::Liberou_as_manoplas_de_arrancada() { always("dashcheck", 11); }
void AchievementController::Tovrek_Esmaga() { always("stepcheck", 40); }
void AchievementController::Detona_Yrlen() { always("helmetcheck", 23); }
void AchievementController::Pulo_Duplo() { always("doublejumpcheck", 12); }
void AchievementController::Toque_de_Midas() { always("grabcheck", 21); }
void AchievementController::Voce_achou_os_brincos() { always("earringscheck", 41); }
void AchievementController::Rei_de_Varnholt_City() { always("rollcheck", 33); }
void AchievementController::Anel_precioso() { always("ringcheck", 7); }

// Items, gold, level and attributes.
void AchievementController::Lanterna_analogica() { always("fireswordcheck", 37); }
void AchievementController::Espada_de_gelo() { always("icesword", 25); }
// Each call with 50 or more requests the trophy again; a caller that wants one request must stop
// calling.
void AchievementController::consumiualimentos(int value) { atLeast("foodcount", 16, value, kFoodNeeded); }
void AchievementController::pegouescudodemadeira() { always("seeker", 36); }
// Tests for at least 15 rather than exactly 15, so a level gain that jumps from 14 to 16 still
// unlocks.
void AchievementController::Doce_quinzena(int value) { atLeast("fiftteen", 14, value, kLevelNeeded); }
// Takes no amount, so the decision that enough gold was reached lies with the caller.
void AchievementController::Gold_Rush() { always("1kgold", 0); }
// The three attribute hooks clamp at their threshold: a value of 7 logs "strcount 5" and unlocks,
// 4 logs "strcount 4" and does not.
void AchievementController::str5(int value) { counted("strcount ", 42, value, kAttributeNeeded, kAttributeNeeded); }
void AchievementController::int5(int value) { counted("magiccount ", 29, value, kAttributeNeeded, kAttributeNeeded); }
void AchievementController::drop5(int value) { counted("stat_62 ", 27, value, kAttributeNeeded, kAttributeNeeded); }

// Enemies and bosses.
void AchievementController::derroteGigante() { always("bigonecheck", 3); }
void AchievementController::O_Traidor() { always("gaboncheck", 18); }
void AchievementController::O_Comandante() { always("turtlecheck", 43); }
void AchievementController::O_Guardiao() { always("wormcheck", 46); }
void AchievementController::A_Marionete() { always("bodrakcheck", 4); }
void AchievementController::A_Marionetista() { always("maidencheck", 20); }

// Zones.
void AchievementController::Tipo_peixe_fora_dagua() { always("waterzone", 44); }
void AchievementController::Sala_dos_Sabios() { always("wisezone", 45); }
void AchievementController::Dungeon_Explorer() { always("dungeonzone", 13); }
void AchievementController::Cuide_do_mundo() { always("forestzone", 17); }
void AchievementController::Kasdo() { always("minezone", 31); }
void AchievementController::Revolucao_industrial() { always("machinezone", 28); }
void AchievementController::Lerigou() { always("icezone", 24); }
void AchievementController::Highway_to_hell() { always("firezone", 15); }
void AchievementController::as_vezes_no_silencio() { always("darkzone", 10); }
