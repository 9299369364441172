#pragma once
// The freezing grabber, on an enemy's grab trigger. A "Player"-tagged collider that
// touches it while the player has life and does not blink, while its enemy lives,
// does not lie (colisordeitado off), is not held in the player's grab and is not
// immune, is caught: the player is stripped ("sem_equipamentos"), held still and made
// untouchable, everything the player was running stops, the enemy plays its special
// attack and cannot be hurt (its receiver is switched off and immune).
//
// "efeito": the player's objects go to the frozen layer 7 and the catch sound plays;
// `sleep` seconds later they go back to layer 15, the freeze sound plays, the freeze
// effect shows at fxposition (2 s), the player is put there and let go, loses one life
// point and is knocked down (or dies, at no life left) by `dano`; 1.1 s later the enemy
// is back to normal (receiver and grab trigger on, "idle", sounds off, not immune).
//
// The grabber acts in every game state. A grabber removed in the middle of a catch
// leaves the player held; the held player cannot leave the room meanwhile, and the
// enemy cannot be hurt, so nothing removes it then.
//
// Player layers: the player's object, its children named "escudo_frente" and the
// children of its child "capa_0" (ChangeLayer).
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"
#include "enemies/playerHurt.h"

class _GameController;
class PlayerController;
class EnemyDamage;

class mobGeloBalao : public eng::Behaviour {
  ENG_TYPE(mobGeloBalao)

  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<eng::Animator> inimigoAnimation;       // the enemy's
  eng::Ref<eng::Rigidbody2D> enyRB;               // the enemy's body
  float sleep = 0.7f;                             // seconds from the catch to the freeze
  eng::Ref<eng::Prefab> FX;                       // the freeze effect, 2 s
  eng::Ref<eng::Transform> fxposition;            // where the player is put
  eng::Ref<::EnemyDamage> EnemyDamage;            // the enemy's own receiver
  std::vector<eng::Ref<eng::GameObject>> audios;  // [0] the catch sound, [1] the freeze sound
  eng::Ref<eng::GameObject> colisordeitado;       // the enemy's lying collider

  // The random source of the death coins (an integer in [min, max)); the process-wide
  // one unless replaced (tests script it).
  playerHurt::RandomRange randomRange;

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // The grabber's end of the player-hurt routine: a knock-down, or the death branch.
  void dano();
  void ChangeLayer(int layer);

  eng::Routine efeito();

 private:
  bool mayCatch() const;
  void setSound(size_t index, bool on);
  void setGrabCollider(bool on);
  void warnMissing(const char* what) const;
};
