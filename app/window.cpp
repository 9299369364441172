/*
 * Opens the SDL window and runs the game in it until it is closed. Each turn of the loop drains
 * the SDL events into the hooks, brings the drawing size and vsync up to date, steps the runtime
 * by the measured time, and then waits if a frame rate is set. The mouse and the input devices
 * each listen through their own hook, and these hooks are removed while the runtime and the device
 * source still exist.
 */
#include "app/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/scene_start.h"
#include "app/showcase.h"
#include "app/view.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sdl_events.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

constexpr const char* kDefaultScene = "Titulo";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// Longest real frame time handed to the runtime (a window dragged, a debugger stop).
constexpr float kMaxFrameTime = 0.25f;

// The mouse drives the interface's pointer.
void pointerFromMouse(const SDL_Event& e) {
  // A hook is told only of the event, so the runtime and its interface are looked up for each one;
  // with either absent the event is dropped.
  auto* rt = eng::Runtime::currentOrNull();
  if (!rt) return;
  auto* uis = rt->findSystem<eng::ui::UISystem>();
  if (!uis) return;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // The game may be drawn at another size than the window's, so mouse positions are converted
      // before the interface gets them.
      uis->pointerMove(eng::Screen::fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT)
        uis->pointerDown(eng::Screen::fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        uis->pointerUp(eng::Screen::fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    default: break;
  }
}

// Waits until `deadline` (performance counter), sleeping while more than two
// milliseconds remain.
void waitUntil(Uint64 deadline) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  for (;;) {
    Uint64 now = SDL_GetPerformanceCounter();
    // This return must come before the subtraction below: the counters are unsigned, and a
    // deadline already past would wrap to a huge wait.
    if (now >= deadline) return;
    double ms = static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(freq);
    // Sleeps one millisecond short, as SDL_Delay may overrun: with 10 ms left it asks for 9, then
    // yields with zero delays while it rereads the counter.
    if (ms > 2.0)
      SDL_Delay(static_cast<Uint32>(ms - 1.0));
    else
      SDL_Delay(0);
  }
}

}  // namespace

void syncResolution(SDL_Window* window, eng::render::SdlBackend& backend) {
  if (auto res = eng::Platform::takeResolutionRequest()) {
    if (res->fullscreen) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      backend.setResolution(res->width, res->height);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, res->width, res->height);
      backend.setResolution(0, 0);
    }
  }
  // Done without a request too, so a window resized by hand also reaches the platform.
  int w = 0, h = 0;
  backend.screenSize(w, h);
  eng::Platform::setScreenSize(w, h);
}

// Returns 0 after a normal close, and 1 when SDL, the window, the backend, the scene or the
// screenshot fails.
int runWindow(const Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "game: no window can be opened (%s); --headless runs without one\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window =
      SDL_CreateWindow("Adventure", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight, flags);
  if (!window) {
    std::fprintf(stderr, "game: no window can be opened (%s); --headless runs without one\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  int rc = 0;
  eng::PlatformSettings platform;
  platform.handheld = options.handheld;
  eng::Platform::configure(platform);
  {
    eng::Runtime runtime;
    bool vsync = eng::Time::targetFrameRate <= 0;
    auto backend = eng::render::SdlBackend::forWindow(window, vsync);
    if (!backend) {
      SDL_DestroyWindow(window);
      SDL_Quit();
      return 1;
    }
    // Ownership moves to the render system on the next line; this pointer serves the loop for as
    // long as that backend stays set.
    eng::render::SdlBackend* sdl = backend.get();
    runtime.system<eng::render::RenderSystem>().setBackend(std::move(backend));
    runtime.system<eng::audio::AudioSystem>().openDevice();
    int mouseHook = eng::addSdlEventHook(pointerFromMouse);
    eng::SdlInputSource devices(eng::InputSystem::get());
    int inputHook = eng::addSdlEventHook([&devices](const SDL_Event& e) { devices.handleEvent(e); });
    // The title opens unless another scene is named ("showcase" shows the placeholder art).
    const std::string scene = options.scene.empty() ? std::string(kDefaultScene) : options.scene;
    // The hook id doubles as the sign that the showcase is up: when it is not 0, no scene is
    // loaded by name.
    int showcaseHook = scene == "showcase" ? buildShowcase(runtime, true) : 0;

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 frameStart = SDL_GetPerformanceCounter();
    bool running = true;
    // Reports the drawing size before the scene loads, so its first code can already read it.
    syncResolution(window, *sdl);
    if (!showcaseHook && !eng::SceneManager::get().loadSceneNow(scene)) {
      std::fprintf(stderr, "game: scene '%s' could not be loaded\n", scene.c_str());
      rc = 1;
      running = false;
    } else {
      applySceneOptions(options);
    }
    if (running) placePlayer(options);
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
          running = false;
        }
        eng::dispatchSdlEvent(e);
      }
      // The queue is emptied even after a quit, but no step follows, so a screenshot holds the
      // last frame already made.
      if (!running) break;
      syncResolution(window, *sdl);
      devices.setScreenSize(eng::Screen::width, eng::Screen::height);
      devices.pollControllers();
      // The game may change its target while running. Vsync and the wait below exclude each other:
      // a target of 60 turns vsync off and waits here, -1 turns it on.
      bool wantVsync = eng::Time::targetFrameRate <= 0;
      if (wantVsync != vsync) {
        sdl->setVsync(wantVsync);
        vsync = wantVsync;
      }
      Uint64 now = SDL_GetPerformanceCounter();
      // Measured from one frame start to the next, so it covers the step and the wait. The first
      // one also covers the scene load: a load of 3 s is handed on as 0.25 s.
      float dt = static_cast<float>(static_cast<double>(now - frameStart) / static_cast<double>(freq));
      frameStart = now;
      runtime.step(std::min(dt, kMaxFrameTime));
      applySceneOptions(options);
      // The deadline counts from the frame's start, not from the end of the step: at 60 a frame
      // gets about 16.7 ms, so a step of 5 ms leaves about 11.7 to wait.
      if (eng::Time::targetFrameRate > 0)
        waitUntil(frameStart + freq / static_cast<Uint64>(eng::Time::targetFrameRate));
    }
    if (!options.screenshot.empty() && !runtime.system<eng::render::RenderSystem>().saveScreenshot(options.screenshot))
      rc = 1;
    // The input hook refers to a local of this scope, so it must be gone before the scope ends.
    if (showcaseHook) eng::removeSdlEventHook(showcaseHook);
    eng::removeSdlEventHook(inputHook);
    eng::removeSdlEventHook(mouseHook);
  }
  // The runtime and the backend it owns ended with the scope above, before the window they draw
  // to.
  SDL_DestroyWindow(window);
  SDL_Quit();
  return rc;
}

}  // namespace app
