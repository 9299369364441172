#pragma once
// The sorceress, the final boss. Three things run side by side and meet only through
// `suave` (the current move is done), `CurrentState`, her burn amount and `imune`:
//
// The physics step, a state machine: the ground probe; nothing more while she flinches
// ("hit", "hit2"); fleeing (`FUGINDO`) walks her to the arena edge away from the player
// (x 190 or 194) and reports done there; following (`SEGUINDO`) walks her to the player
// and, within 0.7, unless any burn shows, starts the uppercut (the player inside the
// `shoryuken` zone) or the close attack "att1"; standing (`PARADO`) turns her to the
// player.
//
// The turns "fighter1" (life above 80), "fighter2" (above 50) and "fighter3": steps of
// follow, flee, the blast attack `att3`, far teleports ("teleportafasta"), the ambush
// (`fxteleport` with the summoned beast) and the energy attack (`energia`), each step
// waiting until `suave` holds, tested once per frame from the next one; each turn ends
// in the phase check `combatcheck`, which starts the turn for her life now.
//
// Her clips report through frame events: `suavee`, `parado`, `fireball`,
// `spawnground`, `spawnground2` and the routine `gravidade`.
//
// A hit: a collider on the player's attack layer (9), while no burn shows at all, she
// has not been hit for 2 s (`imune`; 1 s at her start), stands on the ground, has life
// left and the blow is not the archer companion's arrow: the hit sound, "hit", a
// damage roll (plus `INT` for a skill blow), a hit effect, the camera's hit shake, the
// damage popup, a push away from the player, and "teleportdamage" takes her to the far
// side of the arena (a hit does not stop the turn). At no life left: her achievement,
// every routine of hers stopped, the game in a cutscene, the game controller's ending
// "final", and she goes 3 s later.
//
// Scene data gives `objs` 8 templates and `posicoes` 11 points (5 to 10 are the scene
// objects "posi_..." found at start); a missing one skips its own piece with one
// warning, and a teleport without its point stays where she is and still reports done.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "enemies/playerHurt.h"

class _GameController;
class PlayerController;
class AudioController;
class CameraShake;

enum class mulher { PARADO = 0, SEGUINDO = 1, FUGINDO = 2, ATAQUE1 = 3, SHORYUKEN = 4 };

class mulherchefe : public eng::Behaviour {
  ENG_TYPE(mulherchefe)

  eng::Ref<eng::audio::AudioSource> AudioSource;  // her own: the hit sound
  eng::Ref<eng::Prefab> danoTxt;                  // the damage popup
  eng::Ref<eng::Transform> txtPosition;           // where popups appear
  int vida = 100;
  int danotomado = 0;  // damage of the last hit
  mulher CurrentState = mulher::PARADO;
  // [0] ground blast, [1] teleport effect, [2] second ground blast, [3] energy orb,
  // [4] falling stones, [5] summoned beast, [6] fireball, [7] hit effect.
  std::vector<eng::Ref<eng::Prefab>> objs;
  // [0] ground blast, [1] teleport effect, [2] second blast, [3] fireball, [4] hit
  // effect; set at start: [5] "posi_pantera", [6] "posi_doublefx2", [7]
  // "posi_pedrascai", [8] "posi_doublefx3", [9] "posi_teleportUP", [10]
  // "posi_teleportAfasta".
  std::vector<eng::Ref<eng::Transform>> posicoes;
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::AudioController> AudioController;    // found at start
  eng::Ref<eng::Animator> enyAnimation;           // her own
  eng::Ref<eng::render::SpriteBurn> burn;         // her own: 0 shown, 1 burnt away
  eng::Ref<eng::Rigidbody2D> rb;                  // her own
  float speed = 1;            // walking speed, units per second
  bool mirror = false;        // she faces left
  bool shoryukenAtivo = false;  // the player is inside her uppercut zone
  bool suave = false;         // the current move is done
  bool ground = false;
  eng::Ref<eng::Transform> groundCheck;
  eng::LayerMask wathIsGround;
  eng::Ref<::CameraShake> CameraShake;  // the one of "shake_att"
  float imune = 1;  // seconds before she can be hit again

  // The damage roll (an integer in [min, max)); the process-wide one unless replaced.
  playerHurt::RandomRange randomRange;

  // The turns the sorceresses of this run started and "final" at a defeat, each once,
  // in the order they first came (the headless summary prints them); every new runtime
  // starts without them.
  static const std::vector<std::string>& fightRecord();

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // The phase check.
  void combatcheck();
  void face();
  void flip2();

  // Moves the turns call.
  void att3();
  void fxteleport();
  void chamapantera();
  void energia();
  void teleport();
  // The far side of the arena, away from the player.
  void afasta();

  // Frame events of her clips.
  void suavee();
  void parado();
  void fireball();
  void spawnground();
  void spawnground2();
  eng::Routine gravidade();

  // Turns and move routines, started by name.
  eng::Routine fighter1();
  eng::Routine fighter2();
  eng::Routine fighter3();
  eng::Routine teleportafasta();
  eng::Routine teleportdamage();
  eng::Routine fxteleporte();
  eng::Routine spaweffect();
  eng::Routine energiaaparece();
  eng::Routine shake();

 private:
  float burnAmount() const;
  void setBurn(float amount);
  float playerX() const;
  void walk(float direction);
  void stand(bool faceLeft);
  void uppercut();
  void takeHit(eng::Collider2D& other);
  void defeat();
  eng::WaitAwaiter untilSuave();
  // Template i of objs and point i of posicoes, or none (said once each).
  eng::Prefab* tmpl(size_t i) const;
  eng::Transform* point(size_t i) const;
  // A copy of objs[i] at `at` with her local rotation, removed after `life` seconds
  // (0: kept), attached to her or not.
  eng::GameObject* make(size_t i, eng::Vec3 at, float life, bool attached = false);
  // A teleport effect at `at` (3 s), attached to her or not.
  eng::GameObject* teleportEffect(eng::Vec3 at, bool attached);
  // Her own teleport effect point, or none.
  bool effectPoint(eng::Vec3& at) const;
  void reportPhase(const char* name);

  eng::Ref<eng::GameObject> orb_;  // the energy orb of the energy attack
};
