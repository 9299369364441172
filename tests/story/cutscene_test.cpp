// The scene director: paging and its delays, the hand-back and its end call, the
// eighteen openings, the collision opening and the walk, played scenes, and what the
// director does when scene data misses a line, a slot or a named object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioController.h"
#include "engine/anim/armature.h"
#include "engine/physics/physics.h"
#include "tests/story/cutscene_rig.h"

namespace {

using story_test::CutsceneRig;
using story_test::kFrame;

// Receivers a scene's end call may name, on the scene's own object.
class EndCalls : public eng::Behaviour {
  ENG_TYPE(EndCalls)
  int counted = 0;
  void contaFim() { ++counted; }
  // Another scene step that takes the game again at once and lets it go 1 s later.
  eng::Routine retoma() {
    // The hand-back has just set GAMEPLAY. Setting CUTSCENE before the first wait changes it back
    // within the same frame, so a test that looks at frame ends sees no gap.
    _GameController::instance->CurrentState = GameState::CUTSCENE;
    co_await eng::wait(1.0);
    _GameController::instance->CurrentState = GameState::GAMEPLAY;
  }
};

// Stand-ins for components of other parts that the director reaches by type name:
// the persistence component and the fire boss. Their types carry those names without
// being registered, so that the real ones keep the names.
class PersistStandIn : public eng::Behaviour {
  ENG_TYPE(PersistStandIn)
  std::string id;
};
class FireBossStandIn : public eng::Behaviour {
  ENG_TYPE(FireBossStandIn)
  eng::Ref<eng::GameObject> chamas;
};

}  // namespace

ENG_REFLECT(EndCalls) {
  r.method("contaFim", &EndCalls::contaFim);
  r.method("retoma", &EndCalls::retoma);
}

// Written by hand in place of the usual macro: `build` makes the type under the name "persist".
// The local static builds it on the first call and returns the same object afterwards.
const eng::TypeInfo& PersistStandIn::staticType() {
  static const eng::TypeInfo& t = eng::Reflector<PersistStandIn>::build("persist");
  return t;
}
// The field is reflected under its name because the director does not know this class. The
// "reuniao2" case shows the value arriving in the controller's list.
void PersistStandIn::reflect(eng::Reflector<PersistStandIn>& r) { r.field("id", &PersistStandIn::id); }
const eng::TypeInfo& FireBossStandIn::staticType() {
  static const eng::TypeInfo& t = eng::Reflector<FireBossStandIn>::build("fireBoss");
  return t;
}
void FireBossStandIn::reflect(eng::Reflector<FireBossStandIn>& r) { r.field("chamas", &FireBossStandIn::chamas); }

