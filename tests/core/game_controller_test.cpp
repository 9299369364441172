/*
 * Checks the _GameController's rules one by one: levelling, equipment tables, HUD texts, timed
 * panels, play time, minimap pages and menu stepping. Tests set public fields on a bare
 * controller, call one method and read the fields, labels or log lines it changed. Those that need
 * parts found in the scene, such as the player, Hud or CameraShake, create them first and step a
 * frame so that start-up can find them. Routines and per-frame work advance only through
 * stepFrames, so delays are measured in frames of 1/60 s. Tables and labels may be missing or too
 * short, and the tests fix what happens then: a fallback value and a limited number of log lines.
 */
#include "core/_GameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Hud.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "platform/Trophies.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {

// Passed to stepFrames so that times become frame counts: 3 s are 180 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the menu steps the controller asks for.
class MenuSteps : public eng::Behaviour {
  ENG_TYPE(MenuSteps)
  int forward = 0;
  int backward = 0;
  // Reached by registered name, not by type; a class without these methods would simply receive no
  // steps.
  void toquefrente() { ++forward; }
  void toquetras() { ++backward; }
};

}  // namespace

// The strings have to equal the names the controller asks for, or the counters stay at 0.
ENG_REFLECT(MenuSteps) {
  r.method("toquefrente", &MenuSteps::toquefrente);
  r.method("toquetras", &MenuSteps::toquetras);
}

namespace {

class GameControllerTest : public testing::Test {
 protected:
  eng::Runtime runtime;
  // Declared between runtime and gc because each initializer uses the member before it.
  eng::GameObject* root = runtime.createObject("_GameController");
  _GameController* gc = root->addComponent<_GameController>();

  // Makes a text component on an object of its own, so a test can assign just the labels it wants
  // and leave the others unset.
  eng::ui::Text* label(const std::string& name) {
    return runtime.createObject(name)->addComponent<eng::ui::Text>();
  }
};

TEST_F(GameControllerTest, PublishesItselfAtCreationAndDefaults) {
  // No frame has been stepped yet, so the instance is set while the component is being added.
  EXPECT_EQ(_GameController::instance.get(), gc);
  EXPECT_EQ(gc->CurrentState, GameState::STATUS);
  EXPECT_EQ(gc->level, 1);
  EXPECT_FLOAT_EQ(gc->Mpmax, 20.0f);
  EXPECT_EQ(gc->DROP, 1);
  EXPECT_FLOAT_EQ(gc->timerespaw, 1.0f);
  EXPECT_EQ(gc->spriteNamedoPlayer, "char");
  runtime.destroy(root);
  // After the destroy and one frame the shared reference reads as empty, so code that uses the
  // instance must test it first.
  runtime.stepFrames(1);
  EXPECT_FALSE(_GameController::instance);
}

TEST_F(GameControllerTest, LevelUpTable) {
  struct Case {
    const char* what;
    float xpMin, xpMax;
    int levelBefore;
    bool levels;
    float xpMaxAfter;
    bool trophy;  // the level hook unlocks at 15
  };
  // The new threshold is the old one plus its whole part: 400 becomes 800 and 100.5 becomes 100.5
  // + 100 = 200.5. Surplus experience is dropped, not carried over, so 200 points against a
  // threshold of 100 give one level and leave 0.
  const Case cases[] = {
      {"below the threshold", 99.0f, 100.0f, 1, false, 100.0f, false},
      {"at the threshold", 100.0f, 100.0f, 1, true, 200.0f, false},
      {"twice the threshold: still one level", 200.0f, 100.0f, 1, true, 200.0f, false},
      {"fractional threshold grows by its whole part", 100.5f, 100.5f, 3, true, 200.5f, false},
      {"reaching level 15 tells the hook", 500.0f, 400.0f, 14, true, 800.0f, true},
      {"level 14 does not unlock", 500.0f, 400.0f, 13, true, 800.0f, false},
  };
  auto* achievements = runtime.createObject("achievements")->addComponent<AchievementController>();
  ASSERT_TRUE(achievements);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use one controller, so every field that a level-up touches is set again for each
    // row.
    gc->XpMin = c.xpMin;
    gc->XpMax = c.xpMax;
    gc->level = c.levelBefore;
    gc->HpMin = 3;
    gc->HpMax = 12;
    gc->Mpmin = 1.5f;
    gc->Mpmax = 20;
    gc->atributoPoints = 2;
    // Created per case, so the ids recorded belong to this row alone.
    Mirvex::Playstation::UnlockRecorder unlocks;
    eng::LogCapture log;
    gc->levelUP();
    EXPECT_FLOAT_EQ(gc->XpMax, c.xpMaxAfter);
    if (c.levels) {
      EXPECT_EQ(gc->level, c.levelBefore + 1);
      EXPECT_FLOAT_EQ(gc->XpMin, 0.0f);
      // A level-up refills life and mana to their maxima, 3 to 12 and 1.5 to 20, and adds one
      // attribute point.
      EXPECT_EQ(gc->HpMin, 12);
      EXPECT_FLOAT_EQ(gc->Mpmin, 20.0f);
      EXPECT_EQ(gc->atributoPoints, 3);
      // The log line appears on every level-up; the unlock itself happens only when the new level
      // is 15.
      EXPECT_TRUE(log.contains("salvando conquista: fiftteen"));
    } else {
      EXPECT_EQ(gc->level, c.levelBefore);
      EXPECT_FLOAT_EQ(gc->XpMin, c.xpMin);
      EXPECT_EQ(gc->HpMin, 3);
      EXPECT_EQ(gc->atributoPoints, 2);
      EXPECT_FALSE(log.contains("salvando conquista"));
    }
    // Reaching level 15 unlocks id 14. The row that goes from 13 to 14 guards against confusing
    // the level with the id.
    EXPECT_EQ(unlocks.ids(), c.trophy ? std::vector<std::int32_t>{14} : std::vector<std::int32_t>{});
  }
}

