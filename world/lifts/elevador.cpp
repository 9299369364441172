/*
 * Runs a lift whose position is read from the clip its animator is playing. update() turns the
 * player's input into up() or down(), and both go through ride(), which takes the game out of
 * GAMEPLAY and starts delay() to give it back. holding_ is true from ride() until that return, and
 * handBack() relies on it to end a ride cut short. checa() stands apart: it puts a resting lift at
 * the stop that suits the player.
 */
#include "world/lifts/elevador.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"
#include "world/persistence/chegaEngrenagem.h"

namespace {
constexpr double kCheckDelay = 0.03;
constexpr const char* kIdleDown = "elevador_idle_down";
constexpr const char* kIdleUp = "elevador_idle_up";
constexpr const char* kGoingUp = "elevador_up";
constexpr const char* kGoingDown = "elevador_down";

bool active(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

ENG_REFLECT(elevador) {
  r.field("elevadorAnimation", &elevador::elevadorAnimation);
  r.field("BalaoAnimation", &elevador::BalaoAnimation);
  r.field("BalaoAnimationName", &elevador::BalaoAnimationName);
  r.field("tempo", &elevador::tempo);
  r.field("colisor", &elevador::colisor);
  r.field("chegaEngrenagem", &elevador::chegaEngrenagem);
  r.field("sala1", &elevador::sala1);
  r.field("sala2", &elevador::sala2);
  r.method("interacao", &elevador::interacao);
  r.method("up", &elevador::up);
  r.method("down", &elevador::down);
  r.method("delay", &elevador::delay);
  r.method("checa", &elevador::checa);
}

void elevador::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!elevadorAnimation) eng::logWarning("elevador on '", gameObject().name, "': no lift animator; it never rides");
  if (!BalaoAnimation) eng::logWarning("elevador on '", gameObject().name, "': no hint balloon; it never rides");
}

void elevador::interacao() {
  if (!elevadorAnimation || !BalaoAnimation) return;
  // During a ride neither idle clip matches, so the balloon keeps what it was showing.
  if (elevadorAnimation->isCurrentState(kIdleDown)) {
    BalaoAnimation->play("balao_mapup");
  } else if (elevadorAnimation->isCurrentState(kIdleUp)) {
    BalaoAnimation->play("balao_mapdown");
  }
}

void elevador::update() {
  const ::_GameController* g = _GameController.get();
  const ::PlayerController* p = PlayerController.get();
  // A ride sets CUTSCENE, so this test also shuts out input until the ride is over.
  if (!g || !p || g->CurrentState != GameState::GAMEPLAY || !(active(sala1) || active(sala2))) return;
  if (p->v > 0 && !p->dashactive) {
    up();
  } else if (p->v < 0 && !p->dashactive) {
    down();
  }
}

// The player's balloon is up and shows for this lift.
bool elevador::atLift() const {
  if (!BalaoAnimation || !BalaoAnimation->gameObject().activeInHierarchy()) return false;
  return PlayerController && PlayerController->objeto.get() == &gameObject();
}

void elevador::up() { ride(kIdleDown, kGoingUp, "elevador up"); }
void elevador::down() { ride(kIdleUp, kGoingDown, "elevador down"); }

void elevador::ride(const char* stop, const char* clip, const char* line) {
  // All conditions are checked before the first change, so a refused ride alters nothing. They
  // belong here and not in update(), because up() and down() are public and registered by name.
  // The stop clip fixes the direction: up() is refused unless the lift rests at the lower stop.
  if (holding_ || !atLift() || !elevadorAnimation || !elevadorAnimation->isCurrentState(stop)) return;
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  eng::logDebug(line);
  elevadorAnimation->play(clip);
  // Used unchecked because atLift() has already established that BalaoAnimation is set.
  BalaoAnimation->gameObject().setActive(false);
  // Set before the routine starts, so a lift switched off from here on is caught by handBack().
  holding_ = true;
  startRoutine("delay");
  if (colisor) colisor->setActive(false);
}

eng::Routine elevador::delay() {
  // The dash values and the "escudo" flag are reset once, before the wait, so they are not carried
  // into the ride.
  if (::PlayerController* p = PlayerController.get()) {
    p->dashTime = 0;
    if (p->fxdash) p->fxdash->setActive(false);
    if (p->playeranimation) p->playeranimation->setBool("escudo", false);
  }
  // The hold follows tempo, not the length of the clip: a tempo shorter than the clip returns
  // control while the platform is still moving.
  co_await eng::wait(tempo);
  holding_ = false;
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  if (colisor) colisor->setActive(true);
}

eng::Routine elevador::checa() {
  co_await eng::wait(kCheckDelay);
  if (!chegaEngrenagem || !active(chegaEngrenagem->engrenagem) || !elevadorAnimation) co_return;
  // Playing an idle clip now would break off the ride and put the platform at a stop with its
  // rider on the way.
  if (elevadorAnimation->isCurrentState(kGoingDown) || elevadorAnimation->isCurrentState(kGoingUp)) co_return;
  // Exactly 22 counts as below, and so does a missing player: both send the lift to the lower
  // stop.
  const bool above = PlayerController && PlayerController->transform().position().y > kUpperStopY;
  elevadorAnimation->play(above ? kIdleUp : kIdleDown);
}

void elevador::handBack() {
  // Without this test, switching off a resting lift would force GAMEPLAY over a cutscene that
  // something else had started. Clearing the flag next makes a second call do nothing, as when
  // onDestroy() follows onDisable().
  if (!holding_) return;
  holding_ = false;
  eng::logWarning("elevador on '", gameObject().name, "': the ride ended with its lift; the player is handed back");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  if (colisor) colisor->setActive(true);
}

void elevador::onDisable() { handBack(); }
void elevador::onDestroy() { handBack(); }
