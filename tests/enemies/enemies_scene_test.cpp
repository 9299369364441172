// The enemies' room of the play scene: how its enemies are wired, that their clips call
// only operations their receivers have, and a fight along the example input file.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyDamageVoador.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/patrulha.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "player/drop.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

// These tests run on the shipped "game" scene and its animator data instead of a built rig, so
// they fail when the assets and the code drift apart. PlayScene seeds the random numbers, loads
// the scene, runs two frames, switches the enemies' room on if asked and only then picks up the
// game controller. The wiring test looks enemies up by name and checks their references; the clip
// test needs no scene and compares event names with the methods of the receiving types. The fight
// plays recorded input frame by frame and judges only how things stand at the end.
constexpr float kFrame = 1.0f / 60.0f;

// The play scene with the player in the first room; the enemies' room is off until the
// player enters it, unless `enemiesRoomOn`.
struct PlayScene {
  // Declared first, so the runtime exists before the log capture and the scene load, and is
  // destroyed last.
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  // A seed is set before the scene loads: the walkers draw their first rest and turn
  // times as they start.
  explicit PlayScene(std::optional<std::uint64_t> seed = std::nullopt, bool enemiesRoomOn = true) {
    if (seed) eng::Random::setSeed(*seed);
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor. A failed load is reported and the test goes on.
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    if (enemiesRoomOn) {
      EXPECT_TRUE(rooms_test::switchOnRoom(rt, "sala_inimigos"));
    }
    gc = _GameController::instance.get();
  }
};

TEST(EnemiesScene, TheRoomsEnemiesAreWired) {
  PlayScene s;
  for (const char* name : {"orc", "orc_escudo", "arqueiro"}) {
    SCOPED_TRACE(name);
    eng::GameObject* go = s.rt.find(name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag, "inimigo");
    auto* d = go->getComponent<EnemyDamage>();
    ASSERT_NE(d, nullptr);
    // These references are filled from the scene or found by the component itself; a null one
    // would otherwise show up only when that effect is first needed in a fight.
    EXPECT_TRUE(d->groundCheck && d->HitEffect && d->textPosition && d->sRender && d->sFX);
    EXPECT_TRUE(d->effectDamage && d->danoTxt && d->xpPrefab && d->somobj);
    EXPECT_TRUE(d->_GameController && d->PlayerController && d->AudioController && d->CameraShake);
    EXPECT_TRUE(d->enyanimator && d->enyrb);
    EXPECT_EQ(d->enemyColor.size(), 2u);
    // Checked beside the equality below, which would also hold for an enemy with 0 of 0 life.
    EXPECT_GT(d->MaximumLife, 0);
    EXPECT_FLOAT_EQ(d->life, d->MaximumLife);
    EXPECT_TRUE(d->ground) << "it stands on the floor";
    // States and parameters are reached by name, so a renamed one still compiles. Looking them up
    // here finds it without having to play each reaction.
    for (const char* state : {"idle", "walk", "walk2", "hit1_mob", "hit2_mob", "grab_mob"})
      EXPECT_TRUE(d->enyanimator->hasState(state)) << state;
    for (const char* trig : {"hit1", "hit2", "defende", "knockdown", "hitdown", "grab", "balaoleave", "up", "death",
                             "atacar", "ground", "velocity", "grabactive"})
      EXPECT_TRUE(d->enyanimator->hasParameter(trig)) << trig;
    auto* loot = go->getComponent<drop>();
    ASSERT_NE(loot, nullptr);
    EXPECT_TRUE(loot->dropposition && loot->dropespecial);
    EXPECT_EQ(loot->coins.size(), 2u);
    EXPECT_EQ(loot->dropvida.size(), 7u);
  }
  EXPECT_TRUE(s.rt.find("orc_escudo")->getComponent<EnemyDamage>()->defende);
  eng::GameObject* bat = s.rt.find("morcego");
  ASSERT_NE(bat, nullptr);
  auto* v = bat->getComponent<EnemyDamageVoador>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->effectDamage && v->danoTxt && v->xpPrefab && v->somobj && v->sRender && v->enyanimator);
  // The bat keeps its state and trigger names in fields, so the values set in the scene are
  // checked against its controller.
  EXPECT_TRUE(v->enyanimator->hasState(v->AnimationDeath));
  EXPECT_TRUE(v->enyanimator->hasParameter(v->AnimationHit));
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// Every frame event of the enemies' clips names an operation of a component they carry.
TEST(EnemiesScene, TheClipsCallOnlyOperationsTheReceiversHave) {
  struct Case {
    const char* controller;
    // An event is in order if at least one of these types has the method; a walker's clips speak
    // to both the damage component and the walking one.
    std::vector<const eng::TypeInfo*> receivers;
  };
  for (const Case& c : {Case{"inimigo", {&EnemyDamage::staticType(), &InteligenciaArtificial::staticType()}},
                        Case{"morcego", {&EnemyDamageVoador::staticType()}}}) {
    auto ctrl = eng::AnimatorController::load(c.controller);
    // A controller without states would leave the loops below with nothing to check, and they
    // would pass.
    ASSERT_FALSE(ctrl->states.empty()) << c.controller;
    for (const auto& clip : ctrl->clips)
      for (const auto& e : clip.events) {
        bool found = false;
        for (const eng::TypeInfo* t : c.receivers) found = found || t->findMethod(e.function) != nullptr;
        EXPECT_TRUE(found) << clip.name << ": " << e.function;
      }
  }
  const auto ctrl = eng::AnimatorController::load("inimigo");
  const int death = ctrl->findState("death");
  // findState gives a negative number for an unknown name, which must not reach the cast to an
  // index below.
  ASSERT_GE(death, 0);
  bool removes = false, stops = false;
  // From the state to its clip by index, then through the clip's events. Both must be there, or a
  // beaten enemy would stay in the room or walk on while dying.
  for (const auto& e : ctrl->clips[static_cast<size_t>(ctrl->states[static_cast<size_t>(death)].clip)].events) {
    removes = removes || e.function == "destroi";
    stops = stops || e.function == "estadoStop";
  }
  EXPECT_TRUE(removes) << "the death clip removes the enemy";
  EXPECT_TRUE(stops) << "the death clip stops its walker";
}

