#pragma once
// The declaration side of reflection, used in a component's source file:
//
//   ENG_REFLECT(Door) {
//     r.field("destino", &Door::destino);       // scene data may set it
//     r.method("interacao", &Door::interacao);  // callable by name (a routine is started)
//     r.startPriority(-10);                     // starts before priority 0
//   }
//
// Field kinds: bool, int, float, double, string, enums (as integers), Vec2, Vec3,
// Color, Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>, template references
// (see engine/scene), std::vector and std::array of these, and any type with a
// FieldCodec specialization.
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/behaviour/behaviour.h"
#include "engine/behaviour/type_info.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"

namespace eng {

// Reads a field's value from scene data (returning an error text, or "") and writes it back.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return "expected a boolean, found " + jsonKindName(j);
    v = j.get<bool>();
    return {};
  }
  static Json write(const bool& v) { return v; }
};

// Numbers outside the field's range are errors, never wrapped or converted out of range.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string read(const Json& j, T& v, LoadContext&) { return jsonToInteger(j, v); }
  static Json write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string read(const Json& j, T& v, LoadContext&) {
    if (!j.is_number_integer()) return "expected an integer (enum), found " + jsonKindName(j);
    std::underlying_type_t<T> u{};
    std::string err = jsonToInteger(j, u);
    if (err.empty()) v = static_cast<T>(u);
    return err;
  }
  static Json write(const T& v) { return static_cast<long long>(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string read(const Json& j, T& v, LoadContext&) {
    if (!j.is_number()) return "expected a number, found " + jsonKindName(j);
    if constexpr (std::is_same_v<T, float>) return jsonToFloat(j, v);
    v = j.get<T>();
    return {};
  }
  static Json write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return "expected a string, found " + jsonKindName(j);
    v = j.get<std::string>();
    return {};
  }
  static Json write(const std::string& v) { return v; }
};

// Vectors and colours: [x, y(, z)] / [r, g, b(, a)] or objects with those members.
std::string readFloats(const Json& j, float* out, int n, int required, const char* names);

template <>
struct FieldCodec<Vec2> {
  static std::string read(const Json& j, Vec2& v, LoadContext&) { return readFloats(j, &v.x, 2, 2, "xy"); }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static std::string read(const Json& j, Vec3& v, LoadContext&) { return readFloats(j, &v.x, 3, 2, "xyz"); }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static std::string read(const Json& j, Color& v, LoadContext&) {
    float c[4] = {1, 1, 1, 1};
    std::string err = readFloats(j, c, 4, 3, "rgba");
    if (err.empty()) v = {c[0], c[1], c[2], c[3]};
    return err;
  }
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// References to objects, transforms and components: the object's path in the scene
// (a string), or null for none. A component reference takes the first component of
// the field's type on that object; a reference to a base such as Behaviour takes the
// first behaviour there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<GameObject, T> ||
                                           std::is_base_of_v<Transform, T> ||
                                           std::is_base_of_v<Component, T>>> {
  static std::string read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return {};
    }
    if (!j.is_string()) return "expected an object path or null, found " + jsonKindName(j);
    std::string path = j.get<std::string>();
    Ref<T>* field = &v;
    ctx.fixups.push_back([field, path](RefResolver& r) -> std::string {
      GameObject* go = r.findObject(path);
      if (!go) return "no object at path '" + path + "'";
      if constexpr (std::is_base_of_v<GameObject, T>) {
        *field = go;
      } else if constexpr (std::is_base_of_v<Transform, T>) {
        *field = &go->transform();
      } else {
        T* c = go->getComponent<T>();
        if constexpr (requires { T::staticType(); }) {
          if (!c) return "object '" + path + "' has no " + T::staticType().name;
        } else {
          if (!c) return "object '" + path + "' has no component of that kind";
        }
        *field = c;
      }
      return {};
    });
    return {};
  }
  static Json write(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>) return v->name;
    else return v->gameObject().name;
  }
  static void copy(Ref<T>& to, const Ref<T>& from, const CloneMap& m) {
    if constexpr (std::is_base_of_v<GameObject, T>) {
      to = static_cast<T*>(m.map(static_cast<GameObject*>(from.get())));
    } else if constexpr (std::is_base_of_v<Transform, T>) {
      GameObject* go = from ? m.map(&from->gameObject()) : nullptr;
      to = go ? &go->transform() : nullptr;
    } else {
      to = dynamic_cast<T*>(m.map(static_cast<Component*>(from.get())));
    }
  }
};

