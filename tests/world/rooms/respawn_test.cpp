// The room controller: what a room entry does and in which order, the room key and
// the percentage, the temporaries and their clean-up, the checkpoint, the tile layers,
// and what it does without the scene parts it expects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "platform/Trophies.h"
#include "tests/engine/temp_dir.h"
#include "tests/world/rooms/rooms_rig.h"
#include "world/persistence/persist.h"

namespace rooms_test {
namespace {

// What the world looked like when the lift heard "checa", and when a temporary woke.
struct Seen {
  // Tells whether the entry had already switched the rooms when the snapshot was taken.
  bool otherRoomOn = false;
  size_t temporaries = 0;
  size_t keys = 0;
};

// Takes the lift's place at a room entry and keeps a snapshot of the world at the moment it is
// called.
class LiftProbe : public eng::Behaviour {
  ENG_TYPE(LiftProbe)
  eng::Ref<eng::GameObject> otherRoom;
  // One element a call, so its size also tells how often the lift was told.
  std::vector<Seen> heard;
  void checa();
};

// Sits on the prefab's copies, which the test cannot reach before they wake. What they record and
// the room they watch are static for that reason.
class TemporaryProbe : public eng::Behaviour {
  ENG_TYPE(TemporaryProbe)
  static inline std::vector<Seen> woke;
  static inline eng::Ref<eng::GameObject> otherRoom;
  void awake() override;
};

// Reads the state at the moment of the call, which is how the tests learn the order of steps
// inside one spawn(). A missing room counts as switched off; the game controller has to exist.
Seen look(const eng::Ref<eng::GameObject>& other) {
  const _GameController* gc = _GameController::instance.get();
  return {other && other->activeSelf(), gc->ObjetosTemporarios.size(), gc->salasEncontradas.size()};
}

void LiftProbe::checa() { heard.push_back(look(otherRoom)); }
void TemporaryProbe::awake() { woke.push_back(look(otherRoom)); }

}  // namespace
}  // namespace rooms_test

// Registered outside the unnamed namespace, with "checa" bound by name so that the engine can call
// it on a component.
ENG_REFLECT_NAMED(rooms_test::LiftProbe, "RoomsTestLiftProbe") { r.method("checa", &rooms_test::LiftProbe::checa); }
// Has no member to bind; the registration is there for the type name, by which the template finds
// the component.
ENG_REFLECT_NAMED(rooms_test::TemporaryProbe, "RoomsTestTemporaryProbe") { (void)r; }

namespace rooms_test {
namespace {

// The type has to equal the name registered above, or the copies would carry no probe.
constexpr const char* kTemplate = R"({"name": "vagalume", "components": [{"type": "RoomsTestTemporaryProbe"}]})";

// Two rooms with one id and different names, a cover and a light for the first, and a prefab for
// the temporaries. The tests call spawn(), save() or destroi() on a controller directly instead of
// moving the player into its trigger.
struct RoomTest : testing::Test, RoomsRig {
  // Switched in once the player has read its input actions from the real assets.
  std::optional<testutil::TempAssets> assets;
  respawn* sala = nullptr;
  respawn* outra = nullptr;
  eng::GameObject* cover = nullptr;
  eng::render::Light* light = nullptr;

