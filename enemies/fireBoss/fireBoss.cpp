/*
 * Drives a boss by two loops that meet in a few shared fields. Timed routines choose the attacks:
 * lifecheck picks a combat routine, step starts one attack by name and waits for suave, and the
 * attack usually sets CurrentState. The physics step reads CurrentState in chase and moves the
 * body; for segue it is chase, not the routine, that raises suave. A counted hit cuts across both:
 * it resets the state, stops the attacks listed in kAttacks and later raises suave itself, while
 * the combat routine stays alive and goes on to its next step.
 */
#include "enemies/fireBoss/fireBoss.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "engine/platform/random.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kShakeObject = "shake_att";
constexpr const char* kArrowSkill = "arrowskill(Clone)";
constexpr int kHitLayer = 9;
constexpr float kProbeRadius = 0.06f;

// Phase thresholds of the life.
constexpr float kCombat1Above = 112;
constexpr float kCombat2Above = 75;
constexpr float kCombat3Above = 37;

// Heights of the arena: the top of the leap, the meteor's start and the floor.
constexpr float kLeapHeight = -18.65f;
constexpr float kMeteorHeight = -17.0f;
constexpr float kMeteorZ = -1.2f;
constexpr float kFloorHeight = -20.04f;

// Motion.
constexpr float kChaseDamping = 2;
constexpr float kLeapShare = 0.07f;  // of the distance left, per physics step
constexpr float kDiveGravity = 3;
constexpr float kDiveFall = 6;       // units per second down
constexpr float kDiveHoming = 9;     // units per second toward the player
constexpr float kHomingStops = 0.3f;  // within this of the player's x
constexpr float kWalkDrift = 2;
constexpr eng::Vec2 kJumpForce{0, 250};

// Sounds: SoundFX entries.
constexpr int kHitSound = 15;
constexpr int kCloseAttackSound = 16;

// Hits.
constexpr float kFlashTime = 0.4f;
// Each flash takes 0.05 off piscaTime but lasts 0.15 s, so piscaTime is a count of flashes rather
// than seconds: 0.4 stands for eight of them, or 1.2 s.
constexpr float kFlashStep = 0.05f;
constexpr double kFlashOn = 0.1;
constexpr double kFlashOff = 0.05;
constexpr double kFlashDelay = 0.5;
constexpr double kReleaseDelay = 1;  // the waiting combat routine goes on this long after a hit
constexpr double kHitEffectLife = 2;
constexpr float kKept = -1;  // the meteor goes when it reaches the floor
constexpr double kPopupLife = 1;
constexpr float kHitShake = 0.05f;
constexpr float kKnockDamping = 2;
constexpr eng::Vec2 kKnockForce{50, 100};  // away from the player

constexpr const char* kAttacks[] = {"segue", "jumptiro", "tiros", "firedown"};
}  // namespace

