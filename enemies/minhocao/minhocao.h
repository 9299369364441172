#pragma once
// The giant worm: a stationary boss on a child of its template. The arena trigger
// (minhocaStart) creates it and, after the intro, calls lifecheck(), which picks the
// next attack routine by the life left:
//   vida > 120  "combat1" (25 s)     vida > 60  "combat2" (23 s)
//   vida > 0    "combat3" (42.1 s)   else       nothing
// Each routine runs to its end and calls lifecheck() again, so the phase changes only
// between routines. The routines turn the whole worm (its root's x scale, +-1.37),
// play the body states "minhoca1" to "minhoca4" on MinhocaAnimation and, in the later
// phases, start caterpillar waves ("largatinhas": the count at 0.5 s intervals, the
// first at once, at one of the two points of largastasPositions, each registered in
// the game controller's ObjetosTemporarios).
//
// Hits: a 2D trigger contact with an object on physics layer 9, while piscaTime <= 0
// and vida > 0, in any game state. The damage is the controller's roll (plus INT for
// a skill blow), shown by a popup at "fxhit2" for 0.6 s with the hit effect (2 s) and
// SoundFX[11]; two colour flashes and 0.3 s without hits follow, with the camera's
// hit shake. The killing hit goes on to the defeat: the achievement hook, quest flag 0,
// the id in `persist`, every routine of the worm stopped (the flash it had switched on
// stays on), CUTSCENE, the death shake and the 17.8 s victory sequence "desaparece1",
// which ends in free play, music track 10 and the arena walls and the worm removed.
//
// Scene data gives at least two spawn points and five `audios`; a missing entry, list,
// effect or scene object skips only its own piece, with one warning.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class AudioController;
class CameraShake;

class minhocao : public eng::Behaviour {
  ENG_TYPE(minhocao)

  std::string id;                      // persistence id, listed at the defeat
  eng::Ref<eng::GameObject> chefe;     // the worm's whole object, removed at the end
  float vida = 0;                      // life left
  int danotomado = 0;                  // damage of the last hit
  eng::Ref<eng::Prefab> fxhit;         // hit effect
  eng::Ref<eng::Transform> hitposition;  // "fxhit2", found at start
  eng::Ref<eng::Prefab> danoTxt;       // damage popup
  std::vector<eng::Ref<eng::render::SpriteFlash>> colorFlashEffects;  // the hit flash
  float piscaTime = 0;                 // hits land only at 0 or below
  eng::Ref<::CameraShake> CameraShake;  // on "shake_att", found at start
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start
  eng::Ref<eng::Animator> MinhocaAnimation;       // the body: "minhoca1" .. "minhoca4"
  std::vector<eng::Ref<eng::Animator>> aninEspinhos;  // the spikes
  std::vector<eng::Ref<eng::GameObject>> explosoes;        // shown at the defeat
  std::vector<eng::Ref<eng::GameObject>> explosoesNoLoop;  // shown during the victory
  std::vector<eng::Ref<eng::render::SpriteDissolve>> dissolveEffects;  // [0] leads
  std::vector<eng::Ref<eng::GameObject>> miscs;  // removed at the defeat
  eng::Ref<eng::GameObject> brilho;              // glow shown at the defeat
  std::vector<eng::Ref<eng::GameObject>> audios;  // sound objects of the victory, [0]..[4]
  eng::Ref<eng::GameObject> audio;                // own sound object, hidden in the intro pause
  eng::Ref<eng::Prefab> lagastas;                 // the caterpillar
  std::vector<eng::Vec3> largastasPositions;      // spawn points, [0] and [1]
  int lagartasQuantidade = 4;  // caterpillars still to come in the running wave
  std::vector<eng::Ref<eng::GameObject>> lagartas;  // the caterpillars sent, removed at the defeat
  int pox = 0;                 // spawn point of the last spawn

  // An integer in [min, max): the process-wide source unless replaced (tests script it).
  std::function<int(int, int)> randomRange;

  // The routines started on any worm, in order, for the run summary (kept across the
  // worm's removal; cleared with the statics).
  static std::vector<std::string> rotinas;

  minhocao();

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // The phase check.
  void lifecheck();

  eng::Routine combat1();
  eng::Routine combat2();
  eng::Routine combat3();
  eng::Routine largatinhas();
  eng::Routine pisca();
  eng::Routine shake();
  eng::Routine shakedeath();
  eng::Routine desaparece();
  eng::Routine desaparece1();

 private:
  void takeHit(eng::Collider2D& other);
  void defeat();
  void begin(const char* routine);
  void face(float side);
  void playBody(const char* state);
  void wave(int least, int most);
  void spawnCaterpillar();
  void setFlash(bool on);
  void setSpikes(bool on);
  void showAudio(size_t index, bool on);
  void playMusicClip(const std::string& clip);
  void warn(const char* key, const std::string& what) const;
};