// Copies a field's value; types whose codec has a copy (references) remap through it.
template <class F>
void copyFieldValue(F& to, const F& from, const CloneMap& m) {
  if constexpr (requires { FieldCodec<F>::copy(to, from, m); }) FieldCodec<F>::copy(to, from, m);
  else to = from;
}

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list, found " + jsonKindName(j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::read(j[i], v[i], ctx);
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    return {};
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  static void copy(std::vector<T>& to, const std::vector<T>& from, const CloneMap& m) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) copyFieldValue(to[i], from[i], m);
  }
};

// std::vector<bool> has no element references; read it through a plain buffer.
template <>
struct FieldCodec<std::vector<bool>> {
  static std::string read(const Json& j, std::vector<bool>& v, LoadContext&) {
    if (!j.is_array()) return "expected a list, found " + jsonKindName(j);
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_boolean()) return "[" + std::to_string(i) + "]: expected a boolean";
      v.push_back(j[i].get<bool>());
    }
    return {};
  }
  static Json write(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool b : v) a.push_back(b);
    return a;
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static std::string read(const Json& j, std::array<T, N>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list, found " + jsonKindName(j);
    if (j.size() > N) return "expected at most " + std::to_string(N) + " entries, found " + std::to_string(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::read(j[i], v[i], ctx);
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    return {};
  }
  static Json write(const std::array<T, N>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  static void copy(std::array<T, N>& to, const std::array<T, N>& from, const CloneMap& m) {
    for (size_t i = 0; i < N; ++i) copyFieldValue(to[i], from[i], m);
  }
};

namespace reflect_detail {
template <class F>
struct RefField : std::false_type {};
template <class U>
struct RefField<Ref<U>> : std::bool_constant<std::is_base_of_v<GameObject, U> || std::is_base_of_v<Transform, U> ||
                                             std::is_base_of_v<Component, U>> {};

template <class U>
GameObject* objectOf(const Ref<U>& r) {
  U* p = r.get();
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<GameObject, U>) return p;
  else return &p->gameObject();
}

template <class A>
A argOrDefault(const std::any* arg, const std::string& method) {
  using D = std::decay_t<A>;
  if (!arg) return D{};
  if (const D* v = std::any_cast<D>(arg)) return *v;
  // Numbers pass between int and float, as messages from scene data may.
  if constexpr (std::is_arithmetic_v<D>) {
    if (const int* i = std::any_cast<int>(arg)) return static_cast<D>(*i);
    if (const float* f = std::any_cast<float>(arg)) return static_cast<D>(*f);
    if (const double* d = std::any_cast<double>(arg)) return static_cast<D>(*d);
  }
  logError("message '", method, "' received an argument of the wrong type");
  return D{};
}
}  // namespace reflect_detail

template <class T>
class Reflector {
 public:
  static const TypeInfo& build(const char* name) {
    auto* t = new TypeInfo();  // lives for the whole run, like the type itself
    t->name = name;
    t->cppType = &typeid(T);
    t->frameSteps = ownFrameSteps();
    if constexpr (!std::is_abstract_v<T>) t->create = [] { return std::unique_ptr<Component>(new T()); };
    Reflector<T> r(*t);
    T::reflect(r);
    return *t;
  }

