/*
 * Accepts a user id and a trophy id and discards both.
 */
#include "platform/Notification.h"

namespace Mirvex::Playstation {

void Notification::Show(std::int32_t userId, std::int32_t trophyId) {
  (void)userId;
  (void)trophyId;
}

}  // namespace Mirvex::Playstation
