/*
 * Takes the player's blows on an enemy, from trigger contact to death. onTriggerEnter2D sorts a
 * contact by its tag into one of four blows; one that lands records the hitter, sets imune, and
 * goes through restartImmunity, damageEffect and lifecheck in that order. The immunity flash is a
 * routine that clears imune and holds the camera shake off for its first step, so code that stops
 * it must give the shake back. The grab hold is a separate path: balao freezes the enemy at the
 * player, and a finisher or a knock can end it.
 */
#include "enemies/EnemyDamage.h"

#include <algorithm>
#include <climits>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "engine/platform/random.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "player/pickups.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kShakeObject = "shake_att";
// The player hit tags.
constexpr const char* kKnock = "knock";
constexpr const char* kGrabFinisher = "hitbalaofinal";
constexpr const char* kDownKick = "hitKnockdown";
constexpr const char* kOrdinaryTags[] = {"playerHitsoco", "playerHitespada", "playerSoco", "hitbalao"};
// No block while the enemy is in one of these states.
constexpr const char* kNoBlockStates[] = {"hit2_mob", "hit1_mob", "grab_mob"};

constexpr float kUpTime = 1.0f;             // seconds lying before the get-up
constexpr float kUpTimeBreastplate = 3.0f;  // the same with the breastplate
constexpr float kKnockForce = 8500.0f;      // upward, once
constexpr float kKnockSlide = 0.8f;         // units per second while the knock slide runs
constexpr int kBlockRollBound = 100;        // block roll in [0, 100)
constexpr int kBlockSound = 8;              // SoundFX entry of a ground enemy's block
constexpr float kEffectLife = 1.04f;
constexpr float kPopupLife = 1.0f;
constexpr float kXpPopupRise = 0.1f;
constexpr int kGiantXp = 3000;  // the giant's experience: its defeat is an achievement
// The enemy-hit rumble: low and high motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.05f;
constexpr float kRumbleFrequency = 180.0f;
constexpr float kRumbleTime = 0.2f;
// The immune flash: four short steps, then a rest; the hit shake between the first two.
constexpr double kFlashStep = 0.04;
constexpr double kFlashRest = 0.3;
constexpr float kHitShake = 0.05f;
// The grab hold lasts [kHoldLeast, TimeExit] seconds; the release clip gets this long.
constexpr float kHoldLeast = 0.5f;
constexpr double kReleaseTail = 0.5;

bool isOrdinaryTag(const std::string& tag) {
  return std::any_of(std::begin(kOrdinaryTags), std::end(kOrdinaryTags), [&](const char* t) { return tag == t; });
}

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

