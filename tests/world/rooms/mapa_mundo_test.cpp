// The world map's board follows the map screen's panel, and stays hidden without one.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "world/rooms/mapaMundo.h"

namespace {

// Toggles a panel and steps one frame after each change, since the board copies the panel's active
// state during the frame and not at the moment of the switch. The board is created active, so even
// the first hidden state is the component's doing. A second test leaves the panel unset.
TEST(MapaMundo, TheBoardShowsExactlyWhileTheMapPanelIsShown) {
  eng::Runtime rt;
  eng::GameObject* panel = rt.createObject("panelMap");
  panel->setActive(false);
  eng::GameObject* holder = rt.createObject("mundo_mapa");
  eng::GameObject* board = rt.createObject("quadro", holder);
  auto* map = holder->addComponent<mapaMundo>();
  map->painel = panel;
  map->quadro = board;
  rt.stepFrames(1, 1.0f / 60.0f);
  EXPECT_FALSE(board->activeSelf());
  panel->setActive(true);
  rt.stepFrames(1, 1.0f / 60.0f);
  EXPECT_TRUE(board->activeSelf());
  panel->setActive(false);
  rt.stepFrames(1, 1.0f / 60.0f);
  EXPECT_FALSE(board->activeSelf());
}

TEST(MapaMundo, WithoutAPanelTheBoardStaysHiddenWithOneWarning) {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::GameObject* holder = rt.createObject("mundo_mapa");
  eng::GameObject* board = rt.createObject("quadro", holder);
  auto* map = holder->addComponent<mapaMundo>();
  map->quadro = board;
  // Three frames, so that a warning given at each one would be counted three times.
  rt.stepFrames(3, 1.0f / 60.0f);
  EXPECT_FALSE(board->activeSelf());
  EXPECT_EQ(log.count("no map panel to follow"), 1);
}

}  // namespace
