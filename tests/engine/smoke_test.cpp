/*
 * Steps a runtime with one object three frames and checks that the frame count follows.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

TEST(Smoke, RuntimeSteps) {
  eng::Runtime rt;
  rt.createObject("a");
  rt.stepFrames(3);
  EXPECT_EQ(eng::Time::frameCount, 3);
}
