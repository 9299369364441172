// The death and respawn sequence on a stepped clock (slow motion in real time, the rest
// in game time, the bed), the first boss fight's retry, the final fight's return to
// the arena, the ending, and a sequence that always hands the game back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "story/cutscene.h"
#include "tests/enemies/hurt_rig.h"

namespace hurt_test {
namespace {

// What the sequence shows frame by frame: the first time (real seconds since the start,
// and game seconds since normal time came back) that each thing happened.
struct Timeline {
  double normalAtReal = -1;  // real time at which the time scale went back to 1
  std::vector<std::pair<std::string, double>> events;  // name, game seconds since normal time
  // Gives the first event of that name. The result -1 has two meanings: the event never came, or
  // it came while time was still slowed, since note() stores -1 for those.
  double at(const std::string& name) const {
    for (const auto& e : events)
      if (e.first == name) return e.second;
    return -1;
  }
};

// Starts "playerdeath" and steps 1/60 s frames until free play or `limit` real seconds,
// noting when the fade, the bed, the player and the state changed.
Timeline runDeath(HurtRig& t, const std::function<void()>& afterStart = {}, double limit = 20) {
  Timeline line;
  const double realStart = eng::Time::realtimeAsDouble;
  double gameAtNormal = 0;
  // The starting states are read before the routine begins, so only changes made by the sequence
  // become events.
  std::string fade = t.fade->currentStateName(), bed = t.bed->currentStateName();
  bool shown = t.player->activeSelf();
  auto note = [&](const std::string& what) {
    line.events.emplace_back(what, line.normalAtReal < 0 ? -1 : eng::Time::timeAsDouble - gameAtNormal);
  };
  EXPECT_TRUE(t.gc->startRoutine("playerdeath"));
  // No frame is stepped between the start and this check, so the routine has to set MORTO within
  // the start call itself.
  EXPECT_EQ(t.gc->CurrentState, GameState::MORTO);
  // Runs before the first frame, so its checks see only what the sequence does at once.
  if (afterStart) afterStart();
  // The limit counts real time because game time crawls during the slow motion. A sequence that
  // hangs leaves the loop without a GAMEPLAY event, and the callers then fail on the state or the
  // missing time.
  while (eng::Time::realtimeAsDouble - realStart < limit) {
    t.frames(1);
    // Sets the zero point of the game-time column once. It comes before the checks below so that a
    // change in this same frame is already noted as 0 and not as -1.
    if (line.normalAtReal < 0 && eng::Time::timeScale == 1.0f) {
      line.normalAtReal = eng::Time::realtimeAsDouble - realStart;
      gameAtNormal = eng::Time::timeAsDouble;
    }
    // The assignment inside the call moves the remembered state on, so a state is noted once when
    // it is entered and not again in each frame it lasts.
    if (t.fade->currentStateName() != fade) note(fade = t.fade->currentStateName());
    if (t.bed->currentStateName() != bed) note(bed = t.bed->currentStateName());
    if (t.player->activeSelf() != shown) note((shown = t.player->activeSelf()) ? "shown" : "hidden");
    if (t.gc->CurrentState == GameState::GAMEPLAY) {
      note("GAMEPLAY");
      break;
    }
    EXPECT_EQ(t.gc->CurrentState, GameState::MORTO);
  }
  return line;
}

constexpr double kSlack = 0.1;  // a frame per wait at most

TEST(PlayerDeath, SlowFallThenTheFadeThenTheBedAndFreePlay) {
  // Two starting scales tell setting from multiplying: if the sequence scaled the current value,
  // 0.5 would end at 0.1 and not at 0.2.
  for (float before : {1.0f, 0.5f}) {
    SCOPED_TRACE(before);
    HurtRig t;
    t.settle();
    // The player dies as a child of a moving object; the respawn has to detach it, or its position
    // would go on following the carrier.
    eng::GameObject* carrier = t.rt.createObject("plataforma");
    t.player->setParent(carrier);
    // A routine that is running at the moment of death, so that the count of 0 checked after the
    // start means something.
    EXPECT_TRUE(t.pc->startRoutine("mapwait"));
    // From here to the start of the sequence the state is made dirty on purpose: each value
    // differs from the one expected afterwards, or must come through unchanged like gold, persist
    // and funcaoMorte.
    t.pc->invencivelAtivo = true;
    t.pc->empurra = true;
    t.pc->finalhit = true;
    t.pc->speedAgua = 0.8f;
    t.pc->attacking = true;
    auto* sprite = t.player->getComponent<eng::render::SpriteRenderer>();
    t.pc->cores = {sprite};
    // The sprite is caught in the middle of a blink, on the second colour; death has to put the
    // first one back.
    sprite->color = t.pc->PiscaNasCores[1];
    t.gc->HpMin = -2;
    t.gc->Mpmin = 3;
    t.gc->gold = 7;
    t.gc->persist = {"porta"};
    t.gc->funcaoMorte = "chefe3";
    t.audio->trackSwitch(2);
    t.audio->sMusic->setVolume(0.3f);
    eng::Time::timeScale = before;

    const Timeline line = runDeath(t, [&] {
      EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.2f) << "whatever it was before";
      EXPECT_FLOAT_EQ(t.pc->timedeath, 0.4f);
      EXPECT_EQ(t.pc->routineCount(), 0) << "the player's routines stop";
      EXPECT_FALSE(t.pc->invencivelAtivo);
      EXPECT_FALSE(t.pc->empurra);
      EXPECT_EQ(sprite->color, t.pc->PiscaNasCores[0]);
      EXPECT_TRUE(t.anim->getBool("playermorto"));
      EXPECT_EQ(t.audio->sFX2->clip(), "death");
    });
    EXPECT_EQ(t.log.count(eng::LogLevel::Error), 0);
    // In game time the slow motion lasts only 2.1 * 0.2 = 0.42 s, which is why this step is
    // measured on the real clock and the later ones in game seconds.
    EXPECT_NEAR(line.normalAtReal, 2.1, 2 * kFrame) << "0.2 for 2.1 s of real time";
    // The times add up from the return to normal time: the fade closes at 3.0, the bed takes over
    // 2.1 s later, gets up 3 s after that, and 0.4 s and 0.5 s more lead to free play at 9.0. Each
    // wait may run over by a frame, so the slack is wider than one frame.
    EXPECT_NEAR(line.at("fadeIN"), 3.0, kSlack);
    EXPECT_NEAR(line.at("cama_sleep"), 5.1, kSlack);
    // The player is hidden in the same step in which the bed starts its clip, and is shown again
    // only when the bed is back to idle.
    EXPECT_NEAR(line.at("hidden"), 5.1, kSlack);
    EXPECT_NEAR(line.at("fadeOut"), 5.1, kSlack);
    EXPECT_NEAR(line.at("cama_down"), 8.1, kSlack);
    EXPECT_NEAR(line.at("cama_idle"), 8.5, kSlack);
    EXPECT_NEAR(line.at("shown"), 8.5, kSlack);
    EXPECT_NEAR(line.at("GAMEPLAY"), 9.0, kSlack);
    // A tighter lower bound than the line above: control may come late by the slack, but no more
    // than one frame early.
    EXPECT_GE(line.at("GAMEPLAY"), 9.0 - kFrame);

    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(t.gc->HpMin, t.gc->HpMax);
    EXPECT_EQ(t.gc->Mpmin, t.gc->Mpmax);
    EXPECT_EQ(t.player->parent(), nullptr) << "out of what carried it";
    EXPECT_NEAR(t.px(), -2, 1e-4f) << "at the save position";
    EXPECT_NEAR(t.py(), 0.75f, 0.3f);
    EXPECT_FLOAT_EQ(t.body->gravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(t.pc->speedAgua, 0.0f);
    EXPECT_FALSE(t.pc->finalhit);
    EXPECT_FALSE(t.pc->attacking) << "free to move";
    EXPECT_EQ(t.audio->turnodaMusica, 0);
    EXPECT_EQ(t.audio->sMusic->clip(), "Musica0");
    EXPECT_FLOAT_EQ(t.audio->sMusic->volume(), 0.3f) << "the volume is left as it was";
    EXPECT_TRUE(t.room->activeSelf()) << "the player wakes in the bed's room";
    EXPECT_EQ(t.gc->gold, 7) << "nothing given back";
    EXPECT_EQ(t.gc->persist, std::vector<std::string>{"porta"}) << "nothing reloaded";
    EXPECT_EQ(t.gc->funcaoMorte, "chefe3");
  }
}

TEST(PlayerDeath, TheFirstBossFightStartsOverOnlyWhenItAskedForIt) {
  // The empty name stands for a death outside such a fight, and "chefe2" for another fight; both
  // must leave the five objects alone.
  for (const char* fight : {"chefe1", "chefe2", ""}) {
    SCOPED_TRACE(fight);
    HurtRig t;
    t.settle();
    // A Ref turns false when its object is destroyed, so the list can be asked about objects that
    // are gone. The sequence reads it by position: 0 and 1 are destroyed, 3 is switched off, 4 is
    // switched on.
    std::vector<eng::Ref<eng::GameObject>> objs;
    for (const char* name : {"chefe", "barril", "livre", "grade", "volta"}) objs.push_back(t.rt.createObject(name));
    // Starts switched off, so that being active at the end can only come from the retry.
    objs[4]->setActive(false);
    auto* returnScene = objs[4]->addComponent<cutscene>();
    returnScene->ativo = true;
    returnScene->linhaDoTexto = 5;
    returnScene->id = "cena_volta";
    t.gc->restauraObjetos = objs;
    // The scene's id is listed twice, at both sides of another entry: the retry has to remove
    // every copy and keep the order of the rest.
    t.gc->persist = {"a", "cena_volta", "b", "cena_volta"};
    t.gc->funcaoMorte = fight;
    t.gc->HpMin = 0;
    runDeath(t);
    ASSERT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_EQ(t.gc->HpMin, t.gc->HpMax);
    EXPECT_EQ(t.gc->funcaoMorte, fight) << "not cleared";
    const bool retry = std::string(fight) == "chefe1";
    EXPECT_EQ(!objs[0], retry) << "the boss goes";
    EXPECT_EQ(!objs[1], retry) << "and the prop";
    EXPECT_TRUE(objs[2]) << "the third is not used";
    EXPECT_EQ(objs[3]->activeSelf(), !retry);
    EXPECT_EQ(objs[4]->activeSelf(), retry);
    EXPECT_EQ(returnScene->ativo, !retry);
    EXPECT_EQ(returnScene->linhaDoTexto, retry ? 28 : 5);
    const std::vector<std::string> persist =
        retry ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"a", "cena_volta", "b", "cena_volta"};
    EXPECT_EQ(t.gc->persist, persist);
  }
}

TEST(PlayerDeath, InTheFinalFightThePlayerGoesBackToTheArenaAgainstAFreshBoss) {
  // The second pass has nothing to clear away, so the sequence must cope with each of the three
  // names not being found.
  for (bool leftovers : {true, false}) {
    SCOPED_TRACE(leftovers ? "with the old fight's objects" : "without them");
    HurtRig t;
    t.settle();
    t.gc->finalBoss = true;
    t.gc->timerespaw = 1.5f;
    t.gc->mulherfinal = eng::Prefab::load("pickups/especial");
    // The rig already holds one room at index 0, so these 179 fill the list up to index 179, the
    // arena's place.
    for (int i = 1; i < 180; ++i) {
      eng::GameObject* room = t.rt.createObject("sala" + std::to_string(i));
      room->setActive(false);
      t.gc->salas.push_back(room);
    }
    // Held as a Ref and switched off so far, so being active at the end shows that the sequence
    // opened it.
    eng::Ref<eng::GameObject> arena = t.gc->salas[179];
    std::vector<eng::Ref<eng::GameObject>> old;
    if (leftovers)
      for (const char* name : {"mulher_energia(Clone)", "mulher_chefe(Clone)", "bossRei(Clone)"})
        old.push_back(t.rt.createObject(name));
    t.audio->fadeSpeed = 0.0001f;  // a fade that outlasts the sequence
    // A music fade is left running. If it were not stopped, it would go on lowering the volume
    // after the new track has begun.
    EXPECT_TRUE(t.audio->startRoutine("audiofade"));
    t.gc->HpMin = 0;

    const Timeline line = runDeath(t);
    ASSERT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_EQ(line.at("cama_sleep"), -1) << "no bed";
    EXPECT_EQ(t.bed->currentStateName(), "cama_idle");
    EXPECT_TRUE(t.player->activeSelf()) << "shown again at once";
    // The final fight keeps the screen dark 3 s longer than the bed path, which opens at 5.1.
    EXPECT_NEAR(line.at("fadeOut"), 8.1, kSlack);
    // With timerespaw at 1.5 the control comes back at 8.1 + 1.5 = 9.6 game seconds.
    EXPECT_NEAR(line.at("GAMEPLAY"), 8.1 + 1.5, kSlack) << "after timerespaw";
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    for (const auto& o : old) EXPECT_FALSE(o) << "the old fight's objects are gone";
    EXPECT_TRUE(arena->activeSelf());

    // The name is that of the template given as mulherfinal with "(Clone)" added, so this finds
    // the new boss and not one of the old objects.
    eng::GameObject* boss = t.rt.find("especial(Clone)");
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->transform().position().x, 189.9f, 1e-3f);
    EXPECT_NEAR(boss->transform().position().y, 18.27f, 1e-3f);
    EXPECT_NEAR(boss->transform().position().z, -1.1f, 1e-4f);
    ASSERT_FALSE(t.gc->ObjetosTemporarios.empty());
    // The new boss is appended to ObjetosTemporarios, so the controller's list of temporary
    // objects holds it too.
    EXPECT_EQ(t.gc->ObjetosTemporarios.back().get(), boss);
    EXPECT_NEAR(t.px(), 194.13f, 0.05f) << "in the arena";
    EXPECT_NEAR(t.player->transform().position().z, -1.1f, 1e-4f);
    EXPECT_EQ(t.audio->routineCount(), 0) << "the music's fades stop";
    EXPECT_FALSE(t.audio->loop[4]);
    EXPECT_EQ(t.audio->turnodaMusica, 5);
    EXPECT_EQ(t.audio->sMusic->clip(), "Musica5");
    // Here the volume goes back to its full value, unlike on the bed path, because the stopped
    // fade may have left it part of the way down.
    EXPECT_FLOAT_EQ(t.audio->sMusic->volume(), kMusicVolume);
  }
}

