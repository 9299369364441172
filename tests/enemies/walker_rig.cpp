/*
 * Builds the whole test world in one constructor, in an order that matters. The game controller
 * and the player come first and are stored in their static instances, then the colliders of the
 * room, then the enemy. The enemy stays inactive while its components, child points and spell
 * source are attached and while the test's own settings are applied. Activating it is the last
 * step, so its components wake with every reference in place.
 */
#include "tests/enemies/walker_rig.h"

#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "tests/dormant.h"

namespace walker_test {

ENG_REFLECT(ShotProbe) { r.method("espelha", &ShotProbe::espelha); }

namespace {
// The names must match the parameters the enemy's scripts set, since the animator answers an
// undeclared one with a warning.
constexpr const char* kController = R"({
  "parameters": [
    { "name": "idanimation", "type": "int" }, { "name": "tipoataque", "type": "float" },
    { "name": "atacar", "type": "trigger" },
    { "name": "ground", "type": "bool" }, { "name": "velocity", "type": "float" },
    { "name": "grabactive", "type": "bool" } ],
  "states": [ { "name": "idle" } ],
  "defaultState": "idle" })";

using testutil::dormant;

// The position is the centre of the box: the platform at y -0.5 with height 1 has its top at 0.
eng::GameObject* box(eng::Runtime& rt, const char* name, int layer, eng::Vec2 centre, eng::Vec2 size) {
  eng::GameObject* go = rt.createObject(name);
  go->setLayer(layer);
  go->transform().setPosition({centre.x, centre.y, 0});
  go->addComponent<eng::BoxCollider2D>()->setSize(size);
  return go;
}
}  // namespace

WalkerRig::WalkerRig(Kind kind, const Layout& layout, const std::function<void(WalkerRig&)>& configure) {
  gc = dormant<_GameController>(rt.createObject("_GameController"));
  _GameController::instance = gc;
  gc->CurrentState = GameState::GAMEPLAY;

  player = box(rt, "player", kPlayerLayer, layout.player.xy(), {0.6f, 1.4f});
  player->tag = "Player";
  pc = dormant<PlayerController>(player);
  PlayerController::instance = pc;

  const float width = layout.platformRight - layout.platformLeft;
  box(rt, "plataforma", kGroundLayer, {(layout.platformLeft + layout.platformRight) / 2, -0.5f}, {width, 1});
  if (layout.wall) box(rt, "parede", kWallLayer, {layout.wallX, 1.5f}, {0.5f, 3});

  enemy = rt.createObject("orc");
  // Inactive before any component is added, otherwise each would wake before its fields are filled
  // in.
  enemy->setActive(false);
  enemy->tag = "inimigo";
  enemy->setLayer(kEnemyLayer);
  // Half the box height is 0.6, so the enemy starts 0.01 above the platform and does not overlap
  // it.
  enemy->transform().setPosition({layout.enemyX, 0.61f, 0});
  body = enemy->addComponent<eng::Rigidbody2D>();
  body->setFreezeRotation(true);
  body->setMass(30);
  body->setMaterial({0.4f, 0});
  enemy->addComponent<eng::BoxCollider2D>()->setSize({0.8f, 1.2f});
  anim = enemy->addComponent<eng::Animator>();
  anim->setController(eng::AnimatorController::fromJson(kController, "walker_test"));

  dmg = enemy->addComponent<EnemyDamage>();
  dmg->MaximumLife = 5;
  dmg->HitEffect = point("HitEffect", {0, 0.2f, 0});
  dmg->groundCheck = point("groundCheck", {0, -0.8f, 0});
  dmg->wathIsGround = eng::LayerMask::of(kGroundLayer);
  dmg->sFX = enemy->addComponent<eng::audio::AudioSource>();
  dmg->Fxattack = "hit";
  dmg->Fxprojetil = "magic";

  // The pointer of the other kind stays null, so `configure` may only touch the one that was asked
  // for.
  if (kind == Kind::Walker) {
    ai = enemy->addComponent<InteligenciaArtificial>();
    ai->inimigoAnimation = anim;
    ai->visao = point("visao", {0, 0.2f, 0});
    ai->paredePosicao = point("parede", {0.3f, -0.2f, 0});
    ai->projetilPosition = point("arco", {0.5f, 0.1f, 0});
    // The source keeps a pointer to `spells` and reads `pick` at each call, so a test can change
    // `pick` later, but the rig must stay where it was built.
    ai->randomTime = spells.source();
  } else {
    patrol = enemy->addComponent<patrulha>();
    patrol->ObjRoot = enemy;
    patrol->ObjRB = body;
    patrol->inimigoAnimation = anim;
    patrol->paredePosicao = point("parede", {0.3f, -0.2f, 0});
    patrol->randomTime = spells.source();
  }
  if (configure) configure(*this);
  enemy->setActive(true);
}

eng::Transform* WalkerRig::point(const char* name, eng::Vec3 at) {
  eng::GameObject* go = rt.createObject(name, enemy);
  go->transform().setLocalPosition(at);
  return &go->transform();
}

}  // namespace walker_test
