/*
 * Polls two flags each frame and starts the matching skeleton clip; when both are set, walk starts
 * in this frame and idle in the next, because one update clears only one flag.
 */
#include "world/zones/playanimation.h"

namespace {
constexpr const char* kWalkClip = "walk";
constexpr const char* kIdleClip = "idle_mob";
constexpr int kLoop = 0;
}  // namespace

ENG_REFLECT(playanimation) {
  r.field("playWalk", &playanimation::playWalk);
  r.field("playIdle", &playanimation::playIdle);
}

void playanimation::start() { armatureComponent = gameObject().getComponent<eng::Armature>(); }

void playanimation::update() {
  if (playWalk) {
    if (armatureComponent) armatureComponent->play(kWalkClip, kLoop);
    playWalk = false;
  } else if (playIdle) {
    if (armatureComponent) armatureComponent->play(kIdleClip, kLoop);
    playIdle = false;
  }
}
