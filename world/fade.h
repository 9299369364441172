#pragma once
// The screen-fade relay that scene data binds to animation events and buttons: plays
// the fade overlay's "fadeIN" or "fadeOut" state, and starts the music fade.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class fade : public eng::Behaviour {
  ENG_TYPE(fade)

  eng::Ref<eng::Animator> fadeAnimation;  // the fade overlay's animator

  void fadein();
  void fadeOut();

 private:
  void play(const char* state);
};
