/*
 * Requests one unlock at start, using the reflected trophyId, 1 by default.
 */
#include "platform/ActivateTrophy1.h"

#include "platform/PS5TrophyManager.h"

ENG_REFLECT(ActivateTrophy1) { r.field("trophyId", &ActivateTrophy1::trophyId); }

void ActivateTrophy1::start() {
  if (PS5TrophyManager* m = PS5TrophyManager::Instance()) m->UnlockTrophy(trophyId);
}
