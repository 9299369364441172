/*
 * Turns the general hurt rig into the sorceress's arena and makes her and the blows that strike
 * her. The constructor moves the floor and the player and creates the named points first, because
 * she looks for them when she starts. makeBoss() then sets her life and rolls before her first
 * frame, and makeBlow() supplies colliders for tests to hand to her.
 */
#include "tests/enemies/mulherchefe/mulher_rig.h"

#include "engine/scene/prefab.h"
#include "platform/AchievementController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace mulher_test {

MulherRig::MulherRig() {
  // The box is 1 high, so its centre lies half a unit below the floor's top.
  floor->transform().setPosition({192, kFloorTop - 0.5f, -1.1f});
  floor->getComponent<eng::BoxCollider2D>()->setSize({24, 1});
  player->transform().setPosition({193.5f, kFloorTop + 0.5f, -1.1f});
  arenaShake = rt.createObject("shake_att")->addComponent<CameraShake>();
  rt.createObject("AchievementController")->addComponent<AchievementController>();
  const std::pair<const char*, eng::Vec3> points[] = {
      {"posi_pantera", {kPantera, 18.5f, -1.1f}},   {"posi_doublefx2", {192, kDouble2Y, -1.1f}},
      {"posi_pedrascai", {193.5f, kStonesY, -1.1f}}, {"posi_doublefx3", {192, kDouble3Y, -1.1f}},
      {"posi_teleportUP", {192, kTeleportUpY, -1.1f}}, {"posi_teleportAfasta", {192, 18.9f, -1.1f}},
  };
  for (const auto& [name, at] : points) rt.createObject(name)->transform().setPosition(at);
  gc->danoMinimoStatus = 1;
  gc->danoMaximoStatus = 10;
  settle();
}

void MulherRig::playerAt(float x) {
  player->transform().setPosition({x, kFloorTop + 0.5f, -1.1f});
  body->setVelocity({0, 0});
}

mulherchefe* MulherRig::makeBoss(float x, int life, bool quiet) {
  eng::Prefab* t = eng::Prefab::load("enemies/mulherchefe/mulher_chefe");
  if (!t) {
    ADD_FAILURE() << "no sorceress template";
    return nullptr;
  }
  auto* boss = eng::instantiate<mulherchefe>(*t, eng::Vec3{x, kFloorTop + 0.5f, -1.1f}, eng::Quat::identity());
  boss->vida = life;
  // Reads `nextRoll` at the moment of the roll, so a test can change it between hits.
  boss->randomRange = [this](int, int) { return nextRoll; };
  frames(1);
  // She needs the frame above to start, so her opening turn is already running and has to be
  // undone here.
  if (quiet) {
    boss->stopAllRoutines();
    boss->CurrentState = mulher::PARADO;
    boss->suave = false;
    boss->enyAnimation->play("idle");
    frames(1);
    boss->rb->setVelocity({0, 0});
  }
  return boss;
}

eng::Collider2D* MulherRig::makeBlow(const std::string& name, bool skill) {
  eng::GameObject* go = rt.createObject(name);
  go->setLayer(kPlayerAttackLayer);
  // Far from the arena, so no contact happens by itself.
  go->transform().setPosition({170, 30, -1.1f});
  auto* c = go->addComponent<eng::BoxCollider2D>();
  c->setTrigger(true);
  if (skill) go->addComponent<classeSkill>()->skill = true;
  return c;
}

}  // namespace mulher_test