namespace {

// An animator whose controller has these states, the first one current.
eng::Animator* animatorWith(eng::GameObject* go, const std::vector<std::string>& states) {
  // The states share one looping clip, since the tests only ask which state is current. For
  // {"idle", "run"} the text lists both and makes "idle" the default. `states` must not be empty,
  // and the names go in as they are, so they must need no JSON escaping.
  std::string json = R"({"parameters": [], "clips": [{"name": "c", "length": 1, "loop": true}], "states": [)";
  for (size_t i = 0; i < states.size(); ++i) json += (i ? "," : "") + std::string(R"({"name": ")") + states[i] + R"(", "clip": "c"})";
  json += R"(], "defaultState": ")" + states.front() + R"("})";
  auto* a = go->addComponent<eng::Animator>();
  a->setController(eng::AnimatorController::fromJson(json, go->name));
  return a;
}

// Whether a scene routine of that name started, or the host said it has none yet.
void expectRoutineStarted(const std::string& name, const eng::LogCapture& log) {
  // A routine the director declares is accepted by its presence in the reflected type. Only for an
  // undeclared one must the log hold the host's line with its name.
  if (cutscene::staticType().findMethod(name)) return;
  EXPECT_TRUE(log.contains("no routine '" + name + "' on cutscene")) << name;
}

// ---------------------------------------------------------------- paging

TEST(CutscenePaging, PagesShowTheirLinesAndThePageThatReachesTheLimitCloses) {
  struct Shown {
    std::string text;
    double at;  // seconds after the opening
  };
  // One scene played for two seconds: the requests to make, the texts expected with their times,
  // and the moment the game is handed back.
  struct Case {
    const char* what;
    int first, limit;
    std::vector<double> pages;  // requests, seconds after the opening
    std::vector<Shown> shown;
    double closesAt;
  };
  const Case cases[] = {
      {"lines 5 and 6 up to 7: the second page closes", 5, 7, {0.8, 1.3}, {{"linha 5", 0}, {"linha 6", 0.9}}, 1.4},
      {"the line before the limit: the first page closes", 6, 7, {0.8}, {{"linha 6", 0}}, 0.9},
      {"requests inside the delay are dropped, not kept for later", 5, 7, {0.3, 0.8, 1.0, 1.3},
       {{"linha 5", 0}, {"linha 6", 0.9}}, 1.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutsceneRig rig;
    cutscene* d = rig.opened("cena", [&](cutscene& s) {
      s.funcao = "intro";
      s.linhaDoTexto = c.first;
      s.linhaLimit = c.limit;
    });
    const double t0 = rig.now();
    EXPECT_TRUE(rig.boxShown());
    EXPECT_EQ(rig.nick->text, "quem " + std::to_string(c.first));
    EXPECT_EQ(rig.portrait->sprite, "rosto " + std::to_string(c.first));
    // Starts with the text the opening has already put up, at time zero. The loop then adds an
    // entry only when the text changes.
    std::vector<Shown> seen{{rig.line->text, 0}};
    double closed = -1;
    size_t next = 0;
    while (rig.now() - t0 < 2.0) {
      // A request goes out before the frame that follows its time. The tolerance stops rounding in
      // the summed time from pushing it back by a frame, and the index check comes first because
      // the list runs out before the two seconds do.
      if (next < c.pages.size() && rig.now() - t0 >= c.pages[next] - 1e-6) {
        d->nextdiag();
        ++next;
      }
      rig.frames(1);
      if (rig.line->text != seen.back().text) seen.push_back({rig.line->text, rig.now() - t0});
      // Keeps the first frame in GAMEPLAY only, so later frames in that state do not overwrite the
      // closing time.
      if (closed < 0 && rig.state() == GameState::GAMEPLAY) closed = rig.now() - t0;
    }
    ASSERT_EQ(seen.size(), c.shown.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].text, c.shown[i].text);
      // Requests and results both fall on whole frames, so a time may be off by one frame. The
      // extra hundredth takes up rounding.
      EXPECT_NEAR(seen[i].at, c.shown[i].at, 1.01 * kFrame) << seen[i].text;
    }
    EXPECT_NEAR(closed, c.closesAt, 1.01 * kFrame);
    // The second the loop runs is longer than the dialogue, so a dropped request that had been
    // kept would have raised the line past the limit by now.
    EXPECT_EQ(d->linhaDoTexto, c.limit) << "no page counted twice or late";
    EXPECT_FALSE(rig.boxShown());
    EXPECT_TRUE(d->ativo) << "the director never clears it";
  }
}

// Opened at its own start, a scene still has its first 0.5 s of delay: 1.2 s in all.
TEST(CutscenePaging, AnAutostartSceneTakesItsFirstPageAt1Point2sAndEachNext0Point4sLater) {
  CutsceneRig rig;
  cutscene* d = rig.director("cena", [](cutscene& s) {
    s.funcao = "intro";
    s.Autostart = true;
    s.linhaLimit = 10;
  });
  // The line number rises inside `nextdiag` itself, while the text follows 0.1 s later. Comparing
  // the number before and after the call therefore tells exactly which requests were accepted.
  std::vector<double> accepted;
  // The clock is read as it stands, counting from the rig's start. Pages are due at 1.2, 1.6 and
  // 2.0 s and the next at 2.4 s, so stopping at 2.1 s leaves exactly three.
  while (rig.now() < 2.1) {
    const int before = d->linhaDoTexto;
    d->nextdiag();  // a request every frame
    if (d->linhaDoTexto != before) accepted.push_back(rig.now());
    rig.frames(1);
  }
  ASSERT_EQ(accepted.size(), 3u);
  EXPECT_GT(accepted[0], 1.1 + kFrame);
  EXPECT_NEAR(accepted[0], 1.2, 1.01 * kFrame);
  EXPECT_NEAR(accepted[1] - accepted[0], 0.4, 1.01 * kFrame);
  EXPECT_NEAR(accepted[2] - accepted[1], 0.4, 1.01 * kFrame);
}

// The click delay runs in scaled time: slow motion stretches it, stopped time holds it.
TEST(CutscenePaging, TheClickDelayRunsInGameTime) {
  CutsceneRig rig;
  // The opening leaves 0.7 s of delay. Sixty frames at half speed take 0.5 s off it, which gives
  // the 0.2 expected below.
  cutscene* d = rig.opened("cena", [](cutscene& s) { s.funcao = "intro"; });
  eng::Time::timeScale = 0.5f;
  rig.frames(60);  // 0.5 s of game time
  EXPECT_NEAR(d->timeclic, 0.2f, 0.02f);
  eng::Time::timeScale = 0;
  rig.frames(60);
  EXPECT_NEAR(d->timeclic, 0.2f, 0.02f);
  // The scale is static and not part of the rig, so it goes back to normal before other tests run.
  eng::Time::timeScale = 1;
}

// ---------------------------------------------------------------- hand-back

TEST(CutsceneHandBack, TheEndCallComesAfterGameplayIsBack) {
  struct Case {
    const char* endCall;
    bool clearsScene;    // the current scene is none 0.2 s after the last page
    int plainCalls;      // contaFim
    bool holdsAgain;     // no frame ends in GAMEPLAY until the end routine lets go
  };
  // The end calls are one of the director's own steps, a plain method on the scene's object, a
  // routine that takes the game back, and an empty name. Only "fechachat" is expected to clear the
  // controller's current scene.
  const Case cases[] = {
      {"fechachat", true, 0, false},
      {"contaFim", false, 1, false},
      {"retoma", false, 0, true},
      {"", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("end call '") + c.endCall + "'");
    CutsceneRig rig;
    eng::LogCapture log;
    EndCalls* calls = nullptr;
    cutscene* d = rig.opened("cena", [&](cutscene& s) {
      s.funcao = "intro";
      s.linhaDoTexto = 2;
      s.linhaLimit = 3;
      s.funcaoEndchat = c.endCall;
      // The receiver sits on the scene's own object, where the end call looks for the named
      // method. The pointer is kept so the calls can be counted later.
      calls = s.gameObject().addComponent<EndCalls>();
    });
    // 45 frames are 0.75 s, just past the 0.7 s delay of the opening, so the next request counts.
    rig.frames(45);
    d->nextdiag();  // the closing page
    const double t0 = rig.now();
    bool gameplaySeen = false;
    double cleared = -1;
    while (rig.now() - t0 < 0.5) {
      rig.frames(1);
      const double t = rig.now() - t0;
      // The closing page takes effect after 0.1 s. Before that the game must still be held,
      // whatever the end call is.
      if (t < 0.1 - 1e-6) {
        EXPECT_EQ(rig.state(), GameState::CUTSCENE) << t;
      }
      // Read once at the end of each frame. With "retoma" the state is GAMEPLAY only inside a
      // frame, so this stays false through the half second watched.
      if (rig.state() == GameState::GAMEPLAY) gameplaySeen = true;
      if (cleared < 0 && !rig.gc->cutscene) cleared = t;
    }
    EXPECT_FALSE(rig.boxShown());
    EXPECT_EQ(gameplaySeen, !c.holdsAgain);
    if (c.clearsScene) {
      // Two waits add up here: 0.1 s from the page to the hand-back, and another 0.1 s until the
      // scene is cleared.
      EXPECT_NEAR(cleared, 0.2, 1.01 * kFrame);
    } else {
      EXPECT_LT(cleared, 0) << "the scene stays the current one";
    }
    EXPECT_EQ(calls->counted, c.plainCalls);
    // The first log line comes with an empty name too, but the second only when there is something
    // to call. The two checks together tell a skipped call from a hand-back that never ran.
    EXPECT_EQ(log.contains("funcaoEndchat2: "), std::string(c.endCall) != "") << "an empty name calls nothing";
    EXPECT_TRUE(log.contains("funcaoEndchat1: " + std::string(c.endCall)));
    if (c.holdsAgain) {
      // The hand-back comes at 0.1 s and the routine waits 1 s, so it lets go at about 1.1 s. At
      // 1.2 s the game must be free again.
      rig.until(t0, 1.2);
      EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
    }
  }
}

TEST(CutsceneHandBack, ASceneThatGoesAfterItsDialogueGoes0Point11sAfterTheHandBack) {
  CutsceneRig rig;
  cutscene* d = rig.opened("cena", [](cutscene& s) {
    s.funcao = "intro";
    s.linhaDoTexto = 2;
    s.linhaLimit = 3;
    s.destroiAposConversa = true;
  });
  // `d` must not be used once the scene has been removed. This reference turns empty then and is
  // what the checks read.
  eng::Ref<eng::GameObject> scene(&d->gameObject());
  rig.frames(45);
  d->nextdiag();
  const double t0 = rig.now();
  // Removal is due at 0.1 + 0.11 = 0.21 s after the page. At 0.2 s the scene must still be there,
  // and two frames past 0.21 s it must be gone.
  rig.until(t0, 0.2);
  EXPECT_TRUE(scene) << "still there 0.1 s after the hand-back";
  rig.until(t0, 0.21 + 2 * kFrame);
  EXPECT_FALSE(scene);
}

// ---------------------------------------------------------------- openings

// Everything the openings touch, in stand-ins.
struct OpeningRig : CutsceneRig {
  cutscene* d = nullptr;
  std::vector<eng::GameObject*> actors;
  eng::GameObject* girl = nullptr;
  eng::GameObject* marionette = nullptr;
  eng::Animator* marionetteSprite = nullptr;
  eng::Animator* wall = nullptr;
  eng::GameObject* orc = nullptr;
  eng::GameObject* map = nullptr;
  eng::Armature* skeleton = nullptr;
  AudioController* audio = nullptr;

