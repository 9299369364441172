#pragma once
// Unlocks one trophy 6 s (scaled) after it starts; a check that unlocks reach the
// trophy facade.
#include <cstdint>

#include "engine/engine.h"

namespace Mirvex::Playstation {

class UnlockTrophy : public eng::Behaviour {
  ENG_TYPE(UnlockTrophy)

  // The trophy to unlock.
  std::int32_t trophyId = 0;

  void start() override;

 private:
  eng::Routine unlockLater();
};

}  // namespace Mirvex::Playstation
