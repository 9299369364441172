// The sorceress's moves: the blast attack, the clip events, the summons, the burn fade
// and the teleports (near the player, to the far side, the ambush and the energy attack).
#include <cmath>

#include "enemies/Bullet.h"
#include "enemies/mulherchefe/mulherchefe.h"
#include "player/PlayerController.h"

namespace {
// Indices into objs. The numbers are part of the scene data's contract, so a new template needs a
// matching entry there.
enum Template : size_t { kBlast = 0, kTeleportFx = 1, kBlast2 = 2, kOrb = 3, kStones = 4, kBeast = 5, kFireball = 6 };
// Indices into posicoes. The values are written out because the list has a gap: 4 has no name
// here.
enum Point : size_t {
  kBlastAt = 0, kTeleportFxAt = 1, kBlast2At = 2, kFireballAt = 3,
  kBeastAt = 5, kDouble2At = 6, kStonesAt = 7, kDouble3At = 8, kTeleportUpAt = 9,
};
constexpr float kFireballLife = 3;
constexpr float kBlastLife = 2;
constexpr float kBeastLife = 7;
constexpr float kTeleportFxLife = 3;
constexpr float kStonesLife = 5;
constexpr float kBeastY = 18.517f;
constexpr float kArenaZ = -1.1f;
constexpr float kStonesZ = -1.13f;
constexpr float kEnergyFxX = 191.967f;
constexpr eng::Vec3 kOrbAt{192, 19.45f, 2.25f};
constexpr float kStonesX = 193.541f;
// The far side: the player left of the middle sends her right, else left.
constexpr float kArenaMiddle = 192;
constexpr float kFarRight = 194.02f;
constexpr float kFarLeft = 190;
constexpr double kFadeStep = 0.06;
constexpr float kFadeAmount = 0.1f;
constexpr double kGravityPause = 0.4;
constexpr float kFallGravity = 10;
constexpr double kEffectHeld = 0.5;   // the first teleport effect rides with her this long
constexpr double kVanishedFar = 1;    // far teleport: out of sight before she shows again
constexpr double kVanishedAmbush = 2;  // the ambush
// Waits between the steps of energiaaparece(). Summed from its start they give 0.5, 1.5, 1.8, 2.3,
// 5.3 and 7.3 s, so the orb made at 1.8 s is removed at 5.3 s after 3.5 s.
constexpr double kEnergyGaps[] = {0.5, 1, 0.3, 0.5, 3, 2};
}  // namespace

// ---------------------------------------------------------------- small helpers

float mulherchefe::burnAmount() const { return burn ? burn->burnAmount.value() : 0.0f; }

// The amount is stored as given, with no clamp; without a burn component nothing happens.
void mulherchefe::setBurn(float amount) {
  if (burn) burn->burnAmount = amount;
}

// A list that is too short and an empty entry both give null with one warning per index, so
// callers must test the result.
eng::Prefab* mulherchefe::tmpl(size_t i) const {
  eng::Prefab* p = i < objs.size() ? objs[i].get() : nullptr;
  if (!p) eng::warnOnce(eng::str("mulherchefe.objs", i), eng::str("mulherchefe: no objs[", i, "]; its move is skipped"));
  return p;
}

eng::Transform* mulherchefe::point(size_t i) const {
  eng::Transform* t = i < posicoes.size() ? posicoes[i].get() : nullptr;
  if (!t)
    eng::warnOnce(eng::str("mulherchefe.posicoes", i), eng::str("mulherchefe: no posicoes[", i, "]; its move is skipped"));
  return t;
}

// The copy takes her local rotation. A life of 0 or less sets no timed removal, which leaves the
// removal to the caller.
eng::GameObject* mulherchefe::make(size_t i, eng::Vec3 at, float life, bool attached) {
  eng::Prefab* p = tmpl(i);
  if (!p) return nullptr;
  eng::GameObject* go = eng::instantiate(*p, at, transform().localRotation());
  if (!go) return nullptr;
  if (attached) go->setParent(&gameObject());
  if (life > 0) eng::destroy(go, life);
  return go;
}

