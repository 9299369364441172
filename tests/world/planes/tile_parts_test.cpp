// The tile map's parts: the depth-aware shader on the parts named "a", "4" and "8", and
// a mesh put on its sorting layer and order.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "world/planes/mapDifuse.h"
#include "world/planes/mashOrderLayer.h"

namespace {

// Attaches the two tile components to small object trees, steps one frame so that they start, and
// reads what they wrote to the renderers. mapDifuse searches below its own object and changes the
// shader of the parts it picks by name; mashOrderLayer passes its two fields to the mesh renderer
// beside it.
constexpr float kFrame = 1.0f / 60.0f;

TEST(TileParts, TheDepthShaderGoesToTheNamedPartsThatAreSwitchedOn) {
  eng::Runtime rt;
  eng::GameObject* map = rt.createObject("completo");
  auto part = [&](const char* name, eng::GameObject* parent) {
    eng::GameObject* go = rt.createObject(name, parent);
    auto* r = go->addComponent<eng::render::MeshRenderer>();
    // A known shader to start from, so that a part left alone can be told from one that was
    // changed.
    r->material.shader = "Plain";
    return r;
  };
  auto* a = part("a", map);
  auto* four = part("4", rt.createObject("c", map));
  // Begins with "4" but is not equal to it: names have to match whole.
  auto* other = part("40", map);
  auto* eight = part("8", map);
  eight->gameObject().setActive(false);
  auto* sprite = rt.createObject("a", map)->addComponent<eng::render::SpriteRenderer>();
  auto* difuse = map->addComponent<mapDifuse>();
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(a->material.shader, mapDifuse::kShader);
  EXPECT_EQ(four->material.shader, mapDifuse::kShader) << "at any depth";
  EXPECT_EQ(sprite->material.shader, mapDifuse::kShader) << "any kind of renderer";
  EXPECT_EQ(other->material.shader, "Plain");
  EXPECT_EQ(eight->material.shader, "Plain") << "a part switched off is not reached";
  // The list holds every active renderer below the map, matching name or not: "a", "4", "40" and
  // the sprite. The inactive "8" is missing.
  EXPECT_EQ(difuse->rend.size(), 4u);
}

TEST(TileParts, AMeshTakesItsSortingLayerAndOrderAtStart) {
  eng::Runtime rt;
  eng::LogCapture log;
  auto* plain = rt.createObject("folhas")->addComponent<eng::render::MeshRenderer>();
  rt.createObject("folhas")->addComponent<eng::render::MeshRenderer>();
  // No field is set here, so the component's defaults, "plataforma" and 10, are what reaches the
  // mesh.
  plain->gameObject().addComponent<mashOrderLayer>();
  eng::GameObject* set = rt.createObject("galhos");
  auto* mesh = set->addComponent<eng::render::MeshRenderer>();
  auto* order = set->addComponent<mashOrderLayer>();
  order->LayerName = "frente";
  order->OrderLayer = -3;
  rt.createObject("vazio")->addComponent<mashOrderLayer>();
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(plain->sortingLayerName, "plataforma");
  EXPECT_EQ(plain->sortingOrder, 10);
  EXPECT_EQ(mesh->sortingLayerName, "frente");
  EXPECT_EQ(mesh->sortingOrder, -3);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1) << "the one without a mesh renderer says so";
}

}  // namespace