TEST_F(GameControllerTest, LevelUpShowsTheAttributeHint) {
  auto* hint = runtime.createObject("hint");
  hint->setActive(false);
  gc->buttonAtributo = hint;
  // Equal values meet the threshold, as experience has to reach it and not pass it.
  gc->XpMin = gc->XpMax = 10;
  gc->levelUP();
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(GameControllerTest, HugeThresholdWarnsOnceAndKeepsGrowing) {
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // 3e9 is above 2147483647, the largest 32-bit signed integer. The growth must still double the
    // value to 6e9, and three level-ups share one warning.
    gc->XpMax = 3e9f;
    gc->XpMin = 3e9f;
    gc->levelUP();
    EXPECT_FLOAT_EQ(gc->XpMax, 6e9f);
  }
  EXPECT_EQ(log.count("beyond the whole-number range"), 1);
}

TEST_F(GameControllerTest, LevelUpShowsThePlayersEffectForThreeSeconds) {
  eng::GameObject* avatar = runtime.createObject("player");
  avatar->setActive(false);  // the player only holds its references here
  auto* player = avatar->addComponent<PlayerController>();
  // Disabled while its object is inactive, then the object is switched on again. The controller
  // can find the player, but the player's own behaviour does not run.
  player->setEnabled(false);
  avatar->setActive(true);
  eng::GameObject* effect = runtime.createObject("levelupObj2", avatar);
  effect->setActive(false);
  player->levelupObj2 = effect;
  runtime.stepFrames(1, kFrame);
  // The controller found the player in its start-up step; without that step the level-up would
  // have no effect object to show.
  ASSERT_EQ(gc->PlayerController.get(), player);

  gc->XpMin = gc->XpMax = 10;
  gc->levelUP();
  EXPECT_TRUE(effect->activeSelf()) << "at once";
  runtime.stepFrames(174, kFrame);  // 2.9 s
  EXPECT_TRUE(effect->activeSelf());
  // 174 + 9 = 183 frames are 3.05 s, just past the 3 s limit.
  runtime.stepFrames(9, kFrame);
  EXPECT_FALSE(effect->activeSelf()) << "hidden 3 s later";
}

