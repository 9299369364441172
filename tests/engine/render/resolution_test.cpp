// Drawing at a set resolution: the frame is laid out at that size and scaled up to
// fill the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_backend.h"

namespace render = eng::render;

// A square of 50 pixels laid out at 640 x 360 must cover 100 in the 1280 x 720 output, since both
// sides double.
TEST(SdlBackendResolution, AFrameDrawnAtASetSizeIsScaledUpToTheOutput) {
  auto backend = render::SdlBackend::offscreen(1280, 720);
  ASSERT_NE(backend, nullptr);
  render::DrawList frame;
  render::DrawCall square;
  square.kind = render::DrawKind::Rect;
  // The rectangle is given directly in pixels of the laid-out frame, so no camera is needed.
  square.space = render::DrawSpace::Screen;
  square.dest = {100, 100, 50, 50};
  square.color = {1, 0, 0, 1};
  frame.calls.push_back(square);

  struct Case {
    int width, height;  // asked for
    int drawnW, drawnH;  // what the frame is laid out at
    int side;           // of the square in the output
  };
  // The second case must follow the first: a size of 0 x 0 goes back to the output's own size, and
  // the square stays at 50.
  const Case cases[] = {{640, 360, 640, 360, 100}, {0, 0, 1280, 720, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    backend->setResolution(c.width, c.height);
    int w = 0, h = 0;
    backend->screenSize(w, h);
    EXPECT_EQ(w, c.drawnW);
    EXPECT_EQ(h, c.drawnH);
    frame.screenWidth = w;
    frame.screenHeight = h;
    std::vector<std::uint8_t> rgba;
    // Overwrites w and h with the size of the picture, which the scan below relies on.
    ASSERT_TRUE(backend->capture(frame, rgba, w, h));
    ASSERT_EQ(w, 1280) << "a capture is the whole output";
    ASSERT_EQ(h, 720);
    // Starts inside out, so the first red pixel sets all four edges. With none found the side
    // comes out negative and the test fails.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Four bytes a pixel, row after row.
        const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
        if (rgba[i] < 200 || rgba[i + 1] > 50) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    EXPECT_EQ(right - left + 1, c.side);
    EXPECT_EQ(bottom - top + 1, c.side);
  }

  eng::LogCapture log;
  // One side of 0 is no valid size, unlike 0 x 0, so the output size set by the last case stays.
  backend->setResolution(640, 0);
  EXPECT_EQ(log.count("ignored"), 1);
  int w = 0, h = 0;
  backend->screenSize(w, h);
  EXPECT_EQ(w, 1280) << "a bad size changes nothing";
}
