/*
 * Corrects the player's position in small steps: update casts three rays from one pivot and moves
 * the player's transform directly for each hit, so a deep overlap is worked off over several
 * frames.
 */
#include "player/wallAdjust.h"

#include "player/PlayerController.h"

namespace {
constexpr float kDownRayExtra = 0.1f;
}  // namespace

ENG_REFLECT(wallAdjust) {
  r.field("rayPivo", &wallAdjust::rayPivo);
  r.field("RayH", &wallAdjust::RayH);
  r.field("force", &wallAdjust::force);
  r.field("layerGround", &wallAdjust::layerGround);
}

void wallAdjust::update() {
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  if (!rayPivo) {
    eng::warnOnce("wallAdjust:pivot", eng::str("wallAdjust on '", gameObject().name, "': no rayPivo; nothing is pushed"));
    return;
  }
  const eng::Vec2 from = rayPivo->position().xy();
  eng::Transform& t = player->transform();
  // Reads the position afresh on each call, so pushes add up: a left hit and a floor hit with
  // force 0.1 move the player +0.1 in x and +0.1 in y.
  auto nudge = [&t](eng::Vec2 d) {
    eng::Vec3 p = t.position();
    t.setPosition({p.x + d.x, p.y + d.y, p.z});
  };
  if (hits(from, {-1, 0}, RayH)) nudge({force, 0});
  if (hits(from, {1, 0}, RayH)) nudge({-force, 0});
  if (hits(from, {0, -1}, RayH + kDownRayExtra)) {
    eng::Animator* a = player->playeranimation.get();
    // Without an animator the player counts as not jumping and is still lifted.
    const bool jumping = a && (a->isCurrentState("Jump_up") || a->isCurrentState("Jump_down"));
    if (!jumping) nudge({0, force});
  }
}

bool wallAdjust::hits(eng::Vec2 from, eng::Vec2 direction, float length) const {
  // A player sunk deep enough has the pivot itself inside the wall or floor.
  return static_cast<bool>(eng::Physics2D::raycast(from, direction, length, layerGround, eng::StartInside::Report));
}