TEST_F(GameControllerTest, LevelUpWithoutAnEffectWarnsOnce) {
  runtime.stepFrames(1, kFrame);
  eng::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    // A level-up sets XpMin to 0 and raises XpMax, so both are set again for the second pass.
    gc->XpMin = gc->XpMax = 10;
    gc->levelUP();
  }
  // 200 frames are about 3.3 s, long enough for anything that waits the 3 s of the effect to
  // finish as well. The missing effect stops neither the levels nor the game.
  runtime.stepFrames(200, kFrame);
  EXPECT_EQ(gc->level, 3);
  EXPECT_EQ(log.count("no level-up effect"), 1);
}

TEST(GameControllerHelmet, SwitchesOnThePlayersHelmetCollider) {
  struct Case {
    const char* what;
    bool helmet, collider;
    bool on;
    int warnings;
  };
  const Case cases[] = {
      {"no helmet: the collider stays off", false, true, false, 0},
      {"a helmet: on", true, true, true, 0},
      {"a helmet and no collider: one warning", true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Runtime rt;
    auto* g = rt.createObject("_GameController")->addComponent<_GameController>();
    eng::GameObject* avatar = rt.createObject("player");
    auto* player = avatar->addComponent<PlayerController>();
    player->setEnabled(false);
    eng::GameObject* helmet = rt.createObject("capaceteColisao", avatar);
    helmet->setActive(false);
    // The object exists in every case; what varies is whether the player refers to it.
    if (c.collider) player->capaceteColisao = helmet;
    g->capacete = c.helmet;
    eng::LogCapture log;
    rt.stepFrames(1, kFrame);  // start-up switches it
    EXPECT_EQ(helmet->activeSelf(), c.on);
    // Called a second time on purpose: it must leave the state as start-up set it, and a missing
    // collider must not be reported twice.
    g->capacetecolisao();  // as the helmet's armour scene does
    EXPECT_EQ(helmet->activeSelf(), c.on);
    EXPECT_EQ(log.count("no helmet collider"), c.warnings);
  }
}

TEST_F(GameControllerTest, RoutinesHideTheirPanelsOnTime) {
  struct Case {
    const char* routine;
    bool shownByIt;  // the routine shows it first
    float seconds;
  };
  // shieldfx shows its panel itself, while the other two expect it to be visible already and only
  // hide it later.
  const Case cases[] = {{"saveicon", false, 3}, {"shieldfx", true, 3}, {"escodenomedafae", false, 6}};
  auto* save = runtime.createObject("panelSave");
  auto* shield = runtime.createObject("shieldObj");
  auto* banner = runtime.createObject("panelfasename");
  auto* stage0 = runtime.createObject("stagename0");
  auto* stage1 = runtime.createObject("stagename1");
  gc->panelSave = save;
  gc->shieldObj = shield;
  gc->panelfasename = banner;
  // The gap in the middle has to be skipped; stopping at it would leave stage1 on the screen.
  gc->stagenameObj = {stage0, nullptr, stage1};
  runtime.stepFrames(1, kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    // Set anew for each routine, so a panel hidden by one case is visible when the next begins.
    // The shield starts hidden because its routine has to show it.
    for (auto* go : {save, banner, stage0, stage1}) go->setActive(true);
    shield->setActive(false);
    const std::string name = c.routine;
    std::vector<eng::GameObject*> hidden = name == "saveicon" ? std::vector<eng::GameObject*>{save}
                                           : name == "shieldfx" ? std::vector<eng::GameObject*>{shield}
                                                                : std::vector<eng::GameObject*>{banner, stage0, stage1};
    ASSERT_TRUE(gc->startRoutine(c.routine));
    if (c.shownByIt) {
      EXPECT_TRUE(shield->activeSelf()) << "shown at once";
    }
    // Stops 0.1 s early: for 3 s that is about 174 frames, and the 9 frames added below pass the
    // mark at 180.
    runtime.stepFrames(static_cast<int>((c.seconds - 0.1f) * 60), kFrame);
    for (auto* go : hidden) EXPECT_TRUE(go->activeSelf()) << go->name << " not sooner";
    runtime.stepFrames(9, kFrame);
    for (auto* go : hidden) EXPECT_FALSE(go->activeSelf()) << go->name;
  }
}

TEST_F(GameControllerTest, RoomsAndMinimapPages) {
  auto* room1 = runtime.createObject("sala1");
  auto* room2 = runtime.createObject("sala2");
  // The null room must be skipped, with room2 after it still switched off.
  gc->salas = {room1, nullptr, room2};
  gc->desativaSalas();
  EXPECT_FALSE(room1->activeSelf());
  EXPECT_FALSE(room2->activeSelf());

  auto* back = runtime.createObject("tilemapTras");
  auto* front = runtime.createObject("tilemapFrente");
  auto* pageBack = runtime.createObject("minimapTras");
  auto* pageFront = runtime.createObject("minimapFrente");
  gc->tilemaps = {back, front};
  // Page lists may hold gaps and need not be equally long: two entries here against one for the
  // front.
  gc->minimapsTras = {pageBack, nullptr};
  gc->minimapsFrente = {pageFront};
  auto shown = [&] {
    return std::vector<bool>{back->activeSelf(), front->activeSelf(), pageBack->activeSelf(), pageFront->activeSelf()};
  };
  // Both calls switch all four objects, so going from one page to the other needs no reset in
  // between.
  gc->minimap1();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true})) << "the front page";
  gc->minimap();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false})) << "the back page";
  // The front tilemap and its page are still there, but a null back tilemap stops the whole
  // switch, so no half-changed page is left behind.
  gc->tilemaps = {nullptr, front};
  gc->minimap1();  // without the back tilemap it does nothing
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(GameControllerTest, ThePlaneWalkerIsSetFromSceneData) {
  eng::GameObject* walker = runtime.createObject("mapTransissao");
  auto* steps = walker->addComponent<MenuSteps>();
  const eng::FieldInfo* f = gc->type().findField("mapTransissao");
  ASSERT_NE(f, nullptr);
  // Stands in for the scene loader's lookup and resolves a path by asking the running runtime for
  // the object.
  struct ByName : eng::RefResolver {
    eng::GameObject* findObject(const std::string& path) override { return eng::rt().find(path); }
  } resolver;
  eng::LoadContext ctx;
  ASSERT_EQ(f->read(*gc, "mapTransissao", ctx), "");
  // Reading the field only records the reference. The fixups run afterwards, so a scene can name
  // an object that is loaded later.
  for (auto& fix : ctx.fixups) EXPECT_EQ(fix(resolver), "");
  // The data names an object, but the field ends up holding the behaviour on it.
  EXPECT_EQ(gc->mapTransissao.get(), steps);
}

