/*
 * Runs whole frames in a real runtime and checks the list of draw calls that the render system
 * leaves behind, not pixels. The World fixture puts a camera at z = -20; each test adds objects,
 * steps one frame and then reads the list for order, kind, size and effects. Changes made to a
 * component therefore show only after the next step. The same route is used to test cameras,
 * particles and materials. Fog is a global setting, so the test component that changes it must put
 * it back within the same camera's rendering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

using eng::GameObject;
using eng::Vec3;
namespace render = eng::render;

// Switches the global fog on for its own camera only, restoring it afterwards,
// and notes the order of the camera calls.
class FogWhileRendering : public eng::Behaviour {
  ENG_TYPE(FogWhileRendering)
 public:
  // Carries the fog setting from onPreRender to onPostRender of the same camera, so the two calls
  // must come in pairs.
  bool saved = false;
  // Not owned: the test's vector must last as long as frames are rendered with this component.
  // Null means that nothing is noted.
  std::vector<std::string>* calls = nullptr;
  void onPreRender() override {
    // Must come before the switch below. Saved afterwards, it would hold true and the fog would
    // stay on for the cameras that follow.
    saved = render::RenderSettings::fog;
    render::RenderSettings::fog = true;
    if (calls) calls->push_back("pre " + gameObject().name);
  }
  void onPostRender() override {
    render::RenderSettings::fog = saved;
    if (calls) calls->push_back("post " + gameObject().name);
  }
};

}  // namespace

// No fields are offered to scene data; the cast only keeps the unused parameter from raising a
// warning.
ENG_REFLECT(FogWhileRendering) { (void)r; }

namespace {

class World : public ::testing::Test {
 protected:
  eng::Runtime rt;
  render::Camera* cam = nullptr;

  void SetUp() override {
    auto* go = rt.createObject("camera");
    go->transform().setPosition({0, 0, -20});
    cam = go->addComponent<render::Camera>();
  }
  // Returns the renderer so that a test can change it, or its object, before the first frame is
  // drawn.
  render::SpriteRenderer* sprite(const std::string& name, Vec3 at, const std::string& layer = "Default",
                                 int order = 0) {
    auto* go = rt.createObject(name);
    go->transform().setPosition(at);
    auto* r = go->addComponent<render::SpriteRenderer>();
    r->sprite = "coin";
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  // The reference is to the render system's own list for the frame just made, so read it before
  // stepping again.
  const std::vector<render::DrawCall>& frame() {
    rt.step(1.0f / 60);
    return rt.system<render::RenderSystem>().lastFrame().calls;
  }
  // Steps a frame of its own on every call and keeps only the sprite calls, in the order they were
  // drawn.
  std::vector<std::string> drawnSprites() {
    std::vector<std::string> names;
    for (const auto& c : frame())
      if (c.kind == render::DrawKind::Sprite) names.push_back(c.object);
    return names;
  }
  // Does not step: it looks in the frame already made, so call frame() first. It gives the first
  // call with that object name, or null when the object was not drawn, which callers that
  // dereference it at once must rule out.
  const render::DrawCall* drawnBy(const std::string& object) {
    for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
      if (c.object == object) return &c;
    return nullptr;
  }
};

// The layer decides first, then the order within it, then depth with the larger z first, and last
// the order of creation. So "backdrop" comes first in spite of its order 50, and "platform" with
// order -5 still follows "back plane, order 2", because its layer lies above Default.
TEST_F(World, SpritesDrawBackToFrontByLayerOrderAndDepth) {
  struct Case {
    const char* name;
    const char* layer;
    int order;
    float z;
  } made[] = {
      // Created out of order on purpose.
      {"front plane", "frente", 0, -13.1f},         {"backdrop", "Background", 50, 30.0f},
      {"back plane, order 2", "Default", 2, -1.1f}, {"back plane, far", "Default", 0, 5.0f},
      {"back plane, near", "Default", 0, -1.1f},    {"back plane, near, made later", "Default", 0, -1.1f},
      {"platform", "plataforma", -5, -1.1f},
  };
  for (const Case& c : made) sprite(c.name, {0, 0, c.z}, c.layer, c.order);
  EXPECT_EQ(drawnSprites(),
            (std::vector<std::string>{"backdrop", "back plane, far", "back plane, near", "back plane, near, made later",
                                      "back plane, order 2", "platform", "front plane"}));
  // The world is cleared by the camera before anything is drawn.
  EXPECT_EQ(rt.system<render::RenderSystem>().lastFrame().calls.front().kind, render::DrawKind::Clear);
}

// The sprites with the unknown name are sorted among those on Default by their order: 0, 1, 2, and
// then the sprite on the higher layer.
TEST_F(World, AnUnknownLayerDrawsOnDefaultWithOneWarning) {
  eng::LogCapture log;
  sprite("misspelt", {0, 0, 0}, "Defaut", 1);
  sprite("default", {0, 0, 0}, "Default", 0);
  sprite("front", {0, 0, 0}, "frente", 0);
  sprite("misspelt too", {0, 0, 0}, "Defaut", 2);
  // Two sprites share the bad name and are drawn for three frames, so a warning for each sprite or
  // each frame would be counted below.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(drawnSprites(), (std::vector<std::string>{"default", "misspelt", "misspelt too", "front"}));
  EXPECT_EQ(log.count("sorting layer 'Defaut'"), 1);
  // The name stays as it was written, for code that compares it.
  EXPECT_EQ(rt.find("misspelt")->getComponent<render::SpriteRenderer>()->sortingLayerName, "Defaut");
}

// Each sprite but the first fails exactly one condition for being drawn, so an extra name in the
// result points at the check that let it through.
TEST_F(World, OnlyEnabledVisibleSpritesAreDrawn) {
  sprite("shown", {0, 0, 0});
  sprite("disabled", {0, 0, 0})->setEnabled(false);
  sprite("inactive", {0, 0, 0})->gameObject().setActive(false);
  sprite("no sprite", {0, 0, 0})->sprite = "";
  // At 36 pixels a unit a view 640 pixels wide spans about 18 units, so x = 500 is far outside it.
  sprite("far away", {500, 0, 0});
  sprite("culled layer", {0, 0, 0})->gameObject().setLayer(5);
  // Clears bit 5 and leaves the others set, so this camera skips objects on layer 5 only.
  cam->cullingMask = ~(1u << 5);
  EXPECT_EQ(drawnSprites(), (std::vector<std::string>{"shown"}));
  rt.find("shown")->getComponent<render::SpriteRenderer>()->setEnabled(false);
  EXPECT_TRUE(drawnSprites().empty());
}

// The sign of the x scale and flipX cancel each other: scale -1 alone mirrors the sprite, while
// scale -2 together with flipX leaves it facing as drawn.
TEST_F(World, FacingAndFlipsCombine) {
  auto* right = sprite("right", {0, 0, 0});
  auto* left = sprite("left", {1, 0, 0});
  left->transform().setLocalScale({-1, 1, 1});
  auto* both = sprite("both", {2, 0, 0});
  both->transform().setLocalScale({-2, 1, 1});
  both->flipX = true;
  (void)right;
  frame();
  EXPECT_FALSE(drawnBy("right")->flipX);
  EXPECT_TRUE(drawnBy("left")->flipX);
  EXPECT_FALSE(drawnBy("both")->flipX);
  // Size follows the scale: a coin is half a unit, 18 pixels of a 10-unit-high view.
  EXPECT_FLOAT_EQ(drawnBy("right")->dest.w, 18.0f);
  // The width uses the size of the scale without its sign: 18 pixels times 2, although the scale
  // is -2.
  EXPECT_FLOAT_EQ(drawnBy("both")->dest.w, 36.0f);
}

// The effects are separate components on the sprite's object, gathered into its draw call each
// frame. A disabled one counts as absent and leaves its colour at alpha 0.
TEST_F(World, SpriteEffectsAreDrawnWhileEnabled) {
  auto* boss = sprite("boss", {0, 0, 0});
  auto* flash = boss->gameObject().addComponent<render::SpriteFlash>();
  flash->flashColor = {255, 255, 255, 255};  // 0..255 reads as white
  auto* burn = boss->gameObject().addComponent<render::SpriteBurn>();
  // Above the top of the range on purpose; the draw call must hold it cut down to 1.
  burn->burnAmount = 1.7f;
  auto* outline = boss->gameObject().addComponent<render::SpriteOutline>();
  outline->outlineColor = {255, 0, 0, 255};
  outline->setEnabled(false);
  frame();
  // Refers into the current frame's list, so its checks stand before the next frame() call.
  const render::DrawEffects& fx = drawnBy("boss")->effects;
  EXPECT_EQ(fx.flash, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(fx.burn, 1.0f);
  EXPECT_EQ(fx.outline.a, 0.0f);
  // Swapping which effect is on shows that the enabled state is read anew for each frame, and that
  // the outline colour is also brought from 0..255 to 0..1.
  flash->setEnabled(false);
  outline->setEnabled(true);
  frame();
  EXPECT_EQ(drawnBy("boss")->effects.flash.a, 0.0f);
  EXPECT_EQ(drawnBy("boss")->effects.outline, (eng::Color{1, 0, 0, 1}));
}

// Two cameras render in one frame and only the second carries the fog component. The fog must
// appear in that camera's calls alone and be off again when the frame is over.
TEST_F(World, CameraCallsWrapEachCameraAndFogStaysWithItsCamera) {
  std::vector<std::string> calls;
  auto* water = rt.createObject("water camera");
  auto* waterCam = water->addComponent<render::Camera>();
  // The higher depth makes it render after the fixture's camera, which gives it index 1 in the
  // draw calls.
  waterCam->depth = 1;
  // Keeps what the first camera has drawn instead of clearing it away.
  waterCam->clearBackground = false;
  water->addComponent<FogWhileRendering>()->calls = &calls;
  sprite("coin", {0, 0, 0});
  frame();
  // Indexed by the camera number in each call, so it must have as many places as there are cameras
  // rendering.
  int fogFor[2] = {0, 0};
  for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
    if (c.kind == render::DrawKind::Fog) ++fogFor[c.camera];
  EXPECT_EQ(fogFor[0], 0);
  EXPECT_EQ(fogFor[1], 1);
  EXPECT_FALSE(render::RenderSettings::fog);
  EXPECT_EQ(calls, (std::vector<std::string>{"pre water camera", "post water camera"}));
  // A disabled camera renders nothing and gets no calls.
  waterCam->setEnabled(false);
  frame();
  // Still the two notes from the first frame.
  EXPECT_EQ(calls.size(), 2u);
}

// The follow component sits on an object of its own and moves the camera. The result is the target
// plus the offset in x and y, with the camera's own z kept: (3, 1) + (0, 2) gives (3, 3) at z =
// -20.
TEST_F(World, FollowCameraTracksItsTargetAndAddsNoise) {
  auto* player = sprite("player", {3, 1, 0});
  auto* rig = rt.createObject("CamController");
  auto* follow = rig->addComponent<render::FollowCamera>();
  follow->follow = &player->transform();
  follow->offset = {0, 2, 0};
  // With its gains not yet set it must not disturb the exact positions checked first.
  auto* noise = rig->addComponent<render::CameraNoise>();
  frame();
  EXPECT_EQ(cam->transform().position(), (Vec3{3, 3, -20}));
  // The target moves during the frame; the camera is there when it renders.
  player->transform().setPosition({5, 1, 0});
  frame();
  EXPECT_EQ(cam->transform().position(), (Vec3{5, 3, -20}));

  noise->amplitudeGain = 1.2f;
  noise->frequencyGain = 2.0f;
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    frame();
    Vec3 off = cam->transform().position() - Vec3{5, 3, -20};
    largest = std::max(largest, std::fabs(off.x) + std::fabs(off.y));
    // Each axis is limited by itself to amplitude times gain; the small extra allows for float
    // rounding.
    EXPECT_LE(std::fabs(off.x), noise->amplitude * 1.2f + 1e-4f);
    EXPECT_LE(std::fabs(off.y), noise->amplitude * 1.2f + 1e-4f);
  }
  // The limits above would also hold for a camera that never shook, so some movement is demanded
  // too.
  EXPECT_GT(largest, 0.01f);
  // Amplitude gain 0 stops the shake at once; the frequency gain is left as it was.
  noise->amplitudeGain = 0;
  frame();
  EXPECT_EQ(cam->transform().position(), (Vec3{5, 3, -20}));
  EXPECT_EQ(noise->frequencyGain, 2.0f);
}

// The explosion's particles live 0.2 s and those of its child 1 s. After about 0.5 s only the
// child shows any, which tells isAlive(false) from isAlive(true); after about 1.2 s both are done.
TEST_F(World, ParticleSystemsTellWhetherTheyOrTheirChildrenStillShowParticles) {
  render::ParticleSystem* parent;
  render::ParticleSystem* child;
  {
    eng::Runtime::BuildScope scope(rt);  // as scene data does: fields first, then play on awake
    auto* fx = rt.createObject("explosion");
    parent = fx->addComponent<render::ParticleSystem>();
    parent->loop = false;
    parent->duration = 0.1f;
    parent->emissionRate = 0;
    parent->burst = 5;
    parent->lifetime = 0.2f;
    // Created under the explosion, because the parent counts only systems below it in the
    // hierarchy.
    auto* smoke = rt.createObject("smoke", fx);
    child = smoke->addComponent<render::ParticleSystem>();
    child->loop = false;
    child->duration = 0.1f;
    child->emissionRate = 0;
    child->burst = 3;
    child->lifetime = 1.0f;
  }
  frame();
  EXPECT_EQ(parent->particleCount(), 5);
  EXPECT_TRUE(parent->isAlive());
  bool drewParticles = false;
  for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
    drewParticles = drewParticles || c.kind == render::DrawKind::Particle;
  EXPECT_TRUE(drewParticles);
  for (int i = 0; i < 30; ++i) frame();  // half a second: the parent's are gone, the smoke lasts
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_FALSE(parent->isAlive(false));
  EXPECT_TRUE(parent->isAlive(true));
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_FALSE(parent->isAlive(true));
  EXPECT_FALSE(child->isPlaying());

  // Emitting by rate, then stopped: alive until the last particle dies.
  auto* torch = rt.createObject("torch")->addComponent<render::ParticleSystem>();
  // One particle a frame, each living about six frames, so the ten frames after stop() outlast the
  // last of them.
  torch->emissionRate = 60;
  torch->lifetime = 0.1f;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(torch->isEmitting());
  // Ends the emission but leaves the living particles, which is why the system is still alive on
  // the next line.
  torch->stop();
  EXPECT_TRUE(torch->isAlive());
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FALSE(torch->isAlive());
}

// Reads a material the way scene data gives it and gets each kind of property back by name. A
// colour written with three numbers receives alpha 1.
TEST_F(World, MaterialsKeepTheirProperties) {
  auto* r = sprite("avatar", {0, 0, 0});
  eng::LoadContext ctx;
  ASSERT_EQ(eng::readField(*r, "material", eng::Json::parse(R"({"name": "glow", "shader": "Sprites/Outline",
                                                "floats": {"_Amount": 0.5}, "colors": {"_Color": [1, 0, 0]},
                                                "textures": {"_ShadowTex": "fx/water_0"}})"),
                           ctx),
            "");
  EXPECT_EQ(r->material.name, "glow");
  EXPECT_EQ(r->material.getFloat("_Amount"), 0.5f);
  EXPECT_EQ(r->material.getColor("_Color"), (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(r->material.getTexture("_ShadowTex"), "fx/water_0");
  // The second argument is what a property that was never set returns.
  EXPECT_EQ(r->material.getFloat("_Missing", 7), 7.0f);
  // Text where a number belongs must be reported as an error by the read.
  EXPECT_NE(eng::readField(*r, "material", eng::Json::parse(R"({"floats": {"_A": "x"}})"), ctx), "");
  // A material put on another renderer is a copy.
  render::Material copy = r->material;
  copy.setFloat("_Amount", 1);
  EXPECT_EQ(r->material.getFloat("_Amount"), 0.5f);
}

}  // namespace
