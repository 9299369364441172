/*
 * Decides which touching enemy a grab catches and tells both sides. onTriggerStay2D drops out at
 * the first check that fails; a contact that passes them all sets balao, which shuts out later
 * contacts until onEnable clears it.
 */
#include "player/agarrao.h"

#include "enemies/EnemyDamage.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kEnemyTag = "inimigo";
}

ENG_REFLECT(agarrao) { r.field("balao", &agarrao::balao); }

void agarrao::start() { PlayerController = eng::rt().findObjectOfType<::PlayerController>(); }

// Each switching-on is a fresh hitbox.
void agarrao::onEnable() { balao = false; }

void agarrao::onTriggerStay2D(eng::Collider2D& other) {
  if (!isActiveAndEnabled() || balao) return;
  eng::GameObject& enemy = other.gameObject();
  if (!enemy.compareTag(kEnemyTag)) return;
  const auto* receiver = enemy.getComponent<::EnemyDamage>();
  if (!receiver) return;
  const eng::Animator* a = receiver->enyanimator.get();
  if (!a) return;
  // voador matters only for "idle": an enemy with it set is caught in "walk" or "walk2" but not
  // while idle.
  const bool caught = (!receiver->voador && a->isCurrentState("idle")) || a->isCurrentState("walk2") ||
                      a->isCurrentState("walk");
  if (!caught) return;
  balao = true;
  enemy.sendMessage("balao");
  ::PlayerController* p = PlayerController ? PlayerController.get() : ::PlayerController::instance.get();
  if (p && p->playeranimation) p->playeranimation->setBool("grabActive", false);
}
