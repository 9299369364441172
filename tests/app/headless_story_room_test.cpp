// The play scene's story room played by its input file from the room's west end (x 386),
// in this process and as `game --headless --player-at 386,0.75` runs it: the meeting at the gate (the guard's lines,
// then three guards march out through the gate, which closes), then the boots (their
// lines, the learning pose with the new skin, two more dialogues, the scene cleared and
// the music back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "player/reSkin.h"
#include "player/reSkinUI.h"
#include "story/cutscene.h"
#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const eng::Vec3 kRoomStart{386, 0.75f, -1.1f};

std::string speaking(const _GameController& gc) {
  return gc.cutscene ? gc.cutscene->gameObject().name : std::string("none");
}

bool recorded(const _GameController& gc, const std::string& id) {
  for (const std::string& p : gc.persist)
    if (p == id) return true;
  return false;
}

TEST(HeadlessStoryRoom, TheGateMeetingAndTheBootsPlayFromTheRoomsWestEnd) {
  testutil::TempDataDir data;
  eng::Runtime rt;
  saveLoad::carregando = false;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  eng::GameObject* playerObject = rooms_test::sceneRoot(rt, "player");
  ASSERT_NE(playerObject, nullptr);
  playerObject->transform().setPosition(kRoomStart);
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/story_room_walk.txt", errors)) << errors.front();
  script.attach();

  eng::GameObject* room = rooms_test::sceneRoot(rt, "sala_historia");
  ASSERT_NE(room, nullptr);
  eng::Ref<eng::GameObject> guards[] = {room->findPath("reuniao/guarda1"), room->findPath("reuniao/guarda2"),
                                         room->findPath("reuniao/guarda3")};
  eng::GameObject* gate = room->findPath("reuniao/portao");
  ASSERT_TRUE(guards[0] && guards[1] && guards[2] && gate);

  rt.stepFrames(300, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  PlayerController* player = PlayerController::instance.get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(room->activeSelf()) << "entered";
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "the guards march out";
  for (const auto& g : guards) {
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->getComponent("Bullet")->enabled());
    EXPECT_EQ(g->getComponent<eng::Armature>()->sortingOrder, 7);
    EXPECT_EQ(g->getComponent<eng::Armature>()->currentClip(), "walk");
  }
  EXPECT_EQ(gate->getComponent<eng::Animator>()->currentStateName(), "porta_abre");

  rt.stepFrames(200, kFrame);  // frame 500: into the boots' stone
  for (const auto& g : guards) EXPECT_FALSE(g) << "gone through the gate";
  EXPECT_EQ(room->findPath("reuniao/cutscene_reuniao"), nullptr) << "the way is open";
  EXPECT_NE(gate->getComponent<eng::Animator>()->currentStateName(), "porta_abre");
  EXPECT_EQ(speaking(*gc), "cutscene_botas");
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);

  rt.stepFrames(200, kFrame);  // frame 700: the learning pose
  EXPECT_EQ(player->playeranimation->currentStateName(), "learn");
  EXPECT_EQ(gc->spriteNamedoPlayer, "char_b");
  EXPECT_EQ(player->gameObject().getComponent<reSkin>()->spriteAtual, "char_b");
  EXPECT_TRUE(recorded(*gc, "armadura_botas_peca"));
  EXPECT_EQ(room->findPath("armadura_botas/cutscene_botas/mostra")->getComponent<eng::render::SpriteRenderer>()->sprite,
            "itens/botas");
  const AudioController* audio = rt.findObjectOfType<AudioController>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->turnodaMusica, 7) << "the learning jingle";

  rt.stepFrames(500, kFrame);  // frame 1200: both dialogues paged
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(speaking(*gc), "none");
  EXPECT_TRUE(gc->botas);
  EXPECT_EQ(audio->turnodaMusica, 8) << "the level music fades back in";
  EXPECT_EQ(room->findPath("armadura_botas/cutscene_botas"), nullptr);
  ASSERT_NE(room->findPath("armadura_botas/pedestal_vazio"), nullptr);
  EXPECT_TRUE(room->findPath("armadura_botas/pedestal_vazio")->activeSelf()) << "the boots' last prop stays";
  EXPECT_FALSE(room->findPath("armadura_botas/brilho")->activeSelf());
  eng::GameObject* cape = room->findPath("armadura_capa/cutscene_capa");
  ASSERT_NE(cape, nullptr);
  EXPECT_FALSE(cape->getComponent<cutscene>()->ativo) << "the next piece waits";
  rt.stepFrames(2, kFrame);
  const std::string& shown = player->gameObject().getComponent<eng::render::SpriteRenderer>()->sprite;
  EXPECT_EQ(shown.rfind("char_b/", 0), 0u) << "the player shows the boots' sheet: " << shown;
  EXPECT_EQ(script.pending(), 0u);

  // The pause menu's portrait takes the new sheet when it shows.
  eng::GameObject* portrait = gc->Pause ? gc->Pause->findPath("inventory/status/retrato") : nullptr;
  ASSERT_NE(portrait, nullptr);
  for (eng::GameObject* g = portrait; g; g = g->parent()) g->setActive(true);  // the menu and its tab shown
  rt.stepFrames(2, kFrame);
  ASSERT_TRUE(portrait->activeInHierarchy());
  ASSERT_NE(portrait->getComponent<reSkinUI>(), nullptr);
  EXPECT_EQ(portrait->getComponent<reSkinUI>()->spriteAtual, "char_b");
  EXPECT_EQ(portrait->getComponent<eng::ui::Image>()->sprite, "char_b/player_idle_0");
}

