#pragma once
// The screen-fade relay that scene data binds to animation events and buttons: plays
// the fade overlay's "fadeIN" or "fadeOut" state, and starts the music fade.
#include "core/AudioController.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"

class fade : public eng::Behaviour {
  ENG_TYPE(fade)

  eng::Ref<::AudioController> AudioController;  // found at start
  eng::Ref<eng::Animator> fadeAnimation;        // the fade overlay's animator

  void start() override;

  void fadein();
  void fadeOut();
  // Starts the audio controller's music fade, when there is an audio controller.
  void fadeaudio();

 private:
  void play(const char* state);
};
