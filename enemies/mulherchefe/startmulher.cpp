/*
 * Leads from the arena's entry into the final fight as one timed routine. start() looks up the
 * controllers, and startcombat() then works through obj by index, with entry() as the checked
 * access that warns about gaps. The pieces are independent, so a missing object costs its own step
 * and not the whole sequence. start() has to run before the routine, or the steps that need a
 * controller are passed over.
 */
#include "enemies/mulherchefe/startmulher.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/playerHurt.h"
#include "engine/scene/prefab.h"
#include "player/PlayerController.h"

namespace {
constexpr double kFadeInSeconds = 2;
constexpr double kPlacedSeconds = 0.3;
constexpr eng::Vec3 kPlayerStart{194.13f, 18.65f, -1.1f};
constexpr int kFightTrack = 5;
constexpr size_t kLoopOff = 4;
constexpr const char* kHelper = "bossRei(Clone)";
constexpr size_t kEntries = 9;
}  // namespace

ENG_REFLECT(startmulher) {
  r.field("telafade", &startmulher::telafade);
  r.field("obj", &startmulher::obj);
  r.method("startcombat", &startmulher::startcombat);
}

void startmulher::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  // When the search finds nothing, the shared instance is taken instead.
  if (!_GameController) _GameController = ::_GameController::instance;
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (obj.size() > 5 && obj[5]) PlayerController = obj[5]->getComponent<::PlayerController>();
  if (!PlayerController) PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (obj.size() < kEntries)
    eng::warnOnce("startmulher.obj", eng::str("startmulher: obj has ", obj.size(), " of its ", kEntries,
                                              " entries; the missing ones are skipped"));
}

// `what` serves the warning text alone. The result may be null.
eng::GameObject* startmulher::entry(size_t index, const char* what) {
  eng::GameObject* go = index < obj.size() ? obj[index].get() : nullptr;
  if (!go)
    eng::warnOnce(eng::str("startmulher.obj", index),
                  eng::str("startmulher: no obj[", index, "] (", what, "); that piece is skipped"));
  return go;
}

void startmulher::show(size_t index, bool on, const char* what) {
  if (eng::GameObject* go = entry(index, what)) go->setActive(on);
}

void startmulher::fade(const char* state) {
  if (telafade) telafade->play(state);
  else eng::warnOnce("startmulher.telafade", "startmulher: no screen fade (telafade)");
}

eng::Routine startmulher::startcombat() {
  if (eng::GameObject* helper = eng::rt().find(kHelper)) eng::destroy(helper);
  if (_GameController && _GameController->panelHud) _GameController->panelHud->setActive(true);
  fade("fadeIN");
  co_await eng::wait(kFadeInSeconds);

  fade("fadeOut");
  show(1, true, "shown");
  show(6, true, "shown");
  show(2, false, "hidden");
  show(4, false, "hidden");
  if (eng::GameObject* player = entry(5, "the player")) player->transform().setPosition(kPlayerStart);
  co_await eng::wait(kPlacedSeconds);

  show(0, false, "hidden");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  eng::GameObject* spawn = entry(8, "the sorceress's spawn point");
  // The spawn point is fetched before this test and the boss inside it, so each missing entry gets
  // its own warning; the copy needs both.
  if (eng::GameObject* boss = entry(7, "the sorceress"); boss && spawn) {
    if (eng::GameObject* made = eng::instantiate(*boss, spawn->transform().position(), spawn->transform().localRotation())) {
      // The source object is kept switched off, so the copy is switched on explicitly.
      made->setActive(true);
      if (_GameController) _GameController->ObjetosTemporarios.push_back(made);
    }
  }
  show(3, false, "hidden");
  if (_GameController) {
    _GameController->finalBoss = true;
    // The refill comes before the redraw, which would otherwise show the old life.
    _GameController->HpMin = _GameController->HpMax;
    playerHurt::redrawHearts(*_GameController);
  } else {
    eng::warnOnce("startmulher.gc", "startmulher: no game controller; the fight starts without the life refill");
  }
  if (AudioController) {
    // Stopped before the switch: the other way round, a routine started by trackSwitch would be
    // stopped too.
    AudioController->stopAllRoutines();
    if (kLoopOff < AudioController->loop.size()) AudioController->loop[kLoopOff] = false;
    AudioController->trackSwitch(kFightTrack, true);
  } else {
    eng::warnOnce("startmulher.audio", "startmulher: no audio controller; the fight's music does not start");
  }
}
