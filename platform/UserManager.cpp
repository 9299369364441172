/*
 * Both calls discard their arguments, so code waiting for the callback never gets an answer.
 */
#include "platform/UserManager.h"

namespace Mirvex::Playstation {

void UserManager::InitializeUser(std::function<void(bool)> callback, std::int32_t userId) {
  (void)callback;
  (void)userId;
}

void UserManager::LogoutUser(std::int32_t userId) { (void)userId; }

}  // namespace Mirvex::Playstation
