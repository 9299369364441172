// The armour-unlock scenes over the table of the eight pieces: what the first routine
// grants, the learning jingle and pose, the two dialogues and their achievement hook,
// and the clearing away, with the game held from the first routine to the last close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "platform/AchievementController.h"
#include "player/reSkin.h"
#include "tests/story/cutscene_rig.h"
#include "world/persistence/persist.h"

namespace {

using story_test::CutsceneRig;

// Runs the armour-unlock scene once per piece and checks every stage against one table row. The
// index k ties everything together: the row, the flag in flagOf, the persist id and the item
// sprite. Closing the opening dialogue starts the first routine, which grants the piece and later
// opens a dialogue whose own end call is the second routine; closing that one's dialogue clears
// the scene away. The tests drive this chain by stepping frames and clicking through pages, so
// each stage depends on the one before it.
struct Row {
  const char* first;
  const char* sheet;  // "" when the piece does not show on the body
  int learnTrack;
  int firstFrom, firstTo;
  const char* second;
  int secondFrom, secondTo;
  const char* hookLine;  // the hook's debug line
  bool hookWithFirst;
};
// Line ranges include both ends: the boots talk through 38 and 39, then 40 and 41. The three
// jewels share one second routine and the same lines. The chest piece is the only one with
// learning track 0, and an empty sheet means the body keeps "char".
const Row kRows[] = {
    {"armadurabota", "char_b", 7, 38, 39, "armadurabota2", 40, 41, "rollcheck", false},
    {"armaduracapacete", "char_full", 7, 113, 113, "armaduracapacete2", 114, 115, "helmetcheck", false},
    {"armadurapeito", "char_c", 0, 124, 124, "armadurapeito2", 125, 126, "stepcheck", false},
    {"armaduraluva", "char_d", 7, 130, 130, "armaduraluva2", 131, 132, "dashcheck", false},
    {"armaduracapa", "", 7, 118, 118, "armaduracapa2", 119, 120, "doublejumpcheck", false},
    {"armadurabrinco", "", 7, 135, 135, "joiafinal", 136, 136, "earringscheck", true},
    {"armaduracolar", "", 7, 135, 135, "joiafinal", 136, 136, "grabcheck", true},
    {"armaduraanel", "", 7, 135, 135, "joiafinal", 136, 136, "ringcheck", true},
};

// The order must match kRows, because k indexes both; k has to lie in 0 to 7.
bool flagOf(const _GameController& g, int k) {
  const bool flags[] = {g.botas, g.capacete, g.peito, g.luvas, g.capa, g.brinco, g.colar, g.anel};
  return flags[k];
}

// Builds a controller whose states all share one looping clip, enough to ask which state is
// current. The first name becomes the default state, so the list must not be empty.
eng::Animator* statesOn(eng::GameObject* go, const std::vector<std::string>& states) {
  std::string json = R"({"parameters": [], "clips": [{"name": "c", "length": 1, "loop": true}], "states": [)";
  for (size_t i = 0; i < states.size(); ++i)
    json += (i ? "," : "") + std::string(R"({"name": ")") + states[i] + R"(", "clip": "c"})";
  json += R"(], "defaultState": ")" + states.front() + R"("})";
  auto* a = go->addComponent<eng::Animator>();
  a->setController(eng::AnimatorController::fromJson(json, go->name));
  return a;
}

// The constructor takes the piece's index and whether to fill the cutscene's slots; with complete
// false the lists and renderers stay empty, as for a scene with nothing assigned.
struct ArmourScene : CutsceneRig {
  AudioController* audio = nullptr;
  eng::audio::AudioSource* music = nullptr;
  eng::GameObject* item = nullptr;
  eng::GameObject* shownLast = nullptr;
  eng::GameObject* obj3 = nullptr;
  reSkin* skin = nullptr;
  eng::Animator* actor = nullptr;
  eng::render::SpriteRenderer* armorItem = nullptr;
  eng::render::SpriteRenderer* armorCorpo = nullptr;
  cutscene* d = nullptr;
  bool watching = false;  // every frame must end held
  int gameplayFrames = 0;

  ArmourScene(int k, bool complete) {
    for (int i = story_test::kLines; i < 140; ++i) {
      gc->dialogos.push_back("linha " + std::to_string(i));
      gc->dialoQuemFala.push_back("quem " + std::to_string(i));
      gc->avatar.push_back("rosto " + std::to_string(i));
    }
    // Known starting values make the bonuses visible: STR goes from 3 to 7 with k = 5, and DROP
    // from 2 to 6 with k = 7.
    gc->STR = 3;
    gc->DROP = 2;
    gc->capaObj = rt.createObject("capa");
    gc->capaObj->setActive(false);
    rt.createObject("achievements")->addComponent<AchievementController>();
    audio = rt.findObjectOfType<AudioController>();
    music = rt.createObject("sMusic", &audio->gameObject())->addComponent<eng::audio::AudioSource>();
    audio->sMusic = music;
    audio->sFX = rt.createObject("sFX", &audio->gameObject())->addComponent<eng::audio::AudioSource>();
    // Ten tracks give valid entries for all the indices the scene uses: 0 or 7 while learning, 9
    // afterwards and 8 at the end.
    for (int i = 0; i < 10; ++i) audio->Musica.push_back("faixa" + std::to_string(i));
    audio->SoundFX = {"fx0", "aprende"};
    audio->autotoca = false;
    // Enabled last, once its sources and track lists are filled.
    audio->setEnabled(true);

    item = rt.createObject("peca");
    // The id differs per piece, and its arrival in gc->persist is how the test knows that the
    // first routine has run.
    item->addComponent<persist>()->id = "peca_" + std::to_string(k);
    shownLast = rt.createObject("mostra");
    shownLast->setActive(false);
    obj3 = rt.createObject("obj3");
    obj3->setActive(false);
    skin = player->addComponent<reSkin>();
    skin->spriteName = "char";
    actor = statesOn(rt.createObject("ator"), {"idle", "learn"});
    armorItem = rt.createObject("ArmorItem")->addComponent<eng::render::SpriteRenderer>();
    armorCorpo = rt.createObject("ArmorCorpo")->addComponent<eng::render::SpriteRenderer>();

    d = opened("cena_armadura", [&](cutscene& s) {
      s.funcao = k == 0 ? "armorbota" : "intro";
      s.gameObject().transform().setPosition({30, 0, -1.1f});  // away from the player
      s.gameObject().addComponent<eng::BoxCollider2D>();
      s.linhaDoTexto = 0;
      s.linhaLimit = 1;
      s.funcaoEndchat = kRows[k].first;
      if (complete) {
        // Slots go by position: the item, the object shown in the second dialogue, the player, and
        // the extra object that the boots treat differently.
        s.obj = {item, shownLast, player, obj3};
        s.objAnimations = {actor};
        s.ArmorItem = armorItem;
        s.ArmorCorpo = armorCorpo;
        for (int i = 0; i < 8; ++i) s.NewArmorItem.push_back("itens/peca" + std::to_string(i));
        s.newArmorCorpo = "itens/corpo";
      }
    });
  }
  // One frame at a time, so that a single frame of free play between two stages is counted rather
  // than stepped over.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      if (watching && state() == GameState::GAMEPLAY) ++gameplayFrames;
    }
  }
  // The small tolerance keeps rounding in the summed frame times from adding one frame too many.
  void stepFor(double seconds) {
    const double t0 = now();
    while (now() - t0 < seconds - 1e-6) step();
  }
  // Pages the shown dialogue until it closes, from line `from` to `to`, each page past
  // the click delay (a close's 0.4 s and the next box's 0.7 s add up).
  void pageThrough(int from, int to) {
    for (int line = from; line <= to; ++line) {
      // The wait comes before the click, so no frame has run after the last one. Callers step on
      // to see what the close brings.
      step(70);
      d->nextdiag();
    }
  }
};

