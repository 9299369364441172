/*
 * Waits for ground contact by polling, then runs the landing once and hands over to a timed
 * routine that switches scenery and music. The loop flag separates the two stages. Scenery is
 * reached by index through piece, which turns a short list or an empty entry into a warning, so
 * the remaining steps still run.
 */
#include "enemies/chefao/orccaindo.h"

#include "core/AudioController.h"
#include "enemies/enemyFx.h"
#include "engine/anim/animator.h"

namespace {
constexpr float kProbeRadius = 0.06f;
constexpr double kDustLife = 2;
constexpr double kScream = 2;
constexpr int kEndTrack = 16;
// The pieces of `chao` by their part in the landing.
constexpr size_t kShownAtStart = 2;
constexpr size_t kRemoved = 7;
constexpr size_t kFloorBefore = 0;
constexpr size_t kFloorAfter = 1;
constexpr size_t kFadePanel = 8;
constexpr size_t kArenaBefore = 3;
constexpr size_t kArenaAfter[] = {4, 5, 6};
constexpr size_t kLateOff = 5;
constexpr size_t kLateOn = 9;
constexpr size_t kLateOff2 = 10;
}  // namespace

ENG_REFLECT(orccaindo) {
  using O = orccaindo;
  r.field("fxground", &O::fxground);
  r.field("ground", &O::ground);
  r.field("wathIsGround", &O::wathIsGround);
  r.field("groundCheck", &O::groundCheck);
  r.field("loop", &O::loop);
  r.field("chao", &O::chao);
  r.field("gritando", &O::gritando);
  r.field("fxgroundPosition", &O::fxgroundPosition);
  r.method("grito", &O::grito);
  r.method("end1", &O::end1);
}

void orccaindo::start() {
  show(kShownAtStart, true);
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

eng::Routine orccaindo::grito() {
  if (gritando) gritando->setActive(true);
  co_await eng::wait(kScream);
}

void orccaindo::update() {
  if (loop) return;
  // Without the probe point loop stays false, so this returns every frame and none of the landing
  // happens.
  if (!groundCheck) return warn("groundCheck (it never lands)");
  ground = eng::Physics2D::overlapCircle(groundCheck->position().xy(), kProbeRadius, wathIsGround) != nullptr;
  if (ground) land();
}

void orccaindo::land() {
  // Set first, so the next update returns early and neither the dust nor end1 is started again.
  loop = true;
  enemyFx::spawn(fxground, fxgroundPosition, eng::Quat::identity(), kDustLife, gameObject(), "fxground");
  if (eng::GameObject* gone = piece(kRemoved)) eng::destroy(gone);
  show(kFloorBefore, false);
  show(kFloorAfter, true);
  startRoutine("end1");
  if (gritando) gritando->setActive(false);
}

// Counted from the landing: the panel fades in at 2 s, the track changes at 5 s, the panel fades
// out and the arena pieces swap at 10 s, and the last pieces switch at 20 s.
eng::Routine orccaindo::end1() {
  co_await eng::wait(2);
  fade(kFadePanel, "fadeIN");
  co_await eng::wait(3);
  if (::AudioController* audio = AudioController.get()) {
    // Stopped before the switch, since the reverse order would also end a routine that the switch
    // itself had started.
    audio->stopAllRoutines();
    audio->trackSwitch(kEndTrack);
  } else {
    warn("the audio controller (no track change)");
  }
  co_await eng::wait(5);
  fade(kFadePanel, "fadeOut");
  show(kArenaBefore, false);
  for (size_t i : kArenaAfter) show(i, true);
  co_await eng::wait(10);
  // The same piece 5 that was shown 10 s earlier, so it is visible only for that stretch.
  show(kLateOff, false);
  show(kLateOn, true);
  show(kLateOff2, false);
}

void orccaindo::show(size_t index, bool on) {
  if (eng::GameObject* go = piece(index)) go->setActive(on);
}

eng::GameObject* orccaindo::piece(size_t index) const {
  if (index < chao.size() && chao[index]) return chao[index].get();
  warn(eng::str("chao[", index, "]"));
  return nullptr;
}

void orccaindo::fade(size_t index, const char* state) {
  eng::GameObject* go = piece(index);
  if (!go) return;
  if (auto* a = go->getComponent<eng::Animator>()) a->play(state);
  else warn(eng::str("the animator of chao[", index, "] (no \"", state, "\")"));
}

void orccaindo::warn(const std::string& what) const {
  eng::warnOnce(eng::str("orccaindo:", gameObject().serial(), ":", what),
                eng::str("orccaindo on '", gameObject().name, "': missing ", what));
}
