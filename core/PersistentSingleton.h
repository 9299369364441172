#pragma once
// The persistent component singleton base: the first T that wakes becomes the one
// instance and its object stays across scene loads; a T that wakes later (say, the
// copy in the next scene's data) removes its whole object, or only itself when its
// `destroyDuplicateObject` is off.
//
//   class Toolkit : public PersistentSingleton<Toolkit> { ENG_TYPE(Toolkit) ... };
//   ENG_REFLECT(Toolkit) { reflectSingleton(r); ... }
//   Toolkit::instance()->ping();   // makes "Toolkit Instance" when there is none
//
// A T that overrides awake must call PersistentSingleton<T>::awake first and stop
// when isDuplicate() says so.
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

template <class T>
class PersistentSingleton : public eng::Behaviour {
 public:
  // A duplicate takes its whole object with it (else only the component).
  bool destroyDuplicateObject = true;

  // The instance; made on an object of its own when there is none.
  static T* instance();
  // The instance, or none; never makes one.
  static T* existingInstance() { return m_instance.get(); }

  void awake() override;
  // Woke while another T was the instance (and is being removed).
  bool isDuplicate() const { return duplicate_; }

  // Declares the base's field for scene data; call from the ENG_REFLECT of T.
  template <class R>
  static void reflectSingleton(R& r) {
    r.field("destroyDuplicateObject", &PersistentSingleton::destroyDuplicateObject);
  }

 protected:
  PersistentSingleton() = default;

 private:
  static inline eng::Ref<T> m_instance;
  static inline const eng::StaticReset m_Reset{[] { m_instance.reset(); }};
  bool duplicate_ = false;
};

template <class T>
T* PersistentSingleton<T>::instance() {
  (void)&m_Reset;
  if (!m_instance) {
    // No editing tools run in this game, so there is nothing to hide the object from.
    eng::GameObject* go = eng::Runtime::current().createObject(T::staticType().name + " Instance");
    eng::keepAcrossLoads(*go);
    T* made = go->addComponent<T>();
    if (!m_instance) m_instance = made;  // it wakes later while a scene is being built
  }
  return m_instance.get();
}

template <class T>
void PersistentSingleton<T>::awake() {
  (void)&m_Reset;
  T* self = static_cast<T*>(this);
  if (!m_instance) {
    m_instance = self;
    eng::keepAcrossLoads(gameObject());
  } else if (m_instance.get() != self) {
    duplicate_ = true;
    if (destroyDuplicateObject) eng::destroy(&gameObject());
    else eng::destroy(this);
  }
}
