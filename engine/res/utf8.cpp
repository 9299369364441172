/*
 * Turns UTF-8 bytes into code points and back, one character per call; the decoder moves the
 * caller's index forward each time, so a loop over a string ends.
 */
#include "engine/res/utf8.h"

namespace eng {

// `i` must be below s.size(), as the first byte is read unchecked.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra;
  char32_t cp;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    size_t at = i + static_cast<size_t>(k);
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
      // Stops at the offending byte, not past it: in E2 41 the first call gives U+FFFD and the
      // next reads 41 as 'A'.
      i = at;
      return 0xFFFD;
    }
    // E2 82 AC builds 2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (byte(at) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace eng