TEST(ArmourScenes, EachPieceGrantsLearnsTalksTwiceAndClearsAway) {
  for (int k = 0; k < 8; ++k) {
    const Row& r = kRows[k];
    SCOPED_TRACE(r.first);
    ArmourScene s(k, true);
    s.step(50);
    s.d->nextdiag();  // closes the opening dialogue: its end call is the first routine
    while (s.gc->persist.empty() && s.now() < 10) s.frames(1);
    // Switched on only now, since free play may still show between the opening's close and the
    // routine. The loop above gives up after ten seconds, so a routine that does not start fails
    // the next check instead of hanging.
    s.watching = true;
    ASSERT_EQ(s.gc->persist, std::vector<std::string>{"peca_" + std::to_string(k)});

    // The first routine's first step.
    EXPECT_EQ(s.state(), GameState::CUTSCENE);
    EXPECT_TRUE(flagOf(*s.gc, k));
    EXPECT_EQ(s.gc->STR, k == 5 ? 7 : 3);
    EXPECT_EQ(s.gc->DROP, k == 7 ? 6 : 2);
    EXPECT_EQ(s.gc->capaObj->activeSelf(), k == 4);
    EXPECT_EQ(s.armorItem->sprite, "itens/peca" + std::to_string(k));
    EXPECT_EQ(s.armorCorpo->sprite, "itens/corpo");
    EXPECT_TRUE(s.actor->isCurrentState("learn"));
    // The first character tells whether the row names a sheet; without one the player's name must
    // still be "char".
    EXPECT_EQ(s.gc->spriteNamedoPlayer, *r.sheet ? r.sheet : "char");
    EXPECT_EQ(s.skin->spriteAtual, *r.sheet ? r.sheet : "char") << "reloaded at once";
    EXPECT_EQ(s.audio->turnodaMusica, r.learnTrack);
    EXPECT_EQ(s.audio->sFX->clip(), "aprende");

    // Just past the learning stage: the pose and jingle track are over, but the dialogue opens
    // only within the following second.
    s.stepFor(4.05);
    EXPECT_EQ(s.audio->turnodaMusica, 9);
    EXPECT_TRUE(s.actor->isCurrentState("idle"));
    EXPECT_FALSE(s.boxShown());
    s.stepFor(1.0);
    EXPECT_TRUE(s.boxShown());
    EXPECT_EQ(s.line->text, "linha " + std::to_string(r.firstFrom));
    // The end call has already been replaced while the first dialogue is up, so closing it runs
    // the second routine. For the boots the limit reads 39 + 1 = 40.
    EXPECT_EQ(s.d->funcaoEndchat, r.second);
    EXPECT_EQ(s.d->linhaLimit, r.firstTo + 1);
    EXPECT_EQ(s.log.contains(r.hookLine), r.hookWithFirst) << "the jewels' hook comes with the first dialogue";

    s.pageThrough(r.firstFrom, r.firstTo);
    s.stepFor(0.25);
    EXPECT_TRUE(s.boxShown());
    EXPECT_EQ(s.line->text, "linha " + std::to_string(r.secondFrom));
    EXPECT_TRUE(s.shownLast->activeSelf());
    EXPECT_EQ(s.obj3->activeSelf(), k != 0);
    EXPECT_TRUE(s.log.contains(r.hookLine));
    EXPECT_EQ(s.log.count(r.hookLine), 1);

    s.pageThrough(r.secondFrom, r.secondTo);
    // The last click is done but no frame has followed it, so the return to free play falls
    // outside the watched span.
    s.watching = false;
    s.stepFor(0.15);
    EXPECT_EQ(s.gameplayFrames, 0) << "no frame of free play between the dialogues";
    EXPECT_EQ(s.state(), GameState::GAMEPLAY);
    EXPECT_EQ(s.rt.find("cena_armadura"), nullptr);
    EXPECT_FALSE(s.shownLast->activeSelf());
    // For every other piece the clearing away destroys obj[3] as well.
    if (k == 0) {
      ASSERT_TRUE(s.rt.find("obj3")) << "the boots keep obj[3], shown";
    } else {
      EXPECT_EQ(s.rt.find("obj3"), nullptr);
      EXPECT_EQ(s.log.count("no obj[3]"), 0);
    }
    EXPECT_EQ(s.audio->turnodaMusica, 8);
    EXPECT_EQ(s.music->clip(), "faixa8");
    // Two readings a second apart tell a fade-in from a track that simply starts quietly.
    const float early = s.music->volume();
    EXPECT_LT(early, 0.2f) << "from silence";
    s.stepFor(1.0);
    EXPECT_GT(s.music->volume(), early) << "rising";
    EXPECT_EQ(s.gc->STR, k == 5 ? 7 : 3) << "once per run";
  }
}

