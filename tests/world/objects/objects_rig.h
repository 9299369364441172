#pragma once
// The world-object tests' room: the level-mechanics room (a player that only holds
// data, a game controller in free play, an audio controller with an effect table) with
// the camera shake on "shake_att", the player's two coin templates and a floor, plus
// scripted random sources and a stand-in for whatever receives the objects' messages.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/world/mechanics/mechanics_rig.h"
#include "world/camera/CameraShake.h"

namespace objects_test {

using mechanics_test::dormant;
using mechanics_test::kFrame;

constexpr int kHitLayer = 9;
constexpr int kLampBreakerLayer = 20;
constexpr int kBrokenLayer = 12;

// Values taken from a list, in order; every request is recorded.
template <class T>
struct Scripted {
  std::deque<T> values;
  std::vector<std::pair<T, T>> asked;
  std::function<T(T, T)> source() {
    return [this](T lo, T hi) {
      asked.emplace_back(lo, hi);
      EXPECT_FALSE(values.empty()) << "an unscripted roll in [" << lo << ", " << hi << "]";
      if (values.empty()) return lo;
      const T v = values.front();
      values.pop_front();
      return v;
    };
  }
};

// Counts the messages an object receives.
class ObjectProbe : public eng::Behaviour {
  ENG_TYPE(ObjectProbe)
  int dropas = 0;
  int mensagens = 0;
  void dropa() { ++dropas; }
  void mensagemDoInimigo() { ++mensagens; }
};

struct ObjectsRig : mechanics_test::MechanicsRig {
  CameraShake* shake = nullptr;
  eng::GameObject* floor = nullptr;

  ObjectsRig() {
    shake = rt.createObject("shake_att")->addComponent<CameraShake>();
    pc->coins = {eng::Prefab::load("pickups/moeda"), eng::Prefab::load("pickups/moeda_prata")};
    floor = box("chao", {0, -1, 0}, {60, 1});
    floor->setLayer(1);
  }

  // A trigger collider on `layer`, tagged `tag`, at `at`.
  eng::Collider2D* hitter(const std::string& name, int layer, eng::Vec3 at, const std::string& tag = "Untagged") {
    eng::GameObject* go = rt.createObject(name);
    go->setLayer(layer);
    go->tag = tag;
    go->transform().setPosition(at);
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    return c;
  }
  // Live objects (not being removed) whose name starts with `prefix`.
  int live(const std::string& prefix) const {
    int n = 0;
    for (const auto& go : rt.objects())
      n += go->name.rfind(prefix, 0) == 0 && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  eng::GameObject* first(const std::string& prefix) const {
    for (const auto& go : rt.objects())
      if (go->name.rfind(prefix, 0) == 0 && !go->isBeingDestroyed() && !go->isTemplate()) return go.get();
    return nullptr;
  }
};

}  // namespace objects_test
