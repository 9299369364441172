// The worm: its phase check, its three attack routines on a stepped clock, the
// caterpillar waves, the hit gate and the defeat with its victory sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Trophies.h"
#include "tests/enemies/minhocao/worm_rig.h"

namespace {

using worm_test::WormRig;

int running(const minhocao& w, const char* routine) { return w.routineCount(routine); }

// ---------------------------------------------------------------- the phase check

TEST(MinhocaoPhase, TheLifeLeftPicksTheRoutineAndItsLine) {
  struct Case {
    float vida;
    const char* routine;  // none: nothing starts
    const char* line;
  };
  // The values sit on both sides of each limit: above 120 gives combat1, above 60 combat2, above 0
  // combat3, and the rest nothing. The numbers inside the debug lines are only text to match, not
  // these limits: a life of 61 writes "vida > 40" and 60 writes "vida > 0".
  const Case cases[] = {
      {200, "combat1", "vida > 60 chamando combat1"}, {121, "combat1", "vida > 60 chamando combat1"},
      {120, "combat2", "vida > 40 chamando combat2"}, {61, "combat2", "vida > 40 chamando combat2"},
      {60, "combat3", "vida > 0 chamando combat3"},   {1, "combat3", "vida > 0 chamando combat3"},
      {0, nullptr, nullptr},                          {-4, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vida);
    WormRig r;
    r.makeWorm();
    r.worm->vida = c.vida;
    r.worm->lifecheck();
    // All three routines are checked, so a case fails if a second one starts beside the right one.
    // The null test comes first because a std::string must not be compared with a null pointer.
    for (const char* name : {"combat1", "combat2", "combat3"})
      EXPECT_EQ(running(*r.worm, name), c.routine && std::string(name) == c.routine ? 1 : 0) << name;
    if (c.line) {
      EXPECT_EQ(r.log.count(c.line), 1);
    } else {
      EXPECT_FALSE(r.log.contains("chamando combat"));
    }
  }
}

// ---------------------------------------------------------------- the routines

struct Mark {
  // Counted from the moment the caller sets its clock to 0, which the tests do right after
  // lifecheck.
  double at;           // seconds after the phase check
  float facing;        // the root's x scale (0: as before)
  const char* state;   // the body state (none: as before)
  const char* line;    // the debug line written by then (none: no new line)
  int caterpillars;    // made so far
};

// Steps the clock `now` to `t`.
void stepTo(WormRig& r, double& now, double t) {
  // Waits only for the difference, so t must not lie before now. The clock is the caller's
  // variable, which lets several timelines and single steps follow one another without losing the
  // time already spent.
  r.seconds(t - now);
  now = t;
}

// Steps to each mark and checks it; a mark's line must not be there 0.05 s earlier.
void playTimeline(WormRig& r, double& now, const std::vector<Mark>& marks) {
  // Marks must be in time order. One with a line must come at least 0.1 s after the mark before
  // it, since that one ends 0.05 s late and this one starts 0.05 s early: after a mark at 10 the
  // clock reads 10.05, and the mark at 15 first steps to 14.95.
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.at);
    if (m.line) {
      stepTo(r, now, m.at - 0.05);
      EXPECT_EQ(r.log.count(m.line), 0) << "early: " << m.line;
      stepTo(r, now, m.at + 0.05);
      EXPECT_EQ(r.log.count(m.line), 1) << m.line;
      // Emptied after each mark that has a line, so the next count starts from 0 even when the
      // same text is written again later.
      r.log.clear();
    } else {
      stepTo(r, now, m.at + 0.05);
    }
    if (m.facing != 0) {
      EXPECT_FLOAT_EQ(r.facing(), m.facing);
    }
    if (m.state) {
      EXPECT_TRUE(r.body->isCurrentState(m.state)) << m.state << " now " << r.body->currentStateName();
    }
    // This is the running total and is checked at each mark, so a caterpillar that comes too early
    // or too late fails at the nearest mark.
    EXPECT_EQ(r.count("somobj(Clone)"), m.caterpillars);
  }
}