// When the point is missing, `at` keeps the caller's value and the result is false.
bool mulherchefe::effectPoint(eng::Vec3& at) const {
  eng::Transform* t = point(kTeleportFxAt);
  if (t) at = t->position();
  return t != nullptr;
}

eng::GameObject* mulherchefe::teleportEffect(eng::Vec3 at, bool attached) {
  return make(kTeleportFx, at, kTeleportFxLife, attached);
}

// ---------------------------------------------------------------- moves and clip events

void mulherchefe::att3() {
  // The turn comes before the burn test, so it happens even when the attack is then refused.
  flip2();
  // A burn above 0 means that the fade is under way, and no attack starts during it.
  if (burnAmount() > 0) return;
  suave = false;
  CurrentState = mulher::ATAQUE1;
  if (enyAnimation) enyAnimation->play("att3");
}

void mulherchefe::suavee() { suave = true; }

void mulherchefe::parado() {
  CurrentState = mulher::PARADO;
  if (rb) rb->setLinearDamping(10);
}

void mulherchefe::fireball() {
  eng::Transform* at = point(kFireballAt);
  if (!at) return;
  eng::GameObject* ball = make(kFireball, at->position(), kFireballLife);
  if (!ball || !mirror) return;
  // Taking the magnitude first makes the speed negative whatever sign the template carries: 5 and
  // -5 both become -5. Without mirror the template's own speed stays.
  if (auto* b = ball->getComponent<Bullet>()) b->Velocidade = -std::fabs(b->Velocidade);
}

void mulherchefe::spawnground() {
  if (eng::Transform* at = point(kBlastAt)) make(kBlast, at->position(), kBlastLife);
}

void mulherchefe::spawnground2() {
  if (eng::Transform* at = point(kBlast2At)) make(kBlast2, at->position(), kBlastLife);
}

// Gravity comes back as the fixed scale 10, not as the scale she had before the pause.
eng::Routine mulherchefe::gravidade() {
  if (rb) rb->setGravityScale(0);
  co_await eng::wait(kGravityPause);
  if (rb) rb->setGravityScale(kFallGravity);
}

void mulherchefe::chamapantera() {
  eng::Transform* at = point(kBeastAt);
  if (!at) return;
  // The point gives the x alone; height and depth are fixed.
  make(kBeast, {at->position().x, kBeastY, kArenaZ}, kBeastLife);
}

// ---------------------------------------------------------------- teleports

eng::Routine mulherchefe::fxteleporte() {
  co_await eng::wait(kFadeStep);
  if (burnAmount() < 1) {
    startRoutine("fxteleporte");
    setBurn(burnAmount() + kFadeAmount);
  }
}

// Takes x from the player and y from the point, and keeps her own z. If either is missing she
// stays put, and the calling routine still goes on.
void mulherchefe::teleport() {
  eng::Transform* above = point(kDouble3At);
  if (!above || !PlayerController) return;
  const eng::Vec3 at = transform().position();
  transform().setPosition({PlayerController->transform().position().x, above->position().y, at.z});
}

void mulherchefe::afasta() {
  eng::Transform* up = point(kTeleportUpAt);
  if (!up) return;  // she stays where she is
  // With the player at 191 she goes to 194.02 and mirror is set. At exactly 192, or with no
  // player, she goes to 190 and mirror is cleared.
  const bool playerLeft = PlayerController && PlayerController->transform().position().x < kArenaMiddle;
  const eng::Vec3 at = transform().position();
  transform().setPosition({playerLeft ? kFarRight : kFarLeft, up->position().y, at.z});
  mirror = playerLeft;
  face();
}