ENG_REFLECT(EnemyDamage) {
  using E = EnemyDamage;
  r.field("extraAnimation", &E::extraAnimation);
  r.field("extraAnimationName", &E::extraAnimationName);
  r.field("Animationseguence", &E::Animationseguence);
  r.field("ground", &E::ground);
  r.field("voador", &E::voador);
  r.field("groundCheck", &E::groundCheck);
  r.field("wathIsGround", &E::wathIsGround);
  r.field("life", &E::life);
  r.field("MaximumLife", &E::MaximumLife);
  r.field("percVida", &E::percVida);
  r.field("defende", &E::defende);
  r.field("chanceDeDefender", &E::chanceDeDefender);
  r.field("chanceDefesa", &E::chanceDefesa);
  r.field("XP", &E::XP);
  r.field("knockDeath", &E::knockDeath);
  r.field("xpPrefab", &E::xpPrefab);
  r.field("xDoPlayer", &E::xDoPlayer);
  r.field("imune", &E::imune);
  r.field("effectDamage", &E::effectDamage);
  r.field("enemyColor", &E::enemyColor);
  r.field("sRender", &E::sRender);
  r.field("funcaoIndividual", &E::funcaoIndividual);
  r.field("ObjIndividual", &E::ObjIndividual);
  r.field("danoTxt", &E::danoTxt);
  r.field("danotomado", &E::danotomado);
  r.field("danocalculado", &E::danocalculado);
  r.field("userDirection", &E::userDirection);
  r.field("knockback", &E::knockback);
  r.field("textPosition", &E::textPosition);
  r.field("HitEffect", &E::HitEffect);
  r.field("upTime", &E::upTime);
  r.field("inunerable", &E::inunerable);
  r.field("destroiQuandoMorre", &E::destroiQuandoMorre);
  r.field("hitdown", &E::hitdown);
  r.field("TimeExit", &E::TimeExit);
  r.field("grabActive", &E::grabActive);
  r.field("sFX", &E::sFX);
  r.field("Fxattack", &E::Fxattack);
  r.field("Fxprojetil", &E::Fxprojetil);
  r.field("FxDeath", &E::FxDeath);
  r.field("somobj", &E::somobj);
  r.field("armatureComponent", &E::armatureComponent);

  // Messages.
  r.method("balao", &E::balao);
  r.method("FxAttack", &E::FxAttack);
  r.method("audioprojetil", &E::audioprojetil);
  // Clip events.
  r.method("hitdownIN", &E::hitdownIN);
  r.method("upin", &E::upin);
  r.method("liftUP", &E::liftUP);
  r.method("invulOn", &E::invulOn);
  r.method("invulOff", &E::invulOff);
  r.method("knockStop", &E::knockStop);
  r.method("grab", &E::grab);
  r.method("balaoleave", &E::balaoleave);
  r.method("balaohelp", &E::balaohelp);
  r.method("destroi", &E::destroi);
  r.method("destroiArmature", &E::destroiArmature);
  r.method("animacaoArmature", &E::animacaoArmature);
  r.method("FxEspada", &E::FxEspada);
  r.method("FXsoco1", &E::FXsoco1);
  r.method("FXsoco2", &E::FXsoco2);
  r.method("orcgelo", &E::orcgelo);
  r.method("pisca", &E::pisca);
  r.method("pisca2", &E::pisca2);
  // Routines.
  r.method("imunestatus", &E::imunestatus);
  r.method("saidobalao", &E::saidobalao);
  r.method("orcgelobalao", &E::orcgelobalao);
}

EnemyDamage::EnemyDamage()
    : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }),
      randomTime([](float lo, float hi) { return eng::Random::range(lo, hi); }) {}

// ---------------------------------------------------------------- life

void EnemyDamage::awake() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  // The choice is made once, at awake; a later change of peito does not repeat it.
  upTime = _GameController && _GameController->peito ? kUpTimeBreastplate : kUpTime;
  eng::GameObject* shake = eng::rt().find(kShakeObject);
  CameraShake = shake ? shake->getComponent<::CameraShake>() : nullptr;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  enyanimator = gameObject().getComponent<eng::Animator>();
  enyrb = gameObject().getComponent<eng::Rigidbody2D>();
  tint(0);
  life = MaximumLife;
}

void EnemyDamage::update() {
  if (eng::Animator* a = enyanimator.get()) {
    a->setBool("ground", ground);
    a->setFloat("velocity", enyrb ? enyrb->velocity().y : 0.0f);
    a->setBool("grabactive", PlayerController && PlayerController->grabActive);
  }
  // The side comes from the stored xDoPlayer, so a player who moves on does not turn the slide:
  // stored at x = 2 with the enemy at 5, way is +1. Equal x gives -1.
  if (knockback) {
    // Away from the player, along the slide axis in the enemy's own rotation.
    const float way = xDoPlayer < transform().position().x ? 1.0f : -1.0f;
    transform().translate(userDirection * (way * kKnockSlide * eng::Time::deltaTime));
  }
}

void EnemyDamage::fixedUpdate() {
  if (!HitEffect || !groundCheck) {
    if (!voador) warnMissing("HitEffect or groundCheck (the ground line)");
    // With no ground line a walking enemy counts as airborne, and ordinaryBlow then refuses
    // ordinary blows.
    ground = false;
    return;
  }
  ground = static_cast<bool>(
      eng::Physics2D::linecast(HitEffect->position().xy(), groundCheck->position().xy(), wathIsGround));
}

