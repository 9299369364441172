/*
 * Builds a small world in code for the player tests: a floor, a player with its colliders and
 * animator, and optionally a game controller and the probe points. The constructor does the
 * building, with the game controller first so that its instance is set before the PlayerController
 * is added. Tests then usually call settle() to wait until the player rests on the floor.
 * makeInteractable() and makeCoin() add objects whose PlayerMessageProbe records the calls it
 * gets, which tests can read back.
 */
#include "tests/player/player_rig.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "tests/dormant.h"

namespace player_test {

// The methods are registered under string names, so a rename in the class must keep the string
// that callers use.
ENG_REFLECT(PlayerMessageProbe) {
  r.method("interacao", &PlayerMessageProbe::interacao);
  r.method("frente", &PlayerMessageProbe::frente);
  r.method("tras", &PlayerMessageProbe::tras);
}

// Counts the call and, when asked to, switches the game to CUTSCENE from inside it, so the
// player's state changes while its own call is still running. Without a game controller it only
// counts.
void PlayerMessageProbe::frente() {
  ++frentes;
  if (holdsPlayerOnFrente && _GameController::instance) _GameController::instance->CurrentState = GameState::CUTSCENE;
}

namespace {
using testutil::dormant;
}  // namespace

_GameController* PlayerRig::makeGameController() {
  eng::GameObject* go = rt.createObject("_GameController");
  auto* c = dormant<_GameController>(go);
  c->CurrentState = GameState::GAMEPLAY;
  c->HpMin = 6;
  // Set by hand, since the tests and frente() reach the controller through this pointer.
  _GameController::instance = c;
  // The heart bar is a child of the game controller's object; the audio controller has
  // its own. Like the game controller here, they only need to be found.
  dormant<Hud>(rt.createObject("Hud", go));
  dormant<AudioController>(rt.createObject("_AudioController"));
  return c;
}

PlayerRig::PlayerRig(Options o) {
  script.attach();
  if (o.gameController) gc = makeGameController();

  floor = rt.createObject("floor");
  floor->setLayer(kGroundLayer);
  // A centre at -0.5 with height 1 puts the floor's top at y = 0. The player's box, also 1 high
  // and centred at 0.5, starts with its bottom edge exactly there.
  floor->transform().setPosition({0, -0.5f, -1.1f});
  floor->addComponent<eng::BoxCollider2D>()->setSize({40, 1});

  player = rt.createObject("player");
  player->tag = "Player";
  player->setLayer(kPlayerLayer);
  player->transform().setPosition({0, 0.5f, -1.1f});
  body = player->addComponent<eng::Rigidbody2D>();
  body->setMaterial({0, 0});
  body->setFreezeRotation(true);
  player->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 1});
  player->addComponent<eng::render::SpriteRenderer>()->sprite = "char/idle_0";
  anim = player->addComponent<eng::Animator>();
  anim->setController("player");
  pc = player->addComponent<PlayerController>();
  pc->speed = 3;
  pc->jumpFoce = 300;
  pc->wathIsGround = eng::LayerMask::of(kGroundLayer);
  pc->interacao = eng::LayerMask::of(kInteractableLayer);
  pc->PiscaNasCores = {{1, 1, 1, 1}, {1, 0, 0, 1}};
  // The hit colliders the player's clips switch, as the play scene has them.
  for (const char* hit : {"hitSoco", "hitEspada", "hitAr", "hitChute", "hitBalao", "hitCaixa"}) {
    eng::GameObject* go = rt.createObject(hit, player);
    go->setLayer(kPlayerAttackLayer);
    // With a width of 0.5 each box reaches from 0.3 to 0.8 ahead, just clear of the body, whose
    // edge is at 0.25.
    go->transform().setLocalPosition({0.55f, 0, 0});
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize({0.5f, 0.6f});
    c->setTrigger(true);
    // Here the collider is off and its object stays active; the parts below are the reverse, with
    // the whole object inactive.
    c->setEnabled(false);
  }
  // The shield collider and the grab hitbox that the clips switch on and off.
  for (const char* part : {"escudo_frente", "pegaNoBalao"}) {
    eng::GameObject* go = rt.createObject(part, player);
    go->transform().setLocalPosition({0.45f, 0, 0});
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize({0.3f, 1});
    c->setTrigger(true);
    go->setActive(false);
  }
  // Without this option groundCheck, vision, Balloon and balao are left as the controller has
  // them, for tests of a player lacking those points.
  if (o.probePoints) {
    eng::GameObject* feet = rt.createObject("groundCheck", player);
    // Half the body's height down, so the point lies on the bottom edge of the box and on the
    // floor's top when standing.
    feet->transform().setLocalPosition({0, -0.5f, 0});
    pc->groundCheck = &feet->transform();
    eng::GameObject* eye = rt.createObject("vision", player);
    eye->transform().setLocalPosition({0.35f, 0, 0});
    pc->vision = &eye->transform();
    eng::GameObject* holder = rt.createObject("Balloon", player);
    holder->transform().setLocalPosition({0, 0.8f, 0});
    pc->Balloon = &holder->transform();
    balao = rt.createObject("balao", holder);
    balao->addComponent<eng::Animator>()->setController("balao");
    balao->setActive(false);
    pc->balao = balao;
  }
}

PlayerMessageProbe* PlayerRig::makeInteractable(const std::string& tag) {
  eng::GameObject* go = rt.createObject("interactable");
  go->tag = tag;
  go->transform().setPosition({0.35f, 0.5f, -1.1f});
  auto* probe = go->addComponent<PlayerMessageProbe>();
  // The collider and the interactable layer are on this child, while the tag and the probe are on
  // the parent, so a hit on the sensor has to be traced to the parent to be counted. The collider
  // is a 3D one, unlike the coin's.
  eng::GameObject* sensor = rt.createObject("sensor", go);
  sensor->setLayer(kInteractableLayer);
  sensor->transform().setLocalPosition({0, 0.2f, 0});
  auto* box = sensor->addComponent<eng::BoxCollider>();
  box->setSize({0.3f, 0.2f, 1});
  box->setTrigger(true);
  return probe;
}

PlayerMessageProbe* PlayerRig::makeCoin() {
  eng::GameObject* go = rt.createObject("coin");
  go->tag = "coin";
  // Uses the player's x at the time of the call and the standing height, so the coin overlaps the
  // player at once; move the player first if it should lie elsewhere.
  go->transform().setPosition({player->transform().position().x, 0.5f, -1.1f});
  auto* c = go->addComponent<eng::CircleCollider2D>();
  c->setRadius(0.2f);
  c->setTrigger(true);
  return go->addComponent<PlayerMessageProbe>();
}

void PlayerRig::settle() {
  int still = 0;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    // Needs three frames in a row on the ground with almost no vertical speed; any other frame
    // sets the count back to zero, so a brief touch while landing doesn't pass as rest.
    still = pc->ground && std::fabs(vel().y) < 1e-3f ? still + 1 : 0;
    if (still == 3) return;
  }
  // Records the failure without stopping the test, so the checks after settle() still run.
  ADD_FAILURE() << "the player never came to rest on the floor";
}

}  // namespace player_test
