#pragma once
// The lift's panel: once the crank has been found (quest flag 1), the player touching it
// repairs the lift in 7 s, holding the game: the panel's animator on, 5 s later the
// lift plays "elevador_down_unlock", 2 s later free play again and the panel's id
// listed in `persist`. From then on the panel removes itself (each frame it looks its id
// up), and the gear display with the same id shows the gear. Without the crank a touch
// does nothing and the panel stays usable. A repair whose panel goes off or away before
// its end hands the game back (GAMEPLAY, one warning) and leaves the panel usable.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class _GameController;
class elevador;

class elevador_unlock : public eng::Behaviour {
  ENG_TYPE(elevador_unlock)

  std::string id = "1111111111panelelevador";
  eng::Ref<::elevador> elevador;           // the lift it unlocks
  eng::Ref<eng::Animator> panelAnimation;  // off until used
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void update() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onDisable() override;
  void onDestroy() override;

  eng::Routine delay();

 private:
  void handBack();
  bool holding_ = false;
};
