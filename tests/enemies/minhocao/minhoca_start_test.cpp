// The worm arena's trigger: which contacts start it, and the 9.2 s intro that creates
// the worm and the walls and hands the game back with the fight running.
#include <gtest/gtest.h>

#include "tests/enemies/minhocao/worm_rig.h"

namespace {

using worm_test::WormRig;

// Adds to the worm rig a trigger object with its box and its minhocaStart, and leaves the game in
// the state where a player contact is accepted. Tests make colliders with toucher and hand them to
// the callback themselves, so no physics overlap is needed.
struct Arena : WormRig {
  eng::GameObject* trigger = nullptr;
  eng::BoxCollider2D* box = nullptr;
  minhocaStart* start = nullptr;

  explicit Arena(const char* worm = "enemies/minhocao/minhocao") {
    trigger = rt.createObject("minhocaStart");
    trigger->transform().setPosition({2, 1, -1.1f});
    box = trigger->addComponent<eng::BoxCollider2D>();
    box->setTrigger(true);
    start = trigger->addComponent<minhocaStart>();
    start->prefavMinhocao = eng::Prefab::load(worm);
    start->colisorSala = eng::Prefab::load("enemies/minhocao/colisor_minhocaSala");
    start->colisorPosition = {10, 0, -1.1f};
    start->posicaoMinhocao = {-2, 2, -1.1f};
    // The start component has its prefabs and positions before this frame runs; the walk's state
    // and flag are set after it, so they are fresh when a test makes its contact.
    frames(1);
    gc->CurrentState = GameState::CUTSCENE;  // the scripted walk holds the game
    AutoMove::move = true;
  }
  // The flag is static and outlives the arena. A refused contact leaves it true, so without this
  // reset the next test would begin with the walk still on.
  ~Arena() { AutoMove::move = false; }

