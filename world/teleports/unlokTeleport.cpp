/*
 * Grants a destination: a contact tagged "Player" or a direct call reaches libera, which switches
 * the button on first and then records its name, so the button still appears when no game
 * controller was found.
 */
#include "world/teleports/unlokTeleport.h"

#include <algorithm>

#include "core/_GameController.h"
#include "engine/physics/physics.h"

ENG_REFLECT(unlokTeleport) {
  r.field("botaoObj", &unlokTeleport::botaoObj);
  r.method("libera", &unlokTeleport::libera);
}

void unlokTeleport::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!botaoObj) eng::logWarning("unlokTeleport on '", gameObject().name, "': no destination button (botaoObj)");
}

void unlokTeleport::onTriggerEnter2D(eng::Collider2D& other) {
  if (other.gameObject().compareTag("Player")) libera();
}

void unlokTeleport::libera() {
  if (!botaoObj) return;
  botaoObj->setActive(true);
  eng::logDebug("ativou ", botaoObj->name);
  ::_GameController* g = _GameController.get();
  if (!g) return;
  std::vector<std::string>& list = g->portal;
  list.push_back(botaoObj->name);
  // Rebuilding drops repeats that were already there as well: {a, b, a} becomes {a, b}, with the
  // first places kept.
  std::vector<std::string> distinct;
  for (const std::string& s : list)
    if (std::find(distinct.begin(), distinct.end(), s) == distinct.end()) distinct.push_back(s);
  list = std::move(distinct);
}
