// Skeletal armatures: slots with display indices, clips played once or looping.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/armature.h"
#include "engine/assets/asset_file.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"

namespace {

// An orc object whose armature is set up before each test. The object stays inactive while
// armatureName is assigned, so the component becomes active with its name already in place. The
// tests then read slots without running a frame first.
struct ArmatureFixture : testing::Test {
  eng::Runtime rt;
  eng::Armature* arm = nullptr;
  void SetUp() override {
    // Set before the object is activated, so the armature's data can be found under this root by
    // the time it is needed.
    eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path() / "data").string());
    auto* go = rt.createObject("orc");
    go->setActive(false);
    arm = go->addComponent<eng::Armature>();
    arm->armatureName = "orc";
    go->setActive(true);
  }
  // Takes an absolute frame number, not a number of frames to run: runTo(75) after runTo(45) runs
  // 30 more frames, half a second. A frame already reached runs nothing.
  void runTo(long long f) {
    while (eng::Time::frameCount < f) rt.step(1.0f / 60.0f);
  }
};

}  // namespace

TEST_F(ArmatureFixture, SlotsByNameWithDisplayIndex) {
  EXPECT_EQ(arm->slotNames(), (std::vector<std::string>{"head", "weapon", "shield"}));
  EXPECT_EQ(*arm->slot("weapon")->currentDisplay(), "axe");
  EXPECT_EQ(arm->slot("shield")->currentDisplay(), nullptr);  // -1 hides it
  EXPECT_TRUE(arm->setSlotDisplayIndex("weapon", 0));
  EXPECT_EQ(arm->slotDisplayIndex("weapon"), 0);
  EXPECT_EQ(*arm->slot("weapon")->currentDisplay(), "club");
  arm->setSlotDisplayIndex("head", 7);
  EXPECT_EQ(arm->slot("head")->currentDisplay(), nullptr);  // out of range shows nothing
  eng::LogCapture capture;
  // An unknown slot is told apart from a hidden one: a hidden slot still has an index, while an
  // unknown one has none and the attempt to set it is logged.
  EXPECT_FALSE(arm->setSlotDisplayIndex("tail", 1));
  EXPECT_TRUE(capture.contains("armature on 'orc' has no slot 'tail'"));
  EXPECT_EQ(arm->slotDisplayIndex("tail"), std::nullopt);
}

TEST_F(ArmatureFixture, ClipsLoopOrPlayOnce) {
  // A count of 0 keeps the clip looping. One pass of "walk" lasts a second, so frames 15 and 75
  // both fall 0.25 s into a pass, and frame 45 falls at 0.75 s.
  ASSERT_TRUE(arm->play("walk", 0));
  runTo(15);  // 0.25 s
  EXPECT_EQ(arm->slotDisplayIndex("head"), 1);
  runTo(45);
  EXPECT_EQ(arm->slotDisplayIndex("head"), 2);
  runTo(75);  // the second loop passes 0.25 again
  EXPECT_EQ(arm->slotDisplayIndex("head"), 1);
  EXPECT_TRUE(arm->isPlaying());

  // Replaces the running "walk" at frame 75. The clip's 0.5 s are 30 frames, so it still runs at
  // frame 104, 29 frames in, and ends at 105.
  ASSERT_TRUE(arm->play("hit", 1));
  EXPECT_EQ(arm->currentClip(), "hit");
  runTo(76);
  EXPECT_EQ(arm->slotDisplayIndex("shield"), 0);  // its time-0 key
  runTo(104);
  EXPECT_TRUE(arm->isPlaying());
  runTo(105);  // 0.5 s: the last key, then it ends
  EXPECT_EQ(arm->slotDisplayIndex("shield"), -1);
  EXPECT_TRUE(arm->isCompleted());
  EXPECT_FALSE(arm->isPlaying());
  // A finished clip keeps its end time instead of going back to 0.
  EXPECT_FLOAT_EQ(arm->currentTime(), 0.5f);

  // Two passes from frame 105 end at 135 and 165. At 135 the new pass applies its time-0 key, so
  // the shield shows again after the last key had hidden it.
  ASSERT_TRUE(arm->play("hit", 2));
  runTo(135);
  EXPECT_EQ(arm->slotDisplayIndex("shield"), 0);  // the second pass began
  runTo(165);
  EXPECT_TRUE(arm->isCompleted());

  eng::LogCapture capture;
  EXPECT_FALSE(arm->play("dance"));
  EXPECT_TRUE(capture.contains("armature on 'orc': no clip 'dance'"));
}

