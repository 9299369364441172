#pragma once
// The game state of the play scene: what the player may do right now. Most
// components act only in GAMEPLAY; screens and scripted scenes set their own state
// while they hold the player and set GAMEPLAY back.

enum class GameState : int {
  STATUS = 0,     // initial value only
  GAMEPLAY = 1,   // free play
  CUTSCENE = 2,   // scripted scenes, bosses, doors, lifts, teleports, plane walks, the save bed
  INVENTORY = 3,  // inventory tab
  SKILL = 4,      // skills tab
  CONFIG = 5,     // options tab
  PAUSE = 6,      // pause menu, tab row focused
  ITEMINFO = 7,   // equip/destroy panel of an inventory item
  DESTROI = 8,    // destroy-amount panel
  MORTO = 9,      // death and continue sequences
  ATRIBUTOS = 10, // attribute screen
  REPARAR = 11,   // shield repair
  ORIENTACAO = 12,// shield tutorial panel
  SHOP = 13,      // merchant shop
  CONFIGCONFIRM = 14,  // return-to-title confirmation
  MAP = 15,       // map screen
};

inline constexpr int kGameStateCount = 16;

// The state's name ("GAMEPLAY"), or "?" for a value outside the enumeration.
inline const char* gameStateName(GameState s) {
  static constexpr const char* kNames[kGameStateCount] = {
      "STATUS", "GAMEPLAY", "CUTSCENE", "INVENTORY", "SKILL", "CONFIG", "PAUSE", "ITEMINFO",
      "DESTROI", "MORTO", "ATRIBUTOS", "REPARAR", "ORIENTACAO", "SHOP", "CONFIGCONFIRM", "MAP"};
  int i = static_cast<int>(s);
  return i >= 0 && i < kGameStateCount ? kNames[i] : "?";
}
