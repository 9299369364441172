// A trigger that sends calls by name when the right object enters it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/trigger_calls.h"
#include "tests/engine/physics/fixture.h"

namespace {

class CallCounter : public eng::Behaviour {
  ENG_TYPE(CallCounter)
  int opened = 0;
  void abre() { ++opened; }
};

}  // namespace

ENG_REFLECT(CallCounter) { r.method("abre", &CallCounter::abre); }

namespace {

using phys_test::Body;

// A gravity-free zone with a relay, a receiver and a box that walks through it.
struct RelayScene : phys_test::Scene {
  eng::GameObject* zone;
  eng::GameObject* walker;
  eng::ui::TriggerCalls2D* relay;
  CallCounter* receiver;

  explicit RelayScene(const std::string& walkerTag) {
    world.setGravity({0, 0});
    zone = box("zone", {0, 0}, {1, 1}, Body::None, true);
    relay = zone->addComponent<eng::ui::TriggerCalls2D>();
    relay->tag = "Player";
    relay->onEnter = {{eng::Ref<eng::GameObject>(rt.createObject("receiver")), true, "abre", {}}};
    receiver = rt.find("receiver")->addComponent<CallCounter>();
    walker = box("walker", {-3, 0}, {0.5f, 0.5f}, Body::Dynamic);
    walker->tag = walkerTag;
  }
  // Through the zone and out, then back in.
  void walkThroughAndBack() {
    body(walker)->setVelocity({10, 0});
    step(40);  // 8 units: in at 0, out on the far side
    body(walker)->setVelocity({-10, 0});
    step(25);
  }
};

TEST(TriggerCalls2D, SendsItsCallsOnEachEntryOfItsTag) {
  struct Case {
    const char* what;
    const char* tag;
    bool once;
    bool enabled;
    int calls;
  };
  const Case cases[] = {
      {"each entry", "Player", false, true, 2},
      {"once", "Player", true, true, 1},
      {"another tag", "inimigo", false, true, 0},
      {"switched off", "Player", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RelayScene s(c.tag);
    s.relay->once = c.once;
    s.relay->setEnabled(c.enabled);
    s.walkThroughAndBack();
    EXPECT_EQ(s.receiver->opened, c.calls);
    EXPECT_EQ(s.relay->fired(), c.calls > 0);
  }
}

TEST(TriggerCalls2D, AnEmptyTagTakesAnyObject) {
  RelayScene s("Untagged");
  s.relay->tag.clear();
  s.walkThroughAndBack();
  EXPECT_EQ(s.receiver->opened, 2);
}

}  // namespace
