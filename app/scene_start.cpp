#include "app/scene_start.h"

#include "core/_GameController.h"

namespace app {

void applySceneOptions(const Options& options) {
  if (!options.intro) return;
  if (_GameController* gc = _GameController::instance.get()) gc->debugCutscene = false;
}

}  // namespace app
