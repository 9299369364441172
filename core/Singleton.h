#pragma once
// The locked lazy singleton base: a component type T that derives from
// Singleton<T> has one instance, made on first request and kept across scene loads.
//
//   class Leaderboard : public Singleton<Leaderboard> { ENG_TYPE(Leaderboard) ... };
//   if (Leaderboard* board = Leaderboard::Instance()) board->post(score);
//
// The first request takes a T already in the scene, or makes an object named
// "<T> (Singleton)" with a T on it. Lookup and creation run under the type's lock, so
// two threads asking at once never make two. Once any T is removed (which includes
// the teardown of the whole game), the type is shutting down: every later request
// logs a warning and returns none, so nothing is made again while the game closes.
// A T that overrides onDestroy must call Singleton<T>::onDestroy.
#include <atomic>
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

template <class T>
class Singleton : public eng::Behaviour {
 public:
  static T* Instance();
  void onDestroy() override;

 protected:
  Singleton() = default;

 private:
  static void resetStatics();

  static inline std::atomic<bool> m_ShuttingDown{false};
  static inline std::mutex m_Lock;
  static inline eng::Ref<T> m_Instance;
  // Each new runtime starts the type afresh.
  static inline const eng::StaticReset m_Reset{&Singleton::resetStatics};
};

template <class T>
T* Singleton<T>::Instance() {
  (void)&m_Reset;
  const std::string& typeName = T::staticType().name;
  if (m_ShuttingDown) {
    eng::logWarning("[Singleton] Instance '", typeName, "' already destroyed. Returning null.");
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(m_Lock);
  if (!m_Instance) {
    eng::Runtime& runtime = eng::Runtime::current();
    if (T* existing = runtime.findObjectOfType<T>()) {
      m_Instance = existing;
    } else {
      eng::GameObject* go = runtime.createObject(typeName + " (Singleton)");
      m_Instance = go->addComponent<T>();
      eng::keepAcrossLoads(*go);
    }
  }
  return m_Instance.get();
}

template <class T>
void Singleton<T>::onDestroy() {
  (void)&m_Reset;
  m_ShuttingDown = true;
}

template <class T>
void Singleton<T>::resetStatics() {
  std::lock_guard<std::mutex> hold(m_Lock);
  m_ShuttingDown = false;
  m_Instance.reset();
}
