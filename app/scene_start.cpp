/*
 * Applies the scene options to a game controller that has not started, and can be called between
 * frames without repeating the load.
 */
#include "app/scene_start.h"

#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/log/log.h"

namespace app {

void applySceneOptions(const Options& options) {
  _GameController* gc = _GameController::instance.get();
  if (!gc || gc->hasStarted()) return;
  if (options.intro) gc->debugCutscene = false;
  static const _GameController* loadedInto = nullptr;  // each controller loads once
  if (options.loadSlot && loadedInto != gc) {
    // Set before looking for the keeper, so a missing one is logged once per controller and not
    // every frame.
    loadedInto = gc;
    if (saveLoad* keeper = saveLoad::instance.get()) keeper->Load();
    else eng::logWarning("game: --load-slot, but the scene has no save-slot keeper; nothing is loaded");
  }
}

}  // namespace app