TEST_F(GameControllerTest, UpdateWeaponTable) {
  gc->danoMin = {1, 4, 7};
  gc->danoMax = {2, 6, 12};
  gc->EscudoPontos = {0, 5, 20};
  gc->itensName = {"nada", "espada", "escudo"};
  gc->corDoCorte = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
  struct Case {
    const char* what;
    int weapon, shield, str, bonus, pointsBefore;
    int minimo, maximo, pointsAfter, pointsMax;
  };
  // The minimum is the table value alone; the maximum adds STR and bonusStr, so the sword gives 6
  // + 3 + 2 = 11. Shield points are limited to the shield's table value: 12 falls to 5, while 4
  // under a limit of 20 stays 4.
  const Case cases[] = {
      {"nothing equipped: row 0 plus STR and bonus on the upper end", 0, 0, 3, 2, 0, 1, 7, 0, 0},
      {"sword: STR and bonusStr only on the upper end", 1, 0, 3, 2, 0, 4, 11, 0, 0},
      {"weaker shield lowers the points", 2, 1, 0, 0, 12, 7, 12, 5, 5},
      {"stronger shield does not raise them", 2, 2, 0, 0, 4, 7, 12, 4, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gc->id = c.weapon;
    gc->EscudoId = c.shield;
    gc->STR = c.str;
    gc->bonusStr = c.bonus;
    // Each row starts from its own points, since UpdateWeapon may have lowered them in the row
    // before.
    gc->shieldPontoMin = c.pointsBefore;
    gc->UpdateWeapon();
    EXPECT_EQ(gc->danoMinimoStatus, c.minimo);
    EXPECT_EQ(gc->danoMinimo, c.minimo);
    EXPECT_EQ(gc->danoMaximoStatus, c.maximo);
    EXPECT_EQ(gc->shieldPontoMin, c.pointsAfter);
    EXPECT_EQ(gc->shieldPontoMax, c.pointsMax);
    // Weapons and shields share one name list, each indexed by its own id.
    EXPECT_EQ(gc->WeaponName, gc->itensName[static_cast<size_t>(c.weapon)]);
    EXPECT_EQ(gc->EscudoName, gc->itensName[static_cast<size_t>(c.shield)]);
    EXPECT_EQ(gc->CorDoHit, gc->corDoCorte[static_cast<size_t>(c.weapon)]);
  }
}

TEST_F(GameControllerTest, UpdateWeaponShowsOnlyTheEquippedWeaponsEffects) {
  std::vector<eng::GameObject*> fx;
  for (int i = 0; i < 3; ++i) fx.push_back(runtime.createObject("fx" + std::to_string(i)));
  // All three objects start active, so the checks show that entries other than the equipped one
  // are switched off and entry 2 is left on.
  gc->espadafx1 = {fx[0], nullptr, fx[2]};  // a missing entry is skipped
  // Its one entry has index 0, which is not the equipped id 2, so fx[1] goes off. Index 2 is past
  // the end and must not be read.
  gc->espadafx2 = {fx[1]};                   // shorter than the table
  gc->danoMin = gc->danoMax = gc->EscudoPontos = {0, 0, 0};
  gc->id = 2;
  gc->UpdateWeapon();
  EXPECT_FALSE(fx[0]->activeSelf());
  EXPECT_FALSE(fx[1]->activeSelf());
  EXPECT_TRUE(fx[2]->activeSelf());
}

TEST_F(GameControllerTest, ItemIdPastTheTablesWarnsOncePerTable) {
  gc->danoMin = {1};
  gc->danoMax = {2};
  gc->EscudoPontos = {0};
  gc->itensName = {"nada"};
  gc->corDoCorte = {{1, 1, 1, 1}};
  gc->id = 9;
  // One id lies past the end and the other before the start, so both bounds are tested. Numbers
  // fall back to 0 and the lookup does not wrap or clamp to a valid row.
  gc->EscudoId = -1;
  eng::LogCapture log;
  gc->UpdateWeapon();
  EXPECT_EQ(gc->danoMinimoStatus, 0);
  EXPECT_EQ(gc->WeaponName, "");
  EXPECT_EQ(gc->shieldPontoMax, 0);
  // One line per table read out of range (the sprite tables are empty), however often;
  // the item names are a text list: one error per index.
  const char* tables[] = {"danoMin ", "danoMax ", "corDoCorte ", "EscudoPontos ",
                          "spriteArma ", "spriteEscudo1 ", "spriteEscudo2 ", "spriteDoItem "};
  for (const char* t : tables) EXPECT_EQ(log.count(std::string("outside ") + t), 1) << t;
  EXPECT_EQ(log.count("text itensName[9] is missing"), 1);
  EXPECT_EQ(log.count("text itensName[-1] is missing"), 1);
  const size_t lines = log.entries().size();
  // The same bad ids again: the log must not grow, or an update repeated during play would fill
  // it.
  gc->UpdateWeapon();
  EXPECT_EQ(log.entries().size(), lines);
}

TEST(GameControllerText, NumberForms) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole values have no decimal point, fractions have no padding zeros, and 100000 is not turned
  // into exponent form.
  const Case cases[] = {{20.0f, "20"}, {12.5f, "12.5"}, {0.0f, "0"}, {0.1f, "0.1"}, {19.9f, "19.9"},
                        {-3.0f, "-3"}, {100000.0f, "100000"}};
  for (const Case& c : cases) EXPECT_EQ(_GameController::numberText(c.value), c.text) << c.value;
}

