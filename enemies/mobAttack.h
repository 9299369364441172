#pragma once
// The attack zone of an enemy: its own trigger collider is the zone. While a
// "Player"-tagged collider is inside, the enemy strikes ("atacar" on its animator)
// each time the pause runs out, and may dash and shoot as part of the strike.
//
// The pause counts 0.01 per physics step in single precision: enabled, the zone
// strikes first on its 20th step, then every 401 steps (with the default 4) while the
// player stays. The pause runs on while the player is away, so leaving and coming back
// does not make a strike come sooner; enabling the zone resets it to 0.2 and ends the
// dash and shot of a strike under way. The zone acts in every game state.
//
// Facing: the enemy's root `Obj` faces left at a horizontal scale of exactly 1 (it
// dashes towards -x and mirrors its projectile with "espelha"); at -1 it dashes towards
// +x and leaves the projectile as made. The shot leaves only while the damage receiver
// on `Obj` (EnemyDamage or EnemyDamageVoador) has life left; without one the shot is
// skipped, with one warning.
//
// Scene data: give the zone's object a kinematic body of its own when it sits under the
// enemy's body, so that the player's blows that reach the zone are not also delivered
// to the enemy's receiver.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;

class mobAttack : public eng::Behaviour {
  ENG_TYPE(mobAttack)

  eng::Ref<::_GameController> _GameController;  // found at start
  bool playerNoAlvo = false;                    // the player is inside the zone
  eng::Ref<eng::GameObject> Obj;                // the enemy's root
  eng::Ref<eng::Animator> inimigoAnimation;
  float reatacar = 4;          // attack pause, in units of 0.01 per physics step
  float reatacartime = 0.2f;   // pause left
  float projetilTime = 0;      // seconds from the strike to the shot
  eng::Ref<eng::Prefab> Projetil;  // optional
  eng::Ref<eng::Transform> visaoProjetil;  // where the projectile is made
  float tempoParaDestruir = 4;  // projectile lifetime, seconds
  bool dashAttack = false;
  float iniciarDashDepoisDe = 0.3f;  // seconds from the strike to the dash
  float dashforce = 5000;            // horizontal force of the dash
  float jumpForce = 0;               // vertical force of the dash
  eng::Ref<eng::Rigidbody2D> enyRB;  // the body the dash pushes

  void start() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  eng::Routine dash();
  eng::Routine projetil();

 private:
  float facing() const;  // Obj's horizontal scale (0 without Obj)
  void warnMissing(const char* what) const;
};