// The same walk as `game --headless --player-at 386,0.75` plays it: the summary shows the
// boots, the new sheet, the one piece recorded, free play and the level track.
TEST(HeadlessStoryRoom, TheHeadlessRunPlaysTheMeetingAndTheBoots) {
  struct Case {
    int frames;
    std::vector<const char*> summary;
  };
  const Case cases[] = {
      {300, {" state=CUTSCENE ", " cutscene=cutscene_reuniao line=22 box=hidden ", " spriteNamedoPlayer=char "}},
      {700, {" state=CUTSCENE ", " cutscene=cutscene_botas ", " botas=1 spriteNamedoPlayer=char_b ", " track=7 ",
             " anim=learn "}},
      {1200, {" state=GAMEPLAY ", " cutscene=none ", " persist=1 ", " botas=1 spriteNamedoPlayer=char_b ", " track=8 ",
              "input=88/88"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    testutil::TempDataDir data;
    const testutil::GameRun run = testutil::runGame("--scene game --player-at 386,0.75 --frames " +
                                                        std::to_string(c.frames) + testutil::input("story_room_walk.txt"),
                                                    data);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* s : c.summary) EXPECT_NE(run.out.find(s), std::string::npos) << s << "\n" << run.out;
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
  }
}

// The sword on the player takes the sheet of the weapon equipped when the scene loads.
TEST(HeadlessStoryRoom, TheSwordShowsTheSheetOfTheWeaponEquippedAtLoad) {
  testutil::TempDataDir data;
  eng::Runtime rt;
  saveLoad::carregando = false;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  _GameController* gc = rt.findObjectOfType<_GameController>(true);
  ASSERT_NE(gc, nullptr);
  gc->id = 3;  // the iron sword, as a continue leaves it
  rt.stepFrames(90, kFrame);  // the weapon is applied after 1 s
  eng::GameObject* sword = rooms_test::sceneRoot(rt, "player")->findPath("lamina");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->getComponent<reSkin>()->spriteAtual, "espada_ferro");
  EXPECT_EQ(sword->getComponent<eng::render::SpriteRenderer>()->sprite, "espada_ferro/espada_idle");
}

}  // namespace
