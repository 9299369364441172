// The story scenes' routines: the bed opening, the prologue's end, the meeting, the
// girl, the guard and the orc. Each hands the game back at its end, whatever slot of
// its scene is missing (a missing slot is one error line and its step is skipped).
#include <string_view>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "core/_GameController.h"
#include "engine/anim/armature.h"
#include "engine/scene/scene_manager.h"
#include "story/cutscene.h"

namespace {

constexpr int kBedTrack = 2;
const eng::Vec3 kBedWakePoint{-6.9f, -3.79f, -1.1f};  // where obj[1] waits at the start
constexpr float kBedStep = 0.1f;         // the first two steps
constexpr float kBedSleep = 5.0f;        // asleep
constexpr float kBedStartle = 0.9f;      // the startle to obj[3]
constexpr float kBedProps = 2.4f;        // obj[3] to obj[1] back
constexpr float kBedWake = 2.0f;         // obj[1] back to the line
constexpr float kPrologueFade = 6.0f;    // the fade to the play scene
constexpr int kPlaySceneIndex = 6;
constexpr float kMeetingWalk = 3.0f;
constexpr int kMeetingSortingOrder = 7;  // in front of the room's other actors
constexpr float kGirlLeaves = 1.0f;
constexpr float kGuardFight = 12.0f;
constexpr const char* kMoverType = "Bullet";

void show(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

void cutscene::play(eng::Animator* a, const char* state) {
  if (a) a->play(state);
}

void cutscene::handBack() {
  held_ = false;
  if (::_GameController* g = gc()) g->CurrentState = GameState::GAMEPLAY;
}

// ---------------------------------------------------------------- bed opening

eng::Routine cutscene::stage1() {
  trackSwitch(kBedTrack);
  hold();
  if (eng::GameObject* wakes = slot(obj, 1, "obj")) wakes->transform().setPosition(kBedWakePoint);
  co_await eng::wait(kBedStep);

  if (eng::Animator* camera = slot(objAnimations, 2, "objAnimations")) {
    camera->setEnabled(true);
    camera->play("camera_boat");
  }
  play(slot(objAnimations, 0, "objAnimations"), "cama_sleep");
  co_await eng::wait(kBedStep);

  show(slot(obj, 1, "obj"), false);
  co_await eng::wait(kBedSleep);

  play(slot(objAnimations, 0, "objAnimations"), "cama_susto");
  co_await eng::wait(kBedStartle);

  show(slot(obj, 3, "obj"), true);
  co_await eng::wait(kBedProps);

  if (eng::GameObject* wakes = slot(obj, 1, "obj")) {
    wakes->setActive(true);
    if (eng::GameObject* at = slot(obj, 0, "obj")) {
      const eng::Vec3 to = at->transform().position();
      wakes->transform().setPosition({to.x, to.y, wakes->transform().position().z});
    }
  }
  co_await eng::wait(kBedWake);

  for (int i : {2, 3})
    if (eng::GameObject* prop = slot(obj, i, "obj")) eng::destroy(prop);
  play(slot(objAnimations, 0, "objAnimations"), "cama_idle");
  makeCurrent();
  boxOpening();
  recordId();
}

// ---------------------------------------------------------------- prologue

eng::Routine cutscene::start1() {
  eng::logDebug("indo para scene game");
  play(slot(objAnimations, 0, "objAnimations"), "fadeIN");
  co_await eng::wait(kPrologueFade);
  if (TelaDeCarregamento) {
    TelaDeCarregamento->LoadLevel(kPlaySceneIndex);
  } else {
    // Without a loading screen the fade would stay over the prologue for good.
    eng::logError("cutscene '", gameObject().name, "': no loading screen; the play scene (", kPlaySceneIndex,
                  ") loads directly");
    eng::SceneManager::get().loadScene(kPlaySceneIndex);
  }
}

// ---------------------------------------------------------------- meeting

eng::Routine cutscene::reuniao() {
  hold();
  for (int i : {0, 1, 2}) {
    eng::GameObject* walker = slot(obj, i, "obj");
    if (!walker) continue;
    if (eng::Component* mover = walker->getComponent(kMoverType)) mover->setEnabled(true);
    else eng::logError("cutscene '", gameObject().name, "': '", walker->name, "' has no mover (", kMoverType, ")");
    walker->transform().setLocalScale({1, 1, 1});
    if (auto* skeleton = walker->getComponentInChildren<eng::Armature>(true)) {
      skeleton->sortingOrder = kMeetingSortingOrder;
      skeleton->play("walk", 0);
    } else {
      eng::logError("cutscene '", gameObject().name, "': '", walker->name, "' has no skeleton to walk");
    }
  }
  eng::Animator* door = nullptr;
  if (eng::GameObject* d = slot(obj, 3, "obj")) {
    door = d->getComponentInChildren<eng::Animator>(true);
    if (!door) eng::logError("cutscene '", gameObject().name, "': the door '", d->name, "' has no state machine");
  }
  play(door, "porta_abre");
  eng::Ref<eng::Animator> doorRef = door;
  co_await eng::wait(kMeetingWalk);

  play(doorRef.get(), "porta_fecha");
  handBack();
  for (int i : {0, 1, 2})
    if (i < static_cast<int>(obj.size()) && obj[static_cast<size_t>(i)]) eng::destroy(obj[static_cast<size_t>(i)].get());
  eng::destroy(&gameObject());
}

// ---------------------------------------------------------------- the girl

eng::Routine cutscene::meninaend() {
  hold();
  if (AudioController) AudioController->startRoutine("audioaumenta");
  eng::Animator* girl = slot(objAnimations, 0, "objAnimations");
  play(girl, "volta");
  eng::Ref<eng::GameObject> girlObject = girl ? &girl->gameObject() : nullptr;
  co_await eng::wait(kGirlLeaves);

  handBack();
  if (girlObject) eng::destroy(girlObject.get());
  eng::destroy(&gameObject());
}

// ---------------------------------------------------------------- the guard and the orc

eng::Routine cutscene::guardaorc() {
  co_await eng::wait(kGuardFight);
  handBack();
  if (::_GameController* g = gc()) {
    show(g->hudchat, false);
    g->cutscene = nullptr;
  }
  show(slot(obj, 1, "obj"), true);
  if (eng::GameObject* shown = slot(obj, 0, "obj")) eng::destroy(shown);
  eng::destroy(&gameObject());
}

void cutscene::intro1() {
  hold();
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->play("entra");
  else eng::logError("cutscene '", gameObject().name, "': no state machine of its own to play 'entra'");
}
