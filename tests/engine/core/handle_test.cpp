/*
 * Checks that weak references read as none once their target is gone, whether an object, a single
 * component or the whole runtime was removed. Holder keeps references of several kinds and
 * publishes itself through a static one when it wakes. The tests remove a target, run a frame
 * where the runtime lives on, and then read the references.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {
class Holder : public eng::Behaviour {
  ENG_TYPE(Holder)
  static inline eng::Ref<Holder> instance;
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::Transform> targetTransform;
  eng::Ref<eng::Behaviour> targetComponent;
  std::vector<eng::Ref<eng::GameObject>> list;
  void awake() override { instance = this; }
};
// The static reference outlives each runtime, so it registers a reset that clears it between runs.
eng::StaticReset resetHolder([] { Holder::instance.reset(); });
}  // namespace

ENG_REFLECT(Holder) {
  r.field("target", &Holder::target);
  r.field("targetTransform", &Holder::targetTransform);
}

TEST(WeakHandles, EveryStoredKindReadsNoneAfterRemoval) {
  eng::Runtime rt;
  auto* holderObj = rt.createObject("holder");
  auto* h = holderObj->addComponent<Holder>();
  auto* victim = rt.createObject("victim");
  auto* victimChild = rt.createObject("victimChild", victim);
  auto* vc = victim->addComponent<Holder>();  // also publishes itself as instance
  h->target = victim;
  h->targetTransform = &victimChild->transform();
  h->targetComponent = vc;
  h->list = {victim, victimChild, holderObj};
  // The second Holder woke inside addComponent and replaced the first, so the static reference now
  // points at the object about to be removed.
  ASSERT_EQ(Holder::instance, vc);

  rt.destroy(victim);
  rt.step(1.0f / 60);

  EXPECT_FALSE(h->target);
  EXPECT_FALSE(h->targetTransform) << "children go with their parent";
  EXPECT_FALSE(h->targetComponent);
  EXPECT_FALSE(Holder::instance);
  EXPECT_EQ(Holder::instance.get(), nullptr);
  // Entries of removed objects stay in the list and read as none, so the other indices do not
  // shift.
  EXPECT_FALSE(h->list[0]);
  EXPECT_FALSE(h->list[1]);
  EXPECT_TRUE(h->list[2]);
  EXPECT_EQ(holderObj->children().size(), 0u);
}

TEST(WeakHandles, OutliveTheRuntimeAndResetStatics) {
  // Declared outside the block so that it is still there to be read after the runtime has ended.
  eng::Ref<eng::GameObject> kept;
  {
    eng::Runtime rt;
    kept = rt.createObject("x");
    rt.createObject("h")->addComponent<Holder>();
    EXPECT_TRUE(Holder::instance);
  }
  EXPECT_FALSE(kept);
  eng::Runtime rt2;
  EXPECT_FALSE(Holder::instance);
}

TEST(WeakHandles, RemovingOneComponentLeavesTheObject) {
  eng::Runtime rt;
  auto* go = rt.createObject("x");
  auto* a = go->addComponent<Holder>();
  eng::Ref<Holder> ra = a;
  rt.destroy(a);
  rt.step(1.0f / 60);
  // Read through the reference, because the raw pointer a no longer points at a live component.
  EXPECT_FALSE(ra);
  EXPECT_EQ(go->getComponent<Holder>(), nullptr);
  EXPECT_EQ(rt.find("x"), go);
}
