/*
 * Empties the static instance reference whenever statics are reset.
 */
#include "platform/saveSwitch.h"

namespace {
const eng::StaticReset resetInstance([] { saveSwitch::instance.reset(); });
}

ENG_REFLECT(saveSwitch) {}
