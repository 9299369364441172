/*
 * Swaps a barrel for an enemy once the player touches it. The trigger sets a flag and starts a
 * routine that plays the clip, waits, makes the copy and only then removes the barrel.
 */
#include "enemies/barriuFake.h"

#include "core/_GameController.h"
#include "engine/physics/physics.h"

namespace {
constexpr float kChangeDelay = 0.6f;  // from the clip to the enemy
}  // namespace

ENG_REFLECT(barriuFake) {
  r.field("spawn", &barriuFake::spawn);
  r.field("loop", &barriuFake::loop);
  r.method("chama", &barriuFake::chama);
}

void barriuFake::start() {
  animacao = gameObject().getComponent<eng::Animator>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
}

void barriuFake::onTriggerEnter2D(eng::Collider2D& other) {
  if (loop || !other.gameObject().compareTag("Player")) return;
  // Set before the routine starts and not cleared here, so entering again during the wait cannot
  // produce a second enemy.
  loop = true;
  startRoutine("chama");
}

eng::Routine barriuFake::chama() {
  if (animacao) animacao->play("barriu_fake");
  co_await eng::wait(kChangeDelay);
  const std::string who = eng::str("barrel '", gameObject().name, "'");
  if (!spawn) {
    eng::warnOnce(eng::str("barriuFake:spawn:", gameObject().serial()), who + ": no spawn template; it stays a barrel");
    co_return;
  }
  // The position is read after the wait, so a barrel that moved meanwhile is replaced where it is
  // now.
  eng::GameObject* enemy = eng::instantiate(spawn, transform().position(), transform().localRotation());
  if (!enemy) {
    eng::warnOnce(eng::str("barriuFake:copy:", gameObject().serial()), who + ": its spawn template made nothing; it stays a barrel");
    co_return;
  }
  if (_GameController) _GameController->ObjetosTemporarios.push_back(enemy);
  else
    eng::warnOnce(eng::str("barriuFake:gc:", gameObject().serial()),
                  who + ": no game controller; its enemy is not listed as temporary");
  // Reached only when a copy exists; a missing controller does not prevent it.
  eng::destroy(&gameObject());
}
