/*
 * Answers a trigger contact with an impact effect and the removal of the stone, in one handler
 * that keeps no state.
 */
#include "enemies/mulherchefe/pedraChefe.h"

namespace {
constexpr int kFallingLayer = 22;
constexpr float kEffectLife = 2;
}  // namespace

ENG_REFLECT(pedraChefe) { r.field("fxGround", &pedraChefe::fxGround); }

void pedraChefe::onTriggerEnter(eng::Collider3D& other) {
  eng::GameObject& stone = other.gameObject();
  // A stone already on its way out is passed over, so a second contact makes no second effect.
  if (stone.layer() != kFallingLayer || stone.leaving()) return;
  eng::logDebug(gameObject().name, " colidiu com chao");
  const eng::Vec3 own = transform().position();
  if (fxGround) {
    if (eng::GameObject* fx = eng::instantiate(fxGround, {stone.transform().position().x, own.y, own.z},
                                               transform().localRotation()))
      eng::destroy(fx, kEffectLife);
  }
  eng::destroy(&stone);
}
