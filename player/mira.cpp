/*
 * Steers an aim with the player's input and restarts the aiming camera. Each frame `update` first
 * faces `P1` if asked, then copies the player's axes, and last either slides the object or steps
 * `z` and writes it to `control`. Without a player, `v` and `h` keep the values they had.
 */
#include "player/mira.h"

#include <cmath>

#include "player/PlayerController.h"

namespace {
constexpr float kStep = 2.0f;    // degrees a frame
constexpr float kLimit = 50.0f;  // degrees each way
constexpr double kCameraBack = 0.1;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr const char* kCamera = "Camera_mira";
}  // namespace

ENG_REFLECT(mira) {
  r.field("P1", &mira::P1);
  r.field("control", &mira::control);
  r.field("z", &mira::z);
  r.field("v", &mira::v);
  r.field("h", &mira::h);
  r.field("analogico", &mira::analogico);
  r.field("rodarEntorno", &mira::rodarEntorno);
  r.method("cameraback", &mira::cameraback);
}

void mira::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!PlayerController) eng::warnOnce("mira.player", "mira: no player; the aim takes no input");
  camera = eng::rt().find(kCamera);
  if (!camera) {
    eng::warnOnce("mira.camera", "mira: no aiming camera \"Camera_mira\" in the scene");
    return;
  }
  camera->setActive(false);
  startRoutine("cameraback");
}

eng::Routine mira::cameraback() {
  co_await eng::wait(kCameraBack);
  // Tested again, because the camera may have gone during the wait.
  if (camera) camera->setActive(true);
}

void mira::update() {
  if (rodarEntorno && !P1)
    eng::warnOnce(eng::str("mira.P1.", gameObject().serial()), "mira: nothing to face (P1); the aim keeps its turn");
  if (rodarEntorno && P1) {
    const eng::Vec3 at = transform().position();
    const eng::Vec3 to = P1->position();
    // Its up direction toward P1: the angle of the line, less the quarter turn up is.
    const float angle = std::atan2(to.y - at.y, to.x - at.x) * kDegreesPerRadian - 90.0f;
    // With `P1` straight above, the angle is 90 - 90 = 0; straight to the right it is 0 - 90 =
    // -90, a quarter turn clockwise.
    transform().setRotation(eng::Quat::axisAngle({0, 0, 1}, angle));
  }
  if (PlayerController) {
    v = PlayerController->v;
    h = PlayerController->h;
  }
  if (analogico) {
    transform().translate({h * eng::Time::deltaTime, v * eng::Time::deltaTime, 0}, true);
    return;
  }
  if (v == 0) return;
  // The limit is tested before the step: from 0, 25 frames of held input reach 50, and the next
  // adds nothing. The step is not scaled by frame time, so the turning speed follows the frame
  // rate.
  if (v > 0 && z < kLimit) z += kStep;
  else if (v < 0 && z > -kLimit) z -= kStep;
  if (!control) {
    eng::warnOnce(eng::str("mira.control.", gameObject().serial()), "mira: no aim transform (control); the aim does not turn");
    return;
  }
  const eng::Vec3 e = control->eulerAngles();
  // Only an x scale of exactly 1 takes `z` as it is; any other value, -1 among them, mirrors it.
  const float facing = gameObject().root()->transform().localScale().x;
  control->setEulerAngles({e.x, e.y, facing == 1.0f ? z : -z});
}