TEST(GameControllerText, PlayTimeForms) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are cut, not rounded, so 59.99 stays 59. Hours wrap at 24: 25 h and 61 s read
  // 01:01:01. Negative and infinite times give zeros.
  const Case cases[] = {
      {0, "00:00:00"},       {59, "00:00:59"},        {59.99, "00:00:59"},
      {3599, "00:59:59"},    {3600, "01:00:00"},      {25 * 3600 + 61, "01:01:01"},
      {-5, "00:00:00"},      {HUGE_VAL, "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(_GameController::playTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(GameControllerTest, GoldIsCappedWhenItsTextIsRefreshed) {
  // The cap is applied to the gold itself, not just to its text, and it works with no label
  // assigned.
  gc->gold = 123456;
  gc->updategoldtxt();
  // 99999 is the limit and is itself allowed, as the second call shows.
  EXPECT_EQ(gc->gold, 99999);
  gc->gold = 99999;
  gc->updategoldtxt();
  EXPECT_EQ(gc->gold, 99999);
}

TEST_F(GameControllerTest, HudTexts) {
  gc->mphud = label("mphud");
  gc->GoldTxt = label("gold");
  gc->shieldText = label("shieldText");
  gc->shieldText2 = label("shieldText2");
  gc->Mpmin = 20;
  gc->updateMana();
  EXPECT_EQ(gc->mphud->text, "20/20");
  // Both sides of the slash use the short number form, so a half point shows as 12.5 beside a
  // plain 20.
  gc->Mpmin = 12.5f;
  gc->updateMana();
  EXPECT_EQ(gc->mphud->text, "12.5/20");
  gc->gold = 100000;
  gc->updategoldtxt();
  EXPECT_EQ(gc->GoldTxt->text, "99999");
  gc->shieldPontoMin = 3;
  gc->shieldPontoMax = 15;
  gc->shieldbar();
  // Current and maximum points go to two labels, and the slash belongs to the second one.
  EXPECT_EQ(gc->shieldText2->text, "3");
  EXPECT_EQ(gc->shieldText->text, "/15");
}

TEST_F(GameControllerTest, PlayTimeLabelFollowsItsMenuText) {
  gc->txtTime = label("txtTime");
  eng::LogCapture log;
  // Start-up runs first, so that its text loading cannot disturb the menu list filled below.
  runtime.stepFrames(1, kFrame);
  // 55 entries make index 54, the one used for the caption, the last valid one.
  gc->menu.assign(55, "");
  gc->menu[54] = "Tempo";
  gc->tempodejogo = 25 * 3600 + 61;
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(gc->txtTime->text, "Tempo: 01:01:01");
  // Without the entry the time is shown with no caption. Two frames are stepped, and the missing
  // text is still reported once.
  gc->menu.resize(10);  // a language file short of the entry
  runtime.stepFrames(2, kFrame);
  EXPECT_EQ(gc->txtTime->text, "01:01:01");
  EXPECT_EQ(log.count("text menu[54] is missing"), 1);
}

TEST_F(GameControllerTest, UpdateWeaponDressesThePlayerAndTheStatus) {
  gc->danoMin = gc->danoMax = gc->EscudoPontos = {0, 0, 0};
  gc->itensName = {"nada", "espada", "escudo"};
  gc->corDoCorte = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
  gc->spriteDoItem = {"icone0", "icone1", "icone2"};
  gc->spriteArma = {"arma0", "arma1", "arma2"};
  gc->spriteEscudo1 = {"frente0", "frente1", "frente2"};
  gc->spriteEscudo2 = {"tras0", "tras1", "tras2"};
  auto holder = [&](const char* n) {
    auto* go = runtime.createObject(n);
    go->addComponent<eng::render::SpriteRenderer>();
    return go;
  };
  // The weapon has one holder. The shield has two: index 0 takes its picture from spriteEscudo1
  // and index 1 from spriteEscudo2.
  gc->ArmaEquipada = {holder("arma")};
  gc->EscudoEquipado = {holder("frente"), holder("tras")};
  auto* tint = runtime.createObject("efeito")->addComponent<eng::render::SpriteRenderer>();
  gc->novoEfeitoDaArma2 = tint;
  // Different ids for weapon and shield, so a table read with the wrong id would show up in the
  // expected names.
  gc->id = 1;
  gc->EscudoId = 2;
  gc->UpdateWeapon();
  auto sprite = [](const eng::Ref<eng::GameObject>& go) { return go->getComponent<eng::render::SpriteRenderer>()->sprite; };
  EXPECT_EQ(sprite(gc->ArmaEquipada[0]), "arma1");
  EXPECT_EQ(sprite(gc->EscudoEquipado[0]), "frente2");
  EXPECT_EQ(sprite(gc->EscudoEquipado[1]), "tras2");
  // The tint comes from row 1 of corDoCorte, the weapon's row; the shield does not affect it.
  EXPECT_EQ(tint->color, (eng::Color{1, 0, 0, 1}));
  // The icons for both items come from spriteDoItem, while the status pictures repeat the ones
  // worn by the player.
  EXPECT_EQ(gc->weaponsprite, "icone1");
  EXPECT_EQ(gc->escudosprite, "icone2");
  EXPECT_EQ(gc->spriteArmastatus, "arma1");
  EXPECT_EQ(gc->spriteEscudostatus, "frente2");
}

TEST_F(GameControllerTest, LevelUpRoutineRefreshesTheHudAndTheHearts) {
  auto* bar = runtime.createObject("Hud", root)->addComponent<Hud>();
  auto* heart = runtime.createObject("heart", bar->gameObject().transform().gameObject().parent())
                    ->addComponent<eng::ui::Image>();
  // A single heart is enough here: it is off with no life and on with any.
  bar->hpBar = {heart};
  bar->full = "cheio";
  gc->txtLevelhud = label("level");
  gc->mphud = label("mana");
  // Lets the controller find the Hud before levelUP() has to refresh it.
  runtime.stepFrames(1, kFrame);
  // Emptying the life and redrawing puts the heart out first, so that its return can be credited
  // to the level-up.
  gc->HpMin = 0;
  bar->updatelifebar();
  ASSERT_FALSE(heart->enabled());
  // The refill goes up to HpMax, so it needs a maximum above zero for the heart to light.
  gc->HpMax = 6;
  gc->XpMin = gc->XpMax = 50;
  gc->levelUP();
  // No frame is stepped after levelUP(), so hearts and labels have to be refreshed within the
  // call.
  EXPECT_TRUE(heart->enabled()) << "the life was refilled and the hearts redrawn";
  EXPECT_EQ(gc->txtLevelhud->text, "2");
  EXPECT_EQ(gc->mphud->text, "20/20");
}

TEST_F(GameControllerTest, EquippedSkillIcon) {
  auto* icon = runtime.createObject("icon")->addComponent<eng::ui::Image>();
  gc->skillIconEquipado = icon;
  gc->skillname = {"bumerangue", "pig"};
  gc->skillIcon = {"icones/bumerangue", "icones/pig"};
  gc->skillEquipado = "pig";
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(icon->sprite, "icones/pig") << "set at start-up by the icon's own name";
  // Cleared so that the next check proves skilliconCheck() sets the icon by itself, without
  // another start-up.
  icon->sprite.clear();
  gc->skilliconCheck();
  EXPECT_EQ(icon->sprite, "icones/pig");
}

TEST_F(GameControllerTest, EarthquakeKeepsTheShakeRunning) {
  auto* shake = runtime.createObject("shake_att")->addComponent<CameraShake>();
  runtime.stepFrames(1, kFrame);
  ASSERT_EQ(gc->CameraShake.get(), shake);
  // Switched off so that the controller has to enable it again, not merely extend a shake already
  // running.
  shake->setEnabled(false);
  gc->terremoto = true;
  runtime.stepFrames(1, kFrame);
  EXPECT_TRUE(shake->enabled());
  // The controller writes this large remaining time while terremoto is set, so the shake does not
  // run out during the earthquake.
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 999.0f);
  gc->terremoto = false;
  // A value other than 999: if it survives the next frame, the controller has stopped writing the
  // field.
  shake->ShakeElapsedTime = 0.5f;
  runtime.stepFrames(1, kFrame);
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.5f);
}

