/*
 * Moves the boss and runs its fight as named routines that share a few movement fields. The
 * physics step reads seguindo, turno and speed and does the gliding; the attacks only write those
 * fields and wait. checa picks a cycle by the life left, the cycle starts attacks on a timetable,
 * and the longer attacks stop the hover Moveh first and start it again when they finish. Blows
 * come in through the trigger callback, and the fatal one replaces all running routines with
 * death. A fight broken off by switching the component off is held in interrupted_ until retoma
 * restarts it.
 */
#include "enemies/chefao/chefao.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/chefao/orccaindo.h"
#include "enemies/enemyFx.h"
#include "engine/platform/random.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kShakeObject = "shake_att";
constexpr const char* kArenaCamera = "cameraRei";
constexpr const char* kOrc = "orc_cai";
constexpr const char* kArenaWall = "paredeFecha";
constexpr const char* kWallOpen = "aberta";
constexpr const char* kWallShut = "chefao_parede_fecha";
constexpr const char* kArrowSkill = "arrowskill(Clone)";
constexpr int kHitLayer = 9;
// Indices 0 to 10; the highest one used is kLastAnchor.
constexpr int kAnchors = 11;
constexpr int kPopupAnchor = 9;
constexpr float kPopupZ = -1.1f;

// Phase thresholds of the life.
constexpr float kCycle1Above = 1000;
constexpr float kCycle2Above = 500;

// Glide fractions per physics step.
constexpr float kIdleSpeed = 0.01f;
constexpr float kSweepSpeed = 0.02f;
constexpr float kFastSpeed = 0.05f;
constexpr float kFollowSpeed = 0.1f;

// The hover and the mouth bomb.
constexpr double kHandPause = 0.5;
constexpr double kBombStep = 0.3;
constexpr double kBombLife = 2;
constexpr double kSpitStep = 0.5;
constexpr int kFollowSpits = 11;  // between the first and the last of a follow run
constexpr double kAimedWait = 1;

// The skulls.
constexpr int kSkullEntry = 1;
constexpr double kSkullLife = 25;
constexpr double kRunSkullLife = 15;
constexpr double kSkullHand = 0.3;
constexpr double kSkullRest = 0.5;

// The fire runs.
constexpr double kSpinUp = 0.7;
constexpr double kToStart = 1;
constexpr double kFlamesUp = 1;
constexpr double kSweep = 3;
constexpr double kFlamesDown = 1;
constexpr double kHeadBack = 0.5;
constexpr double kBackHome = 0.5;
constexpr double kHeadAttack = 10;
constexpr double kHeadRest = 3;

// Hits.
constexpr float kFlashTime = 0.2f;
constexpr double kFlashOn = 0.1;
constexpr double kFlashOff = 0.05;
constexpr float kFlashStep = 0.1f;
constexpr double kHitEffectLife = 2;
constexpr double kPopupLife = 0.6;
constexpr float kHitShake = 0.05f;

// The death.
constexpr int kDeathTour[] = {1, 0, 2, 0, 3, 4, 5};
constexpr double kTourStep = 0.3;
constexpr int kLastAnchor = 10;
constexpr double kLastHold = 1;
constexpr double kExplosionLife = 2;
constexpr float kRemovalDelay = 0.1f;
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200;
constexpr float kRumbleTime = 3;
}  // namespace

