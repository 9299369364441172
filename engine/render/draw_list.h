#pragma once
// What one frame draws, in order, and the backends that draw it.
//
// The render system turns the scene into a draw list; a backend then puts it on
// the screen (SDL2) or only keeps it (null backend, headless runs and tests).
// World calls are in the pixels of the world view (kViewWidth x kViewHeight,
// origin top left, y down); screen calls are in window pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/math.h"

namespace eng::render {

// The world is drawn at this resolution and scaled up by whole numbers.
inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 360;

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class DrawKind {
  Clear,     // fills the world view with `color`
  Sprite,    // `sprite` into `dest`
  Rect,      // a filled rectangle
  Text,      // one run of `text` with its top left at dest.x, dest.y
  Particle,  // a small square or `sprite`
  Light,     // an additive glow
  Fog,       // a veil over the world view drawn so far
};

enum class DrawSpace { World, Screen };

// Sprite effect values as drawn (0 means off).
struct DrawEffects {
  Color flash{1, 1, 1, 0};  // a: amount
  float burn = 0;
  float dissolve = 0;
  float lightning = 0;
  Color outline{0, 0, 0, 0};  // a: 0 means no outline
  bool any() const { return flash.a > 0 || burn > 0 || dissolve > 0 || lightning > 0 || outline.a > 0; }
};

struct DrawCall {
  DrawKind kind = DrawKind::Sprite;
  DrawSpace space = DrawSpace::World;
  std::string object;  // name of the object that drew it
  std::string sprite;
  std::string text;
  RectF dest;
  // Only the visible part of `sprite`, as fractions of it (fill amounts).
  RectF source{0, 0, 1, 1};
  Color color;  // each component already in [0, 1]
  bool flipX = false;
  bool flipY = false;
  float angle = 0;  // degrees, clockwise on screen
  // World calls: the sorting that put them in this order.
  int layer = 0;
  int order = 0;
  float z = 0;
  int camera = -1;  // index of the camera among this frame's cameras
  // Text calls.
  float fontSize = 0;  // pixels
  int face = 0;        // see fonts.h
  DrawEffects effects;
};

struct DrawList {
  std::vector<DrawCall> calls;
  int screenWidth = 0;
  int screenHeight = 0;
  // Where the world view lands on the screen (scaled by whole numbers when it fits).
  RectF viewport;
  void clear() { calls.clear(); }
};

// Measures text for layout. The null backend estimates; SDL2 asks the fonts.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width in pixels of a run drawn with the face at the pixel size.
  virtual float width(const std::string& utf8, int face, float size) = 0;
  // Height of one line in pixels.
  virtual float lineHeight(int face, float size) = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The size of the screen in pixels (the window, or the picture drawn into).
  virtual void screenSize(int& w, int& h) = 0;
  virtual TextMetrics& metrics() = 0;
  // Puts one frame on the screen.
  virtual void present(const DrawList& frame) = 0;
  // Draws the frame again and reads it back as RGBA rows (top first); false when
  // this backend has no pixels.
  virtual bool capture(const DrawList& frame, std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;
};

// Estimates text sizes from character counts: wide (CJK) characters count one em,
// others a little over half.
class EstimatedMetrics : public TextMetrics {
 public:
  float width(const std::string& utf8, int face, float size) override;
  float lineHeight(int face, float size) override;
};

// Keeps the last frame only; nothing is drawn.
class NullBackend : public RenderBackend {
 public:
  NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
  void screenSize(int& w, int& h) override {
    w = width_;
    h = height_;
  }
  TextMetrics& metrics() override { return metrics_; }
  void present(const DrawList&) override { ++frames_; }
  bool capture(const DrawList&, std::vector<std::uint8_t>&, int&, int&) override { return false; }
  int framesPresented() const { return frames_; }

 private:
  int width_, height_;
  int frames_ = 0;
  EstimatedMetrics metrics_;
};

}  // namespace eng::render