  RoomTest() {
    // Static, so it would otherwise still hold what an earlier test in the same process recorded.
    TemporaryProbe::woke.clear();
    sala = room("sala_secreta");
    outra = room("sala_oeste", {-30, 0, kBackZ});
    TemporaryProbe::otherRoom = &outra->room();
    cover = rt.createObject("capa_secreta");
    cover->addComponent<persist>();
    sala->map = cover;
    eng::GameObject* lightObject = rt.createObject("luzGame");
    light = lightObject->addComponent<eng::render::Light>();
    sala->id = "mapa1";
    outra->id = "mapa1";
    // Starts the controllers, so the ids and the cover have to be set before it.
    frames(1);
    assets.emplace();
    // Written here so that the tests can load "vagalume" by name; a load before this point would
    // not find it in these assets.
    assets->write("templates/vagalume.json", kTemplate);
  }
  // Adds a child object with a box in a chosen state; one created disabled shows whether an entry
  // switches it on.
  eng::GameObject* collider(const char* name, eng::GameObject* parent, bool on) {
    eng::GameObject* go = rt.createObject(name, parent);
    go->addComponent<eng::BoxCollider2D>()->setEnabled(on);
    return go;
  }
};

TEST_F(RoomTest, AnEntryGoesThroughItsStepsInOrder) {
  // Parts of the room: a collider switched off, a switched-off object that stays off,
  // and one listed to go off at each entry.
  eng::Collider2D* wall = collider("parede", &sala->room(), false)->getComponent<eng::Collider2D>();
  eng::GameObject* asleep = collider("adormecido", &sala->room(), false);
  asleep->setActive(false);
  eng::GameObject* hint = rt.createObject("dica", &sala->room());
  // The empty entry checks that the list may have gaps.
  sala->Desativa_objetos = {hint, nullptr};
  // Two temporaries at two places.
  sala->Objetos = {eng::Prefab::load("vagalume"), eng::Prefab::load("vagalume")};
  eng::GameObject* p1 = rt.createObject("ponto1");
  p1->transform().setPosition({-44, 2, kBackZ});
  eng::GameObject* p2 = rt.createObject("ponto2");
  p2->transform().setPosition({-47, 1, kBackZ});
  sala->ObjetosPosition = {&p1->transform(), &p2->transform()};
  // The lift, and a shadow to show or hide.
  auto* lift = rt.createObject("elevador")->addComponent<LiftProbe>();
  lift->otherRoom = &outra->room();
  sala->elevador = lift;
  pc->sombraObj = rt.createObject("sombra", player);
  sala->sombra = false;
  sala->luz = false;
  // Switched on beforehand, so that finding it off below proves the entry ran the plane check.
  frontLedge->setEnabled(true);

  // No frame is stepped before the checks that follow, so all of these steps complete within this
  // call.
  sala->spawn();

  ASSERT_EQ(lift->heard.size(), 1u);
  EXPECT_TRUE(lift->heard[0].otherRoomOn) << "the lift hears of the entry before the rooms switch";
  EXPECT_EQ(lift->heard[0].temporaries, 0u);
  ASSERT_EQ(TemporaryProbe::woke.size(), 2u);
  EXPECT_TRUE(TemporaryProbe::woke[0].otherRoomOn) << "the temporaries come before the rooms switch";
  // The last of the two copies is asked, so the room's key is recorded after both have woken.
  EXPECT_EQ(TemporaryProbe::woke[1].keys, 0u) << "and before the room is recorded";
  ASSERT_EQ(gc->ObjetosTemporarios.size(), 2u);
  EXPECT_EQ(gc->ObjetosTemporarios[1]->transform().position(), (eng::Vec3{-47, 1, kBackZ}));
  EXPECT_FALSE(pc->sombraObj->activeSelf());

  EXPECT_FALSE(outra->room().activeSelf()) << "every other room of salas is off";
  EXPECT_TRUE(sala->room().activeSelf());
  EXPECT_TRUE(wall->enabled()) << "the room's colliders are switched on";
  EXPECT_FALSE(asleep->getComponent<eng::Collider2D>()->enabled()) << "those of switched-off parts are left";
  // Only the wall is listed; the collider of the inactive part is not collected.
  EXPECT_EQ(sala->childrenCollider2D.size(), 1u);
  EXPECT_FALSE(frontLedge->enabled()) << "the plane check ran: the player stands on the back plane";
  EXPECT_EQ(walker->routineCount("salacheck"), 1);
  EXPECT_FALSE(hint->activeSelf());

  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"mapa1sala_secreta"}));
  // Destruction finishes at the next frame, so until then the cover is recognised by its pending
  // state.
  EXPECT_TRUE(cover->isBeingDestroyed() || cover->leaving()) << "the cover goes";
  EXPECT_FALSE(sala->map);
  EXPECT_FALSE(light->enabled());
  frames(1);
  EXPECT_EQ(rt.find("capa_secreta"), nullptr);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);

  // Another entry: a fresh set of temporaries, the old ones stay until the clean-up.
  outra->spawn();
  // The other room has no templates, so only this second entry adds to the list: 2 + 2 = 4.
  sala->spawn();
  EXPECT_EQ(gc->ObjetosTemporarios.size(), 4u);
  EXPECT_TRUE(outra->room().activeSelf() == false);
  // The list is empty at once, while the copies themselves disappear with the next frame.
  sala->destroi();
  EXPECT_TRUE(gc->ObjetosTemporarios.empty());
  frames(1);
  int left = 0;
  for (const auto& go : rt.objects()) left += go->name == "vagalume(Clone)" ? 1 : 0;
  EXPECT_EQ(left, 0);
}

TEST_F(RoomTest, TheRoomKeyIsTheIdAndTheRoomNameWithoutSeparator) {
  EXPECT_EQ(sala->roomKey(), "mapa1sala_secreta");
  // Holds "b" twice and this room's key already. The first entry reduces it to b, a and the key;
  // the second room adds its own, and the third entry adds nothing.
  gc->salasEncontradas = {"b", "a", "b", "mapa1sala_secreta"};
  sala->spawn();
  outra->spawn();
  sala->spawn();
  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"b", "a", "mapa1sala_secreta", "mapa1sala_oeste"}))
      << "one id, two names: two keys; each key once, the first kept, in order";

  // Another room of the same name and id counts as the same room.
  respawn* twin = room("sala_oeste", {-60, 0, kBackZ});
  twin->id = "mapa1";
  frames(1);
  // Its key, "mapa1sala_oeste", is already listed, so the count stays at four.
  twin->spawn();
  EXPECT_EQ(gc->salasEncontradas.size(), 4u);
}

