#pragma once
// The room controller: one per room, a child of the room object, whose name names the
// room. None of its operations has a caller in code: scene data calls them (a room's
// entry trigger, its checkpoint, animation events).
//
// spawn(), on room entry, in this order:
//   1. tilemapOrder();  2. "checa" to the lift (no receiver needed);
//   3. the player's shadow shown by `sombra`;
//   4. a copy of each template of `Objetos` at the place of the same entry of
//      `ObjetosPosition`, turned as this controller is, each registered in the game
//      controller's `ObjetosTemporarios` (a template without a place is left out,
//      with one warning);
//   5. ativa(): every room of the game controller's `salas` off, `Ativa_objetos` on
//      (the room itself and what else scene data lists), the 2D colliders of the active
//      objects under the room gathered into `childrenCollider2D` and switched on, and
//      "salacheck" of the plane-walk controller started;
//   6. desativa(): `Desativa_objetos` off (also at start);
//   7. the room key (`id` followed directly by the room's name; saves rely on there
//      being no separator) added to `salasEncontradas`, which keeps each key once;
//   8. the room progress percentage to the completion achievement;
//   9. the room's minimap cover (`map`) removed;
//  10. the light of "luzGame" on or off by `luz`.
// destroi() removes every object of `ObjetosTemporarios`; save(), the checkpoint of a
// room with `salaDeSalvar`, takes the bed "cama", sets the return point `savePosition`
// to `saveposition`, shows the save icon for 3 s and draws the player on the plane of
// the checkpoint's z (the front plane at -13.1, else the back one).
//
// At start it finds "completo" (the scene's whole tile map), hides its own marker
// sprite, runs desativa(), finds the player, the game controller, the plane-walk
// controller and the lift, and writes the room key into its cover's persistence id.
// A missing part makes the step that needs it do nothing, with one warning.
//
// A turn at a room's edge: an entry fires as soon as the player's edge crosses into the
// next room, which switches the room the player still stands in off; a player who turns
// back before wholly leaving it never enters it again and would stand on its switched-off
// floor. So, while its room is switched on, the controller watches its entries: once the
// player has wholly left them for two physics steps and stands (by its centre) inside the
// entry of a room that is off, that entry fires again, as walking into it would. The
// entries are the scene's TriggerCall objects that call a room controller's `spawn`.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"
#include "world/persistence/persistIds.h"

class _GameController;
class PlayerController;
class CameraShake;
class mapTransissao;

class respawn : public eng::Behaviour {
  ENG_TYPE(respawn)

  std::string id = persistIds::kDefaultRoomId;  // first half of the room key
  std::vector<eng::Ref<eng::Prefab>> Objetos;  // spawned at each entry
  std::vector<eng::Ref<eng::Transform>> ObjetosPosition;  // their places, same index
  std::vector<eng::Ref<eng::GameObject>> Ativa_objetos;
  std::vector<eng::Ref<eng::GameObject>> Desativa_objetos;
  eng::Vec3 saveposition{};  // the checkpoint
  bool salaDeSalvar = false;  // this room has a checkpoint
  bool sombra = true;  // the player's shadow shows here
  bool luz = true;     // the scene light "luzGame" is on here
  float tileOrder = 0;  // depth of the tile layers "c" to "g" in this room
  eng::Ref<eng::GameObject> map;  // the room's minimap cover
  eng::Ref<eng::GameObject> Tilemap;  // "completo", found at start
  std::vector<eng::Ref<eng::Collider2D>> childrenCollider2D;
  std::vector<eng::Ref<eng::BoxCollider2D>> CameraDaSala;  // configured, not read here
  eng::Ref<::CameraShake> CameraShake;                     // configured, not read here
  eng::Ref<::PlayerController> Player;
  eng::Ref<::_GameController> _GameController;
  eng::Ref<::mapTransissao> mapTransissao;
  eng::Ref<eng::Behaviour> elevador;  // the scene's lift

  void start() override;
  void fixedUpdate() override;

  void spawn();
  void ativa();
  void desativa();
  void destroi();
  void save();
  void tilemapOrder();

  // `id` followed by the room's name.
  std::string roomKey() const;
  // The room: the controller's parent (itself when it has none).
  eng::GameObject& room() const;

 private:
  void spawnObjects();
  void recordRoom();
  void switchLight();
  static void findEntries();
  bool positionsWarned_ = false;
  std::vector<eng::Ref<eng::GameObject>> entries_;  // this room's entry triggers
  int outsideSteps_ = 0;  // physics steps the player has been wholly out of them
};
