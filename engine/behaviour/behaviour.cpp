/*
 * Runs a behaviour's routines and its delayed calls by name, both advanced by tickRoutines() after
 * the behaviour has been scheduled with the runtime. Routine code may start or stop routines on
 * the same behaviour while it is itself being resumed. To allow that, entries are only marked
 * while a step is on the stack, and sweep() erases them once ticking_ is back to 0, so indices
 * stay valid.
 */
#include "engine/behaviour/behaviour.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/runtime.h"
#include "engine/time/time.h"

namespace eng {

using routine_detail::Pass;

Behaviour::~Behaviour() {
  // Routines still waiting are destroyed here, since no later tick will reach them.
  for (auto& e : routines_)
    if (e.handle) routine_detail::destroyChain(e.handle);
}

bool Behaviour::startRoutine(std::string_view name) { return startRoutine(name, std::any{}); }

bool Behaviour::startRoutine(std::string_view name, const std::any& arg) {
  const MethodInfo* m = type().findMethod(name);
  if (!m || !m->isRoutine) {
    logError("no routine '", name, "' on ", type().name, " of '", gameObject().name, "'");
    return false;
  }
  if (!gameObject().activeInHierarchy()) {
    logError("routine '", name, "' not started: '", gameObject().name, "' is inactive");
    return false;
  }
  // An empty std::any becomes a null argument, which gives the method a default-constructed
  // parameter.
  return startRoutine(m->make(*this, arg.has_value() ? &arg : nullptr), name);
}

bool Behaviour::startRoutine(Routine routine, std::string_view name) {
  if (!routine.valid()) return false;
  if (!gameObject().activeInHierarchy() || gameObject().isBeingDestroyed()) {
    logError("routine '", name, "' not started: '", gameObject().name, "' is inactive");
    return false;
  }
  // release() hands the coroutine over to the entry, which must from now on end it through
  // destroyChain().
  routines_.push_back({std::string(name), routine.release()});
  if (!scheduled_) gameObject().runtime().schedule(this);
  resumeEntry(routines_.size() - 1, true, Pass::Frame);
  if (ticking_ == 0) sweep();
  return true;
}

// Returns true when the routine is over and its handle destroyed. The entry itself remains until
// sweep().
bool Behaviour::resumeEntry(size_t index, bool first, Pass pass) {
  Routine::Handle h = routines_[index].handle;
  routines_[index].running = true;
  ++ticking_;
  const bool ended = first ? routine_detail::runFirstStep(h) : routine_detail::tick(h, pass);
  --ticking_;
  Entry& e = routines_[index];  // the vector may have grown meanwhile
  e.running = false;
  // A routine that was stopped during its own step is destroyed here, after control has come back
  // from it.
  if (ended || e.stopped) {
    routine_detail::destroyChain(e.handle);
    e.handle = nullptr;
    e.stopped = true;
    return true;
  }
  return false;
}

void Behaviour::stopRoutine(std::string_view name) {
  for (auto& e : routines_) {
    if (e.name != name || e.stopped) continue;
    e.stopped = true;
    // A running coroutine cannot be destroyed from inside itself, so it is only marked and
    // resumeEntry() finishes the job.
    if (!e.running && e.handle) {
      routine_detail::destroyChain(e.handle);
      e.handle = nullptr;
    }
  }
  if (ticking_ == 0) sweep();
}

void Behaviour::stopAllRoutines() {
  for (auto& e : routines_) {
    e.stopped = true;
    if (!e.running && e.handle) {
      routine_detail::destroyChain(e.handle);
      e.handle = nullptr;
    }
  }
  if (ticking_ == 0) sweep();
}

int Behaviour::routineCount(std::string_view name) const {
  int n = 0;
  for (const auto& e : routines_)
    if (!e.stopped && (name.empty() || e.name == name)) ++n;
  return n;
}

void Behaviour::sweep() {
  std::erase_if(routines_, [](const Entry& e) { return e.stopped && !e.running && !e.handle; });
}

bool Behaviour::tickRoutines(Pass pass) {
  // The count is taken first, so routines started during this pass, which have already run their
  // first step, wait for the next one.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routines_[i].stopped || !routines_[i].handle || routines_[i].running) continue;
    resumeEntry(i, false, pass);
  }
  if (ticking_ == 0) sweep();
  // Delayed calls follow the frame pass only, so the other passes do not fire them.
  if (pass == Pass::Frame) tickInvokes();
  return !routines_.empty() || !invokes_.empty();
}

void Behaviour::invoke(std::string_view method, float delay) {
  invokes_.push_back({std::string(method), Time::timeAsDouble + delay, -1.0f});
  if (!scheduled_) gameObject().runtime().schedule(this);
}

void Behaviour::invokeRepeating(std::string_view method, float first, float interval) {
  // A negative interval would mean a single call, so it is raised to 0.
  invokes_.push_back({std::string(method), Time::timeAsDouble + first, std::max(interval, 0.0f)});
  if (!scheduled_) gameObject().runtime().schedule(this);
}

void Behaviour::cancelInvoke(std::string_view method) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.method == method; });
}

void Behaviour::cancelInvoke() { invokes_.clear(); }

bool Behaviour::isInvoking(std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) { return i.method == method; });
}

void Behaviour::tickInvokes() {
  // Names are collected before anything is called, because the called methods may add or cancel
  // entries in invokes_.
  std::vector<std::string> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (Time::timeAsDouble + 1e-9 < it->due) {
      ++it;
      continue;
    }
    due.push_back(it->method);
    if (it->interval >= 0) {
      // A zero interval repeats every frame.
      it->due = std::max(it->due + it->interval, it->interval > 0 ? 0.0 : Time::timeAsDouble + 1e-6);
      ++it;
    } else {
      it = invokes_.erase(it);
    }
  }
  for (const auto& name : due) {
    // Tested before each call, as the previous one may have destroyed this component or its
    // object.
    if (!alive() || gameObject().isBeingDestroyed()) return;
    const MethodInfo* m = type().findMethod(name);
    if (!m) {
      logError("delayed call '", name, "' has no method on ", type().name, " of '", gameObject().name, "'");
      continue;
    }
    if (m->isRoutine)
      startRoutine(m->make(*this, nullptr), name);
    else
      m->call(*this, nullptr);
  }
}

}  // namespace eng