ENG_REFLECT(chefao) {
  using C = chefao;
  r.field("sFX", &C::sFX);
  r.field("audioDNG", &C::audioDNG);
  r.field("raioFx", &C::raioFx);
  r.field("vida", &C::vida);
  r.field("danotomado", &C::danotomado);
  r.field("danoTxt", &C::danoTxt);
  r.field("flashFx", &C::flashFx);
  r.field("piscaTime", &C::piscaTime);
  r.field("Follow", &C::Follow);
  r.field("turno", &C::turno);
  r.field("time", &C::time);
  r.field("caveiras", &C::caveiras);
  r.field("corpo", &C::corpo);
  r.field("cranio", &C::cranio);
  r.field("chefaoanimation", &C::chefaoanimation);
  r.field("bombaboca", &C::bombaboca);
  r.field("bombposition", &C::bombposition);
  r.field("fogo", &C::fogo);
  r.field("speed", &C::speed);
  r.field("move", &C::move);
  r.field("cranioObj", &C::cranioObj);
  r.field("cranioPosition", &C::cranioPosition);
  r.field("seguindo", &C::seguindo);
  r.field("imune", &C::imune);
  r.field("fxdamage", &C::fxdamage);
  r.field("explosao", &C::explosao);
  r.field("raio", &C::raio);
  r.field("skill", &C::skill);
  r.field("id", &C::id);
  r.field("alturaSegue", &C::alturaSegue);
  r.field("orcPosition", &C::orcPosition);
  r.field("retornoX", &C::retornoX);

  // These names are the strings given to startRoutine and stopRoutine, so a rename has to change
  // both sides.
  r.method("checa", &C::checa);
  r.method("retoma", &C::retoma);
  r.method("flip", &C::flip);
  r.method("somdmg", &C::somdmg);
  r.method("combat1", &C::combat1);
  r.method("combat2", &C::combat2);
  r.method("combat3", &C::combat3);
  r.method("Moveh", &C::Moveh);
  r.method("atira", &C::atira);
  r.method("segue", &C::segue);
  r.method("tiro", &C::tiro);
  r.method("cranios", &C::cranios);
  r.method("roda", &C::roda);
  r.method("roda2", &C::roda2);
  r.method("roda3", &C::roda3);
  r.method("roda4", &C::roda4);
  r.method("mao", &C::mao);
  r.method("shake", &C::shake);
  r.method("pisca", &C::pisca);
  r.method("death", &C::death);
  r.method("retorno", &C::retorno);
}

chefao::chefao() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

void chefao::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  if (eng::GameObject* s = eng::rt().find(kShakeObject)) CameraShake = s->getComponent<::CameraShake>();
  // With move unset no player is looked up: a follow then holds still, flip does not turn, and
  // retorno resumes the fight without waiting.
  if (move) PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (eng::GameObject* cam = eng::rt().find(kArenaCamera)) sala = cam->getComponent<eng::Animator>();
  if (!sala) warn(eng::str("the animator of '", kArenaCamera, "'"));
  if (eng::GameObject* wall = eng::rt().find(kArenaWall)) wall_ = wall->getComponent<eng::Animator>();
  if (static_cast<int>(Follow.size()) < kAnchors) warn(eng::str(kAnchors, " anchors in Follow (has ", Follow.size(), ")"));
}

void chefao::onDisable() {
  // Before the first checa, or once the boss is dying, switching off leaves no mark, so the next
  // onEnable does nothing.
  if (fighting_ && !dying_ && vida > 0) interrupted_ = true;
}

// Back after a broken-off fight: the attacks that were under way are over, and the
// wall opens so that the player can walk in again.
void chefao::onEnable() {
  if (!interrupted_) return;
  if (fogo) fogo->setActive(false);
  seguindo = false;
  imune = false;
  // The routine that would have restored speed, seguindo and imune at its end is gone, so they are
  // put back by hand here.
  speed = kIdleSpeed;
  turno = 0;
  play(chefaoanimation, "idle", "chefaoanimation");
  arenaWall(kWallOpen);
  startRoutine("retorno");
}

eng::Routine chefao::retorno() {
  // A null player also makes the loop condition false, so retoma runs straight away. A player
  // standing exactly at retornoX counts as back.
  if (!PlayerController) warn("the player (the fight goes on at once)");
  while (PlayerController && PlayerController->transform().position().x < retornoX) co_await eng::nextFrame();
  retoma();
}

void chefao::retoma() {
  if (!interrupted_ || dying_ || vida <= 0 || !enabled() || !gameObject().activeInHierarchy()) return;
  // Cleared first, so that a direct call and the one from retorno cannot both start a cycle: the
  // second returns at the guard above.
  interrupted_ = false;
  arenaWall(kWallShut);
  checa();
}

void chefao::arenaWall(const char* state) {
  // Looked up again when start did not find the wall, for instance because this runs before start.
  if (!wall_) {
    if (eng::GameObject* wall = eng::rt().find(kArenaWall)) wall_ = wall->getComponent<eng::Animator>();
  }
  if (wall_) wall_->play(state);
  else warn(eng::str("the animator of '", kArenaWall, "' (the arena wall stays as it is)"));
}

// ---------------------------------------------------------------- the glide