  // With `withNamed` false the room lacks the objects that openings look up by name: the
  // marionette, the closing wall and the orc.
  explicit OpeningRig(const std::string& funcao, bool withNamed = true) {
    for (int i = 0; i < 5; ++i) actors.push_back(rt.createObject("ator" + std::to_string(i)));
    // The skeleton hangs on a child of actor 0, not on the actor, so the opening has to search
    // below the slot's object to play "idle2".
    skeleton = rt.createObject("esqueleto", actors[0])->addComponent<eng::Armature>();
    skeleton->loadJson(R"({"slots": [], "clips": [{"name": "idle2", "length": 1, "loop": true}]})");
    // Actors 0 and 4 start switched off, since "guardavsorc" and "stage1" are expected to switch
    // them on.
    actors[0]->setActive(false);
    actors[1]->addComponent<eng::BoxCollider2D>();
    // An id different from the scene's own, so the list shows which of the two "reuniao2"
    // recorded.
    actors[2]->addComponent<PersistStandIn>()->id = "ator2_id";
    actors[4]->setActive(false);
    girl = rt.createObject("menina");
    eng::Animator* girlAnim = animatorWith(girl, {"idle"});
    girl->setActive(false);
    if (withNamed) {
      marionette = rt.createObject("chefao");
      animatorWith(marionette, {"idle"});
      // Two children share this name and only the second is kept in `marionetteSprite`. This fixes
      // which one the opening must take.
      animatorWith(rt.createObject("spritechefao", marionette), {"idle"});
      marionetteSprite = animatorWith(rt.createObject("spritechefao", marionette), {"idle"});
      // The wall begins in its first state, so finding it in the second proves that the opening
      // played it.
      wall = animatorWith(rt.createObject("paredeFecha"), {"aberta", "chefao_parede_fecha"});
      orc = rt.createObject("Orc_fighiter1(Clone)");
    }
    map = rt.createObject("panelMap");
    gc->panelMap = map;
    audio = rt.find("_AudioController")->getComponent<AudioController>();
    audio->Musica.assign(21, "Musica");
    // Loop flags start on here, so that "chefao" switching off the one for track 20 can be seen.
    audio->loop.assign(21, true);
    pc->fxdash = rt.createObject("fxdash", player);
    // A dash is under way and its effect is showing, which gives "chefao" something to end.
    pc->dashTime = 1;
    // The player starts out facing left. Openings that keep that side leave the scale negative,
    // and "icecapitao" has to turn it positive.
    player->transform().setLocalScale({-1, 1, 1});
    d = director("cena", [&](cutscene& s) {
      s.funcao = funcao;
      s.linhaDoTexto = 12;
      s.linhaLimit = 15;
      s.obj = {actors[0], actors[1], actors[2], actors[3], actors[4]};
      // The girl is reached through her animator in slot 0. Slots 1 and 2 are empty for "chefao"
      // to fill with the animators it finds.
      s.objAnimations = {girlAnim, nullptr, nullptr};
      s.transform().setPosition({10, 0.5f, -1.1f});  // clear of the player
      s.gameObject().addComponent<eng::BoxCollider2D>();
    });
    // These two frames also run off part of the first click delay, which the check on `timeclic`
    // has to subtract.
    frames(story_test::kSettleFrames);
  }
  bool ownBoxOn() const { return d->gameObject().getComponent<eng::BoxCollider2D>()->enabled(); }
};

TEST(CutsceneOpenings, EachOpeningValueTakesItsSteps) {
  enum Box { Hidden, Shown };
  // What the openings have in common is checked from these fields. `more` holds what is special to
  // one of them and runs last, because it may step frames and change the state the common checks
  // read.
  struct Case {
    const char* funcao;
    GameState state;
    bool current;  // the scene is the game controller's current one
    Box box;
    bool recordsId;
    int track;
    std::vector<std::string> routines;
    std::function<void(OpeningRig&)> more;
  };
  using R = OpeningRig;
  const Case cases[] = {
      {"intro", GameState::CUTSCENE, true, Shown, false, 0, {}, {}},
      {"reuniao", GameState::CUTSCENE, true, Shown, false, 0, {}, {}},
      {"icecave", GameState::CUTSCENE, true, Shown, false, 0, {}, {}},
      {"teleporte", GameState::CUTSCENE, true, Shown, true, 0, {}, {}},
      {"chatchefe1", GameState::GAMEPLAY, true, Shown, false, 0, {}, {}},
      {"reuniao2", GameState::CUTSCENE, true, Shown, false, 0, {},
       [](R& r) {
         EXPECT_EQ(r.gc->persist, (std::vector<std::string>{"ator2_id"})) << "the actor's id, not the scene's";
         EXPECT_FALSE(r.actors[1]->getComponent<eng::BoxCollider2D>()->enabled());
         ASSERT_EQ(r.gc->ObjetosTemporarios.size(), 2u);
         EXPECT_EQ(r.gc->ObjetosTemporarios[0].get(), r.actors[0]);
         EXPECT_EQ(r.gc->ObjetosTemporarios[1].get(), r.actors[1]);
         EXPECT_EQ(r.skeleton->currentClip(), "idle2");
         EXPECT_LT(r.player->transform().localScale().x, 0);
         EXPECT_FALSE(r.pc->mirror) << "0.1 s later";
         // Seven frames are about 0.117 s, the first whole frame clearly past the 0.1 s after
         // which the flag is set.
         r.frames(7);
         EXPECT_TRUE(r.pc->mirror);
       }},
      {"menina1", GameState::CUTSCENE, true, Shown, true, 0, {},
       [](R& r) {
         EXPECT_TRUE(r.girl->activeSelf());
         EXPECT_EQ(r.audio->routineCount("audiofade"), 1) << "the music fades";
         // The slot held actor 0 before. The opening replaces it with the player.
         EXPECT_EQ(r.d->obj[0].get(), r.player);
         EXPECT_LT(r.player->transform().localScale().x, 0);
         r.frames(7);
         EXPECT_TRUE(r.pc->mirror);
       }},
      {"icecapitao", GameState::CUTSCENE, true, Shown, true, 0, {},
       [](R& r) {
         EXPECT_GT(r.player->transform().localScale().x, 0) << "turned right";
         // The flag is false at this point, so it is raised by hand. Otherwise its being false
         // after the wait would prove nothing.
         r.pc->mirror = true;
         r.frames(7);
         EXPECT_FALSE(r.pc->mirror);
       }},
      {"guardavsorc", GameState::CUTSCENE, true, Hidden, true, 0, {"guardaorc"},
       [](R& r) {
         EXPECT_FALSE(r.ownBoxOn());
         EXPECT_TRUE(r.actors[0]->activeSelf());
         // Slot 1 held actor 1 before. The opening overwrites it with the orc it finds by name,
         // and then switches that orc off.
         EXPECT_EQ(r.d->obj[1].get(), r.orc);
         EXPECT_FALSE(r.orc->activeSelf());
       }},
      {"armorbota", GameState::CUTSCENE, true, Shown, false, 9, {},
       [](R& r) {
         EXPECT_FALSE(r.map->activeSelf());
         EXPECT_FALSE(r.ownBoxOn());
       }},
      {"stage1", GameState::CUTSCENE, false, Hidden, false, 2, {"stage1"},
       [](R& r) { EXPECT_TRUE(r.actors[4]->activeSelf()); }},
      {"chefe1", GameState::CUTSCENE, true, Hidden, false, 4, {"chefe"},
       [](R& r) {
         EXPECT_EQ(r.gc->funcaoMorte, "chefe1");
         EXPECT_EQ(r.portrait->sprite, "rosto 12") << "the portrait only";
         EXPECT_EQ(r.line->text, "");
       }},
      {"chefe1retorna", GameState::CUTSCENE, true, Hidden, false, 4, {"chefevolta"},
       [](R& r) { EXPECT_EQ(r.gc->funcaoMorte, "chefe1"); }},
      {"chefao", GameState::CUTSCENE, true, Hidden, false, 20, {"chefao"},
       [](R& r) {
         // The scene's data named other objects or none in these slots. The opening fills them
         // from what it finds in the room.
         EXPECT_EQ(r.d->obj[0].get(), r.marionette);
         EXPECT_EQ(r.d->objAnimations[1].get(), r.marionetteSprite) << "the last child of that name";
         EXPECT_EQ(r.d->objAnimations[2].get(), r.marionette->getComponent<eng::Animator>());
         EXPECT_EQ(r.pc->dashTime, 0);
         EXPECT_FALSE(r.pc->fxdash->activeSelf());
         EXPECT_TRUE(r.wall->isCurrentState("chefao_parede_fecha"));
         EXPECT_FALSE(r.audio->loop[20]);
       }},
      {"bossStart", GameState::CUTSCENE, true, Hidden, false, 4, {"bossStart"}, {}},
      {"chefefogo", GameState::CUTSCENE, true, Hidden, false, 0, {"chefefire1"}, {}},
      {"firedestroi", GameState::CUTSCENE, true, Hidden, false, 0, {"firedestroi"}, {}},
      {"firego", GameState::GAMEPLAY, true, Hidden, false, 5, {"firego"}, {}},
  };
  // Keeps the table in step with the openings: one added or dropped here without changing the
  // number stops the test before it runs any case.
  ASSERT_EQ(std::size(cases), 18u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcao);
    OpeningRig rig(c.funcao);
    rig.pc->playeranimation->play("run");
    // Opened after the rig has settled, so lines logged while the room was built do not count.
    eng::LogCapture log;
    // Called directly, without a contact and its 0.1 s wait and without the zeroed click delay of
    // `opened`. What follows therefore sees the opening's own steps and the true remaining delay.
    rig.d->chamaChat();
    EXPECT_TRUE(rig.d->ativo);
    EXPECT_EQ(rig.state(), c.state);
    EXPECT_EQ(rig.gc->cutscene.get(), c.current ? rig.d : nullptr);
    EXPECT_EQ(rig.boxShown(), c.box == Shown);
    if (c.box == Shown) {
      EXPECT_EQ(rig.line->text, "linha 12");
      // The opening adds 0.7 s to what is left of the first 0.5 s. After two frames that comes to
      // 1.2 - 2/60, about 1.167.
      EXPECT_NEAR(rig.d->timeclic, 0.5f + 0.7f - story_test::kSettleFrames * kFrame, 1e-4f);
    }
    if (c.recordsId) {
      EXPECT_EQ(rig.gc->persist, (std::vector<std::string>{rig.d->id}));
    } else if (std::string(c.funcao) != "reuniao2") {
      // "reuniao2" is left out because it records the actor's id, which its own extra check
      // covers.
      EXPECT_TRUE(rig.gc->persist.empty());
    }
    EXPECT_EQ(rig.audio->turnodaMusica, c.track);
    for (const std::string& routine : c.routines) expectRoutineStarted(routine, log);
    // Only the routines not declared yet are errors here; the boss scenes' steps report
    // the slots this small scene leaves empty.
    EXPECT_EQ(log.count("no routine '"), static_cast<int>(c.routines.size()) - [&] {
      int declared = 0;
      for (const std::string& routine : c.routines) declared += cutscene::staticType().findMethod(routine) ? 1 : 0;
      return declared;
    }());
    if (c.more) c.more(rig);
  }
}

