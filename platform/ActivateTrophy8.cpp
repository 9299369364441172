/*
 * Lets only colliders tagged "Player" request the reflected trophyId; the request is repeated on
 * each new entry.
 */
#include "platform/ActivateTrophy8.h"

#include "engine/physics/physics.h"
#include "platform/PS5TrophyManager.h"

ENG_REFLECT(ActivateTrophy8) { r.field("trophyId", &ActivateTrophy8::trophyId); }

void ActivateTrophy8::onTriggerEnter(eng::Collider3D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (PS5TrophyManager* m = PS5TrophyManager::Instance()) m->UnlockTrophy(trophyId);
}