TEST(PlayerDeath, WhileTheWorldHoldsFewerRoomsTheArenaIsFoundByName) {
  HurtRig t;
  t.settle();
  t.gc->finalBoss = true;
  t.gc->mulherfinal = eng::Prefab::load("pickups/especial");
  // Starts active while the arena starts inactive, so both have to change for the checks to hold;
  // the name shows that a common beginning is not enough for a match.
  eng::GameObject* other = t.rt.createObject("sala_outra");
  eng::GameObject* arena = t.rt.createObject("sala_mulher");
  arena->setActive(false);
  t.gc->salas.push_back(other);
  t.gc->salas.push_back(arena);
  t.gc->HpMin = 0;
  runDeath(t);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(arena->activeSelf()) << "the arena is switched on";
  EXPECT_FALSE(other->activeSelf());
  // The count of 3 is the rig's own room plus the two added here, so index 179 is out of range and
  // the search by name takes over.
  EXPECT_EQ(t.log.count("no arena room salas[179] to return to (3 rooms); the room 'sala_mulher' is switched on instead"), 1);
  EXPECT_NEAR(t.px(), 194.13f, 0.05f);
}

TEST(PlayerDeath, TheArenaPlacesThePlayerWhenTheFadeOpens) {
  HurtRig t;
  t.settle();
  t.gc->finalBoss = true;
  t.gc->HpMin = 0;
  for (int i = 1; i < 180; ++i) t.gc->salas.push_back(t.rt.createObject("sala" + std::to_string(i)));
  t.gc->startRoutine("playerdeath");
  // The cap of 2000 frames is about 33 s, well past the moment due: 2.1 s of slow motion plus 8.1
  // s.
  for (int i = 0; i < 2000 && t.fade->currentStateName() != "fadeOut"; ++i) t.frames(1);
  ASSERT_EQ(t.fade->currentStateName(), "fadeOut");
  // Read in the very frame in which the screen opens, before free play, so the player cannot be
  // seen arriving from somewhere else.
  EXPECT_NEAR(t.px(), 194.13f, 1e-3f);
  EXPECT_NEAR(t.py(), 18.65f, 0.05f);
}

