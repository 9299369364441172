#pragma once
// The fire boss: a ground fighter in a closed arena. `lifecheck` (life above 112,
// above 75, above 37, above 0 with the flames `chamas` on) starts one of four combat
// routines; each starts its attacks one by one, waits until the attack raises `suave`
// (tested each frame from the next), rests, and at its end calls `lifecheck` again.
//
// The attacks: the chase `segue` (the physics step runs it, and the close attack ends
// it when the player is inside the boss's trigger), the fireballs `tiros` (the shooting
// clip calls spawnBola.fireball), the jump with fireballs `jumptiro`, the meteor
// `cometa` above the player and the leap and dive `firedown` (the boss stays in DOWN
// until the next attack). A chase that never reaches the player holds the combat
// routine until a hit frees it 1 s later.
//
// Hits: a contact on layer 9 counts while the flash time `piscaTime` is used up and
// life is left (not the archer's arrow "arrowskill(Clone)"): it interrupts the attack,
// rolls the damage (plus INT for a skill hitter), knocks the boss back away from the
// player and makes it immune for 1.7 s (0.5 s, then eight flashes of 0.15 s). The hit
// that takes the life to 0 switches on `death` (the defeat scene) and records `id` in
// `persist`, once.
//
// Each physics step, without an animator nothing happens beyond the ground probe;
// while the animator is in "hit_bossFire" or "hitend_bossFire" the boss is hurt and
// the chase, the jump and the dive hold; in "walk_fire" it drifts at 2 units/s.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class AudioController;
class PlayerController;
class _GameController;
class CameraShake;

enum class estado { PARADO = 0, SEGUINDO = 1, DASHATTACK = 2, JUMP = 3, DOWN = 4 };

class fireBoss : public eng::Behaviour {
  ENG_TYPE(fireBoss)

  eng::Ref<::AudioController> AudioController;  // found by type at start
  std::string id;                               // persistence id, recorded at the defeat
  float vida = 0;
  int danotomado = 0;
  eng::Ref<eng::Prefab> fxhit;                  // hit effect, 2 s
  eng::Ref<eng::Transform> hitposition;         // the hit effect and the damage number
  eng::Ref<eng::Prefab> danoTxt;                // the damage number (world text), 1 s
  std::vector<eng::Ref<eng::render::SpriteEffect>> flashFx;  // [0] on during each flash
  eng::Ref<eng::render::SpriteEffect> burnFx;   // the fire look, off during each flash
  float piscaTime = 0;
  estado CurrentState = estado::PARADO;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Ref<eng::Animator> bossAnimation;
  float speed = 2;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start
  float ranger = 0;   // the chase stops within this distance of the player's x
  bool mirror = false;  // faces left
  bool attcolider = false;  // the player is inside the boss's trigger
  eng::Vec2 userDirection{1, 0};
  eng::Vec2 userDirectionDown{0, -1};
  bool ground = false;
  eng::Ref<eng::Transform> groundCheck;
  eng::LayerMask wathIsGround;
  float playerTempX = 0;
  eng::Ref<eng::Prefab> fxexplosao;  // the dive's impact, 2 s
  eng::Ref<::CameraShake> CameraShake;  // on "shake_att"
  bool suave = false;  // the current attack is over
  eng::Ref<eng::Prefab> cometaobj;
  eng::Ref<eng::GameObject> death;   // switched on at the defeat
  bool skill = false;
  eng::Ref<eng::GameObject> chamas;  // the flame aura

  // An integer in [min, max); the process-wide source unless replaced (tests script it).
  std::function<int(int, int)> randomRange;

  fireBoss();

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  void lifecheck();
  void flipcheck();
  void flip();
  // Whether the animator is in one of the two hurt states.
  bool hurt() const;

  eng::Routine combat1();
  eng::Routine combat2();
  eng::Routine combat3();
  eng::Routine combat4();
  eng::Routine segue();
  eng::Routine tiros();
  eng::Routine jumptiro();
  eng::Routine cometa();
  eng::Routine firedown();
  eng::Routine suavedelay();
  eng::Routine pisca2();
  eng::Routine pisca();
  eng::Routine shake();

 private:
  eng::Routine step(const char* attack, double pause);
  void counted(eng::Collider2D& other);
  void chase(float dt);
  void effect(int index);
  void play(const char* state);
  void warn(const std::string& what) const;
};
