#pragma once
// The worm arena's trigger. The ice crystal's scripted walk (AutoMove) carries the
// player into it; a contact with a collider tagged "Player" while the game is in
// CUTSCENE (so only that walk starts the fight) acts once, however many contacts
// arrive in the step:
//   1. the walk stops and the player controller is enabled again;
//   2. the trigger's own box collider is switched off;
//   3. the intro "chama" starts;
//   4. the worm is created from `prefavMinhocao` at `posicaoMinhocao` with the
//      player's turn and registered in ObjetosTemporarios; its root's animator, its
//      `minhocao` and that worm's `audio` are taken;
//   5. the player faces right.
// "chama" (9.2 s): CUTSCENE, the arena walls (`colisorSala` at `colisorPosition`,
// registered) and music track 4; 2 s later the worm's animator plays; 4.2 s later it
// pauses with the worm's sound object hidden and its spikes stopped; 3 s later all of
// that comes back, the phase check starts the fight, free play and track 5 return and
// the trigger's object is switched off. A worm without `minhocao`, root animator or
// `audio` is said once and the intro still hands the game back.
//
// Switched on again (the room's entry lists it among the objects it activates, and
// the same entry has cleared the last fight's worm, walls and caterpillars), the
// trigger is armed once more, its box collider on: a player who fell in the fight can take the crystal
// again and fight a fresh worm. Once the worm is beaten, scene data removes the
// trigger by the worm's persistence id.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class PlayerController;
class minhocao;

class minhocaStart : public eng::Behaviour {
  ENG_TYPE(minhocaStart)

  std::string id;                         // not read here
  eng::Ref<eng::Prefab> prefavMinhocao;   // the worm
  eng::Ref<eng::Animator> minhocaAnimation;  // the created worm's root animator
  eng::Ref<::minhocao> minhocao;             // the created worm's boss component
  eng::Ref<eng::GameObject> audio;           // that worm's own sound object
  eng::Ref<eng::Prefab> colisorSala;      // the arena walls
  eng::Vec3 colisorPosition{};            // where the walls are made
  eng::Vec3 posicaoMinhocao{126.41f, 21.47f, -1.1f};  // where the worm is made
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onEnable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine chama();

 private:
  void createWorm();
  bool acted_ = false;  // the arena has started
};
