// The game controller's death and respawn sequence ("playerdeath") and the ending
// ("final"), both started by name.
//
// A death: slow motion while the player falls (real time), the fade, then the player
// wakes at the last bed with full life and mana; nothing else is given back or
// reloaded. In the final fight the player goes straight back into the arena against a
// fresh sorceress. Missing scene parts skip their own step with one warning each; the
// sequence always ends in free play at normal time. The ending shows the end panels and,
// once the player confirms after reading them, goes back to the title.
#include <algorithm>
#include <string>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace {

constexpr float kDeathTimer = 0.4f;
constexpr float kSlowMotion = 0.2f;
constexpr float kNormalTime = 1.0f;
// Waits, in real time while time runs slow, then in game time.
constexpr double kFallSeconds = 0.1;
constexpr double kLyingSeconds = 2.0;
constexpr double kBeforeFadeSeconds = 3.0;
constexpr double kFadeSeconds = 2.0;
constexpr double kPlacedSeconds = 0.1;
constexpr double kBedSleepSeconds = 3.0;
constexpr double kBedDownSeconds = 0.4;
constexpr double kBedIdleSeconds = 0.5;
constexpr double kArenaShownSeconds = 3.0;
constexpr double kEndingFadeSeconds = 6.0;
constexpr double kEndingReadSeconds = 3.0;
constexpr float kDeathPushUp = 200;
constexpr float kAwakeGravity = 1.5f;
constexpr int kDeathTrack = 0;
// The final fight: its arena room, where the player and a fresh sorceress return, and
// its music.
constexpr const char* kRetryFight = "chefe1";
constexpr int kRetryLine = 28;
constexpr size_t kRetryObjects = 5;
constexpr size_t kArenaRoom = 179;
// While the world holds fewer rooms, the arena is the room of that name among them.
constexpr const char* kArenaRoomName = "sala_mulher";
constexpr eng::Vec3 kArenaPlayer{194.13f, 18.65f, -1.1f};
constexpr eng::Vec3 kArenaBoss{189.9f, 18.27f, -1.1f};
constexpr int kFinalFightTrack = 5;
constexpr size_t kFinalFightLoop = 4;
constexpr const char* kFinalFightLeftovers[] = {"mulher_energia(Clone)", "mulher_chefe(Clone)"};
constexpr const char* kFinalFightHelper = "bossRei(Clone)";

