/*
 * Rolls and creates loot when dropa is called. start looks up the player, its sprite and the game
 * controller, and dropa then draws coins first and the single special or life drop second. Both go
 * through spawn, which places the object, sets its lifetime and matches its sorting layer to the
 * player's. A missing template costs only that one drop.
 */
#include "player/drop.h"

#include <algorithm>
#include <climits>

#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"
#include "player/pickups.h"

namespace {
constexpr float kDropLife = 8.0f;
constexpr int kCoinKinds = 2;
constexpr int kLifeKinds = 7;
constexpr int kPushLeast = -100;  // push x in [-100, 100)
constexpr int kPushBound = 100;
constexpr float kPushUp = 200.0f;
constexpr int kRollBound = 100;
constexpr int kSpecialBelow = 2;
constexpr int kLifeBelow = 50;
// Sorting layers of the player's two planes, as the plane walk names them.
constexpr const char* kBackPlaneLayer = "Defaut";
constexpr const char* kFrontPlaneLayer = "frente";

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

ENG_REFLECT(drop) {
  r.field("maximoMoedas", &drop::maximoMoedas);
  r.field("coins", &drop::coins);
  r.field("dropvida", &drop::dropvida);
  r.field("dropespecial", &drop::dropespecial);
  r.field("dropposition", &drop::dropposition);
  r.method("dropa", &drop::dropa);
}

// The default source forwards to the engine's shared generator; dropa draws every roll through
// randomRange, so replacing it controls them all.
drop::drop() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

void drop::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (PlayerController) playerSprite = PlayerController->gameObject().getComponent<eng::render::SpriteRenderer>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
}

void drop::dropa() {
  const int luck = _GameController ? _GameController->DROP : 0;
  if (!_GameController) eng::warnOnce("drop:gc", "drop: no game controller; the luck counts as 0");

  // Summed as long long so a large luck cannot overflow int before the clamp. With maximoMoedas 3
  // and luck 2 the bound is 5, giving 0 to 4 coins; a bound of 0 or less gives none and draws no
  // number.
  const int bound = clampToInt(static_cast<long long>(maximoMoedas) + luck);
  const int n = bound > 0 ? randomRange(0, bound) : 0;
  for (int i = 0; i < n; ++i) {
    // Both numbers are drawn before the template is checked, so a missing coin does not shift the
    // rolls that follow.
    const int k = randomRange(0, kCoinKinds);
    const int x = randomRange(kPushLeast, kPushBound);
    const eng::Ref<eng::Prefab>* coin = pickups::entryOf(coins, k, "drop", "coins");
    if (!coin) continue;
    eng::GameObject* c = spawn(*coin);
    if (!c) continue;
    if (auto* body = pickups::onOrBelow<eng::Rigidbody2D>(*c))
      body->addForce({static_cast<float>(x), kPushUp}, eng::ForceMode2D::Force);
  }

  // Luck is subtracted, so r may be negative. With luck 10, r runs from -10 to 89: 12 of the 100
  // rolls give the special drop, 48 a life drop and 40 nothing.
  const int r = clampToInt(static_cast<long long>(randomRange(0, kRollBound)) - luck);
  eng::logDebug("chance de drop: ", r);
  if (r < kSpecialBelow) {
    spawn(dropespecial);
  } else if (r < kLifeBelow) {
    const int j = randomRange(0, kLifeKinds);
    if (const eng::Ref<eng::Prefab>* life = pickups::entryOf(dropvida, j, "drop", "dropvida")) spawn(*life);
  }
}

// A drop at the drop position with the dropper's own rotation, gone in 8 s.
eng::GameObject* drop::spawn(const eng::Ref<eng::Prefab>& what) {
  if (!what) {
    eng::warnOnce(eng::str("drop:template:", gameObject().name),
                  eng::str("drop on '", gameObject().name, "': a drop template is missing; it is skipped"));
    return nullptr;
  }
  if (!dropposition)
    eng::warnOnce(eng::str("drop:dropposition:", gameObject().name),
                  eng::str("drop on '", gameObject().name, "': no dropposition; drops start at the dropper"));
  const eng::Vec3 at = dropposition ? dropposition->position() : transform().position();
  eng::GameObject* go = eng::instantiate(what, at, transform().localRotation());
  if (!go) return nullptr;
  // The lifetime is set at creation, so it runs whether or not a sprite or body is found.
  eng::destroy(go, kDropLife);
  copyPlayerPlane(*go);
  return go;
}

void drop::copyPlayerPlane(eng::GameObject& spawned) const {
  if (!playerSprite) return;
  auto* sprite = pickups::onOrBelow<eng::render::SpriteRenderer>(spawned);
  if (!sprite) return;
  const std::string& layer = playerSprite->sortingLayerName;
  // On any other player layer the drop keeps the one its template gave it.
  if (layer == kBackPlaneLayer) sprite->sortingLayerName = kBackPlaneLayer;
  else if (layer == kFrontPlaneLayer) sprite->sortingLayerName = kFrontPlaneLayer;
}
