/*
 * Builds the small arena the brute's tests share, on top of the player's room. The constructor
 * puts up two walls, then assembles the boss while it is inactive and switches it on once its
 * probes, masks and templates are assigned. Tests make a collider with hitter() and pass it to
 * touch(), then advance game time with until() and look at the result through count().
 */
#include "tests/enemies/chefe1_rig.h"

#include "engine/scene/prefab.h"
#include "world/camera/CameraShake.h"

namespace chefe1_test {

// Registers the method under its name, so a message sent by that name reaches the probe and is
// counted.
ENG_REFLECT(LampProbe) { r.method("destroiluminaria", &LampProbe::destroiluminaria); }

namespace {
eng::GameObject* wall(eng::Runtime& rt, const char* name, float x) {
  eng::GameObject* w = rt.createObject(name);
  w->tag = "Finish";
  w->setLayer(kWallLayer);
  w->transform().setPosition({x, 2, -1.1f});
  w->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 5});
  return w;
}
}  // namespace

BruteRig::BruteRig(float vida, float vidaMaxima) {
  player->transform().setPosition({-15, 0.5f, -1.1f});
  leftWall = wall(rt, "parede_esquerda", -kWallX);
  rightWall = wall(rt, "parede_direita", kWallX);

  boss = rt.createObject("chefe1");
  // Stays off until everything below is assigned, so the brute never wakes with a missing probe
  // point or template.
  boss->setActive(false);
  boss->setLayer(kEnemyLayer);
  boss->transform().setPosition({4, 0.75f, -1.1f});
  bossBody = boss->addComponent<eng::Rigidbody2D>();
  // Keeps the body upright, so the groundCheck child stays directly beneath it.
  bossBody->setFreezeRotation(true);
  bossBody->setMaterial({0, 0});
  boss->addComponent<eng::CapsuleCollider2D>()->setSize({1, 1.5f});
  // Reaches 0.15 past the capsule on each side (1.3 against 1 wide), so contacts register before
  // the solid bodies meet.
  auto* sensor = boss->addComponent<eng::BoxCollider2D>();
  sensor->setSize({1.3f, 1.4f});
  sensor->setTrigger(true);
  boss->addComponent<eng::Animator>()->setController("chefe1");
  boss->addComponent<CameraShake>();
  brute = boss->addComponent<chefe1>();
  brute->vida = vida;
  brute->vidaMaxima = vidaMaxima;
  eng::GameObject* feet = rt.createObject("groundCheck", boss);
  // Half the capsule's 1.5 height below the centre; with the boss at y = 0.75 this puts the probe
  // at y = 0.
  feet->transform().setLocalPosition({0, -0.75f, 0});
  brute->groundCheck = &feet->transform();
  eng::GameObject* eye = rt.createObject("visao", boss);
  eye->transform().setLocalPosition({0, 0, 0});
  brute->visao = &eye->transform();
  brute->wathIsGround = eng::LayerMask::of(player_test::kGroundLayer);
  brute->layerPlayer = eng::LayerMask::of(player_test::kPlayerLayer);
  brute->layerCasco = eng::LayerMask::of(kShellLayer);
  brute->pedra = eng::Prefab::load("enemies/chefe1/pedra");
  brute->casco = eng::Prefab::load("enemies/chefe1/casco");
  brute->FXdmage = eng::Prefab::load("enemies/effectDamage");
  brute->danoTxt = eng::Prefab::load("enemies/danoTxt");
  brute->ondas = eng::Prefab::load("enemies/effectDamage");
  boss->setActive(true);
  gc->danoMinimoStatus = 3;
  gc->danoMaximoStatus = 6;
}

eng::Collider2D* BruteRig::hitter(int layer, const std::string& tag) {
  eng::GameObject* go = rt.createObject("hitter");
  go->setLayer(layer);
  go->tag = tag;
  // At y = 30, far above the walls, so physics reports no contact of its own and the test alone
  // decides when the brute is touched.
  go->transform().setPosition({0, 30, -1.1f});
  go->addComponent<LampProbe>();
  auto* c = go->addComponent<eng::BoxCollider2D>();
  c->setTrigger(true);
  return c;
}

void BruteRig::until(double from, double seconds) {
  while (now() - from < seconds - 1e-6) frames(1);
}

// Leaves out objects already being destroyed, which can still be listed. The name must match in
// full, so copies are counted with their "(Clone)" ending.
int BruteRig::count(const std::string& name) const {
  int n = 0;
  for (const auto& o : rt.objects())
    if (o && o->name == name && !o->leaving()) ++n;
  return n;
}

}  // namespace chefe1_test
