#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/object.h"

namespace eng {

class GameObject;

// Position, rotation and scale of an object, relative to its parent. The world
// pose (position, rotation, scale, Euler angles) is worked out on first use and
// kept until the object or one of its parents moves, turns, scales or changes parent.
class Transform : public Object {
 public:
  GameObject& gameObject() const { return *object_; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // Product of the scales from the root down to this transform.
  Vec3 lossyScale() const;
  Quat rotation() const;
  void setRotation(Quat q);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 d) { setRotation(Quat::euler(d)); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 d) { setLocalRotation(Quat::euler(d)); }

  // Moves by d in the object's own rotated frame (or in world axes).
  void translate(Vec3 d, bool worldSpace = false);
  void rotate(Vec3 eulerDegrees);
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  Transform* parent() const;
  void setParent(Transform* p, bool keepWorldPosition = true);
  int childCount() const;
  Transform* child(int index) const;
  Transform* find(std::string_view name) const;  // direct child by name

  // Changes each time the world pose may have changed (never goes back to a value
  // it had): what is worked out from the pose can be kept while this stays the same.
  unsigned long long poseVersion() const { return poseVersion_; }

 private:
  friend class GameObject;
  friend class Runtime;
  void changed();
  void forgetPose();  // this transform's kept world pose
  enum : unsigned char { kPos = 1, kRot = 2, kScale = 4, kEuler = 8 };
  GameObject* object_ = nullptr;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable unsigned char known_ = 0;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable Vec3 worldEuler_{};
  unsigned long long poseVersion_ = 0;
};

enum class SendMode { Optional, Required };

class GameObject : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Runtime& runtime() const { return *runtime_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31
  bool compareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool isBeingDestroyed() const { return destroying_; }
  // Asked to go at the end of this frame, itself or an ancestor.
  bool leaving() const;

  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<GameObject*>& children() const { return children_; }
  // Under an object whose removal is under way, this object becomes part of that
  // removal; under one already removed it is refused, with a warning.
  void setParent(GameObject* p, bool keepWorldPosition = true);
  GameObject* findChild(std::string_view childName) const;  // direct child
  // A descendant by a path of names ("a/b/c").
  GameObject* findPath(std::string_view path) const;

  // Components.
  template <class T>
  T* addComponent();
  Component* addComponent(std::string_view typeName);
  Component* addComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const;
  // By type name; index picks the nth of that type (none when there are fewer).
  Component* getComponent(std::string_view typeName, int index = 0) const;
  // On this object or its descendants, depth-first, self first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponents() const;

  // Calls the method of that name on every component of this object (not its
  // children) that declares it, disabled ones included, in component order; a
  // routine is started. Returns whether any component received it. An inactive
  // object, or one being removed, receives nothing. Once delivery has begun it goes
  // on to every declaring component that was there when the message was sent, even
  // when a receiver switches the object off or asks for its removal (removal
  // happens at the end of the frame); it stops only when the object has gone. A
  // routine receiver on an object no longer active is counted but not started.
  bool sendMessage(std::string_view method, SendMode mode = SendMode::Optional,
                   const std::any& arg = {});
  bool sendMessage(std::string_view method, const std::any& arg) {
    return sendMessage(method, SendMode::Optional, arg);
  }
  // Calls the method of that name on every component of this object that declares
  // it, as a call bound in scene data does: in component order, disabled components
  // included, and also when the object is inactive (a switched-off room's controller
  // can be told to switch its room on). A routine still needs an active object: on an
  // inactive one it is counted but not started, with a warning. An object being
  // removed receives nothing; the calls go on as sendMessage's do when a receiver
  // switches the object off or asks for its removal. Returns whether any component
  // declares the method.
  bool callMethod(std::string_view method, const std::any& arg = {});

  unsigned long long serial() const { return serial_; }
  // Changes whenever what hangs where may have changed: an object changed parent, a
  // component was added or removed, or a body was switched on or off (which bodies
  // tell with noteStructureChange). What is worked out from it, such as whether a
  // collider moves with a body, holds while it stays the same.
  static unsigned long long structureVersion() { return structureVersion_; }
  static void noteStructureChange() { ++structureVersion_; }
  // The scene this object belongs to; kept objects belong to none (-1).
  int sceneHandle() const { return sceneHandle_; }
  void setSceneHandle(int h) { sceneHandle_ = h; }
  // Objects that make up a template resource: kept inactive, outside every scene,
  // and skipped by scene-wide searches even when those include inactive objects.
  bool isTemplate() const { return template_; }
  void setTemplate(bool t) { template_ = t; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  GameObject(Runtime& rt, std::string n);
  void refreshActive();  // after a change of active state up the hierarchy
  void collectSubtree(std::vector<GameObject*>& out);
  void notifyTransformChanged();
  void tellTransformChanged();
  void forgetPoses();  // of this object and its descendants, without telling anyone
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

  static inline unsigned long long structureVersion_ = 1;
  Runtime* runtime_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool leaving_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned long long serial_ = 0;
  int sceneHandle_ = 0;
  bool template_ = false;
};

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(T::staticType()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = componentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> v;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = componentCast<T>(c.get())) v.push_back(t);
  return v;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
  for (GameObject* ch : children_) ch->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy())
    if (T* t = getComponent<T>()) return t;
  for (GameObject* ch : children_)
    if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> v;
  collectInChildren(v, includeInactive);
  return v;
}

}  // namespace eng
