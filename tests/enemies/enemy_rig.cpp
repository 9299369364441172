/*
 * Builds a small game world for the enemy tests and delivers scripted blows inside it. The
 * constructor sets up the shared controllers, floor and player first, then fills in an inactive
 * enemy, lets the test adjust it, and only then activates it and runs two frames. A blow starts as
 * a collider from hitter(), and blow() passes it straight to the one receiver the rig holds.
 * strike() first queues the numbers the receiver will draw, so the roll list is shared between
 * blows and a value left unused goes to the next one.
 */
#include "tests/enemies/enemy_rig.h"

#include "engine/anim/animator_controller.h"
#include "engine/audio/clip_library.h"
#include "tests/dormant.h"

namespace enemy_test {

// Messages are sent by string, so these names are the link to the counters. Renaming a method must
// leave its string as the sender writes it.
ENG_REFLECT(EnemyProbe) {
  r.method("dropa", &EnemyProbe::dropa);
  r.method("golpeado", &EnemyProbe::golpeado);
  r.method("mensagemDoInimigo", &EnemyProbe::mensagemDoInimigo);
}

namespace {
// No state has a transition, so a trigger alone never changes the state. A test that finds "death"
// as the current state knows it was played directly.
constexpr const char* kEnemyController = R"({
  "parameters": [
    { "name": "ground", "type": "bool" }, { "name": "velocity", "type": "float" },
    { "name": "grabactive", "type": "bool" },
    { "name": "hit1", "type": "trigger" }, { "name": "hit2", "type": "trigger" },
    { "name": "defende", "type": "trigger" }, { "name": "knockdown", "type": "trigger" },
    { "name": "hitdown", "type": "trigger" }, { "name": "grab", "type": "trigger" },
    { "name": "balaoleave", "type": "trigger" }, { "name": "up", "type": "trigger" },
    { "name": "death", "type": "trigger" }, { "name": "atacar", "type": "trigger" } ],
  "states": [ { "name": "idle" }, { "name": "hit1_mob" }, { "name": "hit2_mob" }, { "name": "grab_mob" },
              { "name": "voa" }, { "name": "death" }, { "name": "extra_a" }, { "name": "extra_b" } ],
  "defaultState": "idle" })";

using testutil::dormant;
}  // namespace

