/*
 * Moves the player between two depth planes and keeps sprite layers, minimap page and colliders in
 * step with the plane. A walk begins as a routine that raises a static flag and changes the
 * rendering after a short wait. Meanwhile fixedUpdate sees the flag and moves the player step by
 * step until walkStep reports arrival, then clears the flag and switches the colliders. Outside a
 * walk, salacheck picks the colliders from the z the player stands at.
 */
#include "world/planes/mapTransissao.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"

namespace {
// The planes lie 12 units apart, so a full walk takes about 0.8 s.
constexpr float kWalkSpeed = 15.0f;  // z units per second
constexpr float kEaseRate = 10.0f;   // share of the x distance eased per second
constexpr int kWalkSound = 2;        // SoundFX entry
constexpr double kBackRenderDelay = 0.1;
constexpr double kFrontRenderDelay = 0.01;
constexpr double kRoomCheckSeconds = 1.0;
constexpr size_t kBackRoot = 0;
constexpr size_t kFrontRoot = 1;
constexpr const char* kBackLayer = "Defaut";
constexpr const char* kBackBoxLayer = "Default";
constexpr const char* kFrontLayer = "frente";
constexpr float kBoxPose = 1;  // posedecombate while a box of class 1 is carried

eng::StaticReset g_resetWalk([] { mapTransissao::up = mapTransissao::down = false; });
}  // namespace

bool mapTransissao::up = false;
bool mapTransissao::down = false;

ENG_REFLECT(mapTransissao) {
  r.field("Player", &mapTransissao::Player);
  r.field("ObjLayers", &mapTransissao::ObjLayers);
  r.field("ObjCaixa", &mapTransissao::ObjCaixa);
  r.field("MapColisor", &mapTransissao::MapColisor);
  r.field("pontoX", &mapTransissao::pontoX);
  r.field("telapreta", &mapTransissao::telapreta);
  r.method("frente", &mapTransissao::frente);
  r.method("tras", &mapTransissao::tras);
  r.method("salacheck", &mapTransissao::salacheck);
  r.method("renderfrente", &mapTransissao::renderfrente);
  r.method("rendertras", &mapTransissao::rendertras);
  r.method("desabilitaColisaoFrente", &mapTransissao::desabilitaColisaoFrente);
  r.method("desabilitaColisaoTras", &mapTransissao::desabilitaColisaoTras);
  r.method("abilitaColisaoFrente", &mapTransissao::abilitaColisaoFrente);
  r.method("abilitaColisaoTras", &mapTransissao::abilitaColisaoTras);
}

void mapTransissao::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  AudioController = eng::rt().findObjectOfType<::AudioController>(true);
  if (PlayerController) playeranimation = PlayerController->gameObject().getComponent<eng::Animator>();
  if (!_GameController) eng::logWarning("mapTransissao: no game controller in the scene");
  if (!PlayerController) eng::logWarning("mapTransissao: no player controller in the scene");
  if (!Player) eng::logWarning("mapTransissao: no player transform (Player); walks end at once");
  if (MapColisor.size() < 2) eng::logWarning("mapTransissao: MapColisor needs the back and front roots (", MapColisor.size(), " given)");
}

void mapTransissao::onDestroy() {
  // A walk never outlives its walker: the flags would refuse every later walk.
  if (mine_) up = down = false;
}

// ---------------------------------------------------------------- walks

bool mapTransissao::beginWalk(const char* name) {
  // Tested before anything is changed, so a refused walk leaves the dash charge alone and plays no
  // sound.
  if (walking()) {
    eng::logWarning("mapTransissao: a plane walk runs; '", name, "' is refused");
    return false;
  }
  if (PlayerController) {
    PlayerController->dashTime = 0;
    if (PlayerController->fxdash) PlayerController->fxdash->setActive(false);
  }
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(kWalkSound));
  mine_ = true;
  return true;
}

eng::Routine mapTransissao::frente() {
  if (!beginWalk("frente")) co_return;
  // Raised before the wait, so the player is already moving when the layers change: after 0.1 s at
  // 15 units a second, about 1.5 of the 12 units are covered.
  up = true;
  co_await eng::wait(kBackRenderDelay);
  rendertras();
}

eng::Routine mapTransissao::tras() {
  if (!beginWalk("tras")) co_return;
  down = true;
  co_await eng::wait(kFrontRenderDelay);
  renderfrente();
}

void mapTransissao::fixedUpdate() {
  const float dt = eng::Time::fixedDeltaTime;
  // The flag is tested first, which keeps walkStep from writing the game state when no walk runs.
  // Clearing it on arrival lets the next walk begin.
  if (down && walkStep(kFrontZ, "run_frente", dt)) {
    down = false;
    desabilitaColisaoTras();
  }
  if (up && walkStep(kBackZ, "run_tras", dt)) {
    up = false;
    desabilitaColisaoFrente();
  }
}