void show(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

void destroyNamed(const char* name) {
  if (eng::GameObject* go = eng::rt().find(name)) eng::destroy(go);
}

eng::GameObject* entryAt(const std::vector<eng::Ref<eng::GameObject>>& list, size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- death and respawn

eng::Routine _GameController::playerdeath() {
  eng::Ref<::PlayerController> pc = player();
  if (!pc) eng::warnOnce("_GameController.death.player", "_GameController: a death without a player to put down");

  // The fall, in slow motion whatever the time scale was.
  if (pc) pc->timedeath = kDeathTimer;
  CurrentState = GameState::MORTO;
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->death);
  eng::Time::timeScale = kSlowMotion;
  if (pc) fallDead(*pc);
  co_await eng::waitRealtime(kFallSeconds);

  if (pc && pc->playeranimation) pc->playeranimation->play("death1");
  co_await eng::waitRealtime(kLyingSeconds);

  eng::Time::timeScale = kNormalTime;
  co_await eng::wait(kBeforeFadeSeconds);

  playFade("fadeIN");
  co_await eng::wait(kFadeSeconds);

  // Behind the fade: the music from its first track (at the volume it has), the first
  // boss fight reset when it asked for it, every room off, full life and mana.
  if (AudioController) AudioController->trackSwitch(kDeathTrack, false);
  if (funcaoMorte == kRetryFight) bossRetry();
  std::vector<eng::Ref<eng::GameObject>> roomsOn;
  for (const auto& room : salas)
    if (room && room->activeSelf()) roomsOn.push_back(room);
  desativaSalas();
  HpMin = HpMax;
  Mpmin = Mpmax;
  if (auto* hearts = gameObject().getComponentInChildren<::Hud>(true)) hearts->updatelifebar();
  else eng::warnOnce("_GameController.death.Hud", "_GameController: no heart bar among its children to redraw");
  updateMana();
  setText(shieldText2, std::to_string(shieldPontoMin));
  setText(shieldText, "/" + std::to_string(shieldPontoMax));
  if (pc) wakeAtSavePosition(*pc);
  co_await eng::wait(kPlacedSeconds);

  if (pc) show(&pc->gameObject(), false);
  if (finalBoss) {
    for (const char* name : kFinalFightLeftovers) destroyNamed(name);
    if (pc) show(&pc->gameObject(), true);
    co_await eng::wait(kArenaShownSeconds);

    playFade("fadeOut");
    if (eng::GameObject* arena = arenaRoom()) arena->setActive(true);
    if (pc) pc->transform().setPosition(kArenaPlayer);
    co_await eng::wait(timerespaw);

    if (mulherfinal) {
      if (eng::GameObject* boss = eng::instantiate(mulherfinal, kArenaBoss, transform().rotation()))
        ObjetosTemporarios.push_back(boss);
    } else {
      eng::warnOnce("_GameController.death.mulherfinal", "_GameController: no final boss template (mulherfinal) to bring back");
    }
    if (AudioController) {
      AudioController->stopAllRoutines();
      if (kFinalFightLoop < AudioController->loop.size()) AudioController->loop[kFinalFightLoop] = false;
      else eng::warnOnce("_GameController.death.loop", "_GameController: the audio controller has no loop flag for the final fight's track");
      AudioController->trackSwitch(kFinalFightTrack, true);
    }
    eng::Time::timeScale = kNormalTime;
    CurrentState = GameState::GAMEPLAY;
    destroyNamed(kFinalFightHelper);
    co_return;
  }

  // The bed: asleep behind the fade, getting up, then free play.
  wakeBedRoom(roomsOn);
  playBed("cama_sleep");
  playFade("fadeOut");
  co_await eng::wait(kBedSleepSeconds);

  playBed("cama_down");
  co_await eng::wait(kBedDownSeconds);

  playBed("cama_idle");
  if (pc) {
    show(&pc->gameObject(), true);
    placeAtSavePosition(*pc);
  }
  co_await eng::wait(kBedIdleSeconds);

  eng::Time::timeScale = kNormalTime;
  CurrentState = GameState::GAMEPLAY;
}

// The player drops where it stands: its routines (a blink, a getting-up, the dash
// charge) end, its flashes go out and it is pushed up once.
void _GameController::fallDead(::PlayerController& p) {
  p.stopAllRoutines();
  for (auto& flash : p.colorFlashEffects)
    if (flash) flash->setEnabled(false);
  p.invencivelAtivo = false;
  p.empurra = false;
  if (!p.PiscaNasCores.empty()) {
    for (auto& sprite : p.cores)
      if (sprite) sprite->color = p.PiscaNasCores[0];
  } else {
    eng::warnOnce("_GameController.death.PiscaNasCores", "_GameController: the player has no normal colour (PiscaNasCores[0])");
  }
  if (p.playerRb) p.playerRb->setVelocity({0, 0});
  if (p.playeranimation) p.playeranimation->setBool("playermorto", true);
  if (p.playerRb) p.playerRb->addForce({0, kDeathPushUp}, eng::ForceMode2D::Force);
}

// The player stands again at the last bed, out of whatever carried it, with normal
// gravity and its hands free: the blow that killed it left it attacking, and no clip
// ends that now.
void _GameController::wakeAtSavePosition(::PlayerController& p) {
  if (p.playeranimation) p.playeranimation->play("idle");
  p.gameObject().setParent(nullptr);
  placeAtSavePosition(p);
  p.speedAgua = 0;
  if (p.playerRb) p.playerRb->setGravityScale(kAwakeGravity);
  p.finalhit = false;
  p.attacking = false;
}

bool _GameController::placeAtSavePosition(::PlayerController& p) {
  if (savePosition.size() < 3) {
    eng::warnOnce("_GameController.death.savePosition",
                  eng::str("_GameController: savePosition has ", savePosition.size(),
                           " of its 3 numbers; the player wakes where it fell"));
    return false;
  }
  p.transform().setPosition({savePosition[0], savePosition[1], savePosition[2]});
  return true;
}

// The first boss fight starts over: the boss and a prop go, the arena object hides,
// and the return scene shows again, re-armed at line 28 and no longer listed as played.
void _GameController::bossRetry() {
  if (restauraObjetos.size() < kRetryObjects)
    eng::warnOnce("_GameController.death.restauraObjetos",
                  eng::str("_GameController: the boss retry has ", restauraObjetos.size(), " of its ",
                           kRetryObjects, " objects (restauraObjetos); the missing ones are skipped"));
  if (eng::GameObject* boss = entryAt(restauraObjetos, 0)) eng::destroy(boss);
  if (eng::GameObject* prop = entryAt(restauraObjetos, 1)) eng::destroy(prop);
  show(entryAt(restauraObjetos, 3), false);
  eng::GameObject* returnScene = entryAt(restauraObjetos, 4);
  show(returnScene, true);
  ::cutscene* director = returnScene ? returnScene->getComponent<::cutscene>() : nullptr;
  if (!director) {
    if (returnScene)
      eng::warnOnce("_GameController.death.cutscene",
                    eng::str("_GameController: the boss retry's return scene '", returnScene->name,
                             "' has no scene director (cutscene)"));
    return;
  }
  director->ativo = false;
  director->linhaDoTexto = kRetryLine;
  std::erase(persist, director->id);
}

// The player wakes in a room. A room trigger takes the player in when it is placed at
// the bed; when none did (every room is still off), the room holding the bed is
// switched on or, when the bed lies in none of them, the rooms that were on before,
// so that the player does not wake in the void.
void _GameController::wakeBedRoom(const std::vector<eng::Ref<eng::GameObject>>& roomsOn) {
  for (const auto& room : salas)
    if (room && room->activeSelf()) return;
  if (camaanimation) {
    for (const auto& room : salas) {
      if (!room) continue;
      for (const eng::GameObject* g = &camaanimation->gameObject(); g; g = g->parent()) {
        if (g != room.get()) continue;
        eng::logDebug("_GameController: no room took the player in at the bed; '", room->name, "' is switched on");
        room->setActive(true);
        return;
      }
    }
  }
  for (const auto& room : roomsOn) {
    if (!room) continue;
    eng::logDebug("_GameController: no room took the player in at the bed; '", room->name, "' is switched on again");
    room->setActive(true);
  }
}

// The final fight's arena: room 179 of `salas` or, when the list is shorter (or that
// entry is empty), the room named "sala_mulher" among them, with one warning; none
// when neither is there.
eng::GameObject* _GameController::arenaRoom() const {
  if (eng::GameObject* arena = entryAt(salas, kArenaRoom)) return arena;
  eng::GameObject* named = nullptr;
  for (const auto& room : salas)
    if (room && room->name == kArenaRoomName) named = room.get();
  eng::warnOnce("_GameController.death.arena",
                eng::str("_GameController: no arena room salas[", kArenaRoom, "] to return to (", salas.size(),
                         " rooms); ", named ? eng::str("the room '", kArenaRoomName, "' is switched on instead")
                                            : eng::str("no room '", kArenaRoomName, "' either")));
  return named;
}

void _GameController::playFade(const char* state) {
  if (!Fade) {
    eng::warnOnce("_GameController.Fade", eng::str("_GameController: no screen fade (Fade) to play \"", state, "\""));
    return;
  }
  Fade->play(state);
}

void _GameController::playBed(const char* state) {
  if (!camaanimation) {
    eng::warnOnce("_GameController.camaanimation",
                  eng::str("_GameController: no bed animator (camaanimation) to play \"", state, "\""));
    return;
  }
  camaanimation->play(state);
}

// ---------------------------------------------------------------- the ending

eng::Routine _GameController::final() {
  if (AudioController) AudioController->startRoutine("audiofade");
  playFade("fadeIN");
  co_await eng::wait(kEndingFadeSeconds);
  playFade("fadeOut");
  if (!zeramento || !panelFinal_cutscene)
    eng::warnOnce("_GameController.final", "_GameController: an end panel (zeramento, panelFinal_cutscene) is missing");
  show(zeramento.get(), true);
  show(panelFinal_cutscene.get(), true);
  // The end panels stay until the player confirms, a moment after they show (a confirm
  // still held from the fight does not count); then the title, as the pause menu's
  // return goes there. Without the input actions nothing hands control back.
  co_await eng::wait(kEndingReadSeconds);
  co_await eng::waitUntil([this] { return !confirm || !confirm->inProgress(); });
  co_await eng::waitUntil([this] { return confirm && confirm->inProgress(); });
  confirmHome();
}
