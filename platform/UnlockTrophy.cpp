/*
 * Starts a routine that waits, then hands trophyId to the facade; the id is read after the wait,
 * so a change made meanwhile counts.
 */
#include "platform/UnlockTrophy.h"

#include "platform/Trophies.h"

namespace Mirvex::Playstation {

namespace {
constexpr double kUnlockDelay = 6.0;
}  // namespace

ENG_REFLECT_NAMED(UnlockTrophy, "UnlockTrophy") { r.field("trophyId", &UnlockTrophy::trophyId); }

void UnlockTrophy::start() { startRoutine(unlockLater(), "unlockLater"); }

eng::Routine UnlockTrophy::unlockLater() {
  co_await eng::wait(kUnlockDelay);
  Trophies::Instance().Unlock(trophyId);
}

}  // namespace Mirvex::Playstation
