/*
 * Checks the UI elements, rich text and text layout, largely through the draw calls that a stepped
 * frame leaves behind. The Canvas fixture gives each of its tests a new runtime with one root
 * canvas; a test adds elements with element(), steps with frame() and looks up what an object drew
 * with drawnBy(). That lookup knows the last frame only, so a change shows there after another
 * frame(). The text tests call the parser and the layout directly, with no runtime. Canvas
 * positions count from the centre, which is (640, 360) in the window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;
namespace render = eng::render;

class Canvas : public ::testing::Test {
 protected:
  eng::Runtime rt;
  GameObject* canvas = nullptr;

  void SetUp() override {
    canvas = rt.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
  }
  // The position is local to the parent and marks the centre of the element; without a parent the
  // fixture's root canvas takes it.
  template <class T>
  T* element(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    auto* go = rt.createObject(name, parent ? parent : canvas);
    go->transform().setLocalPosition(at);
    T* e = go->addComponent<T>();
    e->size = size;
    return e;
  }
  const std::vector<render::DrawCall>& frame() {
    rt.step(1.0f / 60);
    return rt.system<render::RenderSystem>().lastFrame().calls;
  }
  // Gives the object's first draw call, or null if it drew nothing, so check the pointer before
  // using it.
  const render::DrawCall* drawnBy(const std::string& object) {
    for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
      if (c.object == object) return &c;
    return nullptr;
  }
};

TEST_F(Canvas, FillAmountIsHeldWithinZeroAndOne) {
  auto* img = element<ui::Image>("bar", {0, 0}, {200, 20});
  // NaN has a row of its own because it fails every ordered comparison, so a clamp built on < and
  // > alone could let it through.
  struct Case {
    float set;
    float expect;
  } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    img->fillAmount = c.set;
    EXPECT_EQ(static_cast<float>(img->fillAmount), c.expect) << c.set;
  }
  img->fillAmount = 0.1f;
  // 0.1 - 0.3 would be -0.2: compound assignment is held to the range too, not just plain
  // assignment.
  img->fillAmount -= 0.3f;
  EXPECT_EQ(static_cast<float>(img->fillAmount), 0.0f);
  // Scene data goes through the same gate.
  eng::LoadContext ctx;
  ASSERT_EQ(eng::readField(*img, "fillAmount", 3, ctx), "");
  EXPECT_EQ(static_cast<float>(img->fillAmount), 1.0f);
}

TEST_F(Canvas, ColourComponentsAreKeptAsStoredAndClampedOnlyWhenDrawn) {
  auto* icon = element<ui::Image>("skillSlot", {0, 0}, {64, 64});
  eng::LoadContext ctx;
  ASSERT_EQ(eng::readField(*icon, "color", eng::Json::parse("[0.5, 0.5, 0.5, 255]"), ctx), "");
  EXPECT_EQ(icon->color.a, 255.0f);  // an owned-slot marker reads back as 255
  icon->color.a = 255;
  EXPECT_GT(icon->color.a, 200.0f);
  frame();
  ASSERT_NE(drawnBy("skillSlot"), nullptr);
  EXPECT_EQ(drawnBy("skillSlot")->color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(Canvas, FilledImagesDrawTheirFilledPart) {
  auto* hp = element<ui::Image>("hpbar", {0, 0}, {200, 20});
  hp->imageType = ui::ImageType::Filled;
  hp->fillAmount = 0.5f;
  // 200 high and centred at y = 100, it reaches from canvas y 0 to 200, so its bottom edge lies on
  // the centre line, window y 360. A quarter of it is 50 pixels.
  auto* mp = element<ui::Image>("mpbar", {0, 100}, {20, 200});
  mp->imageType = ui::ImageType::Filled;
  mp->fillMethod = ui::FillMethod::Vertical;
  mp->fillAmount = 0.25f;
  auto* empty = element<ui::Image>("empty", {0, -100}, {200, 20});
  empty->imageType = ui::ImageType::Filled;
  empty->fillAmount = 0;
  frame();
  const render::DrawCall* h = drawnBy("hpbar");
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->dest.w, 100.0f);
  EXPECT_FLOAT_EQ(h->dest.x, 640.0f - 100.0f);  // grows from the left edge
  // The source shrinks with the destination, so the picture is cut off at half and not squeezed
  // into half the width.
  EXPECT_FLOAT_EQ(h->source.w, 0.5f);
  const render::DrawCall* m = drawnBy("mpbar");
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->dest.h, 50.0f);
  EXPECT_FLOAT_EQ(m->dest.y + m->dest.h, 360.0f);  // grows from the bottom edge (window y 360)
  EXPECT_EQ(drawnBy("empty"), nullptr);
}

TEST(RichText, ColourTagsSplitRuns) {
  const Color w{1, 1, 1, 1};
  const Color green{0x0C / 255.0f, 0xCB / 255.0f, 0x8C / 255.0f, 1};
  const Color red{1, 0, 0, 1};
  using Runs = std::vector<render::TextRun>;
  // Tags nest: a closing tag returns to the colour around it, as c is red again after the green b.
  // Eight digits add alpha, so 80 is 128 / 255. A closing tag with nothing open and tags that do
  // not parse stay in the text, and a pair around nothing leaves no run.
  struct Case {
    const char* text;
    Runs expect;
  } cases[] = {
      {"plain", {{"plain", w}}},
      {"Press <#0CCB8C>F12</color> now", {{"Press ", w}, {"F12", green}, {" now", w}}},
      {"<color=#FF0000>a<#0CCB8C>b</color>c</color>d", {{"a", red}, {"b", green}, {"c", red}, {"d", w}}},
      {"<#FF000080>half", {{"half", {1, 0, 0, 128 / 255.0f}}}},
      {"open <#FF0000>to the end", {{"open ", w}, {"to the end", red}}},
      {"stray</color> stays", {{"stray</color> stays", w}}},
      {"<b>bold</b> <#12> <#GGGGGG>", {{"<b>bold</b> <#12> <#GGGGGG>", w}}},
      {"<#FF0000></color>", {}},
      {"a < b > c", {{"a < b > c", w}}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::parseRichText(c.text, w), c.expect) << c.text;
  EXPECT_EQ(render::plainText("Press <#0CCB8C>F12</color>"), "Press F12");
}

TEST(TextLayout, WrapsAtSpacesAndBetweenWideCharacters) {
  render::EstimatedMetrics m;  // 0.55 em per Latin character, 1 em per wide one
  const Color w{1, 1, 1, 1};
  // Joins the runs of each line back into one string. At size 10 a Latin character is 5.5 wide and
  // a wide one 10.
  auto lines = [&](const std::string& s, float width) {
    render::TextLayout l = render::layoutText({{s, w}}, 10, width, m);
    std::vector<std::string> out(l.lineWidths.size());
    for (const auto& r : l.runs) out[static_cast<size_t>(r.line)] += r.text;
    return out;
  };
  using L = std::vector<std::string>;
  // Nine characters take 49.5 of the 50; the next word would make it 77. The space at the break
  // belongs to neither line.
  EXPECT_EQ(lines("aaaa bbbb cccc", 50), (L{"aaaa bbbb", "cccc"}));
  EXPECT_EQ(lines("aaaa bbbb cccc", 0), (L{"aaaa bbbb cccc"}));
  EXPECT_EQ(lines("one\ntwo", 0), (L{"one", "two"}));
  EXPECT_EQ(lines("日本語の文章", 30), (L{"日本語", "の文章"}));
  EXPECT_EQ(lines("toolongwordhere", 20), (L{"toolongwordhere"}));  // a word longer than a line stays whole
  // Closing punctuation goes with the character before it, an opening bracket with the one after.
  EXPECT_EQ(lines("日本語の文章。", 60), (L{"日本語の文", "章。"}));
  // Four characters would fit in 40, but the fourth is the opening bracket, so the line ends after
  // three.
  EXPECT_EQ(lines("あいう「えお」", 40), (L{"あいう", "「えお」"}));
  // Five would fit in 50, but both marks must stay with the character before them and take it
  // along.
  EXPECT_EQ(lines("ありがとう！！", 50), (L{"ありがと", "う！！"}));
  // Korean breaks at spaces, not between syllables.
  EXPECT_EQ(lines("한국어 문장입니다", 50), (L{"한국어", "문장입니다"}));
  // A colour change inside a word is no place to break.
  const Color red{1, 0, 0, 1};
  // Four characters are 22 wide and the limit is 15, while each run alone is 11, so a break
  // between the runs would show as a second line.
  render::TextLayout coloured = render::layoutText({{"ab", w}, {"cd", red}}, 10, 15, m);
  EXPECT_EQ(coloured.lineWidths.size(), 1u);
  // Bad UTF-8 reaches the fonts as replacement characters, never as broken bytes.
  EXPECT_EQ(lines("a\xE3\x81", 0), (L{"a\xEF\xBF\xBD"}));
}

TEST_F(Canvas, SliderHoldsItsRangeAndTellsOnlyRealChanges) {
  auto* go = rt.createObject("volume", canvas);
  go->addComponent<ui::Area>();
  auto* s = go->addComponent<ui::Slider>();
  auto* fill = element<ui::Image>("fill", {0, 0}, {100, 10});
  s->fillImage = fill;
  std::vector<float> heard;
  s->valueChanged.add([&](float v) { heard.push_back(v); });
  s->setValue(0.4f);
  s->setValue(0.4f);
  s->setValue(7);
  s->setValue(-1);
  // Four calls, three notices: the repeated 0.4 is no change, 7 becomes 1 and -1 becomes 0.
  EXPECT_EQ(heard, (std::vector<float>{0.4f, 1.0f, 0.0f}));
  // Silent for listeners, yet the fill image still follows on the next frame.
  s->setValueWithoutNotify(0.75f);
  EXPECT_EQ(heard.size(), 3u);
  frame();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);  // the fill image shows the value
}

TEST_F(Canvas, VerticalLayoutStacksAndSizesItsChildren) {
  auto* panel = element<ui::Area>("panel", {0, 0}, {300, 400});
  auto* group = panel->gameObject().addComponent<ui::VerticalLayoutGroup>();
  group->spacing = 10;
  group->paddingTop = 20;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  std::vector<ui::Image*> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(element<ui::Image>("row" + std::to_string(i), {}, {100, 50}, &panel->gameObject()));
  rows[2]->gameObject().setActive(false);  // inactive children take no place
  frame();
  // From the top edge (y = 200) down: padding, first row, spacing, second row.
  EXPECT_FLOAT_EQ(rows[0]->transform().localPosition().y, 200 - 20 - 25);
  // Comes to 95, which is 60 below the first row at 155: one row height and one spacing.
  EXPECT_FLOAT_EQ(rows[1]->transform().localPosition().y, 200 - 20 - 50 - 10 - 25);
  EXPECT_FLOAT_EQ(rows[0]->size.x, 100);

  // "force expand child width" with control of the width: rows fill the width.
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  // "control child height" with forced expansion: rows share the height.
  group->childControlHeight = true;
  group->childForceExpandHeight = true;
  frame();
  EXPECT_FLOAT_EQ(rows[0]->size.x, 300);
  // 185 each: the top padding and one gap come off 400, and the inactive row gets no share.
  EXPECT_FLOAT_EQ(rows[0]->size.y, (400 - 20 - 10) / 2.0f);
  EXPECT_FLOAT_EQ(rows[0]->transform().localPosition().x, 0);
}

TEST_F(Canvas, TopmostElementAtAScreenPosition) {
  // Screen coordinates: origin bottom left; the canvas centre is (640, 360).
  auto* back = element<ui::Image>("back", {0, 0}, {400, 400});
  // Covers screen x 690 to 790, inside back, which covers 440 to 840; popup below covers 465 to
  // 515.
  auto* front = element<ui::Image>("front", {100, 0}, {100, 100});
  auto* label = element<ui::Text>("label", {0, 0}, {100, 100}, &front->gameObject());
  label->text = "x";
  auto* over = rt.createObject("Overlay");
  over->addComponent<ui::Canvas>()->sortingOrder = 5;
  auto* popup = element<ui::Image>("popup", {-150, 0}, {50, 50}, over);
  rt.flushStarts();

  struct Case {
    Vec2 at;
    const char* expect;
  } cases[] = {
      {{740, 360}, "front"},  // the label on top does not take hits
      {{640, 360}, "back"},
      {{490, 360}, "popup"},  // a canvas of higher order is on top
      {{100, 100}, nullptr},
  };
  for (const Case& c : cases) {
    GameObject* hit = ui::topmostAt(c.at);
    EXPECT_EQ(hit ? hit->name : "none", c.expect ? c.expect : "none") << c.at.x << "," << c.at.y;
  }
  // Each switch uncovers what lies beneath: without its own hits front gives way to back, and the
  // group does the same for popup.
  front->raycastTarget = false;
  EXPECT_EQ(ui::topmostAt({740, 360}), &back->gameObject());
  popup->gameObject().addComponent<ui::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui::topmostAt({490, 360}), &back->gameObject());
  over->setActive(false);
  back->gameObject().setActive(false);
  // front is still active, but it begins at x = 690, so nothing is left at 640.
  EXPECT_EQ(ui::topmostAt({640, 360}), nullptr);
}

TEST_F(Canvas, GroupAlphaFadesEverythingBelowIt) {
  auto* panel = element<ui::Image>("panel", {0, 0}, {100, 100});
  auto* text = element<ui::Text>("caption", {0, 0}, {100, 40}, &panel->gameObject());
  text->text = "<#FF0000>Hi</color>";
  panel->gameObject().addComponent<ui::CanvasGroup>()->alpha = 0.5f;
  frame();
  EXPECT_FLOAT_EQ(drawnBy("panel")->color.a, 0.5f);
  const render::DrawCall* t = drawnBy("caption");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "Hi");
  EXPECT_EQ(t->color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(Canvas, WorldLabelsSortWithTheSprites) {
  auto* cam = rt.createObject("cam");
  cam->addComponent<render::Camera>();
  auto* back = rt.createObject("backSprite");
  auto* br = back->addComponent<render::SpriteRenderer>();
  br->sprite = "coin";
  br->sortingOrder = 0;
  auto* front = rt.createObject("frontSprite");
  auto* fr = front->addComponent<render::SpriteRenderer>();
  fr->sprite = "coin";
  fr->sortingOrder = 2;
  // A damage popup: a world canvas scaled so that 100 canvas units make one world unit.
  auto* popup = rt.createObject("popup");
  auto* c = popup->addComponent<ui::Canvas>();
  c->renderMode = ui::RenderMode::WorldSpace;
  c->sortingOrder = 1;
  popup->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  auto* label = element<ui::Text>("damage", {0, 0}, {100, 50}, popup);
  label->text = "12";
  label->fontSize = 50;
  std::vector<std::string> order;
  // Leaves out the clear call and the calls outside world space, so that just the sorted world
  // drawing is compared.
  for (const auto& d : frame())
    if (d.space == render::DrawSpace::World && d.kind != render::DrawKind::Clear) order.push_back(d.object);
  // The label was created last and still lands in the middle, so the sorting orders decide, across
  // sprites and canvases alike.
  EXPECT_EQ(order, (std::vector<std::string>{"backSprite", "damage", "frontSprite"}));
  // Half a world unit of text: 18 pixels of the 360-pixel world view (10 units high).
  EXPECT_NEAR(drawnBy("damage")->fontSize, 18.0f, 0.01f);
}

}  // namespace
