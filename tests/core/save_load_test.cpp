// The save-slot keeper: records through the store, damaged and odd records, the slot
// panels, the language record and slot deletion.
#include "core/saveLoad.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/item.h"
#include "tests/core/save_rig.h"

namespace {

// Stands in for the player's skin swapper: takes a sheet name and reloads it.
class SkinProbe : public eng::Behaviour {
  ENG_TYPE(SkinProbe)
  std::string spriteName;
  // Counts the calls, so the tests can tell one reload from none or from several.
  int reloads = 0;
  void LoadSpritesheet() { ++reloads; }
};

}  // namespace

// The keeper cannot know a class that is private to this test, so it has to reach the field and
// the method by these registered names. Renaming either string breaks the link without a compile
// error.
ENG_REFLECT(SkinProbe) {
  r.field("spriteName", &SkinProbe::spriteName);
  r.method("LoadSpritesheet", &SkinProbe::LoadSpritesheet);
}

namespace {

using testutil::store;

// One program's worth of the play scene's save parts: a controller, the keeper, an
// audio controller with its effect source and the player object with a skin swapper.
struct Slots {
  // Must stay the first member: the initialisers below create objects in it, and members are
  // destroyed in reverse order, so the runtime goes last.
  eng::Runtime runtime;
  _GameController* gc = runtime.createObject("_GameController")->addComponent<_GameController>();
  saveLoad* keeper = nullptr;
  AudioController* audio = nullptr;
  SkinProbe* skin = runtime.createObject("player")->addComponent<SkinProbe>();

  Slots() {
    eng::GameObject* a = runtime.createObject("_AudioController");
    audio = a->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sFX = runtime.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
    // Twelve clips, 0 to 11, because deleting a slot plays the one at index 11.
    for (int i = 0; i < 12; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));
    keeper = runtime.createObject("saveLoad")->addComponent<saveLoad>();
    // Runs the pending starts at once, so a test gets a keeper that has started without having to
    // step a frame. What a start should see has to be set before this.
    runtime.flushStarts();
  }
};

// A record with what `fill` sets, the rest at the record's defaults.
template <class F>
PlayerData rec(F fill) {
  PlayerData d;
  fill(d);
  return d;
}

// Returns the shared template itself, not a copy, so a change made through it is seen by all who
// use that template within the same run. Null when nothing loads from the path.
eng::GameObject* templateRoot(const char* path) {
  eng::Prefab* p = eng::Prefab::load(path);
  return p ? p->root() : nullptr;
}

