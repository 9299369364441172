// The generic persistence component: when it looks its id up, in which list, and that a
// match removes its object at the end of the frame.
#include <gtest/gtest.h>

#include "tests/world/persistence/persistence_rig.h"
#include "world/persistence/persist.h"

namespace persistence_test {
namespace {

struct PersistTest : testing::Test, PersistenceRig {
  // An object whose persistence id is set before it wakes, as scene data does.
  eng::GameObject* make(const std::string& id, const char* name = "objeto") {
    eng::GameObject* go = rt.createObject(name);
    go->setActive(false);
    go->addComponent<persist>()->id = id;
    go->setActive(true);
    return go;
  }
};

TEST_F(PersistTest, AnObjectListedAtCreationGoesAtTheEndOfTheFrame) {
  gc->persist = {"outro", "bau_aberto", "bau_aberto"};
  eng::GameObject* chest = make("bau_aberto");
  EXPECT_TRUE(chest->leaving()) << "asked to go; the walk of the list finished";
  make("Bau_aberto", "parecido");
  make("bau_aberto ", "quase");
  frames(1);
  EXPECT_EQ(alive("objeto"), 0);
  EXPECT_EQ(alive("parecido"), 1) << "ids match exactly, case included";
  EXPECT_EQ(alive("quase"), 1);
}

TEST_F(PersistTest, SwitchedOnAgainItLooksAtBothListsAgain) {
  for (bool roomList : {false, true}) {
    SCOPED_TRACE(roomList ? "salasEncontradas" : "persist");
    eng::GameObject* go = make("cena_vista");
    frames(2);
    go->setActive(false);
    (roomList ? gc->salasEncontradas : gc->persist).push_back("cena_vista");
    frames(1);
    EXPECT_EQ(alive("objeto"), 1) << "switched off, it looks nothing up";
    go->setActive(true);
    frames(1);
    EXPECT_EQ(alive("objeto"), 0);
    gc->persist.clear();
    gc->salasEncontradas.clear();
  }
}

TEST_F(PersistTest, ASecondAfterCreationItLooksForItsRoomOnceMore) {
  make("mapa1sala_oeste", "capa");
  seconds(0.5);
  gc->salasEncontradas.push_back("mapa1sala_oeste");
  seconds(0.38);
  EXPECT_EQ(alive("capa"), 1) << "at 0.9 s";
  seconds(0.17);
  EXPECT_EQ(alive("capa"), 0) << "at 1.05 s";

  // The late check looks at the rooms only.
  make("usado", "cena");
  seconds(0.5);
  gc->persist.push_back("usado");
  seconds(0.6);
  EXPECT_EQ(alive("cena"), 1);
}

TEST_F(PersistTest, WithoutAGameControllerNothingIsLookedUpAndOneWarningSaysSo) {
  eng::destroy(&gc->gameObject());
  frames(1);
  make("x");
  make("y", "outro");
  frames(1);
  EXPECT_EQ(alive("objeto"), 1);
  EXPECT_EQ(log.count("persist: no game controller"), 1);
}

}  // namespace
}  // namespace persistence_test