// The example fight, struck with the hit colliders the player's blow clips switch on.
TEST(EnemiesScene, TheExampleFightBeatsTheFirstEnemyAndCollectsItsLoot) {
  // The seed fixes the walkers' random rests and turns, without which the recorded input would not
  // meet the enemy at the same place each run. The room stays off because walking into it is part
  // of the fight.
  PlayScene s(7, false);
  PlayerController* pc = PlayerController::instance.get();
  ASSERT_NE(pc, nullptr);

  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/enemy_fight.txt", errors))
      << (errors.empty() ? "" : errors.front());
  script.attach();
  eng::GameObject* room = rooms_test::sceneRoot(s.rt, "sala_inimigos");
  ASSERT_TRUE(room);
  EXPECT_FALSE(room->activeSelf()) << "off until the player enters it";
  // The enemy disappears during the loop. This reference notices it, while the plain pointer d
  // does not and may be read only after orc has been tested.
  eng::Ref<eng::GameObject> orc = room->findPath("orc");
  ASSERT_TRUE(orc);
  EnemyDamage* d = orc->getComponent<EnemyDamage>();
  float lowest = d->life;
  // Starts at 3 because PlayScene has already run two frames, so f is the frame number since the
  // load. At 60 frames a second 820 is a little under 14 seconds.
  for (int f = 3; f <= 820; ++f) {
    s.rt.step(kFrame);
    if (orc && d->life < lowest) lowest = d->life;
  }
  EXPECT_FALSE(orc) << "beaten, and gone with its death clip (lowest life " << lowest << ")";
  // The experience for the kill raises the level by one, which sets the bar back to 0 and its
  // length to 200.
  EXPECT_EQ(s.gc->level, 2);
  EXPECT_FLOAT_EQ(s.gc->XpMin, 0);
  EXPECT_FLOAT_EQ(s.gc->XpMax, 200);
  EXPECT_GT(s.gc->gold, 0) << "its coins were picked up";
  EXPECT_EQ(s.gc->HpMin, 6);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_GT(pc->transform().position().x, 12.5f) << "in the enemies' room";
  auto* other = s.rt.find("orc_escudo")->getComponent<EnemyDamage>();
  // The second walker must be untouched: the blows may hit only the enemy in front of the player.
  EXPECT_FLOAT_EQ(other->life, other->MaximumLife);
  EXPECT_TRUE(s.rt.find("morcego"));
  EXPECT_TRUE(s.rt.find("shake_att")->getComponent<eng::Behaviour>()->enabled());
}

}  // namespace
