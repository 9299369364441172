/*
 * Checks that sendMessage calls, by name, the methods that component classes register in their
 * ENG_REFLECT blocks, and returns whether a component received the message. The receivers keep
 * counters that the tests read back, and a Switcher placed among them turns the object off or asks
 * for its removal halfway through a delivery. Inactive objects and objects being removed take no
 * messages.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {
class Receiver : public eng::Behaviour {
  ENG_TYPE(Receiver)
  int hits = 0;
  float lastDamage = 0;
  // Reads 1 while the routine waits and 2 once it has resumed.
  int routineSteps = 0;
  void interacao() { ++hits; }
  void dano(float d) { lastDamage = d; }
  eng::Routine checa() {
    ++routineSteps;
    co_await eng::wait(0.1);
    ++routineSteps;
  }
  // Adds 10 rather than 1, so the total tells which method ran: one call of each gives 11. The
  // name also takes non-ASCII letters through the look-up.
  void açãoEspecial() { hits += 10; }
};
class Bystander : public eng::Behaviour {
  ENG_TYPE(Bystander)
};
// Switches its object off, or asks for its removal, when it gets "interacao".
class Switcher : public eng::Behaviour {
  ENG_TYPE(Switcher)
  bool remove = false;
  void interacao() {
    if (remove) eng::destroy(&gameObject());
    else gameObject().setActive(false);
  }
  // Sends to the object while it is leaving. This also runs when interacao itself switches the
  // object off; the nested send is then refused, so it doesn't call interacao again.
  void onDisable() override { sentWhileLeaving() = gameObject().sendMessage("interacao"); }
  // A static local, because the test reads the result after the component has been freed.
  static bool& sentWhileLeaving() {
    static bool b = true;
    return b;
  }
};
}  // namespace

ENG_REFLECT(Receiver) {
  r.method("interacao", &Receiver::interacao);
  r.method("dano", &Receiver::dano);
  r.method("checa", &Receiver::checa);
  r.method("açãoEspecial", &Receiver::açãoEspecial);
}
// Registers no methods, so messages pass this component by.
ENG_REFLECT(Bystander) {}
ENG_REFLECT(Switcher) { r.method("interacao", &Switcher::interacao); }

TEST(Messages, ReachEveryDeclaringComponentOfTheObjectOnly) {
  eng::Runtime rt;
  auto* go = rt.createObject("target");
  auto* a = go->addComponent<Receiver>();
  auto* b = go->addComponent<Receiver>();
  go->addComponent<Bystander>();
  auto* child = rt.createObject("child", go)->addComponent<Receiver>();
  // Disabling the component leaves its object active, and it is the object's state that decides
  // delivery.
  b->setEnabled(false);
  EXPECT_TRUE(go->sendMessage("interacao"));
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 1) << "disabled components receive messages";
  EXPECT_EQ(child->hits, 0) << "children do not";
  EXPECT_TRUE(go->sendMessage("açãoEspecial"));
  EXPECT_EQ(a->hits, 11);
}

TEST(Messages, ModesArgumentsRoutinesAndInactiveObjects) {
  eng::Runtime rt;
  auto* go = rt.createObject("target");
  auto* a = go->addComponent<Receiver>();
  {
    eng::LogCapture log;
    EXPECT_FALSE(go->sendMessage("missing"));
    EXPECT_EQ(log.entries().size(), 0u) << "optional receivers are silent";
    EXPECT_FALSE(go->sendMessage("missing", eng::SendMode::Required));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("missing") && log.contains("target"));
  }
  go->sendMessage("dano", std::any(2.5f));
  EXPECT_FLOAT_EQ(a->lastDamage, 2.5f);
  go->sendMessage("dano", std::any(3));  // an int passes as a number
  EXPECT_FLOAT_EQ(a->lastDamage, 3.0f);

  go->sendMessage("checa");
  EXPECT_EQ(a->routineSteps, 1) << "a routine's first step runs inside the message";
  // The frames have to outlast the 0.1 s wait; ten of 1/60 s make about 0.17 s.
  rt.stepFrames(10);
  EXPECT_EQ(a->routineSteps, 2);

  go->setActive(false);
  EXPECT_FALSE(go->sendMessage("interacao"));
  EXPECT_EQ(a->hits, 0);
}

TEST(Messages, ReachTheLaterReceiversAfterOneSwitchesTheObjectOffOrRemovesIt) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removal asked" : "switched off");
    eng::Runtime rt;
    auto* go = rt.createObject("target");
    auto* before = go->addComponent<Receiver>();
    // Sits between the two receivers, so the second is reached only if delivery goes on after the
    // object's state has changed.
    go->addComponent<Switcher>()->remove = remove;
    auto* after = go->addComponent<Receiver>();
    go->sendMessage("interacao");
    EXPECT_EQ(before->hits, 1);
    EXPECT_EQ(after->hits, 1) << "every declaring component, in order";
    // A requested removal leaves the object active until the frame ends, while switching off shows
    // at once; so the flag equals remove in both cases.
    EXPECT_EQ(go->activeSelf(), remove);
    rt.step(0.01f);
  }
}

TEST(Messages, AnObjectBeingRemovedReceivesNothing) {
  eng::Runtime rt;
  auto* go = rt.createObject("target");
  go->addComponent<Receiver>();
  go->addComponent<Switcher>();  // sends "interacao" to its object from onDisable
  // Preset to the opposite of the expected result, so that false proves onDisable ran and its send
  // was refused.
  Switcher::sentWhileLeaving() = true;
  rt.destroy(go);
  rt.flushRemovals();
  EXPECT_FALSE(Switcher::sentWhileLeaving()) << "no component received it";
}
