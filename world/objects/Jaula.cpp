/*
 * Each player attack plays the hit feedback, takes one from vida and calls vidacheck, which at
 * zero frees the prisoner once. The release counts the prisoner, swaps the caged one for a runner,
 * loosens the cage parts, scatters coins and lists the id in persist. fixedUpdate removes a cage
 * whose id is listed there, so a freed cage does not stay when it is loaded again. Missing
 * references cost just their own part of the sequence, usually with a warning from warn.
 */
#include "world/objects/Jaula.h"

#include <algorithm>
#include <climits>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/platform/random.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"
#include "world/objects/velho_run.h"

namespace {
constexpr const char* kShakeObject = "shake_att";
constexpr int kPlayerAttackLayer = 9;
constexpr int kHitSound = 8;  // SoundFX entry
constexpr size_t kRightPoint = 0, kLeftPoint = 1, kExitPoint = 2, kCoinPoint = 3;
constexpr float kEffectLife = 1.04f;
constexpr float kRunnerLife = 4.0f;
constexpr float kRunnerFullSpeed = 2.0f;  // slower runners face left
constexpr int kCoins = 10;
constexpr int kCoinKinds = 2;
constexpr int kPushLeast = -100;  // push x in [-100, 100)
constexpr int kPushBound = 100;
constexpr float kPushUp = 200.0f;
constexpr float kCoinLife = 8.0f;
// The cage-hit rumble: motor amplitude and frequency, seconds.
constexpr float kRumbleLowAmplitude = 0.5f, kRumbleLowFrequency = 100.0f;
constexpr float kRumbleHighAmplitude = 0.5f, kRumbleHighFrequency = 200.0f;
constexpr float kRumbleTime = 0.5f;
constexpr float kHitShake = 0.05f;
}  // namespace

ENG_REFLECT(Jaula) {
  r.field("id", &Jaula::id);
  r.field("vida", &Jaula::vida);
  r.field("JaulaAnimation", &Jaula::JaulaAnimation);
  r.field("FxDamage", &Jaula::FxDamage);
  r.field("fxposition", &Jaula::fxposition);
  r.field("velhorun", &Jaula::velhorun);
  r.field("velho", &Jaula::velho);
  r.field("jaulaRB", &Jaula::jaulaRB);
  r.field("jaulaCollider", &Jaula::jaulaCollider);
  r.field("speedVelho", &Jaula::speedVelho);
  r.method("vidacheck", &Jaula::vidacheck);
  r.method("shake", &Jaula::shake);
}

// scatterCoins draws its random numbers through this callable, lower bound included and upper
// bound excluded.
Jaula::Jaula() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