TEST(SaveRecord, GoesThroughTheStoreAndComesBackIntoAFreshController) {
  // Declared before anything that uses the store, so the records go to a temporary directory that
  // outlives both programs below.
  testutil::TempDataDir data;
  std::string text;
  {
    Slots s;
    _GameController& gc = *s.gc;
    eng::GameObject* sword = templateRoot("drops/espada");
    eng::GameObject* shield = templateRoot("drops/escudo_madeira");
    ASSERT_TRUE(sword && shield);
    // Changes the template on purpose. If amounts were saved, the second program would show 3 and
    // not the template's own 1.
    sword->getComponent<item>()->quantidade = 3;
    gc.level = 4;
    gc.HpMin = 5;
    gc.HpMax = 12;
    gc.XpMin = 12.5f;
    gc.XpMax = 200;
    gc.Mpmin = 7;
    gc.Mpmax = 25;
    gc.gold = 321;
    gc.STR = 2;
    gc.INT = 3;
    gc.DROP = 4;
    gc.bonusStr = 1;
    gc.bonusDROP = 9;  // not saved
    gc.atributoPoints = 2;
    gc.QuantidadeVelhos = 3;
    gc.passagensSecretas = 1;
    gc.quantidadeDeAlimentos = 6;
    gc.spriteNamedoPlayer = "char_c";
    gc.tempodejogo = 61.5f;
    gc.timeText = "00:01:01";
    gc.savePosition = {3, 0.75f, -1.1f};
    gc.persist = {"bau1", "porta"};
    gc.salasEncontradas = {"m1sala_inicio", "m1sala2"};
    gc.quests = {true, false};
    gc.orientacao = {true};
    gc.portal = {"text_map3"};
    gc.skillname = {"bumerangue"};
    gc.skillEquipado = "bumerangue";
    gc.skillId = 1;
    gc.bumerangue = true;
    gc.capacete = true;
    gc.brinco = true;
    gc.shieldPontoMin = 7;
    gc.id = 1;
    gc.EscudoId = 2;
    gc.WeaponName = "Sword";  // never written
    // The shield is held twice, around the sword, so a save that dropped duplicates or sorted the
    // names would be noticed.
    gc.itemInventory = {shield, sword, shield};
    gc.weaponEquped = sword;
    gc.EscudoEqupedo = shield;
    // Not the first slot, so a keeper that ignored the chosen key would leave this one empty.
    saveLoad::slot = "savegame2";
    eng::LogCapture log;
    s.keeper->Save();
    EXPECT_EQ(log.count(" salvo"), 1);
    EXPECT_EQ(gc.itensInventario, (std::vector<std::string>{"escudo_madeira", "espada", "escudo_madeira"}))
        << "rebuilt from the inventory just before";
    // Read while the first program still lives; the block then ends it, so nothing but the store
    // can carry values over.
    text = store().get("savegame2");
  }
  eng::Parsed<PlayerData> stored = PlayerData::read(text);
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored->itensInventario, (std::vector<std::string>{"escudo_madeira", "espada", "escudo_madeira"}));
  EXPECT_EQ(stored->armaequipadoname, "espada");
  EXPECT_EQ(stored->escudoequipadoname, "escudo_madeira");
  EXPECT_EQ(stored->WeaponName, "");
  EXPECT_EQ(stored->idioma, "");
  EXPECT_EQ(stored->quantidadeVelhos, 3);
  // Searches the raw text, because reading it into a record would silently skip an unknown member
  // and prove nothing.
  EXPECT_EQ(text.find("bonusDROP"), std::string::npos);
  // The closing quote is part of the search, so quantidadeDeAlimentos and quantidadeVelhos do not
  // match.
  EXPECT_EQ(text.find("quantidade\""), std::string::npos) << "amounts are not saved";

  // The next program: fresh templates, a controller at its defaults.
  Slots s;
  _GameController& gc = *s.gc;
  saveLoad::slot = "savegame2";
  s.keeper->Load();
  EXPECT_EQ(gc.level, 4);
  EXPECT_EQ(gc.HpMin, 5);
  EXPECT_EQ(gc.HpMax, 12);
  EXPECT_EQ(gc.XpMin, 12.5f);
  EXPECT_EQ(gc.XpMax, 200.0f);
  EXPECT_EQ(gc.Mpmin, 7.0f);
  EXPECT_EQ(gc.Mpmax, 25.0f);
  EXPECT_EQ(gc.gold, 321);
  EXPECT_EQ(gc.DROP, 4);
  EXPECT_EQ(gc.bonusDROP, 0);
  EXPECT_EQ(gc.QuantidadeVelhos, 3);
  EXPECT_EQ(gc.tempodejogo, 61.5f);
  EXPECT_EQ(gc.savePosition, (std::vector<float>{3, 0.75f, -1.1f}));
  EXPECT_EQ(gc.persist, (std::vector<std::string>{"bau1", "porta"}));
  EXPECT_EQ(gc.quests, (std::vector<bool>{true, false}));
  EXPECT_EQ(gc.portal, (std::vector<std::string>{"text_map3"}));
  EXPECT_TRUE(gc.capacete && gc.brinco && gc.bumerangue && !gc.botas);
  EXPECT_EQ(gc.WeaponName, "") << "not read";
  // The names exist in the stored text, but a load uses them only to fill itemInventory with
  // objects; the controller's own list of names stays empty until the next save rebuilds it.
  EXPECT_TRUE(gc.itensInventario.empty()) << "not read";
  eng::GameObject* sword = templateRoot("drops/espada");
  eng::GameObject* shield = templateRoot("drops/escudo_madeira");
  ASSERT_EQ(gc.itemInventory.size(), 3u);
  EXPECT_EQ(gc.itemInventory[0].get(), shield) << "the templates themselves, in order";
  EXPECT_EQ(gc.itemInventory[1].get(), sword);
  EXPECT_EQ(gc.itemInventory[2].get(), shield);
  EXPECT_EQ(gc.weaponEquped.get(), sword) << "equipment is the inventory's own entry";
  EXPECT_EQ(gc.EscudoEqupedo.get(), shield);
  EXPECT_EQ(gc.armaequipadoname, "espada");
  EXPECT_EQ(sword->getComponent<item>()->quantidade, 1) << "the template's amount";
  EXPECT_EQ(gc.spriteNamedoPlayer, "char_c");
  EXPECT_EQ(s.skin->spriteName, "char_c");
  // One load means one reload of the sheet, after the new name has been set.
  EXPECT_EQ(s.skin->reloads, 1);

  // Nothing equipped: empty names, and nothing equipped after a load.
  gc.weaponEquped.reset();
  gc.EscudoEqupedo.reset();
  s.keeper->Save();
  eng::Parsed<PlayerData> bare = PlayerData::read(store().get("savegame2"));
  EXPECT_EQ(bare->armaequipadoname, "");
  EXPECT_EQ(bare->escudoequipadoname, "");
  // Equips the sword again after the save, so the load has to clear it actively; otherwise an
  // empty name could pass just by leaving things alone.
  gc.weaponEquped = sword;
  s.keeper->Load();
  EXPECT_FALSE(gc.weaponEquped);
  EXPECT_FALSE(gc.EscudoEqupedo);
}

