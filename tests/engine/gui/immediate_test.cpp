// The immediate-mode interface: windows, labels and tint recorded per draw, labels
// placed in their window, dragging by mouse or finger, draws only inside onGUI.
#include "engine/gui/immediate.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace {

using eng::gui::Record;

// Keeps the rect that window() hands back and passes it in at the next draw, which is how a drag
// lasts from one draw to the next.
class Panel : public eng::Behaviour, public eng::gui::Drawer {
  ENG_TYPE(Panel)
 public:
  eng::render::RectF rect{10, 10, 75, 50};
  bool drag = true;
  void onGUI() override {
    eng::gui::setColor({0, 1, 0, 1});
    rect = eng::gui::window(0, rect, "", [this](int) {
      // Label positions are relative to the window, so 0, 0 here is recorded at 10, 10 on the
      // screen.
      eng::gui::label({0, 0, rect.w, rect.h}, "hello", {{1, 1, 1, 1}, eng::ui::TextAnchor::MiddleCenter, 14});
      if (drag) eng::gui::dragWindow();
    });
  }
};

}  // namespace

ENG_REFLECT(Panel) { (void)r; }

namespace {

struct GuiRig : testing::Test {
  eng::Runtime rt;
  Panel* panel = nullptr;
  GuiRig() {
    panel = rt.createObject("panel")->addComponent<Panel>();
    eng::gui::addDrawer(panel);
  }
  eng::InputSystem& in() { return eng::InputSystem::get(); }
  // One frame of input followed by one draw. Both values are queued before update(), so the draw
  // sees position and button change together; 1 holds the button, 0 lets it go.
  void mouse(eng::Vec2 at, float button) {
    in().queueVec2(in().mouse()->id(), "position", at);
    in().queueButton(in().mouse()->id(), "leftButton", button);
    in().update();
    eng::gui::drawNow();
  }
};

TEST_F(GuiRig, ADrawRecordsTheWindowAndItsLabelInsideIt) {
  const auto& r = eng::gui::drawNow();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, Record::Kind::Window);
  EXPECT_EQ(r[0].text, "");
  EXPECT_EQ(r[0].color, (eng::Color{0, 1, 0, 1}));
  EXPECT_EQ(r[1].kind, Record::Kind::Label);
  EXPECT_EQ(r[1].text, "hello");
  EXPECT_FLOAT_EQ(r[1].rect.x, 10);
  EXPECT_FLOAT_EQ(r[1].rect.y, 10);
  EXPECT_EQ(r[1].color, (eng::Color{0, 1, 0, 1})) << "white text in a green tint";
  eng::gui::label({0, 0, 5, 5}, "outside", {});
  EXPECT_EQ(eng::gui::lastDraw().size(), 2u) << "calls outside a draw are ignored";
}

TEST_F(GuiRig, TheRenderedFrameHoldsTheWindowAndText) {
  rt.stepFrames(1);
  const auto& calls = rt.system<eng::render::RenderSystem>().lastFrame().calls;
  bool rect = false, text = false;
  for (const auto& c : calls) {
    // The whole && term is or-ed in, so one matching call sets the flag and later calls cannot
    // clear it.
    rect |= c.kind == eng::render::DrawKind::Rect && c.object == "gui window";
    text |= c.kind == eng::render::DrawKind::Text && c.text == "hello";
  }
  EXPECT_TRUE(rect);
  EXPECT_TRUE(text);
}

TEST_F(GuiRig, DraggingMovesTheWindowAndItStays) {
  mouse({20, 20}, 1);  // grabbed 10, 10 inside
  // The grab offset is kept: 120 - 10 = 110 and 220 - 10 = 210.
  mouse({120, 220}, 1);
  EXPECT_FLOAT_EQ(panel->rect.x, 110);
  EXPECT_FLOAT_EQ(panel->rect.y, 210);
  // The pointer also moves in the frame of the release, and that move must not count as a drag.
  mouse({300, 300}, 0);
  mouse({400, 400}, 0);
  EXPECT_FLOAT_EQ(panel->rect.x, 110) << "released: the window stays";
  mouse({5, 5}, 1);  // down outside the window: no drag
  mouse({50, 50}, 1);
  EXPECT_FLOAT_EQ(panel->rect.x, 110);
}

TEST_F(GuiRig, AFingerDragsToo) {
  const float h = static_cast<float>(eng::Screen::height);  // fingers run with y up
  // This is 15, 15 with y down, 5 inside the window on both axes. The move ends at 65, 25, which
  // puts the corner at 60, 20.
  in().queueTouch(0, eng::TouchPhase::Down, {15, h - 15});
  in().update();
  eng::gui::drawNow();
  in().queueTouch(0, eng::TouchPhase::Move, {65, h - 25});
  in().update();
  eng::gui::drawNow();
  EXPECT_FLOAT_EQ(panel->rect.x, 60);
  EXPECT_FLOAT_EQ(panel->rect.y, 20);
}

TEST_F(GuiRig, NoDragWhenNotAllowedAndNoDrawWhenDisabled) {
  panel->drag = false;
  mouse({20, 20}, 1);
  mouse({120, 220}, 1);
  EXPECT_FLOAT_EQ(panel->rect.x, 10);
  panel->setEnabled(false);
  EXPECT_TRUE(eng::gui::drawNow().empty());
  eng::destroy(&panel->gameObject());
  // Lets the pending destruction finish. The rig never unregisters the panel itself, so the last
  // draw shows that a destroyed drawer is not called.
  rt.stepFrames(1);
  EXPECT_TRUE(eng::gui::drawNow().empty());
}

}  // namespace
