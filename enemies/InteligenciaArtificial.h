#pragma once
// The ground walker of an ordinary enemy. It probes the floor ahead on both sides and
// turns at ledges and walls, rests and walks in random spells, may turn at random,
// watches for the player with one ray to each side of the world, and starts its attack
// clip when the player is inside its attack ray; the attack clip then calls back into
// it to stop, dash and shoot. Taking hits is the enemy's EnemyDamage.
//
// Facing: `mirror` set means the enemy faces left (scale x of the sign opposite to
// the one it has after start); every flip toggles it and negates the scale, and the
// wall and attack rays follow. At start a set `mirror` is flipped once, so scene data
// that gives the enemy scale -1 with `mirror` set starts it facing right at scale 1.
// `Velocidade` > 0 walks right; `statusmirror` must start clear with it, since the
// ledge reversal reads it as "the last reversal turned it left".
//
// Each frame (in any game state; nothing while `Pausar` or in STOP): the floor, vision,
// wall and attack rays; the attack pause (0.01 a frame) and `hitsleep` (0.03 a frame);
// the attack start (only in GAMEPLAY); the turns to the walking direction or to the
// player. Each physics step (nothing while `Pausar`, ATACOU or STOP): the walk step,
// which reverses at ledges and, at most once per 0.2 s, at walls. A reversal never
// flips the scale itself; with `OlharParaFrente` the next frame turns the enemy.
//
// After an attack the walker stands in ATACOU while the attack pause runs; the frame
// the pause runs out puts it back in SUAVE, walking and turning again.
//
// Animator vocabulary (with `orc`): "idanimation" (int: 0 standing, 1 walking right,
// 2 walking left), "tipoataque" (float: 0 a blow, 1 a shot), the trigger "atacar". Clip
// events: att, chamaprojetil, stop, stopEnd, passoOn, passoOff, estadoStop.
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class EnemyDamage;

enum class EnemyState : int {
  SUAVE = 0,     // walking allowed
  COMBATE = 1,
  MORTO = 2,
  SEGUINDO = 3,
  ATACOU = 4,    // set by the attack: no walking, no turning
  STOP = 5,      // set by a clip event: the walker does nothing at all
};

class InteligenciaArtificial : public eng::Behaviour {
  ENG_TYPE(InteligenciaArtificial)

  // ---- links ----
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<eng::Rigidbody2D> inimigoRB;           // own
  eng::Ref<::EnemyDamage> EnemyDamage;            // own: plays the attack and shot sounds
  eng::Ref<eng::Animator> inimigoAnimation;
  bool orc = false;  // drives "idanimation" and "tipoataque"

  // ---- walking ----
  float Velocidade = 1;  // its sign is the walking direction
  bool mirror = true;    // facing flag, toggled by every flip
  EnemyState Estado = EnemyState::SUAVE;
  float x = 0;           // the horizontal scale after the last flip (or at start)
  bool ladoAleatorio = false;
  float tempoAleatorio = 2;  // random turns every [T, 3T] s
  bool passostop = false;    // clip events: no walking
  float DescancaEm = 2;      // rests [D, 3D] s, walks [D, 2D] s
  float hitsleep = 0;        // no walking while above 0; falls 0.03 a frame
  bool sleep = true;         // resting
  bool horizontalNoAgree = false;  // walks whether or not it sees the player
  bool horizontalAgree = false;    // walks only while it sees the player
  int idAnimation = 0;
  bool Pausar = false;  // clip events: the walker does nothing

  // ---- floor probes ----
  float GroundCheck = 1.6f;  // ray length: vertical scale / GroundCheck
  eng::LayerMask LayerComChao{1};
  eng::Vec3 rayleft{0, -1, 0};
  eng::Vec3 rayrigth{0, -1, 0};
  eng::Vec2 tLeft, tRight;
  float RaioDireito = 0.54f;
  float RaioEsquerdo = 0.54f;
  bool esquerda = false;
  bool direita = false;
  bool statusmirror = false;  // which way the last reversal went

  // ---- facing ----
  bool OlharParaFrente = false;  // face the walking direction
  bool OlharParaPlayer = false;  // face the player

  // ---- vision ----
  eng::Ref<eng::Transform> visao;  // origin of the vision and attack rays
  eng::Vec3 posicao;               // its position, each frame
  float VisaoFrente = 0;           // length of the ray to the world's right
  float VisaoCostas = 0;           // length of the ray to the world's left
  eng::LayerMask LayerDoPlayer{1};
  eng::Vec3 visaoleft{-1, 0, 0};
  eng::Vec3 visaorigth{1, 0, 0};
  bool Turrentesquerda = false;
  bool Turrentdireita = false;

  // ---- attack ----
  float defineORaio = 0;   // attack-ray length (0: none)
  float reatacarEm = 1;    // attack pause, counted down by 0.01 a frame
  float reatacartime = 0;  // pause left
  float pular = 0;         // dash velocity, vertical
  float dash = 0;          // dash velocity, horizontal (towards the facing)
  float dashTimeStart = 0.3f;
  eng::LayerMask layerDoTarget{1};
  eng::Vec3 visaoataque{1, 0, 0};  // its x follows every flip
  bool atacando = false;
  bool loopataque = false;  // an attack is under way or pausing

  // ---- wall ----
  eng::Ref<eng::Transform> paredePosicao;
  float VisaoDaParede = 0;  // wall-ray length (0: none)
  eng::LayerMask LayerDaParede{1};
  eng::Vec3 visaoparede{1, 0, 0};  // its x follows every flip
  bool parede = false;
  bool sleepparede = false;  // a wall turn happened less than 0.2 s ago

  // ---- shot ----
  bool SimAtiraDeLonge = false;  // the attack is a shot (kind 1) rather than a blow (0)
  eng::Ref<eng::Prefab> projetil;
  eng::Ref<eng::Transform> projetilPosition;
  float TempoParaDestruir = 3;  // lifetime of a projectile
  float classe = 0;             // attack kind of the last attack

  // Uniform float in [min, max] for the spells and random turns: the process-wide
  // source unless replaced (tests script it).
  std::function<float(float, float)> randomTime;

  InteligenciaArtificial();

  void start() override;
  // Switched on again (its room entered once more): the spells and the wall pause
  // ended when it was switched off, so the spells start over and walls count again.
  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

  void flip();

  // ---- clip events ----
  void att();
  void chamaprojetil();
  void stop() { Pausar = true; }
  void stopEnd() { Pausar = false; }
  void passoOn() { passostop = true; }
  void passoOff() { passostop = false; }
  void estadoStop() { Estado = EnemyState::STOP; }

  // ---- routines ----
  eng::Routine tempoanda();
  eng::Routine randomHorizontal();
  eng::Routine dashAttack();
  eng::Routine paredeSleep();

 private:
  void horizontal();  // the walk step
  void probeFloor();
  void probeRays();
  void attackPause();
  void attackStart();
  void facing();
  bool seesPlayer() const { return Turrentesquerda || Turrentdireita; }
  bool ray(eng::Vec3 from, eng::Vec3 direction, float length, eng::LayerMask mask) const;
  eng::Vec3 at(const eng::Ref<eng::Transform>& t, const char* what) const;
  void warnMissing(const std::string& what) const;
  bool started_ = false;
};
