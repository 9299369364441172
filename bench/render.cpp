// Building a frame's draw list: sprites sorted by layer, order and depth, and a
// screen of interface text; a frame of the play scene drawn by the software renderer
// and read back as for a screenshot; and mixing sound.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_backend.h"
#include "engine/res/data_dir.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

// The sprites are created once, before the timed loop, and nothing moves them between passes, so
// each iteration renders the same set and object creation stays out of the measured time.
void BM_DrawListOfSprites(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  rt.createObject("camera")->addComponent<eng::render::Camera>();
  const char* layers[] = {"Background", "Default", "plataforma", "frente"};
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = rt.createObject(std::to_string(i));
    // A grid of 40 columns by 20 rows: i = 90 lands in column 10, row 2, at x = -4, y = -4, with
    // depth 6. From i = 800 on the cells repeat, so the larger run stacks sprites on each other.
    go->transform().setPosition(
        {static_cast<float>(i % 40) * 0.4f - 8, static_cast<float>(i / 40 % 20) * 0.5f - 5, static_cast<float>(i % 7)});
    auto* r = go->addComponent<eng::render::SpriteRenderer>();
    r->sprite = "coin";
    // Layer, order and depth cycle with periods 4, 5 and 7, so a combination of the three comes
    // back only after 140 sprites and creation order is far from sorted order.
    r->sortingLayerName = layers[i % 4];
    r->sortingOrder = i % 5;
  }
  auto& rs = rt.system<eng::render::RenderSystem>();
  for (auto _ : state) {
    rs.render();
    benchmark::DoNotOptimize(rs.lastFrame().calls.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawListOfSprites)->Arg(200)->Arg(2000);

void BM_InterfaceScreen(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  auto* canvas = rt.createObject("Canvas");
  canvas->addComponent<eng::ui::Canvas>();
  for (int i = 0; i < 60; ++i) {
    auto* go = rt.createObject("slot", canvas);
    // Ten slots to a row, six rows: i = 37 is column 7, row 3, placed at (200, 40) relative to the
    // canvas.
    go->transform().setLocalPosition({static_cast<float>(i % 10) * 100 - 500, static_cast<float>(i / 10) * 80 - 200});
    go->addComponent<eng::ui::Image>()->size = {80, 60};
    go->addComponent<eng::ui::Button>();
    auto* label = rt.createObject("label", go)->addComponent<eng::ui::Text>();
    label->text = std::string("Item <#FFD700>").append(std::to_string(i)).append("</color> x3");
  }
  auto& rs = rt.system<eng::render::RenderSystem>();
  for (auto _ : state) {
    rs.render();
    benchmark::DoNotOptimize(rs.lastFrame().calls.data());
  }
}
BENCHMARK(BM_InterfaceScreen);

// The play scene after its opening, each frame stepped and then drawn into the
// 1280 x 720 picture and read back, as a headless run with a screenshot takes it.
void BM_PlaySceneSoftwareFrame(benchmark::State& state) {
  eng::setStderrEnabled(false);
  std::string dir = (std::filesystem::temp_directory_path() / "adventure-bench-render-XXXXXX").string();
  // mkdtemp writes the real folder name over the X's in place, so it needs the string's own
  // writable buffer.
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  eng::setDataDirectory(dir);
  {
    // The runtime lives in this inner block so that it is destroyed before the shared store is
    // closed and the folder deleted.
    eng::Runtime rt;
    auto& rs = rt.system<eng::render::RenderSystem>();
    auto backend = eng::render::SdlBackend::offscreen(1280, 720);
    if (!backend) {
      state.SkipWithError("no software renderer");
      return;
    }
    // The pointer is taken before the move, which leaves backend empty. The render system owns the
    // object from then on, so sdl is valid only while rs keeps that backend.
    eng::render::SdlBackend* sdl = backend.get();
    rs.setBackend(std::move(backend));
    if (!eng::SceneManager::get().loadSceneNow("game")) {
      state.SkipWithError("the play scene did not load");
      return;
    }
    // 120 steps of 1/60 s are two seconds of game time, run outside the timed loop.
    rt.stepFrames(120, 1.0f / 60.0f);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    for (auto _ : state) {
      rt.step(1.0f / 60.0f);
      sdl->capture(rs.lastFrame(), px, w, h);
      benchmark::DoNotOptimize(px.data());
    }
  }
  eng::KeyValueStore::closeShared();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PlaySceneSoftwareFrame)->Unit(benchmark::kMicrosecond);

void BM_MixSources(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  const char* clips[] = {"music_game", "coin", "hit", "explosion", "water", "magic"};
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = rt.createObject("src")->addComponent<eng::audio::AudioSource>();
    // With eight sources the list wraps: the last two play "music_game" and "coin" again.
    s->setClip(clips[i % 6]);
    // A clip that ended would make later mixes cheaper, so looping keeps the load even over many
    // iterations.
    s->setLoop(true);
    s->play();
  }
  // Two channels of 1024 frames, 2048 floats in all, while mix() is given the frame count. At
  // 44100 Hz one pass is about 23 ms of sound.
  std::vector<float> out(2 * 1024);
  auto& sys = rt.system<eng::audio::AudioSystem>();
  for (auto _ : state) {
    sys.mix(out.data(), 1024, 44100);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts frames rather than frames times sources, so the drop in rate from one source to eight
  // shows what the added sources cost.
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixSources)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
