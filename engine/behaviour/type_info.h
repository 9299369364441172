#pragma once
// What a component type declares about itself: its scene-settable fields, its methods
// callable by name and its routines startable by name. Nothing else is reflected.
#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

// "a string", "a list", ...: for messages about a value of the wrong kind.
std::string jsonKindName(const Json& j);

// Numbers from outside data into typed values, never wrapping and never converting
// out of range: "" with the value set, or an error text (saying the range) with the
// value untouched. A float counts for an integer when it is whole ("3.0").
std::string jsonIntegerIn(const Json& j, long long lo, unsigned long long hi, long long& outSigned,
                          unsigned long long& outUnsigned);
template <class T>
std::string jsonToInteger(const Json& j, T& out) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  long long s = 0;
  unsigned long long u = 0;
  std::string err = jsonIntegerIn(j, static_cast<long long>(std::numeric_limits<T>::min()),
                                  static_cast<unsigned long long>(std::numeric_limits<T>::max()), s, u);
  if (err.empty()) out = std::is_unsigned_v<T> ? static_cast<T>(u) : static_cast<T>(s);
  return err;
}
// Up to half a step past the largest float still rounds to it ("3.4028235e+38").
std::string jsonToFloat(const Json& j, float& out);

class Component;
class GameObject;
class Routine;
class Prefab;
template <class T>
class Reflector;

// Resolves the references that scene data writes as paths and names.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // An object by its path in the scene being loaded ("Root/Child"), or none.
  virtual GameObject* findObject(const std::string& path) = 0;
  // A template by name, or none.
  virtual Prefab* findTemplate(const std::string& name) {
    (void)name;
    return nullptr;
  }
};

// Collects what reading one scene file needs to finish once every object exists.
struct LoadContext {
  RefResolver* resolver = nullptr;
  // Each fix-up returns an error text, or an empty string when it succeeded.
  std::vector<std::function<std::string(RefResolver&)>> fixups;
};

// Maps the objects and components of a tree being copied to their copies; anything
// outside the copied tree maps to itself.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual GameObject* map(GameObject* original) const = 0;
  virtual Component* map(Component* original) const = 0;
};

struct FieldInfo {
  std::string name;
  // Returns an error text, or an empty string.
  std::function<std::string(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  // Writes a value as a call from code would, through the setter the type declares for
  // the field (see Reflector::field); empty for a plain field. Animation tracks use it;
  // scene data writes the member (read).
  std::function<std::string(Component&, const Json&)> set;
  // Copies the field from one component to another of the same type; references
  // into the copied tree point at their copies.
  std::function<void(Component& to, const Component& from, const CloneMap&)> copy;
  // Reference fields only (objects, transforms, components): the object the field
  // points at, a transform's or a component's own object, or none. Empty otherwise.
  std::function<GameObject*(const Component&)> object;
};

struct MethodInfo {
  std::string name;
  bool isRoutine = false;
  // Plain methods: called with the message's argument (may be empty).
  std::function<void(Component&, const std::any*)> call;
  // Routines: creates the routine, which the caller then starts.
  std::function<Routine(Component&, const std::any*)> make;
};

// The frame steps a behaviour class has of its own (see TypeInfo::frameSteps).
enum FrameStep : unsigned { kFixedUpdateStep = 1, kUpdateStep = 2, kLateUpdateStep = 4, kAllFrameSteps = 7 };

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  // The class it was declared for, and which frame steps that class (or a base below
  // Behaviour) gives a body of its own: the frame loop calls only those. A component
  // of another class (a subclass without a type of its own) gets every step.
  const std::type_info* cppType = nullptr;
  unsigned frameSteps = kAllFrameSteps;
  // Lower starts first among the components that start in the same pass.
  int startPriority = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n) const;
};

// Maps type names to their declarations.
class TypeRegistry {
 public:
  static void add(const TypeInfo& type);
  static const TypeInfo* find(std::string_view name);
  static std::vector<const TypeInfo*> all();
};

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& (*get)()) { TypeRegistry::add(get()); }
};

}  // namespace eng

// Inside a component class: declares its type information.
#define ENG_TYPE(Class)                                                  \
 public:                                                                 \
  static const ::eng::TypeInfo& staticType();                            \
  const ::eng::TypeInfo& type() const override { return staticType(); } \
                                                                         \
 private:                                                                \
  friend class ::eng::Reflector<Class>;                                  \
  static void reflect(::eng::Reflector<Class>& r);                       \
                                                                         \
 public:

#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)

// In the component's source file, followed by the body that declares its members:
//   ENG_REFLECT(Door) { r.field("open", &Door::open); r.method("interacao", &Door::interacao); }
#define ENG_REFLECT_NAMED(Class, Name)                                             \
  const ::eng::TypeInfo& Class::staticType() {                                     \
    static const ::eng::TypeInfo& t = ::eng::Reflector<Class>::build(Name);        \
    return t;                                                                      \
  }                                                                                \
  static const ::eng::TypeRegistrar ENG_CONCAT(engTypeRegistrar_, __LINE__)(&Class::staticType); \
  void Class::reflect([[maybe_unused]] ::eng::Reflector<Class>& r)

#define ENG_REFLECT(Class) ENG_REFLECT_NAMED(Class, #Class)
