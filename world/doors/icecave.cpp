#include "world/doors/icecave.h"

namespace {
eng::StaticReset g_resetInstance([] { icecave::instance.reset(); });
}  // namespace

eng::Ref<icecave> icecave::instance;

ENG_REFLECT(icecave) {
  r.field("id", &icecave::id);
  r.field("dorAnimation", &icecave::dorAnimation);
  r.field("mapagatilho", &icecave::mapagatilho);
  r.method("remove", &icecave::remove);
}

void icecave::awake() {
  eng::logDebug("recebeu persirt");
  instance = this;
}

void icecave::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void icecave::remove() {
  if (mapagatilho) mapagatilho->setActive(true);
  if (dorAnimation) dorAnimation->play("door_idle");
  eng::destroy(&gameObject());
}
