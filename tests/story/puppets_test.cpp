// The story scenes' puppets: clips played on armatures by animation events, and the
// guard removed when the player's zone probe walks in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/physics/physics3d.h"
#include "story/cutsceneAnimation.h"
#include "story/destroiAoColidor.h"
#include "story/orcVCguarda.h"

namespace {

// Runs the puppet behaviours on a fresh runtime and checks the armature state, scene objects and
// log lines they leave behind. Clip methods are reached by name through sendMessage or called
// directly, and the armatures are then asked what they play. The guard's removal is tested once
// through stepped physics and once by calling the trigger handler by hand.
struct PuppetRig : testing::Test {
  eng::Runtime rt;
  eng::LogCapture log;

  eng::Armature* armature(const std::string& name) {
    auto* a = rt.createObject(name)->addComponent<eng::Armature>();
    for (const char* clip : {"att1_mob", "idle_mob", "fall", "walk", "dance"}) a->addClip({clip, 1.0f, false, {}});
    return a;
  }
  // Whether the clip is still playing well after its length (looping) or has ended.
  static bool loops(eng::Armature* a) {
    // 2.5 s is two and a half lengths of the 1 s clips, so a one-shot has ended while a looping
    // clip is in its third pass. This moves the armature's time on, so the callers look at
    // isPlaying and currentClip first.
    a->update(2.5f);
    return a->isPlaying() && !a->isCompleted();
  }
};

TEST_F(PuppetRig, OrcAndGuardsPlayTheirClips) {
  std::vector<eng::Armature*> a = {armature("orc"), armature("guard1"), armature("guard2")};
  auto* p = rt.createObject("scene")->addComponent<orcVCguarda>();
  // The order of this list gives the indices in the table below: orc 0, guards 1 and 2.
  for (auto* x : a) p->armatureComponent.emplace_back(x);
  struct Case {
    const char* method;
    size_t armature;
    const char* clip;
    bool looping;
  };
  const Case cases[] = {{"orcatt", 0, "att1_mob", false},      {"orcidle", 0, "idle_mob", true},
                        {"guardacaindo", 1, "fall", true},     {"guardacorrendo", 1, "walk", true},
                        {"guardacaind2", 2, "fall", true},     {"guardacorrend2", 2, "walk", true}};
  for (const Case& c : cases) {
    // Without this stop, a looping clip from an earlier case, such as the orc's idle_mob, would
    // still be playing and break the check that just one armature moves.
    for (auto* x : a) x->stop();
    ASSERT_TRUE(p->gameObject().sendMessage(c.method)) << c.method;
    for (size_t i = 0; i < a.size(); ++i)
      EXPECT_EQ(a[i]->isPlaying(), i == c.armature) << c.method << " on armature " << i;
    EXPECT_EQ(a[c.armature]->currentClip(), c.clip) << c.method;
    EXPECT_EQ(loops(a[c.armature]), c.looping) << c.method;
  }
}

TEST_F(PuppetRig, AMissingGuardWarnsOnce) {
  auto* p = rt.createObject("scene")->addComponent<orcVCguarda>();
  p->armatureComponent.emplace_back(armature("orc"));
  p->guardacaindo();
  // Only slot 0 is filled. Asking twice for slot 1 must log once, while slot 2 still gets a
  // warning of its own.
  p->guardacaindo();
  p->guardacaind2();
  EXPECT_EQ(log.count("no armature 1"), 1);
  EXPECT_EQ(log.count("no armature 2"), 1);
}

TEST_F(PuppetRig, CutsceneAnimationPlaysItsClipLoopingOnItsTurn) {
  auto* p = rt.createObject("prop")->addComponent<cutsceneAnimation>();
  eng::Armature* first = armature("a0");
  eng::Armature* second = armature("a1");
  p->armatureComponent = {first, second};
  p->turno = 1;
  p->AnimationName = "dance";
  ASSERT_TRUE(p->gameObject().sendMessage("toca"));
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(second->currentClip(), "dance");
  EXPECT_TRUE(loops(second));

  // With two armatures, 2 is one past the end and -1 lies before the start. Both must end in a
  // warning instead of an index, and the repeated call at 2 adds no second line.
  p->turno = 2;
  p->toca();
  p->toca();
  p->turno = -1;
  p->toca();
  EXPECT_EQ(log.count("no armature 2"), 1);
  EXPECT_EQ(log.count("no armature -1"), 1);
}

// The probe tagged "cantras" moving into the trigger removes the guard; anything else
// passing through does not.
TEST_F(PuppetRig, TheZoneProbeRemovesTheGuard) {
  auto* guard = rt.createObject("guarda");
  auto* zone = rt.createObject("zona");
  auto* box = zone->addComponent<eng::BoxCollider>();
  box->setTrigger(true);
  box->setSize({1, 4, 1});
  zone->addComponent<destroiAoColidor>()->obj = guard;
  auto mover = [&](const std::string& tag, float y) {
    auto* m = rt.createObject(tag);
    m->tag = tag;
    m->transform().setPosition({-3, y, 0});
    m->addComponent<eng::SphereCollider>();
    auto* rb = m->addComponent<eng::Rigidbody>();
    // Without gravity the mover keeps its height. Thirty steps of 0.02 s at speed 10 carry it 6
    // units, from x -3 to 3, right through the zone at the origin.
    rb->setUseGravity(false);
    rb->setVelocity({10, 0, 0});
  };
  mover("Player", 0);
  for (int i = 0; i < 30; ++i) rt.step(0.02f);
  EXPECT_TRUE(rt.find("guarda"));
  mover("cantras", 0);
  for (int i = 0; i < 30; ++i) rt.step(0.02f);
  EXPECT_FALSE(rt.find("guarda"));
  EXPECT_EQ(log.count("destruiu o guarda"), 1);
}

TEST_F(PuppetRig, WithoutAGuardTheProbeOnlyWarns) {
  auto* zone = rt.createObject("zona");
  auto* box = zone->addComponent<eng::BoxCollider>();
  box->setTrigger(true);
  auto* d = zone->addComponent<destroiAoColidor>();
  auto* probe = rt.createObject("probe");
  probe->tag = "cantras";
  auto* c = probe->addComponent<eng::SphereCollider>();
  // The handler is called directly, so no physics step is needed. obj was left unset, and the
  // second call must not repeat the warning.
  d->onTriggerEnter(*c);
  d->onTriggerEnter(*c);
  EXPECT_EQ(log.count("no object to remove"), 1);
  EXPECT_EQ(log.count("destruiu o guarda"), 0);
}

}  // namespace
