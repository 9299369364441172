#pragma once
// The console's trophy notification facade; empty on this platform.
#include <cstdint>

namespace Mirvex::Playstation {

class Notification {
 public:
  void Show(std::int32_t userId, std::int32_t trophyId);
};

}  // namespace Mirvex::Playstation
