#pragma once
#include "engine/behaviour/type_info.h"
#include "engine/object/object.h"

namespace eng {

class GameObject;
class Transform;
class Runtime;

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
};

}  // namespace eng
