// A trigger that calls methods by name when a tagged collider enters: which colliders
// count, the order of its calls, switched-off and vanished targets, and scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "tests/engine/physics/fixture.h"
#include "tests/engine/temp_dir.h"

namespace {

// One list for the whole program, shared by all sinks and tests. It outlives each scene, so a test
// has to start from a cleared list, as the TriggerScene constructor sees to.
std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

// Writes down each call it receives, with its object's name.
class CallSink : public eng::Behaviour {
  ENG_TYPE(CallSink)
  void one() { heard().push_back("one " + gameObject().name); }
  void two() { heard().push_back("two " + gameObject().name); }
  // Writes nothing down, so it leaves no entry in the expected lists.
  void wake() { gameObject().setActive(true); }
  // Writes its line when the body starts to run, then stays suspended in the wait, so a test can
  // still count it as running.
  eng::Routine later() {
    heard().push_back("later " + gameObject().name);
    co_await eng::wait(1);
  }
};

}  // namespace

// Calls are looked up by these strings. A method not registered here cannot be reached by a
// trigger, even if the class has it.
ENG_REFLECT(CallSink) {
  r.method("one", &CallSink::one);
  r.method("two", &CallSink::two);
  r.method("wake", &CallSink::wake);
  r.method("later", &CallSink::later);
}

namespace {

using phys_test::Body;

// The members are built in the order they are declared, after the base scene. The zone must come
// before the trigger added to it, and the room before the receiver placed under it.
struct TriggerScene : phys_test::Scene {
  eng::LogCapture log;
  eng::GameObject* zone = box("zone", {0, 0}, {4, 4}, Body::None, true);
  eng::TriggerCall* trigger = zone->addComponent<eng::TriggerCall>();
  eng::GameObject* room = rt.createObject("room");
  // Being a child of the room, it becomes inactive when the room is switched off, without a change
  // to its own switch.
  eng::GameObject* receiver = rt.createObject("receiver", room);

