#pragma once
// The player avatar: reads the named input actions, moves the 2D body, turns, jumps,
// double-jumps and rolls, drives the avatar's animator through a fixed vocabulary of
// parameters, probes what stands in front of it with the interaction ray, and hosts
// the routines other components start on it by name.
//
// There is one per play scene, published through `instance` at start-up. Other
// components read and write its fields directly.
//
// Animator vocabulary (parameters the avatar's controller must declare; see
// assets/animators/player.json):
//   set here each frame    "grounded" (bool), "idAnimation" (int), "atacando" (bool),
//                          "posedecombate" (float), "velocity" (float, vertical speed)
//   set here               "timedeath" (float, while counting), "dualjump" (float: 1 after
//                          a double jump, 0 on the ground), "Jump" (trigger), "esquiva"
//                          (trigger, roll), "escudo" (bool, shield stance)
//   set by the combat side "attack", "kick", "superdash", "grab", "hitgrab", "grabok",
//                          "empurrado", "apanhando_direita", "apanhando_esquerda",
//                          "pickup", "attackbox", "idle" (triggers); "combo", "combobalao"
//                          (int); "soco", "grabActive", "playermorto" (bool)
//   states tested here     "idle" (stands still on the ground), "death1" (no horizontal
//                          motion); the hint balloon's "balao_mapdown" refuses the roll
//   state played here      "Jump_pre" (getting up after a knock-down)
//
// Clips that move the avatar bracket themselves with frame calls: dashStart/dashEnd
// (roll, super dash, lunges) and knockOn/knockEnd (hurt clips). A clip left before its
// closing call, by any transition, closes the move itself: the dash or the knockback
// never outlives the state that started it.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class Hud;
class auraJump;
class stopdash;

class PlayerController : public eng::Behaviour {
  ENG_TYPE(PlayerController)

  // ---- links and shared objects ----
  static eng::Ref<PlayerController> instance;
  eng::Ref<::_GameController> _GameController;  // found by type at start-up
  eng::Ref<::AudioController> AudioController;  // found by type at start-up
  eng::Ref<::Hud> Hud;                          // the heart bar, found by type at start-up
  eng::Ref<::stopdash> stopdash;                // the dash wall probe among the children
  eng::Ref<eng::Animator> playeranimation;
  eng::Ref<eng::Rigidbody2D> playerRb;
  eng::Ref<eng::render::SpriteRenderer> sRender;
  eng::Ref<::auraJump> auraJump;  // the afterimages; the super dash runs its "aura2"
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* jumpAction = nullptr;
  eng::InputAction* attackAction = nullptr;
  eng::InputAction* movmentAction = nullptr;
  eng::InputAction* agarraoAction = nullptr;

  // ---- motion ----
  float speed = 3;      // run speed, units per second
  float boxspeed = 0;   // taken off the run speed while a box is carried (0.5)
  float speedAgua = 0;  // taken off the run speed in water (0.8)
  float jumpFoce = 300;
  float h = 0;
  float v = 0;
  eng::Vec2 movementInput;  // "movimento", each axis rounded half to even
  bool mirror = false;      // faces left
  static float x;           // the avatar's horizontal scale: > 0 faces right
  bool ground = false;
  eng::Ref<eng::Transform> groundCheck;
  eng::LayerMask wathIsGround;
  bool dualJump = false;
  eng::Ref<eng::Prefab> dualjumpObj;
  eng::Ref<eng::Transform> dualjumpPosition;
  bool esteira = false;  // on a conveyor
  bool stop = false;     // frozen by another component
  bool noflip = false;
  int idAnimation = 0;  // 0 standing, 1 running, 2 turning; above 6 belongs to others
  float posedecombate = 0;
  eng::Vec3 userDirection{1, 0, 0};
  float timedeath = 0;

  // ---- interaction and carrying ----
  eng::Ref<eng::Transform> vision;  // origin of the interaction and down-kick rays
  eng::Vec3 rayDir{0, 1, 0};
  eng::LayerMask interacao;         // what the interaction ray hits
  eng::Ref<eng::GameObject> objeto; // the object faced now
  eng::Ref<eng::GameObject> balao;  // the "!" hint balloon
  eng::Ref<eng::Transform> Balloon; // the balloon's holder
  eng::Ref<eng::GameObject> slotEquipado;  // the carried box
  eng::Ref<eng::Transform> posicaoDaCaixa;

  // ---- combat ----
  bool attacking = false;
  int combo = 0;
  int comboMaximo = 4;
  bool comboAtivo = false;
  bool soco = false;
  bool chutando = false;
  static int hitbalao;
  bool grabActive = false;
  eng::Ref<eng::Transform> BalaoPosition;
  bool finalhit = false;
  bool escudo = false;
  bool dashactive = false;
  float dashforce = 0.5f;
  float dashTime = 0;
  float dashTimeTotal = 2;
  eng::Ref<eng::GameObject> fxdash;
  eng::Ref<eng::Prefab> raioFX;
  eng::LayerMask kickdowncolision;
  eng::RaycastHit2D kickdown;
  eng::Ref<eng::GameObject> kickdownIcon;
  eng::Ref<eng::render::SpriteRenderer> fxespada;  // handed to the game controller

  // ---- hurt, blink and push-back ----
  bool knockAtivo = false;
  float XDoInimigo = 0;
  bool invencivelAtivo = false;
  static float invenciveltemp;
  float tempoInvencivel = 0.5f;
  bool empurra = false;
  std::vector<eng::Ref<eng::render::SpriteRenderer>> cores;  // the sprites that blink
  std::vector<eng::Color> PiscaNasCores;  // [0] normal, [1] blink
  std::vector<eng::Ref<eng::render::SpriteFlash>> colorFlashEffects;
  eng::Ref<eng::Prefab> effectDamage;
  eng::Ref<eng::Transform> effectPosition;
  std::vector<eng::Ref<eng::Prefab>> coins;
  float knockTime = 0.3f;

