#pragma once
// The marionette: a floating boss, a body (`corpo`) and a skull head (`cranio`), that
// glides between the anchors of its arena (`Follow`, at least 11).
//
// Each physics step it moves by the fraction `speed` (clamped to 0..1) of the distance
// left to its target: the player's x at the height `alturaSegue` while `seguindo`, else
// anchor `turno` (a missing anchor holds it where it is, said once).
//
// The fight: `checa` (life above 1000, above 500, above 0) starts one of three cycles;
// each cycle starts its attacks by name on a fixed schedule (they overlap) and ends by
// calling `checa` again. Outside its immune phases every blow on layer 9 counts (not
// the archer's arrow "arrowskill(Clone)", and only in GAMEPLAY while this component
// is enabled: the host delivers contacts to switched-off components too): sound,
// flash, damage (the plain roll, plus INT for a skill hitter), hit effect, hit shake
// and the damage number at anchor 9. The hit that takes the life to 0 stops every
// routine and runs `death`: a tour of the anchors under lightning, the explosion, and
// the orc "orc_cai" released and told "grito"; the marionette goes 0.1 s later.
// That hit also appends `id` to the game controller's `persist`, so a saved win keeps
// the arena quiet after a reload: the encounter and the marionette carry a `persist`
// with the same id (scene data) and go at once.
//
// The component is switched off until its encounter scene switches it on; the
// encounter then calls `checa`. Switched off mid-fight (its room goes off when the
// player dies and wakes elsewhere), its routines end and it keeps its life. Switched
// on again, it hovers at anchor 0 with its flames out and the arena's wall
// ("paredeFecha") open, so the player can come back in; once the player is back past
// `retornoX`, `retoma` closes the wall again and checks its phase anew, so the fight
// goes on (an interrupted fire run does not leave it immune for good). Its mouth bombs, skulls and
// flames are templates and objects with hazards of their own: the marionette never
// lowers the player's life.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class AudioController;
class PlayerController;
class _GameController;
class CameraShake;

class chefao : public eng::Behaviour {
  ENG_TYPE(chefao)

  eng::Ref<::AudioController> AudioController;   // found by type at start
  eng::Ref<eng::audio::AudioSource> sFX;          // the boss's own
  std::string audioDNG;                           // the hit sound
  eng::Ref<eng::render::SpriteEffect> raioFx;     // lightning over the body, on at the death
  float vida = 100;
  int danotomado = 0;
  eng::Ref<eng::Prefab> danoTxt;                  // the damage number (world text), 0.6 s
  std::vector<eng::Ref<eng::render::SpriteEffect>> flashFx;  // the three hit-flash effects
  float piscaTime = 0;
  eng::Ref<::PlayerController> PlayerController;  // found at start when `move` is set
  eng::Ref<::_GameController> _GameController;    // found by type at start
  std::vector<eng::Ref<eng::Transform>> Follow;   // the anchors; [9] also places the damage number
  int turno = 0;
  float time = 4;                                 // seconds at each hover anchor
  eng::Ref<eng::Transform> caveiras;              // mirrored with the boss
  eng::Ref<eng::Animator> corpo;                  // "mao", "hit", "death"
  eng::Ref<eng::Animator> cranio;                 // "roda", "roda2", "boca"
  eng::Ref<eng::Animator> chefaoanimation;        // "att1", "idle"
  eng::Ref<eng::Prefab> bombaboca;                // mouth bomb, 2 s
  eng::Ref<eng::Transform> bombposition;          // the mouth
  eng::Ref<eng::GameObject> fogo;                 // the fire run's flames
  float speed = 0.01f;
  bool move = true;
  std::vector<eng::Ref<eng::Prefab>> cranioObj;   // [1] is used
  std::vector<eng::Ref<eng::Transform>> cranioPosition;  // [0] is used
  bool seguindo = false;
  bool imune = false;
  eng::Ref<::CameraShake> CameraShake;            // on "shake_att"
  eng::Ref<eng::Prefab> fxdamage;                 // hit effect, 2 s
  eng::Ref<eng::Animator> sala;                   // the animator of "cameraRei", found at start
  eng::Ref<eng::Prefab> explosao;                 // death explosion, 2 s
  eng::Ref<eng::GameObject> raio;                 // lightning shown at the death
  eng::Ref<eng::GameObject> orccai;               // "orc_cai", found at the death
  bool skill = false;
  std::string id = "marionete_chefao";            // persistence id, recorded at the death
  // Where the arena puts them (scene data; the defaults are the first arena's).
  float alturaSegue = 24.8f;                      // the height of the follow
  eng::Vec3 orcPosition{191.98f, 22.27f, -1.1f};  // where the orc is let go
  float retornoX = 0;  // after a death, the player is back in the arena past this x

  // An integer in [min, max); the process-wide source unless replaced (tests script it).
  std::function<int(int, int)> randomRange;

  chefao();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  void checa();
  // The player is back in the arena after a death: the fight that the death broke off
  // goes on (nothing while no fight waits).
  void retoma();
  bool waitsForThePlayer() const { return interrupted_; }
  void flip();
  void somdmg();

  eng::Routine combat1();
  eng::Routine combat2();
  eng::Routine combat3();
  eng::Routine Moveh();
  eng::Routine atira();
  eng::Routine segue();
  eng::Routine tiro();
  eng::Routine cranios();
  eng::Routine roda();
  eng::Routine roda2();
  eng::Routine roda3();
  eng::Routine roda4();
  eng::Routine mao();
  eng::Routine shake();
  eng::Routine pisca();
  eng::Routine death();
  eng::Routine retorno();  // waits for the player past retornoX, then retoma

 private:
  eng::Routine fireRun(int from, int sweep, bool immuneToTheEnd);
  void counted(eng::Collider2D& other);
  void flashes(bool on);
  void play(const eng::Ref<eng::Animator>& a, const char* state, const char* what);
  eng::GameObject* spawnSkull(eng::Vec3 at, const char* state, float life, bool child);
  eng::Transform* anchor(int index) const;
  void warn(const std::string& what) const;

  void arenaWall(const char* state);
  bool fighting_ = false;  // the first phase check has run
  bool dying_ = false;
  bool interrupted_ = false;  // switched off mid-fight; waits for the player's return
  eng::Ref<eng::Animator> wall_;  // the animator of "paredeFecha", found at start
};
