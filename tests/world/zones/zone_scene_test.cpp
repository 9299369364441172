// The zones of the play scene's first room, walked through by the player's zone probe.
#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "world/camera/CameraShake.h"
#include "world/zones/somlevel.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Uses the real scene data, so it checks how the zones are placed and wired as much as what they
// do. The steps build on each other: the earthquake begun at x -10 is what the return to x 0 has
// to end.
TEST(ZoneScene, WalkingThroughTheRoomChangesMusicBannerAndEarthquake) {
  eng::Runtime runtime;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  runtime.stepFrames(2, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  AudioController* audio = gc->AudioController.get();
  ASSERT_NE(audio, nullptr);
  eng::GameObject* player = eng::rt().find("player");
  ASSERT_NE(player, nullptr);
  auto* stage = eng::rt().find("zona_fase")->getComponent<somlevel>();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->canAnimation) << "the camera rig has its animator";
  EXPECT_TRUE(stage->CameraShake);

  // Changes x only, keeping the player's height and plane, and then runs whole frames for the time
  // given, rounded down.
  auto walkTo = [&](float x, float seconds) {
    eng::Vec3 p = player->transform().position();
    player->transform().setPosition({x, p.y, p.z});
    runtime.stepFrames(static_cast<int>(seconds / kFrame), kFrame);
  };

  walkTo(0, 0.2f);
  EXPECT_EQ(audio->turnodaMusica, 0) << "the starting zone plays the starting track";
  EXPECT_FALSE(log.contains("mudou de musica"));

  // The long wait gives the old track time to fade out, as the clip changes only after that.
  walkTo(9, 2.5f);
  EXPECT_EQ(audio->turnodaMusica, 1);
  EXPECT_EQ(audio->sMusic->clip(), "Musica1");
  eng::GameObject* banner = eng::rt().find("stagename1");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeSelf()) << "the stage's name is shown";
  EXPECT_EQ(gc->faseAtual.get(), banner);

  walkTo(-10, 0.2f);
  EXPECT_TRUE(gc->terremoto);
  EXPECT_GT(gc->CameraShake->ShakeElapsedTime, 1.0f);

  // One second is enough for the shake, which runs out about half a second after a calm zone is
  // entered.
  walkTo(0, 1.0f);
  EXPECT_FALSE(gc->terremoto) << "the calm zone ends the earthquake";
  EXPECT_FLOAT_EQ(gc->CameraShake->ShakeElapsedTime, 0.0f) << "and the shake has run out";
}

}  // namespace
