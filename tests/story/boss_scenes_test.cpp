// The boss-encounter scenes on real scene directors: the first boss's encounter and
// return (timings, spawns, the retry data, the fight's start messages), the grab-stage
// talk's end, and the marionette's and the fire boss's timelines with stand-ins and
// without their bosses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "tests/story/cutscene_rig.h"

namespace {

using story_test::CutsceneRig;

// Stands in for a boss: records the messages it receives, in order.
class BossProbe : public eng::Behaviour {
  ENG_TYPE(BossProbe)
  std::vector<std::string> got;
  void lifestart() { got.push_back("lifestart"); }
  void vidacheck() { got.push_back("vidacheck"); }
  void upstage() { got.push_back("upstage"); }
  void lifecheck() { got.push_back("lifecheck"); }
};

// The probe's methods are registered under the names the scenes send as strings. A name missing
// here would leave `got` without that entry, and the order checks below would fail.
ENG_REFLECT(BossProbe) {
  r.method("lifestart", &BossProbe::lifestart);
  r.method("vidacheck", &BossProbe::vidacheck);
  r.method("upstage", &BossProbe::upstage);
  r.method("lifecheck", &BossProbe::lifecheck);
}

// Rig for the boss scenes: the constructor settles the player first and then fills the audio
// lists, so the tests can open scenes at once. `audio` is found by object name, after the
// settling.
struct BossScenes : CutsceneRig {
  AudioController* audio = nullptr;
  BossScenes() {
    settle();
    audio = rt.find("_AudioController")->getComponent<AudioController>();
    audio->Musica.assign(21, "Musica");
    // Loop flags start off here, so that a timeline switching one on can be seen: the marionette
    // test reads `loop[4]` as true by 3.05 s and false again at its end.
    audio->loop.assign(21, false);
    audio->SoundFX.assign(8, "SoundFX0");
  }
  // A dormant object (a template the scene copies), or a plain one.
  eng::GameObject* object(const char* name, bool active = false) {
    eng::GameObject* go = rt.createObject(name);
    // A dormant template keeps its own components from running. The tests look for the copies by
    // the "(Clone)" suffix, which tells them from the template itself.
    go->setActive(active);
    return go;
  }
  // Pages until the scene's dialogue closes (its last page and the hand-back).
  void pageToEnd(cutscene& s) {
    for (int i = 0; i < 40 && s.linhaDoTexto < s.linhaLimit; ++i) {
      s.timeclic = 0;
      s.nextdiag();
      frames(1);
    }
    // A page takes effect 0.1 s after its request. These 12 frames are 0.2 s, enough for the
    // closing, the hand-back and the end call that follows it.
    frames(12);
  }
  // Counts the objects with exactly this name. One that is already being removed is left out,
  // since it can still be in the object list when the test looks.
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& o : rt.objects())
      if (o && o->name == name && !o->leaving()) ++n;
    return n;
  }
};

