// How the cost of a frame and of loading grows with the size of the world: the play
// scene with its first room repeated N times (N = 1 is the play scene itself), the
// copies side by side to the left of the first. Reports, per N, the time of one
// headless frame and of loading the scene with its first frame, and at the end the
// cost per object of each N against that at 10 rooms (flat when the cost is linear).
// BM_FrameCopiesOff steps the same scenes with every copy switched off, as rooms the
// player is not in are kept: their cost per frame is what staying loaded costs.
//
//   build/release/bench/bench_scaling                      # every N
//   build/release/bench/bench_scaling --benchmark_filter=Frame/500
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/res/data_dir.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayScene = "game";
constexpr const char* kFirstRoom = "sala_inicio";
// Distance between the copies' origins: a room is 25 units wide.
constexpr float kRoomStride = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;
// Frames stepped before a frame is timed: the opening routines have run by then.
constexpr int kWarmFrames = 120;
const int kRoomCounts[] = {1, 10, 100, 500};

// Every string in the tree that names an object of the room ("sala_inicio/...")
// names the same object of the copy.
void renamePaths(eng::Json& j, const std::string& from, const std::string& to) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.rfind(from + "/", 0) == 0) j = to + s.substr(from.size());
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) renamePaths(v, from, to);
  }
}

std::string sceneName(int rooms) { return "scaling_" + std::to_string(rooms); }

// An assets folder that is the real one but for its scenes: the play scene and one
// generated scene per room count. Removed at exit.
class GeneratedAssets {
 public:
  GeneratedAssets() {
    std::string tmpl = (fs::temp_directory_path() / "adventure-scaling-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    data_ = dir_ / "data";
    fs::create_directories(data_);
    const fs::path real = eng::Resources::root();
    fs::create_directories(dir_ / "assets" / "scenes");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "scenes") fs::create_symlink(e.path(), dir_ / "assets" / e.path().filename());
    auto text = eng::Resources::readFile(real / "scenes" / (std::string(kPlayScene) + ".json"));
    if (!text) std::abort();
    const eng::Json scene = eng::Json::parse(*text);
    for (int rooms : kRoomCounts) {
      eng::Json doc = scene;
      eng::Json& objects = doc["objects"];
      const eng::Json* room = nullptr;
      for (const auto& o : objects)
        if (o.value("name", "") == kFirstRoom) room = &o;
      if (!room) std::abort();
      const eng::Json original = *room;
      for (int k = 1; k < rooms; ++k) {
        eng::Json copy = original;
        const std::string name = std::string(kFirstRoom) + "_" + std::to_string(k);
        copy["name"] = name;
        renamePaths(copy, kFirstRoom, name);
        eng::Json& pos = copy["transform"]["position"];
        pos[0] = pos[0].get<float>() - kRoomStride * static_cast<float>(k);
        objects.push_back(std::move(copy));
      }
      std::ofstream(dir_ / "assets" / "scenes" / (sceneName(rooms) + ".json")) << doc.dump();
      names_.push_back(sceneName(rooms));
    }
  }
  ~GeneratedAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  GeneratedAssets(const GeneratedAssets&) = delete;
  GeneratedAssets& operator=(const GeneratedAssets&) = delete;

  fs::path assets() const { return dir_ / "assets"; }
  const fs::path& data() const { return data_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  fs::path dir_;
  fs::path data_;
  std::vector<std::string> names_;
};

GeneratedAssets& generated() {
  static GeneratedAssets g;
  return g;
}

// A runtime with the generated scene loaded, as a headless run starts.
bool load(int rooms) {
  auto& scenes = eng::SceneManager::get();
  scenes.setBuildList(generated().names());
  return scenes.loadSceneNow(sceneName(rooms));
}

void BM_Frame(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  {
    eng::Runtime rt;
    if (!load(rooms)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    rt.stepFrames(kWarmFrames, kFrame);
    for (auto _ : state) rt.step(kFrame);
    state.counters["objects"] = static_cast<double>(rt.objectCount());
  }
  eng::KeyValueStore::closeShared();
}

// The same scenes with every copy switched off, as the room controller keeps the rooms
// the player is not in: what rooms cost a frame while they are off.
void BM_FrameCopiesOff(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  {
    eng::Runtime rt;
    if (!load(rooms)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    for (int k = 1; k < rooms; ++k)
      if (eng::GameObject* copy = rt.find(std::string(kFirstRoom) + "_" + std::to_string(k))) copy->setActive(false);
    rt.stepFrames(kWarmFrames, kFrame);
    for (auto _ : state) rt.step(kFrame);
    state.counters["objects"] = static_cast<double>(rt.objectCount());
  }
  eng::KeyValueStore::closeShared();
}

void BM_LoadAndFirstFrame(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  double objects = 0;
  for (auto _ : state) {
    {
      eng::Runtime rt;
      if (!load(rooms)) {
        state.SkipWithError("the scene did not load");
        break;
      }
      rt.step(kFrame);
      objects = static_cast<double>(rt.objectCount());
      state.PauseTiming();
    }
    eng::KeyValueStore::closeShared();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
}

// Keeps each run's time per object to print how it grows.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  // [benchmark][rooms] = nanoseconds per object
  std::map<std::string, std::map<int, double>> perObject;
  std::map<std::string, std::map<int, double>> total;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string& full = r.run_name.str();
      const size_t slash = full.find('/');
      if (slash == std::string::npos) continue;
      const int rooms = std::atoi(full.c_str() + slash + 1);
      auto objects = r.counters.find("objects");
      if (objects == r.counters.end() || objects->second.value <= 0) continue;
      // Adjusted time is in the benchmark's unit; keep nanoseconds.
      const double ns = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
      total[full.substr(0, slash)][rooms] = ns;
      perObject[full.substr(0, slash)][rooms] = ns / objects->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  eng::setStderrLevel(eng::LogLevel::Error);
  eng::Random::setLaunchSeed(1);
  eng::Resources::setRoot(generated().assets());
  eng::setDataDirectory(generated().data());
  for (int rooms : kRoomCounts) {
    benchmark::RegisterBenchmark("BM_Frame", BM_Frame)->Arg(rooms)->Unit(benchmark::kMicrosecond);
  }
  for (int rooms : kRoomCounts) {
    benchmark::RegisterBenchmark("BM_FrameCopiesOff", BM_FrameCopiesOff)->Arg(rooms)->Unit(benchmark::kMicrosecond);
  }
  for (int rooms : kRoomCounts) {
    benchmark::RegisterBenchmark("BM_LoadAndFirstFrame", BM_LoadAndFirstFrame)
        ->Arg(rooms)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rooms >= 100 ? 5 : 20);
  }
  benchmark::Initialize(&argc, argv);
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [bench, byRooms] : reporter.perObject) {
    auto base = byRooms.find(10);
    std::printf("%s:", bench.c_str());
    for (const auto& [rooms, ns] : byRooms) {
      std::printf("  %d rooms %.1f ns/object", rooms, ns);
      if (base != byRooms.end() && base->second > 0) std::printf(" (x%.2f of 10 rooms)", ns / base->second);
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
