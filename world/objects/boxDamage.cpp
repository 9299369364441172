/*
 * Answers the first "knock" contact with two messages and its own removal; the flag goes up before
 * either is sent, so further contacts stop there.
 */
#include "world/objects/boxDamage.h"

namespace {
constexpr const char* kKnockTag = "knock";
}

ENG_REFLECT(boxDamage) {}

void boxDamage::onTriggerEnter2D(eng::Collider2D& other) {
  eng::logDebug("levei dano");
  if (broken_ || !other.gameObject().compareTag(kKnockTag)) return;
  broken_ = true;
  gameObject().sendMessage("dropa");
  if (eng::GameObject* root = other.gameObject().root()) root->sendMessage("mensagemDoInimigo", eng::SendMode::Required);
  eng::destroy(&gameObject());
}
