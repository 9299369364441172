#pragma once
// An immediate-mode interface for developer tools: behaviours that implement Drawer
// and register themselves are asked to draw once per rendered frame, over the world
// and the interface, in window pixels (origin top left, y down).
//
//   struct Meter : eng::Behaviour, eng::gui::Drawer {
//     eng::render::RectF r{10, 10, 75, 50};
//     void onGUI() override {
//       r = eng::gui::window(0, r, "", [&](int) {
//         eng::gui::label({0, 0, r.w, r.h}, "60 FPS", style);
//         eng::gui::dragWindow();
//       });
//     }
//   };
//
// Rules:
// - Only calls made inside onGUI draw anything; outside a draw they are ignored.
// - Inside a window's contents, label rectangles are relative to the window.
// - `window` returns the window's rectangle after this frame's dragging; a window only
//   moves while its contents call `dragWindow`, the pointer (left mouse button or the
//   first finger) having gone down inside the window.
// - `setColor` tints everything drawn after it in this draw (windows and labels);
//   each draw starts white.
// - Every draw is recorded (`lastDraw`), so headless runs and tests see it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"

namespace eng::gui {

using render::RectF;

struct Style {
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
  float fontSize = 14;  // pixels
};

// The label style before any change.
Style defaultLabelStyle();

class Drawer {
 public:
  virtual ~Drawer();
  virtual void onGUI() = 0;
};

// Registering twice or removing what is not registered is a no-op. A drawer that
// goes away removes itself.
void addDrawer(Drawer* d);
void removeDrawer(Drawer* d);

void setColor(Color c);
Color color();

RectF window(int id, RectF rect, std::string_view title, const std::function<void(int id)>& contents);
void label(RectF rect, std::string_view text, const Style& style);
void dragWindow();

struct Record {
  enum class Kind { Window, Label } kind = Kind::Window;
  int id = 0;          // windows
  RectF rect;          // in window pixels (labels already moved into their window)
  std::string text;    // a window's title or a label's text
  Color color;         // the drawing colour times the style's text colour for labels
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
};

// What the last draw drew.
const std::vector<Record>& lastDraw();
// Runs one draw now without a renderer (headless tools and tests); returns its records.
const std::vector<Record>& drawNow();

}  // namespace eng::gui