void Jaula::start() {
  eng::GameObject* s = eng::rt().find(kShakeObject);
  CameraShake = s ? s->getComponent<::CameraShake>() : nullptr;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  // The shared instance serves as fallback when the search by type finds nothing.
  if (!_GameController) _GameController = ::_GameController::instance;
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

void Jaula::fixedUpdate() {
  if (!_GameController) return;
  const auto& p = _GameController->persist;
  // Looked up every physics step, so an id listed after the cage has started removes it too.
  if (std::find(p.begin(), p.end(), id) != p.end()) eng::destroy(&gameObject());
}

void Jaula::onTriggerEnter2D(eng::Collider2D& other) {
  // The destroyed cage can still receive triggers until its removal takes effect; freed_ keeps
  // those from replaying the hit.
  if (freed_ || other.gameObject().layer() != kPlayerAttackLayer) return;

  if (AudioController) {
    const std::string clip = AudioController->soundFX(kHitSound);
    if (!clip.empty() && AudioController->sFX) {
      AudioController->sFX->setClip(clip);  // at the source's own volume
      AudioController->sFX->play();
    }
  } else {
    warn("the audio controller; the hit is silent");
  }

  // The side is judged by x: an attack at 3 on a cage at 5 comes from the left, so "jaulaD" plays
  // and the effect appears at fxposition[1].
  const bool fromLeft = other.gameObject().transform().position().x < transform().position().x;
  if (JaulaAnimation) JaulaAnimation->play(fromLeft ? "jaulaD" : "JaulaE");
  if (eng::Transform* at = point(fromLeft ? kLeftPoint : kRightPoint, "the hit effect")) {
    if (FxDamage) {
      if (eng::GameObject* fx = eng::instantiate(FxDamage, at->position(), transform().rotation()))
        eng::destroy(fx, kEffectLife);
    }
  }
  startRoutine("shake");
  vida -= 1;
  // Comes last because it may destroy this object; the hit feedback has been started by then.
  vidacheck();
}

// The camera's hit shake runs on the camera shake itself, so the cage going at once
// never leaves the shake switched off.
eng::Routine Jaula::shake() {
  if (::_GameController* gc = _GameController.get())
    gc->StartVibration(kRumbleLowAmplitude, kRumbleLowFrequency, kRumbleHighAmplitude, kRumbleHighFrequency,
                       kRumbleTime);
  if (CameraShake) CameraShake->hitShake(kHitShake);
  co_return;
}

void Jaula::vidacheck() {
  if (vida > 0 || freed_) return;
  // Set before the release begins, so another call cannot count the prisoner or drop the coins
  // twice.
  freed_ = true;

  ::_GameController* gc = _GameController.get();
  if (gc) {
    // Stops at INT_MAX, since one more would overflow a signed int.
    if (gc->QuantidadeVelhos < INT_MAX) gc->QuantidadeVelhos += 1;
    AchievementController::call(&AchievementController::HeavyMachineGun, gc->QuantidadeVelhos);
  } else {
    warn("the game controller; the prisoner is not counted and the cage not listed");
  }
  if (jaulaCollider) jaulaCollider->setEnabled(false);

  // The runner is placed at the player's depth, or at the cage's own when there is no player.
  const float playerZ = PlayerController ? PlayerController->transform().position().z : transform().position().z;
  if (eng::Transform* exit = point(kExitPoint, "the prisoner's exit")) {
    if (!velhorun) {
      warn("the running prisoner's template (velhorun)");
    } else if (eng::GameObject* runner = eng::instantiate(velhorun, {exit->position().x, exit->position().y, playerZ},
                                                          transform().rotation())) {
      eng::destroy(runner, kRunnerLife);
      if (auto* run = runner->getComponent<::velho_run>()) run->Speed = speedVelho;
      // A speedVelho of 1 mirrors the runner with x scale -1; at 2 or more the template's scale is
      // kept.
      if (speedVelho < kRunnerFullSpeed) runner->transform().setLocalScale({-1, 1, 1});
    }
  }
  if (velho) eng::destroy(velho.get());
  else warn("the caged prisoner (velho)");

  bool gap = false;
  for (auto& part : jaulaRB) {
    // Turning kinematic off hands the part to physics, so gravity and forces can move it.
    if (part) part->setKinematic(false);
    else gap = true;
  }
  if (gap) warn("an empty entry of jaulaRB; that part stays");

  scatterCoins();

  // Listing the id makes the release lasting; without a game controller the cage still goes but is
  // not recorded.
  if (gc) gc->persist.push_back(id);
  eng::destroy(&gameObject());
}

// Checks the spawn point, the player and both coin templates before the loop, so a missing one
// means no coins at all instead of a partial scatter.
void Jaula::scatterCoins() {
  eng::Transform* at = point(kCoinPoint, "the coins");
  ::PlayerController* p = PlayerController.get();
  if (!at) return;
  if (!p) return warn("the player (its coin templates); no coins");
  if (p->coins.size() < static_cast<size_t>(kCoinKinds) || !p->coins[0] || !p->coins[1])
    return warn("the player's two coin templates (coins); no coins");
  const eng::Vec3 from{at->position().x, at->position().y, p->transform().position().z};
  for (int i = 0; i < kCoins; ++i) {
    // Gives 0 or 1, which is why both templates had to be present.
    const int k = randomRange(0, kCoinKinds);
    eng::GameObject* coin = eng::instantiate(p->coins[static_cast<size_t>(k)], from, p->transform().rotation());
    if (!coin) continue;
    const int fx = randomRange(kPushLeast, kPushBound);
    // The sideways push varies while the upward one is fixed: a draw of -40 gives the force (-40,
    // 200), up and to the left.
    if (auto* body = coin->getComponent<eng::Rigidbody2D>()) body->addForce({static_cast<float>(fx), kPushUp});
    eng::destroy(coin, kCoinLife);
  }
}

// Covers both a list that is too short and an empty entry: either one warns and returns null, and
// the callers then skip that part.
eng::Transform* Jaula::point(size_t index, const char* what) const {
  if (index < fxposition.size() && fxposition[index]) return fxposition[index].get();
  warn(eng::str("fxposition[", index, "] (", what, "); that part is skipped"));
  return nullptr;
}

void Jaula::warn(const std::string& what) const {
  // The key joins the cage's serial with the missing item, so each cage reports each item once,
  // however often it is hit.
  eng::warnOnce(eng::str("Jaula:", gameObject().serial(), ":", what),
                eng::str("Jaula on '", gameObject().name, "': missing ", what));
}
