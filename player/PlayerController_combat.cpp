// The player's combat: the attack decision and combo, the super-dash charge and its
// release, the touch dash, kick and grab, and the operations the attack, dash, kick,
// grab and box-throw clips call at their frames.
#include "player/PlayerController.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "player/stopdash.h"
#include "world/effects/aura.h"

namespace {
constexpr float kMiniJumpForce = 200.0f;
constexpr float kDashForceAfterAttack = 3.0f;
constexpr float kSuperDashForce = 5.0f;
constexpr double kChargeTick = 0.1;     // how often a held attack checks its charge
constexpr double kDashWindUp = 0.5;     // from the dash trigger to the lightning
constexpr double kDashTail = 0.5;       // from the lightning to the routine's end
constexpr float kLightningLife = 1.0f;
constexpr float kDashSoundVolume = 0.5f;  // of the effect volume
}  // namespace

// ---- combat: input and animation-frame operations ----

void PlayerController::OnAttackPerformed(const eng::InputCallbackContext&) {
  if (!gameObject().activeInHierarchy()) return;
  startRoutine("delaydashpress");
  AttTouch();
}

// Releasing a full charge dashes; any release discards the charge. The game state is
// not asked: the charge itself only builds up during free play.
void PlayerController::OnAttackCanceled(const eng::InputCallbackContext&) {
  stopRoutine("delaydashpress");
  ::_GameController* g = gc();
  if (chargeReady() && !wallAhead() && speedAgua == 0 && !attacking && g && g->luvas)
    startRoutine("tronco");
  discardCharge();
}

void PlayerController::OnAgarraoPerformed(const eng::InputCallbackContext&) { agarrao(); }

void PlayerController::AttTouch() {
  if (escudo) return;
  if (eng::Animator* a = anim(); a && a->isCurrentState("attJump")) return;
  ataca();
}

void PlayerController::ataca() {
  if (dashactive || finalhit || knockAtivo || !gameplay() || stop) return;
  eng::Animator* a = anim();
  if (grabActive) {
    if (a) {
      a->setInteger("combobalao", hitbalao);
      a->setTrigger("hitgrab");
    }
    return;
  }
  if (slotEquipado) {
    slotEquipado->sendMessage("fire");
    return;
  }
  if (objeto) {
    if (!attacking) objeto->sendMessage("getpickup");
    return;
  }
  ::_GameController* g = gc();
  chutando = v < 0 && ground && !attacking && g && g->peito;
  if (chutando && speedAgua == 0) {
    if (a) a->setTrigger("kick");
    return;
  }
  if (!comboAtivo) combo = 0;
  soco = g && g->weaponEquped;
  if (a) {
    a->setBool("soco", soco);
    a->setInteger("combo", combo);
    a->setTrigger("attack");
  }
}

void PlayerController::chuta() {
  if (ground && !attacking)
    if (eng::Animator* a = anim()) a->setTrigger("kick");
}

void PlayerController::agarrao() {
  ::_GameController* g = gc();
  if (!ground || grabActive || slotEquipado || knockAtivo || !g || !g->colar) return;
  eng::Animator* a = anim();
  if ((a && a->isCurrentState("grab")) || esteira || !gameplay()) return;
  if (!stop && a) a->setTrigger("grab");
}

// ---- super dash ----

eng::Routine PlayerController::delaydashpress() {
  dashTime = eng::Time::time + dashTimeTotal;
  for (;;) {
    ::_GameController* g = gc();
    if (g && g->luvas && !knockAtivo) {
      eng::logDebug(dashTime, "/", eng::Time::time);
      if (chargeReady() && fxdash) fxdash->setActive(true);
    }
    co_await eng::wait(kChargeTick);
  }
}

void PlayerController::dashMobile() {
  ::_GameController* g = gc();
  if (!wallAhead() && speedAgua == 0 && !attacking && g && g->luvas && gameplay()) startRoutine("tronco");
  discardCharge();
}

eng::Routine PlayerController::tronco() {
  playEffect(audioDash, kDashSoundVolume);
  if (eng::Animator* a = anim()) a->setTrigger("superdash");
  co_await eng::wait(kDashWindUp);
  if (raioFX) {
    if (eng::GameObject* bolt = eng::instantiate(raioFX, transform().position(), transform().rotation(), &gameObject()))
      eng::destroy(bolt, kLightningLife);
  }
  co_await eng::wait(kDashTail);
}

// A deadline of 0 is no charge at all: others cancel a charge by zeroing it while the
// attack may still be held, and that must not leave a ready dash behind.
bool PlayerController::chargeReady() const { return dashTime > 0 && dashTime < eng::Time::time; }

bool PlayerController::wallAhead() const { return stopdash && stopdash->parede; }

void PlayerController::discardCharge() {
  dashTime = 0;
  if (fxdash) fxdash->setActive(false);
}

void PlayerController::addcombo() {
  if (combo < comboMaximo) ++combo;
}

void PlayerController::resetAtt() {
  if (eng::Animator* a = anim()) {
    a->resetTrigger("esquiva");
    a->resetTrigger("attack");
  }
}

void PlayerController::attEnd() {
  resetAtt();
  attacking = false;
  combo = 0;
  dashforce = kDashForceAfterAttack;
  comboAtivo = false;
  grabActive = false;
  if (eng::Animator* a = anim()) a->setBool("grabActive", true);
}

void PlayerController::minijump() {
  if (playerRb) playerRb->addForce({0, kMiniJumpForce});
}

void PlayerController::superdash() {
  dashforce = kSuperDashForce;
  if (playerRb) playerRb->setVelocity({0, 0});
  if (auraJump) auraJump->startRoutine("aura2");
}

// Remembers the state whose clip started the move (see lateUpdate).
void PlayerController::dashStart() {
  dashactive = true;
  eng::Animator* a = anim();
  dashState_ = a ? a->currentStateName() : std::string();
}

void PlayerController::dashEnd() {
  bombaAtiva = false;
  dashactive = false;
  dashState_.clear();
  if (playerRb) playerRb->setKinematic(false);
  if (auraJump) auraJump->stopRoutine("aura2");
}

void PlayerController::somespada() { playEffect(audioEspada); }
void PlayerController::somespada2() { playEffect(audioEspada2); }
void PlayerController::somcritico() { playEffect(audioCritico); }

void PlayerController::atira() {
  if (slotEquipado) slotEquipado->sendMessage("atira");
}
