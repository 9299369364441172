/*
 * Plays the victory as one long routine that slows time, restores it, shows the pose and then
 * clears the arena. start resolves the controllers and launches slow, which raises running_ for as
 * long as it holds the game. handBack is the one place that restores time and state and lowers the
 * flag. The routine calls it at its normal end, and onDisable and onDestroy call it only if the
 * routine was interrupted.
 */
#include "enemies/chefe1/slowmotion.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/BossFight.h"
#include "engine/anim/animator.h"
#include "world/persistence/persist.h"

namespace {

constexpr size_t kSlots = 10;
constexpr double kHeld = 0.1;
constexpr double kAfterSlow = 8;
constexpr double kBeforeFanfare = 5;
constexpr double kBeforePose = 1;
constexpr double kPose = 5;
constexpr float kGateRemoval = 1;
constexpr int kFanfare = 0;
// A sound index, while kGate below is an index into obj. The two share the value 5 but refer to
// different lists.
constexpr int kGateSound = 5;
constexpr int kGate = 5;
constexpr int kPuppet = 7;
constexpr float kNormalTime = 1.0f;

}  // namespace

ENG_REFLECT(slowmotion) {
  r.field("_GameController", &slowmotion::_GameController);
  r.field("AudioController", &slowmotion::AudioController);
  r.field("obj", &slowmotion::obj);
  r.field("time", &slowmotion::time);
  r.field("congelamento", &slowmotion::congelamento);
  r.method("slow", &slowmotion::slow);
}

void slowmotion::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!_GameController) eng::warnOnce("slowmotion.gc", "slowmotion: no game controller; the victory records nothing");
  if (obj.size() < kSlots)
    eng::warnOnce("slowmotion.obj", eng::str("slowmotion: obj has ", obj.size(), " of its ", kSlots,
                                             " entries; the missing ones are skipped"));
  startRoutine("slow");
}

// A victory cut short leaves the game neither slowed nor held.
void slowmotion::onDisable() {
  // After a normal finish running_ is already false, so a later switch-off does not overwrite the
  // time scale or state set by others since. If onDestroy follows onDisable, it finds the flag
  // lowered too.
  if (running_) handBack();
}

void slowmotion::onDestroy() {
  if (running_) handBack();
}

void slowmotion::handBack() {
  running_ = false;
  eng::Time::timeScale = kNormalTime;
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
}

eng::Routine slowmotion::slow() {
  running_ = true;
  BossFight::phase("chefe1", "slow");
  ::_GameController* gc = _GameController.get();
  // The defeat is recorded before the first wait, so a victory cut short still counts.
  if (gc) gc->persist.push_back(kDefeatId);
  // The fade is started on the AudioController, so it is not one of this component's own routines.
  if (AudioController) AudioController->startRoutine("audiofade");
  if (eng::GameObject* o = slot(9)) eng::destroy(o);
  if (gc) gc->CurrentState = GameState::CUTSCENE;
  co_await eng::waitRealtime(kHeld);

  eng::Time::timeScale = congelamento;
  // Real time keeps the length independent of the slowdown: at a scale of 0.3, a scaled wait of 1
  // s would last about 3.3 s.
  co_await eng::waitRealtime(time);

  eng::Time::timeScale = kNormalTime;
  co_await eng::waitRealtime(kAfterSlow);

  for (int i : {0, 1})
    if (eng::GameObject* o = slot(i)) o->setActive(true);
  if (eng::GameObject* o = slot(2)) o->setActive(false);
  co_await eng::waitRealtime(kBeforeFanfare);

  effect(kFanfare);
  co_await eng::waitRealtime(kBeforePose);

  playAt(kPuppet, "vitory");
  co_await eng::waitRealtime(kPose);

  playAt(kPuppet, "idle");
  // Control returns before the cleanup. With running_ already false, switching off an object below
  // cannot trigger a second hand-back, and with no waits left the remaining steps run together.
  handBack();
  if (eng::GameObject* o = slot(8)) o->setActive(false);
  if (eng::GameObject* o = slot(4)) o->setActive(true);
  playAt(kGate, "chefe1_portao_abre");
  if (eng::GameObject* o = slot(6)) o->setActive(false);
  if (eng::GameObject* o = slot(3)) eng::destroy(o);
  if (eng::GameObject* gate = slot(kGate)) {
    // The delay leaves a second for the opening animation, and the gate still exists when its
    // persist component is read just below.
    eng::destroy(gate, kGateRemoval);
    if (auto* keeper = gate->getComponent<persist>()) {
      if (gc) gc->persist.push_back(keeper->id);
    } else {
      eng::logWarning("slowmotion: the gate '", gate->name, "' has no persistence id to record");
    }
  }
  if (gc) gc->funcaoMorte.clear();
  effect(kGateSound);
}

eng::GameObject* slowmotion::slot(int index) {
  // A negative index wraps to a huge value and fails the bounds test, so it gives null just as a
  // missing entry does.
  const size_t i = static_cast<size_t>(index);
  return i < obj.size() ? obj[i].get() : nullptr;
}

void slowmotion::playAt(int index, const char* state) {
  eng::GameObject* o = slot(index);
  if (!o) return;
  if (auto* a = o->getComponentInChildren<eng::Animator>(true)) a->play(state);
  else eng::logWarning("slowmotion: '", o->name, "' has no animator to play '", state, "'");
}

void slowmotion::effect(int index) {
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(index));
}
