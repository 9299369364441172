/*
 * Runs coroutines in steps and decides when a suspended one may go on. A wait writes its kind and
 * end condition into the coroutine's promise; tick later reads them, and resume clears them and
 * runs on to the next wait. An awaited routine is held by its parent's promise, so a chain is
 * ticked and destroyed through its outermost handle.
 */
#include "engine/routine/routine.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    logError("routine ended by an exception: ", e.what());
  } catch (...) {
    logError("routine ended by an unknown exception");
  }
  // The exception goes no further: the routine counts as ended, and one awaiting it carries on as
  // after a normal end.
  done = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) routine_detail::destroyChain(h_);
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) routine_detail::destroyChain(h_);
}

bool Routine::await_suspend(Handle parent) {
  // Takes the handle out of the Routine object, whose destructor would otherwise destroy a frame
  // the parent's promise still uses.
  Handle child = release();
  if (!child) return false;
  if (routine_detail::runFirstStep(child)) {
    child.destroy();
    return false;  // ended in its first step: the parent goes straight on
  }
  auto& p = parent.promise();
  p.kind = WaitKind::Child;
  p.child = child;
  return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.kind = kind;
  // Lets tick hold the wait past this frame: wait(0) made in frame 10 is due in frame 11 at the
  // earliest.
  p.frame = Time::frameCount;
  p.pred = std::move(pred);
  if (kind == WaitKind::Scaled) p.until = Time::timeAsDouble + seconds;
  if (kind == WaitKind::Realtime) p.until = Time::realtimeAsDouble + seconds;
}

WaitAwaiter wait(double seconds) { return {WaitKind::Scaled, seconds, nullptr}; }
WaitAwaiter waitRealtime(double seconds) { return {WaitKind::Realtime, seconds, nullptr}; }
WaitAwaiter waitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
WaitAwaiter waitWhile(std::function<bool()> pred) {
  return {WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }};
}
WaitAwaiter nextFrame() { return {WaitKind::Frame, 0, nullptr}; }
WaitAwaiter nextFixedStep() { return {WaitKind::FixedStep, 0, nullptr}; }

namespace routine_detail {

void destroyChain(Routine::Handle h) {
  while (h) {
    // Read before destroy(), which frees the promise along with the frame.
    Routine::Handle child = h.promise().kind == WaitKind::Child ? h.promise().child : nullptr;
    h.destroy();
    h = child;
  }
}

static bool resume(Routine::Handle h) {
  auto& p = h.promise();
  // Reset before resuming, as the next co_await inside h.resume() writes the new wait here;
  // clearing afterwards would lose it.
  p.kind = WaitKind::None;
  p.pred = nullptr;
  h.resume();
  return p.done;
}

bool runFirstStep(Routine::Handle h) { return resume(h); }

bool tick(Routine::Handle h, Pass pass) {
  auto& p = h.promise();
  if (p.done) return true;
  // Every wait lasts at least until the next frame of its kind.
  const bool newFrame = Time::frameCount > p.frame;
  bool due = false;
  switch (p.kind) {
    case WaitKind::None: due = true; break;
    case WaitKind::Scaled: due = pass == Pass::Frame && newFrame && Time::timeAsDouble >= p.until; break;
    case WaitKind::Realtime:
      due = pass == Pass::Frame && newFrame && Time::realtimeAsDouble >= p.until;
      break;
    // The && stops early, so pred is not called in a fixed pass or in the frame the wait began; an
    // empty one counts as true.
    case WaitKind::Until: due = pass == Pass::Frame && newFrame && (!p.pred || p.pred()); break;
    case WaitKind::Frame: due = pass == Pass::Frame && newFrame; break;
    case WaitKind::FixedStep: due = pass == Pass::Fixed; break;
    case WaitKind::Child: {
      Routine::Handle child = p.child;
      if (tick(child, pass)) {
        p.child = nullptr;
        child.destroy();
        // The parent resumes in the same pass its child ended in, without losing a frame.
        due = true;
      }
      break;
    }
  }
  if (!due) return false;
  return resume(h);
}

}  // namespace routine_detail
}  // namespace eng
