#pragma once
// The reduced damage receiver of a simple flier. It takes the player's blows in any game
// state (while enabled), never blocks, gives no rumble or shake and rolls the plain
// damage; at zero life it pays the death reward, plays its death state and is removed
// TempoParaDestruir seconds later. Its death stops its patrol (`Velocidade` 0).
//
// Taken: "playerSoco", "playerHitespada", "playerHitsoco" and "knock" (with knockDeath a
// "knock" kills outright); every other tag is ignored. Without a game controller or a
// player it takes no blow (one warning). Damage roll [danoMinimoStatus,
// danoMaximoStatus), upper end excluded.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class PlayerController;
class patrulha;

class EnemyDamageVoador : public eng::Behaviour {
  ENG_TYPE(EnemyDamageVoador)

  eng::Ref<::patrulha> patrulha;                  // the flier's patrol mover, optional
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::AudioController> AudioController;    // found at start
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<eng::Animator> enyanimator;            // own

  float life = 0;  // MaximumLife at start
  float MaximumLife = 0;
  float percVida = 0;
  std::string AnimationHit = "hit1";     // trigger of a hit
  std::string AnimationDeath = "death";  // state played at death
  float TempoParaDestruir = 1;           // seconds from death to removal
  std::vector<eng::Ref<eng::GameObject>> destroiQuandoMorre;
  bool knockDeath = false;
  int XP = 1;
  bool imune = false;
  bool inunerable = false;
  int danotomado = 0;
  float danocalculado = 0;

  std::vector<eng::Color> enemyColor;  // [0] normal tint, [1] flash tint
  eng::Ref<eng::render::SpriteRenderer> sRender;  // own, taken at start
  eng::Ref<eng::Armature> armatureComponent;
  std::string m_CurrentClipInfo;

  eng::Ref<eng::Prefab> xpPrefab;
  eng::Ref<eng::Prefab> effectDamage;
  eng::Ref<eng::Prefab> danoTxt;
  eng::Ref<eng::Prefab> somobj;
  std::string FxDeath;      // clips by name
  std::string FxHitEspada;  // its own hit sound

  // The damage roll: an integer in [min, max); the process-wide source unless replaced.
  std::function<int(int, int)> randomRange;

  EnemyDamageVoador();

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // ---- clip events ----
  void invulOn() { inunerable = true; }
  void invulOff() { inunerable = false; }
  void destroiArmature();   // removes the armature's object
  void animacaoArmature();  // the armature plays, once, the clip the animator plays
  void FxEspada();          // its hit sound, on a one-shot sound object

  void damageEffect();
  void lifecheck();
  eng::Routine imunestatus();

 private:
  void tint(int index);
  void warnMissing(const std::string& what) const;
};
