// A scripted input file (`game --headless --input FILE`): every line is an event or an
// error naming its line, and a bad file adds nothing.
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  eng::ScriptedInput s;
  std::vector<std::string> errors;
  const bool ok = s.parse(fuzz::text(data, size), errors);
  FUZZ_CHECK(ok == errors.empty());
  if (!ok) FUZZ_CHECK(s.pending() == 0);
  // Bad text is quoted short: at most 80 characters (4 bytes each when escaped) a quote.
  constexpr size_t kLongest = 1000;
  for (const std::string& e : errors) {
    if (e.size() >= kLongest) std::fprintf(stderr, "long message: %s\n", eng::excerpt(e, kLongest).c_str());
    FUZZ_CHECK(e.size() < kLongest);
  }
  return 0;
}
