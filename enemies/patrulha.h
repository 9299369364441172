#pragma once
// A patrol mover for an enemy's root (fliers and small walkers): constant speed, wall
// and ledge turns, optional short rests, random turns, optionally facing the player and
// optionally moving only while the player is inside the patrol's own trigger. It moves
// `ObjRB` and mirrors `ObjRoot`; it may sit on the root or on a separate object (its
// trigger zone).
//
// Facing: `mirror` set means the root is scaled to -1 in x; a flip toggles it, negates
// the root's scale and turns the wall ray with it. While moving and not facing the
// player, the root's x scale is held at exactly -1 or 1.
//
// Each physics step, only in GAMEPLAY: the turn to the player; then, unless it waits
// for the player, the motion, the wall turn (at most once per `paredesleeptime`), the
// wall ray, and with `naoCairDaPlataforma` the ledge turn on the probes of the previous
// step followed by new probes. The probes start clear, so a patrol kept on its platform
// turns on its first step; scene data starts it facing away from where it should go.
// The ledge rays use `LayerDaParede` too: its default, value 10, is layers 1 and 3.
//
// Enabling it stops its routines and starts them again (rests, random turns).
//
// Animator vocabulary (with `ativarAnimacao`): "idanimation" (int: 0 resting, 1 moving
// left or standing, 2 moving right).
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class _GameController;
class PlayerController;

class patrulha : public eng::Behaviour {
  ENG_TYPE(patrulha)

  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::PlayerController> PlayerController;  // found at start

  bool soVendoPlayer = false;  // move only while the player is inside the trigger
  bool playerAvitado = false;  // the player is inside it
  bool ladoAleatorio = false;
  float tempoAleatorio = 2;  // random turns every [T, 3T] s
  eng::Ref<eng::GameObject> ObjRoot;  // mirrored
  bool OlharParaPlayer = false;
  float Velocidade = 1;  // its sign is the direction; the flier's death sets it to 0
  eng::Ref<eng::Rigidbody2D> ObjRB;  // moved
  bool mirror = false;

  // ---- rests ----
  bool descancar = false;
  bool descancaTemp = false;  // resting now
  float descancaIntervalo = 0.3f;  // seconds of motion between rests
  float descancaTempo = 0.2f;      // seconds of a rest
  bool paradoAnimation = false;    // a rest shows standing

  // ---- wall ----
  eng::Ref<eng::Transform> paredePosicao;
  bool parede = false;
  bool sleepparede = false;
  float paredesleeptime = 0.5f;
  float VisaoDaParede = 0.7f;  // 0: no wall ray
  eng::LayerMask LayerDaParede{10};  // also the ledge rays' layers
  eng::Vec3 visaoparede{1, 0, 0};    // its x follows every flip

  // ---- ledges ----
  bool naoCairDaPlataforma = true;
  float RaioDireito = 0.54f;
  float RaioEsquerdo = 0.54f;
  bool esquerda = false;
  bool direita = false;
  eng::Vec3 rayleft{0, -1, 0};
  eng::Vec3 rayrigth{0, -1, 0};
  eng::Vec2 tLeft, tRight;
  float GroundCheck = 1.6f;  // ray length: root's vertical scale / GroundCheck - 0.2

  bool ativarAnimacao = false;
  eng::Ref<eng::Animator> inimigoAnimation;
  int idAnimation = 0;

  // Uniform float in [min, max] for the random turns: the process-wide source unless
  // replaced (tests script it).
  std::function<float(float, float)> randomTime;

  patrulha();

  void onEnable() override;
  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  void flip();
  void olhaParaFrente();

  // ---- routines ----
  eng::Routine descancaintervalo();
  eng::Routine descanca();
  eng::Routine randomHorizontal();
  eng::Routine paredeSleep();

 private:
  eng::Transform& root() const;
  void probeLedges();
  void setAnimation(int id);
  const std::string& rootName() const;
  void warnMissing(const std::string& what) const;
};
