#pragma once
// The damage receiver of an ordinary enemy: it takes the player's blows by the tag of
// the collider that touched it, lets the enemy block by a roll, rolls the damage from
// the game controller's numbers, flashes the enemy and shakes the camera, throws it
// down or hands it to the player's grab, and at zero life pays the death reward
// (experience, level-up check, popup, death sound and "dropa" to its own object). The
// enemy's death clip removes it (`destroi` or the armature removal event).
//
// Contacts act only in GAMEPLAY and only while this receiver is enabled (the host
// delivers contacts to switched-off components as well); the first rule that applies:
//   "knock"                         knock-down with an upward throw (may kill outright)
//   "playerHitsoco", "playerHitespada", "playerSoco", "hitbalao"
//                                   ordinary blow: block roll, then normal damage
//   "hitbalaofinal"                 grab finisher, while held
//   "hitKnockdown"                  down-kick, while lying (`hitdown`)
// Without a game controller or a player it takes no blow (one warning).
//
// Rolls (upper ends excluded): block [0, 100), damage [danoMinimoStatus,
// danoMaximoStatus); the grab hold lasts a time in [0.5, TimeExit] (both ends).
//
// Enemy animator vocabulary (scene data):
//   set here each frame   "ground" (bool), "velocity" (float), "grabactive" (bool)
//   triggers              "hit1", "hit2", "defende", "knockdown", "hitdown", "grab",
//                         "balaoleave", "up", "death" (and "atacar", reset by the get-up)
//   states tested         "hit1_mob", "hit2_mob", "grab_mob" (no block while in them)
//   clip events           the operations declared in the reflection block, by name
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/armature.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class PlayerController;
class CameraShake;
class classeSkill;

class EnemyDamage : public eng::Behaviour {
  ENG_TYPE(EnemyDamage)

  // ---- links ----
  eng::Ref<::classeSkill> classeSkill;  // record of the last accepted blow's collider, or none
  eng::Ref<eng::Animator> extraAnimation;   // a second animator that also plays the hit state
  std::vector<std::string> extraAnimationName;  // [0] with "hit1", [1] with "hit2"
  eng::Ref<::AudioController> AudioController;    // found at creation
  eng::Ref<::_GameController> _GameController;    // found at creation
  eng::Ref<::PlayerController> PlayerController;  // found at creation
  eng::Ref<eng::Animator> enyanimator;  // own
  eng::Ref<eng::Rigidbody2D> enyrb;     // own
  eng::Ref<::CameraShake> CameraShake;  // on "shake_att", taken at creation

  // ---- ground line ----
  bool ground = false;  // each physics step: HitEffect -> groundCheck meets wathIsGround
  bool voador = false;  // flies: blows land in the air, skill blows can be blocked
  eng::Ref<eng::Transform> groundCheck;
  eng::LayerMask wathIsGround;

  // ---- life and reward ----
  float life = 0;  // MaximumLife at creation
  float MaximumLife = 0;
  float percVida = 0;
  int XP = 1;
  bool knockDeath = false;  // a "knock" kills outright
  std::vector<eng::Ref<eng::GameObject>> destroiQuandoMorre;

  // ---- blocking ----
  bool defende = false;
  float chanceDeDefender = 50;  // percent
  float chanceDefesa = 0;       // the last block roll

  // ---- blows ----
  bool Animationseguence = false;  // alternates the two hit states
  float xDoPlayer = 0;             // the player's x at the last blow, grab or block
  bool imune = false;              // from an accepted blow until imunestatus clears it
  bool inunerable = false;         // set and cleared by clip events and the grab release
  bool hitdown = false;            // lying: the down-kick lands
  std::string funcaoIndividual;    // message to the own object at every accepted blow
  std::vector<eng::Ref<eng::GameObject>> ObjIndividual;  // [0] hidden for 1 s by orcgelo
  int danotomado = 0;
  float danocalculado = 0;

  // ---- knock slide and get-up ----
  eng::Vec3 userDirection{1, 0, 0};  // slide axis, in the enemy's own rotation
  bool knockback = false;
  float upTime = 3;  // seconds lying before the get-up; 1, or 3 with the breastplate

  // ---- grab hold ----
  float TimeExit = 5;  // upper end of the hold time
  bool grabActive = false;

  // ---- look ----
  std::vector<eng::Color> enemyColor;  // [0] normal tint, [1] flash tint
  eng::Ref<eng::render::SpriteRenderer> sRender;
  eng::Ref<eng::Armature> armatureComponent;
  std::string m_CurrentClipInfo;  // the clip the armature clip event took last

  // ---- templates and anchors ----
  eng::Ref<eng::Prefab> effectDamage;  // hit effect, 1.04 s
  eng::Ref<eng::Prefab> danoTxt;       // world text with the damage, 1 s
  eng::Ref<eng::Prefab> xpPrefab;      // world text with the experience, 1 s
  eng::Ref<eng::Prefab> somobj;        // one-shot sound object, 1 s
  eng::Ref<eng::Transform> textPosition;  // anchor of both popups
  eng::Ref<eng::Transform> HitEffect;     // anchor of the hit effect, top of the ground line

  // ---- sound ----
  eng::Ref<eng::audio::AudioSource> sFX;  // the enemy's own
  std::string Fxattack, Fxprojetil, FxDeath;  // clips by name

  // Random sources: an integer in [min, max) and a float in [min, max]. The
  // process-wide one unless replaced (tests script them).
  std::function<int(int, int)> randomRange;
  std::function<float(float, float)> randomTime;

  EnemyDamage();

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // ---- messages ----
  void balao();  // from the player's grab hitbox: the grab hold
  void FxAttack();
  void audioprojetil();

  // ---- clip events ----
  void hitdownIN() { hitdown = true; }
  void liftUP();
  void invulOn() { inunerable = true; }
  void invulOff();
  void knockStop() { knockback = false; }
  void grab() { grabActive = false; }
  void balaoleave();
  void balaohelp();
  void destroi();
  void destroiArmature();   // removes the armature's object and freezes the body
  void animacaoArmature();  // the armature plays, once, the clip the animator plays
  void FxEspada();
  void FXsoco1();
  void FXsoco2();
  void orcgelo();
  void pisca() {}
  void pisca2() {}

  // ---- the blow's parts, in the order the rules use them ----
  void damageEffect();
  void lifecheck();

  // ---- routines ----
  eng::Routine imunestatus();
  eng::Routine saidobalao();
  eng::Routine upin();  // the get-up, started by a clip event
  eng::Routine orcgelobalao();

 private:
  bool ready(const char* what);
  void takeHitter(eng::Collider2D& other);
  bool skillBlow() const;
  void knockBlow(eng::Collider2D& other);
  void ordinaryBlow(eng::Collider2D& other);
  bool blockRoll(const std::string& tag);
  void normalDamage();
  void grabFinisher(eng::Collider2D& other);
  void downKick(eng::Collider2D& other);
  void commonTail();
  void restartImmunity();
  void hitRumble();
  void individualMessage();
  void setTrigger(const char* name);
  void resetTrigger(const char* name);
  void tint(int index);
  void freeBody();
  void releaseHold(::PlayerController& p);
  void cameraShakeOn(bool on);
  void playOnPlayer(const std::string& clip, const char* what);
  void warnMissing(const std::string& what) const;
  eng::Vec3 anchor(const eng::Ref<eng::Transform>& at, const char* what) const;

  bool shakeHeldOff_ = false;  // imunestatus switched the camera shake off and has not restored it
};
