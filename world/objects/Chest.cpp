/*
 * Both ways of opening run the same routine, and colisao lets one run through. That run is a
 * timeline of waits: the loot is thrown at 0.7 s, frozen at 1.2 s and removed at 2.2 s, and the
 * routine ends at 3.2 s.
 */
#include "world/objects/Chest.h"

namespace {
constexpr const char* kSwordTag = "espada";
constexpr float kSwordFxLife = 1.0f;
constexpr double kOpenTime = 0.7;
constexpr float kLootThrow = 250.0f;
constexpr double kLootFlight = 0.5;
constexpr float kLootRest = 1.0f;  // from stopping to removal
constexpr double kTail = 2.0;
}  // namespace

ENG_REFLECT(Chest) {
  r.field("boxanimation", &Chest::boxanimation);
  r.field("loot", &Chest::loot);
  r.field("fxSword", &Chest::fxSword);
  r.field("colisao", &Chest::colisao);
  r.method("interacao", &Chest::interacao);
}

void Chest::start() { boxanimation = gameObject().getComponent<eng::Animator>(); }

void Chest::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kSwordTag)) return;
  // With its collider off, the chest takes no further sword hits. A chest already opened by
  // interaction still shows the sword effect on its first hit.
  if (auto* own = gameObject().getComponent<eng::Collider2D>()) own->setEnabled(false);
  startRoutine("interacao");
  if (fxSword) {
    if (eng::GameObject* fx = eng::instantiate(fxSword, transform().position(), eng::Quat::identity()))
      eng::destroy(fx, kSwordFxLife);
  }
}

eng::Routine Chest::interacao() {
  if (!colisao) {
    co_await eng::nextFrame();
    co_return;
  }
  // Cleared before the first wait, so a run started while the chest is opening ends early.
  colisao = false;
  eng::logDebug("estou interagindo com o objeto ", gameObject().name);
  if (boxanimation) boxanimation->setTrigger("open");
  co_await eng::wait(kOpenTime);

  // Held as a Ref because the loot can disappear during the wait that follows.
  eng::Ref<eng::GameObject> thrown;
  if (!loot) {
    eng::warnOnce(eng::str("Chest:loot:", gameObject().serial()),
                  eng::str("Chest on '", gameObject().name, "': no loot template; the chest opens empty"));
  } else {
    thrown = eng::instantiate(loot, transform().position(), eng::Quat::identity());
    if (thrown)
      if (auto* body = thrown->getComponent<eng::Rigidbody2D>()) body->addForce({0, kLootThrow});
  }
  co_await eng::wait(kLootFlight);

  // The loot may have been collected meanwhile.
  if (thrown && !thrown->isBeingDestroyed()) {
    // A kinematic body no longer responds to gravity, so the loot does not fall during its last
    // second.
    if (auto* body = thrown->getComponent<eng::Rigidbody2D>()) body->setKinematic(true);
    eng::destroy(thrown.get(), kLootRest);
  }
  co_await eng::wait(kTail);
}
