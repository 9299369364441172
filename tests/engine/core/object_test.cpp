/*
 * Checks the object tree: how local and world transforms combine under mirrored, scaled and turned
 * parents, and how look-ups by component, name and path walk it. Expected positions are worked out
 * by hand and compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {
// Rotations and scales leave rounding errors in floats, so each axis may be off by 1e-4.
void expectNear(eng::Vec3 a, eng::Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
class LookupMarker : public eng::Behaviour {
  ENG_TYPE(LookupMarker)
};
}  // namespace

ENG_REFLECT(LookupMarker) {}

TEST(Objects, TransformHierarchy) {
  eng::Runtime rt;
  auto* parent = rt.createObject("p");
  parent->transform().setPosition({10, 0, -1.1f});
  parent->transform().setLocalScale({-1, 2, 1});
  auto* child = rt.createObject("c", parent);
  child->transform().setLocalPosition({1, 1, 0});
  // Scale first, then offset: x is 10 + (-1 * 1) = 9, y is 0 + 2 * 1 = 2, and z keeps the parent's
  // -1.1.
  expectNear(child->transform().position(), {9, 2, -1.1f}, "mirrored and scaled by the parent");

  // Re-parenting keeps the world position.
  auto* other = rt.createObject("o");
  other->transform().setPosition({-5, 5, 0});
  // The new parent is neither turned nor scaled here, so the local position is a plain difference:
  // 9 - (-5) = 14 and 2 - 5 = -3.
  child->setParent(other);
  expectNear(child->transform().position(), {9, 2, -1.1f}, "kept world position");
  expectNear(child->transform().localPosition(), {14, -3, -1.1f}, "new local position");

  // Moving in the object's own rotated frame.
  other->transform().setEulerAngles({0, 0, 90});
  auto* mover = rt.createObject("m", other);
  mover->transform().setLocalPosition({0, 0, 0});
  // Translates along the object's own axes by default. The parent's quarter turn points local x
  // up, so the mover goes from (-5, 5, 0) to (-5, 6, 0).
  mover->transform().translate({1, 0, 0});
  expectNear(mover->transform().position(), {-5, 6, 0}, "x of a 90 degree turn is world up");
  expectNear(other->transform().eulerAngles(), {0, 0, 90}, "euler angles read back");
}

TEST(Objects, LookupsAndLayers) {
  eng::Runtime rt;
  auto* root = rt.createObject("root");
  auto* a = rt.createObject("a", root);
  auto* b = rt.createObject("b", a);
  // The deeper marker is added first, so a search that followed the order of adding would return
  // the wrong one.
  auto* mb = b->addComponent<LookupMarker>();
  auto* ma = a->addComponent<LookupMarker>();
  EXPECT_EQ(root->getComponentInChildren<LookupMarker>(), ma) << "depth first, nearer first";
  EXPECT_EQ(b->getComponentInChildren<LookupMarker>(), mb) << "self first";
  EXPECT_EQ(root->getComponentsInChildren<LookupMarker>().size(), 2u);
  // Also takes b out of the active search, since b hangs under a.
  a->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<LookupMarker>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<LookupMarker>(true), ma);
  EXPECT_EQ(root->findChild("a"), a);
  EXPECT_EQ(root->findChild("b"), nullptr) << "direct children only";
  EXPECT_EQ(root->findPath("a/b"), b);
  EXPECT_EQ(b->root(), root);
  b->setLayer(9);
  EXPECT_EQ(b->layer(), 9);
  eng::LogCapture log;
  // The earlier 9 makes the refusal visible: the old layer must survive the bad value.
  b->setLayer(32);
  EXPECT_EQ(b->layer(), 9);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}
