/*
 * Checks the order in which behaviours wake, start, step and leave, and how delayed removal and
 * scene searches treat inactive objects. The recorders write "label.event" strings to one journal
 * shared by the tests, so a test clears it before the span it measures and then compares the whole
 * list. Each test builds its own Runtime and moves time by hand with step or stepFrames; removals
 * asked for in between wait for the end of a frame.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_components.h"

using testing_support::EarlyStarter;
using testing_support::journal;
using testing_support::LifeRecorder;

namespace {
// The label is set only once the component exists, so a test that compares wake entries adds the
// recorder inside a build scope or on an inactive object, where waking comes later.
LifeRecorder* addRecorder(eng::GameObject* go, const std::string& label) {
  auto* r = go->addComponent<LifeRecorder>();
  r->label = label;
  return r;
}
}  // namespace

TEST(Lifecycle, StartRunsOnceBeforeTheFirstStepAndInPriorityOrder) {
  eng::Runtime rt;
  journal().clear();
  {
    eng::Runtime::BuildScope build(rt);
    addRecorder(rt.createObject("a"), "a");
    // Created between a and b but expected first among the starts, so its place there can't come
    // from creation order.
    rt.createObject("ctrl")->addComponent<EarlyStarter>();
    addRecorder(rt.createObject("b"), "b");
  }
  // Inside a build scope nothing wakes until the scope ends; then all wake before any start.
  const std::vector<std::string> woken = {"a.awake", "a.enable", "b.awake", "b.enable"};
  EXPECT_EQ(journal(), woken);
  journal().clear();
  rt.step(0.01f);  // no fixed step in this frame
  const std::vector<std::string> first = {"early.start", "a.start", "b.start", "a.update",
                                          "b.update",    "a.late",  "b.late"};
  EXPECT_EQ(journal(), first);
  journal().clear();
  rt.step(0.01f);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "a.start"), 0);
}

TEST(Lifecycle, DisabledOrInactiveWakesWhenFirstEnabledAndActive) {
  eng::Runtime rt;
  journal().clear();
  auto* go = rt.createObject("a");
  // Switched off before the recorder is added, so that adding it wakes nothing.
  go->setActive(false);
  auto* r = addRecorder(go, "a");
  rt.step(0.01f);
  EXPECT_TRUE(journal().empty());
  // Disable before activating: in the other order the component would be enabled and active for a
  // moment, and would wake.
  r->setEnabled(false);
  go->setActive(true);
  rt.step(0.01f);
  EXPECT_TRUE(journal().empty()) << "still disabled";
  r->setEnabled(true);
  rt.step(0.01f);
  const std::vector<std::string> expected = {"a.awake", "a.enable", "a.start", "a.update", "a.late"};
  EXPECT_EQ(journal(), expected);
}

TEST(Lifecycle, DeactivationDisablesDescendantsAndReactivationDoesNotStartAgain) {
  eng::Runtime rt;
  auto* parent = rt.createObject("p");
  auto* child = rt.createObject("c", parent);
  addRecorder(parent, "p");
  addRecorder(child, "c");
  // Lets both recorders wake and start before the journal is cleared, so a second start would show
  // up in the list below.
  rt.step(0.01f);
  journal().clear();
  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // A whole frame while inactive leaves no entry: the expected list goes straight from c.disable
  // to p.enable.
  rt.step(0.01f);
  parent->setActive(true);
  rt.step(0.01f);
  const std::vector<std::string> expected = {"p.disable", "c.disable", "p.enable", "c.enable",
                                             "p.update",  "c.update",  "p.late",   "c.late"};
  EXPECT_EQ(journal(), expected);
}

namespace {
// Switches a recorder back on from its own frame step.
class Enabler : public eng::Behaviour {
  ENG_TYPE(Enabler)

 public:
  eng::Behaviour* target = nullptr;
  // Clears the target after one use, so a later frame doesn't switch it on again. The object
  // holding this must be created before the target's, so that its update comes first in the frame.
  void update() override {
    if (target) target->setEnabled(true);
    target = nullptr;
  }
};
}  // namespace
ENG_REFLECT(Enabler) {}

TEST(Lifecycle, FrameStepsPassOverWhatIsOffAndKeepCreationOrderAcrossRemovals) {
  eng::Runtime rt;
  eng::Time::fixedDeltaTime = 0;  // frame and late steps only
  auto* enabler = rt.createObject("e")->addComponent<Enabler>();
  std::vector<LifeRecorder*> r;
  // The indices below follow this list: r[0] is a, r[1] b, r[2] c, r[3] d and r[4] f. The name e
  // is taken by the enabler's object.
  for (const char* n : {"a", "b", "c", "d", "f"}) r.push_back(addRecorder(rt.createObject(n), n));
  rt.step(0.01f);
  // Three ways to drop out of the steps: a disabled component, an inactive object and a removed
  // one. Only d and f are left.
  r[1]->setEnabled(false);
  r[2]->gameObject().setActive(false);
  // r[0] dangles once the next frame has ended, so it isn't used again.
  rt.destroy(&r[0]->gameObject());
  rt.step(0.01f);  // a goes at the end of this frame
  journal().clear();
  rt.step(0.01f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"d.update", "f.update", "d.late", "f.late"}));
  // Back on, from outside a step and from an earlier behaviour's own step: each is
  // stepped in the same frame, in creation order.
  journal().clear();
  // c.enable and d.disable come from these calls before the step; b.enable comes from the enabler
  // during it, still ahead of b's turn to update.
  r[2]->gameObject().setActive(true);
  enabler->target = r[1];
  r[3]->setEnabled(false);
  rt.step(0.01f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"c.enable", "d.disable", "b.enable", "b.update", "c.update",
                                                 "f.update", "b.late", "c.late", "f.late"}));
  // A removal among them leaves the others in order and stepped.
  rt.destroy(r[2]);
  // Only c's component was asked to go, not its object. The next step carries out that removal and
  // logs d's enabling, so the journal is cleared after it and the frame that follows is compared.
  r[3]->setEnabled(true);
  rt.step(0.01f);
  journal().clear();
  rt.step(0.01f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b.update", "d.update", "f.update", "b.late", "d.late", "f.late"}));
}

TEST(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrame) {
  eng::Runtime rt;
  auto* go = rt.createObject("a");
  auto* r = addRecorder(go, "a");
  // The Ref turns false when its target is gone, which the raw pointer r could not show.
  eng::Ref<LifeRecorder> handle = r;
  rt.step(0.01f);
  rt.destroy(go);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  rt.destroy(go);  // removing twice is a no-op
  rt.step(0.01f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(rt.find("a"), nullptr);
}

TEST(Lifecycle, DelayedRemovalCountsScaledTimeEvenWhileInactive) {
  eng::Runtime rt;
  auto* go = rt.createObject("a");
  eng::Ref<eng::GameObject> h = go;
  rt.destroy(go, 1.0f);
  go->setActive(false);
  eng::Time::timeScale = 0.0f;
  rt.stepFrames(120);
  EXPECT_TRUE(h) << "no scaled time has passed";
  eng::Time::timeScale = 1.0f;
  // With frames of 1/60 s, 59 of them make about 0.98 s, just short of the delay, and the two
  // below bring it to about 1.02 s.
  rt.stepFrames(59);
  EXPECT_TRUE(h);
  rt.stepFrames(2);
  EXPECT_FALSE(h);
}

TEST(Lifecycle, SceneSearches) {
  eng::Runtime rt;
  auto* a = rt.createObject("player");
  a->tag = "Player";
  // Made before "other" and given the same tag and component, so an active-only search that failed
  // to skip it would return the wrong recorder below.
  auto* hidden = rt.createObject("hidden");
  hidden->tag = "Player";
  hidden->addComponent<LifeRecorder>();
  hidden->setActive(false);
  auto* b = rt.createObject("other");
  auto* rec = b->addComponent<LifeRecorder>();
  EXPECT_EQ(rt.find("player"), a);
  EXPECT_EQ(rt.find("hidden"), nullptr) << "inactive objects are not found by name";
  EXPECT_EQ(rt.findWithTag("Player"), a);
  EXPECT_EQ(rt.findObjectOfType<LifeRecorder>(), rec) << "first active in scene order";
  EXPECT_EQ(rt.findObjectsOfType<LifeRecorder>(true).size(), 2u);
  EXPECT_EQ(rt.findObjectOfType<EarlyStarter>(), nullptr);
}
