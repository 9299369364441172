// Animator controllers: any text gives a controller (possibly empty) with errors, and
// its states, clips and parameters hold together.
#include "engine/anim/animator_controller.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::vector<std::string> errors;
  auto c = eng::AnimatorController::fromJson(fuzz::text(data, size), "fuzz", &errors);
  FUZZ_CHECK(c != nullptr);
  if (!c->states.empty()) FUZZ_CHECK(c->defaultState >= 0 && static_cast<size_t>(c->defaultState) < c->states.size());
  for (const auto& s : c->states) FUZZ_CHECK(s.clip < static_cast<int>(c->clips.size()));
  return 0;
}
