#pragma once
// A small physics scene for the tests: boxes and circles with or without bodies, a
// behaviour that writes down every contact it hears of, and frames of exactly one
// fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace phys_test {

// Writes each callback as "<kind> <other object's name>": enter / stay / exit for
// triggers, hit / touch / leave for collisions, enter3 / exit3 for 3D triggers.
class ContactLog : public eng::Behaviour {
  ENG_TYPE(ContactLog)
  std::vector<std::string> events;
  // The last collision seen, copied out.
  eng::Vec2 relativeVelocity;
  std::vector<eng::ContactPoint2D> contacts;
  eng::Rigidbody2D* otherBody = nullptr;

  void onTriggerEnter2D(eng::Collider2D& o) override { add("enter", o.gameObject()); }
  void onTriggerStay2D(eng::Collider2D& o) override { add("stay", o.gameObject()); }
  void onTriggerExit2D(eng::Collider2D& o) override { add("exit", o.gameObject()); }
  void onCollisionEnter2D(const eng::Collision2D& c) override { collision("hit", c); }
  void onCollisionStay2D(const eng::Collision2D& c) override { collision("touch", c); }
  void onCollisionExit2D(const eng::Collision2D& c) override { collision("leave", c); }
  void onTriggerEnter(eng::Collider3D& o) override { add("enter3", o.gameObject()); }
  void onTriggerExit(eng::Collider3D& o) override { add("exit3", o.gameObject()); }
  void onDestroy() override { gone = true; }

  // The events since the last call, then forgets them.
  std::vector<std::string> take() {
    auto out = std::move(events);
    events.clear();
    return out;
  }

 private:
  void add(const char* kind, eng::GameObject& other) {
    if (gone) ADD_FAILURE() << "contact " << kind << " delivered after removal";
    events.push_back(std::string(kind) + " " + other.name);
  }
  bool gone = false;
  void collision(const char* kind, const eng::Collision2D& c) {
    add(kind, c.gameObject());
    relativeVelocity = c.relativeVelocity;
    contacts = c.contacts();
    otherBody = c.rigidbody;
  }
};

enum class Body { None, Dynamic, Kinematic, Static };

struct Scene {
  eng::Runtime rt;
  eng::PhysicsWorld& world = rt.system<eng::PhysicsWorld>();

  // One frame of 0.02 s: exactly one fixed step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.step(0.02f);
  }

  eng::GameObject* object(const std::string& name, eng::Vec2 pos, Body body = Body::None,
                          eng::GameObject* parent = nullptr) {
    eng::GameObject* go = rt.createObject(name, parent);
    if (parent) go->transform().setLocalPosition({pos.x, pos.y, 0});
    else go->transform().setPosition({pos.x, pos.y, 0});
    if (body != Body::None) {
      auto* rb = go->addComponent<eng::Rigidbody2D>();
      rb->setBodyType(body == Body::Dynamic     ? eng::RigidbodyType2D::Dynamic
                      : body == Body::Kinematic ? eng::RigidbodyType2D::Kinematic
                                                : eng::RigidbodyType2D::Static);
    }
    return go;
  }

  eng::GameObject* box(const std::string& name, eng::Vec2 pos, eng::Vec2 size = {1, 1}, Body body = Body::None,
                       bool trigger = false, eng::GameObject* parent = nullptr) {
    eng::GameObject* go = object(name, pos, body, parent);
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return go;
  }

  static ContactLog* log(eng::GameObject* go) {
    auto* l = go->getComponent<ContactLog>();
    return l ? l : go->addComponent<ContactLog>();
  }
  static eng::Rigidbody2D* body(eng::GameObject* go) { return go->getComponent<eng::Rigidbody2D>(); }
  static eng::Vec2 pos(eng::GameObject* go) { return go->transform().position().xy(); }
};

using Events = std::vector<std::string>;

}  // namespace phys_test
