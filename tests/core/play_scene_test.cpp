#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "world/camera/CameraShake.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The play scene as it ships: its controller, heart bar, audio and camera shake meet.
TEST(PlayScene, ItsPartsFindEachOtherAndRun) {
  eng::Runtime runtime;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  runtime.stepFrames(1, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(gc->AudioController);
  ASSERT_TRUE(gc->CameraShake);
  ASSERT_TRUE(gc->Hud);
  EXPECT_EQ(&gc->Hud->gameObject(), gc->gameObject().findChild("Hud"));
  EXPECT_TRUE(gc->CameraShake->virtualCameraNoise);
  EXPECT_TRUE(gc->AudioController->sMusic->isPlaying());
  EXPECT_EQ(gc->AudioController->sMusic->clip(), "Musica0");
  EXPECT_EQ(gc->mphud->text, "20/20");
  EXPECT_EQ(gc->GoldTxt->text, "0");
  EXPECT_TRUE(gc->cutsceneIntro->activeSelf()) << "a new game opens its first scene";
  EXPECT_TRUE(AchievementController::instance) << "the level-up and other hooks have their receiver";

  // Life 6 of 6: three hearts and the third container.
  EXPECT_TRUE(gc->Hud->heaths[2]->activeSelf());
  EXPECT_FALSE(gc->Hud->heaths[3]->activeSelf());
  EXPECT_TRUE(gc->Hud->hpBar[2]->enabled());
  EXPECT_FALSE(gc->Hud->hpBar[3]->enabled());

  gc->HpMin = 3;
  gc->Hud->updatelifebar();
  EXPECT_EQ(gc->Hud->hpBar[1]->sprite, "heart_half");

  // The English texts: the play-time caption and the stage banners the plan names.
  EXPECT_EQ(gc->NomeDoXml, "EN");
  EXPECT_EQ(gc->menu[54], "Play time");
  ASSERT_EQ(gc->stagenameObj.size(), 3u);
  EXPECT_EQ(gc->stagenameObj[1]->getComponent<eng::ui::Text>()->text, "Ice Cave");

  runtime.stepFrames(599, kFrame);
  EXPECT_EQ(gc->timeText, "00:00:10");
  EXPECT_EQ(gc->txtTime->text, "Play time: 00:00:10");
}

}  // namespace
