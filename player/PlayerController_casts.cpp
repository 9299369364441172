// The player's skill casts: the boomerang, the archer pet, the gift box and its
// trampoline, the bomb roll and the bombs it drops.
//
// The boomerang flies on its projectile mover (Bullet).
#include <cmath>
#include <string_view>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/Bullet.h"
#include "player/PlayerController.h"
#include "player/trampolim.h"
#include "world/effects/rotate.h"

namespace {
constexpr float kManaPerCast = 1;
constexpr double kCastTail = 0.5;        // every cast ends with this wait
constexpr double kBoomerangTurn = 0.9;   // flight time before it heads back
constexpr float kPetHeight = 2.0f;       // above the player
constexpr float kTrampolineHeight = 0.4f;  // above the gift box
constexpr float kCastSoundVolume = 0.5f;   // of the effect volume
constexpr const char* kHomeTag = "Player";  // what the boomerang flies back to
// The projectile speed and the spin of a boomerang, each changed by f.
void turnBoomerang(eng::GameObject& b, float (*f)(float)) {
  if (auto* mover = b.getComponent<Bullet>()) mover->Velocidade = f(mover->Velocidade);
  if (auto* spin = b.getComponentInChildren<rotate>(true)) spin->Velocidade = f(spin->Velocidade);
}

float negated(float v) { return -v; }
float magnitude(float v) { return std::fabs(v); }
}  // namespace

// ---- paying and spawning ----

// One mana point for a cast that acts; with none left the cast does nothing at all.
bool PlayerController::payMana(const char* skill) {
  ::_GameController* g = gc();
  if (!g) return false;
  if (g->Mpmin <= 0) {
    eng::logDebug("PlayerController: no mana for '", skill, "'");
    return false;
  }
  g->Mpmin -= kManaPerCast;
  g->updateMana();
  return true;
}

eng::GameObject* PlayerController::spawn(const eng::Ref<eng::Prefab>& original, const char* what, eng::Vec3 at) {
  if (!original) {
    warnMissing(what);
    return nullptr;
  }
  return eng::instantiate(original, at, transform().rotation());
}

// ---- the casts ----

eng::Routine PlayerController::bumerangue() {
  if (!Bumerangue) {
    warnMissing("Bumerangue (the boomerang template)");
    co_return;
  }
  if (!payMana("bumerangue")) co_return;
  eng::Ref<eng::GameObject> boomerang = spawn(Bumerangue, "Bumerangue", transform().position());
  if (boomerang && x < 1) {
    eng::Vec3 s = boomerang->transform().localScale();
    boomerang->transform().setLocalScale({x, s.y, s.z});
    turnBoomerang(*boomerang, negated);
  }
  co_await eng::wait(kBoomerangTurn);
  // Gone already (it hit something, or its time ran out): nothing to send back.
  if (boomerang) {
    if (auto* mover = boomerang->getComponent<Bullet>()) mover->NomeDaTag = kHomeTag;
    turnBoomerang(*boomerang, magnitude);
  }
  co_await eng::wait(kCastTail);
}

eng::Routine PlayerController::bat() {
  if (petarcotemp) co_return;  // one pet at a time, and nothing paid for a second
  if (!petArco) {
    warnMissing("petArco (the archer pet template)");
    co_return;
  }
  if (!payMana("bat")) co_return;
  playEffect(audioDash, kCastSoundVolume);
  petarcotemp = spawn(petArco, "petArco", transform().position() + eng::Vec3{0, kPetHeight, 0});
  if (petarcotemp) {
    eng::Vec3 s = petarcotemp->transform().localScale();
    petarcotemp->transform().setLocalScale({x, s.y, s.z});
  }
  co_await eng::wait(kCastTail);
}

eng::Routine PlayerController::pig() {
  if (!trampolimPresente) {
    warnMissing("trampolimPresente (the gift box template)");
    co_return;
  }
  if (!payMana("pig")) co_return;
  if (trampolimPresenteTemp) eng::destroy(trampolimPresenteTemp);
  if (trampolimTemp) {
    if (auto* t = trampolimTemp->getComponent<::trampolim>(); t && t->porco) eng::destroy(t->porco);
    eng::destroy(trampolimTemp);
  }
  trampolimPresenteTemp = spawn(trampolimPresente, "trampolimPresente", transform().position());
  co_await eng::wait(kCastTail);
}

// Started by the gift box as it opens; without a box there is nowhere to put it.
eng::Routine PlayerController::trampolim2() {
  if (!trampolimPresenteTemp) {
    eng::logDebug("PlayerController: no gift box for the trampoline");
    co_return;
  }
  playEffect(audioDash, kCastSoundVolume);
  const eng::Vec3 at = trampolimPresenteTemp->transform().position() + eng::Vec3{0, kTrampolineHeight, 0};
  trampolimTemp = spawn(trampolimObj, "trampolimObj (the trampoline template)", at);
  if (trampolimTemp) trampolimTemp->transform().setLocalScale({transform().localScale().x, 1, 1});
  co_await eng::wait(kCastTail);
}

// The bomb skill is a roll that drops bombs, so it asks what a roll asks of the hands.
eng::Routine PlayerController::bomba() {
  if (!ground || attacking || grabActive || slotEquipado) co_return;
  if (!bombaObj) {
    warnMissing("bombaObj (the bomb template)");
    co_return;
  }
  if (!payMana("bomba")) co_return;
  bombaAtiva = true;
  if (eng::Animator* a = anim()) a->setTrigger("esquiva");
  co_await eng::wait(kCastTail);
}

// At frames of the roll clip; only a roll the bomb cast started drops anything.
void PlayerController::inBomba() {
  if (bombaAtiva && bombaObj) eng::instantiate(bombaObj, transform().position(), transform().rotation());
}
