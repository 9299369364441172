/*
 * Moves its own transform towards a chosen point, and the virtual camera, told in awake() to
 * follow that transform, comes along.
 */
#include "world/camera/custonCamera.h"

namespace {
constexpr float kEaseShare = 0.1f;  // of the remaining way, per frame
}

ENG_REFLECT(custonCamera) {
  r.field("destinoAtivo", &custonCamera::destinoAtivo);
  r.field("seguirplayerX", &custonCamera::seguirplayerX);
  r.field("seguirplayerY", &custonCamera::seguirplayerY);
  r.field("virtualCamera", &custonCamera::virtualCamera);
  r.field("CamDestino", &custonCamera::CamDestino);
  r.field("TurnoDestino", &custonCamera::TurnoDestino);
}

void custonCamera::awake() {
  if (virtualCamera) virtualCamera->follow = &transform();
}

void custonCamera::lateUpdate() {
  if (!destinoAtivo) return;
  // Tested while still signed: a negative index cast to size_t would become huge. An empty list
  // refuses every index.
  if (TurnoDestino < 0 || TurnoDestino >= static_cast<int>(CamDestino.size())) {
    eng::warnOnce(eng::str("custonCamera:", gameObject().serial()),
                  eng::str("custonCamera on '", gameObject().name, "': TurnoDestino ", TurnoDestino,
                           " is outside CamDestino (", CamDestino.size(), " points); it stays put"));
    return;
  }
  const eng::Vec3 here = transform().position();
  const eng::Vec3 target = CamDestino[static_cast<size_t>(TurnoDestino)];
  // From 10 units away the first frame moves 1 and the second 0.9, leaving 8.1.
  transform().setPosition(here + (target - here) * kEaseShare);
}
