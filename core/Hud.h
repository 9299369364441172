#pragma once
// The heart bar: the player's life as up to ten hearts of two life points each, with
// half hearts, and the heart containers owned. It is a child of the game controller's
// object; whatever changes the life fetches it there and asks it to redraw.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

class _GameController;

class Hud : public eng::Behaviour {
  ENG_TYPE(Hud)

  eng::Ref<::_GameController> _GameController;  // found by type at start-up
  std::vector<eng::Ref<eng::ui::Image>> hpBar;  // 10 hearts, index 0 leftmost
  std::string half;  // sprites
  std::string full;
  std::vector<eng::Ref<eng::GameObject>> heaths;  // container i belongs to heart i + 1
  float pervida = 0;
  std::string sceneName;  // the active scene's, taken at start-up

  void awake() override;
  void start() override;

  // Draws the hearts from the controller's HpMin.
  void updatelifebar();
  // Shows the heart containers for the controller's HpMax (play scene only).
  void slotcheck();
  void updatempbar() {}
  // Blinks the newest heart, in real time.
  eng::Routine pisca();

 private:
  // The controller, found when first needed: its own start-up asks for the
  // containers before this bar's start-up step has run.
  ::_GameController* controller();
};
