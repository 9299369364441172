// The play scene loaded in this process with every armour piece already taken, as a
// player who has been through the armour scenes starts it: the moves they grant (the
// dash and the charge, the grab, ...) are there from the first frame.
#pragma once

#include "core/_GameController.h"
#include "engine/scene/scene_manager.h"

namespace testutil {

inline bool loadArmouredPlayScene() {
  if (!eng::SceneManager::get().loadSceneNow("game")) return false;
  _GameController* gc = _GameController::instance.get();
  if (!gc) return false;
  gc->capa = gc->botas = gc->luvas = gc->peito = gc->colar = true;
  return true;
}

}  // namespace testutil
