/*
 * Gives a run without a window something to draw on, keeps it at the size the game asks for, and
 * writes the last frame out as a picture. The render system's backend is the state they share:
 * setup may replace it, and the size sync picks its path by that backend's type. Player placement
 * stands apart and works on the current runtime's objects, so it comes after the scene is loaded.
 */
#include "app/view.h"

#include <cstdio>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_backend.h"

namespace app {
namespace {
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;
}  // namespace

void setupHeadlessView(eng::Runtime& runtime, const Options& options) {
  if (options.screenshot.empty()) return;
  auto& render = runtime.system<eng::render::RenderSystem>();
  // When no offscreen backend can be made, the render system keeps the one it has.
  if (auto backend = eng::render::SdlBackend::offscreen(kShotWidth, kShotHeight)) render.setBackend(std::move(backend));
}

void syncHeadlessResolution(eng::Runtime& runtime) {
  auto request = eng::Platform::takeResolutionRequest();
  if (!request) return;
  auto& render = runtime.system<eng::render::RenderSystem>();
  // The other branch swaps in a new backend, so hold no reference to the old one across this call.
  if (auto* sdl = dynamic_cast<eng::render::SdlBackend*>(&render.backend()))
    sdl->setResolution(request->width, request->height);
  else  // no picture: the frames are still laid out at that size
    render.setBackend(std::make_unique<eng::render::NullBackend>(request->width, request->height));
}

bool writeScreenshot(eng::Runtime& runtime, const Options& options) {
  if (options.screenshot.empty()) return true;
  auto* render = runtime.findSystem<eng::render::RenderSystem>();
  if (!render) {
    eng::logError("no screenshot: nothing was drawn");
    return false;
  }
  if (render->lastFrame().calls.empty()) render->render();  // no frame yet (--frames 0)
  return render->saveScreenshot(options.screenshot);
}

void placePlayer(const Options& options) {
  if (!options.playerAt) return;
  eng::GameObject* player = eng::rt().find("player");
  if (!player) {
    std::fprintf(stderr, "game: --player-at: the scene has no object named 'player'\n");
    return;
  }
  const eng::Vec3 at = player->transform().position();
  player->transform().setPosition({options.playerAt->first, options.playerAt->second, at.z});
}

}  // namespace app