TEST(PlayerDeath, TheEndingFadesAndShowsTheEndPanels) {
  HurtRig t;
  t.frames(1);
  eng::GameObject* panels[] = {t.rt.createObject("zeramento"), t.rt.createObject("panelFinal_cutscene")};
  for (eng::GameObject* p : panels) p->setActive(false);
  t.gc->zeramento = panels[0];
  t.gc->panelFinal_cutscene = panels[1];
  t.gc->CurrentState = GameState::CUTSCENE;
  t.audio->sMusic->setVolume(0.8f);

  EXPECT_TRUE(t.gc->startRoutine("final"));
  EXPECT_EQ(t.audio->routineCount("audiofade"), 1) << "the music fades";
  EXPECT_EQ(t.fade->currentStateName(), "fadeIN");
  // The two waits bracket the switch at 6 s: at 5.9 s the panels are still off, at 6.1 s they are
  // on.
  t.seconds(5.9);
  EXPECT_LT(t.audio->sMusic->volume(), 0.8f);
  EXPECT_FALSE(panels[0]->activeSelf());
  EXPECT_EQ(t.fade->currentStateName(), "fadeIN");
  t.seconds(0.2);
  EXPECT_EQ(t.fade->currentStateName(), "fadeOut");
  EXPECT_TRUE(panels[0]->activeSelf());
  EXPECT_TRUE(panels[1]->activeSelf());
  EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE) << "the state is left as it is";
}

