/*
 * Returns all global time state to its defaults; the Runtime constructor calls it before the
 * registered static resets.
 */
#include "engine/time/time.h"

namespace eng {

void Time::reset() {
  timeScale = 1.0f;
  deltaTime = unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0f;
  timeAsDouble = realtimeAsDouble = 0.0;
  frameCount = 0;
  targetFrameRate = -1;
  maximumDeltaTime = 1.0f / 3.0f;
  inFixedStep = false;
}

}  // namespace eng