// Starts two routines side by side, one for the fade and one for the timing of the move. The burn
// is zeroed first so that the fade runs its full length.
void mulherchefe::fxteleport() {
  suave = false;
  setBurn(0);
  startRoutine("fxteleporte");
  startRoutine("spaweffect");
}

void mulherchefe::energia() {
  suave = false;
  setBurn(0);
  startRoutine("fxteleporte");
  startRoutine("energiaaparece");
}

// The ambush: she fades, and shows again right above the player.
eng::Routine mulherchefe::spaweffect() {
  eng::Vec3 fxAt = transform().position();
  const bool hasPoint = effectPoint(fxAt);
  // The effect lives 3 s and is last touched after 0.5 + 2 = 2.5 s, within its life. It is still
  // tested after each wait, since something else may have removed it.
  eng::Ref<eng::GameObject> first = hasPoint ? teleportEffect(fxAt, true) : nullptr;
  co_await eng::wait(kEffectHeld);
  // Once released from her, it no longer follows when she is moved.
  if (first) first->setParent(nullptr);
  co_await eng::wait(kVanishedAmbush);
  teleport();
  if (enyAnimation) enyAnimation->play("att2");
  setBurn(0);
  // The point is read again because the position taken before the teleport may be out of date.
  if (effectPoint(fxAt)) teleportEffect(fxAt, false);
  if (first) first->setParent(&gameObject());
  CurrentState = mulher::PARADO;
}

// Starts its own fade, unlike spaweffect() and energiaaparece(), which rely on fxteleport() and
// energia() for it. suave stays off until she has reappeared.
eng::Routine mulherchefe::teleportafasta() {
  suave = false;
  setBurn(0);
  startRoutine("fxteleporte");
  eng::Vec3 fxAt = transform().position();
  eng::Ref<eng::GameObject> first = effectPoint(fxAt) ? teleportEffect(fxAt, true) : nullptr;
  co_await eng::wait(kEffectHeld);
  if (first) first->setParent(nullptr);
  co_await eng::wait(kVanishedFar);
  afasta();
  if (enyAnimation) enyAnimation->play("idle");
  setBurn(0);
  if (effectPoint(fxAt)) teleportEffect(fxAt, false);
  if (first) first->setParent(&gameObject());
  CurrentState = mulher::PARADO;
  suave = true;
}

// The energy attack: out of sight, the orb, the stones and the beast, then she strikes
// from above the player. She can be hit all along (no invulnerability left).
eng::Routine mulherchefe::energiaaparece() {
  imune = -1;
  eng::Vec3 fxAt = transform().position();
  eng::Ref<eng::GameObject> first = effectPoint(fxAt) ? teleportEffect(fxAt, true) : nullptr;
  co_await eng::wait(kEnergyGaps[0]);

  if (first) first->setParent(nullptr);
  co_await eng::wait(kEnergyGaps[1]);

  if (eng::Transform* p = point(kDouble2At)) teleportEffect({kEnergyFxX, p->position().y, kArenaZ}, true);
  co_await eng::wait(kEnergyGaps[2]);

  // A life of 0 means no timer: the orb is kept in orb_ so that the later step can remove it when
  // the beast comes.
  orb_ = make(kOrb, kOrbAt, 0);
  co_await eng::wait(kEnergyGaps[3]);

  if (eng::Transform* p = point(kStonesAt)) make(kStones, {kStonesX, p->position().y, kStonesZ}, kStonesLife);
  co_await eng::wait(kEnergyGaps[4]);

  chamapantera();
  if (eng::Transform* p = point(kDouble3At)) teleportEffect({kEnergyFxX, p->position().y, kArenaZ}, true);
  if (orb_) eng::destroy(orb_.get());
  co_await eng::wait(kEnergyGaps[5]);

  // The burn has been full for seconds by now, so she is moved first and shown by setBurn(0)
  // afterwards.
  teleport();
  if (enyAnimation) enyAnimation->play("att2");
  setBurn(0);
  if (effectPoint(fxAt)) teleportEffect(fxAt, true);
}
