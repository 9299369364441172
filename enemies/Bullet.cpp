/*
 * Moves a projectile in the physics step and ends it from its trigger contacts. Each step travels
 * along the present rotation first and only then sets the rotation from Anglo or the target, so a
 * new heading counts from the next step. The wrap comes last and sees the moved position. The
 * restart routine runs beside this and puts back the position alone, not the rotation.
 */
#include "enemies/Bullet.h"

#include <cmath>

#include "player/PlayerController.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kTurnedRound = 180;        // "espelha": flies the other way
constexpr float kRemoveAfterTouch = 0.1f;  // a touch of the tag without destruirAoColidir
constexpr const char* kEnemyTag = "inimigo";
constexpr const char* kPlayerTag = "Player";
constexpr const char* kPassThrough = "shoryukenCollision";
// Bosses and fireballs leave the fire effect where they are hit.
constexpr const char* kFireTargets[] = {"chefao", "fireboss(Clone)", "fireball(Clone)", "mulher_chefe(Clone)"};

bool firesOnHit(const std::string& name) {
  for (const char* n : kFireTargets)
    if (name == n) return true;
  return false;
}
}  // namespace

ENG_REFLECT(Bullet) {
  using B = Bullet;
  r.field("colidir", &B::colidir);
  r.field("Velocidade", &B::Velocidade);
  r.field("userDirection", &B::userDirection);
  r.field("Gravidade", &B::Gravidade);
  r.field("rb", &B::rb);
  r.field("Anglo", &B::Anglo);
  r.field("target", &B::target);
  r.field("NomeDaTag", &B::NomeDaTag);
  r.field("angletarget", &B::angletarget);
  r.field("targetonce", &B::targetonce);
  r.field("destruirAoColidir", &B::destruirAoColidir);
  r.field("retornaMaiorQueX", &B::retornaMaiorQueX);
  r.field("retornaPara", &B::retornaPara);
  r.field("retorna", &B::retorna);
  r.field("retornaTempo", &B::retornaTempo);
  r.field("PosicaoInicial", &B::PosicaoInicial);
  r.field("fxFire", &B::fxFire);
  r.method("espelha", &B::espelha);
  r.method("restart", &B::restart);
}

void Bullet::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  PosicaoInicial = transform().position();
  if (retorna) startRoutine("restart");
  if (Gravidade != 0) {
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    if (!rb) rb = gameObject().addComponent<eng::Rigidbody2D>();
    rb->setGravityScale(Gravidade);
  }
}

void Bullet::fixedUpdate() {
  // The early return also skips turning and wrapping, but the restart routine is not held by it.
  if (NomeDaTag == kPlayerTag && PlayerController && PlayerController->invencivelAtivo) return;

  transform().translate(userDirection * (Velocidade * eng::Time::fixedDeltaTime));
  if (Anglo != 0) {
    const eng::Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, static_cast<float>(Anglo)});
  }
  if (!NomeDaTag.empty()) {
    // The search is made once, even when it finds nothing; without a target the bullet flies on
    // with the rotation it has.
    if (!targetonce) {
      targetonce = true;
      target = eng::rt().findWithTag(NomeDaTag);
    }
    // With Anglo left set, a bullet that has lost its target would snap to that angle instead of
    // keeping its last heading.
    Anglo = 0;
    if (eng::GameObject* t = target.get()) {
      const eng::Vec3 at = transform().position();
      const eng::Vec3 to = t->transform().position();
      // A target 3 right and 3 up gives atan2(3, 3) = 0.785 rad, which is 45 degrees.
      angletarget = std::atan2(to.y - at.y, to.x - at.x) * kDegreesPerRadian;
      transform().setRotation(eng::Quat::axisAngle({0, 0, 1}, angletarget));
    }
  }
  if (retornaMaiorQueX != 0) {
    const eng::Vec3 p = transform().position();
    // The overshoot is dropped: with a limit of 10 and retornaPara -10, x = 10.3 becomes exactly
    // -10.
    if (p.x > retornaMaiorQueX) transform().setPosition({retornaPara, p.y, p.z});
  }
}

eng::Routine Bullet::restart() {
  for (;;) {
    co_await eng::wait(retornaTempo);
    transform().setPosition(PosicaoInicial);
  }
}

void Bullet::espelha() {
  // A second call changes nothing, since Anglo is then already 180.
  if (NomeDaTag.empty() && Anglo == 0) Anglo = kTurnedRound;
}

void Bullet::onTriggerStay2D(eng::Collider2D& other) {
  if (!enabled() || NomeDaTag.empty() || !other.gameObject().compareTag(NomeDaTag)) return;
  gameObject().sendMessage("bumeranguelargaitem");
  eng::destroy(&gameObject(), destruirAoColidir ? 0.0f : kRemoveAfterTouch);
}

void Bullet::onTriggerEnter2D(eng::Collider2D& other) {
  if (!enabled()) return;
  const eng::GameObject& o = other.gameObject();
  // colidir gates only this handler; onTriggerStay2D can still end the bullet on its NomeDaTag.
  if (o.name == kPassThrough || !colidir) return;
  if (!o.compareTag(kEnemyTag) && !destruirAoColidir) return;
  gameObject().sendMessage("bumeranguelargaitem");
  if (firesOnHit(o.name)) {
    if (fxFire) eng::instantiate(fxFire, o.transform().position(), eng::Quat::identity());
    else
      eng::warnOnce(eng::str("Bullet:fxFire:", gameObject().serial()),
                    eng::str("Bullet on '", gameObject().name, "': no fxFire template; no fire effect"));
  }
  eng::destroy(&gameObject());
}
