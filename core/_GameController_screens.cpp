// The attribute screen (spending the points of level-ups on strength, intelligence and
// luck) and the map screen, both of which stop time while shown.
#include <climits>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/openAtributos.h"
#include "engine/ui/ui_system.h"
#include "platform/AchievementController.h"

namespace {

constexpr double kExitSeconds = 0.1;  // real time
constexpr int kSpendSound = 12;       // SoundFX
constexpr const char* kRefusal = "atributono";
constexpr const char* kMapShown = "iconMap2";
constexpr const char* kMapHidden = "iconMap";

// An empty reference is ignored, so callers need no check of their own.
void show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

void write(const eng::Ref<eng::ui::Text>& label, long long value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

// ---------------------------------------------------------------- attribute screen

void _GameController::openAtributos() {
  // The labels and the mobile button are refreshed before the state check, so a call in another
  // state still updates them without opening anything.
  textAtributo();
  checkAtributoBtn();
  if (CurrentState != GameState::GAMEPLAY) return;
  // This must come before time stops: with no panel to show, the game would otherwise stand frozen
  // in ATRIBUTOS.
  if (!panelatributos) {
    eng::warnOnce("_GameController.panelatributos", "_GameController: no attribute panel (panelatributos); it does not open");
    return;
  }
  eng::Time::timeScale = 0;
  CurrentState = GameState::ATRIBUTOS;
  show(panelatributos, true);
  for (auto* b : {&atributoBT1, &atributoBT2, &atributoBT3})
    if (*b) (*b)->interactable = true;
  if (atributoBT1) eng::ui::setSelected(&atributoBT1->gameObject());
  textAtributo();
}

// Every close leaves free play at normal speed, and the action free to open again.
void _GameController::closeAtributos() {
  eng::Time::timeScale = 1.0f;
  CurrentState = GameState::GAMEPLAY;
  show(panelatributos, false);
  eng::ui::setSelected(nullptr);
  // The opener flags sit on components that the controller holds no reference to, so it scans the
  // scene's objects and clears each one found, passing over objects already being destroyed.
  for (const auto& go : eng::rt().objects())
    if (!go->isBeingDestroyed())
      if (auto* opener = go->getComponent<::openAtributos>()) opener->atributosAberto = false;
}

// Closes at once, without the wait of atributoExit. The state check keeps a stray call from
// restarting time while, for example, the map is open.
void _GameController::exitAtributosMobile() {
  if (CurrentState != GameState::ATRIBUTOS) return;
  if (atributoPoints <= 0) show(buttonAtributo, false);
  closeAtributos();
}

eng::Routine _GameController::atributoExit() {
  if (atributoExitPending_) co_return;  // one close is on its way already
  // Cleared however the routine ends (the controller switched off meanwhile too).
  struct Pending {
    bool& flag;
    explicit Pending(bool& f) : flag(f) { flag = true; }
    ~Pending() { flag = false; }
  } pending(atributoExitPending_);
  // The button goes away only once the points are used up; with points left it stays, so the
  // screen can be reached again.
  if (atributoPoints <= 0) show(buttonAtributo, false);
  // The wait counts real time because the open screen holds timeScale at 0, where a wait in game
  // time would not advance.
  co_await eng::waitRealtime(kExitSeconds);
  // Closed by the on-screen button meanwhile: nothing left to close.
  if (CurrentState != GameState::ATRIBUTOS) co_return;
  closeAtributos();
}

void _GameController::atributoSlot(int slotIndex) { slotDoAtributo = slotIndex; }

// With no points left the refusal plays and the switch still runs, but spendPoint then returns
// false and changes nothing. Slots other than 0, 1 and 2 are ignored.
void _GameController::aplicaAtributo() {
  if (atributoPoints <= 0) {
    if (atributonone) atributonone->play(kRefusal);
    else eng::warnOnce("_GameController.atributonone", "_GameController: no refusal animator (atributonone)");
  }
  switch (slotDoAtributo) {
    case 0: addSTR(); break;
    case 1: addINT(); break;
    case 2: addDROP(); break;
    default: break;
  }
}

// Takes the attribute by reference so that one method serves all three. With 3 points and STR at
// 4, addSTR leaves 2 points and STR at 5, and the hook receives the 5. Both numbers change before
// the hook and the labels read them.
bool _GameController::spendPoint(int& attribute, void (::AchievementController::*hook)(int)) {
  if (atributoPoints <= 0) return false;
  --atributoPoints;
  // Stops at INT_MAX, since overflowing a signed int is undefined behaviour.
  if (attribute < INT_MAX) ++attribute;
  ::AchievementController::call(hook, attribute);
  textAtributo();
  if (::AudioController* audio = AudioController.get()) {
    // Index 12 is valid only when the list holds at least 13 sounds.
    if (audio->SoundFX.size() > static_cast<size_t>(kSpendSound))
      ::AudioController::playEffect(audio->sFX2.get(), audio->soundFX(kSpendSound));
    else eng::warnOnce("_GameController.SoundFX12", "_GameController: no SoundFX[12]; spending a point is silent");
  }
  // Hides the mobile button as soon as the last point is spent.
  checkAtributoBtn();
  return true;
}

void _GameController::addSTR() { spendPoint(STR, &::AchievementController::str5); }
void _GameController::addINT() { spendPoint(INT, &::AchievementController::int5); }
void _GameController::addDROP() { spendPoint(DROP, &::AchievementController::drop5); }

// Each attribute is shown in two labels, so both are written together and cannot drift apart.
void _GameController::textAtributo() {
  write(textSTR, STR);
  write(textINT, INT);
  write(textMEN, DROP);
  write(textSTR2, STR);
  write(textINT2, INT);
  write(textMEN2, DROP);
  write(textPoints, atributoPoints);
}

void _GameController::checkAtributoBtn() {
  if (mobile) show(btnAtributoMobile, atributoPoints > 0);
}

// ---------------------------------------------------------------- map screen

void _GameController::abrirMapa() {
  // One call toggles the map: GAMEPLAY opens it and MAP closes it. Other states return early, so
  // time stopped by the attribute screen is not released from here.
  const bool playing = CurrentState == GameState::GAMEPLAY;
  if (!playing && CurrentState != GameState::MAP) return;
  if (!panelMap) {
    eng::warnOnce("_GameController.panelMap", "_GameController: no map panel (panelMap); the map does not open");
    return;
  }
  if (playing) {
    // A panel already visible during play leaves time and state as they are.
    if (panelMap->activeSelf()) return;
    show(panelMap, true);
    if (mapAnimation) mapAnimation->play(kMapShown);
    eng::Time::timeScale = 0;
    CurrentState = GameState::MAP;
  } else {
    show(panelMap, false);
    if (mapAnimation) mapAnimation->play(kMapHidden);
    eng::Time::timeScale = 1.0f;
    CurrentState = GameState::GAMEPLAY;
  }
}
