#pragma once
// The skin swapper of an interface image (the pause portrait): it follows the game
// controller's `spriteNamedoPlayer` every frame and shows the sprite of its image's
// frame name from that sheet. Without a game controller (outside the play scene) it
// keeps its own sheet.
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "player/reSkin.h"

class _GameController;

class reSkinUI : public eng::Behaviour {
  ENG_TYPE(reSkinUI)

  eng::Ref<eng::ui::Image> sRender;  // its image
  std::string spriteName;   // the sheet to show
  std::string spriteAtual;  // the sheet loaded
  eng::Ref<::_GameController> _GameController;  // found at start

  void start() override;
  void lateUpdate() override;

  void LoadSpritesheet();

 private:
  SkinSheet sheet_;
};
