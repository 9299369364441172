// The west room's small enemies in the play scene: the fake barrel turning into an orc,
// the saw rolling between its two
// walls with its effects, the bat under its ceiling turning at the wall on its flight,
// the snail dropping from its ceiling onto the platform below, and the current pushing the player away from its fish.
#include <gtest/gtest.h>

#include <string_view>

#include "enemies/baiacuEmpurra.h"
#include "enemies/barriuFake.h"
#include "enemies/bat.h"
#include "enemies/caramujo.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/patrulha.h"
#include "enemies/serrinha.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "tests/world/rooms/play_rooms.h"

namespace small_enemies_scene_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts entries whose whole text equals `text`, so a one-letter line such as "a" is not found
// inside longer messages.
int lines(const eng::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const eng::LogEntry& e : log.entries()) n += e.text == text;
  return n;
}

// The order in the constructor matters: the scene is loaded and stepped twice before the room is
// switched on, and one more frame runs before the test looks anything up. The checks there are
// EXPECTs because gtest's fatal assertions cannot be used in a constructor.
struct WestRoom {
  eng::Runtime rt;
  eng::LogCapture log;
  WestRoom() {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    EXPECT_TRUE(rooms_test::switchOnRoom(rt, "sala_oeste"));
    rt.stepFrames(1, kFrame);
  }
  // For objects a test cannot do without. The barrel test calls rt.find itself, since there a null
  // result is the expected answer after the change.
  eng::GameObject& find(const char* name) {
    eng::GameObject* go = rt.find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
};

TEST(SmallEnemiesScene, TheSawRollsToItsWestWallTurnsThereAndSwapsItsEffects) {
  WestRoom s;
  eng::GameObject& saw = s.find("serra");
  auto* sr = saw.getComponent<serrinha>();
  ASSERT_NE(sr, nullptr);
  ASSERT_TRUE(sr->rb);
  ASSERT_EQ(sr->fx.size(), 2u);
  ASSERT_TRUE(sr->fx[0] && sr->fx[1]);
  EXPECT_LT(sr->speed, 0) << "the player starts to its right";
  EXPECT_TRUE(sr->fx[0]->activeSelf()) << "the westward effect";
  EXPECT_FALSE(sr->fx[1]->activeSelf());

  const float x0 = saw.transform().position().x;
  // A negative speed means west. Sixty frames are one second, in which the saw has to cover more
  // than one unit.
  s.rt.stepFrames(60, kFrame);
  EXPECT_LT(saw.transform().position().x, x0 - 1.0f) << "rolling west";
  s.rt.stepFrames(120, kFrame);
  EXPECT_GT(sr->speed, 0) << "turned back at the west wall";
  EXPECT_TRUE(sr->fx[1]->activeSelf()) << "the eastward effect";
  EXPECT_FALSE(sr->fx[0]->activeSelf());
  // Despite the name, this is not the turning point but where the saw stands three seconds in,
  // already rolling back. The next second is measured from here.
  const float atTurn = saw.transform().position().x;
  s.rt.stepFrames(60, kFrame);
  EXPECT_GT(saw.transform().position().x, atTurn + 1.0f) << "rolling east";
  EXPECT_GT(saw.transform().position().y, 10) << "still on its ledge";
}

TEST(SmallEnemiesScene, TheBatSwoopsWhenThePlayerWalksUnderItAndTurnsAtTheWall) {
  WestRoom s;
  eng::GameObject& bird = s.find("morcego_oeste");
  auto* b = bird.getComponent<bat>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->objetoPai && b->rayPivo && b->PlayerController);
  const eng::Vec3 hanging = bird.transform().position();
  s.rt.stepFrames(30, kFrame);
  EXPECT_EQ(bird.transform().position(), hanging) << "still before the player comes";

  // Into the room first (its entry switches the rooms again), then under the bat.
  eng::GameObject& player = s.find("player");
  player.transform().setPosition({hanging.x + 3, 0.75f, -1.1f});
  s.rt.stepFrames(30, kFrame);
  EXPECT_FALSE(b->seguefrente);
  // A quarter unit to the bat's right is enough to trigger it and also fixes the side: it must
  // head for +x, which shows as a negative x scale.
  player.transform().setPosition({hanging.x + 0.25f, 0.75f, -1.1f});
  s.rt.stepFrames(60, kFrame);
  EXPECT_TRUE(b->seguefrente);
  EXPECT_LT(bird.transform().position().y, hanging.y - 0.5f) << "swooped";
  EXPECT_GT(bird.transform().position().x, hanging.x) << "towards the player's side";
  EXPECT_LT(bird.transform().localScale().x, 0) << "mirrored";