  template <class C, class F>
  Reflector& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
    f.copy = [member](Component& to, const Component& from, const CloneMap& m) {
      copyFieldValue(static_cast<T&>(to).*member, static_cast<const T&>(from).*member, m);
    };
    if constexpr (reflect_detail::RefField<F>::value)
      f.object = [member](const Component& c) { return reflect_detail::objectOf(static_cast<const T&>(c).*member); };
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // A field with a setter: scene data writes the member before the component wakes,
  // while a write at run time (an animation track) goes through the setter, so that what
  // the setter keeps in step (a body in the simulation, a voice in the mixer, a slider's
  // listeners) sees it at once. References cannot be set this way.
  template <class C, class F, class D, class V>
  Reflector& field(std::string name, F C::*member, void (D::*setter)(V)) {
    static_assert(std::is_base_of_v<D, T>);
    field(std::move(name), member);
    type_.fields.back().set = [member, setter](Component& c, const Json& j) -> std::string {
      T& self = static_cast<T&>(c);
      F value = self.*member;
      LoadContext ctx;
      std::string err = FieldCodec<F>::read(j, value, ctx);
      if (err.empty() && !ctx.fixups.empty()) err = "a setter takes no references";
      if (err.empty()) (self.*setter)(static_cast<std::decay_t<V>>(value));
      return err;
    };
    return *this;
  }

  // A method taking nothing or one argument; returning Routine makes it a routine.
  template <class C, class R>
  Reflector& method(std::string name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (std::is_same_v<R, Routine>) {
      m.isRoutine = true;
      m.make = [fn](Component& c, const std::any*) { return (static_cast<T&>(c).*fn)(); };
    } else {
      m.call = [fn](Component& c, const std::any*) { (static_cast<T&>(c).*fn)(); };
    }
    type_.methods.push_back(std::move(m));
    return *this;
  }

  template <class C, class R, class A>
  Reflector& method(std::string name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::move(name);
    std::string n = m.name;
    if constexpr (std::is_same_v<R, Routine>) {
      m.isRoutine = true;
      m.make = [fn, n](Component& c, const std::any* a) {
        return (static_cast<T&>(c).*fn)(reflect_detail::argOrDefault<A>(a, n));
      };
    } else {
      m.call = [fn, n](Component& c, const std::any* a) {
        (static_cast<T&>(c).*fn)(reflect_detail::argOrDefault<A>(a, n));
      };
    }
    type_.methods.push_back(std::move(m));
    return *this;
  }

  Reflector& startPriority(int p) {
    type_.startPriority = p;
    return *this;
  }

 private:
  explicit Reflector(TypeInfo& t) : type_(t) {}

  // Which of the frame steps T declares itself, or takes from a class between it and
  // Behaviour: what is left at Behaviour's empty body needs no call. A step that
  // cannot be told (an overloaded name) counts as its own. (A member of the friend
  // Reflector<T>, so that private overrides are seen too.)
  static constexpr unsigned ownFrameSteps() {
    unsigned steps = 0;
    if constexpr (requires { &T::fixedUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) steps |= kFixedUpdateStep;
    } else {
      steps |= kFixedUpdateStep;
    }
    if constexpr (requires { &T::update; }) {
      if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) steps |= kUpdateStep;
    } else {
      steps |= kUpdateStep;
    }
    if constexpr (requires { &T::lateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) steps |= kLateUpdateStep;
    } else {
      steps |= kLateUpdateStep;
    }
    return steps;
  }

  TypeInfo& type_;
};

// Reads one field of a component from scene data: an unknown field is an error.
std::string readField(Component& c, const std::string& field, const Json& value, LoadContext& ctx);

// For code that reaches a component by its type's name: the object a reference field
// points at (see FieldInfo::object), or none when the field is missing, empty, points
// at a removed object or is no reference.
GameObject* referencedObject(const Component& c, std::string_view field);

}  // namespace eng
