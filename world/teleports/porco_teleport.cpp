/*
 * Opens a teleport station and releases it if it disappears too early. interacao() claims the
 * station by raising ativo, holds the game in CUTSCENE and starts delay(), which publishes the
 * station in portal::porco_teleport and lets the portal select a button. From then on the portal
 * lowers ativo, on going back or after a ride, unless handBack() does so first.
 */
#include "world/teleports/porco_teleport.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"
#include "world/teleports/portal.h"

namespace {
constexpr double kPanelDelay = 0.1;
}  // namespace

ENG_REFLECT(porco_teleport) {
  r.field("ativo", &porco_teleport::ativo);
  r.field("panel", &porco_teleport::panel);
  r.field("porcoAnimation", &porco_teleport::porcoAnimation);
  r.field("id", &porco_teleport::id);
  r.field("animationName", &porco_teleport::animationName);
  r.field("mirror", &porco_teleport::mirror);
  r.field("botao", &porco_teleport::botao);
  r.field("BalaoAnimation", &porco_teleport::BalaoAnimation);
  r.method("interacao", &porco_teleport::interacao);
  r.method("delay", &porco_teleport::delay);
}

void porco_teleport::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  portal = eng::rt().findObjectOfType<::portal>(true);
  if (!portal) eng::logWarning("porco_teleport on '", gameObject().name, "': no ride controller (portal) in the scene");
  if (porcoAnimation) {
    porcoAnimation->setFloat("Blend", id);
    playPig(0);
  }
}

void porco_teleport::playPig(size_t i) {
  if (!porcoAnimation) return;
  if (i >= animationName.size()) {
    // The key holds the object's serial and the index, so each station reports each missing state
    // separately.
    eng::warnOnce(eng::str("porco_teleport.animationName:", gameObject().serial(), ":", i),
                  eng::str("porco_teleport on '", gameObject().name, "': no pig state ", i, " in animationName"));
    return;
  }
  porcoAnimation->play(animationName[i]);
}

void porco_teleport::interacao() {
  // Played ahead of the checks, so the hint appears even when the station does not open.
  if (BalaoAnimation) BalaoAnimation->play("balao_mapup");
  if (!PlayerController || PlayerController->v != 1 || ativo || !_GameController) return;
  if (!portal) {
    eng::warnOnce("porco_teleport.portal", "porco_teleport: no ride controller (portal); the station does not open");
    return;
  }
  // Raised before the wait in delay(), so another interaction during those 0.1 s is refused and
  // cannot start a second routine.
  ativo = true;
  _GameController->CurrentState = GameState::CUTSCENE;
  startRoutine("delay");
}

eng::Routine porco_teleport::delay() {
  co_await eng::wait(kPanelDelay);
  ::portal::porco_teleport = this;
  if (::PlayerController* p = PlayerController.get()) {
    p->escudo = false;
    p->dashTime = 0;
    if (p->fxdash) p->fxdash->setActive(false);
    if (p->playeranimation) {
      p->playeranimation->setBool("escudo", false);
      p->playeranimation->play("idle");
    }
  }
  if (panel)
    for (eng::ui::Button* b : panel->getComponentsInChildren<eng::ui::Button>(true)) b->interactable = true;
  // Must follow the loop, which makes this button interactable too. checkbutton() then passes over
  // it because it tests isInteractable().
  if (botao) botao->interactable = false;
  if (portal) portal->checkbutton();
  // interacao() opens at v equal to 1, so clearing it keeps the push just used from counting
  // again.
  if (PlayerController) PlayerController->v = 0;
}

// With its panel open (the ride not yet chosen) the station holds the game alone.
void porco_teleport::handBack() {
  // During a ride the portal restores the state itself, so the station must not release the game
  // here. Lowering ativo next makes a second call, from onDestroy() after onDisable(), return at
  // once.
  if (!ativo || (portal && portal->riding())) return;
  ativo = false;
  eng::logWarning("porco_teleport on '", gameObject().name, "': the station went with its panel open; the player is handed back");
  if (portal && portal->panel) portal->panel->setActive(false);
  if (panel) panel->setActive(false);
  // Cleared only if it still names this station, since another one may have published itself
  // since.
  if (::portal::porco_teleport.get() == this) ::portal::porco_teleport.reset();
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
}

void porco_teleport::onDisable() { handBack(); }
void porco_teleport::onDestroy() { handBack(); }