TEST(CutsceneOpenings, AnyOtherValueOpensNothingAndTheNextContactTriesAgain) {
  OpeningRig rig("abre_nada");
  eng::LogCapture log;
  eng::Collision2D contact;
  contact.collider = rig.player->getComponent<eng::BoxCollider2D>();
  // Eight frames per contact take it past the 0.1 s before the opening. As the scene does not
  // become active, the second contact is accepted like the first, which gives two log lines.
  for (int i = 0; i < 2; ++i) {
    rig.d->onCollisionEnter2D(contact);
    rig.frames(8);
  }
  EXPECT_EQ(log.count("colidiu cutscene"), 2);
  EXPECT_FALSE(rig.d->ativo);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_FALSE(rig.boxShown());
  EXPECT_FALSE(rig.gc->cutscene);
  EXPECT_TRUE(rig.gc->persist.empty());
  // A value that matches no opening is not treated as broken scene data, so it must not leave an
  // error behind.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// A slot, a named object or another part's component that is missing is one error line;
// the opening goes on with its other steps, and a held game always gets its box.
TEST(CutsceneOpenings, WhatSceneDataMissesSkipsThatStepOnly) {
  // `errors` lists texts that must turn up in some error line, while `lines` is the total of such
  // lines. The two may differ: "reuniao2" without slots has three texts to find but five lines.
  struct Case {
    const char* funcao;
    std::function<void(OpeningRig&)> remove;
    std::vector<std::string> errors;
    int lines;  // error lines: one per step that misses something
    bool boxShown;
    const char* routine;  // the scene routine the opening starts, or ""
  };
  const Case cases[] = {
      {"guardavsorc", [](OpeningRig& r) { eng::destroy(r.orc); }, {"Orc_fighiter1(Clone)"}, 1, false, "guardaorc"},
      {"chefao", [](OpeningRig& r) { eng::destroy(r.marionette); eng::destroy(&r.wall->gameObject()); },
       {"'chefao'", "'paredeFecha'"}, 2, false, "chefao"},
      {"reuniao2", [](OpeningRig& r) { r.d->obj.clear(); }, {"obj[2]", "obj[1]", "obj[0]"}, 5, true, ""},
      {"reuniao2", [](OpeningRig& r) { eng::destroy(r.actors[2]->getComponent<PersistStandIn>()); },
       {"no persistence id"}, 1, true, ""},
      {"menina1", [](OpeningRig& r) { r.d->obj.clear(); r.d->objAnimations.clear(); },
       {"objAnimations[0]", "obj has no slot 0"}, 2, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcao + std::string(" without ") + c.errors.front());
    OpeningRig rig(c.funcao);
    c.remove(rig);
    // A destroyed object goes at the end of a frame, so one frame has to pass before the opening
    // can miss it.
    rig.frames(1);
    eng::LogCapture log;
    rig.d->chamaChat();
    for (const std::string& e : c.errors) {
      bool found = false;
      for (const eng::LogEntry& l : log.entries())
        found |= l.level == eng::LogLevel::Error && l.text.find(e) != std::string::npos;
      EXPECT_TRUE(found) << e;
    }
    // An empty name starts with the terminating zero, so the test stops there and no method is
    // looked up. A routine that is named but not declared adds one error of its own to the
    // expected count.
    const bool routineMissing = *c.routine && !cutscene::staticType().findMethod(c.routine);
    EXPECT_EQ(log.count(eng::LogLevel::Error), c.lines + (routineMissing ? 1 : 0));
    EXPECT_EQ(rig.state(), GameState::CUTSCENE) << "held";
    EXPECT_EQ(rig.boxShown(), c.boxShown);
    // The scene becomes the current one although a step failed, so the controller can still page
    // it.
    EXPECT_EQ(rig.gc->cutscene.get(), rig.d);
  }
}

// ---------------------------------------------------------------- lines

TEST(CutsceneLines, ALineOutsideTheTextListsShowsEmptyWithOneErrorLine) {
  // `names` is the list of text lists the error line must mention, in that order.
  struct Case {
    const char* what;
    int line;
    size_t portraits;
    const char* text;
    const char* names;
  };
  const Case cases[] = {
      {"past every list", 150, story_test::kLines, "", "dialogos, dialoQuemFala, avatar"},
      {"past the portraits only", 12, 10, "linha 12", "avatar"},
      {"a negative line", -1, story_test::kLines, "", "dialogos, dialoQuemFala, avatar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutsceneRig rig;
    rig.gc->avatar.resize(c.portraits);
    // Opened before the scene, because the error is logged during the opening.
    eng::LogCapture log;
    cutscene* d = rig.opened("cena", [&](cutscene& s) {
      s.funcao = "intro";
      s.linhaDoTexto = c.line;
      // Far above the lines used, so the page taken below moves from 150 to 151 without closing
      // the scene.
      s.linhaLimit = 200;
    });
    EXPECT_TRUE(rig.boxShown());
    EXPECT_EQ(rig.line->text, c.text);
    EXPECT_EQ(rig.portrait->sprite, "");
    // One line covers all the lists that were missed. The count is taken before paging, since the
    // next line may be outside as well and log again.
    ASSERT_EQ(log.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(std::string("is outside ") + c.names));
    rig.frames(45);
    d->nextdiag();
    rig.frames(7);
    EXPECT_EQ(d->linhaDoTexto, c.line + 1) << "the scene goes on";
  }
}

// The fire boss's scene powers the boss up at line 80, whether or not the page counted.
TEST(CutsceneLines, Line80PowersTheFireBossUp) {
  CutsceneRig rig;
  eng::GameObject* boss = rig.rt.createObject("bossFire");
  eng::GameObject* body = rig.rt.createObject("corpo", boss);
  // The animator sits on a child of the boss, so the power-up has to look below the object in slot
  // 1. It begins in "idle", which makes the change visible.
  eng::Animator* bossAnim = animatorWith(body, {"idle", "energia_bossFire"});
  eng::GameObject* flames = rig.rt.createObject("chamas", boss);
  flames->setActive(false);
  boss->addComponent<FireBossStandIn>()->chamas = flames;
  cutscene* d = rig.opened("cena", [&](cutscene& s) {
    s.funcao = "bossStart";
    s.linhaDoTexto = 79;
    s.linhaLimit = 82;
    s.obj = {nullptr, boss};
  });
  // This request counts at once: `opened` has zeroed the delay, and this opening does not show the
  // box yet and so adds none. The line goes from 79 to 80.
  d->nextdiag();
  EXPECT_EQ(d->linhaDoTexto, 80);
  EXPECT_TRUE(bossAnim->isCurrentState("energia_bossFire"));
  EXPECT_TRUE(flames->activeSelf());
  // Both effects are undone by hand, so that the next call has to produce them again to pass.
  flames->setActive(false);
  bossAnim->play("idle");
  d->nextdiag();  // inside the delay: no page, the power-up again
  EXPECT_EQ(d->linhaDoTexto, 80);
  EXPECT_TRUE(bossAnim->isCurrentState("energia_bossFire"));
  EXPECT_TRUE(flames->activeSelf());

  // Without a fire boss in obj[1] the step is one error line.
  eng::LogCapture log;
  // Emptying the list takes slot 1 away altogether. The line is still 80, so the call tries the
  // power-up again and must report what it misses.
  d->obj = {};
  d->nextdiag();
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

// ---------------------------------------------------------------- paging from the controller

// Confirm and touch page the speaking scene only while its box is on screen: a boss's
// entrance that claims the box and shows only the portrait takes no page.
TEST(CutscenePaging, ConfirmAndTouchPageOnlyAShownBox) {
  struct Case {
    const char* funcao;
    bool touch;
    int pages;
  };
  // The same two inputs run against a scene that shows its box at once and one whose box stays
  // hidden through its entrance.
  const Case cases[] = {{"intro", false, 1}, {"intro", true, 1}, {"chefe1", false, 0}, {"chefe1", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.funcao) + (c.touch ? " by touch" : " by confirm"));
    CutsceneRig rig;
    cutscene* d = rig.opened("cena", [&](cutscene& s) {
      s.funcao = c.funcao;
      s.linhaDoTexto = 22;
      s.linhaLimit = 28;
    });
    // At 0.75 s the click delay is over, so a page refused afterwards is refused for the hidden
    // box. "chefe1" shows its box only after 12 s, so it is still hidden here.
    rig.frames(45);
    if (c.touch) rig.gc->touchinterage();
    else rig.gc->OnJumpCanceled();
    EXPECT_EQ(d->linhaDoTexto, 22 + c.pages);
  }
}

TEST(CutscenePaging, ARemovedSceneTakesNoPage) {
  CutsceneRig rig;
  cutscene* d = rig.opened("cena", [](cutscene& s) { s.funcao = "intro"; });
  rig.frames(45);
  // From the next frame on the controller's reference to the scene is empty, and `d` must not be
  // used any more. Both inputs have to cope with having no scene to page.
  eng::destroy(&d->gameObject());
  rig.frames(1);
  EXPECT_FALSE(rig.gc->cutscene);
  eng::LogCapture log;
  rig.gc->touchinterage();
  rig.gc->OnJumpCanceled();
  EXPECT_FALSE(log.contains("nextdiag touch"));
  EXPECT_FALSE(log.contains("proximo texto"));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// ---------------------------------------------------------------- played scenes

TEST(CutscenePersistence, APlayedSceneGoesAtItsFirstPhysicsStep) {
  CutsceneRig rig;
  rig.gc->persist = {"vista"};
  cutscene* d = rig.director("cena", [](cutscene& s) {
    s.id = "vista";
    s.funcao = "intro";
  });
  eng::Ref<eng::GameObject> scene(&d->gameObject());
  // Runs the pending starts without stepping a frame. This separates what the start does from the
  // check for played scenes, which waits for the first physics step.
  rig.rt.flushStarts();
  EXPECT_TRUE(scene) << "the start runs first";
  EXPECT_FALSE(d->loop);
  rig.frames(2);
  EXPECT_FALSE(scene);
}

// An Autostart scene opens at its start, before the check; played before, it gives the
// game back as it goes.
TEST(CutscenePersistence, APlayedAutostartSceneOpensThenGoesAndHandsTheGameBack) {
  CutsceneRig rig;
  rig.gc->persist = {"vista"};
  cutscene* d = rig.director("cena", [](cutscene& s) {
    s.id = "vista";
    s.funcao = "intro";
    s.Autostart = true;
  });
  eng::Ref<eng::GameObject> scene(&d->gameObject());
  // Only the start has run here, so the scene has already taken the game and shown its box. The
  // frames below then bring the check that removes it, and the removal has to undo both.
  rig.rt.flushStarts();
  EXPECT_TRUE(rig.boxShown());
  EXPECT_EQ(rig.state(), GameState::CUTSCENE);
  rig.frames(2);
  EXPECT_FALSE(scene);
  EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
  EXPECT_FALSE(rig.boxShown());
  EXPECT_FALSE(rig.gc->cutscene);
}

TEST(CutscenePersistence, TwoScenesLeftWithTheDefaultIdShareIt) {
  CutsceneRig rig;
  // Neither scene sets `id`, so both keep the default. Opening the first records that default as
  // played, and the second then finds its own id in the list.
  cutscene* first = rig.opened("primeira", [](cutscene& s) { s.funcao = "teleporte"; });
  EXPECT_EQ(rig.gc->persist, (std::vector<std::string>{"548g1rwe8qwcjkli8io7yr84"}));
  cutscene* second = rig.director("segunda", [](cutscene& s) { s.funcao = "intro"; });
  eng::Ref<eng::GameObject> secondScene(&second->gameObject());
  rig.frames(3);
  EXPECT_FALSE(secondScene) << "taken for played";
  // The first scene was already past its own check when it recorded the id, so it stays.
  EXPECT_TRUE(first->gameObject().activeSelf());
}

// ---------------------------------------------------------------- collision opening and walk

TEST(CutsceneCollision, OnlyThePlayerOpensItOnce0Point1sLater) {
  // `running` sets `ativo` before the start, so the contact meets a scene that is already open.
  // `openings` is the number of contacts that get through.
  struct Case {
    const char* what;
    const char* tag;
    bool running;
    int contacts;  // in the same frame
    int openings;
  };
  const Case cases[] = {
      {"the player", "Player", false, 1, 1},
      {"a double contact", "Player", false, 2, 1},
      {"another object", "inimigo", false, 1, 0},
      {"a running scene", "Player", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutsceneRig rig;
    cutscene* d = rig.director("cena", [&](cutscene& s) {
      s.funcao = "reuniao";
      s.ativo = c.running;
    });
    // 40 frames are 0.67 s, more than the first 0.5 s of delay. The delay read at the end then
    // comes from the opening alone.
    rig.frames(40);  // the first click delay out
    eng::GameObject* other = rig.rt.createObject("outro");
    // The object is not the real player, only tagged as it in some cases, so the tag is what
    // decides.
    other->tag = c.tag;
    eng::Collision2D contact;
    contact.collider = other->addComponent<eng::BoxCollider2D>();
    rig.pc->dashactive = true;
    eng::LogCapture log;
    const double t0 = rig.now();
    for (int i = 0; i < c.contacts; ++i) d->onCollisionEnter2D(contact);
    // Five frames are 0.083 s. The opening is still waiting, and the extra contact that follows
    // must not start a second one.
    rig.frames(5);
    EXPECT_FALSE(rig.boxShown()) << "not before 0.1 s";
    d->onCollisionEnter2D(contact);  // inside the delay
    rig.until(t0, 0.1 + kFrame);
    EXPECT_EQ(log.count("colidiu cutscene"), c.openings);
    EXPECT_EQ(rig.boxShown(), c.openings == 1);
    EXPECT_EQ(rig.state(), c.openings ? GameState::CUTSCENE : GameState::GAMEPLAY);
    if (c.openings) {
      // An opening adds 0.7 s to the delay, so two of them would leave about 1.4.
      EXPECT_NEAR(d->timeclic, 0.7f, 3 * kFrame) << "one box opening";
      EXPECT_FALSE(rig.pc->dashactive) << "the dash ends";
    }
  }
}

// A director the player runs into walks the player to pox, a plain translation, and
// gives the controls back there.
TEST(CutsceneWalk, TheWalkStopsAtPoxAndGivesTheControlsBack) {
  CutsceneRig rig;
  rig.settle();
  cutscene* d = rig.director("guarda", [](cutscene& s) {
    s.funcao = "reuniao";
    s.moverplayer = true;
    s.pox = 1.0f;
    s.userDirection = {2, 0};
    s.linhaDoTexto = 19;
    s.linhaLimit = 22;
    // The director stands to the left of the player and `pox` lies to its right. The player runs
    // left into it and is then walked back rightwards.
    s.transform().setPosition({-1.5f, 0.5f, -1.1f});
    s.gameObject().addComponent<eng::BoxCollider2D>()->setSize({0.6f, 1.4f});
  });
  rig.press("<Keyboard>/leftArrow");
  double opened = -1;
  float lastX = rig.px();
  bool walkSeen = false;
  // 240 frames are 4 s, enough to run into the director, wait for the opening and finish the walk.
  for (int f = 0; f < 240; ++f) {
    rig.frames(1);
    if (opened < 0 && d->ativo) {
      opened = rig.now();
      // The key is let go as soon as the scene opens, so that it cannot move the player when the
      // controls come back.
      rig.release("<Keyboard>/leftArrow");
    }
    if (d->movendoPlayer) {
      walkSeen = true;
      EXPECT_FALSE(rig.pc->enabled());
      EXPECT_TRUE(rig.anim->isCurrentState("Walk 0"));
      // Compared with the frame before, so a single step to the left during the walk fails. The
      // tolerance takes up rounding in the position.
      EXPECT_GE(rig.px(), lastX - 1e-4f) << "rightwards only";
    }
    lastX = rig.px();
  }
  ASSERT_GT(opened, 0) << "the player ran into it";
  EXPECT_TRUE(walkSeen);
  EXPECT_FALSE(d->movendoPlayer);
  EXPECT_TRUE(rig.pc->enabled());
  EXPECT_GE(rig.px(), 1.0f);
  // A step moves the player 2 * 0.02 = 0.04. The last one starts short of 1.0, so the player ends
  // below 1.04 plus a little rounding.
  EXPECT_LT(rig.px(), 1.0f + 2 * 0.02f + 1e-3f) << "stops at the first step past pox";
  EXPECT_EQ(rig.state(), GameState::CUTSCENE) << "the dialogue still holds the game";
  EXPECT_TRUE(rig.boxShown());
}

// Switched off or removed during the walk, a director gives the player's controls back.
TEST(CutsceneWalk, AWalkCutShortGivesTheControlsBack) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "switched off");
    CutsceneRig rig;
    rig.settle();
    cutscene* d = rig.director("guarda", [](cutscene& s) {
      s.funcao = "reuniao";
      s.moverplayer = true;
      // Far enough away that the walk is still going on when it is cut short ten frames later.
      s.pox = 5.0f;
    });
    rig.frames(story_test::kSettleFrames);
    eng::Collision2D contact;
    contact.collider = rig.player->getComponent<eng::BoxCollider2D>();
    d->onCollisionEnter2D(contact);
    rig.frames(10);
    ASSERT_TRUE(d->movendoPlayer);
    ASSERT_FALSE(rig.pc->enabled());
    // Both ways out have to give the controls back: removal of the whole object, and switching off
    // the component alone while its object stays.
    if (remove) eng::destroy(&d->gameObject());
    else d->setEnabled(false);
    rig.frames(2);
    EXPECT_TRUE(rig.pc->enabled());
  }
}

// A walk that cannot reach pox says so once when it starts.
TEST(CutsceneWalk, AWalkThatDoesNotGoRightwardsIsOneErrorLine) {
  CutsceneRig rig;
  rig.settle();
  cutscene* d = rig.director("guarda", [](cutscene& s) {
    s.funcao = "reuniao";
    s.moverplayer = true;
    s.pox = 5.0f;
    // The direction points away from `pox`, which lies to the right, so the walk cannot end by
    // itself.
    s.userDirection = {-2, 0};
  });
  rig.frames(story_test::kSettleFrames);
  eng::LogCapture log;
  eng::Collision2D contact;
  contact.collider = rig.player->getComponent<eng::BoxCollider2D>();
  d->onCollisionEnter2D(contact);
  // Half a second holds many physics steps of the walk. One error line in all shows that it is
  // logged at the start and not with the steps.
  rig.frames(30);
  EXPECT_TRUE(d->movendoPlayer);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.contains("does not go rightwards"));
}

// The play scene's opening calls its next actors in with its end call.
TEST(CutsceneEndCall, ChamaGuardasSwitchesOnEveryActor) {
  CutsceneRig rig;
  eng::GameObject* a = rig.rt.createObject("a");
  eng::GameObject* b = rig.rt.createObject("b");
  a->setActive(false);
  b->setActive(false);
  cutscene* d = rig.opened("cena", [&](cutscene& s) {
    s.funcao = "intro";
    s.linhaDoTexto = 2;
    s.linhaLimit = 3;
    s.funcaoEndchat = "chamaGuardas";
    // The empty slot lies between the two actors, so `b` is switched on only if the loop goes on
    // past the error.
    s.obj = {a, nullptr, b};
  });
  rig.frames(45);
  eng::LogCapture log;
  d->nextdiag();
  // Seven frames carry the closing page past its 0.1 s, and the end call runs with the hand-back.
  rig.frames(7);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1) << "the empty slot";
}

}  // namespace
