#pragma once
// The console user service facade; empty on this platform.
#include <cstdint>
#include <functional>

namespace Mirvex::Playstation {

class UserManager {
 public:
  UserManager() = delete;

  // Would sign the user in; here it never calls the callback.
  static void InitializeUser(std::function<void(bool)> callback, std::int32_t userId);
  static void LogoutUser(std::int32_t userId);
};

}  // namespace Mirvex::Playstation
