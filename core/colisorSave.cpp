/*
 * Opens a save confirmation on interaction, puts the game in CUTSCENE, and shortly afterwards
 * clears the player's dash, shield and input. One static flag is shared by all instances, so a
 * second confirmation cannot open while it is set. Both controllers are looked up at start, and
 * without either one nothing opens.
 */
#include "core/colisorSave.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"

namespace {
constexpr double kLetGoDelay = 0.02;
constexpr float kFullUp = 1.0f;

eng::StaticReset g_resetActive([] { colisorSave::active = false; });

// An index past the end or an empty entry is skipped, so obj may hold fewer than two objects.
void setActive(const std::vector<eng::Ref<eng::GameObject>>& objects, size_t index, bool on) {
  if (index < objects.size() && objects[index]) objects[index]->setActive(on);
}
}  // namespace

bool colisorSave::active = false;

ENG_REFLECT(colisorSave) {
  r.field("obj", &colisorSave::obj);
  r.field("BalaoAnimation", &colisorSave::BalaoAnimation);
  r.method("interacao", &colisorSave::interacao);
}

void colisorSave::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!PlayerController || !_GameController)
    eng::logWarning("colisorSave on '", gameObject().name, "': no ", PlayerController ? "game controller" : "player",
                    " in the scene; the bed cannot save");
}

void colisorSave::interacao() {
  if (BalaoAnimation) BalaoAnimation->play("balao_mapup");
  // Only a full push up opens: a key, a d-pad or a stick at its end.
  if (!PlayerController || PlayerController->v != kFullUp) return;
  if (active || !_GameController) return;
  active = true;
  setActive(obj, 0, true);
  setActive(obj, 1, false);
  _GameController->CurrentState = GameState::CUTSCENE;
  startRoutine(letGo(), "letGo");
}

eng::Routine colisorSave::letGo() {
  co_await eng::wait(kLetGoDelay);
  // Both references are tested after the wait, because either object may have gone meanwhile.
  if (::PlayerController* p = PlayerController.get()) {
    p->dashTime = 0;
    if (p->fxdash) p->fxdash->setActive(false);
    p->escudo = false;
    if (p->playeranimation) p->playeranimation->setBool("escudo", false);
    p->v = 0;
  }
  if (::_GameController* gc = _GameController.get()) gc->Vpad = 0;
}
