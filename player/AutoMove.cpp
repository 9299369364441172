/*
 * Drives the player from the physics step while move is on. Each step first puts the game in
 * CUTSCENE, then needs a grounded player, and only then takes over: controller off, walking
 * animation, facing, and one short translation.
 */
#include "player/AutoMove.h"

#include <cmath>

#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"

namespace {
constexpr float kWalkSpeed = 2.0f;   // units per second
constexpr float kTargetOffset = 1.0f;  // the walk turns about target - 1
}  // namespace

bool AutoMove::move = false;
static const eng::StaticReset resetAutoMove([] { AutoMove::move = false; });

ENG_REFLECT(AutoMove) {
  r.field("target", &AutoMove::target);
  r.field("userDirection", &AutoMove::userDirection);
}

void AutoMove::start() {
  anin = gameObject().getComponent<eng::Animator>();
  PlayerController = gameObject().getComponent<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController)
    eng::warnOnce("AutoMove:gc", eng::str("AutoMove on '", gameObject().name, "': no game controller; the walk cannot hold the game"));
  if (!PlayerController)
    eng::warnOnce("AutoMove:player", eng::str("AutoMove on '", gameObject().name, "': no PlayerController on its object"));
}

void AutoMove::fixedUpdate() {
  if (!move) return;
  // Set again in every step, so a GAMEPLAY state written elsewhere does not last while the walk is
  // on.
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  if (!PlayerController || !PlayerController->ground) return;

  PlayerController->setEnabled(false);
  if (anin) {
    anin->setInteger("idAnimation", 1);
    anin->setBool("grounded", true);
    anin->setBool("escudo", false);
  }
  eng::Vec3 s = transform().localScale();
  // fabs makes the sign negative whichever way the player faced, so repeated steps do not flip it.
  s.x = -std::fabs(s.x);
  transform().setLocalScale(s);
  // The walk alone moves the player: whatever run speed the body still had when its
  // controller stopped would carry it on past the target.
  if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) body->setVelocityX(0);

  const float step = kWalkSpeed * eng::Time::deltaTime;
  // With target 10 and the default direction the turn is at x = 9: from 8.5 the step goes right,
  // from 9.2 left.
  const bool pastTarget = transform().position().x > target - kTargetOffset;
  transform().translate(userDirection * (pastTarget ? -step : step), true);
}
