#include "tests/engine/core/test_components.h"

using testing_support::EarlyStarter;
using testing_support::Recorder;

ENG_REFLECT(Recorder) { r.field("label", &Recorder::label); }
ENG_REFLECT(EarlyStarter) { r.startPriority(-100); }
