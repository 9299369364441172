// Building a frame's draw list: sprites sorted by layer, order and depth, and a
// screen of interface text; and mixing sound.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

void BM_DrawListOfSprites(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  rt.createObject("camera")->addComponent<eng::render::Camera>();
  const char* layers[] = {"Background", "Default", "plataforma", "frente"};
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = rt.createObject(std::to_string(i));
    go->transform().setPosition(
        {static_cast<float>(i % 40) * 0.4f - 8, static_cast<float>(i / 40 % 20) * 0.5f - 5, static_cast<float>(i % 7)});
    auto* r = go->addComponent<eng::render::SpriteRenderer>();
    r->sprite = "coin";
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

void BM_MixSources(benchmark::State& state) {
  eng::setStderrEnabled(false);
  eng::Runtime rt;
  const char* clips[] = {"music_game", "coin", "hit", "explosion", "water", "magic"};
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = rt.createObject("src")->addComponent<eng::audio::AudioSource>();
    s->setClip(clips[i % 6]);
    s->setLoop(true);
    s->play();
  }
  std::vector<float> out(2 * 1024);
  auto& sys = rt.system<eng::audio::AudioSystem>();
  for (auto _ : state) {
    sys.mix(out.data(), 1024, 44100);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixSources)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
