/*
 * Knocks the puppet over when a collider tagged "Finish" touches it, and stops time briefly for
 * the hit. The trigger plays the Animator state, pushes the body, changes the layer and starts
 * slowTime, while animacao1 and animacao2 drive the child skeleton separately through loopClip.
 * slowTime and onDisable share hitStop_, so that whichever ends the stop sets the time scale back
 * to 1.
 */
#include "world/zones/guardas.h"

#include "engine/physics/collider2d.h"

namespace {
constexpr const char* kBlowTag = "Finish";
constexpr eng::Vec2 kKnockForce{-200, 0};
constexpr int kKnockedLayer = 13;
constexpr double kHitStopSeconds = 0.02;  // real time
}  // namespace

ENG_REFLECT(guardas) {
  r.field("animacoes", &guardas::animacoes);
  r.field("AnimationName", &guardas::AnimationName);
  r.field("impactFX", &guardas::impactFX);
  r.field("bullet", &guardas::bullet);
  r.method("animacao1", &guardas::animacao1);
  r.method("animacao2", &guardas::animacao2);
  r.method("slowTime", &guardas::slowTime);
}

void guardas::start() {
  armatureComponent = gameObject().getComponentInChildren<eng::Armature>(true);
  guardaAnimation = gameObject().getComponent<eng::Animator>();
  guargaRB = gameObject().getComponent<eng::Rigidbody2D>();
}

// A hit-stop cut short (the puppet switched off or removed while time stood still)
// must not leave the game frozen.
void guardas::onDisable() {
  // Without this check, switching off a puppet that is not in a hit-stop would overwrite a time
  // scale set elsewhere.
  if (!hitStop_) return;
  hitStop_ = false;
  eng::Time::timeScale = 1;
}

void guardas::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kBlowTag)) return;
  eng::logDebug("colisao ok");
  if (guardaAnimation) guardaAnimation->play(AnimationName);
  if (guargaRB) guargaRB->addForce(kKnockForce);
  gameObject().setLayer(kKnockedLayer);
  startRoutine("slowTime");
  if (impactFX) impactFX->setActive(true);
}

void guardas::animacao1() { loopClip(0); }
void guardas::animacao2() { loopClip(1); }

void guardas::loopClip(size_t index) {
  if (!armatureComponent) return;
  // The list is scene data and may be short: with one entry, index 1 warns and leaves the skeleton
  // as it is.
  if (index >= animacoes.size()) {
    eng::warnOnce(eng::str("guardas:", gameObject().serial(), ":", index),
                  eng::str("guardas on '", gameObject().name, "': no skeleton clip ", index, " in animacoes"));
    return;
  }
  armatureComponent->play(animacoes[index], 0);
}

eng::Routine guardas::slowTime() {
  hitStop_ = true;
  eng::Time::timeScale = 0;
  // The wait counts real time because a wait in scaled time would never end at time scale 0.
  co_await eng::waitRealtime(kHitStopSeconds);
  eng::Time::timeScale = 1;
  hitStop_ = false;
}