TEST(MinhocaoRoutines, Combat1TurnsAndPlaysForTwentyFiveSecondsThenChecksAgain) {
  WormRig r;
  r.makeWorm();
  r.worm->lifecheck();
  // Drops the line the phase check has just written, so that what is found later comes from the
  // routine or from the next check.
  r.log.clear();
  double now = 0;
  playTimeline(r, now, {{5, 1.37f, "minhoca2", "combat1 1", 0},
                   {10, 1.37f, "minhoca3", "combat1 2", 0},
                   {15, -1.37f, "minhoca2", "combat1 3", 0},
                   {20, -1.37f, "minhoca1", "combat1 4", 0}});
  // Life taken into the next phase meanwhile does not cut the routine short.
  r.worm->vida = 100;
  // The last mark was at 20, so the final step lasts 5 s more. A life of 100 lies between 61 and
  // 120, which is why the check at 25 s picks combat2.
  stepTo(r, now, 24.95);
  EXPECT_EQ(running(*r.worm, "combat1"), 1);
  EXPECT_EQ(running(*r.worm, "combat2"), 0);
  stepTo(r, now, 25.05);
  EXPECT_TRUE(r.log.contains("vida > 40 chamando combat2"));
  EXPECT_EQ(running(*r.worm, "combat1"), 0);
  EXPECT_EQ(running(*r.worm, "combat2"), 1);
}

TEST(MinhocaoRoutines, Combat2SendsTwoWavesInTwentyThreeSeconds) {
  WormRig r;
  r.makeWorm();
  r.worm->vida = 100;
  r.worm->lifecheck();
  r.log.clear();
  // First wave: 2 caterpillars (the roll is 1 to 7), then the passes' points.
  // The second wave: 1 caterpillar.
  r.rolls.values = {2, 0, 1, 0, 1, 1, 0};
  double now = 0;
  // The seven rolls are used as 2 for the count, 0, 1, 0 for points, then 1 for the count and 1, 0
  // for points. A wave takes one point roll more than it has caterpillars. The first wave's second
  // caterpillar comes half a second after its first, hence the mark at 5.5.
  playTimeline(r, now, {{5, 0, "minhoca1", "combat2 1", 1}, {5.5, 0, nullptr, nullptr, 2}});
  // The upper bound is excluded, so the pair 1 and 8 asks for 1 to 7.
  EXPECT_EQ(r.rolls.asked.front(), std::make_pair(1, 8));
  playTimeline(r, now, {{10, -1.37f, "minhoca2", "combat2 2", 2}, {15, -1.37f, nullptr, "combat2 3", 3}});
  // The mark at 15 emptied the log after finding this line, so the count is back at 0 and a 1 at
  // 18.05 can only be a second writing.
  stepTo(r, now, 17.95);
  EXPECT_EQ(r.log.count("combat2 3"), 0);
  stepTo(r, now, 18.05);
  EXPECT_EQ(r.log.count("combat2 3"), 1) << "the fourth step writes the third step's line again";
  EXPECT_TRUE(r.body->isCurrentState("minhoca1"));
  stepTo(r, now, 22.95);
  EXPECT_EQ(r.log.count("vida > 40 chamando combat2"), 0);
  // The life is still 100, so the check that ends the routine picks combat2 again and writes the
  // line that was cleared at the beginning.
  stepTo(r, now, 23.05);
  EXPECT_EQ(r.log.count("vida > 40 chamando combat2"), 1) << "23 s in all";
  EXPECT_TRUE(r.rolls.values.empty());
}

TEST(MinhocaoRoutines, Combat3RunsFortyTwoPointOneSeconds) {
  WormRig r;
  r.makeWorm();
  r.worm->vida = 30;
  r.worm->lifecheck();
  r.log.clear();
  // Used as 1 for the count with points 0 and 1, then 0 for the count with point 1. A wave of 0
  // still takes one point roll, and the total stays at 1 caterpillar in the marks that follow.
  r.rolls.values = {1, 0, 1, 0, 1};  // one caterpillar (the roll is 1 to 9), then none
  double now = 0;
  playTimeline(r, now, {{5, 0, "idle", "combat3 1", 1}});
  EXPECT_EQ(r.rolls.asked.front(), std::make_pair(1, 10));
  // The odd tenth in the total comes from the short step after 32: minhoca1 has given way to
  // minhoca3 by 32.2, and the next steps fall at 37.1 and 42.1 instead of 37 and 42.
  playTimeline(r, now, {{10, 1.37f, "minhoca4", "combat3 2", 1},
                   {20, 1.37f, "minhoca3", "combat3 3", 1},
                   {25, 1.37f, nullptr, "combat3 4", 1},
                   {32, -1.37f, "minhoca1", "combat3 5", 1},
                   {32.15, -1.37f, "minhoca3", nullptr, 1},
                   {37.1, -1.37f, "minhoca2", "combat3 6", 1}});
  stepTo(r, now, 42.05);
  EXPECT_EQ(r.log.count("vida > 0 chamando combat3"), 0);
  stepTo(r, now, 42.15);
  EXPECT_EQ(r.log.count("vida > 0 chamando combat3"), 1);
}

