// The effects as the play scene places them: references by path, frame lists and
// the four lightning objects arrive before the effects wake.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"
#include "world/effects/Wateranim.h"
#include "world/effects/reativaParticulas.h"
#include "world/effects/relampago.h"

namespace {

// References are written as paths from a root object. Where a field holds a component, as luzfundo
// and fx do, the path names the object carrying it. r1 starts inactive, so the references must
// also resolve to inactive objects.
const char* kScene = R"({"objects": [
  {"name": "ceu", "components": [
    {"type": "Light", "fields": {"intensity": 1}},
    {"type": "relampago", "fields": {"obj": ["ceu/r0", "ceu/r1", "ceu/r2", "ceu/r3"], "luzfundo": "ceu"}}],
   "children": [{"name": "r0"}, {"name": "r1", "active": false}, {"name": "r2"}, {"name": "r3"}]},
  {"name": "agua", "components": [
    {"type": "Projector"},
    {"type": "Wateranim", "fields": {"fps": 12, "frames": ["agua/0", "agua/1", "agua/2"]}}]},
  {"name": "cachoeira", "components": [
    {"type": "Animator"},
    {"type": "reativaParticulas", "fields": {"OnlyDeactivate": true, "reativeIN": 2, "Obj": "cachoeira/gotas",
                                             "fx": "cachoeira", "fxname": "splash"}}],
   "children": [{"name": "gotas", "components": [{"type": "ParticleSystem", "fields": {"loop": false}}]}]}
]})";

TEST(EffectsScene, PlacedFromSceneDataAndAwakeWithEverythingSet) {
  testutil::TempAssets assets;
  assets.write("scenes/efeitos.json", kScene);
  eng::LogCapture log;
  eng::Runtime rt;
  // The build list uses the scene's bare name, which matches the file written under scenes/
  // without its extension.
  rt.system<eng::SceneManager>().setBuildList({"efeitos"});
  // An assertion, because the lookups below dereference what the scene should have created.
  ASSERT_TRUE(rt.system<eng::SceneManager>().loadSceneNow("efeitos"));
  rt.stepFrames(1, 1.0f / 60.0f);
  // Incomplete data would be logged on waking: Wateranim, for example, warns when it has no
  // frames.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);

  auto* storm = rt.find("ceu")->getComponent<relampago>();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(storm->obj[static_cast<size_t>(i)].get(), rt.find("ceu")->findChild("r" + std::to_string(i)));
  EXPECT_EQ(storm->luzfundo.get(), rt.find("ceu")->getComponent<eng::render::Light>());
  EXPECT_EQ(storm->routineCount("raio"), 1);

  auto* water = rt.find("agua")->getComponent<Wateranim>();
  // At 12 fps a frame lasts about 0.083 s, so one step of 1/60 s still shows the first one.
  EXPECT_EQ(rt.find("agua")->getComponent<eng::render::Projector>()->material.getTexture("_ShadowTex"), "agua/0");
  EXPECT_TRUE(water->isInvoking("NextFrame"));

  auto* watch = rt.find("cachoeira")->getComponent<reativaParticulas>();
  EXPECT_EQ(watch->Obj.get(), rt.find("cachoeira")->findChild("gotas"));
  EXPECT_EQ(watch->fx.get(), rt.find("cachoeira")->getComponent<eng::Animator>());
  EXPECT_EQ(watch->fxname, "splash");
  // Exactly one running check shows that the watch started on waking and was not started twice.
  EXPECT_EQ(watch->routineCount("CheckIfAlive"), 1);
}

}  // namespace