// A record that is damaged never reaches the controller; one that is merely odd is
// fitted, and names that are not shipped things are left out. The stored text stays.
TEST(SaveRecord, DamagedOrOddRecordsNeverCrashAndAreRefusedOrFitted) {
  // A complete and valid record; the truncated row cuts it in half, so only its length is wrong.
  const std::string golden =
      rec([&](PlayerData& d) { d.level = 3; d.HpMax = 10; d.itensInventario = {"espada"}; d.timeText = "00:10:00"; }).toText();
  // A refused record has to leave the controller alone. Any other has to give exactly the stated
  // number of warnings and then pass its own check, if it has one.
  struct Case {
    const char* name;
    std::string text;
    bool refused;
    int warnings;
    std::function<void(const _GameController&, const SkinProbe&)> check;
  };
  const auto levelIs = [](int level) {
    return [level](const _GameController& gc, const SkinProbe&) { EXPECT_EQ(gc.level, level); };
  };
  // What a record needs to load without a word; each case breaks one thing.
  const std::string fine = R"("savePosition":[0,0,0],"quests":[true,true],"orientacao":[true],"spriteNamedoPlayer":"char")";
  // Puts the row's members in front of the ones that load quietly. Rows that break one of those
  // members write the whole record out themselves, so no member appears twice.
  const auto with = [&](const std::string& members) { return "{" + members + (members.empty() ? "" : ",") + fine + "}"; };
  // The warnings count one for each thing left out. The unknown item gives 2, once in the
  // inventory and once as the weapon. The paths give 8: seven inventory names, among them the
  // empty one and one with a zero character inside, and the shield's name.
  const Case cases[] = {
      {"malformed", R"({"level":)", true, 0, nullptr},
      {"truncated", golden.substr(0, golden.size() / 2), true, 0, nullptr},
      {"empty", "", true, 0, nullptr},
      {"wrong kind", R"({"level":"x"})", true, 0, nullptr},
      {"out of range", R"({"level":1e40})", true, 0, nullptr},
      {"fine", with(R"("level":6)"), false, 0, levelIs(6)},
      {"savePosition of 2", R"({"level":6,"savePosition":[1,2],"quests":[true,true],"orientacao":[true],)"
                            R"("spriteNamedoPlayer":"char"})",
       false, 1,
       [](const _GameController& gc, const SkinProbe&) {
         // Entries that exist are taken and only the missing third one is filled in, so 1 and 2
         // come from the record and -1.1 from the value set below.
         EXPECT_EQ(gc.savePosition, (std::vector<float>{1, 2, -1.1f})) << "the missing z from the scene";
       }},
      {"no quests", R"({"level":6,"savePosition":[0,0,0],"quests":[],"orientacao":[true],"spriteNamedoPlayer":"char"})",
       false, 1,
       [](const _GameController& gc, const SkinProbe&) {
         EXPECT_EQ(gc.quests, (std::vector<bool>{false, false}));
       }},
      {"unknown item", with(R"("itensInventario":["pocao","espada"],"armaequipadoname":"pocao")"), false, 2,
       [](const _GameController& gc, const SkinProbe&) {
         // The good name behind the bad one is still loaded, so one unknown item does not cost the
         // player the rest.
         ASSERT_EQ(gc.itemInventory.size(), 1u);
         EXPECT_EQ(gc.itemInventory[0].get(), templateRoot("drops/espada"));
         EXPECT_FALSE(gc.weaponEquped);
         EXPECT_EQ(gc.armaequipadoname, "");
       }},
      {"a path for a name",
       with(R"("itensInventario":["../scenes/game","drops/espada","/","\\","..","","esp\u0000ada"],)"
            R"("escudoequipadoname":"../scenes/game")"),
       false, 8,
       [](const _GameController& gc, const SkinProbe&) {
         EXPECT_TRUE(gc.itemInventory.empty());
         EXPECT_FALSE(gc.EscudoEqupedo);
       }},
      {"unknown sheet", R"({"savePosition":[0,0,0],"quests":[true,true],"orientacao":[true],"spriteNamedoPlayer":"boss"})",
       false, 1,
       [](const _GameController& gc, const SkinProbe& skin) {
         // The controller keeps the sheet it had, and the skin is not told to reload.
         EXPECT_EQ(gc.spriteNamedoPlayer, "char_d");
         EXPECT_EQ(skin.reloads, 0);
       }},
      {"a path for a sheet",
       R"({"savePosition":[0,0,0],"quests":[true,true],"orientacao":[true],"spriteNamedoPlayer":"../char_b"})", false,
       1,
       [](const _GameController& gc, const SkinProbe& skin) {
         EXPECT_EQ(gc.spriteNamedoPlayer, "char_d");
         EXPECT_EQ(skin.reloads, 0);
       }},
      {"missing members", R"({"level":6})", false, 4,  // position, quests, orientacao, sheet
       [](const _GameController& gc, const SkinProbe&) {
         // A missing number overwrites the controller's value with the record's default, while the
         // position, the quests and the sheet below keep what the scene had.
         EXPECT_EQ(gc.HpMax, 0) << "the record's default";
         EXPECT_EQ(gc.savePosition, (std::vector<float>{3, 0.75f, -1.1f}));
         EXPECT_EQ(gc.quests, (std::vector<bool>{false, false}));
         EXPECT_EQ(gc.spriteNamedoPlayer, "char_d");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory and new objects for each row, so nothing stored or logged by one row can
    // help the next.
    testutil::TempDataDir data;
    Slots s;
    _GameController& gc = *s.gc;
    // These values differ from the ones in the rows, for example level 5 against 6, so the checks
    // can tell a loaded value from a kept one.
    gc.level = 5;
    gc.savePosition = {3, 0.75f, -1.1f};
    gc.quests = {false, false};
    gc.orientacao = {false};
    gc.spriteNamedoPlayer = "char_d";
    auto* level = s.runtime.createObject("level")->addComponent<eng::ui::Text>();
    // Only one label is connected, so slotcheck also has to cope with a list shorter than the
    // slot's four texts.
    s.keeper->textInfoSlot1 = {level};
    testutil::storeValue("savegame1", c.text);
    eng::LogCapture log;
    s.keeper->Load();
    if (c.refused) {
      EXPECT_EQ(gc.level, 5) << "nothing reaches the controller";
      EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
      EXPECT_EQ(log.count("'savegame1' is damaged"), 1);
    } else {
      EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
      EXPECT_EQ(log.count(eng::LogLevel::Warning), c.warnings);
      if (c.check) c.check(gc, *s.skin);
    }
    // Cleared so that the errors of the slot check are counted apart from those of the load: a
    // damaged slot is reported again each time it is read.
    log.clear();
    s.keeper->slotcheck();
    // The panel reads the stored record by itself; for a good one it has to show the same level
    // that the load put into the controller.
    EXPECT_EQ(level->text, c.refused ? "?" : std::to_string(gc.level));
    EXPECT_EQ(log.count(eng::LogLevel::Error), c.refused ? 1 : 0);
    EXPECT_EQ(store().read("savegame1").text, c.text) << "the stored text is kept";
  }
}

// A value that fails the store's check is a damaged slot too; a bed save keeps its
// text aside before it writes the new record.
TEST(SaveRecord, AValueThatFailsTheStoresCheckIsKeptAsideBeforeASaveReplacesIt) {
  testutil::TempDataDir data;
  // The text is a valid record, so only the store's own check can be the reason for the refusal.
  const std::string text = rec([&](PlayerData& d) { d.level = 8; d.timeText = "12:34:56"; }).toText();
  testutil::storeDamaged(data, "savegame1", text);
  Slots s;
  s.gc->level = 2;
  eng::LogCapture log;
  s.keeper->Load();
  EXPECT_EQ(s.gc->level, 2);
  EXPECT_EQ(log.count("'savegame1' is damaged (it fails the store's check)"), 1);
  // Taken before the save, since the save replaces the value; the copy has to match this text
  // exactly.
  const std::string raw = store().read("savegame1").text;
  s.keeper->Save();
  // The copy goes under the slot's key with ".damaged" added, so it does not count as a slot.
  EXPECT_EQ(store().get("savegame1.damaged"), raw);
  EXPECT_EQ(PlayerData::read(store().get("savegame1"))->level, 2);

  // A good record is simply replaced.
  s.gc->level = 3;
  // By now the slot holds a good record. If each save made a copy, this one would replace the
  // player's only trace of the damaged text.
  s.keeper->Save();
  EXPECT_EQ(store().get("savegame1.damaged"), raw) << "the copy is not touched by later saves";
}

// After a save, a program that ends without closing the store leaves the record.
TEST(SaveRecord, ASaveSurvivesAnExitWithoutAnOrderlyClose) {
  testutil::TempDataDir data;
  // Empties the output buffers before the fork; otherwise parent and child would each hold the
  // same pending text and could print it twice.
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::setStderrEnabled(false);
    Slots s;
    s.gc->level = 9;
    s.keeper->Save();
    // _exit skips destructors and exit handlers, so nothing closes the store. The record can only
    // be on the disk if Save itself put it there.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Opens the file with a store of its own, so what it reads comes from the disk and not from
  // memory shared with the child.
  eng::KeyValueStore reopened(data.storeFile());
  eng::Parsed<PlayerData> record = PlayerData::read(reopened.get("savegame1"));
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->level, 9);
}

TEST(SaveRecord, AStoreThatCannotWriteIsNotReportedAsSavedAndTheOldRecordStaysWhole) {
  testutil::TempDataDir data;
  const std::string before = rec([&](PlayerData& d) { d.level = 4; }).toText();
  testutil::storeValue("savegame1", before);
  // Storing the old record has opened the shared store; it must let go of the file before the
  // holder can take it.
  eng::KeyValueStore::closeShared();
  // Another program holds the file: this one's store lives in memory only.
  eng::KeyValueStore holder(data.storeFile());
  ASSERT_TRUE(holder.persistent());
  Slots s;
  // Makes sure the situation is the intended one: the shared store has been opened again, but
  // without the file behind it.
  ASSERT_FALSE(store().persistent());
  s.gc->level = 7;
  eng::LogCapture log;
  s.keeper->Save();
  EXPECT_EQ(log.count("'savegame1' was not saved"), 1);
  EXPECT_FALSE(log.contains(" salvo"));
  // Asked through the holder, which owns the file, because the shared store would answer from its
  // own memory.
  EXPECT_EQ(holder.get("savegame1"), before);
}

class SlotPanels : public testing::Test {
 protected:
  // Comes before the slots, so the temporary directory is in place when the keeper starts and is
  // removed only after it is gone.
  testutil::TempDataDir data;
  Slots s;
  std::vector<eng::GameObject*> panels;
  // Three empty lists each, one per slot, filled by the constructor.
  std::vector<std::vector<eng::ui::Text*>> labels{3};
  std::vector<std::vector<eng::GameObject*>> icons{3}, hearts{3};

  SlotPanels() {
    saveLoad& k = *s.keeper;
    for (int i = 0; i < 6; ++i) {
      // The order is by kind and not by slot: panels 0 to 2 are the filled ones of slots one to
      // three, panels 3 to 5 the empty ones.
      panels.push_back(s.runtime.createObject("panel" + std::to_string(i)));
      k.panelslot.emplace_back(panels.back());
    }
    std::vector<eng::Ref<eng::ui::Text>>* slotLabels[] = {&k.textInfoSlot1, &k.textInfoSlot2, &k.textInfoSlot3};
    std::vector<eng::Ref<eng::GameObject>>* slotIcons[] = {&k.coletaveisSlot1, &k.coletaveisSlot2,
                                                           &k.coletaveisSlot3};
    std::vector<eng::Ref<eng::GameObject>>* slotHearts[] = {&k.heaths1, &k.heaths2, &k.heaths3};
    for (size_t n = 0; n < 3; ++n) {
      for (int i = 0; i < 4; ++i) {
        labels[n].push_back(s.runtime.createObject("label")->addComponent<eng::ui::Text>());
        // A marker that the keeper never writes, so an untouched label can be told from one that
        // was cleared.
        labels[n].back()->text = "old";
        slotLabels[n]->emplace_back(labels[n].back());
      }
      for (int i = 0; i < 8; ++i) {
        icons[n].push_back(s.runtime.createObject("icon"));
        slotIcons[n]->emplace_back(icons[n].back());
      }
      for (int i = 0; i < 10; ++i) {
        hearts[n].push_back(s.runtime.createObject("heart"));
        // Two hearts are on from the start; a life outside the handled range leaves them just like
        // that.
        hearts[n].back()->setActive(i < 2);
        slotHearts[n]->emplace_back(hearts[n].back());
      }
    }
  }
  std::vector<bool> shown(const std::vector<eng::GameObject*>& list) const {
    std::vector<bool> v;
    for (auto* go : list) v.push_back(go->activeSelf());
    return v;
  }
  std::vector<std::string> texts(size_t slot) const {
    std::vector<std::string> v;
    for (auto* t : labels[slot]) v.push_back(t->text);
    return v;
  }
};

TEST_F(SlotPanels, OnlySlotTwoFilledShowsItsPanelAndTheOtherEmptyOnes) {
  std::vector<std::string> rooms;
  for (int i = 0; i < 18; ++i) rooms.push_back("m1sala" + std::to_string(i));
  // With the repeat the list has 19 entries but 18 rooms, so the label shows 18 / 1.8 + 4 = 14%.
  rooms.push_back("m1sala3");  // found twice, counted once
  PlayerData d;
  d.level = 7;
  d.HpMax = 10;
  d.botas = d.capa = d.brinco = true;
  d.timeText = "01:02:03";
  d.salasEncontradas = rooms;
  d.quantidadeVelhos = 2;
  testutil::storeValue("savegame2", d.toText());
  s.keeper->slotcheck();
  // Slot two is filled, so of the first three panels only the second is on, and of the last three
  // only the second is off.
  EXPECT_EQ(shown(panels), (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(texts(1), (std::vector<std::string>{"7", "14%", "01:02:03", "2"}));
  // The icons follow the record's order from botas to brinco, so the three flags set above light
  // the places 0, 4 and 7.
  EXPECT_EQ(shown(icons[1]), (std::vector<bool>{true, false, false, false, true, false, false, true}));
  // One heart stands for two points of life, so 10 shows five.
  EXPECT_EQ(shown(hearts[1]), (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
  EXPECT_EQ(texts(0), (std::vector<std::string>{"old", "old", "old", "old"})) << "an empty slot is not written";
}

TEST_F(SlotPanels, ADamagedSlotShowsFilledWithAQuestionMarkAndNoRoomsShowFourPercent) {
  testutil::storeValue("savegame1", rec([&](PlayerData& d) { d.level = 2; }).toText());
  testutil::storeValue("savegame3", R"({"level":3,"HpMax":)");
  eng::LogCapture log;
  s.keeper->slotcheck();
  EXPECT_EQ(shown(panels), (std::vector<bool>{true, false, true, false, true, false}));
  // The slot is good but nearly empty: no rooms give 0 + 4 = 4%, and the unset time clears the
  // label.
  EXPECT_EQ(texts(0), (std::vector<std::string>{"2", "4%", "", "0"}));
  // The three other labels are cleared, so nothing of what they showed before can pass for the
  // damaged slot's data.
  EXPECT_EQ(texts(2), (std::vector<std::string>{"?", "", "", ""}));
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_EQ(log.count("'savegame3' is damaged"), 1);
}

TEST_F(SlotPanels, HeartContainersFollowAnEvenMaximumLifeFromSixToTwenty) {
  // 6 / 2 = 3 and 20 / 2 = 10 are the ends of the range. The lives 22, 7 and 4 are too high, odd
  // and too low, so the hearts stay at the two that were on.
  const std::pair<int, int> table[] = {{6, 3}, {20, 10}, {22, 2}, {7, 2}, {4, 2}};  // HpMax, containers shown
  for (auto [life, expected] : table) {
    SCOPED_TRACE(life);
    // Put back for each row, since a life that is not handled changes nothing: after the row with
    // 20, the row with 22 would still show ten.
    for (auto* h : hearts[0]) h->setActive(false);
    hearts[0][0]->setActive(true);
    hearts[0][1]->setActive(true);
    testutil::storeValue("savegame1", rec([&](PlayerData& d) { d.HpMax = life; }).toText());
    s.keeper->slotcheck();
    int count = 0;
    for (auto* h : hearts[0]) count += h->activeSelf() ? 1 : 0;
    EXPECT_EQ(count, expected);
  }
}

TEST(SlotDeletion, AnAbsentKeyOnlyWarnsAPresentOneIsGoneFromTheDisk) {
  testutil::TempDataDir data;
  {
    Slots s;
    testutil::storeValue("savegame1", rec([&](PlayerData& d) { d.level = 2; }).toText());
    eng::LogCapture log;
    s.keeper->removeslot2();
    EXPECT_EQ(log.count("Chave savegame2 não encontrada."), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    // The sound plays even though there was nothing to delete.
    EXPECT_EQ(s.audio->sFX->clip(), "SoundFX11");
    EXPECT_TRUE(store().has("savegame1"));

    s.keeper->removeslot1();
    EXPECT_EQ(log.count("savegame1 excluído"), 1);
    EXPECT_FALSE(store().has("savegame1"));
  }
  // Closing the shared store frees the file, so the next line can open it afresh and see what is
  // on the disk.
  eng::KeyValueStore::closeShared();
  EXPECT_FALSE(eng::KeyValueStore(data.storeFile()).has("savegame1")) << "flushed at once";

  testutil::storeDamaged(data, "savegame3", rec([&](PlayerData& d) { d.level = 5; }).toText());
  Slots s;
  s.keeper->removeslot3();
  EXPECT_FALSE(store().has("savegame3")) << "a damaged slot can be deleted too";
}

// The system language, then the record under "lang" when it is usable.
TEST(Language, TheStoredChoiceWinsOverTheSystemLanguageWhenItCanBeRead) {
  using L = eng::SystemLanguage;
  // A record counts as used only when it can be read and names a known language. An unknown name
  // falls back without an error, while damaged text logs one.
  struct Record {
    const char* name;
    const char* text;  // none: nothing stored
    bool used;
    int errors;
  };
  const Record records[] = {
      {"none", nullptr, false, 0},
      {"valid", R"({"idioma":"deutsch"})", true, 0},
      {"damaged", R"({"idioma":"deutsch")", false, 1},
      {"not a language", R"({"idioma":"klingon"})", false, 0},
  };
  // An unknown system language leaves idioma as the scene set it, which is why the detected value
  // of that row is the scene's own.
  const std::pair<L, const char*> systems[] = {
      {L::English, "english"}, {L::ChineseSimplified, "中文 (简体)"}, {L::Unknown, "scene"}};
  for (auto [system, detected] : systems) {
    for (const Record& r : records) {
      SCOPED_TRACE(std::string(detected) + " / " + r.name);
      testutil::TempDataDir data;
      eng::Runtime runtime;
      // The system language, the stored record and the scene's value all have to be in place
      // before flushStarts, because the keeper makes its choice when it starts.
      eng::Platform::setSystemLanguage(system);
      if (r.text) testutil::storeValue("lang", r.text);
      auto* keeper = runtime.createObject("saveLoad")->addComponent<saveLoad>();
      keeper->idioma = "scene";
      eng::LogCapture log;
      runtime.flushStarts();
      EXPECT_EQ(keeper->idioma, r.used ? "deutsch" : detected);
      // The detected language is logged in each case, even when the stored choice then replaces
      // it.
      EXPECT_EQ(log.count(std::string("Idioma detectado: ") + detected), 1);
      EXPECT_EQ(log.count("deutsch carregado"), r.used ? 1 : 0);
      EXPECT_EQ(log.count(eng::LogLevel::Error), r.errors);
      if (r.text) {
        // Starting must not rewrite the record, not even one that is damaged or names no language.
        EXPECT_EQ(store().get("lang"), r.text);
      }
    }
  }
}

TEST(Language, AChoiceIsWrittenAloneAndRestoredAtTheNextStart) {
  testutil::TempDataDir data;
  {
    eng::Runtime runtime;
    auto* keeper = runtime.createObject("saveLoad")->addComponent<saveLoad>();
    runtime.flushStarts();
    keeper->idioma = "русский";
    keeper->savelinguagem();
    // The stored text equals that of a default record with only the language set, so a language
    // choice carries no progress along.
    EXPECT_EQ(store().get("lang"), rec([&](PlayerData& d) { d.idioma = "русский"; }).toText());
  }
  eng::Runtime runtime;
  // Set to another language, so the Russian name below can only come from the store.
  eng::Platform::setSystemLanguage(eng::SystemLanguage::English);
  auto* keeper = runtime.createObject("saveLoad")->addComponent<saveLoad>();
  runtime.flushStarts();
  EXPECT_EQ(keeper->idioma, "русский");
}

// The first keeper stays for the whole run; one in a scene loaded later goes.
TEST(Keeper, TheFirstOneStaysAndALaterOneRemovesItsOwnObject) {
  testutil::TempDataDir data;
  eng::Runtime runtime;
  auto* first = runtime.createObject("saveLoad")->addComponent<saveLoad>();
  runtime.flushStarts();
  // The first keeper moves to the handle for kept objects, so it does not belong to a scene that
  // can be unloaded.
  EXPECT_EQ(first->gameObject().sceneHandle(), eng::SceneManager::kKeptHandle);
  eng::GameObject* later = runtime.createObject("saveLoad");
  later->addComponent<saveLoad>();
  // A plain pointer could not be asked after the removal; the Ref turns false once the object is
  // gone.
  eng::Ref<eng::GameObject> laterRef = later;
  // The later keeper removes itself within one frame, and the first one stays the instance.
  runtime.stepFrames(1);
  EXPECT_FALSE(laterRef);
  EXPECT_EQ(saveLoad::instance.get(), first);
  eng::destroy(&first->gameObject());
  runtime.stepFrames(1);
  EXPECT_FALSE(saveLoad::instance) << "a removed keeper counts as none";
  auto* next = runtime.createObject("saveLoad")->addComponent<saveLoad>();
  // No start has been flushed since the component was added, so a keeper has to claim the free
  // place as soon as it is added.
  EXPECT_EQ(saveLoad::instance.get(), next);
}

}  // namespace
