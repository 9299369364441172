/*
 * Physics steps drive the strikes: trigger contacts only record whether the player is inside, and
 * fixedUpdate counts the pause down, reloads it and starts the dash and the shot as two separate
 * routines. Each routine waits first and checks its scene references afterwards, because the enemy
 * may have died or lost a part in the meantime. Both take their direction from Obj's horizontal
 * scale at that moment, not at the strike. A missing reference skips the dash or the shot and
 * warns once.
 */
#include "enemies/mobAttack.h"

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyDamageVoador.h"

namespace {
constexpr float kPauseStep = 0.01f;     // taken off the pause each physics step
constexpr float kPauseOnEnable = 0.2f;  // the pause a freshly enabled zone waits
constexpr double kDashTail = 0.5;       // the dash routine's last wait
constexpr const char* kPlayerTag = "Player";

// The life of the damage receiver on `enemy`; false when it carries none.
bool receiverLife(const eng::GameObject& enemy, float& life) {
  // EnemyDamage is looked up first, so its life counts if the object carries both receivers.
  // Without either, `life` is left untouched.
  if (auto* d = enemy.getComponent<EnemyDamage>()) {
    life = d->life;
    return true;
  }
  if (auto* v = enemy.getComponent<EnemyDamageVoador>()) {
    life = v->life;
    return true;
  }
  return false;
}
}  // namespace

ENG_REFLECT(mobAttack) {
  using M = mobAttack;
  r.field("playerNoAlvo", &M::playerNoAlvo);
  r.field("Obj", &M::Obj);
  r.field("inimigoAnimation", &M::inimigoAnimation);
  r.field("reatacar", &M::reatacar);
  r.field("reatacartime", &M::reatacartime);
  r.field("projetilTime", &M::projetilTime);
  r.field("Projetil", &M::Projetil);
  r.field("visaoProjetil", &M::visaoProjetil);
  r.field("tempoParaDestruir", &M::tempoParaDestruir);
  r.field("dashAttack", &M::dashAttack);
  r.field("iniciarDashDepoisDe", &M::iniciarDashDepoisDe);
  r.field("dashforce", &M::dashforce);
  r.field("jumpForce", &M::jumpForce);
  r.field("enyRB", &M::enyRB);
  r.method("dash", &M::dash);
  r.method("projetil", &M::projetil);
}

void mobAttack::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
}

void mobAttack::onEnable() {
  stopAllRoutines();
  reatacartime = kPauseOnEnable;
}

void mobAttack::fixedUpdate() {
  // Only a positive pause is counted, so with nobody inside it comes to rest at or just below
  // zero, and a player who enters then is struck at the next step that finds the flag set.
  if (reatacartime > 0) reatacartime -= kPauseStep;
  if (reatacartime > 0 || !playerNoAlvo) return;
  reatacartime = reatacar;
  if (inimigoAnimation) inimigoAnimation->setTrigger("atacar");
  eng::logDebug("inimigo atacando");
  if (dashAttack) startRoutine("dash");
  if (Projetil) startRoutine("projetil");
}

void mobAttack::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  playerNoAlvo = true;
  eng::logDebug("player no raio de ataque");
}

void mobAttack::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  playerNoAlvo = false;
  eng::logDebug("player no raio de ataque");
}

eng::Routine mobAttack::dash() {
  co_await eng::wait(iniciarDashDepoisDe);
  eng::logDebug("usou dash no ataque");
  if (!Obj) {
    warnMissing("Obj (the enemy's root; the dash has no facing)");
  } else if (!enyRB) {
    warnMissing("enyRB (the body the dash pushes)");
  } else {
    // With the default forces a scale of 1 gives (-5000, 0) and a scale of -1 gives (5000, 0). The
    // vertical part is the same both ways.
    enyRB->addForce({facing() == 1.0f ? -dashforce : dashforce, jumpForce});
  }
  co_await eng::wait(kDashTail);
}

eng::Routine mobAttack::projetil() {
  co_await eng::wait(projetilTime);
  if (!Obj) {
    warnMissing("Obj (the enemy's root; no shot)");
    co_return;
  }
  float life = 0;
  // Read after the wait, so an enemy killed between the strike and the shot does not fire.
  if (!receiverLife(*Obj, life)) {
    warnMissing("a damage receiver on Obj (no shot)");
    co_return;
  }
  if (life <= 0) co_return;  // a dead enemy does not shoot
  if (!Projetil) co_return;
  if (!visaoProjetil) {
    warnMissing("visaoProjetil (where the shot is made; no shot)");
    co_return;
  }
  eng::GameObject* shot = eng::instantiate(Projetil, visaoProjetil->position(), transform().localRotation());
  if (!shot) co_return;
  eng::destroy(shot, tempoParaDestruir);
  if (::_GameController* gc = _GameController.get()) gc->ObjetosTemporarios.emplace_back(shot);
  if (facing() != -1.0f) shot->sendMessage("espelha");
}

// The raw scale, not its sign: the callers compare it exactly with 1 or -1, so a root scaled to
// 1.5 matches neither.
float mobAttack::facing() const { return Obj ? Obj->transform().localScale().x : 0.0f; }

void mobAttack::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("mobAttack:", gameObject().serial(), ":", what),
                eng::str("mobAttack on '", gameObject().name, "': missing ", what));
}
