// Removal around callbacks that move, create or remove objects while it runs.
// Run under AddressSanitizer: a dangling parent or child shows up as a use after free.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/test_components.h"

using testing_support::journal;
using testing_support::LifeRecorder;

namespace {
// Runs what a test gives it from its callbacks.
class Hook : public eng::Behaviour {
  ENG_TYPE(Hook)
 public:
  std::function<void(Hook&)> whenDisabled, whenDestroyed;
  void onDisable() override {
    if (whenDisabled) whenDisabled(*this);
  }
  void onDestroy() override {
    if (whenDestroyed) whenDestroyed(*this);
  }
};

LifeRecorder* record(eng::GameObject* go, const std::string& label) {
  auto* r = go->addComponent<LifeRecorder>();
  r->label = label;
  return r;
}

int count(const std::string& event) { return static_cast<int>(std::count(journal().begin(), journal().end(), event)); }
}  // namespace

ENG_REFLECT(Hook) {}

TEST(Removal, DisableCallbacksRunFirstAndWhatTheyMoveOutStays) {
  eng::Runtime rt;
  auto* platform = rt.createObject("platform");
  platform->transform().setPosition({5, 2, 0});
  auto* rider = rt.createObject("rider", platform);
  rider->transform().setLocalPosition({1, 1, 0});
  auto* riderChild = rt.createObject("riderChild", rider);
  auto* bolt = rt.createObject("bolt", platform);
  record(platform, "p");
  platform->addComponent<Hook>()->whenDisabled = [rider](Hook&) { rider->setParent(nullptr); };
  record(rider, "r");
  record(riderChild, "rc");
  record(bolt, "b");
  eng::Ref<eng::GameObject> riderRef = rider, boltRef = bolt;
  rt.step(0.01f);
  journal().clear();

  rt.destroy(platform);
  rt.step(0.01f);
  ASSERT_TRUE(riderRef) << "the rider let go in onDisable survives";
  EXPECT_FALSE(boltRef) << "what stays under the platform goes with it";
  EXPECT_EQ(rider->parent(), nullptr);
  EXPECT_NEAR(rider->transform().position().x, 6, 1e-4) << "kept at its world place";
  EXPECT_NEAR(rider->transform().position().y, 3, 1e-4);
  EXPECT_EQ(rider->findChild("riderChild"), riderChild) << "its own children stay with it";
  EXPECT_EQ(count("r.disable") + count("rc.disable") + count("r.destroy"), 0)
      << "the rider was let go before its turn came";
  EXPECT_EQ(count("b.disable"), 1);
  EXPECT_EQ(count("b.destroy"), 1);
  EXPECT_EQ(rt.find("rider"), rider);
  rt.step(0.01f);
  EXPECT_EQ(count("r.update"), 2) << "the rider keeps running";
}

TEST(Removal, OrderIsEveryDisableThenEveryDestroy) {
  eng::Runtime rt;
  auto* p = rt.createObject("p");
  record(p, "p");
  record(rt.createObject("c", p), "c");
  rt.step(0.01f);
  journal().clear();
  rt.destroy(p);
  rt.flushRemovals();
  const std::vector<std::string> expected = {"p.disable", "c.disable", "p.destroy", "c.destroy"};
  EXPECT_EQ(journal(), expected);
}

TEST(Removal, ObjectMovedOutAfterItsTurnComesBackOn) {
  // The first child is switched off before the second child's callback moves it out.
  eng::Runtime rt;
  auto* p = rt.createObject("p");
  auto* first = rt.createObject("first", p);
  auto* second = rt.createObject("second", p);
  record(first, "f");
  second->addComponent<Hook>()->whenDisabled = [first](Hook&) { first->setParent(nullptr); };
  eng::Ref<eng::GameObject> firstRef = first;
  rt.step(0.01f);
  journal().clear();
  rt.destroy(p);
  rt.step(0.01f);
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(count("f.disable"), 1);
  EXPECT_EQ(count("f.enable"), 1) << "switched on again once it is out";
  EXPECT_EQ(count("f.destroy"), 0);
  EXPECT_TRUE(first->getComponent<LifeRecorder>()->isActiveAndEnabled());
  rt.step(0.01f);
  EXPECT_GE(count("f.update"), 1);
}