  eng::Collider2D* toucher(const std::string& tag) {
    eng::GameObject* go = rt.createObject("toca_" + tag, tag == "Player" ? player : nullptr);
    go->tag = tag;
    auto* c = go->addComponent<eng::BoxCollider2D>();
    return c;
  }
  // The contact; the player controller it enables is switched off again, since this
  // player only holds data.
  void touch(eng::Collider2D* c) {
    // The direct call ignores whether the box is enabled, so a second contact still reaches the
    // handler after the first has switched the box off.
    start->onTriggerEnter2D(*c);
    pc->setEnabled(false);
  }
};

TEST(MinhocaStart, OnlyThePlayerDuringTheWalkStartsTheArenaAndOnlyOnce) {
  struct Case {
    const char* tag;
    GameState state;
    int contacts;
    bool acts;
  };
  // Acting needs both the Player tag and CUTSCENE; each refused case breaks just one of the two.
  // The cases with two contacts show that a repeat changes nothing.
  const Case cases[] = {
      {"Player", GameState::CUTSCENE, 1, true},  {"Player", GameState::CUTSCENE, 2, true},
      {"Player", GameState::GAMEPLAY, 1, false}, {"Player", GameState::PAUSE, 1, false},
      {"inimigo", GameState::CUTSCENE, 1, false}, {"Untagged", GameState::CUTSCENE, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << static_cast<int>(c.state) << " x" << c.contacts);
    Arena a;
    a.gc->CurrentState = c.state;
    eng::Collider2D* first = a.toucher(c.tag);
    eng::Collider2D* second = a.toucher(c.tag);
    a.touch(first);
    if (c.contacts == 2) a.touch(second);  // both in the same physics step
    EXPECT_EQ(a.count("minhocao(Clone)"), c.acts ? 1 : 0);
    EXPECT_EQ(a.count("colisor_minhocaSala(Clone)"), c.acts ? 1 : 0);
    // The walls and the worm are one entry each, so two accepted contacts must still give 2
    // entries and not 4.
    EXPECT_EQ(a.gc->ObjetosTemporarios.size(), c.acts ? 2u : 0u);
    EXPECT_EQ(AutoMove::move, !c.acts);
    EXPECT_EQ(a.box->enabled(), !c.acts);
    EXPECT_EQ(a.start->routineCount("chama"), c.acts ? 1 : 0);
  }
}

TEST(MinhocaStart, TheIntroCreatesTheWormAndHandsTheGameBackAfterNinePointTwoSeconds) {
  Arena a;
  a.pc->mirror = true;
  eng::Collider2D* c = a.toucher("Player");
  // Called without touch, which would switch the controller off again before the next check could
  // see it on.
  a.start->onTriggerEnter2D(*c);
  EXPECT_TRUE(a.pc->enabled()) << "the walk's hold on the controller ends";
  a.pc->setEnabled(false);
  EXPECT_FALSE(AutoMove::move);
  EXPECT_FLOAT_EQ(a.player->transform().localScale().x, 1) << "the player faces right";
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_EQ(a.audio->turnodaMusica, 4);
  EXPECT_EQ(a.audio->sMusic->clip(), "musica4");

  eng::GameObject* worm = a.live("minhocao(Clone)");
  ASSERT_NE(worm, nullptr);
  EXPECT_FLOAT_EQ(worm->transform().position().x, -2);
  eng::GameObject* walls = a.live("colisor_minhocaSala(Clone)");
  ASSERT_NE(walls, nullptr);
  EXPECT_FLOAT_EQ(walls->transform().position().x, 10);
  EXPECT_EQ(a.gc->ObjetosTemporarios[0].get(), walls) << "the intro's first step runs before the worm is made";
  EXPECT_EQ(a.gc->ObjetosTemporarios[1].get(), worm);
  ASSERT_NE(a.start->minhocao.get(), nullptr);
  ASSERT_NE(a.start->minhocaAnimation.get(), nullptr);
  ASSERT_NE(a.start->audio.get(), nullptr);
  EXPECT_EQ(a.start->minhocaAnimation.get(), worm->getComponent<eng::Animator>());
  EXPECT_FALSE(a.start->minhocaAnimation->enabled()) << "the worm waits below";

  // The waits bracket the expected moment: at 1.95 s the mirror flag set above is still true, at
  // 2.05 s it is false, which puts the step at 2 s.
  a.seconds(1.95);
  EXPECT_TRUE(a.pc->mirror);
  a.seconds(0.1);
  EXPECT_FALSE(a.pc->mirror);
  EXPECT_TRUE(a.start->minhocaAnimation->enabled());
  a.seconds(4.2);  // 6.25
  EXPECT_FALSE(a.start->minhocaAnimation->enabled());
  EXPECT_FALSE(a.start->audio->activeSelf());
  for (auto& s : a.start->minhocao->aninEspinhos) EXPECT_FALSE(s->enabled());
  a.seconds(2.9);  // 9.15
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(a.trigger->activeSelf());
  // Now at 9.25 s. Together with the checks at 9.15 s this pins the hand-over to 9.2 s.
  a.seconds(0.1);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(a.audio->turnodaMusica, 5);
  EXPECT_EQ(a.audio->sMusic->clip(), "musica5");
  EXPECT_TRUE(a.start->minhocaAnimation->enabled());
  EXPECT_TRUE(a.start->audio->activeSelf());
  for (auto& s : a.start->minhocao->aninEspinhos) EXPECT_TRUE(s->enabled());
  EXPECT_EQ(a.start->minhocao->routineCount("combat1"), 1) << "the fight starts";
  EXPECT_FALSE(a.trigger->activeSelf());
  EXPECT_TRUE(a.log.contains("vida > 60 chamando combat1"));
}

TEST(MinhocaStart, AWormWithoutItsBossComponentIsSaidOnceAndTheIntroStillEndsInFreePlay) {
  Arena a("enemies/somobj");
  a.touch(a.toucher("Player"));
  // Counted right after the contact and again once the intro is over, so the later steps must pass
  // over the absent component without a second message.
  EXPECT_EQ(a.log.count(eng::LogLevel::Error), 1);
  a.seconds(9.3);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(a.audio->turnodaMusica, 5);
  EXPECT_FALSE(a.trigger->activeSelf());
  EXPECT_EQ(a.log.count(eng::LogLevel::Error), 1);
}

}  // namespace
