#include "platform/TrophyManager.h"

#include "platform/PS5LogHelper.h"
#include "platform/Trophies.h"
#include "platform/UniversalData.h"

namespace Mirvex::Playstation {

namespace {
// Objects that belong to no scene survive scene loads.
constexpr int kKeptSceneHandle = -1;

void keepAcrossSceneLoads(eng::GameObject& go) {
  go.setSceneHandle(kKeptSceneHandle);
  for (eng::GameObject* child : go.children()) keepAcrossSceneLoads(*child);
}
}  // namespace

ENG_REFLECT_NAMED(TrophyManager, "TrophyManager") { (void)r; }

void TrophyManager::start() {
  UniversalData::Instance().Initialize(&TrophyManager::onUniversalDataInitialized);
  keepAcrossSceneLoads(*gameObject().root());
}

void TrophyManager::onUniversalDataInitialized(bool success) {
  if (!success) {
    PS5LogHelper::LogTaggedMessage("UniversalData is was not initialized");
    return;
  }
  PS5LogHelper::LogTaggedMessage("UniversalData is enabled successfully");
  Trophies::Instance().Initialize(nullptr);
}

}  // namespace Mirvex::Playstation
