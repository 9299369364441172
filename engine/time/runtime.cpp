#include "engine/time/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/log/log.h"
#include "engine/time/statics.h"
#include "engine/time/time.h"

namespace eng {

using routine_detail::Pass;

namespace {
// Most fixed steps one frame may catch up with.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Runtime::Runtime() {
  if (current_) logError("a second runtime was created; the first one stays current");
  else current_ = this;
  Time::reset();
  StaticReset::resetAll();
}

Runtime::~Runtime() {
  // Everything left is removed as at the end of a frame, then the systems go.
  // Removal callbacks and destructors may create more; a few rounds take those too.
  for (int round = 0; round < 4 && !objects_.empty(); ++round) {
    for (auto& go : objects_)
      if (!go->parent_ && !go->destroying_) removals_.push_back({go.get(), nullptr, -1e300});
    runRemovals();
  }
  systems_.clear();
  if (current_ == this) current_ = nullptr;
}

Runtime& Runtime::current() {
  assert(current_ && "no runtime");
  return *current_;
}

GameObject* Runtime::createObject(std::string name, GameObject* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  raw->serial_ = nextSerial_++;
  raw->sceneHandle_ = activeSceneHandle;
  objects_.push_back(std::move(go));
  if (parent) raw->setParent(parent, false);
  return raw;
}

void Runtime::destroy(GameObject* go, float delay) {
  if (!go || !go->alive() || go->destroying_) return;
  if (delay <= 0) go->leaving_ = true;
  removals_.push_back({go, nullptr, Time::timeAsDouble + std::max(delay, 0.0f)});
}

void Runtime::destroy(Component* c, float delay) {
  if (!c || !c->alive() || c->destroyed_) return;
  if (delay <= 0) c->leaving_ = true;
  removals_.push_back({nullptr, c, Time::timeAsDouble + std::max(delay, 0.0f)});
}

GameObject* Runtime::find(std::string_view name) const {
  for (const auto& go : objects_)
    if (!go->destroying_ && go->name == name && go->activeInHierarchy()) return go.get();
  return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (!go->destroying_ && go->tag == tag && go->activeInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> v;
  for (const auto& go : objects_)
    if (!go->destroying_ && go->tag == tag && go->activeInHierarchy()) v.push_back(go.get());
  return v;
}

// ---- building ----

Runtime::BuildScope::BuildScope(Runtime& rt) : rt_(rt) { ++rt_.buildDepth_; }

Runtime::BuildScope::~BuildScope() {
  if (--rt_.buildDepth_ > 0) return;
  // Wake in creation order: every awake and enable before any start.
  std::vector<GameObject*> wake;
  wake.swap(rt_.deferredWake_);
  std::sort(wake.begin(), wake.end(),
            [](GameObject* a, GameObject* b) { return a->serial_ < b->serial_; });
  wake.erase(std::unique(wake.begin(), wake.end()), wake.end());
  for (GameObject* go : wake) {
    if (!go->alive() || go->destroying_) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->refreshOn();
  }
}

void Runtime::deferWake(GameObject* go) { deferredWake_.push_back(go); }

void Runtime::registerComponent(Component* c) {
  c->serial_ = nextSerial_++;
  if (c->classSlot_ >= 0) {
    if (static_cast<size_t>(c->classSlot_) >= byClass_.size()) byClass_.resize(static_cast<size_t>(c->classSlot_) + 1);
    byClass_[static_cast<size_t>(c->classSlot_)].push_back(c);
  }
  if (c->isBehaviour()) {
    // Each frame step calls only the behaviours whose class gives it a body.
    auto* b = static_cast<Behaviour*>(c);
    const TypeInfo& t = c->type();
    const unsigned steps = t.cppType && *t.cppType == typeid(*c) ? t.frameSteps : kAllFrameSteps;
    const unsigned bits[3] = {kFixedUpdateStep, kUpdateStep, kLateUpdateStep};
    for (int k = 0; k < 3; ++k) {
      if (!(steps & bits[k])) continue;
      b->stepAt_[k] = steppers_[k].items.size();
      steppers_[k].items.push_back(b);
      steppers_[k].on.push_back(b->on_ ? 1 : 0);
    }
  }
}

void Runtime::noteOn(Component* c) {
  if (!c->isBehaviour()) return;
  auto* b = static_cast<Behaviour*>(c);
  for (int k = 0; k < 3; ++k)
    if (b->stepAt_[k] != Behaviour::kNoStep) steppers_[k].on[b->stepAt_[k]] = b->on_ ? 1 : 0;
}

void Runtime::compactSteps(int list) {
  StepList& l = steppers_[list];
  std::erase_if(l.items, [](Behaviour* b) { return b->destroyed_; });
  l.on.resize(l.items.size());
  for (size_t i = 0; i < l.items.size(); ++i) {
    l.items[i]->stepAt_[list] = i;
    l.on[i] = l.items[i]->on_ ? 1 : 0;
  }
}

void Runtime::queueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  if (c->destroyed_) goneQueued_ = true;  // queued while it goes: purged with it
  startQueue_.push_back(c);
}

void Runtime::schedule(Behaviour* b) {
  b->scheduled_ = true;
  if (b->destroyed_) goneScheduled_ = true;
  scheduled_.push_back(b);
}

void Runtime::flushStarts() {
  while (!startQueue_.empty()) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    // By start priority, then creation order; serials are unique, so the keys are
    // taken once and sorted plainly.
    struct Key {
      int priority;
      unsigned long long serial;
      Component* c;
    };
    std::vector<Key> keys;
    keys.reserve(batch.size());
    for (Component* c : batch) keys.push_back({c->type().startPriority, c->serial_, c});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.serial < b.serial;
    });
    for (size_t i = 0; i < keys.size(); ++i) batch[i] = keys[i].c;
    for (Component* c : batch) {
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->on_) continue;  // re-queued when switched on
      if (c->leaving_ || c->object_->leaving()) {
        // Asked to go before its first start: it never starts unless it stays.
        heldStarts_.push_back(c);
        continue;
      }
      c->started_ = true;
      c->start();
    }
  }
}

