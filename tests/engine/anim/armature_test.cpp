// Skeletal armatures: slots with display indices, clips played once or looping.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/armature.h"
#include "engine/assets/asset_file.h"
#include "engine/engine.h"

namespace {

struct ArmatureFixture : testing::Test {
  eng::Runtime rt;
  eng::Armature* arm = nullptr;
  void SetUp() override {
    eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path() / "data").string());
    auto* go = rt.createObject("orc");
    go->setActive(false);
    arm = go->addComponent<eng::Armature>();
    arm->armatureName = "orc";
    go->setActive(true);
  }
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
  EXPECT_FALSE(arm->setSlotDisplayIndex("tail", 1));
  EXPECT_TRUE(capture.contains("armature on 'orc' has no slot 'tail'"));
  EXPECT_EQ(arm->slotDisplayIndex("tail"), std::nullopt);
}

TEST_F(ArmatureFixture, ClipsLoopOrPlayOnce) {
  ASSERT_TRUE(arm->play("walk", 0));
  runTo(15);  // 0.25 s
  EXPECT_EQ(arm->slotDisplayIndex("head"), 1);
  runTo(45);
  EXPECT_EQ(arm->slotDisplayIndex("head"), 2);
  runTo(75);  // the second loop passes 0.25 again
  EXPECT_EQ(arm->slotDisplayIndex("head"), 1);
  EXPECT_TRUE(arm->isPlaying());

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
  EXPECT_FLOAT_EQ(arm->currentTime(), 0.5f);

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
  EXPECT_FALSE(arm->loadJson(R"({"slots":[{"name":"a","displays":["x"]},{"displays":[]}],
                                 "clips":[{"name":"idle","length":1},{"name":"bad","length":-1},
                                          {"name":"k","length":1,"keys":[{"time":0,"slot":"zz","displayIndex":0}]}]})",
                             &errors));
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(arm->slotNames(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(arm->hasClip("idle"));
  EXPECT_FALSE(arm->hasClip("bad"));
  arm->animationName = "idle";
  rt.step(1.0f / 60.0f);
  EXPECT_TRUE(arm->isPlaying());
  EXPECT_EQ(arm->currentClip(), "idle");
}
