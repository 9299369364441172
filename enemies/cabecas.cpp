/*
 * Releases up to four carried bombs in list order, the first after `largatime` seconds.
 */
#include "enemies/cabecas.h"

#include "enemies/Bullet.h"
#include "engine/render/sprite_renderer.h"

namespace {
constexpr size_t kBombs = 4;
constexpr double kBetweenBombs = 4.0;  // seconds
constexpr int kReleasedOrder = 10;     // sorting order of a falling bomb
constexpr const char* kHitboxType = "DanoSimples";
}  // namespace

ENG_REFLECT(cabecas) {
  r.field("bombas", &cabecas::bombas);
  r.field("largatime", &cabecas::largatime);
  r.method("larga", &cabecas::larga);
}

void cabecas::start() { startRoutine("larga"); }

eng::Routine cabecas::larga() {
  co_await eng::wait(largatime);
  for (size_t i = 0; i < kBombs; ++i) {
    // With `largatime` 2 the drops come at 2, 6, 10 and 14 s; an empty or missing entry still uses
    // up its turn.
    if (i > 0) co_await eng::wait(kBetweenBombs);
    release(i);
  }
}

void cabecas::release(size_t index) {
  if (index >= bombas.size() || !bombas[index]) return;
  eng::GameObject& bomb = *bombas[index];
  if (eng::Component* hitbox = bomb.getComponent(kHitboxType)) hitbox->setEnabled(false);
  // Detached so that it no longer moves with its carrier; its own Bullet, if it has one, is then
  // switched on.
  bomb.setParent(nullptr);
  if (auto* mover = bomb.getComponent<Bullet>()) mover->setEnabled(true);
  bomb.sendMessage("tempo", eng::SendMode::Required);
  if (auto* sprite = bomb.getComponent<eng::render::SpriteRenderer>()) sprite->sortingOrder = kReleasedOrder;
}