// ---- the frame ----

void Runtime::tickScheduled(Pass pass) {
  const size_t n = scheduled_.size();
  bool anyIdle = false;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = scheduled_[i];
    if (!b || b->destroyed_) continue;
    if (!b->tickRoutines(pass)) anyIdle = true;
  }
  if (anyIdle) {
    std::erase_if(scheduled_, [](Behaviour* b) {
      if (b->destroyed_) return false;  // purged with the removals
      if (b->routines_.empty() && b->invokes_.empty()) {
        b->scheduled_ = false;
        return true;
      }
      return false;
    });
  }
}

void Runtime::step(float realDt) {
  ++Time::frameCount;
  const float dt = std::min(std::max(realDt, 0.0f), Time::maximumDeltaTime);
  Time::unscaledDeltaTime = realDt;
  Time::realtimeAsDouble += realDt;
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
  Time::unscaledTime = Time::realtimeSinceStartup;
  const float scaled = dt * Time::timeScale;
  Time::deltaTime = scaled;
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);

  // 1. input
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->input();
  // 2. starts
  flushStarts();
  // 3. fixed steps
  accumulator_ += scaled;
  int steps = 0;
  while (Time::fixedDeltaTime > 0 && accumulator_ + 1e-9 >= Time::fixedDeltaTime &&
         steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= Time::fixedDeltaTime;
    ++steps;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    flushStarts();
    for (size_t i = 0; i < steppers_[0].items.size(); ++i) {
      if (!steppers_[0].on[i]) continue;
      Behaviour* b = steppers_[0].items[i];
      if (b->on_ && b->started_ && !b->destroyed_) b->fixedUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->fixedStep(Time::fixedDeltaTime);
    tickScheduled(Pass::Fixed);
    Time::inFixedStep = false;
    Time::deltaTime = scaled;
  }
  if (steps == kMaxFixedStepsPerFrame) accumulator_ = 0;
  // 4. update
  flushStarts();
  for (size_t i = 0; i < steppers_[1].items.size(); ++i) {
    if (!steppers_[1].on[i]) continue;
    Behaviour* b = steppers_[1].items[i];
    if (b->on_ && b->started_ && !b->destroyed_) b->update();
  }
  // 5. routines and delayed calls
  tickScheduled(Pass::Frame);
  // 6. animators
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->animate();
  // 7. late update
  for (size_t i = 0; i < steppers_[2].items.size(); ++i) {
    if (!steppers_[2].on[i]) continue;
    Behaviour* b = steppers_[2].items[i];
    if (b->on_ && b->started_ && !b->destroyed_) b->lateUpdate();
  }
  // 8. removals, then scene changes
  runRemovals();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->endOfFrame();
  // 9. render
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->render();
}

