#pragma once
// Shared by the fuzz targets: quiet logs (a reader's messages are expected, only a
// crash, a sanitizer report or a failed check counts) and the input as text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/log.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Once per process, before the first input.
inline void quiet() {
  static const bool once = [] {
    eng::setStderrEnabled(false);
    return true;
  }();
  (void)once;
}

// A property every input must keep; a failure stops the run like a crash.
#define FUZZ_CHECK(cond)                                                     \
  do {                                                                       \
    if (!(cond)) {                                                           \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)

}  // namespace fuzz