// startRoutine and stopRoutine address the routines by these strings, so a method renamed here
// must be renamed at its callers too; step, chase and counted are called directly and need no
// entry.
ENG_REFLECT(fireBoss) {
  using F = fireBoss;
  r.field("id", &F::id);
  r.field("vida", &F::vida);
  r.field("danotomado", &F::danotomado);
  r.field("fxhit", &F::fxhit);
  r.field("hitposition", &F::hitposition);
  r.field("danoTxt", &F::danoTxt);
  r.field("flashFx", &F::flashFx);
  r.field("burnFx", &F::burnFx);
  r.field("piscaTime", &F::piscaTime);
  r.field("CurrentState", &F::CurrentState);
  r.field("rb", &F::rb);
  r.field("bossAnimation", &F::bossAnimation);
  r.field("speed", &F::speed);
  r.field("ranger", &F::ranger);
  r.field("mirror", &F::mirror);
  r.field("attcolider", &F::attcolider);
  r.field("userDirection", &F::userDirection);
  r.field("userDirectionDown", &F::userDirectionDown);
  r.field("ground", &F::ground);
  r.field("groundCheck", &F::groundCheck);
  r.field("wathIsGround", &F::wathIsGround);
  r.field("playerTempX", &F::playerTempX);
  r.field("fxexplosao", &F::fxexplosao);
  r.field("suave", &F::suave);
  r.field("cometaobj", &F::cometaobj);
  r.field("death", &F::death);
  r.field("skill", &F::skill);
  r.field("chamas", &F::chamas);

  r.method("lifecheck", &F::lifecheck);
  r.method("flipcheck", &F::flipcheck);
  r.method("flip", &F::flip);
  r.method("combat1", &F::combat1);
  r.method("combat2", &F::combat2);
  r.method("combat3", &F::combat3);
  r.method("combat4", &F::combat4);
  r.method("segue", &F::segue);
  r.method("tiros", &F::tiros);
  r.method("jumptiro", &F::jumptiro);
  r.method("cometa", &F::cometa);
  r.method("firedown", &F::firedown);
  r.method("suavedelay", &F::suavedelay);
  r.method("pisca2", &F::pisca2);
  r.method("pisca", &F::pisca);
  r.method("shake", &F::shake);
}

fireBoss::fireBoss() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

// Fetches the shared objects and faces the player once, so that mirror and userDirection agree
// with his side from the outset. It starts no combat: the fight begins with a call of lifecheck
// from outside this class.
void fireBoss::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!rb) rb = gameObject().getComponent<eng::Rigidbody2D>();
  if (eng::GameObject* s = eng::rt().find(kShakeObject)) CameraShake = s->getComponent<::CameraShake>();
  if (PlayerController) flipcheck();
  else warn("the player (the boss neither turns nor follows)");
}

// ---------------------------------------------------------------- the physics step

void fireBoss::fixedUpdate() {
  if (groundCheck) {
    ground = eng::Physics2D::overlapCircle(groundCheck->position().xy(), kProbeRadius, wathIsGround) != nullptr;
  } else {
    ground = false;
    warn("groundCheck (never on the ground)");
  }
  eng::Animator* a = bossAnimation.get();
  if (!a) return;
  a->setBool("ground", ground);
  a->setBool("suave", suave);
  if (!hurt()) chase(eng::Time::fixedDeltaTime);
  // Runs after chase and therefore overrides the horizontal speed chase has just set.
  if (a->isCurrentState("walk_fire") && rb) rb->setVelocityX(mirror ? -kWalkDrift : kWalkDrift);
}

// Moves the boss in three of the states; PARADO and DASHATTACK return at once and leave the body
// to physics. SEGUINDO steers by velocity, while JUMP and DOWN write the position directly.
void fireBoss::chase(float dt) {
  if (CurrentState != estado::SEGUINDO && CurrentState != estado::JUMP && CurrentState != estado::DOWN) return;
  ::PlayerController* p = PlayerController.get();
  if (!p) return warn("the player (the boss neither turns nor follows)");
  const eng::Vec3 me = transform().position();
  const eng::Vec3 him = p->transform().position();
  if (CurrentState == estado::SEGUINDO) {
    if (rb) rb->setLinearDamping(kChaseDamping);
    // ranger makes a band around the player in which no turn happens: with ranger 1 and the player
    // at x 10, the boss runs right below 9, left above 11 and keeps its direction between.
    if (me.x < him.x - ranger) {
      if (rb) rb->setVelocityX(std::fabs(speed));
      mirror = false;
      flip();
      play("dash_bossFire");
    } else if (me.x > him.x + ranger) {
      if (rb) rb->setVelocityX(-std::fabs(speed));
      mirror = true;
      flip();
      play("dash_bossFire");
    }  // within reach the velocity is left as it is: the boss slides on
    // Tested after the steering, so contact wins over the run clip just played. Raising suave at
    // once means the combat routine's rest is counted from the start of the blow, not its end.
    if (attcolider) {
      CurrentState = estado::DASHATTACK;
      play("att_bossFire");
      suave = true;
      effect(kCloseAttackSound);
    }
  } else if (CurrentState == estado::JUMP) {
    const eng::Vec3 target{playerTempX, kLeapHeight, him.z};
    // Covers 7% of the remaining way per step, fast at first and then ever slower: a gap of 10
    // becomes 9.3, then 8.65. The x aimed at is the one firedown stored, so the leap does not
    // follow a player who moves on.
    transform().setPosition(me + (target - me) * kLeapShare);
    if (rb) rb->setGravityScale(0);
  } else if (!ground) {
    if (rb) rb->setGravityScale(kDiveGravity);
    eng::Vec2 d = userDirectionDown * (kDiveFall * dt);
    // The direction was fixed by the flipcheck just before the dive and is not turned in flight.
    // With dt 0.02 a step goes 0.18 across and 0.12 down; near the player's x the sideways part is
    // dropped.
    if (std::fabs(me.x - him.x) > kHomingStops) d += userDirection * (kDiveHoming * dt);
    transform().setPosition({me.x + d.x, me.y + d.y, me.z});
  }
}

