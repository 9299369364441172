/*
 * Exposes one flag to reflection and adds no behaviour.
 */
#include "platform/AutoPauseSteamOverlay.h"

ENG_REFLECT(AutoPauseSteamOverlay) { r.field("overlayWasActive", &AutoPauseSteamOverlay::overlayWasActive); }
