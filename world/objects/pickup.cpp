/*
 * Ties a box to the player by changing both sides together: getpickup sets the box's body,
 * collider and parent along with the player's slot, pose and speed loss. release() undoes all of
 * that except the pose, which outpickup and atira reset themselves. The carry messages pass
 * heeds() first, and that is what lets the code behind it use PlayerController unchecked. The hint
 * and the breaking message skip that gate, so they work without a player.
 */
#include "world/objects/pickup.h"

#include <algorithm>

#include "core/_GameController.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"
#include "world/objects/luminarias.h"

namespace {
constexpr int kCarriedClass = 1;
constexpr const char* kCarrierName = "player";
constexpr const char* kBalloonObject = "Balloon_0";
constexpr float kCarrySpeedLoss = 0.5f;  // taken off the player's run speed
constexpr float kInFront = 0.1f;         // put down this far in front of the player's plane
constexpr float kThrowSideways = 12200.0f;
constexpr float kThrowUp = 3000.0f;
constexpr double kThrowHit = 0.5;  // the hit collider's time on
constexpr int kBrokenLayer = 12;
constexpr const char* kFrontLayer = "frente";
constexpr const char* kBackLayer = "Default";
}  // namespace

ENG_REFLECT(pickup) {
  r.field("classe", &pickup::classe);
  r.field("x", &pickup::x);
  r.field("hitColisor", &pickup::hitColisor);
  r.field("hitEffect", &pickup::hitEffect);
  r.field("objAnimation", &pickup::objAnimation);
  r.field("luminarias", &pickup::luminarias);
  r.field("BalaoAnimationName", &pickup::BalaoAnimationName);
  r.field("BalaoAnimation", &pickup::BalaoAnimation);
  r.field("UPGround", &pickup::UPGround);
  r.field("layerGround", &pickup::layerGround);
  r.field("rayUPground", &pickup::rayUPground);
  r.method("interacao", &pickup::interacao);
  r.method("getpickup", &pickup::getpickup);
  r.method("fire", &pickup::fire);
  r.method("atira", &pickup::atira);
  r.method("outpickup", &pickup::outpickup);
  r.method("mensagemDoInimigo", &pickup::mensagemDoInimigo);
}

void pickup::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  // The first among its children (the box's own object is no child of itself).
  for (eng::GameObject* c : gameObject().children()) {
    // A reference that is already set is kept; the search fills only an empty one, and the first
    // child that yields a match wins.
    if (!objAnimation) objAnimation = c->getComponentInChildren<eng::Animator>(true);
    if (!luminarias) luminarias = c->getComponentInChildren<::luminarias>(true);
  }
  if (!luminarias) warn("no breakable (luminarias) among its children; it never breaks");
  if (!hitColisor) warn("no hit collider (hitColisor); a throw hits nothing");
}

// Decided by parentage, not by the player's slotEquipado: a box that could not be parented in
// getpickup counts as not carried, and its ceiling probe does not run.
bool pickup::carried() const {
  const eng::GameObject* root = const_cast<pickup*>(this)->gameObject().root();
  return root && root != &gameObject() && root->name == kCarrierName;
}

void pickup::update() {
  if (!carried()) return;
  const eng::Vec3 at = transform().position();
  const eng::RaycastHit2D hit = eng::Physics2D::raycast(at.xy(), {0, 1}, rayUPground, layerGround.value);
  // Refreshed only while carried, so after a throw or a drop it keeps its last value.
  UPGround = static_cast<bool>(hit);
  if (!UPGround || !PlayerController) return;
  // Only upward speed is cancelled; a falling player keeps falling, and sideways motion is not
  // touched.
  if (eng::Rigidbody2D* rb = PlayerController->playerRb.get(); rb && rb->velocity().y > 0) rb->setVelocityY(0);
}

// ---- messages ----

void pickup::interacao() {
  if (!BalaoAnimation) {
    if (eng::GameObject* b = eng::rt().find(kBalloonObject)) BalaoAnimation = b->getComponent<eng::Animator>();
    if (!BalaoAnimation) return warn("no hint balloon \"Balloon_0\" with an animator");
  }
  // Repeated messages leave a balloon that already shows this state alone instead of playing it
  // again.
  if (!BalaoAnimation->isCurrentState(BalaoAnimationName)) BalaoAnimation->play(BalaoAnimationName);
}