// ---------------------------------------------------------------- caterpillars

TEST(MinhocaoWaves, APassMakesTheCountHalfASecondApartTheFirstAtOnce) {
  for (int n : {0, 1, 7}) {
    SCOPED_TRACE(n);
    WormRig r;
    r.makeWorm();
    // Queues n + 1 point rolls, one for each caterpillar and one for the closing pass that makes
    // none. For n = 7 they are 0, 1, 0, 0, 1, 0, 0, 1.
    for (int i = 0; i <= n; ++i) r.rolls.values.push_back(i % 3 == 1 ? 1 : 0);
    // Taken before the wave, so the later checks look only at the entries this wave adds, whatever
    // the list held already.
    const size_t registered = r.gc->ObjetosTemporarios.size();
    r.worm->lagartasQuantidade = n;
    r.worm->startRoutine("largatinhas");
    EXPECT_EQ(r.count("somobj(Clone)"), n > 0 ? 1 : 0) << "the first at once";
    double now = 0;
    // Caterpillar i is due at (i - 1) * 0.5 s: the second at 0.5, the seventh at 3. Each is
    // checked 0.05 s before and after that time.
    for (int i = 2; i <= n; ++i) {
      stepTo(r, now, (i - 1) * 0.5 - 0.05);
      EXPECT_EQ(r.count("somobj(Clone)"), i - 1);
      stepTo(r, now, (i - 1) * 0.5 + 0.05);
      EXPECT_EQ(r.count("somobj(Clone)"), i);
    }
    stepTo(r, now, now + 1);
    EXPECT_EQ(r.count("somobj(Clone)"), n);
    EXPECT_EQ(running(*r.worm, "largatinhas"), 0);
    EXPECT_EQ(r.gc->ObjetosTemporarios.size(), registered + static_cast<size_t>(n));
    int i = 0;
    // The list keeps the order of creation, so entry registered + i belongs to roll i: a roll of 0
    // stands at x -3, a roll of 1 at x 3.
    for (size_t k = registered; k < r.gc->ObjetosTemporarios.size(); ++k, ++i) {
      const eng::Vec3 at = r.gc->ObjetosTemporarios[k]->transform().position();
      EXPECT_FLOAT_EQ(at.x, i % 3 == 1 ? 3.0f : -3.0f) << "caterpillar " << i;
    }
    EXPECT_EQ(r.log.count("pox = "), n + 1);
    EXPECT_TRUE(r.rolls.values.empty());
    for (const auto& asked : r.rolls.asked) EXPECT_EQ(asked, std::make_pair(0, 2));
  }
}

TEST(MinhocaoWaves, OneSpawnPointMakesTheCaterpillarsOfThatPointOnlyWithOneWarning) {
  WormRig r;
  r.makeWorm([](WormRig& w) { w.worm->largastasPositions.resize(1); });
  EXPECT_EQ(r.log.count(eng::LogLevel::Warning), 1);
  // Three caterpillars take four rolls. The first finds point 0, the two 1s have no point and make
  // nothing, and the last 0 belongs to the closing pass, so exactly one caterpillar appears.
  r.rolls.values = {0, 1, 1, 0};
  r.worm->lagartasQuantidade = 3;
  r.worm->startRoutine("largatinhas");
  r.seconds(2);
  EXPECT_EQ(r.count("somobj(Clone)"), 1);
  EXPECT_EQ(r.log.count(eng::LogLevel::Warning), 1);
}

