/*
 * Turns JSON numbers into range-checked integers and floats, and keeps the table that maps type
 * names to their declarations. The integer path serves jsonToInteger in the header, which passes
 * the limits of its target type and then picks the signed or the unsigned result. Registration
 * usually comes from static TypeRegistrar objects, so the table must work before main starts;
 * lookups then hand out the registered pointers themselves.
 */
#include "engine/behaviour/type_info.h"

#include <cmath>
#include <map>

#include "engine/log/log.h"

namespace eng {
namespace {
// A function-local static is built on first use, so registrars in other source files can run in
// whatever order. std::less<> lets find look up a string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& types() {
  static std::map<std::string, const TypeInfo*, std::less<>> t;
  return t;
}
}  // namespace

std::string jsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string jsonIntegerIn(const Json& j, long long lo, unsigned long long hi, long long& outSigned,
                          unsigned long long& outUnsigned) {
  auto outOfRange = [&] { return str(excerpt(j.dump()), " is out of range (", lo, " to ", hi, ")"); };
  // Must come before the next test: is_number_integer is also true for unsigned values, and one
  // above 2^63 - 1 would turn negative there.
  if (j.is_number_unsigned()) {
    const unsigned long long u = j.get<unsigned long long>();
    if (u > hi) return outOfRange();
    outUnsigned = u;
    outSigned = static_cast<long long>(u);
    return {};
  }
  if (j.is_number_integer()) {
    const long long s = j.get<long long>();
    // The s >= 0 guard matters because a negative value cast to unsigned becomes huge and would
    // fail the upper limit.
    if (s < lo || (s >= 0 && static_cast<unsigned long long>(s) > hi)) return outOfRange();
    outSigned = s;
    outUnsigned = static_cast<unsigned long long>(s);
    return {};
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return "expected an integer, found " + excerpt(j.dump());
    // hi is 2^n - 1, which a double may round up to 2^n: compare with 2^n itself,
    // which is exact, and keep below it.
    const double end = (static_cast<double>(hi / 2) + 1) * 2;
    // From 2^53 on, a float no longer tells neighbouring integers apart: the text may
    // have said one past the limit ("-9223372036854775809" reads as -2^63).
    constexpr double kExact = 0x1p53;
    // For hi 255 the end is (127 + 1) * 2 = 256, so 255.0 passes and 256.0 fails.
    if (d < static_cast<double>(lo) || d >= end || std::fabs(d) >= kExact) return outOfRange();
    if (d >= 0) {
      outUnsigned = static_cast<unsigned long long>(d);
      outSigned = static_cast<long long>(outUnsigned);
    } else {
      outSigned = static_cast<long long>(d);
      outUnsigned = static_cast<unsigned long long>(outSigned);
    }
    return {};
  }
  return "expected an integer, found " + jsonKindName(j);
}

std::string jsonToFloat(const Json& j, float& out) {
  if (!j.is_number()) return "expected a number, found " + jsonKindName(j);
  const double d = j.get<double>();
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  // The largest float is 2^128 - 2^104, so half a step more is 2^103. That exact midpoint would
  // round to infinity, hence >= in the test below.
  constexpr double kRoundsToMax = kMax + 0x1p103;
  if (!std::isfinite(d) || std::fabs(d) >= kRoundsToMax) return excerpt(j.dump()) + " is out of range for a float";
  // Values just past the largest float are clamped by hand, since casting a double outside float's
  // range is undefined.
  out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
  return {};
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Stores the address, not a copy, so the TypeInfo must outlive the table. On a name clash the
// first declaration stays; adding the same object again is silent.
void TypeRegistry::add(const TypeInfo& type) {
  auto [it, inserted] = types().emplace(type.name, &type);
  if (!inserted && it->second != &type) logError("component type registered twice: ", type.name);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : it->second;
}

// Comes out sorted by name, the map's order, whatever order the types registered in.
std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : types()) v.push_back(t);
  return v;
}

}  // namespace eng
