// The sorceress takes a hit: the gate, the damage, the flinch and the teleport away,
// and her defeat.
#include <algorithm>

#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "enemies/mulherchefe/mulherchefe.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr int kPlayerAttackLayer = 9;
constexpr const char* kArcherArrow = "arrowskill(Clone)";
constexpr float kHitImmunity = 2;
constexpr size_t kHitFx = 7;
constexpr size_t kHitFxAt = 4;
constexpr float kHitFxLife = 2;
constexpr float kPopupLife = 0.6f;
constexpr float kPushBack = 50;
constexpr float kPushUp = 100;
constexpr float kHitShake = 0.05f;
constexpr double kBeforeTeleport = 0.5;
constexpr double kEffectHeld = 0.5;
constexpr float kLanding = 10;  // gravity scale and damping after the hit's teleport
constexpr float kRemovalDelay = 3;
}  // namespace

void mulherchefe::onTriggerEnter2D(eng::Collider2D& other) {
  if (other.gameObject().layer() != kPlayerAttackLayer) return;
  // Only the start of a contact is tested, so a blow that begins during immunity or in the air
  // does not count later, even if it still touches her when these conditions end.
  if (burnAmount() != 0 || imune > 0 || !ground) return;
  if (other.gameObject().name == kArcherArrow) return;
  // Once beaten she only waits for her removal.
  if (vida <= 0) return;
  takeHit(other);
}

void mulherchefe::takeHit(eng::Collider2D& other) {
  if (AudioSource) AudioSource->play();
  imune = kHitImmunity;
  if (enyAnimation) enyAnimation->play("hit");
  // Undoes the heavy gravity and damping of an earlier hit's teleport, so that the push below can
  // lift her.
  if (rb) {
    rb->setVelocity({0, 0});
    rb->setGravityScale(1);
    rb->setLinearDamping(0);
  }

  // Stays 0 without a game controller: she still flinches and teleports but loses no life.
  int roll = 0;
  if (_GameController) {
    const playerHurt::RandomRange r = randomRange ? randomRange : playerHurt::processRandom();
    // The upper bound is excluded: 5 and 8 give 5, 6 or 7.
    roll = r(_GameController->danoMinimoStatus, _GameController->danoMaximoStatus);
    // Taking away a negative amount adds it: a roll of 6 with INT 4 becomes 10.
    if (other.gameObject().getComponent<classeSkill>()) roll = playerHurt::lessLife(roll, -_GameController->INT);
  }
  danotomado = roll;
  vida = playerHurt::lessLife(vida, roll);

  if (eng::Transform* at = point(kHitFxAt)) make(kHitFx, at->position(), kHitFxLife);
  startRoutine("shake");
  startRoutine("teleportdamage");
  if (txtPosition)
    enemyFx::popup(danoTxt, txtPosition->position(), transform().localRotation(), kPopupLife,
                   enemyFx::wholeNumber(danotomado), gameObject(), "danoTxt");
  else
    eng::warnOnce("mulherchefe.txtPosition", "mulherchefe: no txtPosition; her damage popups are skipped");

  if (rb) {
    const bool playerRight = transform().position().x < playerX();
    rb->addForce({playerRight ? -kPushBack : kPushBack, kPushUp}, eng::ForceMode2D::Force);
  }
  flip2();
  // Last, because defeat stops all her routines, including the teleportdamage started above, which
  // is still in its first wait. A beaten sorceress therefore stays where she fell.
  if (vida <= 0) defeat();
}

eng::Routine mulherchefe::shake() {
  if (CameraShake) CameraShake->hitShake(kHitShake);
  co_return;
}

eng::Routine mulherchefe::teleportdamage() {
  // Leaves time for the flinch and the push before the teleport begins.
  co_await eng::wait(kBeforeTeleport);
  suave = false;
  setBurn(0);
  startRoutine("fxteleporte");
  eng::Vec3 fxAt = transform().position();
  eng::Ref<eng::GameObject> first = effectPoint(fxAt) ? teleportEffect(fxAt, true) : nullptr;
  co_await eng::wait(kEffectHeld);
  // Detached so that her move does not carry the first effect along; it is attached again once she
  // has arrived.
  if (first) first->setParent(nullptr);
  afasta();
  // Stopping the fade partway could leave some burn showing, so it is set to 0 after the stop. Any
  // burn left would block both new hits and her close attacks.
  stopRoutine("fxteleporte");
  setBurn(0);
  if (effectPoint(fxAt)) teleportEffect(fxAt, false);
  if (first) first->setParent(&gameObject());
  if (rb) {
    rb->setGravityScale(kLanding);
    rb->setLinearDamping(kLanding);
  }
  // Lets a turn that waits on suave go on from the far side; the hit has not ended that turn.
  suave = true;
  CurrentState = mulher::FUGINDO;
}

void mulherchefe::defeat() {
  AchievementController::call(&AchievementController::A_Marionetista);
  // Also ends the running turn, so no later phase check can start another one during the ending.
  stopAllRoutines();
  reportPhase("final");
  if (_GameController) {
    _GameController->CurrentState = GameState::CUTSCENE;
    _GameController->startRoutine("final");
  } else {
    eng::warnOnce("mulherchefe.final", "mulherchefe: no game controller to start the ending");
  }
  eng::destroy(&gameObject(), kRemovalDelay);
}

namespace {
std::vector<std::string> fightRecordList;
eng::StaticReset resetFightRecord([] { fightRecordList.clear(); });
}  // namespace

const std::vector<std::string>& mulherchefe::fightRecord() { return fightRecordList; }

void mulherchefe::reportPhase(const char* name) {
  // Compared by content, so a turn that repeats is listed once, at the place where it first came.
  if (std::find(fightRecordList.begin(), fightRecordList.end(), name) == fightRecordList.end())
    fightRecordList.emplace_back(name);
}
