/*
 * Start hides the cursor and may call interacao itself; otherwise the reflected method can be
 * called later. Both paths load the scene named in NomeDaFase.
 */
#include "core/changeScene.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

ENG_REFLECT(changeScene) {
  r.field("NomeDaFase", &changeScene::NomeDaFase);
  r.field("Autochange", &changeScene::Autochange);
  r.method("interacao", &changeScene::interacao);
}

void changeScene::start() {
  eng::Platform::setCursorVisible(false);
  if (Autochange) interacao();
}

void changeScene::interacao() { eng::SceneManager::get().loadScene(NomeDaFase); }