  // ---- skills and what they spawned ----
  eng::Ref<eng::Prefab> Bumerangue;
  eng::Ref<eng::Prefab> petArco;
  eng::Ref<eng::Prefab> trampolimObj;
  eng::Ref<eng::Prefab> trampolimPresente;
  eng::Ref<eng::Prefab> bombaObj;
  eng::Ref<eng::GameObject> petarcotemp;
  eng::Ref<eng::GameObject> trampolimTemp;
  eng::Ref<eng::GameObject> trampolimPresenteTemp;
  bool bombaAtiva = false;

  // ---- look and sound ----
  eng::render::Material materialAtual;  // put on the avatar's sprite at start-up
  eng::Ref<eng::GameObject> levelupObj2;
  eng::Ref<eng::GameObject> sombraObj;
  eng::Ref<eng::GameObject> capaceteColisao;
  eng::Ref<eng::GameObject> fxheat;
  eng::Ref<eng::GameObject> fxmana;
  eng::Ref<eng::Prefab> fxPickup;
  eng::Ref<eng::audio::AudioSource> sFX;   // the avatar's own effects
  eng::Ref<eng::audio::AudioSource> sFX2;  // enemies' hit sounds
  std::string audioEspada;  // clips, by name
  std::string audioEspada2;
  std::string audiodamage;
  std::string audioCritico;
  std::string audioDash;
  std::string FxHitEspada;
  std::string FxHitSoco1;
  std::string FxHitSoco2;

  // ---- scene references for the skins, skills and death sequence ----
  eng::Ref<eng::Behaviour> reSkin;  // the sprite-sheet skin swapper (first behaviour on its object)
  eng::Ref<eng::GameObject> touch;  // the touch controls
  std::vector<eng::render::Material> materiais;
  eng::render::Material comLuz;  // lit and unlit looks
  eng::render::Material semLuz;
  eng::Ref<eng::GameObject> playerAura;
  eng::Ref<eng::GameObject> levelupObj;
  eng::Ref<eng::Prefab> mira;          // the aim marker
  eng::Ref<eng::GameObject> miratemp;  // the aim marker shown now
  std::string audioDeath;              // clip

  // ---- life ----
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // ---- input handlers (registered at start-up) ----
  void OnJumpPerformed(const eng::InputCallbackContext& c);
  void OnJumpCanceled(const eng::InputCallbackContext& c);
  void OnMovementPerformed(const eng::InputCallbackContext& c);
  void OnMovementCanceled(const eng::InputCallbackContext& c);
  void OnAttackPerformed(const eng::InputCallbackContext& c);
  void OnAttackCanceled(const eng::InputCallbackContext& c);
  void OnAgarraoPerformed(const eng::InputCallbackContext& c);

  // ---- moves (also bound to on-screen buttons) ----
  void pulaesquiva();
  void pula();
  void esquiva();
  void flip();

  // ---- combat entry points and animation-frame operations ----
  void ataca();
  void AttTouch();
  void dashMobile();
  void chuta();
  void agarrao();
  void attStard() { attacking = true; }
  void addcombo();
  void attEnd();
  void resetAtt();
  void finalhitON() { finalhit = true; }
  void finalhitOff() { finalhit = false; }
  void minijump();
  void superdash();
  void dashStart();
  void dashEnd();
  void atira();
  void boxspeedON() { boxspeed = 0.5f; }
  void boxspeedOff() { boxspeed = 0; }
  void somespada();
  void somespada2();
  void somcritico();
  void somdamage();
  void knockOn();
  void knockEnd();
  void inBomba();

  // ---- routines ----
  eng::Routine mapwait();
  eng::Routine delaydashpress();  // the super-dash charge, while attack is held
  eng::Routine tronco();          // the super dash
  // Hurt reactions, started by name by the damage sources and the push-back clip.
  eng::Routine invencivel();  // one blink cycle; restarts itself while time is left
  eng::Routine levanta();     // gets up from a knock-down
  eng::Routine empurrado();   // the shield push-back
  // Power-up glows.
  eng::Routine heath();
  eng::Routine manaadd();
  // Skill casts, started by the name of the equipped skill; "trampolim2" by the gift box.
  eng::Routine bumerangue();
  eng::Routine bat();
  eng::Routine pig();
  eng::Routine trampolim2();
  eng::Routine bomba();

  // Whether the avatar faces right (the sign of its horizontal scale).
  bool facingRight() const;

 private:
  void Interagir();
  eng::Vec2 groundProbePoint() const;
  void Interagirkick();
  void NormalizeSlope();
  void naoanda();
  void readInput();
  void shieldStance();
  void wireInput();
  bool gameplay() const;
  ::_GameController* gc() const;
  eng::Animator* anim() const;
  void warnMissing(const char* what) const;
  bool wallAhead() const;
  bool chargeReady() const;
  void discardCharge();
  void playEffect(const std::string& clip, float volumeFactor = 1) const;
  void applyMaterial();
  void paintCores(size_t entry);
  eng::Routine glow(eng::Ref<eng::GameObject> effect, eng::Color outline);
  bool payMana(const char* skill);
  eng::GameObject* spawn(const eng::Ref<eng::Prefab>& original, const char* what, eng::Vec3 at);
  // The state whose clip started the running dash or knockback (empty: none known).
  std::string dashState_;
  std::string knockState_;
};
