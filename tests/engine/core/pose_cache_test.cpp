// World poses are kept between queries: they must read exactly what working them out
// from the local values up the parent chain gives, whatever moved in between.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/random.h"

namespace {

// The world pose from the local values, without anything kept.
eng::Vec3 pointFrom(const eng::Transform* t, eng::Vec3 p) {
  for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * eng::Vec3::scale(t->localScale(), p);
  return p;
}
eng::Vec3 positionFrom(const eng::Transform& t) { return t.parent() ? pointFrom(t.parent(), t.localPosition()) : t.localPosition(); }
eng::Quat rotationFrom(const eng::Transform& t) {
  eng::Quat q = t.localRotation();
  for (const eng::Transform* p = t.parent(); p; p = p->parent()) q = p->localRotation() * q;
  return q;
}
eng::Vec3 scaleFrom(const eng::Transform& t) {
  eng::Vec3 s = t.localScale();
  for (const eng::Transform* p = t.parent(); p; p = p->parent()) s = eng::Vec3::scale(s, p->localScale());
  return s;
}

// Reads its children's world positions when its own transform changes.
class PoseWatcher : public eng::Behaviour {
  ENG_TYPE(PoseWatcher)
 public:
  PoseWatcher() { wantsTransformEvents_ = true; }
  std::vector<eng::Vec3> seen;
  void onTransformChanged() override {
    for (eng::GameObject* ch : gameObject().children()) seen.push_back(ch->transform().position());
  }
};

}  // namespace

ENG_REFLECT(PoseWatcher) {}

TEST(Poses, KeptPosesReadAsWorkedOutAfterEveryKindOfChange) {
  eng::Runtime rt;
  eng::LogCapture log;  // parenting under a descendant is refused, with an error
  eng::Random::setSeed(11);
  std::vector<eng::GameObject*> objects;
  auto pick = [&] { return objects[static_cast<size_t>(eng::Random::range(0, static_cast<int>(objects.size())))]; };
  auto v = [] { return eng::Vec3{eng::Random::range(-5.0f, 5.0f), eng::Random::range(-5.0f, 5.0f), eng::Random::range(-2.0f, 2.0f)}; };
  for (int round = 0; round < 600; ++round) {
    const int roll = eng::Random::range(0, 9);
    if (roll == 0 || objects.size() < 3) {
      objects.push_back(rt.createObject("o", objects.empty() || eng::Random::range(0, 3) == 0 ? nullptr : pick()));
      continue;
    }
    eng::Transform& t = pick()->transform();
    switch (roll) {
      case 1: t.setLocalPosition(v()); break;
      case 2: t.setPosition(v()); break;
      case 3: t.setLocalEulerAngles({0, 0, eng::Random::range(0.0f, 360.0f)}); break;
      case 4: t.setRotation(eng::Quat::euler(v() * 30)); break;
      case 5: t.setLocalScale({eng::Random::range(-2.0f, 2.0f), eng::Random::range(0.5f, 2.0f), 1}); break;
      case 6: t.translate(v(), eng::Random::range(0, 2) == 0); break;
      case 7: t.gameObject().setParent(eng::Random::range(0, 4) == 0 ? nullptr : pick(), eng::Random::range(0, 2) == 0); break;
      default: {
        // Read a few poses, so that some are kept when the next change comes.
        for (int k = 0; k < 3; ++k) {
          eng::Transform& r = pick()->transform();
          (void)r.position();
          (void)r.eulerAngles();
        }
        break;
      }
    }
    for (eng::GameObject* go : objects) {
      const eng::Transform& x = go->transform();
      ASSERT_EQ(x.position(), positionFrom(x)) << "round " << round;
      ASSERT_EQ(x.rotation(), rotationFrom(x)) << "round " << round;
      ASSERT_EQ(x.lossyScale(), scaleFrom(x)) << "round " << round;
      ASSERT_EQ(x.eulerAngles(), rotationFrom(x).eulerAngles()) << "round " << round;
    }
  }
}

TEST(Poses, ListenersSeeTheNewPosesOfWhatIsBelowAndVersionsTellWhatMoved) {
  eng::Runtime rt;
  auto* parent = rt.createObject("parent");
  auto* watcher = parent->addComponent<PoseWatcher>();
  auto* child = rt.createObject("child", parent);
  child->transform().setLocalPosition({1, 0, 0});
  auto* other = rt.createObject("other");
  (void)child->transform().position();
  watcher->seen.clear();
  const auto childVersion = child->transform().poseVersion();
  const auto otherVersion = other->transform().poseVersion();

  parent->transform().setPosition({10, 0, 0});
  ASSERT_EQ(watcher->seen.size(), 1u);
  EXPECT_EQ(watcher->seen[0], (eng::Vec3{11, 0, 0})) << "the child's pose is new when the parent's listener runs";
  EXPECT_NE(child->transform().poseVersion(), childVersion) << "a parent's move changes the child's version";
  EXPECT_EQ(other->transform().poseVersion(), otherVersion) << "an unrelated object keeps its version";

  // Removing the parent leaves a child that was moved out of it where it stands.
  (void)child->transform().position();
  child->setParent(other);
  eng::destroy(parent);
  rt.step(1.0f / 60);
  EXPECT_EQ(child->transform().position(), (eng::Vec3{11, 0, 0}));
}
