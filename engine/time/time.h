#pragma once
// Global time, as the frame loop advances it.

namespace eng {

struct Time {
  // Scale of game time. Code that restores normal time writes exactly 1.0f.
  static inline float timeScale = 1.0f;
  // Scaled frame time; inside fixed updates it is the fixed step.
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  // Scaled time since start.
  static inline float time = 0.0f;
  static inline double timeAsDouble = 0.0;
  static inline float unscaledTime = 0.0f;
  // Real time since start (in headless runs: the sum of the fixed frame times).
  static inline float realtimeSinceStartup = 0.0f;
  static inline double realtimeAsDouble = 0.0;
  static inline float fixedTime = 0.0f;
  static inline long long frameCount = 0;
  // Frames per second the window aims for; -1 means the display's rate.
  static inline int targetFrameRate = -1;
  // Longest scaled frame time that fixed steps catch up with in one frame.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline bool inFixedStep = false;

  static void reset();
};

}  // namespace eng
