/*
 * Routes log lines: logLine cuts a long text, stores it in the open captures and then prints it if
 * the stderr settings allow. g_capture heads a chain of captures linked through outer_, and
 * g_warnedKeys holds the keys that logOnce has seen. excerpt and quoteText only build text.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <set>

#include "engine/time/statics.h"

namespace eng {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_stderrLevel = LogLevel::Debug;
bool g_stderrEnabled = true;
std::set<std::string, std::less<>> g_warnedKeys;
// Only the keys are cleared; stderr settings and open captures stay as they are.
StaticReset g_resetWarned([] { g_warnedKeys.clear(); });

const char* prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

namespace {
// The length of the UTF-8 sequence starting at s[i], or 0 when it is not valid UTF-8.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so they give 0,
  // as does a stray continuation byte.
  size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
  // This bounds test must come before the reads of b(i + k) below.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
  if (n == 3 && c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogate
  if (n == 4 && c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
  if (n == 4 && c == 0xF4 && b(i + 1) > 0x8F) return 0;  // past U+10FFFF
  return n;
}
}  // namespace

std::string excerpt(std::string_view text, size_t maxChars) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  size_t chars = 0, i = 0;
  while (i < text.size()) {
    // Tested only while text remains, so an exact fit gets no dots: "abcd" gives "abc..." with
    // maxChars 3 and stays whole with 4. An escape counts as one character.
    if (chars == maxChars) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = utf8Length(text, i);
    if (n > 1) {
      out.append(text.substr(i, n));
      i += n;
    } else if (n == 1 && c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else {
      if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else if (c == '\r') out += "\\r";
      else {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
      // Skips a single byte, so a valid character right after a bad byte is still found.
      ++i;
    }
    ++chars;
  }
  return out;
}

std::string quoteText(std::string_view text, size_t maxChars) { return "'" + excerpt(text, maxChars) + "'"; }

void logLine(LogLevel level, std::string_view whole) {
  std::string cut;
  std::string_view text = whole;
  if (whole.size() > kMaxLogLine) {
    // whole[keep] is the first byte left out. A three-byte character at 4094 to 4096 moves the cut
    // back to 4094.
    size_t keep = kMaxLogLine;
    while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xC0) == 0x80) --keep;  // whole characters
    cut = str(whole.substr(0, keep), "... (", whole.size() - keep, " more bytes)");
    text = cut;
  }
  // Runs before the stderr tests, so captures also get lines that stderr leaves out.
  for (LogCapture* c = g_capture; c; c = c->outer_) c->entries_.push_back({level, std::string(text)});
  if (g_stderrEnabled && level >= g_stderrLevel)
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

void logOnce(LogLevel level, std::string_view key, std::string_view text) {
  // Only the key decides: a different text under a known key is dropped.
  if (g_warnedKeys.find(key) != g_warnedKeys.end()) return;
  g_warnedKeys.emplace(key);
  logLine(level, text);
}

void warnOnce(std::string_view key, std::string_view text) { logOnce(LogLevel::Warning, key, text); }
void errorOnce(std::string_view key, std::string_view text) { logOnce(LogLevel::Error, key, text); }

void setStderrLevel(LogLevel level) { g_stderrLevel = level; }
void setStderrEnabled(bool on) { g_stderrEnabled = on; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() {
  // Captures are strictly nested, so this is the innermost one.
  g_capture = outer_;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences within a line.
int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

}  // namespace eng
