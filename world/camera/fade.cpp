/*
 * Turns argument-free reflected calls into animator states, and hands the music fade to the audio
 * controller found in start().
 */
#include "world/camera/fade.h"

ENG_REFLECT(fade) {
  r.field("fadeAnimation", &fade::fadeAnimation);
  r.method("fadein", &fade::fadein);
  r.method("fadeOut", &fade::fadeOut);
  // The passage door's names for the same two.
  r.method("fadei", &fade::fadein);
  // Both spellings reach the same method, so a change to fadeOut() also changes what a door
  // passage shows.
  r.method("fadeo", &fade::fadeOut);
  r.method("fadeaudio", &fade::fadeaudio);
}

void fade::start() { AudioController = eng::rt().findObjectOfType<::AudioController>(); }

void fade::fadein() { play("fadeIN"); }
void fade::fadeOut() { play("fadeOut"); }

void fade::fadeaudio() {
  if (AudioController) AudioController->startRoutine("audiofade");
}

void fade::play(const char* state) {
  // Without an animator the request is dropped, with one warning per object.
  if (!fadeAnimation) {
    eng::warnOnce(eng::str("fade:", gameObject().serial()),
                  eng::str("fade on '", gameObject().name, "': no fadeAnimation to play \"", state, "\""));
    return;
  }
  fadeAnimation->play(state);
}
