// Story scenes of the play scene at their places: Hobb by Rosie's first station, the
// guard and the orc at the east end of the story room, and the ice cave's scene that the
// opened door hands the game to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"
#include "tests/core/save_rig.h"
#include "tests/world/rooms/play_rooms.h"
#include "world/doors/icecave.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene {
  testutil::TempDataDir data;
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  _GameController* gc = nullptr;

  explicit PlayScene(eng::Vec3 playerAt) {
    saveLoad::carregando = false;
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    gc = _GameController::instance.get();
    eng::GameObject* player = rooms_test::sceneRoot(rt, "player");
    EXPECT_NE(player, nullptr);
    if (player) player->transform().setPosition(playerAt);
    script.attach();
  }
  long long frame() const { return eng::Time::frameCount; }
  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // Steps until `done` holds, at most `limit` frames; whether it came to hold.
  bool stepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    return done();
  }
  void hold(const char* key) { script.press(frame() + 1, key); }
  void letGo(const char* key) { script.release(frame() + 1, key); }
  // One confirm press and release, then steps 25 frames (more than a page's delay).
  void page() {
    script.press(frame() + 1, "<Keyboard>/space");
    script.release(frame() + 3, "<Keyboard>/space");
    frames(25);
  }
  std::string speaking() const { return gc->cutscene ? gc->cutscene->gameObject().name : "none"; }
  bool boxShown() const { return gc->hudchat->activeSelf(); }
  bool recorded(const std::string& id) const {
    return std::count(gc->persist.begin(), gc->persist.end(), id) == 1;
  }
  float px() const { return PlayerController::instance->transform().position().x; }
};

// ---------------------------------------------------------------- the teleporter

TEST(StationScene, HobbByRosieExplainsTheRideAndGrantsTheStation) {
  PlayScene s({340, 0.75f, -1.1f});  // by the passage door, west of the first station
  ASSERT_TRUE(s.gc);
  eng::GameObject* button = s.rt.find("teleporteHud") ? s.rt.find("teleporteHud")->findPath("panel/text_map3") : nullptr;
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf());
  s.frames(5);
  s.hold("<Keyboard>/rightArrow");
  ASSERT_TRUE(s.stepUntil([&] { return s.speaking() == "hobb"; }, 240)) << "walked into his trigger";
  s.letGo("<Keyboard>/rightArrow");
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(s.boxShown());
  EXPECT_EQ(s.gc->textNick->text, "Hobb");
  EXPECT_EQ(s.gc->textchat->text, s.gc->dialogos.at(197));
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_hobb/0");
  EXPECT_TRUE(s.recorded("cena_teleporte_estacao_7p2v")) << "played once";
  const float stoppedAt = s.px();
  EXPECT_LT(stoppedAt, 347.0f) << "short of the pig stone";

  s.frames(45);  // the box's delay
  s.page();
  EXPECT_EQ(s.gc->textchat->text, s.gc->dialogos.at(198));
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_hobb/0");
  EXPECT_NEAR(s.px(), stoppedAt, 0.05f) << "held while he talks";
  s.page();
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(s.boxShown());
  EXPECT_EQ(s.speaking(), "none");
  EXPECT_EQ(s.gc->portal, std::vector<std::string>{"text_map3"}) << "Rosie knows this station now";
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(s.rt.find("cena_teleporte")->findPath("hobb"), nullptr) << "he goes after his lines";
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// ---------------------------------------------------------------- the guard and the orc

