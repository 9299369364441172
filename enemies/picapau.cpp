/*
 * Answers an animation event by having enemyFx::spawn make a short-lived copy and then pushing it;
 * nothing is kept between calls.
 */
#include "enemies/picapau.h"

#include "enemies/enemyFx.h"
#include "engine/physics/physics.h"

namespace {
constexpr float kCopyLife = 1.2f;       // seconds
constexpr eng::Vec2 kThrow{10, 10};     // the force on the copy's body
}  // namespace

ENG_REFLECT(picapau) {
  r.field("projetil", &picapau::projetil);
  r.field("posicao", &picapau::posicao);
  r.method("spawnProjetil", &picapau::spawnProjetil);
}

void picapau::spawnProjetil() {
  if (!posicao) {
    // The serial in the key gives each spawner its own single warning.
    eng::warnOnce(eng::str("picapau:", gameObject().serial()),
                  eng::str("picapau on '", gameObject().name, "': no posicao; nothing is made"));
    return;
  }
  eng::GameObject* go =
      enemyFx::spawn(projetil, posicao->position(), transform().localRotation(), kCopyLife, gameObject(), "projetil");
  if (!go) return;
  // A copy without a 2D body stays where it was made until its time is up.
  if (auto* body = go->getComponent<eng::Rigidbody2D>()) body->addForce(kThrow);
}