bool fireBoss::hurt() const {
  return bossAnimation && (bossAnimation->isCurrentState("hit_bossFire") || bossAnimation->isCurrentState("hitend_bossFire"));
}

// ---------------------------------------------------------------- the phases

void fireBoss::lifecheck() {
  // Each combat routine calls this at its end, so life lost midway changes the phase only when the
  // current routine is through. At 0 or below no branch matches and the chain ends.
  if (vida > kCombat1Above) {
    startRoutine("combat1");
  } else if (vida > kCombat2Above) {
    startRoutine("combat2");
  } else if (vida > kCombat3Above) {
    startRoutine("combat3");
  } else if (vida > 0) {
    if (chamas) chamas->setActive(true);
    else warn("chamas (the last phase burns without flames)");
    startRoutine("combat4");
  }
}

// One step of a combat routine: the attack, the wait for it to be over, the rest.
eng::Routine fireBoss::step(const char* attack, double pause) {
  // The attack clears suave as its first act, so a true left over from the previous attack does
  // not end this wait early.
  startRoutine(attack);
  co_await eng::waitUntil([this] { return suave; });
  co_await eng::wait(pause);
}

eng::Routine fireBoss::combat1() {
  co_await step("segue", 1);
  co_await step("segue", 1);
  co_await step("segue", 1);
  co_await step("tiros", 1);
  lifecheck();
}

eng::Routine fireBoss::combat2() {
  co_await step("tiros", 0.5);
  co_await step("jumptiro", 1);
  co_await step("segue", 1);
  co_await step("tiros", 0.5);
  co_await step("tiros", 0.5);
  lifecheck();
}

eng::Routine fireBoss::combat3() {
  co_await step("tiros", 0.5);
  co_await step("cometa", 1);
  co_await step("segue", 1);
  co_await step("segue", 1);
  co_await step("cometa", 1);
  // Not a step: the last chase gets a flat 2 s whether or not it reaches the player, so it cannot
  // hold up the phase check.
  startRoutine("segue");
  co_await eng::wait(2);
  lifecheck();
}

eng::Routine fireBoss::combat4() {
  co_await step("firedown", 0.5);
  co_await step("tiros", 0.5);
  co_await step("segue", 0.5);
  co_await step("segue", 0.5);
  co_await step("segue", 0.8);
  co_await step("firedown", 0.8);
  startRoutine("segue");
  co_await eng::wait(2);
  lifecheck();
}

// ---------------------------------------------------------------- the attacks

eng::Routine fireBoss::segue() {
  // suave stays false when this routine ends; chase raises it on contact, or suavedelay after a
  // hit.
  suave = false;
  CurrentState = estado::SEGUINDO;
  co_await eng::wait(0.5);
}