// Routines end without a last step; the camera shake they hold off comes back on.
void EnemyDamage::onDisable() {
  // If only this component is switched off while its object stays active, nothing happens here.
  if (!gameObject().activeInHierarchy() || gameObject().isBeingDestroyed()) cameraShakeOn(true);
}

void EnemyDamage::onDestroy() { cameraShakeOn(true); }

// ---------------------------------------------------------------- contacts

void EnemyDamage::onTriggerEnter2D(eng::Collider2D& other) {
  if (!enabled()) return;  // switched off (the freezing grab): no blow lands
  const std::string& tag = other.gameObject().tag;
  const bool ordinary = isOrdinaryTag(tag);
  // Other tags leave before ready runs, so contacts that are no blow never raise its warning.
  if (!ordinary && tag != kKnock && tag != kGrabFinisher && tag != kDownKick) return;
  if (!ready("a blow")) return;
  if (_GameController->CurrentState != GameState::GAMEPLAY) return;

  if (tag == kKnock) {
    // A knock asks for neither ground nor a block roll, so it also lands in the air and on an
    // enemy with defende set.
    if (!imune && !inunerable && life > 0) knockBlow(other);
  } else if (ordinary) {
    ordinaryBlow(other);
  } else if (tag == kGrabFinisher) {
    if (grabActive && life > 0 && !imune) grabFinisher(other);
  } else if (hitdown && life > 0 && !imune) {
    downKick(other);
  }
}

void EnemyDamage::knockBlow(eng::Collider2D& other) {
  // The hitter must be recorded before damageEffect, which picks the skill or plain formula from
  // it.
  takeHitter(other);
  hitRumble();
  individualMessage();
  imune = true;
  // Life goes to 0 before commonTail, so its lifecheck finds the enemy dead however small the
  // roll.
  if (knockDeath) life = 0;
  if (eng::GameObject* root = other.gameObject().root()) root->sendMessage("mensagemDoInimigo");
  FXsoco1();
  ::PlayerController& p = *PlayerController;
  // A knock on the enemy the player holds ends the hold: the knock-down leaves no road
  // to the release clip, and the player would stay in the grab pose for good.
  if (grabActive) releaseHold(p);
  p.comboAtivo = true;
  xDoPlayer = p.transform().position().x;
  if (enyrb) {
    // Zeroing the velocity first makes the lift the same whether the enemy was falling or rising.
    enyrb->setVelocity({0, 0});
    enyrb->addForce({0, kKnockForce});
  }
  setTrigger("knockdown");
  knockback = true;
  commonTail();
}

void EnemyDamage::ordinaryBlow(eng::Collider2D& other) {
  // The hitter is recorded even for a blow that is then refused; blockRoll needs it to tell a
  // skill blow.
  takeHitter(other);
  if (imune || inunerable || life <= 0) return;
  if (!voador && !ground) return;  // a ground enemy in the air takes no blow
  if (blockRoll(other.gameObject().tag)) return;
  normalDamage();
}

// Rolls whether the enemy blocks and, if so, plays the block in full; true tells ordinaryBlow to
// stop before normalDamage, so a blocked blow costs no life and sets no immunity.
bool EnemyDamage::blockRoll(const std::string& tag) {
  const int r = randomRange(0, kBlockRollBound);
  chanceDefesa = static_cast<float>(r);
  const bool inHit = enyanimator && std::any_of(std::begin(kNoBlockStates), std::end(kNoBlockStates),
                                                [&](const char* s) { return enyanimator->isCurrentState(s); });
  // With chanceDeDefender at 30 the rolls 0 to 29 block, 30 in 100; at 0 none does and at 100 each
  // roll passes. A ground enemy cannot block a skill blow, a flyer can.
  const bool blocks = static_cast<float>(r) < chanceDeDefender && defende && (voador || !skillBlow()) && !inHit;
  if (!blocks) return false;

  ::PlayerController& p = *PlayerController;
  xDoPlayer = p.transform().position().x;
  p.dashactive = false;
  if (enyrb) enyrb->setVelocityX(0);
  eng::logDebug("inimigo defendeu o ", tag, " com chance de ", r);
  setTrigger("defende");
  if (p.playeranimation) p.playeranimation->setTrigger("empurrado");
  if (!voador && AudioController) {
    // The source plays at whatever volume it has.
    const std::string clip = AudioController->soundFX(kBlockSound);
    if (!clip.empty() && AudioController->sFX) {
      AudioController->sFX->setClip(clip);
      AudioController->sFX->play();
    }
  }
  hitRumble();
  return true;
}

