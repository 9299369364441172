/*
 * Picks one of two object lists to destroy from the platform's handheld test, which overwrites
 * whatever value mobile was given. The handheld branch also halves the resolution and destroys the
 * objects in obj.
 */
#include "platform/detectacontrole.h"

#include "engine/platform/platform.h"

ENG_REFLECT(detectacontrole) {
  r.field("mobile", &detectacontrole::mobile);
  r.field("ObjetosPC", &detectacontrole::ObjetosPC);
  r.field("ObjetosMobile", &detectacontrole::ObjetosMobile);
  r.field("obj", &detectacontrole::obj);
  r.method("lowresolution", &detectacontrole::lowresolution);
  r.method("destruindo", &detectacontrole::destruindo);
}

namespace {
const eng::StaticReset resetResolution([] { detectacontrole::resolucao = false; });

void destroyAll(const std::vector<eng::Ref<eng::GameObject>>& objects) {
  for (const auto& o : objects)
    if (o) eng::destroy(o.get());
}
}  // namespace

void detectacontrole::start() {
  mobile = eng::Platform::isHandheld();
  if (mobile) {
    destroyAll(ObjetosPC);
    lowresolution();
    destruindo();
  } else {
    destroyAll(ObjetosMobile);
  }
}

void detectacontrole::lowresolution() {
  // The flag is static, so it outlives this object; without it a second start would halve again,
  // 1920 to 960 to 480.
  if (resolucao) return;
  resolucao = true;
  eng::Platform::setResolution(eng::Platform::screenWidth() / 2, eng::Platform::screenHeight() / 2, true);
}

void detectacontrole::destruindo() { destroyAll(obj); }