  // Four more seconds take it to the wall. A turn made while flying right logs "a", so exactly one
  // such line means it did not flip back and forth there. The turn mirrors it a second time, which
  // makes the x scale positive again.
  s.rt.stepFrames(240, kFrame);
  EXPECT_EQ(lines(s.log, "a"), 1) << "turned once at the wall";
  EXPECT_LT(bird.transform().position().x, -41.25f) << "never through the wall";
  EXPECT_GT(bird.transform().localScale().x, 0);
  const float after = bird.transform().position().x;
  s.rt.stepFrames(30, kFrame);
  EXPECT_LT(bird.transform().position().x, after) << "flying west";
}

TEST(SmallEnemiesScene, TheSnailDropsOntoItsPlatformAndPatrolsFromThen) {
  WestRoom s;
  eng::GameObject& snail = s.find("caramujo_oeste");
  // The caramujo component sits on its own trigger object, while the body that drops and patrols
  // is "caramujo_oeste"; the test reads state from the first and position from the second.
  auto* trigger = s.find("gatilho_caramujo").getComponent<caramujo>();
  ASSERT_NE(trigger, nullptr);
  ASSERT_TRUE(trigger->obj && trigger->patrulha);
  s.rt.stepFrames(30, kFrame);
  EXPECT_FALSE(trigger->patrulha->enabled()) << "idle on its ceiling";
  const float onCeiling = snail.transform().position().y;

  // Into the room first, as a walk gets there: a room entry in the same step as the drop
  // would switch the room off and on again and end the snail's turn with it.
  s.find("player").transform().setPosition({snail.transform().position().x + 3.0f, 0.75f, -1.1f});
  s.rt.stepFrames(3, kFrame);
  s.find("player").transform().setPosition({snail.transform().position().x + 0.2f, 0.75f, -1.1f});
  // One and a half seconds cover both the short wait before the patrol is enabled and the fall
  // itself.
  s.rt.stepFrames(90, kFrame);
  EXPECT_EQ(lines(s.log, "caramujo caiu"), 1);
  EXPECT_FALSE(trigger->teto);
  EXPECT_TRUE(trigger->patrulha->enabled());
  EXPECT_LT(snail.transform().localScale().y, 0) << "upside down";
  const float y = snail.transform().position().y;
  EXPECT_LT(y, onCeiling - 1.5f);
  EXPECT_GT(y, 13.0f) << "on its platform";
  s.rt.stepFrames(120, kFrame);
  EXPECT_GT(snail.transform().position().y, 13.0f) << "still on its platform";
  // After two more seconds of patrolling, the x range shows that it turns at the ends of the
  // platform instead of walking off.
  EXPECT_GT(snail.transform().position().x, -56.0f);
  EXPECT_LT(snail.transform().position().x, -50.0f);
}

TEST(SmallEnemiesScene, TheFakeBarrelBecomesAnOrcWhenThePlayerReachesIt) {
  WestRoom s;
  eng::GameObject* barrel = s.rt.find("barril_falso");
  ASSERT_NE(barrel, nullptr);
  auto* b = barrel->getComponent<barriuFake>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->spawn);
  // Copied now, because the barrel no longer exists when the orc's position is compared with it.
  const eng::Vec3 at = barrel->transform().position();
  s.find("player").transform().setPosition({at.x, at.y, -1.1f});
  // These 0.75 s outlast the change, which the barrel test in small_enemies_test.cpp places
  // between 0.3 and 0.62 s after the contact.
  s.rt.stepFrames(45, kFrame);
  EXPECT_EQ(s.rt.find("barril_falso"), nullptr) << "the barrel is gone";
  eng::GameObject* orc = s.rt.find("orc(Clone)");
  ASSERT_NE(orc, nullptr);
  EXPECT_NE(orc->getComponent<InteligenciaArtificial>(), nullptr);
  EXPECT_NEAR(orc->transform().position().x, at.x, 0.5f);
}

TEST(SmallEnemiesScene, TheCurrentPushesThePlayerAwayFromItsFish) {
  WestRoom s;
  eng::GameObject& current = s.find("corrente");
  auto* c = current.getComponent<baiacuEmpurra>();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->inimigoPosition && c->PlayerController);
  eng::GameObject& player = s.find("player");
  const eng::Vec3 in = current.transform().position();
  player.transform().setPosition({in.x, in.y + 0.5f, -1.1f});
  s.rt.stepFrames(1, kFrame);
  // Read one frame after the move, so that only the drift inside the current is measured. At the
  // 0.7 units per second checked in small_enemies_test.cpp, 15 frames give about 0.17 units, above
  // the 0.1 asked for.
  const float x0 = player.transform().position().x;
  s.rt.stepFrames(15, kFrame);
  EXPECT_LT(player.transform().position().x, x0 - 0.1f) << "west, away from the fish on its east";
}

}  // namespace
}  // namespace small_enemies_scene_test
