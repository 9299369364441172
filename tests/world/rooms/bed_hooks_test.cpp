// The bed's hooks that its clips call: the player to the bed, keeping its plane, and
// out of sight and back.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "world/rooms/save.h"

namespace {

TEST(BedHooks, ThePlayerGoesToTheBedOnItsOwnPlaneAndOutOfSightAndBack) {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::GameObject* bed = rt.createObject("cama");
  bed->transform().setPosition({-44, 0.4f, -1.1f});
  auto* animator = bed->addComponent<eng::Animator>();
  auto* hooks = bed->addComponent<save>();
  eng::GameObject* player = rt.createObject("player");
  player->transform().setPosition({-40, 3, -13.1f});
  hooks->Player = player;
  rt.stepFrames(1);
  EXPECT_EQ(hooks->camaAnimation.get(), animator);

  bed->sendMessage("playerposition");
  EXPECT_EQ(player->transform().position(), (eng::Vec3{-44, 0.4f, -13.1f})) << "x and y of the bed, z kept";
  bed->sendMessage("playerInvisivel");
  EXPECT_FALSE(player->activeSelf());
  bed->sendMessage("playerVisivel");
  EXPECT_TRUE(player->activeSelf());

  // Without a player the hooks do nothing, with one warning.
  hooks->Player.reset();
  bed->sendMessage("playerposition");
  bed->sendMessage("playerInvisivel");
  EXPECT_EQ(log.count("the bed's hooks have no player object"), 1);
}

}  // namespace
