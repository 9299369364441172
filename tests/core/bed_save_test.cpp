// The save point at a bed, its confirmation's cancel, and the two bed sequences on a
// stepped clock: the bed save (8.5 s) and the continue (4.6 s).
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/ButtonSelect.h"
#include "core/_GameController.h"
#include "core/colisorSave.h"
#include "core/saveLoad.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "tests/core/save_rig.h"
#include "tests/player/player_rig.h"

namespace {

using player_test::PlayerRig;
using testutil::store;

// Steps frames until the scaled clock reaches `seconds` after `from`.
void until(PlayerRig& rig, double from, double seconds) {
  while (eng::Time::timeAsDouble < from + seconds - 1e-6) rig.frames(1);
}

// In obj the first entry is what the bed shows and the second what it hides. The bed is not handed
// its player or game controller here: it must have found both by the time settle returns.
struct SavePoint {
  PlayerRig rig;
  eng::GameObject* confirmation = rig.rt.createObject("confirmaSave");
  eng::GameObject* replaced = rig.rt.createObject("panelHud");
  colisorSave* bed = rig.rt.createObject("cama")->addComponent<colisorSave>();

  SavePoint() {
    confirmation->setActive(false);
    bed->obj = {confirmation, replaced};
    bed->BalaoAnimation = rig.balao->getComponent<eng::Animator>();
    rig.settle();
  }
};

TEST(SavePointTest, OpensOnceAndOnlyAtAFullPushUp) {
  SavePoint s;
  ASSERT_EQ(s.bed->PlayerController.get(), s.rig.pc);
  ASSERT_EQ(s.bed->_GameController.get(), s.rig.gc);
  s.rig.pc->v = 0.9f;
  s.bed->interacao();
  EXPECT_TRUE(s.bed->BalaoAnimation->isCurrentState("balao_mapup")) << "the hint plays whenever the bed is faced";
  EXPECT_FALSE(colisorSave::active);
  EXPECT_FALSE(s.confirmation->activeSelf());
  EXPECT_EQ(s.rig.gc->CurrentState, GameState::GAMEPLAY);

  s.rig.pc->v = 1;
  s.bed->interacao();
  EXPECT_TRUE(colisorSave::active);
  EXPECT_TRUE(s.confirmation->activeSelf());
  EXPECT_FALSE(s.replaced->activeSelf());
  EXPECT_EQ(s.rig.gc->CurrentState, GameState::CUTSCENE);

  // The panel is switched off by hand while the static flag stays set, so a second opening would
  // show up as the panel coming back on.
  s.confirmation->setActive(false);
  s.bed->interacao();
  EXPECT_FALSE(s.confirmation->activeSelf()) << "no second confirmation while one is open";
}

TEST(SavePointTest, OpeningCancelsTheDashChargeTheShieldAndThePad) {
  SavePoint s;
  PlayerController& p = *s.rig.pc;
  eng::GameObject* fxdash = s.rig.rt.createObject("fxdash", s.rig.player);
  p.fxdash = fxdash;
  p.v = 1;
  s.bed->interacao();
  // These are set after interacao has returned, so a reset made inside that call could not touch
  // them. What clears them is a later step of the opening, about 0.02 s on: the charge is still
  // 1.5 at the first check and gone by 0.04 s, along with the shield, its animator flag and the
  // pad value.
  p.dashTime = 1.5f;
  p.escudo = true;
  s.rig.anim->setBool("escudo", true);
  s.rig.gc->Vpad = 1;
  const double t0 = eng::Time::timeAsDouble;
  until(s.rig, t0, 0.01);
  EXPECT_EQ(p.dashTime, 1.5f) << "0.02 s later";
  until(s.rig, t0, 0.04);
  EXPECT_EQ(p.dashTime, 0.0f);
  EXPECT_FALSE(fxdash->activeSelf());
  EXPECT_FALSE(p.escudo);
  EXPECT_FALSE(s.rig.anim->getBool("escudo"));
  EXPECT_EQ(s.rig.gc->Vpad, 0.0f);
}

TEST(SavePointTest, TheCancelClosesTheConfirmationAtOnceOrATenthOfASecondLater) {
  for (bool delayed : {false, true}) {
    SCOPED_TRACE(delayed ? "tempo2" : "CancelSave");
    SavePoint s;
    s.rig.pc->v = 1;
    s.bed->interacao();
    auto* no = s.rig.rt.createObject("nao", s.confirmation)->addComponent<ButtonSelect>();
    // For this button the second entry is the panel brought back and the third the confirmation to
    // close. The first stays null and the cancel works without it.
    no->obj = {nullptr, s.replaced, s.confirmation};
    const double t0 = eng::Time::timeAsDouble;
    if (delayed) {
      no->startRoutine("tempo2");
      until(s.rig, t0, 0.08);
      EXPECT_TRUE(colisorSave::active);
      EXPECT_TRUE(s.confirmation->activeSelf());
      until(s.rig, t0, 0.12);
    } else {
      no->CancelSave();
    }
    EXPECT_FALSE(s.confirmation->activeSelf());
    EXPECT_TRUE(s.replaced->activeSelf());
    EXPECT_FALSE(colisorSave::active);
    EXPECT_EQ(s.rig.gc->CurrentState, GameState::GAMEPLAY);
  }
}

// Members are built in the order they are declared, so the temporary data folder comes before the
// rig and goes after it, and gc can bind to the rig's controller only because rig stands above it.
struct BedSave {
  testutil::TempDataDir data;
  PlayerRig rig;
  _GameController& gc = *rig.gc;
  eng::Animator* bed = nullptr;
  eng::GameObject* notice = rig.rt.createObject("panelSalvando");
  saveLoad* keeper = rig.rt.createObject("saveLoad")->addComponent<saveLoad>();
  eng::audio::AudioSource* effects = nullptr;