void chefao::fixedUpdate() {
  eng::Vec3 target;
  if (seguindo) {
    if (!PlayerController) return warn("the player (the follow holds still)");
    const eng::Vec3 p = PlayerController->transform().position();
    target = {p.x, alturaSegue, p.z};
  } else {
    eng::Transform* at = anchor(turno);
    if (!at) return;
    target = at->position();
  }
  // The step is a share of the remaining distance, so the glide slows as it nears the target: at
  // speed 0.1 a gap of 10 shrinks to 9, then 8.1. Above 1 it would overshoot and below 0 it would
  // move away, hence the clamp.
  const float f = std::clamp(speed, 0.0f, 1.0f);
  const eng::Vec3 here = transform().position();
  transform().setPosition(here + (target - here) * f);
}

// ---------------------------------------------------------------- the cycles

void chefao::checa() {
  fighting_ = true;
  // The comparisons are strict: a life of exactly 1000 gives combat2 and exactly 500 gives
  // combat3. As the cycles call this only at their end, a threshold crossed in the middle of one
  // takes effect with the next. At 0 or less no cycle starts.
  if (vida > kCycle1Above) startRoutine("combat1");
  else if (vida > kCycle2Above) startRoutine("combat2");
  else if (vida > 0) startRoutine("combat3");
}

// One round lasts 10 + 2 + 2 + 24 = 38 s. The fire run takes 7.7 s and is over before segue
// starts, but tiro starts 2 s into the 6 s of segue and ends the following 1.5 s later, while
// segue goes on spitting.
eng::Routine chefao::combat1() {
  startRoutine("roda3");
  co_await eng::wait(10);
  startRoutine("segue");
  co_await eng::wait(2);
  startRoutine("tiro");
  co_await eng::wait(2);
  startRoutine("cranios");
  co_await eng::wait(24);
  checa();
}

// One round lasts 17 + 10 + 2 + 2 + 24 = 55 s. roda2 is back at the hover after 12.7 s, though its
// closing waits run to 18.7 s, past the start of the first skull attack.
eng::Routine chefao::combat2() {
  startRoutine("roda2");
  co_await eng::wait(17);
  startRoutine("cranios");
  co_await eng::wait(10);
  startRoutine("tiro");
  co_await eng::wait(2);
  startRoutine("tiro");
  co_await eng::wait(2);
  startRoutine("cranios");
  co_await eng::wait(24);
  checa();
}

// One round lasts 8 + 6 + 10 + 6 + 24 = 54 s. The 7.7 s fire run fits in the first gap, and each
// segue fills its 6 s gap exactly, so changing kFollowSpits or kSpitStep also shifts how the
// attacks meet here.
eng::Routine chefao::combat3() {
  startRoutine("roda4");
  co_await eng::wait(8);
  startRoutine("segue");
  co_await eng::wait(6);
  startRoutine("cranios");
  co_await eng::wait(10);
  startRoutine("segue");
  co_await eng::wait(6);
  startRoutine("cranios");
  co_await eng::wait(24);
  checa();
}

// ---------------------------------------------------------------- the attacks

eng::Routine chefao::Moveh() {
  // Every hover round clears the immunity, so an attack that needs it has to stop Moveh before
  // setting imune.
  imune = false;
  turno = 0;
  co_await eng::wait(time);
  play(corpo, "mao", "corpo");
  co_await eng::wait(kHandPause);
  turno = 1;
  co_await eng::wait(time);
  play(corpo, "mao", "corpo");
  co_await eng::wait(kHandPause);
  // Starts itself anew instead of looping. With time at 4 a round takes 4 + 0.5 + 4 + 0.5 = 9 s,
  // and stopRoutine("Moveh") is what ends the hover.
  startRoutine("Moveh");
}

// The hand moves at once, the mouth opens at 0.3 s and the bomb leaves at 0.6 s, from wherever the
// mouth is by then. That is longer than kSpitStep, so in a follow run one spit is still going when
// the next starts.
eng::Routine chefao::atira() {
  play(corpo, "mao", "corpo");
  co_await eng::wait(kBombStep);
  play(cranio, "boca", "cranio");
  co_await eng::wait(kBombStep);
  if (!bombposition) {
    warn("bombposition (no mouth bomb)");
    co_return;
  }
  enemyFx::spawn(bombaboca, bombposition->position(), transform().rotation(), kBombLife, gameObject(), "bombaboca");
}

