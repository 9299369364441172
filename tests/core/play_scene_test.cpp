#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"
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
  EXPECT_TRUE(gc->debugCutscene) << "the play scene as the tests load it skips its opening";
  EXPECT_FALSE(gc->cutsceneIntro->activeSelf());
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

// A level-up shows the player's effect for 3 s; the helmet switches the helmet collider.
TEST(PlayScene, LevelUpEffectAndHelmetCollider) {
  for (bool helmet : {false, true}) {
    SCOPED_TRACE(helmet ? "helmet owned" : "no helmet");
    eng::Runtime runtime;
    ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    _GameController* gc = _GameController::instance.get();
    ASSERT_NE(gc, nullptr);
    gc->capacete = helmet;  // as a loaded slot would have it before the start-up step
    runtime.stepFrames(1, kFrame);
    auto* player = PlayerController::instance.get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->capaceteColisao);
    EXPECT_EQ(player->capaceteColisao->activeSelf(), helmet);
    EXPECT_EQ(player->capaceteColisao->tag, "capacete") << "what the helmet stones look for";

    ASSERT_TRUE(player->levelupObj2);
    EXPECT_FALSE(player->levelupObj2->activeSelf());
    gc->XpMin = gc->XpMax;
    gc->levelUP();
    EXPECT_TRUE(player->levelupObj2->activeInHierarchy()) << "on at once";
    runtime.stepFrames(174, kFrame);
    EXPECT_TRUE(player->levelupObj2->activeSelf());
    runtime.stepFrames(9, kFrame);
    EXPECT_FALSE(player->levelupObj2->activeSelf()) << "off at 3 s";
    EXPECT_EQ(gc->level, 2);
  }
}

// The walls at the two ends of the walk (the first room's right wall, the spike room's
// far wall; that room is off while the player is in the first) reach down over the ends of their floors and are drawn over them, so no dark
// strip shows under them. Between the two rooms the floors meet under the doorway in the
// first room's left wall, which the player passes standing.
TEST(PlayScene, TheWallsCoverTheEndsOfTheFloor) {
  eng::Runtime runtime;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  auto rect = [&](const char* room, const char* path, int& order) {
    eng::GameObject* go = rooms_test::sceneRoot(runtime, room)->findPath(path);
    auto* r = go->getComponent<eng::render::SpriteRenderer>();
    order = r->sortingOrder;
    const eng::Vec2 size = r->spriteSize();
    const eng::Vec3 scale = go->transform().lossyScale();
    const eng::Vec3 at = go->transform().position();
    return std::array<float, 4>{at.x - size.x * scale.x / 2, at.x + size.x * scale.x / 2,
                                at.y - size.y * scale.y / 2, at.y + size.y * scale.y / 2};
  };
  struct End {
    const char* room;
    const char* wall;
  };
  for (const End e : {End{"sala_inicio", "parede_direita"}, End{"sala_espinhos", "parede_fim"}}) {
    SCOPED_TRACE(e.wall);
    int floorOrder = 0, order = 0;
    const auto floor = rect(e.room, "chao", floorOrder);
    const auto w = rect(e.room, e.wall, order);
    EXPECT_LE(w[2], floor[2] + 1e-4f) << "down to the floor's bottom";
    EXPECT_GT(w[3], floor[3]);
    const bool leftEnd = w[0] + w[1] < floor[0] + floor[1];
    const float end = leftEnd ? floor[0] : floor[1];
    EXPECT_LE(w[0], end + 1e-4f);
    EXPECT_GE(w[1], end - 1e-4f);
    const float inward = leftEnd ? w[1] - end : end - w[0];
    EXPECT_GE(inward, 0.5f) << "over a good stretch of its end (its outline, stretched with it)";
    EXPECT_GT(order, floorOrder);
  }
  int floorOrder = 0, order = 0;
  const auto first = rect("sala_inicio", "chao", floorOrder);
  const auto spikes = rect("sala_espinhos", "chao", order);
  EXPECT_NEAR(spikes[1], first[0], 1e-4f) << "the floors meet";
  EXPECT_NEAR(spikes[3], first[3], 1e-4f) << "at one height";
  const auto threshold = rect("sala_espinhos", "soleira", order);
  EXPECT_LE(threshold[0], first[0] - 0.25f) << "a stone drawn over the meeting of the floors";
  EXPECT_GE(threshold[1], first[0] + 0.25f);
  EXPECT_LE(threshold[2], first[2] + 1e-4f);
  EXPECT_NEAR(threshold[3], first[3], 1e-4f);
  EXPECT_GT(order, floorOrder);
  const auto lintel = rect("sala_inicio", "parede_esquerda", order);
  EXPECT_LE(lintel[0], first[0] + 1e-4f) << "over the meeting of the floors";
  EXPECT_GE(lintel[1], first[0] - 1e-4f);
  const float playerHeight = runtime.find("player")->getComponent<eng::CapsuleCollider2D>()->size().y;
  EXPECT_GT(lintel[2] - first[3], 2 * playerHeight) << "a doorway the player walks and jumps through";
}

// The hint balloon over the player is a unit across with its "!" on it: a person sees
// it at 1280 x 720 (32 world pixels a unit, each shown as 2 x 2).
TEST(PlayScene, TheHintBalloonIsLargeEnoughToSee) {
  eng::Runtime runtime;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  runtime.stepFrames(1, kFrame);
  auto* player = PlayerController::instance.get();
  ASSERT_TRUE(player && player->balao);
  auto* look = player->balao->getComponent<eng::render::SpriteRenderer>();
  ASSERT_NE(look, nullptr);
  const eng::Vec3 scale = player->balao->transform().lossyScale();
  EXPECT_GE(look->spriteSize().x * std::fabs(scale.x), 1.0f);
  EXPECT_GE(look->spriteSize().y * std::fabs(scale.y), 1.0f);
  auto* mark = player->balao->getComponentInChildren<eng::ui::Text>(true);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->text, "!");
}

}  // namespace
