/*
 * Keeps the language code, which a static reset returns to "EN".
 */
#include "core/lang.h"

#include "engine/time/statics.h"

std::string lang::xml = "EN";

namespace {
eng::StaticReset g_resetLang([] { lang::xml = "EN"; });
}  // namespace