eng::Routine fireBoss::tiros() {
  suave = false;
  // A hurt boss skips the shot but still spends the second and raises suave, so the combat routine
  // keeps its beat.
  if (!hurt()) {
    flipcheck();
    CurrentState = estado::DASHATTACK;
    if (bossAnimation) bossAnimation->setTrigger("tiro");
  }
  co_await eng::wait(1);
  suave = true;
}

eng::Routine fireBoss::jumptiro() {
  suave = false;
  CurrentState = estado::DASHATTACK;
  flipcheck();
  play("jump_bossFire2");
  co_await eng::wait(0.1);
  if (rb) {
    rb->setLinearDamping(kChaseDamping);
    rb->addForce(kJumpForce);
  }
  co_await eng::wait(0.1);
  play("tiros_bossFire");
  co_await eng::wait(1);
  suave = true;
}

eng::Routine fireBoss::cometa() {
  suave = false;
  flipcheck();
  CurrentState = estado::DASHATTACK;
  play("cometa_bossFire");
  if (PlayerController) {
    const float x = PlayerController->transform().position().x;
    enemyFx::spawn(cometaobj, {x, kMeteorHeight, kMeteorZ}, transform().rotation(), kKept, gameObject(), "cometaobj");
  }
  co_await eng::wait(1);
  suave = true;
}

// The player's x is taken at 0.3 s, the leap runs from there to 0.9 s, then the dive starts, and
// the blast appears at 1.0 s.
eng::Routine fireBoss::firedown() {
  suave = false;
  flipcheck();
  play("jump_bossFire");
  co_await eng::wait(0.3);
  if (PlayerController) playerTempX = PlayerController->transform().position().x;
  CurrentState = estado::JUMP;
  co_await eng::wait(0.4);
  play("down_bossFire");
  co_await eng::wait(0.2);
  // The player may have passed beneath during the leap, and the dive takes its sideways direction
  // from this call.
  flipcheck();
  CurrentState = estado::DOWN;
  co_await eng::wait(0.1);
  const eng::Vec3 me = transform().position();
  enemyFx::spawn(fxexplosao, {me.x, kFloorHeight, me.z}, eng::Quat::identity(), kHitEffectLife, gameObject(),
                 "fxexplosao");
  suave = true;
}

void fireBoss::flipcheck() {
  if (PlayerController) mirror = transform().position().x > PlayerController->transform().position().x;
  else warn("the player (the boss neither turns nor follows)");
  userDirection = mirror ? eng::Vec2{-1, 0} : eng::Vec2{1, 0};
  flip();
}