// ---------------------------------------------------------------- hits

TEST(MinhocaoHits, OnlyThePlayersAttacksLandWhileNotBlinkingAndAlive) {
  struct Case {
    int layer;
    float piscaTime;
    float vida;
    GameState state;
    bool lands;
  };
  // A hit needs layer 9, a piscaTime of 0 or less and a life above 0. The game state plays no
  // part: hits land in CUTSCENE and PAUSE as well.
  const Case cases[] = {
      {9, 0, 200, GameState::GAMEPLAY, true},    {9, 0, 200, GameState::CUTSCENE, true},
      {9, -0.05f, 1, GameState::PAUSE, true},    {8, 0, 200, GameState::GAMEPLAY, false},
      {11, 0, 200, GameState::GAMEPLAY, false},  {9, 0.05f, 200, GameState::GAMEPLAY, false},
      {9, 0, 0, GameState::GAMEPLAY, false},     {9, 0, -3, GameState::GAMEPLAY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.piscaTime << " " << c.vida);
    WormRig r;
    r.makeWorm();
    r.gc->CurrentState = c.state;
    r.worm->piscaTime = c.piscaTime;
    r.worm->vida = c.vida;
    r.rolls.values = {6};
    r.worm->onTriggerEnter2D(*r.hitter(false, c.layer));
    EXPECT_FLOAT_EQ(r.worm->vida, c.lands ? c.vida - 6 : c.vida);
    // The queued 6 is still there after a refused contact, which shows that the gate comes before
    // the damage roll. The life is not held at 0 either: the case with 1 ends at -5.
    EXPECT_EQ(r.rolls.values.empty(), c.lands);
    if (c.lands) {
      EXPECT_EQ(r.worm->danotomado, 6);
      EXPECT_FLOAT_EQ(r.worm->piscaTime, 0.1f);
    }
  }
}

TEST(MinhocaoHits, AHitShowsItsNumbersFlashesTwiceAndShieldsThreeTenths) {
  WormRig r;
  r.makeWorm();
  eng::Collider2D* h = r.hitter();
  r.strike(h, 7);
  EXPECT_FLOAT_EQ(r.worm->vida, 193);
  EXPECT_EQ(r.rolls.asked.back(), std::make_pair(5, 10));
  eng::GameObject* popup = r.live("danoTxt(Clone)");
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->transform().position().x, 1);
  EXPECT_FLOAT_EQ(popup->transform().position().y, 3);
  auto* text = popup->getComponentInChildren<eng::ui::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "7");
  eng::GameObject* fx = r.live("effectDamage(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform().localEulerAngles().z, 30, 0.01) << "turned as the hitter";
  EXPECT_EQ(r.audio->sFX->clip(), "SoundFX11");
  EXPECT_FLOAT_EQ(r.audio->sFX->volume(), 0.8f);
  EXPECT_TRUE(r.flash->enabled());
  EXPECT_FALSE(r.shake->enabled()) << "the camera's hit shake";

  // The flash is on at the hit, off at 0.12 s and on again at 0.2 s. The shake component shows the
  // opposite at the first two of these moments.
  r.seconds(0.12);
  EXPECT_FALSE(r.flash->enabled());
  EXPECT_TRUE(r.shake->enabled());
  r.seconds(0.08);  // 0.2 s: the second flash
  EXPECT_TRUE(r.flash->enabled());
  r.strike(h, 9);
  EXPECT_FLOAT_EQ(r.worm->vida, 193) << "within 0.3 s of a hit";
  // The refused strike drew no roll, so its 9 is dropped here before the next strike.
  r.rolls.values.clear();
  // Brings the time since the first hit to 0.6 s, the end of the popup's life and well past the
  // 0.3 s shield, so the next strike lands: 193 - 9 = 184.
  r.seconds(0.4);
  EXPECT_EQ(r.count("danoTxt(Clone)"), 0) << "the popup lasts 0.6 s";
  EXPECT_NE(r.live("effectDamage(Clone)"), nullptr) << "the effect lasts 2 s";
  EXPECT_FALSE(r.flash->enabled());
  r.strike(h, 9);
  EXPECT_FLOAT_EQ(r.worm->vida, 184);
}

