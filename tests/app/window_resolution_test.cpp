// The window and the platform's resolution: a handheld run's halved resolution reaches
// the window, once per run.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_backend.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A window on the display-less video driver, for one test.
struct OffscreenWindow {
  SDL_Window* window = nullptr;
  OffscreenWindow() {
    // The software renderer on the window's own surface: no graphics driver
    // libraries are loaded (they leak).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("test", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE);
  }
  ~OffscreenWindow() {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
};

// Launch settings are the process's: back to a desktop whatever the outcome.
struct Launch {
  explicit Launch(bool handheld) {
    eng::PlatformSettings s;
    s.handheld = handheld;
    eng::Platform::configure(s);
  }
  ~Launch() { eng::Platform::configure({}); }
};

TEST(WindowResolution, AHandheldRunDrawsFullScreenAtHalfTheWindowsSizeOncePerRun) {
  struct Case {
    const char* what;
    bool handheld;
    bool fullscreen;
    int width, height;  // the drawing size after the play scene started
  };
  const Case cases[] = {{"handheld", true, true, 640, 360}, {"desktop", false, false, 1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OffscreenWindow shown;
    if (!shown.window) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    Launch launch(c.handheld);
    auto backend = eng::render::SdlBackend::forWindow(shown.window, false);
    ASSERT_TRUE(backend);
    eng::render::SdlBackend* sdl = backend.get();
    {
      eng::Runtime rt;
      rt.system<eng::render::RenderSystem>().setBackend(std::move(backend));
      app::syncResolution(shown.window, *sdl);
      ASSERT_EQ(eng::Platform::screenWidth(), 1280) << "the platform knows the window's size";
      for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first scene start" : "second scene start");
        ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
        for (int f = 0; f < 3; ++f) {
          rt.step(kFrame);
          app::syncResolution(shown.window, *sdl);
        }
        EXPECT_EQ(shown.fullscreen(), c.fullscreen);
        int w = 0, h = 0;
        sdl->screenSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(eng::Platform::screenWidth(), c.width);
        EXPECT_EQ(eng::Platform::screenHeight(), c.height);
        EXPECT_EQ(eng::Screen::width, c.width) << "the frame is laid out at that size";
      }
    }
  }
}

}  // namespace
