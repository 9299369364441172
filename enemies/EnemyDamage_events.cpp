// EnemyDamage: the operations the enemy's clips call at their frames, and its sounds.
#include "core/AudioController.h"
#include "enemies/EnemyDamage.h"
#include "player/PlayerController.h"
#include "player/pickups.h"

namespace {
constexpr double kOrcGeloHidden = 1.0;  // seconds ObjIndividual[0] stays hidden
// Triggers a get-up clears, so nothing queued while lying plays once it stands.
constexpr const char* kGetUpResets[] = {"defende", "hitdown", "hit1", "hit2", "atacar"};
}  // namespace

void EnemyDamage::FxAttack() { AudioController::playEffect(sFX.get(), Fxattack); }

void EnemyDamage::audioprojetil() { AudioController::playEffect(sFX.get(), Fxprojetil); }

void EnemyDamage::FxEspada() {
  if (PlayerController) playOnPlayer(PlayerController->FxHitEspada, "FxEspada");
}

void EnemyDamage::FXsoco1() {
  if (PlayerController) playOnPlayer(PlayerController->FxHitSoco1, "FXsoco1");
}

void EnemyDamage::FXsoco2() {
  if (PlayerController) playOnPlayer(PlayerController->FxHitSoco2, "FXsoco2");
}

// The enemies' hit sounds play on the player's second effect source.
void EnemyDamage::playOnPlayer(const std::string& clip, const char* what) {
  if (!PlayerController->sFX2) return warnMissing(eng::str("the player's sFX2 (", what, " is silent)"));
  AudioController::playEffect(PlayerController->sFX2.get(), clip);
}

eng::Routine EnemyDamage::upin() {
  for (const char* t : kGetUpResets) resetTrigger(t);
  co_await eng::wait(upTime);
  if (inunerable) {
    liftUP();
    hitdown = false;
  }
}

void EnemyDamage::liftUP() {
  if (percVida > 0) setTrigger("up");
}

void EnemyDamage::invulOff() {
  inunerable = false;
  resetTrigger("balaoleave");
}

// The grab's release: the enemy falls free and the player is pushed back.
void EnemyDamage::balaoleave() {
  freeBody();
  ::PlayerController* p = PlayerController.get();
  if (p && p->playeranimation) p->playeranimation->setTrigger("empurrado");
  inunerable = true;
  grabActive = false;
  if (p) p->grabActive = false;
}

void EnemyDamage::balaohelp() {
  freeBody();
  invulOff();
  grabActive = false;
}

void EnemyDamage::destroi() { eng::destroy(&gameObject()); }

void EnemyDamage::destroiArmature() {
  if (!armatureComponent) return;
  eng::destroy(&armatureComponent->gameObject());
  if (enyrb) enyrb->setConstraints(eng::RigidbodyConstraints2D::FreezeAll);
}

void EnemyDamage::animacaoArmature() {
  if (!armatureComponent || !enyanimator) return;
  m_CurrentClipInfo = enyanimator->currentClipName();
  armatureComponent->play(m_CurrentClipInfo, 1);
}

void EnemyDamage::orcgelo() {
  stopRoutine("orcgelobalao");
  startRoutine("orcgelobalao");
}

eng::Routine EnemyDamage::orcgelobalao() {
  const eng::Ref<eng::GameObject>* entry = pickups::entryOf(ObjIndividual, 0, gameObject().name, "ObjIndividual");
  const eng::Ref<eng::GameObject> hidden = entry ? *entry : nullptr;
  if (hidden) hidden->setActive(false);
  co_await eng::wait(kOrcGeloHidden);
  if (hidden) hidden->setActive(true);
}