void fireBoss::flip() {
  const eng::Vec3 s = transform().localScale();
  // Built from the absolute value, so repeated calls with the same mirror do not flip the boss
  // back: -1.5 stays -1.5.
  transform().setLocalScale({mirror ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
}

// ---------------------------------------------------------------- hits

void fireBoss::onTriggerEnter2D(eng::Collider2D& other) {
  const eng::GameObject& go = other.gameObject();
  // Noted before the hit tests, because touching the player matters to chase even when this
  // contact is no hit.
  if (go.compareTag("Player")) attcolider = true;
  if (go.layer() != kHitLayer || piscaTime > 0 || go.name == kArrowSkill) return;
  if (vida <= 0) return;  // beaten: later blows change nothing
  if (!_GameController) return warn("the game controller (no hit counts)");
  counted(other);
}

void fireBoss::onTriggerExit2D(eng::Collider2D&) { attcolider = false; }

void fireBoss::counted(eng::Collider2D& other) {
  ::_GameController& gc = *_GameController;
  // 1. The attack is broken off.
  effect(kHitSound);
  CurrentState = estado::PARADO;
  // Stopped so that their pending waits cannot raise suave later on. The 1.7 s of immunity outlast
  // the 1 s of suavedelay, so the releases of two hits do not overlap.
  for (const char* a : kAttacks) stopRoutine(a);
  suave = false;
  piscaTime = kFlashTime;
  startRoutine("pisca2");
  startRoutine("suavedelay");
  play("hit_bossFire");
  if (rb) {
    // A hit can land in the leap or the dive, where the gravity scale is 0 or 3; starting from
    // rest at scale 1 keeps the knock-back the same.
    rb->setVelocity({0, 0});
    rb->setGravityScale(1);
    rb->setLinearDamping(0);
  }
  // 2. The damage.
  skill = other.gameObject().getComponent<classeSkill>() != nullptr;
  // The upper bound is excluded: with 3 and 6 the roll is 3, 4 or 5. A skill hitter with INT 4
  // turns a 5 into 9, and life 115 becomes 106.
  int damage = randomRange(gc.danoMinimoStatus, gc.danoMaximoStatus);
  if (skill) damage += gc.INT;
  danotomado = damage;
  vida -= static_cast<float>(damage);
  // 3. Effect, shake and number.
  const eng::Vec3 at = hitposition ? hitposition->position() : transform().position();
  if (!hitposition) warn("hitposition (the hit shows at the boss)");
  enemyFx::spawn(fxhit, at, transform().rotation(), kHitEffectLife, gameObject(), "fxhit");
  startRoutine("shake");
  enemyFx::popup(danoTxt, at, transform().rotation(), kPopupLife, enemyFx::wholeNumber(danotomado), gameObject(),
                 "danoTxt");
  // 4. Knock-back, away from the player.
  if (rb && PlayerController) {
    const bool left = transform().position().x < PlayerController->transform().position().x;
    rb->setLinearDamping(kKnockDamping);
    rb->addForce({left ? -kKnockForce.x : kKnockForce.x, kKnockForce.y});
  }
  if (PlayerController) flipcheck();
  // 5. The defeat.
  if (vida > 0) return;
  AchievementController::call(&AchievementController::O_Traidor);
  if (death) death->setActive(true);
  else warn("death (no defeat scene)");
  gc.persist.push_back(id);
}

eng::Routine fireBoss::suavedelay() {
  co_await eng::wait(kReleaseDelay);
  suave = true;
}

eng::Routine fireBoss::pisca2() {
  co_await eng::wait(kFlashDelay);
  startRoutine("pisca");
}

// The flash time runs down whatever effects are there; only those present flash.
eng::Routine fireBoss::pisca() {
  // The routine starts itself anew by name for each flash and ends here when piscaTime is used up;
  // only then can a new hit count.
  if (piscaTime <= 0) co_return;
  eng::render::SpriteEffect* flash = flashFx.empty() ? nullptr : flashFx[0].get();
  if (burnFx) burnFx->setEnabled(false);
  if (flash) flash->setEnabled(true);
  co_await eng::wait(kFlashOn);
  if (flash) flash->setEnabled(false);
  if (burnFx) burnFx->setEnabled(true);
  co_await eng::wait(kFlashOff);
  piscaTime -= kFlashStep;
  if (piscaTime < kFlashStep / 2) piscaTime = 0;  // eight steps from 0.4 end at 0, not a rounding above it
  startRoutine("pisca");
}

eng::Routine fireBoss::shake() {
  if (CameraShake) CameraShake->hitShake(kHitShake);
  else warn(eng::str("the camera shake on '", kShakeObject, "'"));
  co_return;
}

// ---------------------------------------------------------------- helpers

void fireBoss::effect(int index) {
  ::AudioController* audio = AudioController.get();
  if (!audio || !audio->sFX) return;
  const std::string clip = audio->soundFX(index);
  if (clip.empty()) return;
  audio->sFX->setClip(clip);
  audio->sFX->play();
}

void fireBoss::play(const char* state) {
  if (bossAnimation) bossAnimation->play(state);
}

void fireBoss::warn(const std::string& what) const {
  // The serial in the key gives each boss its own warning per missing part.
  eng::warnOnce(eng::str("fireBoss:", gameObject().serial(), ":", what),
                eng::str("fireBoss on '", gameObject().name, "': missing ", what));
}