// Starts 1 + 11 + 1 = 13 spits, 0.5 s apart, so the follow lasts 12 * 0.5 = 6 s.
eng::Routine chefao::segue() {
  speed = kFollowSpeed;
  seguindo = true;
  stopRoutine("Moveh");
  startRoutine("atira");
  co_await eng::wait(kSpitStep);
  for (int i = 0; i < kFollowSpits; ++i) {
    startRoutine("atira");
    co_await eng::wait(kSpitStep);
  }
  // This last bomb comes out 0.6 s from now, when the boss is already gliding back to its anchor.
  startRoutine("atira");
  seguindo = false;
  speed = kIdleSpeed;
  startRoutine("Moveh");
}

// A single spit: it starts at 0.5 s and its bomb leaves at 1.1 s, before the follow ends at 1.5 s,
// so the bomb drops while the boss is still tracking the player.
eng::Routine chefao::tiro() {
  speed = kFollowSpeed;
  seguindo = true;
  stopRoutine("Moveh");
  co_await eng::wait(kSpitStep);
  startRoutine("atira");
  co_await eng::wait(kAimedWait);
  seguindo = false;
  speed = kIdleSpeed;
  startRoutine("Moveh");
}

eng::Routine chefao::cranios() {
  stopRoutine("Moveh");
  turno = 0;
  play(corpo, "mao", "corpo");
  co_await eng::wait(kSkullHand);
  // Made a child of the boss, so it is carried along by the glide. The skull of roda3 is not and
  // keeps its own place.
  spawnSkull(transform().position(), "craniocresce", kSkullLife, true);
  co_await eng::wait(kSkullRest);
  speed = kIdleSpeed;
  startRoutine("Moveh");
}

// Sweeps from anchor 2 to 3; roda4 covers the same stretch the other way.
eng::Routine chefao::roda() { return fireRun(2, 3, false); }

eng::Routine chefao::roda3() {
  // roda3 is an ordinary function that hands back the routine of fireRun, so the skull is spawned
  // during the call itself, ahead of the spin-up wait. Without a place for it the fire run still
  // goes ahead.
  if (cranioPosition.empty() || !cranioPosition[0]) warn("cranioPosition[0] (the fire run's skull)");
  else spawnSkull(cranioPosition[0]->position(), "cranio2", kRunSkullLife, false);
  return fireRun(8, 7, false);
}

eng::Routine chefao::roda4() { return fireRun(3, 2, true); }

// Timeline in seconds: 0.7 immune and off to the start anchor, 1.7 flames on, 2.7 slow sweep to
// the other anchor, 5.7 flames off, 6.7 head back, 7.2 return to anchor 1, 7.7 hover.
eng::Routine chefao::fireRun(int from, int sweep, bool immuneToTheEnd) {
  stopRoutine("Moveh");
  play(cranio, "roda", "cranio");
  co_await eng::wait(kSpinUp);
  imune = true;
  turno = from;
  speed = kFastSpeed;
  co_await eng::wait(kToStart);
  if (fogo) fogo->setActive(true);
  co_await eng::wait(kFlamesUp);
  speed = kSweepSpeed;
  turno = sweep;
  co_await eng::wait(kSweep);
  if (fogo) fogo->setActive(false);
  co_await eng::wait(kFlamesDown);
  play(cranio, "roda2", "cranio");
  co_await eng::wait(kHeadBack);
  speed = kFastSpeed;
  turno = 1;
  // Normally the boss can be hit from 7.2 s, during the way home; with immuneToTheEnd only once
  // Moveh starts at 7.7 s.
  if (!immuneToTheEnd) imune = false;
  co_await eng::wait(kBackHome);
  speed = kIdleSpeed;
  startRoutine("Moveh");  // clears imune as it starts
}

// Like a fire run, but it holds anchor 6 while the "att1" animation plays for 10 s. It is immune
// from 0.7 s to 12.7 s; the head and the animation return to rest 3 s after that, with the hover
// already running.
eng::Routine chefao::roda2() {
  stopRoutine("Moveh");
  play(cranio, "roda", "cranio");
  co_await eng::wait(kSpinUp);
  imune = true;
  turno = 6;
  speed = kFastSpeed;
  co_await eng::wait(kToStart);
  play(chefaoanimation, "att1", "chefaoanimation");
  co_await eng::wait(kHeadAttack);
  co_await eng::wait(kHeadBack);
  speed = kFastSpeed;
  turno = 1;
  co_await eng::wait(kBackHome);
  speed = kIdleSpeed;
  startRoutine("Moveh");
  imune = false;
  co_await eng::wait(kHeadRest);
  play(cranio, "roda2", "cranio");
  play(chefaoanimation, "idle", "chefaoanimation");
  co_await eng::wait(kHeadRest);
}

