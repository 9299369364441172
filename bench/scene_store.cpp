// Loading scenes (the largest shipped scene file, and a large generated one) and
// flushing a 50 KB value to the store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// The generated scene names this component by type. It has no behaviour of its own; its fields
// cover a number of each kind, a string, an object reference and a list, so loading has to fill
// each of these.
class BenchProbe : public eng::Behaviour {
  ENG_TYPE(BenchProbe)
  int hp = 0;
  float speed = 0;
  std::string label;
  eng::Ref<eng::GameObject> target;
  std::vector<int> table;
};

// Aborts when the folder cannot be created, so callers get a usable path and must remove the
// folder themselves.
fs::path makeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "adventure-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

// The biggest file in assets/scenes, by size.
std::string largestSceneName() {
  // Stays empty when the folder cannot be opened or holds no .json file with content; the caller
  // then skips the benchmark.
  std::string best;
  std::uintmax_t bestSize = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(eng::Resources::root() / "scenes", ec)) {
    if (e.path().extension() != ".json") continue;
    // The strict comparison keeps the first file found among equals and passes over files of zero
    // bytes.
    if (e.file_size() > bestSize) {
      bestSize = e.file_size();
      best = e.path().stem().string();
    }
  }
  return best;
}

// One runtime serves all iterations, so every load after the first starts with the previous
// iteration's scene in place.
void loadRepeatedly(benchmark::State& state, const std::string& name) {
  eng::Runtime rt;
  auto& scenes = eng::SceneManager::get();
  scenes.setBuildList({name});
  for (auto _ : state) {
    if (!scenes.loadSceneNow(name)) {
      state.SkipWithError("the scene did not load");
      break;
    }
    benchmark::DoNotOptimize(rt.objectCount());
  }
  state.counters["objects"] = static_cast<double>(rt.objectCount());
}

void BM_LoadLargestShippedScene(benchmark::State& state) {
  const std::string name = largestSceneName();
  if (name.empty()) {
    state.SkipWithError("no scene files");
    return;
  }
  state.SetLabel(name);
  loadRepeatedly(state, name);
}
BENCHMARK(BM_LoadLargestShippedScene)->Unit(benchmark::kMillisecond);

// Rooms of objects with children, components, fields and references.
void BM_LoadGeneratedScene(benchmark::State& state) {
  // A room is one object with ten children, so the arguments 10 and 100 describe 110 and 1100
  // objects.
  const int rooms = static_cast<int>(state.range(0));
  const fs::path dir = makeTempDir();
  const fs::path oldRoot = eng::Resources::root();
  {
    fs::create_directories(dir / "scenes");
    // The stream must be closed before the scene is loaded, or part of the text could still sit in
    // its buffer; the end of this block does that.
    std::ofstream out(dir / "scenes" / "generated.json");
    out << "{\"objects\": [";
    for (int r = 0; r < rooms; ++r) {
      if (r) out << ",";
      out << "{\"name\": \"room" << r << "\", \"transform\": {\"position\": [" << r * 20 << ", 0, -1.1]}, \"children\": [";
      for (int k = 0; k < 10; ++k) {
        if (k) out << ",";
        // The reference is a path to the first child of the same room: in room 3 all ten things
        // point to "room3/thing0", which therefore points to itself.
        out << "{\"name\": \"thing" << k << "\", \"tag\": \"prop\", \"layer\": 10,"
            << " \"components\": [{\"type\": \"BenchProbe\", \"fields\": {\"hp\": " << k
            << ", \"speed\": 1.5, \"label\": \"thing\", \"target\": \"room" << r << "/thing0\","
            << " \"table\": [1, 2, 3, 4]}}]}";
      }
      out << "]}";
    }
    out << "]}";
  }
  eng::Resources::setRoot(dir);
  loadRepeatedly(state, "generated");
  // Clears resources while the temporary root is still set, then restores the old root for
  // benchmarks that run later.
  eng::Resources::clear();
  eng::Resources::setRoot(oldRoot);
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StoreFlush50KB(benchmark::State& state) {
  const fs::path dir = makeTempDir();
  {
    // The block ends the store's life before its folder is removed.
    eng::KeyValueStore store(dir / "store.sqlite");
    std::string value(50 * 1024, 'x');
    int i = 0;
    for (auto _ : state) {
      ++i;
      // Edits one byte per pass at an index that walks through the value and wraps at 51,200: i =
      // 1 puts 'b' at index 1.
      value[static_cast<size_t>(i) % value.size()] = static_cast<char>('a' + i % 26);
      store.set("savegame1", value);
      if (!store.flush()) {
        state.SkipWithError("flush failed");
        break;
      }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(value.size()));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreFlush50KB)->Unit(benchmark::kMillisecond);

}  // namespace

// These names must match the keys in the "fields" object that BM_LoadGeneratedScene writes.
ENG_REFLECT(BenchProbe) {
  r.field("hp", &BenchProbe::hp);
  r.field("speed", &BenchProbe::speed);
  r.field("label", &BenchProbe::label);
  r.field("target", &BenchProbe::target);
  r.field("table", &BenchProbe::table);
}

int main(int argc, char** argv) {
  eng::setStderrLevel(eng::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
