/*
 * Checks three ways of leaving a copied sprite behind: the steady trail, the dash and jump trails,
 * and the shadow that follows its caster. A scene is built in a bare runtime, components are given
 * their references directly, and fixed frames of 1/60 s are stepped before live objects are looked
 * up by name. The trail tests share a fixture whose root is mirrored, moved and rotated, so a copy
 * shows which parts of the transform it took over. References must be set before the first step,
 * because components begin working during it.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"
#include "world/effects/aura.h"
#include "world/effects/sombra.h"

namespace {

using eng::render::SpriteRenderer;
constexpr float kFrame = 1.0f / 60.0f;

// Finds copies through their renderers, so an object without a SpriteRenderer is not counted.
// Objects already marked for destruction are skipped, since the runtime may still list them.
std::vector<eng::GameObject*> named(eng::Runtime& rt, const char* name) {
  std::vector<eng::GameObject*> out;
  for (auto* s : rt.findObjectsOfType<SpriteRenderer>())
    if (s->gameObject().name == name && !s->gameObject().isBeingDestroyed()) out.push_back(&s->gameObject());
  return out;
}

// A player-like root (mirrored by its scale) with the sprite on it and the trail
// on a child.
struct TrailFixture : testing::Test {
  eng::Runtime runtime;
  eng::GameObject* root = runtime.createObject("player");
  SpriteRenderer* sprite = root->addComponent<SpriteRenderer>();
  eng::GameObject* holder = runtime.createObject("trail", root);
  eng::Color tint{0.2f, 0.4f, 1.0f, 0.5f};

  TrailFixture() {
    // The negative x scale, the offset and the 30 degree tilt all differ from a new object's
    // values, so a copy that ignored or wrongly inherited one of them would be noticed.
    root->transform().setLocalScale({-2, 2, 1});
    root->transform().setPosition({3, 1, 0.5f});
    root->transform().setEulerAngles({0, 0, 30});
    sprite->sprite = "player/idle_0";
    sprite->sortingLayerName = "Player";
    sprite->sortingOrder = 5;
  }
  void frames(int n) { runtime.stepFrames(n, kFrame); }
};

TEST_F(TrailFixture, AuraLeavesTintedCopiesBelowTheSpriteThatLastAFifthOfASecond) {
  auto* a = holder->addComponent<aura>();
  a->playerSprite = sprite;
  a->shadownColor = tint;
  a->auramaterial.name = "Aura";
  frames(1);
  auto first = named(runtime, "mobaura");
  ASSERT_EQ(first.size(), 1u);
  eng::GameObject* img = first[0];
  // transshadown points at the newest copy. The copy has no parent, so it stays where it was
  // dropped when the player moves on.
  EXPECT_EQ(&img->transform(), a->transshadown.get());
  EXPECT_EQ(img->parent(), nullptr);
  const auto& copy = *img->getComponent<SpriteRenderer>();
  EXPECT_EQ(copy.sprite, "player/idle_0");
  EXPECT_EQ(copy.color, tint);
  EXPECT_EQ(copy.sortingLayerName, "Player");
  // One below the sprite's own order of 5, so the copy is drawn behind it.
  EXPECT_EQ(copy.sortingOrder, 4);
  EXPECT_EQ(copy.material.name, "Aura");
  EXPECT_EQ(img->transform().localScale(), (eng::Vec3{-2, 2, 1})) << "the root's scale keeps the facing";
  EXPECT_NEAR(img->transform().position().x, 3, 1e-5f);
  EXPECT_NEAR(img->transform().eulerAngles().z, 0, 1e-4f) << "no rotation";

  // The sprite changes and moves: later copies follow it; a steady trail of about four.
  sprite->sprite = "player/run_1";
  root->transform().setPosition({6, 1, 0.5f});
  // One second is several copy lifetimes. With a life of 0.2 s, about four live copies means one
  // roughly every 0.05 s; the range of 3 to 5 allows for frame rounding.
  frames(60);
  auto trail = named(runtime, "mobaura");
  EXPECT_GE(trail.size(), 3u);
  EXPECT_LE(trail.size(), 5u);
  EXPECT_EQ(trail.back()->getComponent<SpriteRenderer>()->sprite, "player/run_1");
  EXPECT_NEAR(trail.back()->transform().position().x, 6, 1e-5f);
}

TEST_F(TrailFixture, DashTrailRunsOnlyBetweenStartAndStopByName) {
  auto* player = root->addComponent<PlayerController>();
  player->setEnabled(false);  // only its double-jump flag matters here
  player->dualJump = true;
  auto* j = holder->addComponent<auraJump>();
  j->PlayerController = player;
  j->playerSprite = sprite;
  frames(2);
  EXPECT_TRUE(named(runtime, "DashShadown").empty());

  // The routine runs up to its first wait inside startRoutine, which is why a copy exists before
  // another frame is stepped.
  ASSERT_TRUE(j->startRoutine("aura2"));  // the super dash
  EXPECT_EQ(named(runtime, "DashShadown").size(), 1u) << "the first copy at once";
  frames(30);
  EXPECT_GE(named(runtime, "DashShadown").size(), 3u);
  j->stopRoutine("aura2");  // dashEnd
  frames(2);
  EXPECT_FALSE(named(runtime, "DashShadown").empty()) << "the copies outlive the trail";
  // 15 frames are 0.25 s, longer than a copy's 0.2 s life, so the last copy made before the stop
  // has expired too.
  frames(15);
  EXPECT_TRUE(named(runtime, "DashShadown").empty());
  EXPECT_EQ(j->routineCount("aura2"), 0);
}

TEST_F(TrailFixture, JumpTrailShowsOnlyBetweenADoubleJumpAndTheNextLanding) {
  auto* player = root->addComponent<PlayerController>();
  player->setEnabled(false);
  player->dualJump = true;  // on the ground: the double jump is available
  eng::GameObject* fx = runtime.createObject("fxdualjump", root);
  auto* j = holder->addComponent<auraJump>();
  j->PlayerController = player;
  j->playerSprite = sprite;
  j->fxdualjump = fx;
  // The effect object was created active, so finding it inactive proves that the component
  // switched it off.
  frames(30);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_TRUE(named(runtime, "JumpShadown").empty());

  player->dualJump = false;  // the double jump
  frames(30);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_GE(named(runtime, "JumpShadown").size(), 3u);

  player->dualJump = true;  // landed
  // The landing must be noticed within 4 frames; the copies then get 15 more to run out.
  frames(4);
  EXPECT_FALSE(fx->activeSelf());
  frames(15);
  EXPECT_TRUE(named(runtime, "JumpShadown").empty());
}

TEST_F(TrailFixture, TrailStopsWithItsObjectAndIsQuietWithoutASprite) {
  eng::LogCapture log;
  auto* a = holder->addComponent<aura>();
  frames(10);
  EXPECT_TRUE(named(runtime, "mobaura").empty());
  EXPECT_EQ(log.count("has no playerSprite"), 1);

  // No restart is needed: the trail picks up a sprite assigned after the warning.
  a->playerSprite = sprite;
  frames(4);
  EXPECT_FALSE(named(runtime, "mobaura").empty());
  // Deactivating the holder ends its routine, while the unparented copies still expire on their
  // own.
  holder->setActive(false);
  frames(15);
  EXPECT_TRUE(named(runtime, "mobaura").empty());
  EXPECT_EQ(a->routineCount(), 0);
}

TEST(Sombra, FollowsTheCasterAtItsOffsetShowingItsSpriteOneOrderBelow) {
  eng::Runtime runtime;
  eng::GameObject* caster = runtime.createObject("mob");
  auto* sprite = caster->addComponent<SpriteRenderer>();
  sprite->sprite = "mob/walk_0";
  sprite->sortingLayerName = "Enemies";
  sprite->sortingOrder = 2;
  eng::GameObject* shadow = runtime.createObject("shadow");
  auto* shadowSprite = shadow->addComponent<SpriteRenderer>();
  auto* s = caster->addComponent<sombra>();
  s->sprRndShadow = shadowSprite;
  s->transshadown = &shadow->transform();
  s->shadownColor = {0, 0, 0, 0.5f};
  runtime.stepFrames(1, kFrame);
  // Neither caster reference was set above; the component found both on its own object.
  EXPECT_EQ(s->sprRndCaster.get(), sprite);
  EXPECT_EQ(s->transCaster.get(), &caster->transform());
  EXPECT_EQ(shadowSprite->color, (eng::Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(shadowSprite->sortingLayerName, "Enemies");
  EXPECT_EQ(shadowSprite->sortingOrder, 1);

  caster->transform().setPosition({10, 4, 0});
  sprite->sprite = "mob/walk_1";
  runtime.stepFrames(1, kFrame);
  // The default offset is -3 on each axis: (10, 4, 0) becomes (7, 1, -3).
  EXPECT_EQ(shadow->transform().position(), (eng::Vec3{7, 1, -3}));
  EXPECT_EQ(shadowSprite->sprite, "mob/walk_1");
}

}  // namespace
