/*
 * Plays the door's open and close states as the player enters and leaves its trigger. Sound does
 * not start from the trigger handlers: it comes through the two reflected play methods.
 */
#include "world/doors/porta.h"

#include "core/AudioController.h"
#include "engine/physics/physics.h"

namespace {
constexpr double kCloseSoundDelay = 0.03;
constexpr const char* kPlayerTag = "Player";
}  // namespace

ENG_REFLECT(porta) {
  r.field("portaAnimation", &porta::portaAnimation);
  r.field("sFX", &porta::sFX);
  r.field("somAbre", &porta::somAbre);
  r.field("somfecha", &porta::somfecha);
  r.field("obj", &porta::obj);
  r.field("trancado", &porta::trancado);
  r.method("playSomAbre", &porta::playSomAbre);
  r.method("playSomFecha", &porta::playSomFecha);
}

void porta::awake() {
  portaAnimation = gameObject().getComponentInChildren<eng::Animator>(true);
  AudioController = eng::rt().findObjectOfType<::AudioController>(true);
}

void porta::onTriggerEnter2D(eng::Collider2D& other) {
  // Other colliders are ignored, so only an object tagged as the player moves the door.
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  eng::logDebug("porta colidiu com player");
  playFrom("porta_abre");
}

void porta::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  eng::logDebug("porta saiu do player");
  if (obj) obj->setActive(false);
  playFrom("porta_fecha");
}

void porta::playFrom(const char* state) {
  // Coming back in during "porta_fecha" cuts it off and plays "porta_abre" from its beginning.
  if (portaAnimation) portaAnimation->play(state, 0);
}

void porta::playSomAbre() { playClip(somAbre); }

// A routine because of the delay; `somfecha` is read after the wait, so a clip changed in between
// is the one played.
eng::Routine porta::playSomFecha() {
  co_await eng::wait(kCloseSoundDelay);
  playClip(somfecha);
}

void porta::playClip(const std::string& clip) {
  // Both sounds pass through here and share one warning per door.
  if (!sFX) {
    eng::warnOnce(eng::str("porta.sFX:", gameObject().serial()),
                  eng::str("porta on '", gameObject().name, "': no sound source (sFX)"));
    return;
  }
  ::AudioController::playEffect(sFX.get(), clip);
}
