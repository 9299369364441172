/*
 * Handles the player's first touch in a single call: it counts the passage, reports it, lists the
 * id, opens the block and removes itself. On a later load start finds that id and removes the
 * passage before it can be counted again.
 */
#include "world/persistence/passagem_agua.h"

#include "core/_GameController.h"
#include "platform/AchievementController.h"

namespace {
constexpr const char* kOpenState = "passagem_agua_abre";
constexpr float kBlockRemovalSeconds = 3.0f;
}  // namespace

ENG_REFLECT(passagem_agua) {
  r.field("id", &passagem_agua::id);
  r.field("cuboAnimation", &passagem_agua::cuboAnimation);
}

void passagem_agua::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!_GameController) {
    eng::warnOnce("passagem_agua.gc", "passagem_agua: no game controller in the scene");
    return;
  }
  if (persistIds::listed(_GameController->persist, id)) eng::destroy(&gameObject());
}

void passagem_agua::onTriggerEnter2D(eng::Collider2D& other) {
  if (opened_ || !other.gameObject().compareTag("Player")) return;
  opened_ = true;
  // Without a controller the block still opens, but nothing is counted or listed.
  if (::_GameController* g = _GameController.get()) {
    ++g->passagensSecretas;
    AchievementController::call(&AchievementController::passagemsecreta, g->passagensSecretas);
    g->persist.push_back(id);
  }
  if (cuboAnimation) {
    cuboAnimation->play(kOpenState);
    // The delayed removal is set on the block's own object, because this passage is gone well
    // before the 3 s are over.
    eng::destroy(&cuboAnimation->gameObject(), kBlockRemovalSeconds);
  } else {
    eng::logWarning("passagem_agua on '", gameObject().name, "': no block (cuboAnimation) to open");
  }
  eng::destroy(&gameObject());
}
