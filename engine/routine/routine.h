#pragma once
// Timed routines as C++20 coroutines.
//
//   eng::Routine blink() {
//     sprite->enabled = false;
//     co_await eng::wait(0.1f);        // scaled time; never ends at time scale 0
//     sprite->enabled = true;
//     co_await eng::waitRealtime(1);   // unscaled time
//     co_await eng::waitUntil([this] { return ready; });
//     co_await eng::nextFrame();
//     co_await eng::nextFixedStep();
//     co_await other();                // runs another routine to its end
//   }
//
// A routine is owned by the behaviour that started it (see Behaviour::startRoutine).
// Capturing lambdas must not be coroutines (g++ 12), and a co_await should stand as
// a statement of its own, not inside an expression with temporaries.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace eng {

enum class WaitKind { None, Scaled, Realtime, Until, Frame, FixedStep, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;               // Scaled / Realtime: the clock value to reach
    long long frame = 0;            // frame count at the time of the wait
    std::function<bool()> pred;     // Until
    std::coroutine_handle<promise_type> child;  // Child: the routine awaited
    bool done = false;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it inside the awaiting one: its first step at once, the
  // rest as its own waits allow; the awaiting routine goes on when it has ended.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_ = nullptr;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits s seconds of scaled time; a wait of 0 or less still yields one frame.
WaitAwaiter wait(double seconds);
// Waits s seconds of unscaled time.
WaitAwaiter waitRealtime(double seconds);
// Waits until pred holds; first tested on the next frame.
WaitAwaiter waitUntil(std::function<bool()> pred);
// Waits while pred holds; first tested on the next frame.
WaitAwaiter waitWhile(std::function<bool()> pred);
WaitAwaiter nextFrame();
// Resumes after the next fixed step (after physics and its contacts).
WaitAwaiter nextFixedStep();

namespace routine_detail {
// Which pass of the scheduler is running.
enum class Pass { Frame, Fixed };
// Advances one suspended routine (and the routine it awaits) if its wait is over.
// Returns true when the routine has ended.
bool tick(Routine::Handle h, Pass pass);
// Runs a just-created routine's first step. Returns true when it has already ended.
bool runFirstStep(Routine::Handle h);
void destroyChain(Routine::Handle h);
}  // namespace routine_detail

}  // namespace eng
