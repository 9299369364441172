#pragma once
// A pig teleport station. Facing it shows the hint "balao_mapup"; pushing up fully
// (vertical input exactly 1) there opens the destination panel 0.1 s later: the game
// held, the shield lowered, the dash charge dropped, the player standing, every
// destination button interactable but this station's own, and the ride controller's
// selection made (portal::checkbutton). The ride itself is the ride controller's
// ("porcorun"). A station that goes off or away with its panel open hands the game back
// (panel shut, GAMEPLAY, one warning).
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class _GameController;
class PlayerController;
class portal;

class porco_teleport : public eng::Behaviour {
  ENG_TYPE(porco_teleport)

  bool ativo = false;                   // its panel or ride is in use
  eng::Ref<eng::GameObject> panel;      // the destination panel
  eng::Ref<eng::Animator> porcoAnimation;  // the pig; its object carries the pig's mover
  float id = 0;                         // the pig animator's float "Blend" (its look)
  std::vector<std::string> animationName;  // [0] resting, [1] setting off, [2] arriving
  bool mirror = false;                  // the pig starts facing the other way
  eng::Ref<eng::ui::Button> botao;      // this station's own destination button
  eng::Ref<eng::Animator> BalaoAnimation;  // the hint balloon
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::portal> portal;                      // the ride controller, found by type at start

  void start() override;
  void onDisable() override;
  void onDestroy() override;

  void interacao();
  eng::Routine delay();

  // The pig state at index i of animationName, played when listed.
  void playPig(size_t i);

 private:
  void handBack();
};
