/*
 * Keeps the flag parede, which the trigger callbacks raise and lower for unbreakable walls, while
 * a looping routine begun in start blinks the collider: 0.01 s off, then 2 s on, with the flag
 * starting from false in each cycle.
 */
#include "player/stopdash.h"

namespace {
constexpr int kWallLayer = 10;
constexpr float kOffTime = 0.01f;
constexpr float kOnTime = 2.0f;
}  // namespace

eng::Ref<eng::Collider2D> stopdash::colisao;
static const eng::StaticReset resetStopdash([] { stopdash::colisao.reset(); });

ENG_REFLECT(stopdash) {
  r.field("parede", &stopdash::parede);
  r.method("atualizacolisao", &stopdash::atualizacolisao);
}

void stopdash::start() {
  own_ = gameObject().getComponent<eng::Collider2D>();
  colisao = own_;
  if (!own_) eng::warnOnce("stopdash:collider", eng::str("stopdash on '", gameObject().name, "' has no 2D collider"));
  startRoutine("atualizacolisao");
}

bool stopdash::isWall(const eng::Collider2D& other) {
  return other.gameObject().layer() == kWallLayer && !other.gameObject().compareTag("paredequebra");
}

void stopdash::onTriggerEnter2D(eng::Collider2D& other) {
  if (isWall(other)) parede = true;
}

void stopdash::onTriggerExit2D(eng::Collider2D& other) {
  if (isWall(other)) parede = false;
}

eng::Routine stopdash::atualizacolisao() {
  for (;;) {
    if (own_) own_->setEnabled(false);
    // Cleared by hand, so the result does not depend on the disabled collider reporting an exit.
    parede = false;
    co_await eng::wait(kOffTime);
    if (own_) own_->setEnabled(true);
    co_await eng::wait(kOnTime);
  }
}