bool mapTransissao::walkStep(float z, const char* runState, float dt) {
  // A missing player counts as arrival, so the flag is cleared instead of blocking later walks.
  if (!Player) return true;
  ::_GameController* gc = _GameController.get();
  eng::Animator* anim = playeranimation.get();
  eng::Vec3 p = Player->position();
  const bool towardsFront = z == kFrontZ;
  // Passing the plane counts as reaching it. With steps of 0.02 s the player moves 0.3 at a time:
  // from z -1.2 a walk to the back goes to -0.9, and the next step sets it to -1.1.
  const bool away = towardsFront ? p.z > z : p.z < z;
  if (!away) {
    // The exact constant is written because salacheck compares z with it by equality.
    p.z = z;
    Player->setPosition(p);
    if (gc) gc->CurrentState = GameState::GAMEPLAY;
    if (anim) anim->play("idle");
    return true;
  }
  if (gc) gc->CurrentState = GameState::CUTSCENE;
  p.z += (towardsFront ? -kWalkSpeed : kWalkSpeed) * dt;
  // With a step of 0.02 s the share is 0.2, so a distance of 5 shrinks to 4, then to 3.2. The
  // clamp stops a step longer than 0.1 s from carrying x past the target.
  p.x += (pontoX - p.x) * std::clamp(dt * kEaseRate, 0.0f, 1.0f);
  Player->setPosition(p);
  // Played only on a change of state, so the run animation is not asked for again at every step.
  if (anim && !anim->isCurrentState(runState)) {
    anim->play(runState);
    // Walking into the back plane ends the shield stance.
    if (!towardsFront) {
      if (PlayerController) PlayerController->escudo = false;
      anim->setBool("escudo", false);
    }
  }
  return false;
}

// ---------------------------------------------------------------- rendering

void mapTransissao::setBoxLayer(const char* layer) {
  if (!PlayerController || PlayerController->posedecombate != kBoxPose || !ObjCaixa) return;
  for (eng::render::SpriteRenderer* r : ObjCaixa->getComponentsInChildren<eng::render::SpriteRenderer>()) {
    // The holder's own sprite is passed over; the first other sprite found gets the layer and the
    // search ends there.
    if (&r->gameObject() == ObjCaixa.get()) continue;
    r->sortingLayerName = layer;
    return;
  }
}

void mapTransissao::rendertras() {
  for (auto& r : ObjLayers)
    if (r) r->sortingLayerName = kBackLayer;
  setBoxLayer(kBackBoxLayer);
  if (_GameController) _GameController->minimap();
}

void mapTransissao::renderfrente() {
  if (_GameController) _GameController->minimap1();
  for (auto& r : ObjLayers)
    if (r) r->sortingLayerName = kFrontLayer;
  setBoxLayer(kFrontLayer);
}

// ---------------------------------------------------------------- colliders

std::vector<eng::Ref<eng::Collider2D>> mapTransissao::switchColliders(size_t root, bool on) {
  std::vector<eng::Ref<eng::Collider2D>> switched;
  // A missing root yields an empty list, which the callers store in place of their earlier one.
  if (root >= MapColisor.size() || !MapColisor[root]) return switched;
  for (eng::Collider2D* c : MapColisor[root]->getComponentsInChildren<eng::Collider2D>()) {
    c->setEnabled(on);
    switched.emplace_back(c);
  }
  return switched;
}

void mapTransissao::abilitaColisaoTras() { childrenTras = switchColliders(kBackRoot, true); }
void mapTransissao::abilitaColisaoFrente() { childrenFrente = switchColliders(kFrontRoot, true); }

void mapTransissao::desabilitaColisaoFrente() {
  // The back plane is switched on before the front one goes off, so with both roots set there is
  // no point at which neither has colliders.
  abilitaColisaoTras();
  childrenFrente = switchColliders(kFrontRoot, false);
}

void mapTransissao::desabilitaColisaoTras() {
  abilitaColisaoFrente();
  childrenTras = switchColliders(kBackRoot, false);
}

eng::Routine mapTransissao::salacheck() {
  eng::logDebug("checando colisao mapaB e mapaA");
  eng::GameObject* holder = gameObject().parent();
  // The z is taken from the parent, since this object hangs below the player; with no parent its
  // own is used. A z that equals neither plane, as in the middle of a walk, leaves the colliders
  // as they are.
  const float z = (holder ? holder->transform() : transform()).position().z;
  if (z == kBackZ) {
    desabilitaColisaoFrente();
    eng::logDebug("player esta no mapa tras");
  } else if (z == kFrontZ) {
    desabilitaColisaoTras();
    eng::logDebug("player esta no mapa frente");
  }
  co_await eng::wait(kRoomCheckSeconds);
}