void Runtime::stepFrames(int frames, float realDt) {
  for (int i = 0; i < frames; ++i) step(realDt);
}

// ---- removal ----

void Runtime::runRemovals() {
  // A callback asking for the removals to be carried out while they are under way
  // adds nothing: what it removes is taken by the next round below.
  if (removing_) return;
  removing_ = true;
  // Removals may remove more (onDestroy of one object removing another).
  for (int round = 0; round < 8 && !removals_.empty(); ++round) {
    std::vector<PendingRemoval> due;
    std::vector<PendingRemoval> later;
    for (auto& r : removals_) (r.due <= Time::timeAsDouble + 1e-9 ? due : later).push_back(r);
    removals_ = std::move(later);
    if (due.empty()) break;
    for (auto& r : due) {
      if (GameObject* go = r.object.get()) {
        if (!go->destroying_) removeObjectNow(go);
      } else if (Component* c = r.component.get()) {
        if (!c->destroyed_) removeComponentNow(c);
      }
    }
    purgeLists();
  }
  removing_ = false;
  // Starts held back while an object was asked to go; those that stayed start now.
  if (!heldStarts_.empty()) {
    std::vector<Component*> held;
    held.swap(heldStarts_);
    for (Component* c : held) queueStart(c);
  }
}

namespace {
bool isUnder(const GameObject* g, const GameObject* root) {
  for (; g; g = g->parent())
    if (g == root) return true;
  return false;
}
// Most passes of one removal over objects that its onDestroy callbacks put under it.
constexpr int kMaxRemovalPasses = 8;
}  // namespace

void Runtime::removeObjectNow(GameObject* go) {
  go->destroying_ = true;
  // 1. Disable callbacks first, parents before children. A callback may move an
  //    object out from under the removed one (a carrier letting its rider go): that
  //    object is no longer part of the removal and is left as it is.
  std::vector<GameObject*> before;
  go->collectSubtree(before);
  for (GameObject* g : before) {
    for (size_t i = 0; i < g->components_.size() && isUnder(g, go); ++i) {
      Component* c = g->components_[i].get();
      if (c->on_) {
        c->on_ = false;
        noteOn(c);
        c->onDisable();
      }
      if (c->isBehaviour()) static_cast<Behaviour*>(c)->stopAllRoutines();
    }
  }
  // What was moved out after some of its components were switched off comes back on.
  for (GameObject* g : before)
    if (!isUnder(g, go) && !g->destroying_) g->refreshActive();

  // 2. What is still under the object goes, with whatever the callbacks put there:
  //    each pass takes the objects not yet taken.
  std::vector<GameObject*> doomed;
  for (int pass = 0; pass < kMaxRemovalPasses; ++pass) {
    std::vector<GameObject*> now;
    go->collectSubtree(now);
    std::vector<GameObject*> fresh;
    for (GameObject* g : now)
      if (pass == 0 || !g->destroying_) fresh.push_back(g);
    if (fresh.empty()) break;
    for (GameObject* g : fresh) g->destroying_ = true;
    for (GameObject* g : fresh)
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->on_) {
          c->on_ = false;
          noteOn(c);
          c->onDisable();
        }
        if (c->isBehaviour()) static_cast<Behaviour*>(c)->stopAllRoutines();
      }
    for (GameObject* g : fresh)
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        componentGone(*c);
        if (c->awoken_) c->onDestroy();
      }
    doomed.insert(doomed.end(), fresh.begin(), fresh.end());
  }
  for (GameObject* g : doomed)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->objectDestroyed(*g);
  // Nothing alive keeps a link to what goes: a removed object leaves a parent that
  // stays, and a live object left under a removed one (past the last pass, or under
  // one moved elsewhere) is set loose and removed after.
  for (GameObject* g : doomed) {
    if (g->parent_ && !g->parent_->destroying_) {
      auto& sib = g->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
      g->parent_ = nullptr;
      GameObject::noteStructureChange();
      g->forgetPoses();
    }
    for (size_t i = 0; i < g->children_.size();) {
      GameObject* ch = g->children_[i];
      if (ch->destroying_) {
        ++i;
        continue;
      }
      g->children_.erase(g->children_.begin() + static_cast<long>(i));
      ch->parent_ = nullptr;
      GameObject::noteStructureChange();
      ch->forgetPoses();
      destroy(ch);
    }
  }
  for (GameObject* g : doomed) {
    for (auto& c : g->components_) c->markDead();
    g->transform_.markDead();
    g->markDead();
  }
  dirtyLists_ = true;
  goneObjects_ = true;
}

