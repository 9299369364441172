#pragma once
// The host's runtime: every object, the frame loop and the systems hooked into it.
//
// One frame, in this order:
//   1. input events                      (System::input)
//   2. starts that are due
//   3. for each fixed step due for the accumulated scaled time:
//        fixed updates; physics step and contact callbacks (System::fixedStep);
//        routines waiting for the fixed step
//   4. update
//   5. routines and delayed calls that are due
//   6. animators and their frame events, particle systems  (System::animate)
//   7. late update
//   8. deferred removals                 (then System::endOfFrame: scene changes)
//   9. render                            (System::render)
// Start runs once, before a component's first fixed step or frame step.
#include <algorithm>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/behaviour/behaviour.h"
#include "engine/object/game_object.h"

namespace eng {

class System {
 public:
  virtual ~System() = default;
  virtual void input() {}
  virtual void fixedStep(float dt) { (void)dt; }
  virtual void animate() {}
  virtual void endOfFrame() {}
  virtual void render() {}
  // An object is about to be freed (its components have had onDestroy).
  virtual void objectDestroyed(GameObject& go) { (void)go; }
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static Runtime* currentOrNull() { return current_; }

  // Objects.
  GameObject* createObject(std::string name = "GameObject", GameObject* parent = nullptr);
  // Removes an object (with its descendants) or a component at the end of the
  // frame, or after delay seconds of scaled time. Removing what is gone is a no-op.
  // Removing an object first runs onDisable on every switched-on component of it
  // and its descendants (parents first), then removes what is still under it:
  // onDisable and onDestroy of each, then the objects. An object that a disable
  // callback moved out from under it (a carrier letting its rider go) stays, with
  // its components on again; one that a callback put under it goes with it.
  void destroy(GameObject* go, float delay = 0);
  void destroy(Component* c, float delay = 0);
  // All live objects in creation order (scene order).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Scene-wide search: active objects only unless stated.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

  // While a build scope is open, components do not wake: scene data first sets
  // every field of every object, then all wake together, before any start.
  class BuildScope {
   public:
    explicit BuildScope(Runtime& rt);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Runtime& rt_;
  };
  bool building() const { return buildDepth_ > 0; }

  // The frame loop. realDt is the real time the frame took.
  void step(float realDt);
  void stepFrames(int frames, float realDt = 1.0f / 60.0f);
  // Runs the starts that are due (also done by step).
  void flushStarts();
  // Carries out the removals that are due now (also done by step). For work between
  // frame steps, such as a scene change at the end of a frame.
  void flushRemovals() { runRemovals(); }

  // Systems, created on first use and called in creation order.
  template <class T>
  T& system();
  template <class T>
  T* findSystem() const;

  // The scene that newly created root objects belong to.
  int activeSceneHandle = 0;

  long long objectCount() const { return static_cast<long long>(objects_.size()); }

 private:
  friend class Component;
  friend class GameObject;
  friend class Behaviour;

  void registerComponent(Component* c);
  void queueStart(Component* c);
  void deferWake(GameObject* go);
  void schedule(Behaviour* b);
  void tickScheduled(routine_detail::Pass pass);
  void runRemovals();
  void removeObjectNow(GameObject* go);
  void removeComponentNow(Component* c);
  void purgeLists();
  System& addSystem(std::type_index t, std::unique_ptr<System> s);
  System* lookupSystem(std::type_index t) const;
  // Objects in creation order, then components in their order on the object.
  static bool sceneOrderBefore(const Component& a, const Component& b) {
    const unsigned long long ga = a.object_->serial(), gb = b.object_->serial();
    return ga != gb ? ga < gb : a.serial_ < b.serial_;
  }
  void componentGone(Component& c);

  static inline Runtime* current_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Live components by class slot, in creation order: scene-wide searches by type
  // look only at the classes that are of that type.
  std::vector<std::vector<Component*>> byClass_;
  std::vector<int> goneClasses_;             // slots with removed components to drop
  std::vector<Ref<GameObject>> goneOwners_;  // objects that stay, with removed components
  // Behaviours by the frame steps their class has, each in creation order, and beside
  // each list whether its behaviours are on: the steps pass over those that are off
  // (in rooms switched off, say) without reaching into them.
  struct StepList {
    std::vector<Behaviour*> items;
    std::vector<unsigned char> on;
  };
  StepList steppers_[3];  // fixed, frame and late steps
  void noteOn(Component* c);  // after its on_ changed
  void compactSteps(int list);
  std::vector<Behaviour*> scheduled_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> heldStarts_;  // due, but their object was asked to go
  std::vector<GameObject*> deferredWake_;
  struct PendingRemoval {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  std::vector<PendingRemoval> removals_;
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
  double accumulator_ = 0;
  int buildDepth_ = 0;
  bool dirtyLists_ = false;
  // Which lists the removals since the last purge touched: the others are not walked.
  unsigned goneSteps_ = 0;  // FrameStep bits of removed behaviours
  bool goneScheduled_ = false, goneQueued_ = false, goneObjects_ = false;
  bool removing_ = false;
  unsigned long long nextSerial_ = 1;
};

inline Runtime& rt() { return Runtime::current(); }
inline void destroy(GameObject* go, float delay = 0) { Runtime::current().destroy(go, delay); }
inline void destroy(Component* c, float delay = 0) { Runtime::current().destroy(c, delay); }

template <class T>
T* Runtime::findObjectOfType(bool includeInactive) const {
  // The first in scene order: objects in creation order, then components in order.
  Component* best = nullptr;
  for (const auto& list : byClass_) {
    if (list.empty() || !componentCast<T>(list.front())) continue;
    for (Component* c : list) {
      if (c->destroyed_ || (best && !sceneOrderBefore(*c, *best))) continue;
      const GameObject& go = *c->object_;
      if (go.isBeingDestroyed() || go.isTemplate() || (!includeInactive && !go.activeInHierarchy())) continue;
      best = c;
    }
  }
  return best ? componentCast<T>(best) : nullptr;
}

template <class T>
std::vector<T*> Runtime::findObjectsOfType(bool includeInactive) const {
  std::vector<Component*> found;
  for (const auto& list : byClass_) {
    if (list.empty() || !componentCast<T>(list.front())) continue;
    for (Component* c : list) {
      if (c->destroyed_) continue;
      const GameObject& go = *c->object_;
      if (go.isBeingDestroyed() || go.isTemplate() || (!includeInactive && !go.activeInHierarchy())) continue;
      found.push_back(c);
    }
  }
  std::sort(found.begin(), found.end(), [](Component* a, Component* b) { return sceneOrderBefore(*a, *b); });
  std::vector<T*> v;
  v.reserve(found.size());
  for (Component* c : found) v.push_back(componentCast<T>(c));
  return v;
}

template <class T>
T& Runtime::system() {
  if (System* s = lookupSystem(typeid(T))) return static_cast<T&>(*s);
  return static_cast<T&>(addSystem(typeid(T), std::make_unique<T>()));
}

template <class T>
T* Runtime::findSystem() const {
  return static_cast<T*>(lookupSystem(typeid(T)));
}

}  // namespace eng
