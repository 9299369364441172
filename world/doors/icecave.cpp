/*
 * Runs the one-time opening of the ice door and records it in the game controller's `persist`
 * list. interacao() starts the timed routine once, and the routine holds the game until the story
 * scene takes over. `holding_` covers just that stretch, so handBack() acts when the object goes
 * away midway and stays silent afterwards. On a continue, remove() sets the open state directly
 * without the routine.
 */
#include "world/doors/icecave.h"

#include <algorithm>

#include "core/_GameController.h"
#include "player/PlayerController.h"
#include "world/persistence/persist.h"

namespace {
constexpr double kStoneSeconds = 2.0;
constexpr double kStoneWait = 1.0;
constexpr double kDoorSeconds = 14.0;
constexpr double kCaptainGoSeconds = 0.8;
constexpr float kCaptainLeavesAfter = 300.0f;
constexpr size_t kWormQuest = 0;
constexpr const char* kMeetingScene = "cutscene_reuniao1";

// A static reference outlives the scene objects, so it is registered for a reset.
eng::StaticReset g_resetInstance([] { icecave::instance.reset(); });
}  // namespace

eng::Ref<icecave> icecave::instance;

ENG_REFLECT(icecave) {
  r.field("id", &icecave::id);
  r.field("stoneposition", &icecave::stoneposition);
  r.field("dorAnimation", &icecave::dorAnimation);
  r.field("cutscene", &icecave::cutscene);
  r.field("mapagatilho", &icecave::mapagatilho);
  r.field("loop", &icecave::loop);
  r.field("armatureComponent", &icecave::armatureComponent);
  r.field("capitao", &icecave::capitao);
  r.method("interacao", &icecave::interacao);
  // The name "start" reaches the opening routine start_(), not the start() override.
  r.method("start", &icecave::start_);
  r.method("remove", &icecave::remove);
}

void icecave::awake() {
  eng::logDebug("recebeu persirt");
  instance = this;
}

void icecave::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  // On a continue the open door was restored before this start: the walk trigger stays.
  if (mapagatilho && !listed()) mapagatilho->setActive(false);
}

bool icecave::listed() const {
  // Falls back to the controller's own `instance` while this door's reference is not yet set.
  const ::_GameController* g = _GameController ? _GameController.get() : ::_GameController::instance.get();
  return g && std::find(g->persist.begin(), g->persist.end(), id) != g->persist.end();
}

void icecave::onDestroy() {
  handBack();
  // Cleared only if it still points here, so a newer door that has replaced this one stays
  // published.
  if (instance.get() == this) instance.reset();
}

void icecave::onDisable() { handBack(); }

void icecave::interacao() {
  ::_GameController* g = _GameController.get();
  // The size test comes first, so a quest list that is still empty reads as "not beaten" instead
  // of being indexed.
  if (loop || !g || g->quests.size() <= kWormQuest || !g->quests[kWormQuest]) return;
  // Nothing here sets this back to false, so repeated interaction messages cannot start a second
  // sequence.
  loop = true;
  startRoutine("start");
  for (eng::BoxCollider* box : gameObject().getComponentsInChildren<eng::BoxCollider>()) box->setEnabled(false);
}

eng::Routine icecave::start_() {
  ::_GameController* g = _GameController.get();
  if (g) {
    g->CurrentState = GameState::CUTSCENE;
    holding_ = true;
  }
  if (stoneposition) {
    eng::GameObject& stone = stoneposition->gameObject();
    // Placed before it is switched on, so the stone first appears at the player.
    if (PlayerController) stone.transform().setPosition(PlayerController->transform().position());
    stone.setActive(true);
    eng::destroy(&stone, kStoneSeconds);
  }
  co_await eng::wait(kStoneWait);

  if (dorAnimation) {
    dorAnimation->setEnabled(true);
    dorAnimation->play("ice_door");
  }
  co_await eng::wait(kDoorSeconds);

  if (armatureComponent) armatureComponent->play("idle_go", 1);
  co_await eng::wait(kCaptainGoSeconds);

  if (armatureComponent) armatureComponent->play("idle", 0);
  // Cleared before the story scene comes on: from here that scene owns the game state, and a later
  // disable of this door must not force GAMEPLAY into it.
  holding_ = false;
  if (cutscene) {
    cutscene->setActive(true);
    // The story scene may live in another room, which is off while the player stands
    // here: its director would never start and the game would stay held. Its room
    // comes on with it.
    for (eng::GameObject* up = cutscene->parent(); up && !cutscene->activeInHierarchy(); up = up->parent())
      if (!up->activeSelf()) {
        eng::logDebug("icecave: switching on '", up->name, "' for its story scene");
        up->setActive(true);
      }
  } else {
    eng::logWarning("icecave on '", gameObject().name, "': no story scene (cutscene) to take over; the game is handed back");
    if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  }
  if (mapagatilho) mapagatilho->setActive(true);
  if (_GameController) {
    _GameController->persist.push_back(id);
    if (capitao) {
      // The removal is delayed, so the captain's persistence component can still be read on the
      // next line.
      eng::destroy(capitao.get(), kCaptainLeavesAfter);
      if (persist* p = capitao->getComponent<persist>()) _GameController->persist.push_back(p->id);
    }
  }
  if (eng::GameObject* meeting = eng::rt().find(kMeetingScene)) eng::destroy(meeting);
}

void icecave::handBack() {
  if (!holding_) return;
  holding_ = false;
  eng::logWarning("icecave on '", gameObject().name, "': the opening ended before its story scene; the game is handed back");
  // Only CUTSCENE is replaced; a state that something else has set meanwhile is kept.
  if (_GameController && _GameController->CurrentState == GameState::CUTSCENE)
    _GameController->CurrentState = GameState::GAMEPLAY;
}

void icecave::remove() {
  if (mapagatilho) mapagatilho->setActive(true);
  if (dorAnimation) dorAnimation->play("door_idle");
  eng::destroy(&gameObject());
}