eng::Routine chefao::mao() {
  play(corpo, "mao", "corpo");
  co_await eng::wait(5);
  startRoutine("mao");
}

void chefao::flip() {
  if (!PlayerController) return warn("the player (no turn)");
  // The x scale is set to 1 or -1, not multiplied, so any other width is lost. A boss at x 5 with
  // the player at 8 gets 1; at equal x it gets -1.
  const float x = transform().position().x < PlayerController->transform().position().x ? 1.0f : -1.0f;
  eng::Vec3 s = transform().localScale();
  transform().setLocalScale({x, s.y, s.z});
  if (caveiras) {
    s = caveiras->localScale();
    caveiras->setLocalScale({x, s.y, s.z});
  }
}

void chefao::somdmg() {
  if (!sFX) return warn("sFX (no hit sound)");
  sFX->setClip(audioDNG);
  sFX->setVolume(::AudioController::volumeMaximoFX);
  sFX->play();
}

// ---------------------------------------------------------------- hits

void chefao::onTriggerEnter2D(eng::Collider2D& other) {
  if (!enabled()) return;
  const eng::GameObject& hitter = other.gameObject();
  if (hitter.layer() != kHitLayer || imune) return;
  // Tested after layer and immunity, so contacts that would not count anyway raise no warning.
  if (!_GameController) return warn("the game controller (no hit counts)");
  if (_GameController->CurrentState != GameState::GAMEPLAY) return;
  if (hitter.name == kArrowSkill) return;
  counted(other);
}

// Relies on the caller having checked _GameController, which is dereferenced at once.
void chefao::counted(eng::Collider2D& other) {
  ::_GameController& gc = *_GameController;
  somdmg();
  piscaTime = kFlashTime;
  startRoutine("pisca");
  play(corpo, "hit", "corpo");
  skill = other.gameObject().getComponent<classeSkill>() != nullptr;
  // The upper bound is exclusive: with a minimum of 10, a maximum of 15 and INT 5, a plain hit
  // takes 10 to 14 and a skill hit 15 to 19.
  int damage = randomRange(gc.danoMinimoStatus, gc.danoMaximoStatus);
  if (skill) damage += gc.INT;
  danotomado = damage;
  vida -= static_cast<float>(damage);
  enemyFx::spawn(fxdamage, transform().position(), transform().rotation(), kHitEffectLife, gameObject(), "fxdamage");
  startRoutine("shake");
  eng::Vec3 at = transform().position();
  // Without anchor 9 the number appears at the boss itself; either way its z is replaced by
  // kPopupZ.
  if (eng::Transform* a = anchor(kPopupAnchor)) at = a->position();
  enemyFx::popup(danoTxt, {at.x, at.y, kPopupZ}, transform().rotation(), kPopupLife, enemyFx::wholeNumber(danotomado),
                 gameObject(), "danoTxt");
  if (vida > 0) return;
  AchievementController::call(&AchievementController::A_Marionete);
  if (!id.empty()) gc.persist.push_back(id);
  // Has to come before death is started, or it would stop that too. It can also cut pisca off in
  // mid-flash, which is why the flashes are switched off below, and seguindo must be false for the
  // tour's turno to steer the glide.
  stopAllRoutines();
  dying_ = true;
  startRoutine("death");
  seguindo = false;
  flashes(false);
}

// Each run is one flash of 0.1 s on and 0.05 s off that takes 0.1 from piscaTime. A hit sets 0.2,
// so it flashes at 0.2 and at 0.1, and the third start returns at once. A new hit in between
// refills the time.
eng::Routine chefao::pisca() {
  if (piscaTime <= 0) co_return;
  flashes(true);
  co_await eng::wait(kFlashOn);
  flashes(false);
  co_await eng::wait(kFlashOff);
  piscaTime -= kFlashStep;
  if (piscaTime < kFlashStep / 2) piscaTime = 0;  // two steps from 0.2 end at 0, not a rounding above it
  startRoutine("pisca");
}

