// An animator's clip frames reach the sprite renderer on the same object.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

// The sprite set by hand is replaced by the clip's first frame as soon as the animator runs.
TEST(SpriteAnimation, ClipFramesSetTheRenderersSprite) {
  eng::Runtime rt;
  auto ctrl = eng::AnimatorController::fromJson(R"({
    "clips": [ { "name": "walk", "length": 0.5, "loop": true,
                 "sprites": [ { "time": 0, "sprite": "char/walk_0" }, { "time": 0.25, "sprite": "char/walk_1" } ] } ],
    "states": [ { "name": "walk", "clip": "walk" } ] })", "walker");
  eng::GameObject* go = rt.createObject("walker");
  auto* sprite = go->addComponent<eng::render::SpriteRenderer>();
  sprite->sprite = "char/idle";
  go->addComponent<eng::Animator>()->setController(ctrl);
  rt.step(1.0f / 60);
  EXPECT_EQ(sprite->sprite, "char/walk_0");
  // With the first step this makes 16 frames, about 0.267 s: past the key at 0.25 and well before
  // the clip loops at 0.5.
  rt.stepFrames(15);  // 0.25 s later
  EXPECT_EQ(sprite->sprite, "char/walk_1");
}
