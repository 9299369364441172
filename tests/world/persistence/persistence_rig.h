#pragma once
// The persistence tests' world: a game controller that only holds data, the
// achievement hooks, a player body (tagged "Player", no controller) and strikers on
// the player's attack layer, with frames of 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "platform/AchievementController.h"

namespace persistence_test {

constexpr int kAttackLayer = 9;
constexpr int kWallLayer = 10;

struct PersistenceRig {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  eng::GameObject* player = nullptr;

  PersistenceRig() {
    eng::GameObject* g = rt.createObject("_GameController");
    g->setActive(false);
    gc = g->addComponent<_GameController>();
    gc->setEnabled(false);
    g->setActive(true);
    gc->CurrentState = GameState::GAMEPLAY;
    _GameController::instance = gc;
    rt.createObject("AchievementController")->addComponent<AchievementController>();
    rt.system<eng::PhysicsWorld>().setGravity({0, 0});
    player = body("player", {-20, 0, -1.1f}, {0.5f, 1.5f}, false);
    player->tag = "Player";
  }

  // A dynamic body with one box collider.
  eng::GameObject* body(const char* name, eng::Vec3 at, eng::Vec2 size, bool trigger) {
    eng::GameObject* go = rt.createObject(name);
    go->transform().setPosition(at);
    auto* rb = go->addComponent<eng::Rigidbody2D>();
    rb->setGravityScale(0);
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return go;
  }
  // A blow: a trigger on the attack layer, placed at `at` at the next step.
  eng::GameObject* strike(eng::Vec3 at, const char* name = "hitSoco") {
    eng::GameObject* go = body(name, at, {0.5f, 0.6f}, true);
    go->setLayer(kAttackLayer);
    return go;
  }
  void frames(int n) { rt.stepFrames(n, 1.0f / 60.0f); }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  bool listed(const std::string& id) const { return std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end(); }
  int times(const std::string& id) const { return static_cast<int>(std::count(gc->persist.begin(), gc->persist.end(), id)); }
  int alive(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->leaving() ? 1 : 0;
    return n;
  }
};

}  // namespace persistence_test