// The camera shake runs its own hit shake, so it completes even when this boss stops
// all its routines or goes meanwhile.
eng::Routine chefao::shake() {
  if (CameraShake) CameraShake->hitShake(kHitShake);
  else warn(eng::str("the camera shake on '", kShakeObject, "'"));
  co_return;
}

// ---------------------------------------------------------------- the death

eng::Routine chefao::death() {
  if (::_GameController* gc = ::_GameController::instance.get()) gc->CurrentState = GameState::CUTSCENE;
  if (raioFx) raioFx->setEnabled(true);
  play(corpo, "death", "corpo");
  if (raio) raio->setActive(true);
  // Keeps later blows from taking life again, which would record the id and start death a second
  // time. With Moveh stopped, nothing clears it any more.
  imune = true;
  if (::_GameController* gc = ::_GameController::instance.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
  speed = kFastSpeed;
  // Seven stops of 0.3 s make 2.1 s, and with the 1 s hold after them the explosion comes at 3.1
  // s. The clock moves the tour on, not arrival, so the boss may turn away before reaching an
  // anchor.
  for (int a : kDeathTour) {
    turno = a;
    co_await eng::wait(kTourStep);
  }
  turno = kLastAnchor;
  co_await eng::wait(kLastHold);
  play(sala, "chao2", "sala");
  const eng::Vec3 mouth = bombposition ? bombposition->position() : transform().position();
  enemyFx::spawn(explosao, mouth, transform().rotation(), kExplosionLife, gameObject(), "explosao");
  orccai = eng::rt().find(kOrc);
  if (!orccai) {
    warn(eng::str("the orc '", kOrc, "' (control comes back as the marionette goes)"));
    co_await eng::wait(kRemovalDelay);
    // Without the orc its landing sequence never runs, so the CUTSCENE state set above is ended
    // here, before the object that owns this routine is destroyed.
    if (::_GameController* gc = ::_GameController::instance.get()) gc->CurrentState = GameState::GAMEPLAY;
    eng::destroy(&gameObject());
    co_return;
  }
  if (auto* body = orccai->getComponent<eng::Rigidbody2D>()) body->setKinematic(false);
  if (auto* orc = orccai->getComponent<orccaindo>()) orc->setEnabled(true);
  // Set in the same stretch of code that frees the body, with no wait between, so the fall starts
  // from orcPosition.
  orccai->transform().setPosition(orcPosition);
  orccai->sendMessage("grito", eng::SendMode::Required);
  eng::destroy(&gameObject(), kRemovalDelay);
}

// ---------------------------------------------------------------- helpers

void chefao::flashes(bool on) {
  for (auto& fx : flashFx)
    if (fx) fx->setEnabled(on);
}

void chefao::play(const eng::Ref<eng::Animator>& a, const char* state, const char* what) {
  if (a) a->play(state);
  else warn(eng::str(what, " (no \"", state, "\")"));
}

eng::GameObject* chefao::spawnSkull(eng::Vec3 at, const char* state, float life, bool child) {
  // The list needs at least two entries, since entry 1 is the one spawned; a lone entry 0 gives no
  // skull.
  if (static_cast<int>(cranioObj.size()) <= kSkullEntry || !cranioObj[kSkullEntry]) {
    warn("cranioObj[1] (no skull)");
    return nullptr;
  }
  eng::GameObject* skull =
      enemyFx::spawn(cranioObj[kSkullEntry], at, transform().rotation(), life, gameObject(), "cranioObj");
  if (!skull) return nullptr;
  if (child) skull->setParent(&gameObject());
  if (auto* a = skull->getComponent<eng::Animator>()) a->play(state);
  return skull;
}

// Gives null for a negative index, one past the end or an empty entry, and callers must test for
// it. The index is part of the warning key, so each missing anchor is reported separately.
eng::Transform* chefao::anchor(int index) const {
  if (index >= 0 && index < static_cast<int>(Follow.size()) && Follow[static_cast<size_t>(index)])
    return Follow[static_cast<size_t>(index)].get();
  warn(eng::str("anchor ", index, " of Follow (it holds its place)"));
  return nullptr;
}

void chefao::warn(const std::string& what) const {
  eng::warnOnce(eng::str("chefao:", gameObject().serial(), ":", what),
                eng::str("chefao on '", gameObject().name, "': missing ", what));
}