TEST_F(GameControllerTest, PlayTimeRunsInRealTimeAlsoWhilePaused) {
  runtime.stepFrames(1, kFrame);
  eng::Time::timeScale = 0;
  // Set after the first step, as a loader would do it; the count then has to continue from this
  // value and not from its own earlier one.
  gc->tempodejogo = 59.5f;  // a loaded slot
  runtime.stepFrames(60, kFrame);
  // 60 frames of 1/60 s add one second to 59.5 although game time stands still, and the text cuts
  // 60.5 to one minute.
  EXPECT_NEAR(gc->tempodejogo, 60.5f, 1e-3f);
  EXPECT_EQ(gc->timeText, "00:01:00");
}

TEST_F(GameControllerTest, PlayTimeWrittenFromOutsideShowsAtTheNextRefresh) {
  runtime.stepFrames(30, kFrame);
  // After half a second of play the field is overwritten. The refresh must take the new value over
  // instead of restoring the old count.
  gc->tempodejogo = 3601.0f;  // a loaded slot, refreshed at once by its loader
  gc->atualinaTempo();
  EXPECT_EQ(gc->timeText, "01:00:01");
  runtime.stepFrames(60, kFrame);
  EXPECT_NEAR(gc->tempodejogo, 3602.0f, 1e-3f) << "and the count goes on from there";
}