EnemyRig::EnemyRig(Kind kind, const std::function<void(EnemyRig&)>& configure) {
  AudioController::volumeMaximoFX = 0.8f;
  rt.createObject("AchievementController")->addComponent<AchievementController>();
  shake = rt.createObject("shake_att")->addComponent<CameraShake>();

  gc = dormant<_GameController>(rt.createObject("_GameController"));
  // The instance is static and outlives a rig, so each new rig has to point it at its own
  // controller.
  _GameController::instance = gc;
  gc->CurrentState = GameState::GAMEPLAY;
  gc->HpMin = gc->HpMax = 6;
  gc->XpMax = 100;
  gc->danoMinimoStatus = 5;
  gc->danoMaximoStatus = 10;

  eng::GameObject* a = rt.createObject("_AudioController");
  audio = dormant<AudioController>(a);
  audio->sFX = rt.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
  // Each entry carries its own index, so a clip name in a test tells which slot was played.
  for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));

  eng::GameObject* floor = rt.createObject("floor");
  floor->setLayer(kGroundLayer);
  // The box is 1 high and centred at -0.5, so the floor's top lies at 0. An enemy 1.2 high at 0.6
  // stands exactly on it.
  floor->transform().setPosition({0, -0.5f, -1.1f});
  floor->addComponent<eng::BoxCollider2D>()->setSize({40, 1});

  player = rt.createObject("player");
  player->tag = "Player";
  player->transform().setPosition({-3, 0.7f, -1.1f});
  playerAnim = player->addComponent<eng::Animator>();
  playerAnim->setController("player");
  pc = dormant<PlayerController>(player);
  PlayerController::instance = pc;
  pc->playeranimation = playerAnim;
  pc->sFX2 = rt.createObject("sfx2", player)->addComponent<eng::audio::AudioSource>();
  pc->FxHitEspada = "espada";
  pc->FxHitSoco1 = "soco1";
  pc->FxHitSoco2 = "soco2";
  hand = rt.createObject("BalaoPosition", player);
  hand->transform().setLocalPosition({0.6f, -0.1f, 0});  // the enemy is held at its standing height
  pc->BalaoPosition = &hand->transform();
  // This value is static, so one left by an earlier test would carry over without the reset.
  PlayerController::hitbalao = 0;

  enemy = rt.createObject(kind == Kind::Ground ? "orc" : "morcego");
  // Kept inactive while components and fields are added, so that nothing wakes half configured.
  enemy->setActive(false);
  enemy->tag = "inimigo";
  enemy->setLayer(kEnemyLayer);
  enemy->transform().setPosition({0, 0.6f, -1.1f});
  sprite = enemy->addComponent<eng::render::SpriteRenderer>();
  sprite->sprite = "mob/idle_0";
  body = enemy->addComponent<eng::Rigidbody2D>();
  body->setFreezeRotation(true);
  body->setMass(30);
  enemy->addComponent<eng::BoxCollider2D>()->setSize({0.8f, 1.2f});
  anim = enemy->addComponent<eng::Animator>();
  anim->setController(eng::AnimatorController::fromJson(kEnemyController, "enemy_test"));
  probe = enemy->addComponent<EnemyProbe>();

  auto point = [&](const char* name, eng::Vec3 at) {
    eng::GameObject* go = rt.createObject(name, enemy);
    go->transform().setLocalPosition(at);
    return &go->transform();
  };
  if (kind == Kind::Ground) {
    dmg = enemy->addComponent<EnemyDamage>();
    dmg->MaximumLife = 20;
    // 0.6 - 0.8 = -0.2, which puts the probe point inside the floor when the enemy stands on it.
    dmg->groundCheck = point("groundCheck", {0, -0.8f, 0});
    dmg->HitEffect = point("HitEffect", {0, 0.2f, 0});
    dmg->textPosition = point("textPosition", {0, 1, 0});
    dmg->wathIsGround = eng::LayerMask::of(kGroundLayer);
    dmg->enemyColor = {kNormal, kFlash};
    dmg->sRender = sprite;
    dmg->effectDamage = eng::Prefab::load("enemies/effectDamage");
    dmg->danoTxt = eng::Prefab::load("enemies/danoTxt");
    dmg->xpPrefab = eng::Prefab::load("enemies/xpPrefab");
    dmg->somobj = eng::Prefab::load("enemies/somobj");
    dmg->sFX = enemy->addComponent<eng::audio::AudioSource>();
    dmg->FxDeath = "death";
    dmg->Fxattack = "hit";
    dmg->Fxprojetil = "magic";
    // The callback keeps a pointer to this rig's list, so the rig must stay where it was built.
    dmg->randomRange = rolls.source();
    dmg->randomTime = times.source();
  } else {
    // A kinematic body ignores gravity, so the flier stays at its starting height.
    body->setBodyType(eng::RigidbodyType2D::Kinematic);
    flier = enemy->addComponent<EnemyDamageVoador>();
    flier->MaximumLife = 20;
    flier->enemyColor = {kNormal, kFlash};
    flier->effectDamage = eng::Prefab::load("enemies/effectDamage");
    flier->danoTxt = eng::Prefab::load("enemies/danoTxt");
    flier->xpPrefab = eng::Prefab::load("enemies/xpPrefab");
    flier->somobj = eng::Prefab::load("enemies/somobj");
    flier->FxDeath = "death";
    flier->FxHitEspada = "espada_morcego";
    flier->AnimationDeath = "death";
    flier->randomRange = rolls.source();
  }
  // Runs after the defaults, so a test can override any of them before activation.
  if (configure) configure(*this);
  enemy->setActive(true);
  frames(2);  // starts, and the enemy settles on the floor
}

eng::Collider2D* EnemyRig::hitter(const std::string& tag, int skill) {
  eng::GameObject* root = rt.createObject("arremesso");
  root->addComponent<EnemyProbe>();
  // Far above the fight, so no physics contact happens by chance. blow() needs no overlap.
  root->transform().setPosition({0, 50, -1.1f});
  eng::GameObject* go = rt.createObject("golpe_" + tag, root);
  go->tag = tag;
  go->setLayer(kHitLayer);
  auto* c = go->addComponent<eng::BoxCollider2D>();
  c->setSize({0.6f, 0.6f});
  c->setTrigger(true);
  // The default -1 adds no record. 0 adds one with the flag off and a factor of 1, and 2 adds one
  // with the flag on and a factor of 2.
  if (skill >= 0) {
    auto* s = go->addComponent<classeSkill>();
    s->skill = skill > 0;
    s->danoExtra = skill > 0 ? skill : 1;
  }
  return c;
}

void EnemyRig::blow(eng::Collider2D* h) {
  if (dmg) dmg->onTriggerEnter2D(*h);
  else flier->onTriggerEnter2D(*h);
}

void EnemyRig::strike(eng::Collider2D* h, int damage, int blockRoll) {
  const std::string& tag = h->gameObject().tag;
  const bool ordinary = tag == "playerHitsoco" || tag == "playerHitespada" || tag == "playerSoco" || tag == "hitbalao";
  // Values are taken from the front, so the block roll must go in before the damage. A strike of 5
  // on the ground enemy queues 99, 5, and on the flier just 5.
  if (dmg && ordinary) rolls.values.push_back(blockRoll);
  rolls.values.push_back(damage);
  blow(h);
}

int EnemyRig::count(const std::string& name) const {
  int n = 0;
  // Prefab templates and objects awaiting removal can still be in the runtime's list, so both are
  // left out.
  for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
  return n;
}

eng::GameObject* EnemyRig::live(const std::string& name) const {
  // Returns the first match or null. The runtime keeps ownership, so the pointer is good only
  // while the object lives.
  for (const auto& go : rt.objects())
    if (go->name == name && !go->isBeingDestroyed() && !go->isTemplate()) return go.get();
  return nullptr;
}

}  // namespace enemy_test