TEST_F(RoomTest, ThePercentagePassedCountsTheRoomJustEntered) {
  Mirvex::Playstation::UnlockRecorder unlocks;
  // Two sides of the threshold. From 175 found rooms the entry makes 176 and unlocks; a percentage
  // taken before the entry was recorded would still be that of 175, and nothing would unlock.
  for (size_t found : {174u, 175u}) {
    SCOPED_TRACE(found);
    unlocks.clear();
    gc->salasEncontradas.clear();
    // The filler names differ from the entered room's key, so the entry always adds exactly one.
    for (size_t i = 0; i < found; ++i) gc->salasEncontradas.push_back("sala" + std::to_string(i));
    sala->spawn();
    // 175 rooms give 101 %, 176 give 102 %, the completion trophy's threshold.
    EXPECT_EQ(unlocks.ids(), found == 175 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
  }
}

TEST_F(RoomTest, TemplatesWithoutAPlaceAreLeftOutWithOneWarning) {
  // Templates and places pair by index: the first has a place, the second an empty one, the third
  // none.
  sala->Objetos = {eng::Prefab::load("vagalume"), eng::Prefab::load("vagalume"), eng::Prefab::load("vagalume")};
  eng::GameObject* p = rt.createObject("ponto");
  sala->ObjetosPosition = {&p->transform(), nullptr};
  sala->spawn();
  // Repeated to show that the warning is given once and not at each entry.
  sala->spawn();
  EXPECT_EQ(gc->ObjetosTemporarios.size(), 2u) << "one a spawn: the one with a place";
  EXPECT_EQ(log.count("3 templates but 2 places"), 1);
  EXPECT_EQ(gc->salasEncontradas.size(), 1u) << "the entry goes on";
}

TEST_F(RoomTest, AtStartItTakesTheTileMapHidesItsMarkerAndNamesItsCover) {
  eng::GameObject* tiles = rt.createObject("completo");
  eng::GameObject* r = rt.createObject("sala_nova");
  // The controller sits on a child, and the room is its parent: the key is built from the parent's
  // name, giving "m2sala_nova".
  eng::GameObject* marker = rt.createObject("respawn", r);
  auto* sprite = marker->addComponent<eng::render::SpriteRenderer>();
  auto* c = marker->addComponent<respawn>();
  c->id = "m2";
  eng::GameObject* off = rt.createObject("porta_aberta", r);
  c->Desativa_objetos = {off};
  eng::GameObject* mapCover = rt.createObject("capa_nova");
  auto* coverId = mapCover->addComponent<persist>();
  c->map = mapCover;
  frames(1);
  EXPECT_EQ(c->Tilemap.get(), tiles);
  EXPECT_FALSE(sprite->enabled()) << "the room marker is not seen in play";
  EXPECT_FALSE(off->activeSelf());
  // The cover takes the room's key as its id, which is what lets its own later check find it among
  // the rooms already found.
  EXPECT_EQ(coverId->id, "m2sala_nova");
  EXPECT_EQ(c->Player.get(), pc);
  EXPECT_EQ(c->mapTransissao.get(), walker);

  // Found meanwhile, the cover goes at its own check a second after it was made.
  gc->salasEncontradas.push_back("m2sala_nova");
  seconds(1.1);
  EXPECT_EQ(rt.find("capa_nova"), nullptr);
}

TEST_F(RoomTest, TheTileLayersTakeTheRoomsDepthAndThePlatformLayer) {
  eng::GameObject* tiles = rt.createObject("completo");
  auto layer = [&](const char* name, eng::GameObject* parent) {
    eng::GameObject* go = rt.createObject(name, parent);
    // No axis is zero, so a layer that was moved cannot be mistaken for one left where it was.
    go->transform().setLocalPosition({3, 4, 5});
    return go;
  };
  eng::GameObject* c = layer("c", tiles);
  eng::GameObject* g = layer("g", layer("grupo", tiles));
  eng::GameObject* h = layer("h", tiles);
  eng::GameObject* e = layer("e", tiles);
  e->setActive(false);
  eng::GameObject* a = layer("a", tiles);
  auto* piece = rt.createObject("peca", a)->addComponent<eng::render::MeshRenderer>();
  // One level further down than the piece above, to mark how far the sorting layer reaches.
  auto* deeper = rt.createObject("fundo", rt.createObject("grupo", a))->addComponent<eng::render::MeshRenderer>();
  sala->Tilemap = tiles;
  sala->tileOrder = 2.5f;
  sala->tilemapOrder();
  EXPECT_EQ(c->transform().localPosition(), (eng::Vec3{0, 0, 2.5f}));
  EXPECT_EQ(g->transform().localPosition(), (eng::Vec3{0, 0, 2.5f})) << "at any depth of the map";
  EXPECT_EQ(h->transform().localPosition(), (eng::Vec3{3, 4, 5})) << "other names are left alone";
  EXPECT_EQ(e->transform().localPosition(), (eng::Vec3{3, 4, 5})) << "switched-off layers too";
  EXPECT_EQ(piece->sortingLayerName, "plataforma");
  EXPECT_EQ(deeper->sortingLayerName, "Default") << "only direct children of \"a\" and \"b\"";
  EXPECT_TRUE(log.contains("tilemap c foi para posicao (0.0, 0.0, 2.5)"));
}

TEST_F(RoomTest, TheCleanUpToleratesTemporariesAlreadyGone) {
  eng::GameObject* gone = rt.createObject("ja_foi");
  eng::GameObject* kept = rt.createObject("fica");
  // One object about to be destroyed, one empty entry and one live object: the clean-up has to
  // pass over the first two and still remove the third.
  gc->ObjetosTemporarios = {gone, nullptr, kept};
  eng::destroy(gone);
  // Completes the destruction, so that the list holds a reference to an object that no longer
  // exists.
  frames(1);
  sala->destroi();
  EXPECT_TRUE(gc->ObjetosTemporarios.empty());
  frames(1);
  EXPECT_EQ(rt.find("fica"), nullptr);
}

TEST_F(RoomTest, TheCheckpointDrawsThePlayerOnThePlaneOfItsZ) {
  eng::GameObject* panel = rt.createObject("panelSave");
  panel->setActive(false);
  gc->panelSave = panel;
  sala->salaDeSalvar = true;
  struct Case {
    float z;
    const char* layer;
  };
  // The third row, z = 0, is on neither plane and is drawn like the back: only the front plane's z
  // gives "frente".
  for (const Case& c : {Case{kFrontZ, "frente"}, Case{kBackZ, "Defaut"}, Case{0, "Defaut"}}) {
    SCOPED_TRACE(c.z);
    sala->saveposition = {-44, 0.75f, c.z};
    sala->save();
    EXPECT_EQ(gc->savePosition, (std::vector<float>{-44, 0.75f, c.z}));
    EXPECT_EQ(walker->ObjLayers[0]->sortingLayerName, c.layer);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(log.contains("checkpoint"));
  }
  // Just past the 3 s for which the icon stays, counted from the last save above.
  seconds(3.1);
  EXPECT_FALSE(panel->activeSelf()) << "the save icon goes 3 s later";

  // Without a bed the last one stays; a bed makes itself the one.
  eng::Animator* before = gc->camaanimation.get();
  // No object named "cama" exists yet, so the save has no bed to take and must keep the earlier
  // reference.
  sala->save();
  EXPECT_EQ(gc->camaanimation.get(), before);
  eng::GameObject* bed = rt.createObject("cama");
  auto* bedAnimation = bed->addComponent<eng::Animator>();
  // The bed stands outside the room here and is found by its name alone.
  sala->save();
  EXPECT_EQ(gc->camaanimation.get(), bedAnimation);
  // A bed of the room's own comes before one found elsewhere by the same name.
  eng::GameObject* ownBed = rt.createObject("cama", &sala->room());
  auto* ownAnimation = ownBed->addComponent<eng::Animator>();
  sala->save();
  EXPECT_EQ(gc->camaanimation.get(), ownAnimation);

  // A room without a checkpoint does nothing.
  sala->salaDeSalvar = false;
  // A different position, so that -44 still being stored shows that nothing was written.
  sala->saveposition = {1, 2, 3};
  sala->save();
  EXPECT_EQ(gc->savePosition[0], -44);
}

TEST_F(RoomTest, WithoutThePartsItExpectsEachStepIsSkippedWithOneWarning) {
  eng::destroy(rt.find("luzGame"));
  eng::destroy(walkerObject);
  // Lets both removals finish before the new room starts and looks for its parts.
  frames(1);
  // Gets no id, so its key falls back to the default room id followed by the room's name.
  respawn* bare = room("sala_vazia");
  frames(1);
  bare->spawn();
  // The second entry meets the same gaps again, and each warning must still count one.
  bare->spawn();
  EXPECT_EQ(gc->salasEncontradas.back(), persistIds::kDefaultRoomId + std::string("sala_vazia"));
  EXPECT_TRUE(bare->room().activeSelf());
  for (const char* what : {"no tile map \"completo\"", "no plane-walk controller", "no lift (elevador)",
                           "no scene light \"luzGame\""})
    EXPECT_EQ(log.count(what), 1) << what;
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace rooms_test