void pickup::getpickup() {
  if (!heeds("getpickup")) return;
  ::PlayerController& p = *PlayerController;
  const eng::Vec3 s = transform().localScale();
  transform().setLocalScale({::PlayerController::x, s.y, s.z});
  if (eng::BoxCollider2D* c = box()) c->setEnabled(false);
  // A kinematic body ignores gravity and forces, so physics does not pull the box away from the
  // hand. release() must turn this back before a throw can push it.
  if (eng::Rigidbody2D* b = body()) b->setKinematic(true);
  if (p.posicaoDaCaixa) transform().setPosition(p.posicaoDaCaixa->position());
  else warn("the player's carry point (posicaoDaCaixa); the box is taken where it lies");
  if (!p.gameObject().children().empty()) gameObject().setParent(p.gameObject().children().front());
  else warn("the player has no children to carry the box on; it stays on the ground");

  // The class number doubles as the pose value; past heeds() it can only be 1, and 0 means
  // empty-handed again.
  p.posedecombate = static_cast<float>(classe);
  if (p.playeranimation) p.playeranimation->setTrigger("pickup");
  p.slotEquipado = &gameObject();
  p.boxspeed = kCarrySpeedLoss;
  if (::_GameController* gc = _GameController.get()) {
    auto& list = gc->ObjetosTemporarios;
    // Drops every entry that points to this box, so duplicates go too; release() appends one
    // again.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const eng::Ref<eng::GameObject>& o) {
                 return o.get() == &gameObject();
               }),
               list.end());
  }
}

void pickup::fire() {
  if (!heeds("fire")) return;
  // Only starts the clip. The box stays in hand until "atira" arrives.
  if (PlayerController->playeranimation) PlayerController->playeranimation->setTrigger("attackbox");
}

eng::Routine pickup::atira() {
  if (!heeds("atira")) co_return;
  ::PlayerController& p = *PlayerController;
  x = ::PlayerController::x;
  // Must come before the push, because a force on a body that is still kinematic does nothing.
  release();
  // Clears the vertical speed so that the upward push starts from rest and the arc does not depend
  // on how the body was moving.
  if (eng::Rigidbody2D* b = body()) b->setVelocityY(0);
  if (hitColisor) hitColisor->setActive(true);
  // With mirror false the push is (12200, 3000); with mirror true it is (-12200, 3000).
  if (eng::Rigidbody2D* b = body()) b->addForce({p.mirror ? -kThrowSideways : kThrowSideways, kThrowUp});
  p.posedecombate = 0;
  co_await eng::wait(kThrowHit);
  // Tested again because half a second has passed since the first check. If the box broke in
  // flight, mensagemDoInimigo has already switched the collider off and this leaves it off.
  if (hitColisor) hitColisor->setActive(false);
}

void pickup::outpickup() {
  if (!heeds("outpickup")) return;
  release();
  PlayerController->posedecombate = 0;
}

void pickup::mensagemDoInimigo() {
  if (hitColisor) hitColisor->setActive(false);
  gameObject().setLayer(kBrokenLayer);
  if (eng::Rigidbody2D* b = body()) b->setVelocity({0, 0});
  if (luminarias) luminarias->destroiluminaria();
}

// ---- helpers ----

bool pickup::heeds(const char* message) {
  // The class is tested first, so a box of another class ignores the message silently; the warning
  // is kept for a class 1 box that has no player.
  if (classe != kCarriedClass) return false;
  if (PlayerController) return true;
  warn(eng::str("no player; \"", message, "\" is ignored"));
  return false;
}

void pickup::release() {
  ::PlayerController& p = *PlayerController;
  if (eng::BoxCollider2D* c = box()) c->setEnabled(true);
  if (eng::Rigidbody2D* b = body()) b->setKinematic(false);
  // Unparented before the position is read and written, so the depth set below belongs to a free
  // box. A player at z 0 puts it at -0.1.
  gameObject().setParent(nullptr);
  eng::Vec3 at = transform().position();
  at.z = p.transform().position().z - kInFront;
  transform().setPosition(at);
  p.slotEquipado.reset();
  p.boxspeed = 0;
  if (::_GameController* gc = _GameController.get()) gc->ObjetosTemporarios.emplace_back(&gameObject());
  setPlayerLayer();
}

void pickup::setPlayerLayer() {
  auto* sprite = gameObject().getComponentInChildren<eng::render::SpriteRenderer>(true);
  if (!sprite) return;
  const auto* own = PlayerController->sRender.get();
  if (!own) own = PlayerController->gameObject().getComponent<eng::render::SpriteRenderer>();
  // Whatever is not "frente" becomes "Default", including a player without a sprite renderer.
  sprite->sortingLayerName = own && own->sortingLayerName == kFrontLayer ? kFrontLayer : kBackLayer;
}

eng::BoxCollider2D* pickup::box() const { return gameObject().getComponent<eng::BoxCollider2D>(); }
eng::Rigidbody2D* pickup::body() const { return gameObject().getComponent<eng::Rigidbody2D>(); }

void pickup::warn(const std::string& what) const {
  eng::warnOnce(eng::str("pickup:", gameObject().serial(), ":", what),
                eng::str("pickup on '", gameObject().name, "': ", what));
}