TEST(GuardAndOrcScene, ThePuppetsFightForTwelveSecondsThenTheOrcIsLoose) {
  PlayScene s({421.5f, 0.75f, -1.1f});
  ASSERT_TRUE(s.gc);
  eng::GameObject* room = rooms_test::sceneRoot(s.rt, "sala_historia");
  ASSERT_NE(room, nullptr);
  eng::Ref<eng::GameObject> fight(room->findPath("guardavsorc/luta"));
  eng::Ref<eng::GameObject> fallen(room->findPath("guardavsorc/guarda_caido"));
  ASSERT_TRUE(fight && fallen);
  s.frames(5);
  ASSERT_NE(s.rt.find("Orc_fighiter1(Clone)"), nullptr) << "the room's orc, spawned at its entry";
  s.hold("<Keyboard>/rightArrow");
  eng::Ref<eng::GameObject> scene(room->findPath("guardavsorc/cutscene_guardaorc"));
  ASSERT_TRUE(s.stepUntil([&] { return scene && scene->getComponent<cutscene>()->ativo; }, 240));
  s.letGo("<Keyboard>/rightArrow");
  const long long opened = s.frame();
  EXPECT_EQ(s.rt.find("Orc_fighiter1(Clone)"), nullptr) << "the room's orc is kept out of the fight";
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(s.boxShown()) << "no dialogue";
  ASSERT_TRUE(fight->activeSelf());
  eng::Armature* orc = fight->findPath("orc")->getComponent<eng::Armature>();
  eng::Armature* guard = fight->findPath("guarda")->getComponent<eng::Armature>();
  eng::Armature* second = fallen->getComponent<eng::Armature>();
  auto guardX = [&] { return fight->findPath("guarda")->transform().position().x; };
  const float startX = guardX();

  s.seconds(1.0);  // the guard runs at the orc, the second one braces
  EXPECT_EQ(orc->currentClip(), "idle_mob");
  EXPECT_EQ(guard->currentClip(), "walk");
  EXPECT_EQ(second->currentClip(), "walk");
  EXPECT_GT(guardX(), startX + 0.5f);
  s.seconds(1.0);  // 2 s: the orc's blow throws the second guard down
  EXPECT_EQ(orc->currentClip(), "att1_mob");
  EXPECT_EQ(second->currentClip(), "fall");
  s.seconds(3.0);  // 5 s: and then the first
  EXPECT_EQ(guard->currentClip(), "fall");
  const float thrownTo = guardX();
  EXPECT_LT(thrownTo, startX + 1.0f);
  s.seconds(2.0);  // 7 s: he gets up
  EXPECT_EQ(guard->currentClip(), "idle");
  EXPECT_EQ(orc->currentClip(), "idle_mob");
  s.seconds(3.0);  // 10 s: down again
  EXPECT_EQ(guard->currentClip(), "fall");
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);

  ASSERT_TRUE(s.stepUntil([&] { return s.gc->CurrentState == GameState::GAMEPLAY; }, 200));
  EXPECT_NEAR((s.frame() - opened) * kFrame, 12.0, 0.05);
  EXPECT_FALSE(fight) << "the puppets go";
  EXPECT_FALSE(scene);
  ASSERT_NE(s.rt.find("Orc_fighiter1(Clone)"), nullptr) << "the orc is loose";
  ASSERT_TRUE(fallen);
  EXPECT_EQ(second->currentClip(), "fall") << "the second guard lies where he fell";

  // Walking up to him: he is taken away.
  s.hold("<Keyboard>/rightArrow");
  ASSERT_TRUE(s.stepUntil([&] { return !fallen; }, 120));
  s.letGo("<Keyboard>/rightArrow");
  EXPECT_EQ(s.log.count("destruiu o guarda"), 1);
  EXPECT_TRUE(s.recorded("cena_guarda_orc_5w2e"));
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// ---------------------------------------------------------------- the ice cave

// The door in the upper hall opens once the worm is beaten and hands the game to the
// ice cave's scene, kept in the story room, which is off while the player is there.
TEST(IceCaveScene, TheOpenedDoorHandsTheGameToTheIceCavesScene) {
  PlayScene s({355, 23.3f, -1.1f});
  ASSERT_TRUE(s.gc);
  s.frames(30);
  eng::GameObject* room = rooms_test::sceneRoot(s.rt, "sala_historia");
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->activeSelf()) << "the player is in the upper hall";
  ASSERT_NE(icecave::instance.get(), nullptr);
  ASSERT_FALSE(s.gc->quests.empty());
  s.gc->quests[0] = true;
  icecave::instance->interacao();
  ASSERT_TRUE(icecave::instance->loop);
  ASSERT_TRUE(s.stepUntil([&] { return s.speaking() == "cutscene_icecave"; }, 17 * 60));
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(s.boxShown());
  EXPECT_EQ(s.gc->textchat->text, s.gc->dialogos.at(59));
  s.frames(75);  // the box's delay and the director's own
  for (int line = 60; line <= 63; ++line) {
    s.page();
    EXPECT_EQ(s.gc->textchat->text, s.gc->dialogos.at(static_cast<size_t>(line)));
  }
  s.page();
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(s.boxShown());
  s.frames(10);
  EXPECT_EQ(s.speaking(), "none");
  EXPECT_EQ(room->findPath("cutscene_icecave"), nullptr) << "played";
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

}  // namespace
