// Component look-ups by type and scene-wide searches, which the runtime serves from what
// it keeps per class, must answer as a walk over every object and component would.
#include <gtest/gtest.h>

#include "engine/anim/sprite_target.h"
#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

class Mark : public eng::Behaviour {
  ENG_TYPE(Mark)
 public:
  int id = 0;
};
// A kind of Mark without a type of its own: found as a Mark by its class.
class SubMark : public Mark {};
// Shares nothing with Mark but the Behaviour base, so a search for one must never return the
// other.
class Other : public eng::Behaviour {
  ENG_TYPE(Other)
};

// The first T in scene order by walking everything, as the searches promise.
template <class T>
T* walkFirst(eng::Runtime& rt, bool includeInactive) {
  // The order comes from the two nested lists: objects first, then the components of each. Whether
  // a component is enabled is not asked, so disabled ones count.
  for (const auto& go : rt.objects()) {
    if (go->isBeingDestroyed() || go->isTemplate() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (const auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
  }
  return nullptr;
}

}  // namespace

ENG_REFLECT(Mark) { r.field("id", &Mark::id); }
ENG_REFLECT(Other) {}

TEST(Lookups, ByTypeFindsBasesCrossCastsAndSubclasses) {
  eng::Runtime rt;
  auto* go = rt.createObject("a");
  // Put ahead of the sprite, so the look-ups below have to get past a component that doesn't
  // match.
  go->addComponent<Other>();
  auto* sprite = go->addComponent<eng::render::SpriteRenderer>();
  EXPECT_EQ(go->getComponent<eng::render::Renderer>(), sprite) << "by its base";
  // The static_cast shifts the pointer to the second base's part of the object. A look-up that
  // handed back the component's own address under another type would fail here.
  EXPECT_EQ(go->getComponent<eng::AnimatedSpriteTarget>(), static_cast<eng::AnimatedSpriteTarget*>(sprite))
      << "by a second base, at its own place in the object";
  EXPECT_EQ(go->getComponent<Mark>(), nullptr);
  const eng::GameObject* constGo = go;
  EXPECT_EQ(constGo->getComponent<const eng::render::Renderer>(), sprite);

  // A class without a type of its own is still told apart from its base's other kinds.
  auto* b = rt.createObject("b");
  // SubMark has only the ENG_TYPE inherited from Mark, so a type description is filled in by hand.
  // Its create function makes a SubMark, which is what makes the static_cast below valid.
  eng::TypeInfo subType;
  subType.name = "SubMarkForTest";
  subType.create = [] { return std::make_unique<SubMark>(); };
  auto* sub = static_cast<SubMark*>(b->addComponent(subType));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(b->getComponent<Mark>(), sub);
  EXPECT_EQ(b->getComponent<SubMark>(), sub);
  // Asked after b has already answered for SubMark: an answer kept per declared type instead of
  // per class would wrongly carry over to this plain Mark.
  auto* plain = rt.createObject("c")->addComponent<Mark>();
  EXPECT_EQ(plain->gameObject().getComponent<SubMark>(), nullptr) << "a plain Mark is no SubMark";
  // Both sub and plain are Marks, but only sub is a SubMark.
  EXPECT_EQ(rt.findObjectsOfType<Mark>().size(), 2u);
  EXPECT_EQ(rt.findObjectsOfType<SubMark>().size(), 1u);
}

TEST(Lookups, SceneSearchesKeepSceneOrderThroughChanges) {
  eng::Runtime rt;
  auto* first = rt.createObject("first");
  auto* second = rt.createObject("second");
  // The ids show the order of adding apart from scene order: the expected result is early, twin,
  // late, so ids 1, 3, 2.
  auto* late = second->addComponent<Mark>();  // added before the first object's
  late->id = 2;
  auto* early = first->addComponent<Mark>();
  early->id = 1;
  auto* twin = first->addComponent<Mark>();
  twin->id = 3;
  EXPECT_EQ(rt.findObjectOfType<Mark>(), early) << "objects in creation order, then components in order";
  auto all = rt.findObjectsOfType<Mark>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], early);
  EXPECT_EQ(all[1], twin);
  EXPECT_EQ(all[2], late);

  first->setActive(false);
  EXPECT_EQ(rt.findObjectOfType<Mark>(), late) << "inactive objects are skipped";
  EXPECT_EQ(rt.findObjectOfType<Mark>(true), early);
  first->setActive(true);
  early->setEnabled(false);
  EXPECT_EQ(rt.findObjectOfType<Mark>(), early) << "a disabled component is still found";

  eng::destroy(early);
  EXPECT_EQ(rt.findObjectOfType<Mark>(), early) << "until the end of the frame";
  rt.step(1.0f / 60);
  EXPECT_EQ(rt.findObjectOfType<Mark>(), twin);
  // Takes twin along with its object, leaving late as the only Mark.
  eng::destroy(first);
  rt.step(1.0f / 60);
  EXPECT_EQ(rt.findObjectOfType<Mark>(), late);
  auto* template_ = rt.createObject("template");
  // Marked as a template before the Mark is added. Once second is gone this is the only Mark left,
  // so even a search that includes inactive objects must come back empty.
  template_->setTemplate(true);
  template_->addComponent<Mark>();
  eng::destroy(second);
  rt.step(1.0f / 60);
  EXPECT_EQ(rt.findObjectOfType<Mark>(true), nullptr) << "templates are never found";
  EXPECT_TRUE(rt.findObjectsOfType<Mark>(true).empty());
}

