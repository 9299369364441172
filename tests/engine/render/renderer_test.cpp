// One renderer base for every kind that draws in the world: switched, sorted and
// given a material without knowing the kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace {

namespace render = eng::render;

// The name also becomes the name of the object, by which its draw calls are found.
struct Kind {
  const char* name;
  // Puts a renderer of this kind, with something to show, on the object.
  std::function<void(eng::GameObject&)> add;
};

// Built once and shared by the tests. A new kind of renderer gets the same checks by being added
// here, provided it has something visible to draw.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"sprite renderer", [](eng::GameObject& go) { go.addComponent<render::SpriteRenderer>()->sprite = "coin"; }},
      {"armature",
       [](eng::GameObject& go) { go.addComponent<eng::Armature>()->addSlot("body", {"coin"}, 0); }},
      {"particle system",
       [](eng::GameObject& go) {
         auto* p = go.addComponent<render::ParticleSystem>();
         // No steady emission, a long life and no speed leave three particles standing still in
         // view, so each later frame has something to find.
         p->emissionRate = 0;
         p->burst = 3;
         p->lifetime = 100;
         p->startSpeed = 0;
         // The system began to play when it was added, with the burst it had then.
         p->play();  // again, with the burst set
       }},
      {"mesh renderer", [](eng::GameObject& go) { go.addComponent<render::MeshRenderer>()->size = {2, 1}; }},
  };
  return k;
}

struct RendererBase : testing::Test {
  eng::Runtime rt;
  void SetUp() override {
    auto* cam = rt.createObject("camera");
    cam->transform().setPosition({0, 0, -20});
    cam->addComponent<render::Camera>();
  }
  // Steps one frame and returns each call made for the object, since a particle system makes
  // several. The pointers lead into that frame's list, so use them before the next step.
  std::vector<const render::DrawCall*> drawnBy(const std::string& object) {
    rt.step(1.0f / 60);
    std::vector<const render::DrawCall*> v;
    for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
      if (c.object == object) v.push_back(&c);
    return v;
  }
};

}  // namespace

// After the object is built, everything goes through a pointer to the base class, so a kind that
// ignores a base field or the enabled switch fails under its own name.
TEST_F(RendererBase, EveryKindIsSwitchedAndSortedThroughTheBase) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    auto* go = rt.createObject(k.name);
    k.add(*go);
    auto* r = go->getComponent<render::Renderer>();
    ASSERT_NE(r, nullptr) << "found as the renderer of its object";
    ASSERT_FALSE(drawnBy(k.name).empty());

    r->sortingLayerName = "frente";
    r->sortingOrder = 7;
    auto calls = drawnBy(k.name);
    ASSERT_FALSE(calls.empty());
    for (const auto* c : calls) {
      // Draw calls carry the layer's rank, a number that can be sorted, instead of its name.
      EXPECT_EQ(c->layer, render::SortingLayers::rank("frente"));
      EXPECT_EQ(c->order, 7);
    }
    // Drawn after what sits below it on the same layer.
    auto* under = rt.createObject("under");
    // Made later at the same depth but with order 6 against 7. If the order were ignored, its
    // later creation would put it on top and the comparison below would fail.
    auto* u = under->addComponent<render::SpriteRenderer>();
    u->sprite = "coin";
    u->sortingLayerName = "frente";
    u->sortingOrder = 6;
    // Called only for the step it makes; the result is dropped.
    drawnBy("");
    const auto& all = rt.system<render::RenderSystem>().lastFrame().calls;
    // Each ends up as the position of the last call for its object.
    size_t underAt = 0, mineAt = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].object == "under") underAt = i;
      if (all[i].object == k.name) mineAt = i;
    }
    EXPECT_LT(underAt, mineAt);

    r->setEnabled(false);
    EXPECT_TRUE(drawnBy(k.name).empty()) << "switched off through the base";
    r->setEnabled(true);
    EXPECT_FALSE(drawnBy(k.name).empty()) << "and on again";

    r->material.shader = "Tilemap/DepthDiffuse";
    // Looked up afresh, to show that the material was set on the component itself.
    EXPECT_EQ(go->getComponent<render::Renderer>()->material.shader, "Tilemap/DepthDiffuse");
    // The name "under" is used again for the next kind, so both objects are removed, and a step is
    // run, before it starts.
    rt.destroy(go);
    rt.destroy(under);
    rt.step(1.0f / 60);
  }
}

// The base fields are reached by name through each derived kind, as when a scene is loaded. A
// material given as plain text sets just its name.
TEST_F(RendererBase, SceneDataSetsTheBaseFieldsOfEveryKind) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    auto* go = rt.createObject(k.name);
    k.add(*go);
    auto* r = go->getComponent<render::Renderer>();
    eng::LoadContext ctx;
    EXPECT_EQ(eng::readField(*r, "sortingLayerName", eng::Json("plataforma"), ctx), "");
    EXPECT_EQ(eng::readField(*r, "sortingOrder", eng::Json(10), ctx), "");
    EXPECT_EQ(eng::readField(*r, "material", eng::Json("Sprites-Default"), ctx), "");
    EXPECT_EQ(r->sortingLayerName, "plataforma");
    EXPECT_EQ(r->sortingOrder, 10);
    EXPECT_EQ(r->material.name, "Sprites-Default");
  }
  // Opened only now, so the count below covers the failed addComponent and nothing from the loop.
  eng::LogCapture log;
  EXPECT_EQ(rt.createObject("x")->addComponent("Renderer"), nullptr) << "the base alone is no renderer";
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

// Without a sprite the quad is a plain rectangle; with one it becomes a sprite call of the same
// size.
TEST_F(RendererBase, AMeshRendererFillsItsQuadWithItsSpriteOrColour) {
  auto* go = rt.createObject("tiles");
  go->transform().setPosition({1, 0, 0});
  go->transform().setLocalScale({2, 1, 1});
  auto* m = go->addComponent<render::MeshRenderer>();
  m->size = {3, 1};
  m->color = {0.5f, 0.5f, 0.5f, 1};
  auto calls = drawnBy("tiles");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->kind, render::DrawKind::Rect);
  // 3 units, doubled, at 36 pixels a unit, centred on x = 1.
  EXPECT_FLOAT_EQ(calls[0]->dest.w, 216.0f);
  EXPECT_FLOAT_EQ(calls[0]->dest.h, 36.0f);
  // The middle of a 640-pixel screen is 320, and one unit to the right adds 36.
  EXPECT_FLOAT_EQ(calls[0]->dest.x + calls[0]->dest.w / 2, 320.0f + 36.0f);
  m->sprite = "coin";
  calls = drawnBy("tiles");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->kind, render::DrawKind::Sprite);
  EXPECT_EQ(calls[0]->sprite, "coin");
  // At its own size the coin, half a unit wide and doubled by the scale, would be only 36 pixels.
  EXPECT_FLOAT_EQ(calls[0]->dest.w, 216.0f) << "the sprite is stretched over the quad";
}