TEST(Armature, StartsItsAnimationAndReportsBadData) {
  eng::Runtime rt;
  auto* go = rt.createObject("guard");
  auto* arm = go->addComponent<eng::Armature>();
  std::vector<std::string> errors;
  // One error for each bad entry: the slot without a name, the clip with a negative length, and
  // the key that points at the unlisted slot "zz". Loading returns false, yet the good slot "a"
  // and clip "idle" are kept.
  EXPECT_FALSE(arm->loadJson(R"({"slots":[{"name":"a","displays":["x"]},{"displays":[]}],
                                 "clips":[{"name":"idle","length":1},{"name":"bad","length":-1},
                                          {"name":"k","length":1,"keys":[{"time":0,"slot":"zz","displayIndex":0}]}]})",
                             &errors));
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(arm->slotNames(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(arm->hasClip("idle"));
  EXPECT_FALSE(arm->hasClip("bad"));
  // Nothing here calls play: the name is set before the first frame, and that frame starts the
  // clip.
  arm->animationName = "idle";
  rt.step(1.0f / 60.0f);
  EXPECT_TRUE(arm->isPlaying());
  EXPECT_EQ(arm->currentClip(), "idle");
}

// Drawn in the world pass: each slot's current display at the slot's place, in slot
// order, at the armature's sorting layer and order.
TEST(Armature, DrawsItsSlotsAtTheirPlaces) {
  eng::Runtime rt;
  namespace render = eng::render;
  // At 32 pixels a unit, the 64 x 16 sword below is 2 units wide and half a unit high.
  render::SpriteLibrary::defineSprite("rig_body", render::ArtKind::Enemy, 32, 64);  // 1 x 2 units
  render::SpriteLibrary::defineSprite("rig_head", render::ArtKind::Enemy, 32, 32);
  render::SpriteLibrary::defineSprite("rig_head_hit", render::ArtKind::Enemy, 32, 32);
  render::SpriteLibrary::defineSprite("rig_sword", render::ArtKind::Enemy, 64, 16);
  auto* camObj = rt.createObject("camera");
  camObj->transform().setPosition({0, 0, -20});
  camObj->addComponent<render::Camera>();

  auto* go = rt.createObject("orc");
  go->transform().setPosition({2, 1, 0});
  auto* arm = go->addComponent<eng::Armature>();
  // The cape shares the body's sprite but starts at index -1, so a slot wrongly drawn would show
  // up as a fourth call.
  ASSERT_TRUE(arm->loadJson(R"({"slots": [
      {"name": "body", "displays": ["rig_body"]},
      {"name": "cape", "displays": ["rig_body"], "displayIndex": -1},
      {"name": "head", "displays": ["rig_head", "rig_head_hit"], "y": 1.5},
      {"name": "sword", "displays": ["rig_sword"], "x": 1, "y": 0.5, "rotation": 90, "scaleX": 2}],
    "clips": [{"name": "hit", "length": 0.5, "loop": false,
               "keys": [{"time": 0, "slot": "head", "displayIndex": 1}]}]})"));
  arm->sortingLayerName = "frente";
  arm->sortingOrder = 7;

  // Runs one frame and keeps the orc's draw calls in the order they were issued. Changes made to
  // the object or the armature beforehand therefore show in the result, and clip time moves on by
  // 1/60 s.
  auto slotsDrawn = [&] {
    rt.step(1.0f / 60);
    std::vector<render::DrawCall> v;
    for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
      if (c.object == "orc") v.push_back(c);
    return v;
  };
  // dest holds the top left corner, so half the size is added to reach the centre.
  auto centre = [](const render::DrawCall& c) { return eng::Vec2{c.dest.x + c.dest.w / 2, c.dest.y + c.dest.h / 2}; };
  // World (x, y) in view pixels: 36 a unit, the camera at the origin.
  auto view = [](float x, float y) { return eng::Vec2{320 + x * 36, 180 - y * 36}; };

  auto calls = slotsDrawn();
  ASSERT_EQ(calls.size(), 3u) << "the hidden slot draws nothing";
  EXPECT_EQ(calls[0].sprite, "rig_body");
  EXPECT_EQ(calls[1].sprite, "rig_head");
  EXPECT_EQ(calls[2].sprite, "rig_sword");
  for (const auto& c : calls) {
    EXPECT_EQ(c.kind, render::DrawKind::Sprite);
    EXPECT_EQ(c.layer, render::SortingLayers::rank("frente"));
    EXPECT_EQ(c.order, 7);
  }
  EXPECT_EQ(centre(calls[0]), view(2, 1));
  // The head's offset of 1.5 is added to the object's y of 1. World (2, 2.5) becomes view (392,
  // 90), since view y grows downwards.
  EXPECT_EQ(centre(calls[1]), view(2, 2.5f));
  EXPECT_EQ(centre(calls[2]), view(3, 1.5f));
  EXPECT_FLOAT_EQ(calls[2].dest.w, 144.0f) << "2 units wide, doubled by the slot";
  EXPECT_FLOAT_EQ(calls[2].angle, 270.0f) << "a quarter turn counter-clockwise";

  // Facing the other way: the slots mirror about the object.
  go->transform().setLocalScale({-1, 1, 1});
  calls = slotsDrawn();
  ASSERT_EQ(calls.size(), 3u);
  // The sword's x offset of 1 turns into -1, giving world x 2 - 1 = 1, while its height stays the
  // same. Mirroring also reverses the turn, so the angle goes from 270 to 90.
  EXPECT_EQ(centre(calls[2]), view(1, 1.5f));
  EXPECT_TRUE(calls[2].flipX);
  EXPECT_FLOAT_EQ(calls[2].angle, 90.0f);

  // A clip's key changes what the slot shows.
  ASSERT_TRUE(arm->play("hit"));
  // The key at time 0 must take effect before drawing in the same frame, since only one frame runs
  // after play.
  calls = slotsDrawn();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].sprite, "rig_head_hit");

  eng::LogCapture log;
  std::vector<std::string> errors;
  EXPECT_FALSE(arm->loadJson(R"({"slots": [{"name": "bad", "displays": ["rig_head"], "x": "left"}]})", &errors));
  EXPECT_EQ(errors.size(), 1u);
}
