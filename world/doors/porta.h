#pragma once
// The automatic door: it opens while the player stands in its trigger and closes when
// the player leaves, each time from the clip's start ("porta_abre", "porta_fecha" on the
// first animator of its hierarchy). Leaving also switches `obj` off. Its clips call
// playSomAbre() and the routine playSomFecha() (0.03 s later) for the sounds, on its own
// source at the effect volume.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

class AudioController;

class porta : public eng::Behaviour {
  ENG_TYPE(porta)

  eng::Ref<eng::Animator> portaAnimation;  // taken at creation
  eng::Ref<eng::audio::AudioSource> sFX;   // its own source
  std::string somAbre;                     // clips
  std::string somfecha;
  eng::Ref<eng::GameObject> obj;           // switched off when the player leaves
  bool trancado = false;                   // not read
  eng::Ref<::AudioController> AudioController;  // found by type at creation

  void awake() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  void playSomAbre();
  eng::Routine playSomFecha();

 private:
  void playFrom(const char* state);
  void playClip(const std::string& clip);
};
