/*
 * Steps a projector's texture through a list on a repeating timer. start() shows one frame
 * directly, then has NextFrame() invoked by its registered name, so the string and the method
 * entry must agree. Between calls frameIndex holds the frame to show next, not the one on display.
 */
#include "world/effects/Wateranim.h"

namespace {
constexpr const char* kTextureProperty = "_ShadowTex";
}  // namespace

ENG_REFLECT(Wateranim) {
  r.field("fps", &Wateranim::fps);
  r.field("frames", &Wateranim::frames);
  r.field("frameIndex", &Wateranim::frameIndex);
  r.method("NextFrame", &Wateranim::NextFrame);
}

void Wateranim::start() {
  projector = gameObject().getComponent<eng::render::Projector>();
  if (!projector) eng::logWarning("Wateranim on '", gameObject().name, "' has no projector");
  if (frames.empty()) {
    eng::logWarning("Wateranim on '", gameObject().name, "' has no frames: nothing to animate");
    return;
  }
  // Called directly because the timer first fires only after 1 / fps seconds.
  NextFrame();
  if (fps > 0) {
    invokeRepeating("NextFrame", 1.0f / fps, 1.0f / fps);
  } else {
    eng::logWarning("Wateranim on '", gameObject().name, "' has fps ", fps, ": the first frame stays");
  }
}

void Wateranim::NextFrame() {
  if (frames.empty()) return;
  // Signed, so that a negative index wraps: with 4 frames, -1 % 4 is -1, and -1 + 4 gives 3.
  const int count = static_cast<int>(frames.size());
  // A frame index set out of range by scene data is brought back into the list.
  frameIndex = ((frameIndex % count) + count) % count;
  if (projector) projector->material.setTexture(kTextureProperty, frames[static_cast<size_t>(frameIndex)]);
  frameIndex = (frameIndex + 1) % count;
}
