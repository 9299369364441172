// The frame loop with many objects, each stepping every frame and running a routine that waits.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {
class Worker : public eng::Behaviour {
  ENG_TYPE(Worker)
  float acc = 0;
  int wakes = 0;
  void update() override { acc += eng::Time::deltaTime; }
  // Never ends; each wait hands control back to the frame loop. At 60 steps a second it resumes
  // about every 15 frames, and the workers, started together, wake together.
  eng::Routine pulse() {
    for (;;) {
      ++wakes;
      co_await eng::wait(0.25);
    }
  }
  void start() override { startRoutine("pulse"); }
};
}  // namespace

// startRoutine finds the routine by this string, so both must change together.
ENG_REFLECT(Worker) { r.method("pulse", &Worker::pulse); }

static void BM_FrameLoop(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.createObject("w")->addComponent<Worker>();
  // Keeps the first frame's cost out of the measured time.
  rt.step(1.0f / 60);
  for (auto _ : state) rt.step(1.0f / 60);
  state.SetLabel("time per frame");
  state.counters["objects"] = n;
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