TEST(ArmourScenes, MissingSlotsAreSkippedAndTheSceneStillEndsInFreePlay) {
  // These cover the boots, the chest with its own track 0, the cape with its extra object, and one
  // of the jewels.
  for (int k : {0, 2, 4, 5}) {
    SCOPED_TRACE(kRows[k].first);
    ArmourScene s(k, false);
    // Tracks 0 to 2 remain, so the chest's learning track is still valid while track 7 of the
    // others is not.
    s.audio->Musica.resize(3);  // no track 8 or 9 either
    s.step(50);
    s.d->nextdiag();
    // One stretch over the opening's close, the learning stage and the pause before the first
    // dialogue, about 5.05 s in the full scene.
    s.stepFor(5.3);
    EXPECT_EQ(s.state(), GameState::CUTSCENE);
    EXPECT_TRUE(s.boxShown());
    EXPECT_TRUE(flagOf(*s.gc, k));
    s.pageThrough(kRows[k].firstFrom, kRows[k].firstTo);
    s.stepFor(0.25);
    s.pageThrough(kRows[k].secondFrom, kRows[k].secondTo);
    s.stepFor(0.3);
    EXPECT_EQ(s.state(), GameState::GAMEPLAY);
    EXPECT_EQ(s.rt.find("cena_armadura"), nullptr);
    // Empty slots are reported as errors and passed over, so the chain still reaches its end.
    EXPECT_GE(s.log.count(eng::LogLevel::Error), 3);
  }
}

}  // namespace
