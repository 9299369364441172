#pragma once
// The contact-damage hitbox that scene data puts on every harmful collider (enemy
// blows, projectiles, hazards). In each physics step of a trigger contact with the
// player's collider it runs the player-hurt routine (enemies/playerHurt.h), when
//   the game is in free play, the other collider is tagged "Player", the player has
//   life left and is not blinking, and the spawn grace is over:
// every time the hitbox is enabled it is harmless for 0.05 s of game time, and a
// disabled hitbox hurts nobody (its contacts still arrive). A one-shot hitbox
// (`destroi`) hurts once and is removed at the end of that frame, leaving `fx`.
// The player's shield reads `QuemSou` to tell how to turn a blow away.
#include <string>

#include "engine/engine.h"
#include "engine/scene/prefab.h"
#include "enemies/playerHurt.h"

class _GameController;
class PlayerController;
class CameraShake;

class DanoSimples : public eng::Behaviour {
  ENG_TYPE(DanoSimples)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  int dano = 0;         // life points one hit takes
  bool destroi = false;  // the hitbox's object goes when it hurts
  eng::Ref<::_GameController> _GameController;  // found by type at start
  eng::Ref<::CameraShake> CameraShake;          // the one on the game controller's object, taken at start
  std::string QuemSou = "espada";  // "espada", "corpo" (pushed back) or "flecha" (stopped by the shield)
  bool derruba = false;            // knocks the player down instead of the flinch
  eng::Ref<eng::Prefab> fx;        // left where a one-shot hitbox was
  float delay = 0;                 // spawn grace left, in tenths of game seconds

  // The random source of the death coins (an integer in [min, max)); the process-wide
  // one unless replaced (tests script it).
  playerHurt::RandomRange randomRange;

  void start() override;
  void onEnable() override;
  void update() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerStay2D(eng::Collider2D& other) override;

  // The player-hurt routine.
  void recebedano();

 private:
  void contact(eng::Collider2D& other);
  bool spent_ = false;  // a one-shot hitbox that has hurt
};
