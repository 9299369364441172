#pragma once
// The render system: at the render step of each frame it places the follow
// cameras, then for each camera (by depth) calls onPreRender on the behaviours of
// the camera's object, draws the world back to front (sorting layer, then order in
// layer, then farther z first, then creation order), lights and fog, and calls
// onPostRender; then screen overlays (the user interface) are drawn on top. The
// frame goes to the backend as a draw list; the last one is kept for tests and
// screenshots. The world's items are the renderers (renderer.h) enabled on active
// objects of the layers a camera shows, and what other sources add. In the
// animation step it advances the particle systems.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/time/runtime.h"

namespace eng::render {

class Camera;
class FollowCamera;
class Light;
class ParticleSystem;
class Renderer;
class RenderSource;

// One thing to draw in the world view of a camera, sorted before drawing.
struct WorldItem {
  int layer = 0;
  int order = 0;
  float z = 0;
  unsigned long long serial = 0;
  RenderSource* source = nullptr;
  const void* ptr = nullptr;
};

// What a drawing step writes into.
struct DrawContext {
  DrawList& list;
  TextMetrics& metrics;
  const Camera* camera = nullptr;  // world steps only
  int cameraIndex = -1;
  // Where the world view lands on the screen, in window pixels.
  RectF viewport;
  void push(DrawCall c) {
    c.camera = cameraIndex;
    list.calls.push_back(std::move(c));
  }
};

// Other systems that draw (the user interface) register one of these.
class RenderSource {
 public:
  virtual ~RenderSource() = default;
  virtual void collectWorld(const Camera& cam, std::vector<WorldItem>& out) {
    (void)cam;
    (void)out;
  }
  virtual void drawWorld(const WorldItem& item, DrawContext& ctx) {
    (void)item;
    (void)ctx;
  }
  // Draws over the world, in window pixels.
  virtual void drawScreen(DrawContext& ctx) { (void)ctx; }
};

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The backend; a null one until another is set.
  void setBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }

  void animate() override;
  void render() override;
  const DrawList& lastFrame() const { return last_; }
  // Writes the last frame as a PNG; false (with an error) when the backend has no
  // pixels or the file cannot be written.
  bool saveScreenshot(const std::string& path);

  void addSource(RenderSource* s);
  void removeSource(RenderSource* s);

  // Components register while they are enabled on an active object.
  void add(Renderer* r);
  void remove(Renderer* r);
  void addParticles(ParticleSystem* p) { particles_.push_back(p); }
  void removeParticles(ParticleSystem* p) { erase(particles_, p); }
  void add(Light* l) { lights_.push_back(l); }
  void remove(Light* l) { erase(lights_, l); }
  void add(Camera* c) { cameras_.push_back(c); }
  void remove(Camera* c) { erase(cameras_, c); }
  void add(FollowCamera* f) { followers_.push_back(f); }
  // The cameras enabled on active objects, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void remove(FollowCamera* f) { erase(followers_, f); }

  // The world-view rectangle on a screen of that size: scaled by the largest
  // whole number that fits (or shrunk to fit a smaller screen), centred.
  static RectF viewportFor(int screenWidth, int screenHeight);

 private:
  template <class T>
  static void erase(std::vector<T*>& v, T* p) {
    std::erase(v, p);
  }
  void drawCamera(Camera& cam, int index, DrawContext& ctx);
  void compactRenderers();

  std::unique_ptr<RenderBackend> backend_;
  DrawList frame_;
  DrawList last_;
  std::vector<RenderSource*> sources_;
  std::vector<Renderer*> renderers_;  // in the order they came; none where one left
  bool renderersLeft_ = false;
  std::vector<WorldItem> items_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<FollowCamera*> followers_;
};

// Writes RGBA rows (top first) as a PNG; false with an error on failure.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
// Reads a PNG into RGBA rows; false on failure.
bool readPng(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace eng::render
