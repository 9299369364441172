// InteligenciaArtificial: the attack moment, its dash and the shot, which the attack
// clip calls.
#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/InteligenciaArtificial.h"

// The attack start repeats its trigger every frame until this moment; the one it set
// after the clip had begun is dropped here, so that it does not start a second attack
// once this one ends.
void InteligenciaArtificial::att() {
  eng::logDebug("o mob atacou na classe ", classe);
  if (inimigoAnimation) inimigoAnimation->resetTrigger("atacar");
  if (inimigoRB) inimigoRB->setVelocityX(0);
  Estado = EnemyState::ATACOU;
  loopataque = true;
  reatacartime = reatacarEm;
  startRoutine("dashAttack");
}

// Towards the facing: left while `mirror` is set.
eng::Routine InteligenciaArtificial::dashAttack() {
  co_await eng::wait(dashTimeStart);
  if (inimigoRB) inimigoRB->setVelocity({mirror ? -dash : dash, pular});
}

// The projectile flies its own way at scale 1 and is told to turn at any other scale.
void InteligenciaArtificial::chamaprojetil() {
  if (!projetil) return;
  const eng::Vec3 from = at(projetilPosition, "projetilPosition (the shot starts at the enemy)");
  eng::GameObject* shot = eng::instantiate(projetil, from, transform().localRotation());
  if (!shot) return;
  eng::destroy(shot, TempoParaDestruir);
  if (EnemyDamage) EnemyDamage->audioprojetil();
  else warnMissing("its EnemyDamage (the shot is silent)");
  if (_GameController) _GameController->ObjetosTemporarios.emplace_back(shot);
  else warnMissing("the game controller (its shots are not cleared with the room)");
  if (x != 1) shot->sendMessage("espelha", eng::SendMode::Required);
}