void EnemyDamage::normalDamage() {
  hitRumble();
  individualMessage();
  ::PlayerController& p = *PlayerController;
  // hitbalao is static, one count shared by all enemies, set back to 0 when a hold starts; the
  // bound keeps the increment from overflowing.
  if (::PlayerController::hitbalao < INT_MAX) ++::PlayerController::hitbalao;
  if (p.playeranimation) p.playeranimation->setInteger("combobalao", ::PlayerController::hitbalao);
  FXsoco2();
  if (enyrb) enyrb->setVelocityX(0);
  p.comboAtivo = true;  // the player's combo may go on
  xDoPlayer = p.transform().position().x;
  // The clips alternate: with Animationseguence false this blow plays hit1 and entry 0 of
  // extraAnimationName, the next one hit2 and entry 1.
  const bool second = Animationseguence;
  Animationseguence = !second;
  setTrigger(second ? "hit2" : "hit1");
  if (extraAnimation) {
    if (const std::string* state = pickups::entryOf(extraAnimationName, second ? 1 : 0, gameObject().name,
                                                    "extraAnimationName"))
      extraAnimation->play(*state);
  }
  imune = true;
  commonTail();
}

void EnemyDamage::grabFinisher(eng::Collider2D& other) {
  hitRumble();
  takeHitter(other);
  individualMessage();
  FXsoco2();
  // Undoes the FreezeAll of balao, so physics can move the body again.
  freeBody();
  PlayerController->comboAtivo = true;
  setTrigger("knockdown");
  // The slide uses the xDoPlayer stored by balao or a later blow; this one does not renew it.
  knockback = true;
  imune = true;
  restartImmunity();
  damageEffect();
  grabActive = false;
  lifecheck();
}

// Unlike a knock, the down kick starts no slide and leaves comboAtivo alone.
void EnemyDamage::downKick(eng::Collider2D& other) {
  hitRumble();
  takeHitter(other);
  individualMessage();
  FXsoco1();
  imune = true;
  setTrigger("hitdown");
  commonTail();
}

// The order matters: lifecheck needs the life and percVida that damageEffect writes, and it stops
// the immunity routine on death, so starting that routine last would leave the flash running on a
// dead enemy.
void EnemyDamage::commonTail() {
  restartImmunity();
  damageEffect();
  lifecheck();
}

void EnemyDamage::restartImmunity() {
  // The old run is stopped first so that two flashes do not overlap and the earlier one cannot
  // clear imune too soon. It may have been holding the camera shake off, which is given back here
  // when no new run starts.
  stopRoutine("imunestatus");
  if (!startRoutine("imunestatus")) cameraShakeOn(true);
}

// ---------------------------------------------------------------- damage and death

void EnemyDamage::damageEffect() {
  const eng::Quat rotation = transform().localRotation();
  enemyFx::spawn(effectDamage, anchor(HitEffect, "HitEffect"), rotation, kEffectLife, gameObject(), "effectDamage");
  ::_GameController* gc = _GameController.get();
  if (!gc) return warnMissing("the game controller");

  // The upper bound is exclusive: 10 and 15 give 10 to 14.
  const int roll = randomRange(gc->danoMinimoStatus, gc->danoMaximoStatus);
  long long damage = roll;
  if (skillBlow()) {
    // A roll of 12 with INT 5 and danoExtra 3 gives (12 + 5) * 3 = 51; a plain blow would take the
    // 12. The sum is widened first because it could pass the int range.
    damage = (static_cast<long long>(roll) + gc->INT) * classeSkill->danoExtra;
    damage = clampToInt(damage);
    eng::logDebug("dano skill: ", damage);
  } else if (classeSkill) {
    eng::logDebug("dano fisico no inimigo");
  }
  danotomado = static_cast<int>(damage);
  danocalculado = static_cast<float>(damage);
  // Life may go below zero here; the popup still shows the full damage, not just what was left.
  life -= danocalculado;
  percVida = enemyFx::lifeShare(life, MaximumLife, gameObject());

  enemyFx::popup(danoTxt, anchor(textPosition, "textPosition"), rotation, kPopupLife,
                 enemyFx::wholeNumber(danocalculado), gameObject(), "danoTxt");
}

