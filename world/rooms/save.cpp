/*
 * Acts on a referenced player object for animation frames. Each hook first asks hasPlayer(), which
 * warns once and makes the hook do nothing when the reference is empty.
 */
#include "world/rooms/save.h"

ENG_REFLECT(save) {
  r.field("Player", &save::Player);
  r.method("playerposition", &save::playerposition);
  r.method("playerInvisivel", &save::playerInvisivel);
  r.method("playerVisivel", &save::playerVisivel);
}

void save::start() {
  camaAnimation = gameObject().getComponent<eng::Animator>();
  if (!Player) eng::logWarning("save on '", gameObject().name, "': no player object (Player) to move");
}

bool save::hasPlayer() const {
  if (!Player) eng::warnOnce("save.Player", "save: the bed's hooks have no player object");
  return static_cast<bool>(Player);
}

void save::playerposition() {
  if (!hasPlayer()) return;
  const eng::Vec3 bed = transform().position();
  eng::Transform& t = Player->transform();
  t.setPosition({bed.x, bed.y, t.position().z});
}

void save::playerInvisivel() {
  if (hasPlayer()) Player->setActive(false);
}

void save::playerVisivel() {
  // Works through the stored reference, so the player can be switched back on while its object is
  // inactive.
  if (hasPlayer()) Player->setActive(true);
}
