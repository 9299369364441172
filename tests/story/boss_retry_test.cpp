// The first boss fight's retry on a real scene director: a death in the fight re-arms
// the return scene, and running into it again replays the encounter from line 28.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "engine/physics/physics.h"
#include "tests/story/cutscene_rig.h"

namespace {

using story_test::CutsceneRig;

constexpr double kDeathLimit = 20;  // real seconds; the whole sequence takes about 10.7

void runIntoIt(CutsceneRig& rig, cutscene& scene) {
  eng::Collision2D contact;
  contact.collider = rig.player->getComponent<eng::BoxCollider2D>();
  scene.onCollisionEnter2D(contact);
  rig.frames(8);  // past the collision opening's 0.1 s
}

TEST(CutsceneBossRetry, ADeathInTheFirstBossFightReArmsTheReturnScene) {
  CutsceneRig rig;
  rig.settle();
  auto* audio = rig.rt.find("_AudioController")->getComponent<AudioController>();
  audio->Musica.assign(21, "Musica");
  audio->loop.assign(21, true);

  cutscene* back = rig.director("volta", [](cutscene& s) {
    s.id = "cena_volta";
    s.funcao = "chefe1retorna";
    s.linhaDoTexto = 30;
    s.linhaLimit = 34;
    s.transform().setPosition({10, 0.5f, -1.1f});
    s.gameObject().addComponent<eng::BoxCollider2D>();
  });
  rig.frames(story_test::kSettleFrames);
  eng::Ref<eng::GameObject> scene(&back->gameObject());

  // The encounter plays: the fight's routine records the scene, takes it away and
  // leaves its retry data with the game controller.
  runIntoIt(rig, *back);
  ASSERT_TRUE(back->ativo);
  ASSERT_EQ(rig.gc->funcaoMorte, "chefe1");
  std::vector<eng::Ref<eng::GameObject>> fight;
  for (const char* name : {"chefe(Clone)", "barril(Clone)", "livre", "grade"}) fight.push_back(rig.rt.createObject(name));
  fight.push_back(scene);
  rig.gc->restauraObjetos = fight;
  rig.gc->persist = {"porta", "cena_volta", "cena_volta"};
  scene->setActive(false);
  rig.gc->CurrentState = GameState::GAMEPLAY;

  // The player dies in the fight and wakes at the bed.
  rig.gc->HpMin = 0;
  ASSERT_TRUE(rig.gc->startRoutine("playerdeath"));
  const double realStart = eng::Time::realtimeAsDouble;
  while (rig.state() != GameState::GAMEPLAY && eng::Time::realtimeAsDouble - realStart < kDeathLimit) rig.frames(1);
  ASSERT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_FALSE(fight[0]) << "the boss goes";
  EXPECT_FALSE(fight[1]) << "and the prop";
  EXPECT_FALSE(fight[3]->activeSelf());
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->activeSelf()) << "the return scene is back";
  EXPECT_FALSE(back->ativo) << "not running";
  EXPECT_EQ(back->linhaDoTexto, 28);
  EXPECT_EQ(rig.gc->persist, std::vector<std::string>{"porta"}) << "every copy of its id goes";

  // Its next physics steps keep it, and running into it replays the encounter from 28.
  rig.frames(3);
  ASSERT_TRUE(scene);
  rig.portrait->sprite.clear();
  runIntoIt(rig, *back);
  EXPECT_TRUE(back->ativo);
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  EXPECT_EQ(rig.gc->cutscene.get(), back);
  EXPECT_EQ(rig.portrait->sprite, "rosto 28");
}

}  // namespace
