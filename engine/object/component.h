#pragma once
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/object/object.h"

namespace eng {

class GameObject;
class Transform;
class Runtime;
class Component;

namespace component_detail {
// Every class of component that was added to an object gets a small number of its
// own, its class slot (-1 for one made some other way).
int classSlotOf(const std::type_info& dynamicType);
int classSlotCount();
inline constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::max();
inline constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
// Per target type: for each class slot, where a T sits inside a component of that
// class, or kNotA. Learnt from the first component of each class asked about.
template <class T>
inline std::vector<std::ptrdiff_t> castOffsets;
}  // namespace component_detail

// Anything that an object owns and scene data can place: behaviours, bodies,
// colliders, renderers, sources. Owned by its object, removed with it.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  virtual const TypeInfo& type() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return on_; }
  bool hasStarted() const { return started_; }
  bool hasAwoken() const { return awoken_; }
  // Creation order, used for scene order among components.
  unsigned long long serial() const { return serial_; }

  // Life: awake runs the first time the component is enabled on an active object;
  // enable and disable each time that changes; start once, before the first frame
  // or fixed step after awake; destroy when it is removed.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void onDestroy() {}
  // Told when the object's transform (or an ancestor's) was written.
  virtual void onTransformChanged() {}
  // Told when the object's physics layer changed.
  virtual void onLayerChanged() {}

  // Whether this is a behaviour, with frame steps and routines.
  virtual bool isBehaviour() const { return false; }
  // The class slot (see componentCast).
  int classSlot() const { return classSlot_; }

 protected:
  Component() = default;
  // Components that want onTransformChanged set this in their constructor.
  bool wantsTransformEvents_ = false;

 private:
  friend class GameObject;
  friend class Runtime;
  void refreshOn();  // delivers awake / enable / disable to match the current state

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool on_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;  // removal under way
  bool leaving_ = false;    // asked to go at the end of this frame
  unsigned long long serial_ = 0;
  int classSlot_ = -1;
};

// The component as a T, or none: what dynamic_cast<T*> gives, without its cost
// after the first component of each class (a class's layout is fixed, so where a T
// sits inside it is learnt once).
template <class T>
T* componentCast(Component* c) {
  using namespace component_detail;
  if (!c) return nullptr;
  const int slot = c->classSlot();
  if (slot < 0) return dynamic_cast<T*>(c);
  auto& table = castOffsets<std::remove_cv_t<T>>;
  if (static_cast<size_t>(slot) >= table.size()) table.resize(static_cast<size_t>(classSlotCount()), kUnknown);
  std::ptrdiff_t& off = table[static_cast<size_t>(slot)];
  if (off == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    off = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
  }
  return off == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
}
template <class T>
const T* componentCast(const Component* c) {
  return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace eng
