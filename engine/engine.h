#pragma once
// Everything a game component needs from the host.
#include "engine/behaviour/behaviour.h"
#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/routine/routine.h"
#include "engine/time/runtime.h"
#include "engine/time/statics.h"
#include "engine/time/time.h"
