/*
 * Books the removal once, in start(), so a TempoParaDestruir changed after that does not move it.
 */
#include "world/effects/autoDestroy.h"

namespace {
constexpr float kStartDestroyDelay = 0.2f;  // seconds
}  // namespace

ENG_REFLECT(autoDestroy) { r.field("TempoParaDestruir", &autoDestroy::TempoParaDestruir); }

ENG_REFLECT(StartDestroy) { (void)r; }

void autoDestroy::start() { eng::destroy(&gameObject(), TempoParaDestruir); }

void StartDestroy::start() { eng::destroy(&gameObject(), kStartDestroyDelay); }
