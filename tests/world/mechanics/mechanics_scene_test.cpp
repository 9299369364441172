// The level mechanics placed in the play scene's first room.
#include <gtest/gtest.h>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "world/mechanics/trampolimup.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Uses the objects as the loaded scene wires them, one after the other with the same player: first
// the pad, then the carrying platform.
TEST(MechanicsScene, TheBouncePadAndTheCarryingPlatformWork) {
  eng::Runtime runtime;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  runtime.stepFrames(2, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  // Set by the test because the pad works only in free play.
  gc->CurrentState = GameState::GAMEPLAY;
  eng::GameObject* player = eng::rt().find("player");
  ASSERT_NE(player, nullptr);
  auto* body = player->getComponent<eng::Rigidbody2D>();

  // Turns false when the pad destroys itself, which is how the loop below sees the bounce.
  eng::Ref<eng::GameObject> pad{eng::rt().find("trampolim")};
  ASSERT_TRUE(pad);
  auto* t = pad->getComponent<trampolimup>();
  ASSERT_NE(t, nullptr);
  // The references must have been filled in by the scene, since nothing here assigns them.
  EXPECT_TRUE(t->trampolincollider);
  EXPECT_TRUE(t->trampolineffect);
  EXPECT_TRUE(t->colisor);
  EXPECT_TRUE(t->PlayerController);

  player->transform().setPosition({10, 5.6f, -1.1f});
  // Already falling, so an upward speed afterwards can only come from the throw.
  body->setVelocity({0, -2});
  bool bounced = false;
  for (int i = 0; i < 60 && !bounced; ++i) {
    runtime.stepFrames(1, kFrame);
    bounced = !pad;
  }
  ASSERT_TRUE(bounced) << "the pad is used up";
  runtime.stepFrames(2, kFrame);
  EXPECT_GT(body->velocity().y, 5.0f);

  eng::GameObject* carrier = eng::rt().find("plataforma_movel");
  ASSERT_NE(carrier, nullptr);
  // Takes the carrier's present x, since it may have moved meanwhile, and clears the speed left
  // from the bounce.
  player->transform().setPosition({carrier->transform().position().x, 4.2f, -1.1f});
  body->setVelocity({0, 0});
  bool riding = false;
  for (int i = 0; i < 90 && !riding; ++i) {
    runtime.stepFrames(1, kFrame);
    // Riding means being parented to the carrier, so its movement is passed on to the player.
    riding = player->parent() == carrier;
  }
  ASSERT_TRUE(riding);
  // The gap is measured once riding; if it holds over 20 frames, the two move together.
  const float dx = carrier->transform().position().x - player->transform().position().x;
  runtime.stepFrames(20, kFrame);
  EXPECT_NEAR(carrier->transform().position().x - player->transform().position().x, dx, 0.2f)
      << "the player moves along";
}

}  // namespace
