#pragma once
// UTF-8: the one encoder and decoder every reader and the text layout share.
// Decoding never fails: a byte that does not start a well-formed sequence, or a
// sequence cut short, reads as U+FFFD and decoding goes on after it.
#include <string>
#include <string_view>

namespace eng {

// Decodes one character at `i` (advancing it past what was read); bad bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i);
// Appends `cp` as one to four bytes; the caller keeps `cp` within U+10FFFF.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace eng