  TriggerScene() {
    // Without gravity the bodies stay where they are put and do not fall out of the zone.
    world.setGravity({0, 0});
    heard().clear();
    receiver->addComponent<CallSink>();
  }
  // The second value records whether a target was given at all. It tells a call without a target,
  // meant for the trigger's own object, from one whose target has since been destroyed.
  void call(eng::GameObject* target, const char* method) {
    trigger->calls.push_back({target, target != nullptr, method});
  }
  // A body with one collider, tagged, placed in the zone.
  eng::GameObject* enter(const char* name, const char* tag) {
    eng::GameObject* go = box(name, {0, 0}, {1, 1}, Body::Dynamic);
    // Set before the step, because the step reports the entry and the trigger compares the tag
    // then.
    go->tag = tag;
    step();
    return go;
  }
};

TEST(TriggerCall, OnlyCollidersWithTheTagMakeTheCallsInOrder) {
  TriggerScene s;
  s.call(s.receiver, "two");
  s.call(s.receiver, "one");
  s.enter("stranger", "Untagged");
  EXPECT_TRUE(heard().empty());
  eng::GameObject* player = s.enter("hero", "Player");
  EXPECT_EQ(heard(), (std::vector<std::string>{"two receiver", "one receiver"}));
  s.step(3);
  EXPECT_EQ(heard().size(), 2u) << "staying inside calls nothing";

  // Out and in again: another round.
  player->transform().setPosition({10, 0, 0});
  // At x = 10 the body is far outside the zone, which ends at 2. This step lets the exit happen,
  // so that the return counts as a new entry.
  s.step();
  player->transform().setPosition({0, 0, 0});
  s.step();
  EXPECT_EQ(heard().size(), 4u);

  // An empty tag lets every collider in.
  s.trigger->tag.clear();
  s.enter("anyone", "Untagged");
  // The trigger makes two calls per entry, so 4 becomes 6. The stranger already inside is not
  // called for again when the tag is cleared.
  EXPECT_EQ(heard().size(), 6u);
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

TEST(TriggerCall, ASwitchedOffTargetGetsItsPlainMethodsButStartsNoRoutine) {
  TriggerScene s;
  s.room->setActive(false);
  s.call(s.receiver, "later");
  s.call(s.receiver, "one");
  s.enter("hero", "Player");
  // "later" stands first in the list and is refused, yet "one" is still called: a routine that
  // cannot start does not end the round.
  EXPECT_EQ(heard(), (std::vector<std::string>{"one receiver"}));
  EXPECT_TRUE(s.log.contains("routine 'later' not started: 'receiver' is inactive"));

  // A plain method that switches the target on lets the next call start its routine.
  heard().clear();
  // Empties the list so that the second body sets off only the two new calls.
  s.trigger->calls.clear();
  eng::GameObject* sleeper = s.rt.createObject("sleeper");
  sleeper->addComponent<CallSink>();
  sleeper->setActive(false);
  s.call(sleeper, "wake");
  s.call(sleeper, "later");
  s.enter("second", "Player");
  EXPECT_TRUE(sleeper->activeSelf());
  EXPECT_EQ(heard(), (std::vector<std::string>{"later sleeper"}));
  // The count is still 1 because the routine is suspended in its wait.
  EXPECT_EQ(sleeper->getComponent<CallSink>()->routineCount("later"), 1);
}

TEST(TriggerCall, AGoneTargetIsSkippedAMissingMethodIsAnErrorAndNoTargetMeansItself) {
  TriggerScene s;
  eng::GameObject* doomed = s.rt.createObject("doomed");
  doomed->addComponent<CallSink>();
  // Added while the object exists, so the call counts as having a target, and its loss later is
  // noticed.
  s.call(doomed, "one");
  s.call(s.receiver, "absent");
  s.call(nullptr, "two");  // the trigger's own object
  s.zone->addComponent<CallSink>();
  eng::destroy(doomed);
  // Lets the removal take effect before the body enters.
  s.step();
  s.enter("hero", "Player");
  // The two calls before it fail, one for a gone target and one for a missing method, and the last
  // is still made.
  EXPECT_EQ(heard(), (std::vector<std::string>{"two zone"}));
  EXPECT_TRUE(s.log.contains("the target of 'one' is gone"));
  EXPECT_TRUE(s.log.contains("TriggerCall: no component of 'receiver' has 'absent'"));

  // Switched off, it is silent.
  heard().clear();
  s.trigger->setEnabled(false);
  s.enter("again", "Player");
  EXPECT_TRUE(heard().empty());
}

TEST(TriggerCall, SceneDataBindsTheCalls) {
  testutil::TempAssets assets;
  // The target is written as a path and lies under an inactive object, so it has to be found even
  // though "sala" is switched off. The second call names no target and must come out with
  // hasTarget false.
  assets.write("scenes/sala.json", R"({"objects": [
    {"name": "sala", "active": false, "children": [{"name": "controle", "components": [{"type": "CallSink"}]}]},
    {"name": "entrada", "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [4, 4]}},
      {"type": "TriggerCall", "fields": {"calls": [
        {"target": "sala/controle", "method": "one"}, {"method": "two"}]}}]}]})");
  assets.write("scenes/ruim.json", R"({"objects": [{"name": "entrada", "components": [
      {"type": "TriggerCall", "fields": {"calls": [{"target": "sala", "metodo": "one"}]}}]}]})");
  eng::Runtime rt;
  eng::LogCapture log;
  auto& scenes = rt.system<eng::SceneManager>();
  scenes.setBuildList({"sala", "ruim"});
  ASSERT_TRUE(scenes.loadSceneNow("sala"));
  auto* t = rt.find("entrada")->getComponent<eng::TriggerCall>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tag, "Player") << "the player is who enters, unless scene data says otherwise";
  ASSERT_EQ(t->calls.size(), 2u);
  EXPECT_EQ(t->calls[0].method, "one");
  ASSERT_TRUE(t->calls[0].target);
  EXPECT_EQ(t->calls[0].target->name, "controle");
  EXPECT_FALSE(t->calls[1].hasTarget);

  // A misspelt member makes the whole load fail, rather than leaving a call without its method.
  EXPECT_FALSE(scenes.loadSceneNow("ruim"));
  EXPECT_TRUE(log.contains("unknown member 'metodo' of a call"));
}

}  // namespace
