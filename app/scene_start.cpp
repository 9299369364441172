#include "app/scene_start.h"

#include "core/_GameController.h"

namespace app {

void applySceneOptions(const Options& options) {
  if (!options.intro) return;
  _GameController* gc = _GameController::instance.get();
  if (gc && !gc->hasStarted()) gc->debugCutscene = false;
}

}  // namespace app