TEST(Lookups, SearchesMatchAWalkOverEverything) {
  eng::Runtime rt;
  // A fixed seed gives the same run each time, so the round number in a failure message is enough
  // to reach the same state again.
  eng::Random::setSeed(5);
  // Held as Refs because removing a parent also takes its children, and those may be in this list
  // too.
  std::vector<eng::Ref<eng::GameObject>> objects;
  // The upper bound is exclusive, so the index stays in range, but the list must not be empty; the
  // callers check that first.
  auto pick = [&] { return objects[static_cast<size_t>(eng::Random::range(0, static_cast<int>(objects.size())))].get(); };
  for (int round = 0; round < 400; ++round) {
    // Rolls 0 to 3 create an object, 4 and 5 add a Mark, 6 adds an Other, 7 flips the active flag,
    // 8 removes an object and 9 removes a Mark if there is one.
    const int roll = eng::Random::range(0, 10);
    if (roll < 4 || objects.empty()) {
      eng::GameObject* parent = objects.empty() || eng::Random::range(0, 2) == 0 ? nullptr : pick();
      objects.push_back(rt.createObject("o", parent));
    } else {
      eng::GameObject* go = pick();
      if (!go) continue;
      if (roll < 6) go->addComponent<Mark>();
      else if (roll < 7) go->addComponent<Other>();
      else if (roll < 8) go->setActive(!go->activeSelf());
      else if (roll < 9) eng::destroy(go);
      else if (auto* m = go->getComponent<Mark>()) eng::destroy(m);
    }
    // Stepping only every seventh round leaves removals pending for several rounds, so the
    // searches are compared both before and after they are carried out.
    if (round % 7 == 0) rt.step(1.0f / 60);
    // Must follow the step, which is where the Refs go empty; otherwise pick could return null.
    std::erase_if(objects, [](const eng::Ref<eng::GameObject>& g) { return !g; });
    for (bool inactive : {false, true}) {
      ASSERT_EQ(rt.findObjectOfType<Mark>(inactive), walkFirst<Mark>(rt, inactive)) << "round " << round;
      ASSERT_EQ(rt.findObjectOfType<Other>(inactive), walkFirst<Other>(rt, inactive)) << "round " << round;
    }
  }
}