TEST_F(GameControllerTest, PlayTimeKeepsCountingAfterLongPlay) {
  // At 200 days a float cannot hold a 1/60 s step; the count must still move.
  gc->tempodejogo = 200.0f * 86400.0f;
  runtime.stepFrames(1, kFrame);
  for (int i = 0; i < 600; ++i) runtime.stepFrames(1, kFrame);
  // 600 frames are 10 s. The tolerance of 2 is one step of the float field at this size.
  EXPECT_NEAR(gc->tempodejogo, 200.0f * 86400.0f + 10.0f, 2.0f);
  // 200 whole days vanish in the 24-hour wrap, leaving the 10 s. The exact text shows that it is
  // made from a finer count than the float field.
  EXPECT_EQ(gc->timeText, "00:00:10");
}

TEST_F(GameControllerTest, MenuSteppingOnePushOneStep) {
  auto* steps = root->addComponent<MenuSteps>();
  gc->OnMovementPerformed({0.7f, 0});  // an analogue stick short of its end
  EXPECT_EQ(steps->forward, 0);
  EXPECT_FALSE(gc->m_isAxisInUse);
  gc->OnMovementPerformed({1, 0});
  gc->OnMovementPerformed({1, 0});  // held
  EXPECT_EQ(steps->forward, 1);
  // While the axis is in use even the opposite direction is ignored; a release has to come first.
  gc->OnMovementPerformed({-1, 0});  // no release yet
  EXPECT_EQ(steps->backward, 0);
  // Cancelling clears both the stored direction and m_isAxisInUse, which allows the next full push
  // to step again.
  gc->OnMovementCanceled();
  EXPECT_EQ(gc->movementInput, eng::Vec2(0, 0));
  gc->OnMovementPerformed({1, 0});
  EXPECT_EQ(steps->forward, 2);
  gc->OnMovementCanceled();
  gc->OnMovementPerformed({-1, 0});
  EXPECT_EQ(steps->backward, 1);
  EXPECT_EQ(gc->movementInput, eng::Vec2(-1, 0));
}

TEST_F(GameControllerTest, MenuSteppingWithoutMenuStepsIsQuiet) {
  // No component here has the step methods. The push is still marked as in use, so the input state
  // does not depend on anyone listening.
  gc->OnMovementPerformed({1, 0});
  EXPECT_TRUE(gc->m_isAxisInUse);
}

TEST_F(GameControllerTest, ChangeStateAndTouchPad) {
  // The number is taken as the position in GameState, where 13 is SHOP.
  gc->changestate(13);
  EXPECT_EQ(gc->CurrentState, GameState::SHOP);
  eng::LogCapture log;
  // A number outside the enum is refused with one warning and the current state is kept, so no
  // invalid state can be stored this way.
  gc->changestate(16);  // no such state
  EXPECT_EQ(gc->CurrentState, GameState::SHOP);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
  // The two touch axes are stored separately, so setting one does not reset the other.
  gc->H_touch(-1);
  gc->V_touch(1);
  EXPECT_FLOAT_EQ(gc->Hpad, -1.0f);
  EXPECT_FLOAT_EQ(gc->Vpad, 1.0f);
}

}  // namespace