TEST(MinhocaoHits, ASecondHitAtPointTwoIsIgnoredAtPointThreeFiveTaken) {
  for (const auto& [after, lands] : {std::pair{0.2, false}, std::pair{0.35, true}}) {
    WormRig r;
    r.makeWorm();
    eng::Collider2D* h = r.hitter();
    r.strike(h, 5);
    r.seconds(after);
    r.strike(h, 5);
    EXPECT_FLOAT_EQ(r.worm->vida, lands ? 190 : 195) << after;
  }
}

TEST(MinhocaoHits, ASkillBlowAddsIntelligence) {
  WormRig r;
  r.makeWorm();
  r.strike(r.hitter(true), 5);
  // The roll of 5 becomes 8 with the rig's intelligence, and 200 - 8 leaves 192.
  EXPECT_EQ(r.worm->danotomado, 8);
  EXPECT_FLOAT_EQ(r.worm->vida, 192);
}

// ---------------------------------------------------------------- the defeat

TEST(MinhocaoDefeat, TheKillingHitShowsItsHitThenTheDefeatInOrder) {
  // Declared before the rig, so it is recording before the kill and is destroyed only after the
  // rig.
  Mirvex::Playstation::UnlockRecorder unlocks;
  WormRig r;
  r.makeWorm();
  r.worm->vida = 4;
  // With a life of 4 this starts combat3, giving the kill a running routine to stop.
  r.worm->lifecheck();
  // An entry that is already there shows that the defeat appends its id and keeps what was saved
  // before.
  r.gc->persist = {"antes"};
  r.strike(r.hitter(), 6);

  EXPECT_FLOAT_EQ(r.worm->vida, -2);
  EXPECT_NE(r.live("danoTxt(Clone)"), nullptr);
  EXPECT_NE(r.live("effectDamage(Clone)"), nullptr);
  EXPECT_EQ(r.audio->sFX->clip(), "SoundFX11");
  EXPECT_EQ(unlocks.ids(), std::vector<std::int32_t>{46});
  EXPECT_TRUE(r.gc->quests[0]);
  EXPECT_FALSE(r.gc->quests[1]);
  EXPECT_EQ(r.gc->persist, (std::vector<std::string>{"antes", "minhocao_id"}));
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
  for (const char* name : {"combat3", "largatinhas", "pisca", "shake"}) EXPECT_EQ(running(*r.worm, name), 0) << name;
  EXPECT_EQ(running(*r.worm, "desaparece1"), 1);
  EXPECT_EQ(running(*r.worm, "shakedeath"), 1);
  EXPECT_TRUE(r.worm->brilho->activeSelf());
  EXPECT_FALSE(r.body->enabled());
  EXPECT_TRUE(r.dissolve->enabled());
  EXPECT_FALSE(r.spikes->enabled());
  for (auto& e : r.worm->explosoes) EXPECT_TRUE(e->activeSelf());
  EXPECT_TRUE(r.flash->enabled());
  // Gives the removals a frame to take effect before the objects are counted.
  r.frames(1);
  EXPECT_EQ(r.count("misc0"), 0);
  EXPECT_EQ(r.count("misc1"), 0);

  r.seconds(1);
  EXPECT_TRUE(r.flash->enabled()) << "the flash the kill switched on stays on";
  EXPECT_TRUE(r.shake->enabled());
  EXPECT_GT(r.shake->ShakeElapsedTime, 4.5f);
  r.strike(r.hitter(), 6);
  EXPECT_FLOAT_EQ(r.worm->vida, -2) << "a later hit does nothing";
  r.rolls.values.clear();
  EXPECT_EQ(r.gc->persist.size(), 2u) << "the id once";
}

