#include "engine/res/json.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/log/log.h"
#include "engine/res/json_record.h"

namespace eng {

Parsed<Json> parseJson(std::string_view text) {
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
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string formatFloat(float v) {
  if (!std::isfinite(v)) return "null";
  // "-0" would read back as the integer 0 and lose its sign.
  if (v == 0 && std::signbit(v)) return "-0.0";
  char buf[64];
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
  std::ifstream in(path);
  if (!in) {
    logWarning(what, " '", path, "' cannot be read");
    return std::nullopt;
  }
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    logWarning(what, " '", path, "' is not a JSON object; ignored");
    return std::nullopt;
  }
  return j;
}

}  // namespace eng

namespace eng::json_detail {

std::string kindName(const Json& j) { return jsonKindName(j); }

std::string readInteger(const Json& j, long long lo, unsigned long long hi, long long& outSigned,
                        unsigned long long& outUnsigned, bool wantUnsigned) {
  const std::string outOfRange = "number out of range for this integer";
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    if (u > hi) return outOfRange;
    outUnsigned = u;
    outSigned = static_cast<long long>(u);
    return {};
  }
  if (j.is_number_integer()) {
    long long s = j.get<long long>();
    if (s < lo || (s >= 0 && static_cast<unsigned long long>(s) > hi)) return outOfRange;
    if (wantUnsigned && s < 0) return outOfRange;
    outSigned = s;
    outUnsigned = static_cast<unsigned long long>(s);
    return {};
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return "expected a whole number, found " + formatDouble(d);
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return outOfRange;
    if (wantUnsigned) {
      outUnsigned = static_cast<unsigned long long>(d);
      outSigned = static_cast<long long>(outUnsigned);
    } else {
      outSigned = static_cast<long long>(d);
      outUnsigned = static_cast<unsigned long long>(outSigned);
    }
    return {};
  }
  return "expected an integer, found " + kindName(j);
}

namespace {
std::string readAxes(const Json& j, float* out, int n) {
  if (!j.is_object()) return "expected an object with x, y" + std::string(n == 3 ? ", z" : "") + ", found " + kindName(j);
  const char* names[] = {"x", "y", "z"};
  for (int i = 0; i < n; ++i) {
    auto it = j.find(names[i]);
    if (it == j.end() || it->is_null()) continue;
    std::string err = Value<float>::read(*it, out[i]);
    if (!err.empty()) return std::string("member '") + names[i] + "': " + err;
  }
  return {};
}
}  // namespace

std::string Value<Vec2>::read(const Json& j, Vec2& v) {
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
