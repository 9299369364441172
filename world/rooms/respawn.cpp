/*
 * Switches rooms over as the player moves between them, and applies the look, the spawned objects
 * and the checkpoint of the room entered. The controllers share the file-level list roomEntries:
 * each start() marks it stale, and the next fixedUpdate() with a player rebuilds it together with
 * every controller's own entries_. spawn() runs the entry steps, and fixedUpdate() can bring about
 * another room's spawn() by firing that room's trigger again. The spawned copies and the
 * found-room keys are kept in the game controller, so they are not tied to the room that added
 * them.
 */
#include "world/rooms/respawn.h"

#include <cstdio>

#include "core/_GameController.h"
#include "core/roomProgress.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/trigger_call.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"
#include "world/persistence/persist.h"
#include "world/planes/mapTransissao.h"

namespace {
constexpr const char* kTilemapObject = "completo";
constexpr const char* kLightObject = "luzGame";
constexpr const char* kBedObject = "cama";
constexpr const char* kLiftType = "elevador";
constexpr const char* kPlatformLayer = "plataforma";
constexpr const char* kLiftMessage = "checa";
constexpr const char* kRoomCheck = "salacheck";
constexpr const char* kSaveIcon = "saveicon";
constexpr const char* kSpawnMethod = "spawn";
// A turn at the edge: steps wholly out of the room's entries before the room the player
// stands in takes over (one step lets a teleport's or a wake's own entry come first), and
// how often it looks again while the player stands where no room is.
constexpr int kTurnSteps = 2;
constexpr int kTurnRecheck = 10;

// Every room entry of the scene: a trigger whose calls reach a room controller's spawn.
struct RoomEntry {
  eng::Ref<eng::GameObject> trigger;
  eng::Ref<eng::GameObject> controller;
};
// Held outside the class because a controller must search the entries of the other rooms, not just
// its own.
std::vector<RoomEntry> roomEntries;
bool roomEntriesStale = true;  // a controller started since they were gathered

// The comparisons are inclusive, so boxes that merely touch count as overlapping: x ranges 0 to 2
// and 2 to 3 overlap. A box with no size works too, which fixedUpdate() relies on when it tests a
// bare point.
bool overlaps(const eng::Bounds2D& a, const eng::Bounds2D& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// The first behaviour of a registered type on an active scene object, or none: the
// lift belongs to a part the scene may not hold.
eng::Behaviour* findBehaviourByTypeName(std::string_view typeName) {
  // An unregistered type name ends the search here, before any object is scanned.
  if (!eng::TypeRegistry::find(typeName)) return nullptr;
  for (const auto& go : eng::rt().objects()) {
    if (go->isBeingDestroyed() || go->isTemplate() || !go->activeInHierarchy()) continue;
    // The isBehaviour() test is what makes the downcast valid, since getComponent() by name
    // returns a plain Component.
    if (eng::Component* c = go->getComponent(typeName); c && c->isBehaviour()) return static_cast<eng::Behaviour*>(c);
  }
  return nullptr;
}

// Whole names are compared, so "c" matches and "c1" does not. Layers "a" and "b" are left out
// because tilemapOrder() treats them differently.
bool isDepthLayer(std::string_view name) {
  return name == "c" || name == "d" || name == "e" || name == "f" || name == "g";
}

std::string positionText(eng::Vec3 p) {
  char buf[96];
  // snprintf cuts the text at the buffer's size and still terminates it, so very large coordinates
  // shorten the log text and cannot overrun the buffer.
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}
}  // namespace

ENG_REFLECT(respawn) {
  r.field("id", &respawn::id);
  r.field("Objetos", &respawn::Objetos);
  r.field("ObjetosPosition", &respawn::ObjetosPosition);
  r.field("Ativa_objetos", &respawn::Ativa_objetos);
  r.field("Desativa_objetos", &respawn::Desativa_objetos);
  r.field("saveposition", &respawn::saveposition);
  r.field("salaDeSalvar", &respawn::salaDeSalvar);
  r.field("sombra", &respawn::sombra);
  r.field("luz", &respawn::luz);
  r.field("tileOrder", &respawn::tileOrder);
  r.field("map", &respawn::map);
  r.field("CameraDaSala", &respawn::CameraDaSala);
  r.field("CameraShake", &respawn::CameraShake);
  r.method("spawn", &respawn::spawn);
  r.method("ativa", &respawn::ativa);
  r.method("desativa", &respawn::desativa);
  r.method("destroi", &respawn::destroi);
  r.method("save", &respawn::save);
  r.method("tilemapOrder", &respawn::tilemapOrder);
}

// Returns a reference in either case, so callers need no null check.
eng::GameObject& respawn::room() const {
  eng::GameObject* parent = gameObject().parent();
  return parent ? *parent : gameObject();
}

// The key follows the room object's name, so renaming that object changes the key that is recorded
// and given to the cover.
std::string respawn::roomKey() const { return id + room().name; }

void respawn::start() {
  // Raised by every controller, so a room that starts after the entries were gathered is picked up
  // at the next gathering.
  roomEntriesStale = true;
  Tilemap = eng::rt().find(kTilemapObject);
  if (!Tilemap) eng::warnOnce("respawn.completo", "respawn: no tile map \"completo\" in the scene; the tile layers stay as they are");
  if (auto* marker = gameObject().getComponent<eng::render::Renderer>()) marker->setEnabled(false);
  desativa();

  Player = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  mapTransissao = eng::rt().findObjectOfType<::mapTransissao>();
  elevador = findBehaviourByTypeName(kLiftType);
  if (!gameObject().parent()) eng::logWarning("respawn on '", gameObject().name, "': it has no room object above it");
  if (!_GameController) eng::warnOnce("respawn.gc", "respawn: no game controller in the scene; rooms are not recorded");
  if (!mapTransissao) eng::warnOnce("respawn.planes", "respawn: no plane-walk controller in the scene; rooms leave the planes as they are");
  if (!elevador) eng::warnOnce("respawn.elevador", "respawn: no lift (elevador) in the scene; room entries tell it nothing");

  if (map) {
    // recordRoom() stores the same roomKey(), so the cover's id and the recorded key agree as long
    // as neither id nor the room's name changes.
    if (auto* cover = map->getComponent<::persist>()) cover->id = roomKey();
    else eng::logWarning("respawn on '", gameObject().name, "': its minimap cover '", map->name, "' has no persist");
  }
}

// ativa() comes before desativa(), so an object listed in both Ativa_objetos and Desativa_objetos
// ends up off. Each call adds a fresh set of copies through spawnObjects(), which removes none of
// the earlier ones itself.
void respawn::spawn() {
  tilemapOrder();
  if (elevador) elevador->gameObject().sendMessage(kLiftMessage);
  if (Player && Player->sombraObj) Player->sombraObj->setActive(sombra);
  spawnObjects();
  ativa();
  desativa();
  recordRoom();
  if (map) {
    eng::destroy(map.get());
    // Dropping the reference makes later entries skip this block, so the cover is destroyed once.
    map.reset();
  }
  switchLight();
}

// Static because a single pass serves all controllers: it fills the shared list and hands each
// controller its own triggers. Inactive objects are not skipped, since the rooms that are switched
// off are the ones fixedUpdate() looks for.
void respawn::findEntries() {
  roomEntriesStale = false;
  roomEntries.clear();
  // Clearing needs a loop of its own. The next loop appends to controllers in the order their
  // triggers are met, so clearing there could wipe entries already added.
  for (const auto& go : eng::rt().objects()) {
    if (go->isTemplate() || go->isBeingDestroyed()) continue;
    if (auto* r = go->getComponent<respawn>()) r->entries_.clear();
  }
  for (const auto& go : eng::rt().objects()) {
    if (go->isTemplate() || go->isBeingDestroyed()) continue;
    const auto* relay = go->getComponent<eng::TriggerCall>();
    if (!relay) continue;
    for (const eng::TriggerMethodCall& call : relay->calls) {
      if (call.method != kSpawnMethod || !call.hasTarget || !call.target) continue;
      respawn* target = call.target->getComponent<respawn>();
      if (!target) continue;
      // A trigger whose calls reach two rooms yields two records, one for each target.
      roomEntries.push_back({eng::Ref<eng::GameObject>(go.get()), call.target});
      target->entries_.emplace_back(go.get());
    }
  }
}

void respawn::fixedUpdate() {
  if (!Player) return;
  if (roomEntriesStale) findEntries();
  if (entries_.empty()) return;
  const eng::Vec3 at = Player->transform().position();
  const eng::Vec2 centre{at.x, at.y};
  const auto* body = Player->gameObject().getComponent<eng::Collider2D>();
  // Without a collider in the simulation the player shrinks to the point of its position, and the
  // overlap test below still works.
  const eng::Bounds2D player = body && body->inSimulation() ? body->bounds() : eng::Bounds2D{centre, centre};
  for (const auto& entry : entries_) {
    const auto* box = entry ? entry->getComponent<eng::Collider2D>() : nullptr;
    if (box && box->inSimulation() && overlaps(box->bounds(), player)) {
      // Touching any of the room's entries restarts the count, so the steps outside must be
      // consecutive.
      outsideSteps_ = 0;
      return;
    }
  }
  ++outsideSteps_;
  // The search runs at counts 2, 12, 22 and so on. At 2, (2 - 2) % 10 is 0 and it goes ahead; at 3
  // the remainder is 1 and the step ends here.
  if (outsideSteps_ < kTurnSteps || (outsideSteps_ - kTurnSteps) % kTurnRecheck != 0) return;
  for (const RoomEntry& e : roomEntries) {
    if (!e.trigger || !e.controller || e.controller.get() == &gameObject()) continue;
    const respawn* other = e.controller->getComponent<respawn>();
    // A room that is already on needs no new entry; firing it would spawn its objects again.
    if (!other || other->room().activeInHierarchy()) continue;
    const auto* box = e.trigger->getComponent<eng::Collider2D>();
    auto* relay = e.trigger->getComponent<eng::TriggerCall>();
    // The player's centre is tested here rather than its bounds, so a player straddling two
    // entries does not count as standing in the one it only brushes.
    if (!box || !relay || !relay->enabled() || !box->inSimulation() || !box->overlapPoint(centre)) continue;
    // Reset before firing, because the call can switch this room off; the count then starts afresh
    // when the room comes back on.
    outsideSteps_ = 0;
    relay->fire();
    // Stops at the first match, so a step re-enters at most one entry even where entries overlap.
    return;
  }
}

void respawn::spawnObjects() {
  // The flag belongs to this controller, so each misconfigured room warns once and not at every
  // entry.
  if (ObjetosPosition.size() < Objetos.size() && !positionsWarned_) {
    positionsWarned_ = true;
    eng::logWarning("respawn on '", room().name, "': ", Objetos.size(), " templates but ", ObjetosPosition.size(),
                    " places; those without one are left out");
  }
  // Bounded by the shorter list: with 3 templates and 2 places, indexes 0 and 1 are spawned and 2
  // is left out. An empty place skips its own template without shifting the others.
  for (size_t i = 0; i < Objetos.size() && i < ObjetosPosition.size(); ++i) {
    if (!ObjetosPosition[i]) continue;
    eng::GameObject* copy = eng::instantiate(Objetos[i], ObjetosPosition[i]->position(), transform().localRotation());
    // destroi() walks this list, so a copy has to be registered here to be removed by it.
    if (copy && _GameController) _GameController->ObjetosTemporarios.emplace_back(copy);
  }
}

void respawn::ativa() {
  // Has to come first: run after the activation below, it would switch this room off again if the
  // room is in the controller's list.
  if (_GameController) _GameController->desativaSalas();
  for (auto& go : Ativa_objetos)
    if (go) go->setActive(true);
  childrenCollider2D.clear();
  // Gathered after the activation, because colliders under a room that is still off would be
  // missed. The list is cleared first, so it describes the latest entry only.
  for (eng::Collider2D* c : room().getComponentsInChildren<eng::Collider2D>()) {
    childrenCollider2D.emplace_back(c);
    c->setEnabled(true);
  }
  if (mapTransissao) mapTransissao->startRoutine(kRoomCheck);
}

void respawn::desativa() {
  for (auto& go : Desativa_objetos)
    if (go) go->setActive(false);
}

void respawn::recordRoom() {
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  // Appended without a check; the pass below drops it again if the key was there already. From A,
  // B with A added, the list A, B, A becomes A, B.
  gc->salasEncontradas.push_back(roomKey());
  // Distinct entries, the first of each kept, in order.
  std::vector<std::string> distinct;
  for (const std::string& k : gc->salasEncontradas)
    if (!persistIds::listed(distinct, k)) distinct.push_back(k);
  gc->salasEncontradas = std::move(distinct);
  // Computed after the duplicates are gone, so entering the same room repeatedly does not add to
  // the percentage.
  AchievementController::call(&AchievementController::O_Fardun_e_meu, roomProgress::percentage(gc->salasEncontradas));
}

void respawn::switchLight() {
  // Looked up at each entry instead of being kept from start().
  eng::GameObject* lightObject = eng::rt().find(kLightObject);
  eng::render::Light* light = lightObject ? lightObject->getComponent<eng::render::Light>() : nullptr;
  if (!light) {
    eng::warnOnce("respawn.luzGame", "respawn: no scene light \"luzGame\"; rooms leave the light as it is");
    return;
  }
  light->setEnabled(luz);
}

void respawn::destroi() {
  if (!_GameController) return;
  for (auto& go : _GameController->ObjetosTemporarios)
    if (go) eng::destroy(go.get());
  // Emptied after the loop, so a second call finds nothing to destroy.
  _GameController->ObjetosTemporarios.clear();
}

void respawn::save() {
  if (!salaDeSalvar) return;
  eng::logDebug("checkpoint");
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  // The room's own bed when it has one: the world holds a bed every few rooms, all
  // named alike, and the first one found by name may stand in another room.
  eng::GameObject* bed = nullptr;
  if (eng::GameObject* room = gameObject().parent()) bed = room->findChild(kBedObject);
  // A bed that is missing or switched off in this room gives way to the scene-wide search by name.
  if (!bed || !bed->activeInHierarchy()) bed = eng::rt().find(kBedObject);
  // With no bed, or a bed without an animator, camaanimation keeps its previous value and the rest
  // of the checkpoint still proceeds.
  if (bed)
    if (auto* bedAnimation = bed->getComponent<eng::Animator>()) gc->camaanimation = bedAnimation;
  gc->savePosition = {saveposition.x, saveposition.y, saveposition.z};
  if (gc->panelSave) gc->panelSave->setActive(true);
  // The panel is shown in any case, but the routine is started only while the controller's object
  // is active.
  if (gc->gameObject().activeInHierarchy()) gc->startRoutine(kSaveIcon);
  if (!mapTransissao) return;
  // An exact comparison: a z of -13.0 already selects the back plane.
  if (saveposition.z == mapTransissao::kFrontZ) mapTransissao->renderfrente();
  else mapTransissao->rendertras();
}

// Walks the tile map with an explicit stack. Visiting order does not matter, because each object
// is handled by its own name alone.
void respawn::tilemapOrder() {
  if (!Tilemap) return;
  std::vector<eng::GameObject*> pending{Tilemap.get()};
  while (!pending.empty()) {
    eng::GameObject* go = pending.back();
    pending.pop_back();
    // Skipping before the children are pushed leaves out the whole subtree of an inactive object.
    if (!go->activeInHierarchy()) continue;
    if (isDepthLayer(go->name)) {
      // Local x and y are set to 0 as well, so any offset a depth layer had within its parent is
      // lost; only z carries tileOrder.
      go->transform().setLocalPosition({0, 0, tileOrder});
      eng::logDebug("tilemap ", go->name, " foi para posicao ", positionText(go->transform().localPosition()));
    } else if (go->name == "a" || go->name == "b") {
      // Only direct children get the sorting layer here; deeper objects are still visited, but
      // change only if their own parent is named "a" or "b".
      for (eng::GameObject* child : go->children())
        if (auto* mesh = child->getComponent<eng::render::MeshRenderer>()) mesh->sortingLayerName = kPlatformLayer;
    }
    for (eng::GameObject* child : go->children()) pending.push_back(child);
  }
}