void EnemyDamage::lifecheck() {
  if (percVida < 0) percVida = 0;
  // Everything below is the death sequence; the life tests in the blow handlers keep later blows
  // from starting it again.
  if (life > 0) return;

  if (XP == kGiantXp) AchievementController::call(&AchievementController::derroteGigante);
  ::PlayerController* p = PlayerController.get();
  if (p) {
    p->combo = 0;
    if (p->playeranimation) p->playeranimation->setInteger("combo", 0);
  }
  // The routine is what clears imune, so stopping it leaves a dead enemy immune.
  stopRoutine("imunestatus");
  cameraShakeOn(true);  // stopped in its first wait, it would leave the shake off
  if (sFX) sFX->stop();

  const eng::Vec3 at = anchor(textPosition, "textPosition") + eng::Vec3{0, kXpPopupRise, 0};
  enemyFx::popup(xpPrefab, at, transform().localRotation(), kPopupLife, eng::str(XP, " exp"), gameObject(),
                 "xpPrefab");
  if (::_GameController* gc = _GameController.get()) {
    gc->XpMin += static_cast<float>(XP);
    gc->levelUP();
  }
  for (auto& o : destroiQuandoMorre)
    if (o) eng::destroy(o.get());
  // Only the trigger is set; the enemy's object is not removed here.
  setTrigger("death");
  // The player's own flag: the finisher has already cleared the enemy's.
  if (p && p->grabActive) {
    p->grabActive = false;
    if (p->playeranimation) p->playeranimation->setTrigger("idle");
    p->attEnd();
    p->finalhitOff();
  }
  enemyFx::soundObject(somobj, transform().position(), FxDeath, gameObject());
  gameObject().sendMessage("dropa");
}

// ---------------------------------------------------------------- the grab hold

void EnemyDamage::balao() {
  ::PlayerController* p = PlayerController.get();
  if (!p) return warnMissing("the player (the grab hold)");
  ::PlayerController::hitbalao = 0;
  if (p->playeranimation) p->playeranimation->setInteger("combobalao", 0);
  // The release timer starts together with the hold; releaseHold stops it by this name when a
  // knock comes first.
  startRoutine("saidobalao");
  eng::logDebug("balao");
  grabActive = true;
  xDoPlayer = p->transform().position().x;
  // FreezeAll keeps physics from pulling the enemy out of the grip; freeBody has to follow when
  // the hold ends.
  if (enyrb) enyrb->setConstraints(eng::RigidbodyConstraints2D::FreezeAll);
  if (p->BalaoPosition) {
    const eng::Vec3 hold = p->BalaoPosition->position();
    // Only x and y come from the hold point; the enemy keeps its own z, so its depth does not
    // change.
    transform().setPosition({hold.x, hold.y, transform().position().z});
  } else {
    warnMissing("the player's BalaoPosition (the enemy stays where it is)");
  }
  if (p->playeranimation) p->playeranimation->setTrigger("grabok");
  setTrigger("grab");
  // Both sides carry a flag: the enemy's lets the finisher land, the player's tells lifecheck and
  // releaseHold that the grab pose must be ended.
  p->grabActive = true;
  enemyFx::spawn(effectDamage, anchor(HitEffect, "HitEffect"), transform().localRotation(), kEffectLife, gameObject(),
                 "effectDamage");
}

