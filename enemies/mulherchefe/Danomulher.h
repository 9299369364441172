#pragma once
// The final arena's contact damage, on the sorceress's attack colliders, her fireball
// and the falling stones. In each physics step of a trigger contact with the player's
// collider, while the game is in free play, the player has life left and is not
// blinking (there is no spawn grace), the player is let move again (`stop` off), made
// untouchable at once and hurt by the player-hurt routine (enemies/playerHurt.h), which
// differs from the plain hitbox's in that:
//   - a one-shot collider (`destroi`) goes without leaving an effect,
//   - the dash charge is kept,
//   - the life always drops (the developer switch `invensivel` is not heeded),
//   - there is no rumble,
//   - the coins of a death keep their sorting layer,
//   - at its end the beast's hand "mao" is removed at once and again 0.3, 0.6 and
//     0.9 s later ("destroimao"), so a hit frees a seized player.
// A switched-off component hurts nobody (its contacts still arrive).
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "enemies/playerHurt.h"

class _GameController;
class PlayerController;
class CameraShake;

class Danomulher : public eng::Behaviour {
  ENG_TYPE(Danomulher)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start
  int dano = 0;                                   // life points one hit takes
  bool destroi = false;                           // the collider's object goes when it hurts
  eng::Ref<::CameraShake> CameraShake;            // the one on the game controller's object
  bool derruba = false;                           // knocks the player down instead of the flinch

  // The random source of the death coins (an integer in [min, max)); the process-wide
  // one unless replaced (tests script it).
  playerHurt::RandomRange randomRange;

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerStay2D(eng::Collider2D& other) override;

  // The player-hurt routine.
  void recebedano();
  // Removes the beast's hand now and three more times, 0.3 s apart.
  eng::Routine destroimao();

 private:
  void contact(eng::Collider2D& other);
  bool spent_ = false;  // a one-shot collider that has hurt
};
