#include "engine/behaviour/type_info.h"

#include <map>

#include "engine/log/log.h"

namespace eng {
namespace {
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

void TypeRegistry::add(const TypeInfo& type) {
  auto [it, inserted] = types().emplace(type.name, &type);
  if (!inserted && it->second != &type) logError("component type registered twice: ", type.name);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : types()) v.push_back(t);
  return v;
}

}  // namespace eng