TEST(MinhocaoDefeat, TheVictoryTakesSeventeenPointEightSecondsAndOpensTheArena) {
  WormRig r;
  r.makeWorm();
  // This test runs without the arena trigger, so it makes both wall objects by name for the
  // victory to remove.
  r.rt.createObject("colisorminhocasala");
  r.rt.createObject("colisor_minhocaSala(Clone)");
  r.worm->vida = 3;
  r.strike(r.hitter(), 5);
  std::vector<eng::GameObject*> audios;
  for (auto& a : r.worm->audios) audios.push_back(a.get());
  EXPECT_TRUE(audios[0]->activeSelf());
  EXPECT_FALSE(audios[1]->activeSelf());
  for (int i : {2, 3, 4}) EXPECT_FALSE(audios[i]->activeSelf());

  r.seconds(5.05);
  EXPECT_EQ(running(*r.worm, "desaparece"), 1);
  r.seconds(1.4);  // 6.45
  EXPECT_TRUE(audios[1]->activeSelf());
  EXPECT_TRUE(r.worm->explosoesNoLoop[0]->activeSelf());
  r.seconds(0.4);  // 6.85
  EXPECT_FALSE(audios[0]->activeSelf());
  for (auto& e : r.worm->explosoes) EXPECT_FALSE(e->activeSelf());
  r.seconds(4);  // 10.85
  EXPECT_NEAR(r.dissolve->dissolveAmount, 1.0f, 1e-6f) << "about 2 s to full dissolve";
  EXPECT_EQ(running(*r.worm, "desaparece"), 0);
  // The turn number alone does not tell which clip plays: 4 goes with SoundFX0 here but with
  // musica4 in the arena's intro. That is why both are checked.
  EXPECT_EQ(r.audio->turnodaMusica, 4);
  EXPECT_EQ(r.audio->sMusic->clip(), "SoundFX0") << "the jingle on the music source";
  EXPECT_FLOAT_EQ(r.audio->sMusic->volume(), 0.7f);
  r.seconds(2);  // 12.85
  EXPECT_TRUE(r.playerAnim->isCurrentState("vitory"));
  r.seconds(4.9);  // 17.75
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
  // The worm has to last until the very end of the sequence; it is gone only one frame after the
  // game is handed back.
  EXPECT_EQ(r.count("minhocao"), 1);
  r.seconds(0.1);
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(r.playerAnim->isCurrentState("idle"));
  EXPECT_EQ(r.audio->turnodaMusica, 10);
  EXPECT_EQ(r.audio->sMusic->clip(), "musica10");
  r.frames(1);
  EXPECT_EQ(r.count("minhocao"), 0);
  EXPECT_EQ(r.count("colisorminhocasala"), 0);
  EXPECT_EQ(r.count("colisor_minhocaSala(Clone)"), 0);
  EXPECT_TRUE(r.shake->enabled());
  EXPECT_EQ(r.log.count("minhocao on"), 0) << "nothing is missing";
}

TEST(MinhocaoDefeat, MissingPiecesAreSkippedWithOneWarningEachAndTheKillStillEndsTheFight) {
  WormRig r;
  // Both removals come before makeWorm, with a frame between, so the worm is created in a scene
  // that already lacks these pieces.
  eng::destroy(r.fxhit2);
  eng::destroy(r.shake->gameObject().getComponent<CameraShake>());
  r.frames(1);
  r.gc->quests.clear();
  r.makeWorm([](WormRig& w) {
    w.worm->audios.resize(2);
    w.worm->dissolveEffects.clear();
    w.worm->colorFlashEffects.clear();
    w.worm->largastasPositions.clear();
  });
  EXPECT_EQ(r.log.count(eng::LogLevel::Warning), 2) << "the points and the audios";
  r.worm->vida = 10;
  eng::Collider2D* h = r.hitter();
  r.strike(h, 5);
  r.seconds(0.4);
  // Two hits, 10 - 5 and 5 - 6, with 0.4 s between them to outlast the shield. The pieces a hit
  // uses are therefore wanted twice, yet each may warn only once.
  r.strike(h, 6);
  EXPECT_EQ(r.count("danoTxt(Clone)"), 0);
  // An assertion that stops the test, because the next check reads element 0 and the list was
  // emptied above.
  ASSERT_EQ(r.gc->quests.size(), 1u) << "flag 0 is added";
  EXPECT_TRUE(r.gc->quests[0]);
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
  r.seconds(18);
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(r.count("minhocao"), 0);
  // The points, the audios, "fxhit2", the shake, the flash, quests, the dissolve.
  EXPECT_EQ(r.log.count("minhocao on"), 7);
  EXPECT_EQ(r.log.count(eng::LogLevel::Error), 0);
}

}  // namespace
