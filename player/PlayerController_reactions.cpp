// The player's hurt reactions: the invincibility blink, the knock-down recovery, the
// shield push-back, the knockback switches the hurt clips call and the hurt sound; and
// the two power-up glows.
#include "player/PlayerController.h"

#include "core/AudioController.h"

namespace {
// Taken off the blink time per cycle, and the length of each half cycle.
constexpr float kBlinkStep = 0.05f;
constexpr double kGetUpDelay = 3.0;
constexpr double kPushBackSlide = 0.4;
constexpr double kPushBackRecovery = 0.5;
constexpr double kGlowTime = 2.0;
// Outline colours as the art gives them, 0..255 a component.
constexpr eng::Color kHealthGlow{255, 0, 0, 255};
constexpr eng::Color kManaGlow{0, 255, 255, 255};
}  // namespace

// ---- the invincibility blink ----

// One cycle: blink colour, normal colour, then another cycle while blink time is left.
// Every copy takes its share off the one shared time, so two copies shorten the blink.
eng::Routine PlayerController::invencivel() {
  invencivelAtivo = true;
  invenciveltemp -= kBlinkStep;
  paintCores(1);
  co_await eng::wait(kBlinkStep);
  if (eng::Animator* a = anim()) {
    a->resetTrigger("apanhando_esquerda");
    a->resetTrigger("apanhando_direita");
  }
  paintCores(0);
  co_await eng::wait(kBlinkStep);
  if (invenciveltemp > 0) startRoutine("invencivel");
  else invencivelAtivo = false;
}

void PlayerController::paintCores(size_t entry) {
  if (entry >= PiscaNasCores.size()) {
    warnMissing("PiscaNasCores (the blink colours)");
    return;
  }
  for (const auto& sprite : cores)
    if (sprite) sprite->color = PiscaNasCores[entry];
}

// ---- knock-down and push-back ----

// The starter has already put the player down; it gets up 3 s later and blinks.
eng::Routine PlayerController::levanta() {
  co_await eng::wait(kGetUpDelay);
  if (eng::Animator* a = anim()) a->setBool("playermorto", false);
  invenciveltemp = tempoInvencivel;
  startRoutine("invencivel");
  if (eng::Animator* a = anim()) a->play("Jump_pre");
}

// Started by the push-back clip: slides back while `empurra` holds (the physics step
// moves the avatar), stays untouchable a moment longer, then ends every move.
eng::Routine PlayerController::empurrado() {
  if (eng::Animator* a = anim()) a->resetTrigger("grab");
  empurra = true;
  invencivelAtivo = true;
  co_await eng::wait(kPushBackSlide);
  empurra = false;
  co_await eng::wait(kPushBackRecovery);
  invencivelAtivo = false;
  attEnd();
  dashEnd();
}

// A hurt lets go of a held enemy and ends a bomb roll: the drops belong to the roll the
// cast started, and a hurt cuts that roll before its closing frame.
void PlayerController::knockOn() {
  knockAtivo = true;
  grabActive = false;
  bombaAtiva = false;
  eng::Animator* a = anim();
  if (a) a->setBool("grabActive", true);
  knockState_ = a ? a->currentStateName() : std::string();
}

void PlayerController::knockEnd() {
  knockAtivo = false;
  knockState_.clear();
}

void PlayerController::somdamage() { playEffect(audiodamage); }

// ---- power-up glows ----

eng::Routine PlayerController::heath() { return glow(fxheat, kHealthGlow); }
eng::Routine PlayerController::manaadd() { return glow(fxmana, kManaGlow); }

eng::Routine PlayerController::glow(eng::Ref<eng::GameObject> effect, eng::Color outline) {
  if (effect) effect->setActive(true);
  if (auto* o = gameObject().getComponent<eng::render::SpriteOutline>()) {
    o->outlineColor = outline;
    o->setEnabled(true);
  }
  co_await eng::wait(kGlowTime);
  if (effect) effect->setActive(false);
  if (auto* o = gameObject().getComponent<eng::render::SpriteOutline>()) o->setEnabled(false);
  applyMaterial();
}