void Runtime::removeComponentNow(Component* c) {
  if (c->on_) {
    c->on_ = false;
    noteOn(c);
    c->onDisable();
  }
  if (c->isBehaviour()) static_cast<Behaviour*>(c)->stopAllRoutines();
  c->destroyed_ = true;
  componentGone(*c);
  goneOwners_.push_back(c->object_);
  if (c->awoken_) c->onDestroy();
  c->markDead();
  dirtyLists_ = true;
}

void Runtime::componentGone(Component& c) {
  GameObject::noteStructureChange();
  if (c.classSlot_ >= 0) goneClasses_.push_back(c.classSlot_);
  if (c.isBehaviour()) {
    const TypeInfo& t = c.type();
    goneSteps_ |= t.cppType && *t.cppType == typeid(c) ? t.frameSteps : kAllFrameSteps;
    if (static_cast<Behaviour&>(c).scheduled_) goneScheduled_ = true;
  }
  if (c.startQueued_) goneQueued_ = true;
}

void Runtime::purgeLists() {
  if (!dirtyLists_) return;
  dirtyLists_ = false;
  auto dead = [](Component* c) { return c->destroyed_; };
  // Only the lists a removed component was in are walked: with many objects loaded,
  // a removal costs what it removes.
  if (goneSteps_ & kFixedUpdateStep) compactSteps(0);
  if (goneSteps_ & kUpdateStep) compactSteps(1);
  if (goneSteps_ & kLateUpdateStep) compactSteps(2);
  if (goneScheduled_) std::erase_if(scheduled_, dead);
  if (goneQueued_) std::erase_if(startQueue_, dead);
  goneSteps_ = 0;
  goneScheduled_ = goneQueued_ = false;
  std::erase_if(heldStarts_, dead);
  std::erase_if(deferredWake_, [](GameObject* g) { return g->destroying_; });
  std::sort(goneClasses_.begin(), goneClasses_.end());
  goneClasses_.erase(std::unique(goneClasses_.begin(), goneClasses_.end()), goneClasses_.end());
  for (int slot : goneClasses_) std::erase_if(byClass_[static_cast<size_t>(slot)], dead);
  goneClasses_.clear();
  // The removed are taken out of the lists first and freed last, so a destructor that
  // creates objects or starts routines adds to lists nobody is walking.
  std::vector<std::unique_ptr<Component>> deadComponents;
  auto dropDeadComponents = [&](GameObject& go) {
    auto& cs = go.components_;
    auto keep = std::stable_partition(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return !c->destroyed_; });
    for (auto it = keep; it != cs.end(); ++it) deadComponents.push_back(std::move(*it));
    cs.erase(keep, cs.end());
  };
  // Objects that stay lose the components removed from them; removed objects go whole.
  for (const Ref<GameObject>& owner : goneOwners_)
    if (GameObject* go = owner.get(); go && !go->destroying_) dropDeadComponents(*go);
  goneOwners_.clear();
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  if (goneObjects_) {
    goneObjects_ = false;
    // Those that stay keep their order; the removed are moved out.
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (objects_[i]->destroying_) {
        dropDeadComponents(*objects_[i]);
        deadObjects.push_back(std::move(objects_[i]));
      } else {
        if (kept != i) objects_[kept] = std::move(objects_[i]);
        ++kept;
      }
    }
    objects_.resize(kept);
  }
  deadComponents.clear();
  deadObjects.clear();
}

// ---- systems ----

// Systems may be created while others run (a component added in a callback creates
// its system), so the loops over them index rather than iterate.
System& Runtime::addSystem(std::type_index t, std::unique_ptr<System> s) {
  systems_.emplace_back(t, std::move(s));
  return *systems_.back().second;
}

System* Runtime::lookupSystem(std::type_index t) const {
  for (auto& [k, s] : systems_)
    if (k == t) return s.get();
  return nullptr;
}

}  // namespace eng
