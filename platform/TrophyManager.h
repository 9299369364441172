#pragma once
// Starts the console's universal data toolkit when the game starts and stays across
// scene loads. On this platform the toolkit never answers.
#include "engine/engine.h"

namespace Mirvex::Playstation {

class TrophyManager : public eng::Behaviour {
  ENG_TYPE(TrophyManager)

  void start() override;

  // The toolkit's answer: logs the outcome; on success takes the trophy facade.
  static void onUniversalDataInitialized(bool success);
};

}  // namespace Mirvex::Playstation
