/*
 * A catch locks both sides at once in the trigger callback, then efeito undoes it in two steps:
 * the player is let go after the first wait, the enemy after the second. The receiver's imune flag
 * spans the whole sequence, set first and cleared last, and since mayCatch tests it, no second
 * catch can start while it stands. The life point is taken before dano runs, because dano picks
 * its branch by the life that is left.
 */
#include "enemies/mobGeloBalao.h"

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/enemyFx.h"
#include "enemies/playerHurt.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr int kFrozenLayer = 7;   // the player's objects while held
constexpr int kPlayerLayer = 15;  // and where the grabber leaves them
constexpr const char* kShieldChild = "escudo_frente";
constexpr const char* kCapeChild = "capa_0";
constexpr int kLifeTaken = 1;
constexpr float kFxLife = 2.0f;
constexpr double kRecovery = 1.1;  // seconds from the freeze to the enemy's recovery
constexpr float kKnockDownLift = 50;  // a softer push up than a knock-down blow's
}  // namespace

ENG_REFLECT(mobGeloBalao) {
  using M = mobGeloBalao;
  r.field("inimigoAnimation", &M::inimigoAnimation);
  r.field("enyRB", &M::enyRB);
  r.field("sleep", &M::sleep);
  r.field("FX", &M::FX);
  r.field("fxposition", &M::fxposition);
  r.field("EnemyDamage", &M::EnemyDamage);
  r.field("audios", &M::audios);
  r.field("colisordeitado", &M::colisordeitado);
  r.method("dano", &M::dano);
  r.method("efeito", &M::efeito);
}

void mobGeloBalao::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
}

// ---------------------------------------------------------------- the catch

bool mobGeloBalao::mayCatch() const {
  if (!_GameController || !PlayerController) {
    warnMissing(_GameController ? "the player (no catch)" : "the game controller (no catch)");
    return false;
  }
  if (!EnemyDamage) {
    warnMissing("EnemyDamage (the enemy's receiver; no catch)");
    return false;
  }
  const ::EnemyDamage& d = *EnemyDamage;
  // An empty colisordeitado counts as not lying, and so does one whose parent is switched off.
  const bool lying = colisordeitado && colisordeitado->activeInHierarchy();
  return _GameController->HpMin > 0 && !PlayerController->invencivelAtivo && d.life > 0 && !lying && !d.grabActive &&
         !d.imune;
}

void mobGeloBalao::onTriggerEnter2D(eng::Collider2D& other) {
  // The tag is tested first, so other colliders never reach mayCatch and its warnings.
  if (!other.gameObject().compareTag(kPlayerTag) || !mayCatch()) return;
  ::EnemyDamage& d = *EnemyDamage;
  ::PlayerController& p = *PlayerController;
  d.imune = true;
  if (p.playeranimation) p.playeranimation->play("sem_equipamentos");
  p.invencivelAtivo = true;
  setGrabCollider(false);
  if (enyRB) enyRB->setVelocity({0, 0});
  if (inimigoAnimation) inimigoAnimation->play("att_especial");
  p.stop = true;
  if (p.playerRb) p.playerRb->setVelocity({0, 0});
  // Stops the player's own routines only; efeito runs on the grabber and is started after this.
  p.stopAllRoutines();
  startRoutine("efeito");
  d.setEnabled(false);
}

eng::Routine mobGeloBalao::efeito() {
  ChangeLayer(kFrozenLayer);
  setSound(0, true);
  co_await eng::wait(sleep);

  ChangeLayer(kPlayerLayer);
  setSound(1, true);
  // Without fxposition only the effect and the move are skipped; the release, the life loss and
  // the recovery still follow.
  if (fxposition) enemyFx::spawn(FX, fxposition->position(), eng::Quat::identity(), kFxLife, gameObject(), "FX");
  else warnMissing("fxposition (no freeze effect; the player stays where he is)");
  // Fetched anew, since the player may have gone during the wait.
  if (::PlayerController* p = PlayerController.get()) {
    if (fxposition) {
      const eng::Vec3 to = fxposition->position();
      // Only x and y are taken over; the player keeps his own z and so his depth in the scene.
      p->transform().setPosition({to.x, to.y, p->transform().position().z});
    }
    p->stop = false;
  }
  if (::_GameController* gc = _GameController.get()) {
    // With 3 points left this leaves 2 and dano knocks the player down; with 1 left none remains
    // and dano takes the death branch.
    gc->HpMin = playerHurt::lessLife(gc->HpMin, kLifeTaken);
    playerHurt::redrawHearts(*gc);
  }
  dano();
  // With the default sleep of 0.7 the enemy is back 0.7 + 1.1 = 1.8 s after the catch.
  co_await eng::wait(kRecovery);

  if (EnemyDamage) EnemyDamage->setEnabled(true);
  setGrabCollider(true);
  if (inimigoAnimation) inimigoAnimation->play("idle");
  setSound(0, false);
  setSound(1, false);
  if (EnemyDamage) EnemyDamage->imune = false;
}

// ---------------------------------------------------------------- the hurt

// The knock-down and the death branch of the player-hurt routine, without its hurt
// sound, shake or rumble; the death coins keep their sorting layer on either plane.
void mobGeloBalao::dano() {
  ::_GameController* gc = _GameController.get();
  ::PlayerController* p = PlayerController.get();
  if (!gc || !p) return warnMissing("the game controller or the player (no hurt)");
  if (gc->HpMin > 0) playerHurt::knockDown(*p, kKnockDownLift);
  else playerHurt::death(*p, *gc, false, randomRange);
}

// ---------------------------------------------------------------- helpers

void mobGeloBalao::ChangeLayer(int layer) {
  ::PlayerController* p = PlayerController.get();
  if (!p) return;
  eng::GameObject& player = p->gameObject();
  // Only direct children are matched by name, and each match is handled, not just the first. For
  // the cape the layer goes to its parts, one level down, not to the cape child itself.
  for (eng::GameObject* child : player.children()) {
    if (child->name == kShieldChild) child->setLayer(layer);
    if (child->name == kCapeChild)
      for (eng::GameObject* part : child->children()) part->setLayer(layer);
  }
  player.setLayer(layer);
}

void mobGeloBalao::setSound(size_t index, bool on) {
  // A list that is too short is treated like an empty entry: a warning and no sound, with the
  // catch going on.
  if (index < audios.size() && audios[index]) audios[index]->setActive(on);
  else warnMissing(index == 0 ? "audios[0] (the catch sound)" : "audios[1] (the freeze sound)");
}

void mobGeloBalao::setGrabCollider(bool on) {
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(on);
  else warnMissing("its box collider (the grab trigger)");
}

void mobGeloBalao::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("mobGeloBalao:", gameObject().serial(), ":", what),
                eng::str("mobGeloBalao on '", gameObject().name, "': missing ", what));
}
