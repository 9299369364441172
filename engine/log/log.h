#pragma once
// Debug, warning and error lines to stderr, with a capture that tests can read.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

namespace detail {
inline void appendAll(std::ostringstream&) {}
template <class T, class... R>
void appendAll(std::ostringstream& os, const T& v, const R&... rest) {
  os << v;
  appendAll(os, rest...);
}
}  // namespace detail

// Concatenates its arguments with operator<<.
template <class... A>
std::string str(const A&... args) {
  std::ostringstream os;
  detail::appendAll(os, args...);
  return os.str();
}

// Text from outside data made fit for a message: at most maxChars characters (then
// "..."), with control bytes and bytes that are not UTF-8 written as escapes
// ("\n", "\t", "\x1b", "\xff"); valid UTF-8 stays as it is.
std::string excerpt(std::string_view text, size_t maxChars = 80);
// The same in single quotes: "'<excerpt>'".
std::string quoteText(std::string_view text, size_t maxChars = 80);

// Writes one line. A line longer than kMaxLogLine bytes is cut there, saying how much
// was left out, so that no input can flood the log.
constexpr size_t kMaxLogLine = 4096;
void logLine(LogLevel level, std::string_view text);

template <class... A>
void logDebug(const A&... a) { logLine(LogLevel::Debug, str(a...)); }
template <class... A>
void logWarning(const A&... a) { logLine(LogLevel::Warning, str(a...)); }
template <class... A>
void logError(const A&... a) { logLine(LogLevel::Error, str(a...)); }

// Logs a line the first time a key is seen during this run (reset with the statics);
// warnings and errors share the keys.
void logOnce(LogLevel level, std::string_view key, std::string_view text);
void warnOnce(std::string_view key, std::string_view text);
void errorOnce(std::string_view key, std::string_view text);

// Lowest level written to stderr (captures see every level).
void setStderrLevel(LogLevel level);
void setStderrEnabled(bool on);

struct LogEntry {
  LogLevel level;
  std::string text;
};

// While alive, every log line is also recorded here. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;
  int count(LogLevel level) const;
  void clear() { entries_.clear(); }

 private:
  friend void logLine(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
  LogCapture* outer_;
};

}  // namespace eng
