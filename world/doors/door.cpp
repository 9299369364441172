/*
 * Carries the player from this door to `portal` as one timed routine that holds the game in
 * CUTSCENE. interacao() filters the repeated interaction messages down to a fresh press in free
 * play and starts teleport(). `holding_` marks the span in which this door owes the game its state
 * back: the routine clears it at its normal end, and handBack() does so when the door is disabled
 * or destroyed first.
 */
#include "world/doors/door.h"

#include "core/_GameController.h"
#include "engine/input/input_system.h"
#include "player/PlayerController.h"
#include "world/camera/fade.h"

namespace {
constexpr double kWalkInSeconds = 2.0;
constexpr double kDarkSeconds = 2.0;
constexpr double kWalkOutSeconds = 2.0;
constexpr double kSettleSeconds = 0.3;
constexpr int kWalkInAnimation = 7;
constexpr int kWalkOutAnimation = 8;
}  // namespace

ENG_REFLECT(door) {
  r.field("portal", &door::portal);
  r.field("fade", &door::fade);
  r.field("xplayer", &door::xplayer);
  r.method("interacao", &door::interacao);
  r.method("teleport", &door::teleport);
}

void door::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!portal) eng::logWarning("door on '", gameObject().name, "': no portal; it takes nobody through");
}

// Stored late in the frame, so verticalPressed() compares the pad with the previous frame's value.
void door::lateUpdate() { lastVpad_ = _GameController ? _GameController->Vpad : 0; }

bool door::verticalPressed() const {
  if (eng::InputSystem::get().legacyButtonDown("Vertical")) return true;
  // The legacy button has no touch control: a push of the touch pad starting now.
  const ::_GameController* g = _GameController.get();
  // Pad values 0, 0.6, 0.6 over three frames count as one press, on the second; the pad must
  // return to 0 before it counts again.
  return g && g->mobile && g->Vpad != 0 && lastVpad_ == 0;
}

void door::interacao() {
  ::_GameController* g = _GameController.get();
  // `holding_` refuses a second passage while one is still running from this door.
  if (!g || g->CurrentState != GameState::GAMEPLAY || holding_) return;
  if (!PlayerController || PlayerController->idAnimation != 0 || !verticalPressed()) return;
  if (!portal) {
    eng::warnOnce(eng::str("door.portal:", gameObject().serial()),
                  eng::str("door on '", gameObject().name, "': no portal to take the player to"));
    return;
  }
  eng::logDebug("recebe o input do teleporte");
  startRoutine("teleport");
}

void door::setIdAnimation(int id) {
  // The field is what interacao() tests and the animator parameter is what selects the clip, so
  // both are written together.
  if (!PlayerController) return;
  PlayerController->idAnimation = id;
  if (PlayerController->playeranimation) PlayerController->playeranimation->setInteger("idAnimation", id);
}

eng::Routine door::teleport() {
  ::_GameController* g = _GameController.get();
  // Checked again here because teleport() is also reflected and can be started by name without
  // passing through interacao().
  if (!g || !PlayerController || !portal) {
    eng::logWarning("door on '", gameObject().name, "': a passage needs the game controller, the player and a portal");
    co_return;
  }
  eng::logDebug("recebe o teleporte");
  eng::GameObject& player = PlayerController->gameObject();
  xplayer = &player.transform();
  player.transform().setPosition(transform().position());
  g->CurrentState = GameState::CUTSCENE;
  holding_ = true;
  setIdAnimation(kWalkInAnimation);
  player.sendMessage("fadeportain", eng::SendMode::Required);
  co_await eng::wait(kWalkInSeconds);

  // Without a fade relay only the message is skipped; the waits still run, so the timing stays the
  // same.
  if (fade) fade->gameObject().sendMessage("fadei", eng::SendMode::Required);
  co_await eng::wait(kDarkSeconds);

  // `portal` is tested again because it may have gone during the four seconds of waiting.
  if (portal) player.transform().setPosition(portal->position());
  setIdAnimation(kWalkOutAnimation);
  if (fade) fade->gameObject().sendMessage("fadeo", eng::SendMode::Required);
  player.sendMessage("fadeportaout", eng::SendMode::Required);
  co_await eng::wait(kWalkOutSeconds);

  setIdAnimation(0);
  co_await eng::wait(kSettleSeconds);

  holding_ = false;
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  eng::logDebug("teleport ok");
}

void door::handBack() {
  // Disabling and then destroying the door both lead here; the cleared flag makes the second call
  // do nothing.
  if (!holding_) return;
  holding_ = false;
  eng::logWarning("door on '", gameObject().name, "': the passage ended with its door; the player is handed back");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  setIdAnimation(0);
}

void door::onDisable() { handBack(); }
void door::onDestroy() { handBack(); }
