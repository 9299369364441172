#pragma once
// A list of callbacks that end with their owner: an owned callback is dropped when its
// owning component is removed (its handle reads none) or when its object is removed
// (dropOwnedBy, called by the input system). Safe to add and remove from inside a call.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/game_object.h"

namespace eng {

template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;

  int add(Component* owner, Fn fn, int id = 0) {
    auto e = std::make_shared<Entry>();
    e->id = id ? id : nextId_++;
    e->owned = owner != nullptr;
    e->owner = owner;
    e->object = owner ? &owner->gameObject() : nullptr;
    e->fn = std::move(fn);
    entries_.push_back(e);
    return e->id;
  }

  bool remove(int id) {
    for (auto& e : entries_)
      if (e->id == id && !e->dead) {
        e->dead = true;
        compact();
        return true;
      }
    return false;
  }

  void dropOwnedBy(const GameObject& go) {
    bool any = false;
    for (auto& e : entries_)
      if (e->owned && e->object == &go) e->dead = any = true;
    if (any) compact();
  }

  int count() const {
    int n = 0;
    for (const auto& e : entries_)
      if (!e->dead && (!e->owned || e->owner)) ++n;
    return n;
  }
  bool empty() const { return count() == 0; }

  // Calls every live callback added before this call began. what names the event in
  // the error line of a callback that throws.
  void call(const char* what, Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
      std::shared_ptr<Entry> e = entries_[i];
      if (e->dead) continue;
      if (e->owned && !e->owner) {
        e->dead = true;
        continue;
      }
      try {
        e->fn(args...);
      } catch (const std::exception& ex) {
        logError(what, ": a callback failed: ", ex.what());
      } catch (...) {
        logError(what, ": a callback failed");
      }
    }
    --depth_;
    compact();
  }

 private:
  struct Entry {
    int id = 0;
    bool owned = false;
    bool dead = false;
    Ref<Component> owner;
    const GameObject* object = nullptr;  // compared only, never followed
    Fn fn;
  };
  void compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->dead || (e->owned && !e->owner); });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int depth_ = 0;
  static inline int nextId_ = 1;
};

}  // namespace eng
