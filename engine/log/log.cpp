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

void logLine(LogLevel level, std::string_view text) {
  for (LogCapture* c = g_capture; c; c = c->outer_) c->entries_.push_back({level, std::string(text)});
  if (g_stderrEnabled && level >= g_stderrLevel)
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

void warnOnce(std::string_view key, std::string_view text) {
  if (g_warnedKeys.find(key) != g_warnedKeys.end()) return;
  g_warnedKeys.emplace(key);
  logLine(LogLevel::Warning, text);
}

void setStderrLevel(LogLevel level) { g_stderrLevel = level; }
void setStderrEnabled(bool on) { g_stderrEnabled = on; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() {
  // Captures are strictly nested, so this is the innermost one.
  g_capture = outer_;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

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
