/*
 * Breaks on a helmet contact and stays broken through the controller's persist list. The contact
 * appends the id, and fixedUpdate destroys a stone whose id it finds there, so a stone created
 * with its id already listed goes the same way.
 */
#include "world/objects/stoneCapacete.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"

namespace {
constexpr const char* kHelmetTag = "capacete";
constexpr float kEffectLife = 1.04f;
constexpr float kBreakDelay = 0.1f;

bool listed(const std::string& id) {
  ::_GameController* gc = ::_GameController::instance.get();
  // Without a controller nothing counts as listed, so the stone stays.
  if (!gc) return false;
  return std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end();
}
}  // namespace

ENG_REFLECT(stoneCapacete) {
  r.field("id", &stoneCapacete::id);
  r.field("effectDamage", &stoneCapacete::effectDamage);
  r.field("AudioController", &stoneCapacete::AudioController);
  r.field("sFX", &stoneCapacete::sFX);
  r.field("som", &stoneCapacete::som);
}

void stoneCapacete::fixedUpdate() {
  if (listed(id)) eng::destroy(&gameObject());
}

// Two helmet contacts within the 0.1 s list the id twice; appending never checks.
void stoneCapacete::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kHelmetTag)) return;
  eng::logDebug(other.gameObject().name);
  if (::_GameController* gc = ::_GameController::instance.get()) gc->persist.push_back(id);
  else eng::warnOnce("stoneCapacete:gc", "stoneCapacete: no game controller; the stone is not listed");
  if (effectDamage) {
    if (eng::GameObject* fx = eng::instantiate(effectDamage, transform().position(), transform().rotation()))
      eng::destroy(fx, kEffectLife);
  }
  // When there is no controller to hold the id, this delayed removal is the one that takes the
  // stone away.
  eng::destroy(&gameObject(), kBreakDelay);
}
