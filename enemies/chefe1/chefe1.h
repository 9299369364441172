#pragma once
// The first boss: a brute in a hard shell, fought in an arena closed by walls tagged
// "Finish". With its shell on the player's blows cannot hurt it: it walks up and
// strikes (blows on it are blocked), rolls, rolls and hops, or charges. A thrown object
// tagged "knock" that strikes it while it walks knocks the shell off; without it the
// brute flees, each blow costs it life, and ten seconds later it walks back to its
// shell. Between timed stages it jumps, a rock drops and the phase check `vidacheck`
// picks the next stage by the life left (>= 0.8 stage1, >= 0.4 stage2, >= 0.2 stage3,
// below: the grab finale `stage4`). After the grab, the grab scene and the hook lift
// `upstage`, the brute is back at full life in its shell for good; only the cannon
// ball of the intermission object `objUp` finishes it.
//
// Messages by name: "lifestart" (accepted, changes nothing), "vidacheck", "upstage".
// Its clips drive `dash` (the charge moving) and `hitloop` (cleared when a hit clip
// ends), and the strike clip starts `reatacar` at its end.
//
// The fight's fixed points (the rock's drop line, the shock wave, the hook's x, the
// rocks of the hook lift) are given in the arena's frame: relative in x and y to the
// object "sala_chefe1" when the scene has one, world coordinates otherwise.
//
// Animator vocabulary: triggers "attack1".."attack4", "hit", "defende"; int
// "idanimation" (0 idle, 1 walk, 2 run, 3 standing without shell facing the player);
// bool "ground"; states "chefe1_att1", "chefe1_braco", "chefe1_hit", "chefe1_jump2",
// "chefe1_casco", "chefe1_gancho".
//
// The step ignores the game state (the brute strikes during dialogue; its hurt
// colliders are gated). A switched-off brute takes no contact. Removing it takes its
// lying shell along.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class CameraShake;
class PlayerController;

enum class ChefeState : int {
  ATAQUE1 = 0,  // walk up and strike
  ATAQUE2 = 1,  // shell roll
  ATAQUE3 = 2,  // shell roll with hops
  ATAQUE4 = 3,  // charge
  ATAQUE5 = 4,  // grab run
  STOP = 5,     // idle between stages
  DEFENDE = 6,
  PELADO = 7,   // shell lost
  DEATH1 = 8,   // life below a fifth, before the grab run
};
const char* chefeStateName(ChefeState s);

class chefe1 : public eng::Behaviour {
  ENG_TYPE(chefe1)

  eng::Ref<::AudioController> AudioController;    // found at start
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<eng::GameObject> canAnimation;         // "CamController", found at start
  float vida = 6;
  float vidaMaxima = 60;
  float percVida = 0;    // vida / vidaMaxima, written only by the phase check
  float danotomado = 0;  // the last counted hit
  eng::Ref<eng::Prefab> danoTxt;
  eng::Ref<eng::Transform> textPosition;
  ChefeState Estado = ChefeState::ATAQUE1;
  float Velocidade = 1;  // signed; its sign is the heading
  bool ground = false;
  eng::Ref<eng::Transform> groundCheck;
  eng::Ref<eng::Transform> visao;  // origin of the four rays
  eng::LayerMask wathIsGround{1};
  eng::LayerMask layerPlayer{1};
  eng::LayerMask layerCasco{1};
  eng::Vec2 RayVisao{-1, 0};
  bool chegouNoHeroi = false;
  bool agarrao = false;
  eng::Vec2 Rayagarrao{-1, 0};
  eng::Vec2 RayVisao2{1, 0};
  eng::Vec2 Raycasco{-1, 0};
  bool chegouNoHeroi2 = false;
  eng::Ref<eng::Rigidbody2D> inimigoRB;
  eng::Ref<eng::Animator> InimigoAnimation;
  int idAnimation = 0;
  bool atacou = false;   // a strike is under way
  bool pulou = false;    // the roll has started
  bool roda1 = false;    // rolling at double speed
  bool attack4 = false;  // the charge has started
  bool dash = false;     // the charge is moving (its clip sets it)
  bool paredefoge = false;
  bool vaParaCasco = false;
  bool estagio1 = false;  // the next stage end drops no rock
  bool agarraoloop = false;  // the player is held in the grab
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<::CameraShake> CameraShake;            // its own object's
  eng::Ref<eng::Prefab> pedra;
  eng::Ref<eng::Prefab> casco;
  eng::Ref<eng::Transform> cascoPosition;  // the shell lying in the arena, or none
  bool cascoAvista = false;
  eng::Ref<eng::GameObject> aura;
  eng::Ref<eng::Prefab> ondas;  // the shock wave; its instance is kept apart
  bool shake = false;
  eng::Ref<eng::Prefab> FXdmage;
  eng::Ref<eng::GameObject> localGancho;  // "gancho_position_frente", found at start
  bool sobe = false;
  eng::Ref<eng::Prefab> FXrochas;
  eng::Ref<eng::Transform> playerPosicao;
  eng::Ref<eng::GameObject> colisorTeto;  // "colisor_teto_feche1", found at start
  bool hitloop = false;  // a hit is being shown; its clip clears it
  eng::Ref<eng::GameObject> objUp;     // the intermission
  eng::Ref<eng::GameObject> cutscene;  // the grab scene

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onDestroy() override;

  // ---- interface ----
  void lifestart() {}
  void vidacheck();
  void cheferestart();

  // ---- routines ----
  eng::Routine stage();
  eng::Routine stage1();
  eng::Routine stage2();
  eng::Routine stage3();
  eng::Routine stage4();
  eng::Routine seNaoAtacando();
  eng::Routine roda();
  eng::Routine rodaPula();
  eng::Routine pulaPula();
  eng::Routine flipCheck();
  eng::Routine reatacar();
  eng::Routine attend();
  eng::Routine delayfoge();
  eng::Routine delaycasco();
  eng::Routine upstage();

  // A point of the fight given in the arena's frame, in the world.
  static eng::Vec3 arenaPoint(eng::Vec3 p);
  // The shock wave made by the grab, while it lasts.
  eng::GameObject* ondasInstance() const { return ondas_.get(); }

 private:
  void restart(bool keepAttend);
  void sense();
  void stepState();
  void face(bool right);
  void facePlayer();
  bool playerOnLeft() const;
  void fullShake();
  void stageJump();
  void dropRock();
  void countedHit();
  void knockShell(eng::Collider2D& thrown);
  void wallRebound(const eng::GameObject& wall);
  void breakLamp(eng::Collider2D& thrown);
  void setVelocityX(float x);
  void play(const char* state);
  void trigger(const char* name);
  void phase(const char* name);
  void report();
  void backInShell();

  eng::Ref<eng::GameObject> ondas_;
};

// The thrown-off shell: flies away from the player, then lies still until the brute
// comes back for it.
class casco : public eng::Behaviour {
  ENG_TYPE(casco)

  eng::Ref<eng::Rigidbody2D> cascoRB;
  eng::Ref<eng::CircleCollider2D> colisor;
  eng::Ref<::PlayerController> PlayerController;

  void start() override;
  eng::Routine stage1();
};