eng::Routine EnemyDamage::saidobalao() {
  const float hold = randomTime(kHoldLeast, TimeExit);
  co_await eng::wait(hold);
  // The routine only asks for the release clip; it changes neither grabActive nor the body's
  // constraints.
  setTrigger("balaoleave");
  co_await eng::wait(kReleaseTail);
}

// The hold ends without its release clip: the enemy's body is free again and the
// player leaves the grab pose with its moves back.
void EnemyDamage::releaseHold(::PlayerController& p) {
  grabActive = false;
  // Left running, the timer would set the balaoleave trigger on an enemy already knocked down.
  stopRoutine("saidobalao");
  freeBody();
  if (p.grabActive) {
    p.grabActive = false;
    if (p.playeranimation) p.playeranimation->setTrigger("idle");
    p.attEnd();
    p.finalhitOff();
  }
}

// ---------------------------------------------------------------- the immune flash

eng::Routine EnemyDamage::imunestatus() {
  // Times from the start: 0.04 s shake on and first flash, 0.08 s imune off, 0.12 s second flash,
  // 0.16 s normal colour, 0.46 s end. So the enemy can be hit again while it still flashes, and a
  // new blow then restarts the routine.
  tint(0);
  cameraShakeOn(false);
  co_await eng::wait(kFlashStep);
  cameraShakeOn(true);
  if (CameraShake) CameraShake->ShakeElapsedTime = kHitShake;
  tint(1);
  co_await eng::wait(kFlashStep);
  imune = false;
  tint(0);
  co_await eng::wait(kFlashStep);
  tint(1);
  co_await eng::wait(kFlashStep);
  tint(0);
  co_await eng::wait(kFlashRest);
}

// ---------------------------------------------------------------- helpers

// A blow needs the game controller and the player; without them none lands.
bool EnemyDamage::ready(const char* what) {
  if (_GameController && PlayerController) return true;
  warnMissing(eng::str(_GameController ? "the player" : "the game controller", " (", what, " is not taken)"));
  return false;
}

// A collider without a classeSkill leaves this null, and skillBlow then reads it as a plain blow.
void EnemyDamage::takeHitter(eng::Collider2D& other) { classeSkill = other.gameObject().getComponent<::classeSkill>(); }

bool EnemyDamage::skillBlow() const { return classeSkill && classeSkill->skill; }

void EnemyDamage::hitRumble() {
  if (::_GameController* gc = _GameController.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
}

void EnemyDamage::individualMessage() {
  if (!funcaoIndividual.empty()) gameObject().sendMessage(funcaoIndividual);
}

void EnemyDamage::setTrigger(const char* name) {
  if (enyanimator) enyanimator->setTrigger(name);
}

void EnemyDamage::resetTrigger(const char* name) {
  if (enyanimator) enyanimator->resetTrigger(name);
}

void EnemyDamage::tint(int index) { enemyFx::tint(sRender, enemyColor, index, gameObject()); }

void EnemyDamage::freeBody() {
  if (enyrb) enyrb->setConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
}

void EnemyDamage::cameraShakeOn(bool on) {
  if (on) {
    // Only a shake this enemy itself held off is turned back on, so extra calls, as from
    // onDestroy, do not undo a switch-off made elsewhere.
    if (shakeHeldOff_ && CameraShake) CameraShake->setEnabled(true);
    shakeHeldOff_ = false;
  } else if (CameraShake) {
    CameraShake->setEnabled(false);
    shakeHeldOff_ = true;
  }
}

void EnemyDamage::warnMissing(const std::string& what) const {
  // The key joins serial and item, so each enemy warns once for each missing thing.
  eng::warnOnce(eng::str("EnemyDamage:", gameObject().serial(), ":", what),
                eng::str("EnemyDamage on '", gameObject().name, "': missing ", what));
}

eng::Vec3 EnemyDamage::anchor(const eng::Ref<eng::Transform>& at, const char* what) const {
  if (at) return at->position();
  warnMissing(eng::str(what, "; its effects start at the enemy"));
  return transform().position();
}
