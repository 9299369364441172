/*
 * A timed camera shake is checked through the noise gains it writes on the follow camera's rig.
 * Writing a time to the shake sets it going; each frame it holds the amplitude up and counts the
 * time down, then sets the amplitude back to zero. A hit shake first switches the component off
 * for a short pause and then back on with a short time. Several shakes may drive the same noise,
 * so an idle one has to leave it alone.
 */
#include "world/camera/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace {

using eng::render::CameraNoise;
using eng::render::FollowCamera;

constexpr float kFrame = 1.0f / 60.0f;

// Members are built in the order they are declared, so the rig and its noise exist before the
// shake looks for them. The frame stepped in the constructor lets it find them.
class CameraShakeTest : public testing::Test {
 protected:
  eng::Runtime runtime;
  eng::GameObject* rig = runtime.createObject("CamController");
  FollowCamera* follow = rig->addComponent<FollowCamera>();
  CameraNoise* noise = rig->addComponent<CameraNoise>();
  eng::GameObject* att = runtime.createObject("shake_att");
  CameraShake* shake = att->addComponent<CameraShake>();

  CameraShakeTest() { runtime.stepFrames(1, kFrame); }
  void frames(int n) { runtime.stepFrames(n, kFrame); }
};

TEST_F(CameraShakeTest, FindsTheFollowCameraAndItsNoise) {
  EXPECT_EQ(shake->VirtualCamera.get(), follow);
  EXPECT_EQ(shake->virtualCameraNoise.get(), noise);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(CameraShakeTest, FullShakeLastsItsDurationThenStillsTheAmplitudeOnly) {
  shake->shake();
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.3f);
  int shaking = 0;
  // Forty frames are more than twice the 18 needed, so a shake that runs on or starts again would
  // show in the count.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    if (noise->amplitudeGain > 0) {
      ++shaking;
      EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.2f);
      EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f);
    }
  }
  EXPECT_EQ(shaking, 18) << "0.3 s of 1/60 s frames";
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.0f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f) << "the frequency keeps its last value";
}

TEST_F(CameraShakeTest, WritingATimeReplacesWhatWasLeft) {
  shake->ShakeElapsedTime = 999;  // an earthquake
  frames(2);
  shake->shake();
  frames(1);
  // The new time replaces the 999 instead of being added or ignored as shorter; one frame has
  // already been taken off it.
  EXPECT_NEAR(shake->ShakeElapsedTime, 0.3f - kFrame, 1e-5f);
}

// Frames are about 0.0167 s, so two reach 0.033 s and the third 0.05 s, the first past the pause.
// On that frame the full 0.05 s is still left; the countdown starts with the next one and lasts
// three frames.
TEST_F(CameraShakeTest, HitShakeTimeline) {
  shake->hitShake();
  EXPECT_FALSE(shake->enabled());
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f) << "a still camera stays still while off";
  frames(2);
  EXPECT_FALSE(shake->enabled());
  frames(1);  // 0.05 s: past the 0.04 s pause
  EXPECT_TRUE(shake->enabled());
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.05f);
  int shaking = 0;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    shaking += noise->amplitudeGain > 0 ? 1 : 0;
  }
  EXPECT_EQ(shaking, 3) << "0.05 s of shaking";
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
}

// The pause has to run on the shake and not on the caller, or the removal would leave the shake
// switched off for good.
TEST_F(CameraShakeTest, HitShakeFinishesWhenItsCallerIsRemoved) {
  // An enemy asks for a hit shake and is removed in the same frame.
  eng::Ref<eng::GameObject> enemy = runtime.createObject("inimigo");
  shake->hitShake(0.05f);
  runtime.destroy(enemy.get());
  frames(5);
  EXPECT_FALSE(enemy);
  EXPECT_TRUE(shake->enabled());
}

// While off, the component writes nothing, so the noise stays at the amplitude of the running
// shake through the pause.
TEST_F(CameraShakeTest, HitShakeDuringAShakeKeepsTheGainsWhileOff) {
  shake->ShakeElapsedTime = 1;
  frames(1);
  shake->hitShake();
  frames(2);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.2f);
}

// The countdown needs both the follow camera and its noise. The first shake has neither, the
// second only the camera, and both keep their full 0.3 s.
TEST(CameraShakeAlone, WithoutTheRigEveryStepDoesNothing) {
  eng::Runtime runtime;
  auto* shake = runtime.createObject("shake_att")->addComponent<CameraShake>();
  shake->shake();
  runtime.stepFrames(30, kFrame);
  EXPECT_FALSE(shake->VirtualCamera);
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.3f) << "nothing counts down without a camera";

  auto* rig = runtime.createObject("CamController");
  rig->addComponent<FollowCamera>();  // no noise channel
  auto* second = runtime.createObject("outro")->addComponent<CameraShake>();
  second->shake();
  runtime.stepFrames(30, kFrame);
  EXPECT_TRUE(second->VirtualCamera);
  EXPECT_FALSE(second->virtualCameraNoise);
  EXPECT_FLOAT_EQ(second->ShakeElapsedTime, 0.3f);
}

}  // namespace

namespace {

TEST_F(CameraShakeTest, AnIdleShakeLeavesAnotherShakeDrivingTheCamera) {
  // The game controller's object carries a second shake, which hits use.
  auto* second = runtime.createObject("_GameController")->addComponent<CameraShake>();
  frames(1);
  // Both roles are tried because the shake that steps last would win: if an idle one wrote zero
  // every frame, one of the two orders would show no shaking. 0.19 s is 11.4 frames, so the
  // twelfth uses up the rest.
  for (CameraShake* idle : {shake, second}) {
    CameraShake* running = idle == shake ? second : shake;
    running->ShakeElapsedTime = 0.19f;
    int shaking = 0;
    for (int i = 0; i < 20; ++i) {
      frames(1);
      shaking += noise->amplitudeGain > 0 ? 1 : 0;
    }
    SCOPED_TRACE(idle == shake ? "the first idle" : "the second idle");
    EXPECT_EQ(shaking, 12) << "0.19 s of shaking in 1/60 s frames, whichever shake steps last";
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f) << "stilled when it ends";
  }
}

}  // namespace
