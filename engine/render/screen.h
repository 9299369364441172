#pragma once
// The screen: the window's size in pixels. Screen coordinates have their origin at
// the bottom left and y up; SDL reports window coordinates from the top left with
// y down, and fromWindow/toWindow convert.
#include "engine/object/math.h"

namespace eng {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static Vec2 fromWindow(float x, float y) { return {x, static_cast<float>(height) - y}; }
  static Vec2 toWindow(Vec2 p) { return {p.x, static_cast<float>(height) - p.y}; }
};

}  // namespace eng
