/*
 * Wraps the JSON library so that parse failures come back as values and awkward numbers or bytes
 * still give valid text. Text is scanned for nesting depth before it is parsed, and a file takes
 * the same route but must hold an object at the top. The formatters here also serve the record
 * writers of json_record.h, and the vector readers at the end complete its declarations.
 */
#include "engine/res/json.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/log/log.h"
#include "engine/res/json_record.h"
#include "engine/res/resources.h"

namespace eng {

namespace {
// Where arrays and objects first nest deeper than kMaxJsonDepth, or npos. Strings
// are skipped (with their escapes); malformed text is left to the parser.
size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The escaped character is stepped over unseen, so the quote in \" does not end the string
      // and the brackets after it are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}
}  // namespace

Parsed<Json> parseJson(std::string_view text) {
  // Refused before any Json is built, so code that recurses over a parsed value meets at most 512
  // levels. The position found is that of the 513th open bracket.
  if (size_t at = tooDeepAt(text); at != std::string_view::npos) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        // Columns count bytes, so a two-byte UTF-8 character advances the column by two.
        ++column;
      }
    }
    return Parsed<Json>::failure(str("lists and objects nested deeper than ", kMaxJsonDepth, " levels at line ",
                                     line, ", column ", column));
  }
  try {
    return Parsed<Json>::success(Json::parse(text.begin(), text.end()));
  } catch (const Json::exception& e) {
    std::string msg = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (size_t close = msg.find("] "); msg.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      msg = msg.substr(close + 2);
    return Parsed<Json>::failure(msg);
  }
}

std::string dumpJson(const Json& value) {
  // With the default handler, dump throws on bytes that are not UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string formatFloat(float v) {
  if (!std::isfinite(v)) return "null";
  // "-0" would read back as the integer 0 and lose its sign.
  if (v == 0 && std::signbit(v)) return "-0.0";
  char buf[64];
  // Without a format or precision, to_chars gives the shortest text that reads back exactly,
  // whatever the locale. A double needs at most 24 characters, so the buffer cannot run out.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string formatDouble(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0 && std::signbit(v)) return "-0.0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string quoteJson(std::string_view s) {
  return Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> readJsonObjectFile(const std::string& path, std::string_view what) {
  std::optional<std::string> text = Resources::readFile(path);
  if (!text) {
    logWarning(what, " '", path, "' cannot be read");
    return std::nullopt;
  }
  Parsed<Json> j = parseJson(*text);
  if (!j || !j->is_object()) {
    logWarning(what, " '", path, "' is not a JSON object", j ? std::string() : " (" + j.error() + ")", "; ignored");
    return std::nullopt;
  }
  return std::move(j.value());
}

}  // namespace eng

namespace eng::json_detail {

std::string kindName(const Json& j) { return jsonKindName(j); }

namespace {
std::string readAxes(const Json& j, float* out, int n) {
  if (!j.is_object()) return "expected an object with x, y" + std::string(n == 3 ? ", z" : "") + ", found " + kindName(j);
  const char* names[] = {"x", "y", "z"};
  for (int i = 0; i < n; ++i) {
    auto it = j.find(names[i]);
    // An absent or null axis keeps what the caller put in out: {"y":5} read over (1, 2) gives (1,
    // 5).
    if (it == j.end() || it->is_null()) continue;
    std::string err = Value<float>::read(*it, out[i]);
    if (!err.empty()) return std::string("member '") + names[i] + "': " + err;
  }
  return {};
}
}  // namespace

std::string Value<Vec2>::read(const Json& j, Vec2& v) {
  // The axes are read into a copy, so an error in y does not leave v with a new x.
  float a[2] = {v.x, v.y};
  std::string err = readAxes(j, a, 2);
  if (err.empty()) v = {a[0], a[1]};
  return err;
}

std::string Value<Vec3>::read(const Json& j, Vec3& v) {
  float a[3] = {v.x, v.y, v.z};
  std::string err = readAxes(j, a, 3);
  if (err.empty()) v = {a[0], a[1], a[2]};
  return err;
}

}  // namespace eng::json_detail