TEST(BossScenes, TheFirstBossEncounterSpawnsItsPartsAndShowsTheBoxAfter12Seconds) {
  BossScenes rig;
  eng::GameObject* boss = rig.object("chefe1");
  boss->addComponent<BossProbe>();
  eng::GameObject* shown = rig.object("sombra");
  eng::GameObject* arena = rig.object("arena");
  eng::GameObject* marker = rig.object("marca", true);
  marker->transform().setPosition({70, -24, -1.1f});
  eng::GameObject* back = rig.object("volta");
  eng::GameObject* prop = rig.object("portao_chefe1");
  rig.gc->restauraObjetos.clear();  // too short: it grows to five
  cutscene* s = rig.opened("encontro", [&](cutscene& c) {
    c.funcao = "chefe1";
    c.linhaDoTexto = 20;
    c.linhaLimit = 22;
    c.funcaoEndchat = "chefe1start";
    c.transform().setPosition({10, 0.5f, -1.1f});  // away from the player
    c.gameObject().addComponent<eng::BoxCollider2D>();
    // Slots by position: 3 is the figure copied during the entrance, 5 the arena, 6 the boss
    // template, 7 the marker for its place, 8 the return scene and 9 the prop template. Slot 1
    // starts empty and later receives the boss copy.
    c.obj = {nullptr, nullptr, nullptr, shown, nullptr, arena, boss, marker, back, prop};
  });
  // `opened` returns right after the opening without running another frame, so this is the moment
  // the timeline starts. The checks up to the first `until` see only what the opening itself did.
  const double t0 = rig.now();
  EXPECT_EQ(rig.gc->funcaoMorte, "chefe1");
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  EXPECT_EQ(rig.portrait->sprite, "rosto 20") << "portrait only";
  EXPECT_FALSE(rig.boxShown());
  EXPECT_FALSE(s->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(rig.audio->turnodaMusica, 4);
  ASSERT_EQ(rig.gc->restauraObjetos.size(), 5u);
  // Slot 4 of the retry data holds the return scene from the opening on. The other slots fill as
  // the timeline runs: 3 with the arena, 1 with the prop copy and 0 with the boss copy.
  EXPECT_EQ(rig.gc->restauraObjetos[4].get(), back);

  // Steps are checked 0.05 s, or three frames, to one side of their nominal time. That leaves room
  // for rounding to whole frames and still fails when a step moves by a tenth of a second.
  rig.until(t0, 4.05);
  EXPECT_TRUE(arena->activeSelf());
  EXPECT_EQ(rig.gc->restauraObjetos[3].get(), arena);
  eng::GameObject* propCopy = rig.gc->restauraObjetos[1].get();
  ASSERT_NE(propCopy, nullptr);
  EXPECT_EQ(propCopy->name, "portao_chefe1(Clone)");
  EXPECT_TRUE(propCopy->activeSelf());
  EXPECT_NEAR(propCopy->transform().position().x, 66.93f, 1e-4);
  EXPECT_NEAR(propCopy->transform().position().z, -0.834f, 1e-4);
  EXPECT_NEAR(propCopy->transform().eulerAngles().y, 270, 1e-3);
  rig.until(t0, 7.05);
  EXPECT_EQ(rig.count("sombra(Clone)"), 1);
  rig.until(t0, 10.95);
  EXPECT_EQ(rig.count("sombra(Clone)"), 1);
  // The boss must not exist yet at 10.95 s. By 11.05 s the figure's copy has gone and the boss
  // copy has come, so the pair of checks pins the swap to 11 s.
  EXPECT_EQ(rig.gc->restauraObjetos[0].get(), nullptr);
  rig.until(t0, 11.05);
  EXPECT_EQ(rig.count("sombra(Clone)"), 0);
  eng::GameObject* bossCopy = rig.gc->restauraObjetos[0].get();
  ASSERT_NE(bossCopy, nullptr);
  // The same copy is kept twice: in the retry data and in the scene's own slot 1.
  EXPECT_EQ(s->obj[1].get(), bossCopy);
  EXPECT_EQ(bossCopy->transform().position().x, 70);
  rig.until(t0, 11.95);
  EXPECT_FALSE(rig.boxShown());
  rig.until(t0, 12.05);
  EXPECT_TRUE(rig.boxShown());
  EXPECT_EQ(rig.line->text, "linha 20");

  // The dialogue's end starts the fight.
  rig.pageToEnd(*s);
  // The probe was added to the template, so the copy carries its own one. Its list shows that both
  // messages went to the copy, in this order.
  EXPECT_EQ(bossCopy->getComponent<BossProbe>()->got, (std::vector<std::string>{"lifestart", "vidacheck"}));
  EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_EQ(rig.audio->turnodaMusica, 5);
}

TEST(BossScenes, TheReturnSpawnsTheBossAtOnceAndShowsTheBoxAfter5Seconds) {
  BossScenes rig;
  eng::GameObject* boss = rig.object("chefe1");
  eng::GameObject* arena = rig.object("arena");
  eng::GameObject* marker = rig.object("marca", true);
  eng::GameObject* prop = rig.object("portao_chefe1");
  cutscene* s = rig.opened("volta", [&](cutscene& c) {
    c.funcao = "chefe1retorna";
    c.linhaDoTexto = 28;
    c.linhaLimit = 30;
    c.transform().setPosition({10, 0.5f, -1.1f});
    c.gameObject().addComponent<eng::BoxCollider2D>();
    // This scene has no return scene to pass on, so the prop template sits in slot 8 here and not
    // in 9 as in the encounter.
    c.obj = {nullptr, nullptr, nullptr, nullptr, nullptr, arena, boss, marker, prop};
  });
  const double t0 = rig.now();
  ASSERT_GE(rig.gc->restauraObjetos.size(), 5u);
  // On a retry the scene registers itself as the object to bring back, so a further death can use
  // it again.
  EXPECT_EQ(rig.gc->restauraObjetos[4].get(), &s->gameObject());
  // No frame has run since the opening, so the boss copy must come from the opening's first,
  // unwaited steps.
  ASSERT_NE(rig.gc->restauraObjetos[0].get(), nullptr);
  EXPECT_EQ(rig.gc->restauraObjetos[0]->name, "chefe1(Clone)");
  rig.until(t0, 4.05);
  EXPECT_EQ(rig.gc->restauraObjetos[3].get(), arena);
  ASSERT_NE(rig.gc->restauraObjetos[1].get(), nullptr);
  EXPECT_EQ(rig.gc->restauraObjetos[1]->name, "portao_chefe1(Clone)");
  rig.until(t0, 4.95);
  EXPECT_FALSE(rig.boxShown());
  rig.until(t0, 5.05);
  EXPECT_TRUE(rig.boxShown());
  EXPECT_EQ(rig.line->text, "linha 28");
}

TEST(BossScenes, TheGrabTalkSendsUpstageAndGoes) {
  BossScenes rig;
  eng::GameObject* boss = rig.object("chefe1", true);
  auto* probe = boss->addComponent<BossProbe>();
  cutscene* s = rig.opened("chatchefe1", [&](cutscene& c) {
    c.funcao = "chatchefe1";
    c.linhaDoTexto = 40;
    c.linhaLimit = 41;
    c.funcaoEndchat = "chefe1upend";
    // Slot 0 holds the live boss and not a template, so the end call's message has to reach this
    // very object.
    c.obj = {boss};
  });
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY) << "the fight goes on under the talk";
  rig.pageToEnd(*s);
  EXPECT_EQ(probe->got, std::vector<std::string>{"upstage"});
  EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST(BossScenes, TheMarionetteTimelineHandsTheGameBackWithoutItsBoss) {
  BossScenes rig;
  cutscene* s = rig.opened("chefao_cena", [&](cutscene& c) {
    c.funcao = "chefao";
    c.linhaDoTexto = 50;
    c.linhaLimit = 51;
    c.funcaoEndchat = "chefaoend";
    // The slots exist but are empty, so the timeline has to pass over its boss steps and still run
    // on to the hand-back.
    c.obj.resize(1);
    c.objAnimations.resize(3);
  });
  // The scene object is removed at the end, after which `s` points to nothing. The reference can
  // still be tested then.
  eng::Ref<eng::GameObject> scene(&s->gameObject());
  const double t0 = rig.now();
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  rig.until(t0, 2.95);
  EXPECT_FALSE(rig.boxShown());
  rig.until(t0, 3.05);
  EXPECT_TRUE(rig.boxShown());
  EXPECT_TRUE(rig.audio->loop[4]);

  rig.pageToEnd(*s);  // chefaoend: the box goes, 6 s later the second dialogue
  // `pageToEnd` has already run 13 frames since the closing page, so `t1` is about 0.22 s after
  // it. Six seconds from here therefore also cover the 0.1 s before the end call.
  const double t1 = rig.now();
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  EXPECT_FALSE(rig.boxShown());
  rig.until(t1, 6);
  ASSERT_TRUE(rig.boxShown());
  EXPECT_EQ(s->funcaoEndchat, "chefaoend2");
  // Shortens the second dialogue to a single page: if it stands at line n, the limit becomes n + 1
  // and the next page closes it.
  s->linhaLimit = s->linhaDoTexto + 1;
  rig.pageToEnd(*s);
  rig.frames(12);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_EQ(rig.gc->cutscene.get(), nullptr);
  EXPECT_FALSE(rig.boxShown());
  EXPECT_FALSE(scene) << "removed 0.11 s later";
  EXPECT_FALSE(rig.audio->loop[4]);
  EXPECT_EQ(rig.audio->turnodaMusica, 5);
}

TEST(BossScenes, TheFireBossStartAndItsFightWithAStandIn) {
  BossScenes rig;
  eng::GameObject* fire = rig.object("bossFire");
  fire->addComponent<BossProbe>();
  eng::GameObject* door = rig.object("door_colisor(Clone)", true);
  eng::Ref<eng::GameObject> doorRef(door);
  cutscene* s = rig.opened("fogo", [&](cutscene& c) {
    c.funcao = "bossStart";
    c.linhaDoTexto = 60;
    c.linhaLimit = 61;
    // Slot 1 is left empty for the copy the timeline makes from the template in slot 0. The end
    // call's message is then expected on that copy.
    c.obj = {fire, nullptr};
  });
  const double t0 = rig.now();
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  rig.until(t0, 0.45);
  ASSERT_NE(s->obj[1].get(), nullptr);
  eng::GameObject* copy = s->obj[1].get();
  EXPECT_EQ(copy->transform().position().x, 289);
  EXPECT_EQ(rig.gc->ObjetosTemporarios.back().get(), copy);
  rig.until(t0, 2.35);
  EXPECT_FALSE(rig.boxShown());
  rig.until(t0, 2.45);
  EXPECT_TRUE(rig.boxShown());
  // The scene was set up without an end call. The timeline fills it in, and the dialogue's end
  // then starts the fight through it.
  EXPECT_EQ(s->funcaoEndchat, "firego");

  rig.pageToEnd(*s);
  EXPECT_EQ(copy->getComponent<BossProbe>()->got, std::vector<std::string>{"lifecheck"});
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_EQ(s->funcaoEndchat, "") << "a second close makes no end call";
  EXPECT_FALSE(doorRef);
}

TEST(BossScenes, TheFireBossTimelinesRunWithoutTheirBoss) {
  BossScenes rig;
  eng::GameObject* door = rig.object("door_colisor(Clone)", true);
  eng::Ref<eng::GameObject> doorRef(door);
  cutscene* s = rig.opened("fogo", [&](cutscene& c) {
    c.funcao = "bossStart";
    c.linhaDoTexto = 60;
    c.linhaLimit = 61;
    c.obj.resize(2);
  });
  rig.until(rig.now(), 2.45);
  ASSERT_TRUE(rig.boxShown());
  rig.pageToEnd(*s);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  rig.frames(2);
  EXPECT_FALSE(doorRef) << "the door collider goes a frame later";

  // The defeat: the last dialogue, the pose, and the game back at the end.
  cutscene* d = rig.opened("fogo_fim", [&](cutscene& c) {
    c.funcao = "chefefogo";
    c.linhaDoTexto = 70;
    c.linhaLimit = 71;
    c.obj.resize(2);
    c.objAnimations.resize(1);
  });
  const double t0 = rig.now();
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  rig.until(t0, 2.05);
  ASSERT_TRUE(rig.boxShown());
  EXPECT_EQ(d->funcaoEndchat, "firedestroi");
  rig.pageToEnd(*d);
  const double t1 = rig.now();
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  // The end is bracketed from `t1`, which `pageToEnd` puts 13 frames after the closing page: still
  // held at 15.75 s, back by 16.05 s.
  rig.until(t1, 15.75);
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  rig.until(t1, 16.05);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_FALSE(rig.boxShown());
}

}  // namespace
