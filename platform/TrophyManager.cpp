/*
 * Hands the toolkit a static callback that would go on to the trophy facade only after a true
 * answer; the toolkit drops that callback, so the chain ends at start.
 */
#include "platform/TrophyManager.h"

#include "engine/scene/scene_manager.h"
#include "platform/PS5LogHelper.h"
#include "platform/Trophies.h"
#include "platform/UniversalData.h"

namespace Mirvex::Playstation {

ENG_REFLECT_NAMED(TrophyManager, "TrophyManager") { (void)r; }

void TrophyManager::start() {
  UniversalData::Instance().Initialize(&TrophyManager::onUniversalDataInitialized);
  eng::keepAcrossLoads(gameObject());
}

void TrophyManager::onUniversalDataInitialized(bool success) {
  if (!success) {
    PS5LogHelper::LogTaggedMessage("UniversalData is was not initialized");
    return;
  }
  PS5LogHelper::LogTaggedMessage("UniversalData is enabled successfully");
  // Null because nothing here acts on the facade's result.
  Trophies::Instance().Initialize(nullptr);
}

}  // namespace Mirvex::Playstation