TEST(PlayerDeath, AMissingPartSkipsItsStepWithOneWarningAndTheGameComesBack) {
  struct Case {
    const char* what;
    std::function<void(HurtRig&)> arrange;
    const char* warning;
  };
  // Sets up a complete final fight; the rows that use it then take one part away, so that just
  // that part can cause the warning.
  auto finalFight = [](HurtRig& t) {
    t.gc->finalBoss = true;
    t.gc->mulherfinal = eng::Prefab::load("pickups/especial");
    for (int i = 1; i < 180; ++i) t.gc->salas.push_back(t.rt.createObject("sala" + std::to_string(i)));
  };
  // Builds a retry list of the given length. The scene director can only go on index 4, so a
  // shorter list has none whatever the flag says.
  auto retry = [](HurtRig& t, size_t objects, bool director) {
    t.gc->funcaoMorte = "chefe1";
    for (size_t i = 0; i < objects; ++i) t.gc->restauraObjetos.push_back(t.rt.createObject("retry"));
    if (director && objects > 4) t.gc->restauraObjetos[4]->addComponent<cutscene>();
  };
  // Each row breaks one thing. Cutting salas to 100 puts index 179 out of range, and cutting loop
  // to 3 does the same to loop[4]. In the row without a player only the controller's reference is
  // cleared; the rig's object lives on, so runDeath can still watch it.
  const Case cases[] = {
      {"no fade", [](HurtRig& t) { t.gc->Fade.reset(); }, "no screen fade"},
      {"no bed", [](HurtRig& t) { t.gc->camaanimation.reset(); }, "no bed animator"},
      {"a short save position", [](HurtRig& t) { t.gc->savePosition = {1, 2}; }, "savePosition has 2 of its 3"},
      {"no heart bar", [](HurtRig& t) { eng::destroy(t.gc->gameObject().findChild("Hud")); },
       "no heart bar among its children"},
      {"no player", [](HurtRig& t) { t.gc->PlayerController.reset(); }, "a death without a player"},
      {"a short retry", [&](HurtRig& t) { retry(t, 2, true); }, "has 2 of its 5 objects"},
      {"a return scene without director", [&](HurtRig& t) { retry(t, 5, false); }, "has no scene director"},
      {"no arena room", [&](HurtRig& t) { finalFight(t); t.gc->salas.resize(100); }, "no arena room salas[179]"},
      {"no final boss", [&](HurtRig& t) { finalFight(t); t.gc->mulherfinal.reset(); }, "no final boss template"},
      {"no loop flag", [&](HurtRig& t) { finalFight(t); t.audio->loop.resize(3); }, "no loop flag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HurtRig t;
    t.settle();
    // Comes after the rig has settled, so the game starts whole and the part goes missing only
    // before the death.
    c.arrange(t);
    // Gives a destroyed child a frame to disappear before the sequence looks for it.
    t.frames(1);
    t.gc->HpMin = 0;
    runDeath(t);
    EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(t.gc->HpMin, t.gc->HpMax);
    // Exactly one: the step has to speak up, but not once per frame.
    EXPECT_EQ(t.log.count(c.warning), 1);
    EXPECT_EQ(t.log.count(eng::LogLevel::Error), 0);
  }
}

TEST(PlayerDeath, ThePlayerWakesInARoom) {
  enum Where { kBedInTheRoom, kBedOutsideTheRooms, kTakenInByARoom };
  for (Where where : {kBedInTheRoom, kBedOutsideTheRooms, kTakenInByARoom}) {
    SCOPED_TRACE(where);
    HurtRig t;
    t.settle();
    eng::GameObject* other = t.rt.createObject("outra_sala");
    other->setActive(false);
    t.gc->salas.push_back(other);
    // Takes the bed out of the room, so the room can no longer be found as the bed's parent.
    if (where == kBedOutsideTheRooms) t.bed->gameObject().setParent(nullptr);
    t.gc->HpMin = 0;
    t.gc->startRoutine("playerdeath");
    // Steps up to the moment when the rig's room is switched off; whatever wakes the room again
    // has to come after this point.
    for (int i = 0; i < 2000 && t.room->activeSelf(); ++i) t.frames(1);
    ASSERT_FALSE(t.room->activeSelf()) << "every room off behind the fade";
    if (where == kTakenInByARoom) other->setActive(true);  // as a room's trigger does at the bed
    for (int i = 0; i < 2000 && t.gc->CurrentState != GameState::GAMEPLAY; ++i) t.frames(1);
    ASSERT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
    // The rig's room comes back even when the bed is not inside it. It stays off only when another
    // room has come on in the meantime, so two rooms are never left on together.
    EXPECT_EQ(t.room->activeSelf(), where != kTakenInByARoom);
    EXPECT_EQ(other->activeSelf(), where == kTakenInByARoom);
  }
}

// ---- end to end ----

TEST(PlayerDeath, AHazardKillsThePlayerWhoWakesAtTheBed) {
  HurtRig t;
  t.settle();
  // Little life, so that the hazard kills within the time allowed below.
  t.gc->HpMin = 2;
  t.gc->gold = 30;
  t.makeHitbox("espinhos", {4, 0.5f, -1.1f}, {1, 0.6f});
  t.seconds(0.2);
  t.player->transform().setPosition({4, 0.5f, -1.1f});
  for (int i = 0; i < 60 * 20 && t.gc->CurrentState != GameState::MORTO; ++i) t.frames(1);
  ASSERT_EQ(t.gc->CurrentState, GameState::MORTO);
  EXPECT_LE(t.gc->HpMin, 0);
  // Two of the 30 gold are gone when the player dies. The same 28 is checked again at the end,
  // since waking up gives nothing back.
  EXPECT_EQ(t.gc->gold, 28);
  // The whole sequence takes about 2.1 + 9.0 = 11.1 s, so 15 s leaves room without hiding a hang.
  for (int i = 0; i < 60 * 15 && t.gc->CurrentState != GameState::GAMEPLAY; ++i) t.frames(1);
  ASSERT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  // One more second of free play shows that the life stays at its maximum and that the hazard no
  // longer reaches the player.
  t.seconds(1);
  EXPECT_EQ(t.gc->HpMin, 6);
  EXPECT_NEAR(t.px(), -2, 0.05f) << "beside the bed, away from the hazard";
  EXPECT_TRUE(t.pc->ground);
  EXPECT_EQ(t.gc->gold, 28);
}

}  // namespace
}  // namespace hurt_test
