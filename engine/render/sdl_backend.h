#pragma once
// The SDL2 backend: draws the world view into a 640 x 360 picture, scales it up
// by whole numbers onto the screen, and draws the user interface on top at the
// screen's own resolution. Text comes from SDL2_ttf (text.h chooses the faces).
#include <memory>

#include "engine/render/draw_list.h"

struct SDL_Window;

namespace eng::render {

class SdlBackend : public RenderBackend {
 public:
  // Draws into the window (which the caller owns and keeps open longer than this).
  // Returns none, with an error, when no renderer can be made.
  static std::unique_ptr<SdlBackend> forWindow(SDL_Window* window, bool vsync);
  // Draws into a picture of that size with the software renderer: needs no
  // display, so headless runs can take screenshots.
  static std::unique_ptr<SdlBackend> offscreen(int width, int height);
  ~SdlBackend() override;

  void screenSize(int& w, int& h) override;
  TextMetrics& metrics() override;
  void present(const DrawList& frame) override;
  bool capture(const DrawList& frame, std::vector<std::uint8_t>& rgba, int& w, int& h) override;
  // Turns waiting for the display's refresh on or off (window renderers only).
  void setVsync(bool on);
  // Draws each frame at width x height and scales it up to fill the output, keeping
  // its shape (a handheld's reduced resolution); 0 x 0 draws at the output's own size.
  // screenSize() then reports the drawing size; a capture is the whole output.
  void setResolution(int width, int height);

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
