/*
 * Carries a blow on the player through to its outcome. recebedano() breaks off what the player was
 * doing, shows the hit, takes the life and then picks one ending: death(), knockDown() or
 * flinch(). The endings act through the player's body and animator and through routines started by
 * name, which run on after the call. Life has to be lowered before the hearts are redrawn and
 * before the ending is chosen.
 */
#include "enemies/playerHurt.h"

#include <algorithm>
#include <climits>

#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"
#include "player/pickups.h"
#include "world/camera/CameraShake.h"

namespace playerHurt {
namespace {

constexpr float kHurtEffectLife = 1.04f;
// Rumble: half speed for half a second (the other values are the console API's).
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleLowFrequency = 100;
constexpr float kRumbleHighFrequency = 200;
constexpr float kRumbleTime = 0.5f;
constexpr float kKnockDownPush = 250;
constexpr float kFlinchHop = 50;
// Death: gold lost per level, the coins scattered and their push, life and plane.
constexpr int kGoldPerLevel = 2;
constexpr int kDeathCoins = 6;
constexpr int kCoinKinds = 2;
constexpr int kPushLeast = -100;  // push x in [-100, 100)
constexpr int kPushBound = 100;
constexpr float kCoinPushUp = 200;
constexpr float kCoinLife = 8;
constexpr float kFrontPlaneBelowZ = -10;
constexpr const char* kFrontPlaneLayer = "frente";

// The assigned body comes first, then one on the player's own object. The result may be null, so
// callers test it.
eng::Rigidbody2D* bodyOf(PlayerController& player) {
  if (player.playerRb) return player.playerRb.get();
  return player.gameObject().getComponent<eng::Rigidbody2D>();
}

eng::Animator* animatorOf(PlayerController& player) {
  if (player.playeranimation) return player.playeranimation.get();
  return player.gameObject().getComponent<eng::Animator>();
}

void spawnHurtEffect(PlayerController& player, const eng::GameObject* hitbox) {
  if (!player.effectDamage || !player.effectPosition) {
    eng::warnOnce("playerHurt.effectDamage",
                  "player hurt: the player has no hurt effect (effectDamage at effectPosition); it is skipped");
    return;
  }
  // The hitbox gives only the rotation; a blow without one shows the effect unturned.
  const eng::Quat turn = hitbox ? hitbox->transform().localRotation() : eng::Quat::identity();
  if (eng::GameObject* fx = eng::instantiate(player.effectDamage, player.effectPosition->position(), turn))
    eng::destroy(fx, kHurtEffectLife);
}

}  // namespace

RandomRange processRandom() {
  return [](int lo, int hi) { return eng::Random::range(lo, hi); };
}

int lessLife(int life, int points) {
  // Worked out in a wider type so that extreme values cannot overflow. The result may go below
  // zero: life 3 less 5 points gives -2, which recebedano() treats as death.
  const long long left = static_cast<long long>(life) - points;
  return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

void redrawHearts(_GameController& gc) {
  if (Hud* hearts = gc.gameObject().getComponentInChildren<Hud>(true)) {
    hearts->updatelifebar();
    return;
  }
  eng::warnOnce("playerHurt.Hud", "player hurt: no heart bar among the game controller's children; the hearts stay");
}

void recebedano(PlayerController& player, _GameController& gc, const Blow& blow) {
  eng::GameObject* hitbox = blow.hitbox;

  if (player.slotEquipado) player.slotEquipado->sendMessage("outpickup");

  // A one-shot hitbox goes at the end of the frame; the routine goes on with it.
  if (blow.destroi && hitbox) {
    // The hitbox is read again below for the effect's turn and the blow's x, which works because
    // its removal waits for the end of the frame.
    if (blow.fx) eng::instantiate(blow.fx, hitbox->transform().position(), hitbox->transform().localRotation());
    eng::destroy(hitbox);
  }

  if (blow.cancelDash) {
    player.dashTime = 0;
    if (player.fxdash) player.fxdash->setActive(false);
  }

  player.attacking = true;
  player.escudo = false;
  eng::Animator* anim = animatorOf(player);
  // The animator's flag is cleared with the field so that the picture and the state agree.
  if (anim) anim->setBool("escudo", false);

  if (blow.shake) {
    blow.shake->ShakeElapsedTime = blow.shake->ShakeDuration;
  } else {
    eng::warnOnce("playerHurt.shake", "player hurt: no camera shake on the game controller's object; hits do not shake");
  }

  spawnHurtEffect(player, hitbox);

  // Without a hitbox the blow counts as coming from the player's own x, and flinch() then picks
  // "apanhando_esquerda".
  const float fromX = hitbox ? hitbox->transform().position().x : player.transform().position().x;
  player.XDoInimigo = fromX;

  // Life is spared only when the blow heeds invensivel and it is set. The rest of the reaction
  // follows either way.
  if (!blow.heedInvensivel || !gc.invensivel) gc.HpMin = lessLife(gc.HpMin, blow.dano);
  redrawHearts(gc);
  if (blow.rumble)
    gc.StartVibration(kRumbleAmplitude, kRumbleLowFrequency, kRumbleAmplitude, kRumbleHighFrequency, kRumbleTime);

  // Death goes before the knock-down: a blow with derruba that brings life to 0 ends here.
  if (gc.HpMin <= 0) {
    death(player, gc, blow.frontPlaneCoins, blow.random);
  } else if (blow.derruba) {
    player.somdamage();
    knockDown(player, kKnockDownPush);
  } else {
    flinch(player, fromX);
  }
}

void death(PlayerController& player, _GameController& gc, bool frontPlaneCoins, const RandomRange& random) {
  gc.startRoutine("playerdeath");

  // The loss grows with the level and stops at zero: 15 gold at level 10 gives 15 - 20 = -5,
  // stored as 0.
  const long long left = static_cast<long long>(gc.gold) - static_cast<long long>(kGoldPerLevel) * gc.level;
  gc.gold = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
  gc.updategoldtxt();

  // An empty function would throw when called, so the process-wide source stands in.
  const RandomRange roll = random ? random : processRandom();
  const eng::Vec3 at = player.transform().position();
  const eng::Quat turn = player.transform().localRotation();
  // The comparison is strict: a player at z -12 gets front-plane coins, one at exactly -10 does
  // not.
  const bool frontPlane = frontPlaneCoins && at.z < kFrontPlaneBelowZ;
  for (int i = 0; i < kDeathCoins; ++i) {
    const int kind = roll(0, kCoinKinds);
    // Both rolls come before the coin is looked up, so a missing coin does not shift the random
    // values of the later ones.
    const int push = roll(kPushLeast, kPushBound);
    const eng::Ref<eng::Prefab>* coin = pickups::entryOf(player.coins, kind, "player hurt", "the player's coins");
    if (!coin || !*coin) continue;
    eng::GameObject* c = eng::instantiate(*coin, at, turn);
    if (!c) continue;
    if (auto* body = pickups::onOrBelow<eng::Rigidbody2D>(*c))
      body->addForce({static_cast<float>(push), kCoinPushUp}, eng::ForceMode2D::Force);
    eng::destroy(c, kCoinLife);
    if (frontPlane)
      if (auto* sprite = pickups::onOrBelow<eng::render::SpriteRenderer>(*c)) sprite->sortingLayerName = kFrontPlaneLayer;
  }
}

void knockDown(PlayerController& player, float upForce) {
  player.attacking = true;
  player.invencivelAtivo = true;
  if (eng::Rigidbody2D* body = bodyOf(player)) {
    // Speed is cleared first so that the push lifts the player equally from a fall, a run or a
    // stand.
    body->setVelocity({0, 0});
    body->addForce({0, upForce}, eng::ForceMode2D::Force);
  }
  if (eng::Animator* anim = animatorOf(player)) {
    anim->setBool("playermorto", true);
    anim->play("death1");
  }
  player.startRoutine("levanta");
}

void flinch(PlayerController& player, float fromX) {
  // The time is set before the routine starts, so the routine can read it from its first step.
  PlayerController::invenciveltemp = player.tempoInvencivel;
  player.startRoutine("invencivel");
  if (eng::Rigidbody2D* body = bodyOf(player)) {
    // Only the vertical speed is cleared; the sideways motion goes on through the hop.
    body->setVelocityY(0);
    body->addForce({0, kFlinchHop}, eng::ForceMode2D::Force);
  }
  if (eng::Animator* anim = animatorOf(player)) {
    // A player at x 3 hit from x 5 gets "apanhando_direita"; equal positions give the other
    // trigger.
    anim->setTrigger(player.transform().position().x < fromX ? "apanhando_direita" : "apanhando_esquerda");
    // Off the ground the air clip is played directly, on top of the trigger.
    if (!player.ground) anim->play("apanhando_ar");
  }
}

}  // namespace playerHurt