  BedSave() {
    eng::GameObject* cama = rig.rt.createObject("cama");
    bed = cama->addComponent<eng::Animator>();
    bed->setController("cama");
    gc.camaanimation = bed;
    notice->setActive(false);
    gc.panelSalvando = notice;
    gc.HpMax = 10;
    gc.HpMin = 3;
    gc.Mpmax = 20;
    gc.Mpmin = 4;
    gc.savePosition = {2, 0.5f, -1.1f};
    auto* audio = rig.rt.find("_AudioController")->getComponent<AudioController>();
    effects = rig.rt.createObject("sFX2", &audio->gameObject())->addComponent<eng::audio::AudioSource>();
    audio->sFX2 = effects;
    audio->SoundFX = std::vector<std::string>(12, "SoundFX");
    audio->SoundFX[9] = "SoundFX9";
    audio->vida = "vida";
    rig.settle();
    // Opening the confirmation leaves the flag set and the state at CUTSCENE. The save starts from
    // that same point, since handing control back means undoing both.
    colisorSave::active = true;
    gc.CurrentState = GameState::CUTSCENE;
  }
};

// Times that matter are checked in pairs: no record at 3.55 s and one at 3.65 s, the notice on at
// 6.55 s and off at 6.65 s, the cutscene state held at 8.45 s and released by 8.55 s. An earlier
// wait changed by a tenth of a second would shift what follows and break a pair.
TEST(BedSaveTest, TheRecordIsWrittenAtThreePointSixSecondsWithFullLifeAndPlayResumesAtEightPointFive) {
  BedSave b;
  PlayerRig& rig = b.rig;
  const double t0 = eng::Time::timeAsDouble;
  ASSERT_TRUE(b.keeper->startRoutine("savecutscene"));
  // No frame has passed since startRoutine, so the refill and the move to x 2 happen inside that
  // call, before the routine's first wait.
  EXPECT_EQ(b.gc.HpMin, 10);
  EXPECT_EQ(b.gc.Mpmin, 20.0f);
  EXPECT_FLOAT_EQ(rig.px(), 2.0f) << "the player is placed at the bed";
  EXPECT_FLOAT_EQ(rig.body->gravityScale(), 1.5f);

  until(rig, t0, 0.15);
  EXPECT_FALSE(rig.player->activeSelf());
  EXPECT_TRUE(b.bed->isCurrentState("cama_up"));
  eng::LogCapture log;
  // A second start during the save is turned away with one message, and the times checked below
  // still count from the first.
  b.keeper->startRoutine("savecutscene");
  EXPECT_EQ(log.count("a bed save is under way already"), 1);

  until(rig, t0, 1.65);
  EXPECT_TRUE(b.notice->activeSelf());
  until(rig, t0, 3.55);
  EXPECT_FALSE(store().has("savegame1"));
  until(rig, t0, 3.65);
  // Life 10 and magic 20 in the parsed record show that the refill comes before the write. In the
  // other order it would hold the 3 and 4 the fixture began with.
  eng::Parsed<PlayerData> saved = PlayerData::read(store().get("savegame1"));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->HpMin, 10);
  EXPECT_EQ(saved->Mpmin, 20.0f);
  until(rig, t0, 4.65);
  EXPECT_EQ(b.effects->clip(), "SoundFX9");
  until(rig, t0, 6.55);
  EXPECT_TRUE(b.notice->activeSelf());
  until(rig, t0, 6.65);
  EXPECT_FALSE(b.notice->activeSelf());
  until(rig, t0, 7.65);
  EXPECT_TRUE(b.bed->isCurrentState("cama_down"));
  until(rig, t0, 8.05);
  EXPECT_TRUE(b.bed->isCurrentState("cama_idle"));
  EXPECT_TRUE(rig.player->activeSelf());
  EXPECT_EQ(b.effects->clip(), "vida");
  until(rig, t0, 8.45);
  EXPECT_EQ(b.gc.CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(colisorSave::active);
  EXPECT_FALSE(log.contains("achievement hooks are ignored"));
  until(rig, t0, 8.55);
  EXPECT_EQ(b.gc.CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(colisorSave::active);
  EXPECT_TRUE(log.contains("achievement hooks are ignored")) << "the first-save hook was called";
  EXPECT_EQ(store().size(), 1u) << "one record, written once";
}

TEST(BedSaveTest, AStoreThatCannotWriteSaysSoAndStillHandsControlBack) {
  testutil::TempDir elsewhere;
  elsewhere.write("blocker", "a file where the data folder should be");
  BedSave b;
  // The data folder becomes a path where a plain file stands, so no store file can be created
  // under it. Closing the shared store makes its next use open at this place instead of keeping
  // the store it already had.
  eng::setDataDirectory(elsewhere / "blocker");
  eng::KeyValueStore::closeShared();
  eng::LogCapture log;
  const double t0 = eng::Time::timeAsDouble;
  b.keeper->startRoutine("savecutscene");
  until(b.rig, t0, 8.55);
  // A failed write gives one message and no word of success, yet the routine runs on to its end,
  // so the player is not left locked in the cutscene.
  EXPECT_EQ(log.count("'savegame1' was not saved"), 1);
  EXPECT_FALSE(log.contains(" salvo"));
  EXPECT_EQ(b.gc.CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(colisorSave::active);
  EXPECT_TRUE(b.rig.player->activeSelf());
}

// The continue: the controller's start-up runs it when the keeper's flag is set.
struct Continue {
  testutil::TempDataDir data;
  // The rig leaves out its own controller, because the one made below must not start before the
  // record, the music and the keeper's flag are in place.
  PlayerRig rig{PlayerRig::Options{.gameController = false}};
  eng::GameObject* room = rig.rt.createObject("sala");
  eng::Animator* bed = nullptr;
  eng::Animator* fade = nullptr;
  AudioController* audio = nullptr;
  _GameController* gc = nullptr;

  explicit Continue(bool withRecord) {
    if (withRecord) {
      PlayerData d;
      d.level = 6;
      d.HpMax = 12;
      d.HpMin = 12;
      d.savePosition = {4, 0.5f, -1.1f};
      d.quests = {false, false};
      d.orientacao = {false};
      d.spriteNamedoPlayer = "char";
      testutil::storeValue("savegame1", d.toText());
    }
    eng::GameObject* a = rig.rt.createObject("_AudioController");
    audio = a->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sMusic = rig.rt.createObject("sMusic", a)->addComponent<eng::audio::AudioSource>();
    audio->Musica = {"Musica0", "Musica1", "Musica2"};
    rig.rt.createObject("cama")->addComponent<eng::Animator>()->setController("cama");
    bed = rig.rt.find("cama")->getComponent<eng::Animator>();
    eng::GameObject* f = rig.rt.createObject("Fade");
    fade = f->addComponent<eng::Animator>();
    fade->setController("fade");
    rig.rt.createObject("saveLoad")->addComponent<saveLoad>();
    // Starts what exists so far. The controller is created after this, so its start-up waits for
    // the test's own flushStarts, which sets the continue going.
    rig.rt.flushStarts();
    audio->turnodaMusica = 2;
    audio->sMusic->setClip("Musica2");
    audio->sMusic->play();

    saveLoad::carregando = true;
    gc = rig.rt.createObject("_GameController")->addComponent<_GameController>();
    gc->CurrentState = GameState::GAMEPLAY;
    gc->HpMax = 8;
    gc->HpMin = 2;
    gc->savePosition = {-3, 0.5f, -1.1f};
    gc->quests = {false, false};
    gc->orientacao = {false};
    gc->salas = {room};
    gc->Fade = fade;
  }
};

// Both runs follow the same clock. With a record the level becomes 6 and the player wakes at x 4;
// without one the level is 1 and the place is the controller's own x -3, where life also has to
// rise from 2 to 8.
TEST(ContinueTest, TheBedWakesThePlayerAndPlayResumesAtFourPointSixSeconds) {
  for (bool withRecord : {true, false}) {
    SCOPED_TRACE(withRecord ? "a stored slot" : "no record");
    Continue c(withRecord);
    PlayerRig& rig = c.rig;
    const double t0 = eng::Time::timeAsDouble;
    rig.rt.flushStarts();
    EXPECT_FALSE(c.audio->sMusic->isPlaying()) << "the music stops at once";
    EXPECT_EQ(c.audio->turnodaMusica, 0);
    EXPECT_EQ(c.gc->level, withRecord ? 6 : 1);
    const float bedX = withRecord ? 4.0f : -3.0f;

    until(rig, t0, 0.45);
    EXPECT_EQ(c.gc->CurrentState, GameState::GAMEPLAY);
    until(rig, t0, 0.55);
    EXPECT_EQ(c.gc->CurrentState, GameState::MORTO);
    EXPECT_FALSE(c.room->activeSelf()) << "the rooms are switched off";
    EXPECT_EQ(c.gc->HpMin, c.gc->HpMax);
    EXPECT_NEAR(rig.px(), bedX, 1e-3);
    until(rig, t0, 0.75);
    EXPECT_FALSE(rig.player->activeSelf());
    EXPECT_TRUE(c.bed->isCurrentState("cama_sleep"));
    EXPECT_EQ(c.gc->camaanimation.get(), c.bed);
    EXPECT_TRUE(c.fade->isCurrentState("fadeOut"));
    until(rig, t0, 3.75);
    EXPECT_TRUE(c.bed->isCurrentState("cama_down"));
    until(rig, t0, 4.15);
    EXPECT_TRUE(c.bed->isCurrentState("cama_idle"));
    EXPECT_TRUE(rig.player->activeSelf());
    until(rig, t0, 4.55);
    EXPECT_EQ(c.gc->CurrentState, GameState::MORTO);
    until(rig, t0, 4.65);
    EXPECT_EQ(c.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_FALSE(rig.pc->finalhit);
  }
}

// Two beds are named cama. The one added here stands at x 4, the saved position, so the choice has
// to go by place and not by name. It is a child of the room, which the continue switches off, so
// the room must come on again for this bed to be seen.
TEST(ContinueTest, OfManyBedsTheOneTheSlotWasSavedAtWakesThePlayerInItsRoom) {
  Continue c(true);  // saved at x 4
  PlayerRig& rig = c.rig;
  eng::GameObject* far = rig.rt.createObject("cama", c.room);
  far->transform().setPosition({4, 0.4f, -1.1f});
  eng::Animator* saved = far->addComponent<eng::Animator>();
  saved->setController("cama");
  const double t0 = eng::Time::timeAsDouble;
  rig.rt.flushStarts();
  until(rig, t0, 0.75);
  EXPECT_EQ(c.gc->camaanimation.get(), saved) << "not the first bed by name";
  EXPECT_TRUE(saved->isCurrentState("cama_sleep"));
  EXPECT_FALSE(c.bed->isCurrentState("cama_sleep"));
  EXPECT_TRUE(c.room->activeSelf()) << "the bed's room is switched on again";
  until(rig, t0, 4.65);
  EXPECT_EQ(c.gc->CurrentState, GameState::GAMEPLAY);
}

}  // namespace
