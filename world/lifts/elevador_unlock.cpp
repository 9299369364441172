/*
 * Lets the player repair a lift's panel once. A touch with the needed quest entry set starts the
 * panel's animation and delay(), which holds the game in CUTSCENE, plays the lift's unlock clip
 * and adds id to the controller's persist list. update() watches that list and removes the panel,
 * whether id was added just now or was there already. holding_ marks a running repair for
 * handBack().
 */
#include "world/lifts/elevador_unlock.h"

#include <algorithm>

#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "platform/AchievementController.h"
#include "world/lifts/elevador.h"

namespace {
constexpr double kRepairSeconds = 5.0;
constexpr double kUnlockSeconds = 2.0;
constexpr size_t kCrankQuest = 1;
constexpr const char* kPlayerTag = "Player";
}  // namespace

ENG_REFLECT(elevador_unlock) {
  r.field("id", &elevador_unlock::id);
  r.field("elevador", &elevador_unlock::elevador);
  r.field("panelAnimation", &elevador_unlock::panelAnimation);
  r.method("delay", &elevador_unlock::delay);
}

void elevador_unlock::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!_GameController) eng::logWarning("elevador_unlock on '", gameObject().name, "': no game controller; the panel never works");
}

void elevador_unlock::update() {
  const ::_GameController* g = _GameController.get();
  if (g && std::find(g->persist.begin(), g->persist.end(), id) != g->persist.end()) eng::destroy(&gameObject());
}

void elevador_unlock::onTriggerEnter2D(eng::Collider2D& other) {
  const ::_GameController* g = _GameController.get();
  if (!other.gameObject().compareTag(kPlayerTag) || holding_ || !g) return;
  // The size is tested first, so a list with fewer than two entries counts as the quest not done
  // instead of being read past its end.
  if (g->quests.size() <= kCrankQuest || !g->quests[kCrankQuest]) return;
  if (!gameObject().activeInHierarchy()) return;
  // Switched off before the repair begins, so that a second touch during its 5 + 2 = 7 seconds
  // cannot start another.
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  if (panelAnimation) panelAnimation->setEnabled(true);
  startRoutine("delay");
  AchievementController::call(&AchievementController::Aqui_esta_o_Tovrek);
}

eng::Routine elevador_unlock::delay() {
  if (_GameController) {
    _GameController->CurrentState = GameState::CUTSCENE;
    holding_ = true;
  }
  co_await eng::wait(kRepairSeconds);
  eng::logDebug("unlock elevador");
  // A missing lift skips only the clip; the repair still runs to its end and is recorded.
  if (elevador && elevador->elevadorAnimation) elevador->elevadorAnimation->play("elevador_down_unlock");
  co_await eng::wait(kUnlockSeconds);
  // Must be cleared before id is recorded: update() then destroys the panel, and handBack() has to
  // find nothing left to undo.
  holding_ = false;
  if (_GameController) {
    _GameController->CurrentState = GameState::GAMEPLAY;
    // Recorded only at the very end, so a repair cut short does not count as done.
    _GameController->persist.push_back(id);
  }
}

void elevador_unlock::handBack() {
  // A panel that is not under repair leaves the game state and its own box as they are.
  if (!holding_) return;
  holding_ = false;
  eng::logWarning("elevador_unlock on '", gameObject().name, "': the repair ended with its panel; the player is handed back");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  // Not repaired: the panel takes the next touch.
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(true);
}

void elevador_unlock::onDisable() { handBack(); }
void elevador_unlock::onDestroy() { handBack(); }
