#pragma once
// The final fight's starter in the arena. Scene data starts its routine "startcombat"
// (the arena's entry trigger):
//   0. "bossRei(Clone)" removed, the HUD panel shown, the screen fades in; 2 s;
//   1. the screen fades out, obj[1] and obj[6] shown, obj[2] and obj[4] hidden, the
//      player (obj[5]) put at (194.13, 18.65, -1.1); 0.3 s;
//   2. obj[0] hidden, free play, the sorceress made from obj[7] (a switched-off object
//      in the scene) at the place and local turn of obj[8] and listed among the
//      objects of the fight, obj[3] hidden; the game controller's `finalBoss` set, its
//      life full and the hearts redrawn; the audio controller's routines stopped, the
//      loop of track 4 off and music track 5 at the music volume.
// A missing entry of `obj` skips its own piece with one warning; a missing game
// controller or audio controller skips theirs the same way.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class _GameController;
class PlayerController;
class AudioController;

class startmulher : public eng::Behaviour {
  ENG_TYPE(startmulher)

  eng::Ref<eng::Animator> telafade;  // the screen fade ("fadeIN", "fadeOut")
  // [0] hidden, [1] shown, [2] hidden, [3] hidden, [4] hidden, [5] the player's
  // object, [6] shown, [7] the sorceress, [8] her spawn point.
  std::vector<eng::Ref<eng::GameObject>> obj;
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::PlayerController> PlayerController;  // the one on obj[5], found at start
  eng::Ref<::AudioController> AudioController;    // found at start

  void start() override;

  eng::Routine startcombat();

 private:
  eng::GameObject* entry(size_t index, const char* what);
  void show(size_t index, bool on, const char* what);
  void fade(const char* state);
};
