#pragma once
// JSON on nlohmann-json, without exceptions reaching game code.
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour/type_info.h"  // eng::Json
#include "engine/res/parsed.h"

namespace eng {

// Arrays and objects nest at most this deep in any JSON read from outside.
constexpr int kMaxJsonDepth = 512;

// Malformed text, or text nested deeper than kMaxJsonDepth, is a failure whose message
// gives the line and column.
Parsed<Json> parseJson(std::string_view text);
// Compact text; UTF-8 written raw (bytes that are not UTF-8 become U+FFFD).
std::string dumpJson(const Json& value);
// The shortest text that reads back to the same single-precision value ("0.1" for
// 0.1f, "1e-07" for 1e-7f, "-0.0" for negative zero); "null" for NaN and
// infinities, which JSON cannot hold.
std::string formatFloat(float v);
std::string formatDouble(double v);
// A JSON string literal, quotes included.
std::string quoteJson(std::string_view s);

// A file holding one JSON object, or none with a warning naming the file as `what`
// when it cannot be read or is not a JSON object.
std::optional<Json> readJsonObjectFile(const std::string& path, std::string_view what);

}  // namespace eng
