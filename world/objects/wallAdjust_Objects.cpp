/*
 * Casts one ray downward each frame and raises the object by a fixed step for every matching
 * collider it meets, so a deep overlap is worked off over several frames instead of being solved
 * in one.
 */
#include "world/objects/wallAdjust_Objects.h"

namespace {
constexpr float kRayExtra = 0.1f;
constexpr const char* kLiftingCollider = "colisor";
}  // namespace

ENG_REFLECT(wallAdjust_Objects) {
  r.field("layerGround", &wallAdjust_Objects::layerGround);
  r.field("RayH", &wallAdjust_Objects::RayH);
  r.field("force", &wallAdjust_Objects::force);
  r.field("rayPivo", &wallAdjust_Objects::rayPivo);
}

void wallAdjust_Objects::update() {
  const eng::Vec3 from = rayPivo ? rayPivo->position() : transform().position();
  const auto hits = eng::Physics2D::raycastAll(from.xy(), {0, -1}, RayH + kRayExtra, layerGround.value,
                                               eng::StartInside::Report);
  for (const auto& hit : hits) {
    eng::Collider2D* c = hit.collider.get();
    if (!c) continue;
    eng::logDebug("caixa colidou com ", c->gameObject().name);
    if (c->gameObject().name == kLiftingCollider) {
      // The position is read afresh for each hit, so two matching colliders in one frame add up:
      // with `force` at 0.1 the object rises by 0.2.
      eng::Vec3 p = transform().position();
      p.y += force;
      transform().setPosition(p);
    }
  }
}
