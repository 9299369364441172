/*
 * Gives the shared recorders their reflection data: one field, one start priority.
 */
#include "tests/engine/core/test_components.h"

using testing_support::EarlyStarter;
using testing_support::LifeRecorder;

ENG_REFLECT(LifeRecorder) { r.field("label", &LifeRecorder::label); }
ENG_REFLECT(EarlyStarter) { r.startPriority(-100); }
