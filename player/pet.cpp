/*
 * Flies a pet around the player, lets it shoot and sends it off. `drift` and `lifetime` merely
 * choose the goal `x`, `y`, while `fixedUpdate` does the moving and picks the clip, so whichever
 * routine wrote the goal last decides where the pet heads.
 */
#include "player/pet.h"

#include "enemies/Bullet.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"

namespace {
constexpr float kSpread = 0.5f;          // around the player, each way
constexpr float kHover = 0.453f;         // above the drawn height while it fights
constexpr float kFlyAway = 5.0f;         // above it when it leaves
constexpr double kDriftSeconds = 0.5;
constexpr float kStepShare = 0.01f;      // of the way, each physics step
constexpr double kArrowSeconds = 3.0;
constexpr double kLifeSeconds = 8.0;
constexpr double kLeaveSeconds = 1.0;
constexpr const char* kEnemyTag = "inimigo";
constexpr const char* kAim = "mira(Clone)";
constexpr const char* kAttack = "ratopet";
constexpr const char* kIdle = "petRato_idle";
constexpr const char* kDrift = "drift";
}  // namespace

ENG_REFLECT(pet) {
  r.field("Follow", &pet::Follow);
  r.field("x", &pet::x);
  r.field("y", &pet::y);
  r.field("projetil", &pet::projetil);
  r.field("pojetilPosition", &pet::pojetilPosition);
  r.field("target", &pet::target);
  r.field("animator", &pet::animator);
  r.method("flecha", &pet::flecha);
  r.method("mirror", &pet::mirror);
  r.method("drift", &pet::drift);
  r.method("lifetime", &pet::lifetime);
}

void pet::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (PlayerController) Follow = &PlayerController->gameObject();
  else eng::warnOnce("pet.player", "pet: no player to follow; the pet stays where it is");
  if (!animator) animator = gameObject().getComponent<eng::Animator>();
  // The goal starts at the pet's own place. With no player `choosePoint` never changes it, so the
  // pet has no distance to cover and stays put.
  const eng::Vec3 at = transform().position();
  x = at.x;
  y = at.y;
  // Started by name, so that `lifetime` can stop it by the same name.
  startRoutine(kDrift);
  startRoutine("lifetime");
}

void pet::choosePoint(float lift) {
  if (!Follow) return;
  const eng::Vec3 p = Follow->transform().position();
  x = eng::Random::range(p.x - kSpread, p.x + kSpread);
  // The lift is added after the draw: for a player at y 2 the draw gives 1.5 to 2.5, and the hover
  // lift of 0.453 makes it 1.953 to 2.953.
  y = eng::Random::range(p.y - kSpread, p.y + kSpread) + lift;
}

eng::Routine pet::drift() {
  for (;;) {
    // Chosen before the wait, so the first goal is set without half a second of standing still.
    choosePoint(kHover);
    co_await eng::wait(kDriftSeconds);
  }
}

void pet::fixedUpdate() {
  target = eng::rt().findWithTag(kEnemyTag) != nullptr;
  const eng::Vec3 at = transform().position();
  // The share is of the way still left, so the pet slows as it nears: 10 units off it moves 0.1,
  // then 0.099, and after 50 steps towards a fixed goal about 60 % of the way remains.
  transform().setPosition({at.x + (x - at.x) * kStepShare, at.y + (y - at.y) * kStepShare, at.z});
  if (animator) animator->play(target ? kAttack : kIdle);
}

void pet::flecha() {
  if (!projetil) {
    eng::warnOnce(eng::str("pet.projetil.", gameObject().serial()), "pet: no arrow template (projetil); it shoots nothing");
    return;
  }
  const eng::Vec3 from = pojetilPosition ? pojetilPosition->position() : transform().position();
  eng::GameObject* arrow = eng::instantiate(projetil, from, transform().rotation());
  if (!arrow) return;
  eng::destroy(arrow, static_cast<float>(kArrowSeconds));
  // Entries are not taken out when an arrow's 3 s are over, so `mirror` has to test each reference
  // before using it.
  projeteisList.emplace_back(arrow);
}

void pet::mirror() {
  for (const auto& arrow : projeteisList)
    if (arrow)
      if (auto* mover = arrow->getComponent<Bullet>()) mover->NomeDaTag.clear();
}

eng::Routine pet::lifetime() {
  co_await eng::wait(kLifeSeconds);
  // Stopped before the leaving point is chosen; otherwise the next round of `drift`, at most 0.5 s
  // later, would call the pet back to the player.
  stopRoutine(kDrift);
  choosePoint(kFlyAway);
  if (eng::GameObject* aim = eng::rt().find(kAim)) eng::destroy(aim);
  co_await eng::wait(kLeaveSeconds);
  eng::destroy(&gameObject());
}
