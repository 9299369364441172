/*
 * Dresses a bed to match the player: awake takes the swapper beside it and finds the game
 * controller, and onEnable looks the controller's sheet name up in a small table and writes the
 * paired bed sheet into the swapper.
 */
#include "player/skinCama.h"

#include <string_view>

#include "core/_GameController.h"
#include "player/reSkin.h"

namespace {
struct BedSheet {
  std::string_view player, bed;
};
constexpr BedSheet kBedSheets[] = {
    {"char_b", "allcama_b"}, {"char_c", "allcama_c"}, {"char_d", "allcama_d"}, {"char_full", "allcama_full"}};
}  // namespace

ENG_REFLECT(skinCama) { r.field("reSkin", &skinCama::reSkin); }

void skinCama::awake() {
  // A swapper set in scene data is kept; the lookup only fills an empty field.
  if (!reSkin) reSkin = gameObject().getComponent<::reSkin>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!reSkin) eng::warnOnce("skinCama:reSkin", eng::str("bed skin '", gameObject().name, "' has no reSkin beside it"));
}

void skinCama::onEnable() {
  const ::_GameController* gc = _GameController.get();
  if (!gc || !reSkin) return;
  for (const BedSheet& s : kBedSheets)
    if (gc->spriteNamedoPlayer == s.player) reSkin->spriteName = s.bed;
}
