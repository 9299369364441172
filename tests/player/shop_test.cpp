// The merchant's shop and the shield repair with its one-time tutorial.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/scene/prefab.h"
#include "engine/ui/ui_system.h"
#include "player/item.h"
#include "player/repararShield.h"
#include "player/shop.h"
#include "player/shop_slot.h"
#include "tests/player/player_rig.h"

namespace {

using player_test::PlayerMessageProbe;

// The game controller's numbers, its audio sources and the interface's canvas.
struct GoldRig : player_test::PlayerRig {
  // Taken from the controller object already in the room; the constructor adds the sources and
  // clip names it uses.
  AudioController* audio = nullptr;
  eng::GameObject* canvas = nullptr;

  GoldRig() {
    // The clips are defined under the same names, fx0 to fx18, that SoundFX lists below, so an
    // index into that list finds a known clip.
    for (int i = 0; i < 19; ++i) eng::audio::ClipLibrary::define("fx" + std::to_string(i), eng::audio::SoundKind::Click);
    // The ceilings the sources must return to when the repair panel closes: 1 for music and 0.8
    // for both effect sources.
    AudioController::volumeMaximoMusica = 1;
    AudioController::volumeMaximoFX = 0.8f;
    audio = rt.find("_AudioController")->getComponent<AudioController>();
    // Each source is created as a child of the controller and stored in the field matching its
    // name; the last branch takes sFX2.
    for (const char* name : {"sMusic", "sFX", "sFX2"}) {
      auto* s = rt.createObject(name, &audio->gameObject())->addComponent<eng::audio::AudioSource>();
      (std::string(name) == "sMusic" ? audio->sMusic : std::string(name) == "sFX" ? audio->sFX : audio->sFX2) = s;
    }
    for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("fx" + std::to_string(i));
    audio->clic = "fx1";
    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    // The text lists are filled with dummies, long enough for the indexes used; only entries 51
    // and 140 matter. With the tables below, item 1 reads "Dano: 3-6" and item 6 reads "Escudo:
    // 10".
    gc->menu.assign(60, "m");
    gc->menu[51] = "Dano";
    gc->dialogos.assign(150, "d");
    gc->dialogos[140] = "Escudo: ";
    gc->danoMin = {0, 3, 5};
    gc->danoMax = {0, 6, 9};
    gc->EscudoPontos = {0, 0, 0, 0, 0, 0, 10};
  }
  // A null parent means the canvas. The position matters for the shop slots, since the pointer is
  // placed from it.
  eng::ui::Button* button(const std::string& name, eng::GameObject* parent, eng::Vec3 at = {}) {
    auto* go = rt.createObject(name, parent ? parent : canvas);
    go->transform().setPosition(at);
    go->addComponent<eng::ui::Image>();
    return go->addComponent<eng::ui::Button>();
  }
  eng::ui::Text* text(const std::string& name) { return rt.createObject(name, canvas)->addComponent<eng::ui::Text>(); }
  // Converts to whole frames, rounding to the nearest: 0.12 s is 7.2 and becomes 7 frames, about
  // 0.117 s.
  void seconds(float s) { rt.stepFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
  void realSeconds(float s) { seconds(s); }  // frames advance real time whatever the scale
};

// ---------------------------------------------------------------- repair

struct RepairRig : GoldRig {
  repararShield* repair = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* tutorial = nullptr;
  eng::ui::Button* ok = nullptr;
  eng::ui::Button* pay = nullptr;

  RepairRig() {
    auto* go = rt.createObject("repararShield");
    // Inactive while its references are assigned, so the component first wakes with panels,
    // buttons and texts in place; it is activated only once they all are.
    go->setActive(false);
    repair = go->addComponent<repararShield>();
    panel = rt.createObject("panelReparar", canvas);
    panel->setActive(false);
    tutorial = rt.createObject("panelOrientacao", canvas);
    tutorial->setActive(false);
    repair->panelReparar = panel;
    repair->panelOrientacao = tutorial;
    ok = button("voltar", canvas);
    pay = button("reparar", canvas);
    repair->botao = ok;
    repair->botao2 = pay;
    repair->txt_valor = text("valor");
    repair->txt_pMin = text("pontos");
    repair->txt_gold = text("gold");
    go->setActive(true);
    // Slot 0 has not yet seen the tutorial; the first break sets this entry and it blocks later
    // showings.
    gc->orientacao = {false};
    gc->shieldPontoMax = 10;
    frames(1);
  }
  // The repair acts on the release, so the key goes down on the next frame and up on the one
  // after, and both are stepped here. It works with the time scale at 0 too, which is how the
  // panel is closed.
  void releaseRepair() {
    press("<Keyboard>/r");
    release("<Keyboard>/r", 2);
    frames(2);
  }
};

struct ShieldRepair : testing::Test, RepairRig {};

// The price is ten times the missing points: at 3/10 that is 7 x 10 = 70, so 100 gold leaves 30,
// 70 leaves 0, and 50 pays nothing and repairs nothing. A full shield costs 0.
TEST_F(ShieldRepair, PaysTenGoldAPointAllOrNothing) {
  struct Case {
    int points, gold;
    int price;
    int goldAfter, pointsAfter;
    bool buttonBefore;
  } cases[] = {
      {3, 100, 70, 30, 10, true},
      {3, 70, 70, 0, 10, true},
      {3, 50, 70, 50, 3, true},
      {10, 50, 0, 50, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << "/10 with " << c.gold);
    gc->shieldPontoMin = c.points;
    gc->gold = c.gold;
    releaseRepair();
    ASSERT_EQ(gc->CurrentState, GameState::REPARAR);
    EXPECT_EQ(repair->total, c.price);
    EXPECT_EQ(repair->txt_valor->text, std::to_string(c.price));
    // The button follows the price, not the purse: with 50 gold against 70 it stays usable, and
    // the refusal happens in aplicar().
    EXPECT_EQ(pay->interactable, c.buttonBefore);
    EXPECT_EQ(repair->txt_pMin->text, std::to_string(c.points) + "/10");
    repair->aplicar();
    EXPECT_EQ(gc->gold, c.goldAfter);
    EXPECT_EQ(gc->shieldPontoMin, c.pointsAfter);
    const bool paid = c.goldAfter != c.gold;
    if (paid) {
      EXPECT_EQ(repair->txt_valor->text, "0");
      EXPECT_FALSE(pay->interactable);
      EXPECT_EQ(repair->txt_gold->text, std::to_string(c.goldAfter));
    }
    // The rows share one rig, so each closes the panel and waits out the closing delay before the
    // next one opens it.
    releaseRepair();
    realSeconds(0.2f);
    ASSERT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  }
}

TEST_F(ShieldRepair, OpeningStopsTimeAndQuietsTheSoundUntilItCloses) {
  gc->shieldPontoMin = 4;
  releaseRepair();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
  // Music is only lowered, to 0.3, while both effect sources go silent.
  EXPECT_FLOAT_EQ(audio->sMusic->volume(), 0.3f);
  EXPECT_EQ(audio->sFX->volume(), 0.0f);
  EXPECT_EQ(audio->sFX2->volume(), 0.0f);
  releaseRepair();
  EXPECT_TRUE(panel->activeSelf()) << "it closes 0.1 s of real time later";
  realSeconds(0.12f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(audio->sMusic->volume(), 1.0f);
  EXPECT_FLOAT_EQ(audio->sFX->volume(), 0.8f);
  EXPECT_FLOAT_EQ(audio->sFX2->volume(), 0.8f);
}

// Free play and the tutorial lead to the repair; pause and shop keep their state and no panel
// opens. In every row the release hides the tutorial and selects the back button.
TEST_F(ShieldRepair, TheReleaseActsByGameState) {
  struct Case {
    GameState state;
    GameState after;
    bool panelShown;
  } cases[] = {
      {GameState::GAMEPLAY, GameState::REPARAR, true},
      {GameState::ORIENTACAO, GameState::REPARAR, true},
      {GameState::PAUSE, GameState::PAUSE, false},
      {GameState::SHOP, GameState::SHOP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    gc->shieldPontoMin = 2;
    tutorial->setActive(c.state == GameState::ORIENTACAO);
    gc->CurrentState = c.state;
    // Set to true beforehand, so that a false in the refused rows comes from the release itself.
    pay->interactable = true;
    releaseRepair();
    EXPECT_EQ(gc->CurrentState, c.after);
    EXPECT_EQ(panel->activeSelf(), c.panelShown);
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_EQ(eng::ui::selected(), &ok->gameObject());
    if (!c.panelShown) {
      EXPECT_FALSE(pay->interactable);
    }
    // Puts back by hand what an opened row changed, without going through the delayed close; the
    // state is set anew at the start of each row.
    panel->setActive(false);
    eng::Time::timeScale = 1;
  }
}

TEST_F(ShieldRepair, TheTutorialShowsOnceTwoSecondsAfterTheFirstBreak) {
  // The same flag the shield raises when its last point goes.
  repair->ativo = true;
  frames(1);
  EXPECT_EQ(gc->CurrentState, GameState::ORIENTACAO);
  // The slot is marked as soon as the wait begins, not when the panel appears.
  EXPECT_TRUE(gc->orientacao[0]);
  // 1.9 s plus the frame above stays short of two seconds, and the next 0.2 s passes it.
  seconds(1.9f);
  EXPECT_FALSE(tutorial->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
  releaseRepair();
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_EQ(gc->CurrentState, GameState::REPARAR) << "the tutorial hands over to the repair";
  releaseRepair();
  realSeconds(0.2f);
  repair->ativo = true;  // the shield breaks again
  frames(1);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY) << "once per slot";
}

TEST_F(ShieldRepair, AReleaseDuringTheWaitDropsTheTutorial) {
  repair->ativo = true;
  frames(1);
  // A quarter of the wait, so the panel has not appeared when the key is released.
  seconds(0.5f);
  releaseRepair();
  EXPECT_EQ(gc->CurrentState, GameState::REPARAR);
  releaseRepair();
  realSeconds(0.2f);
  ASSERT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  // Longer than what was left of the wait: a tutorial still pending would show here and stop time
  // during free play.
  seconds(3);
  EXPECT_FALSE(tutorial->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 1.0f) << "no frozen free play";
}

// ---------------------------------------------------------------- shop

struct ShopRig : GoldRig {
  PlayerMessageProbe* merchant = nullptr;
  shop* store = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* confirm = nullptr;
  shop_slot* sword = nullptr;
  shop_slot* shield = nullptr;
  eng::GameObject* pointer = nullptr;

  // The merchant is the interactable the player faces, and is also inactive until the shop is
  // wired. The panel starts hidden, so the slots below it come up only when the shop opens.
  ShopRig() {
    merchant = makeInteractable();
    merchant->gameObject().name = "mercador";
    merchant->gameObject().setActive(false);
    store = merchant->gameObject().addComponent<shop>();
    panel = rt.createObject("panelShop", canvas);
    panel->setActive(false);
    confirm = rt.createObject("panelConfirma", panel);
    confirm->setActive(false);
    pointer = rt.createObject("dedo", panel);
    store->panelShop = panel;
    store->panelConfirma = confirm;
    store->dedo = &pointer->transform();
    store->GoldTxt = text("gold");
    store->textoDescricao = text("descricao");
    // Indexed by item id: 0 is an empty entry and 1 the sword. The shield's id, 6, lies past the
    // end, so that slot serves only the selection tests and is not bought.
    store->item = {nullptr, eng::Prefab::load("drops/espada")};
    // Builds a slot the way the shop expects it: the button is switched off before shop_slot is
    // added and on again once id, price, class and references are set.
    auto slot = [&](const char* name, int id, int price, const char* classe, float y) {
      eng::ui::Button* b = button(name, panel, {0, y, 0});
      b->gameObject().setActive(false);
      auto* s = b->gameObject().addComponent<shop_slot>();
      s->idSlot = id;
      s->preco = price;
      s->classe = classe;
      s->dedo = &pointer->transform();
      // The pointer stands this far left of the button: with the button at x 0, the test expects
      // it at -2.
      s->correcao = 2;
      s->text_preco = text(std::string(name) + "_preco");
      s->panelConfirma = confirm;
      b->gameObject().setActive(true);
      return s;
    };
    sword = slot("espada", 1, 50, "espada", 10);
    shield = slot("escudo", 6, 80, "escudo", -10);
    // The button selected on opening, which also puts the pointer at the sword's height, y 10.
    store->fistSelectShop = sword->gameObject().getComponent<eng::ui::Button>();
    merchant->gameObject().setActive(true);
    settle();
  }
  // With hold 3 the key goes down on frame 1 and up on frame 4, and five frames are stepped, so
  // the release is already handled when this returns and the next push is a new press.
  void pushUp(int hold = 3) {
    press("<Keyboard>/upArrow");
    release("<Keyboard>/upArrow", hold + 1);
    frames(hold + 2);
  }
};

struct Shop : testing::Test, ShopRig {};

TEST_F(Shop, OpensOnlyWhenPushingUpInFreePlayBeforeTheMerchant) {
  gc->CurrentState = GameState::CUTSCENE;
  pushUp();
  EXPECT_FALSE(store->ativo);
  gc->CurrentState = GameState::GAMEPLAY;
  frames(3);
  EXPECT_FALSE(store->ativo) << "not without a push up";
  gc->gold = 120;
  pushUp();
  EXPECT_TRUE(store->ativo);
  EXPECT_EQ(gc->CurrentState, GameState::SHOP);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(eng::ui::selected(), &sword->gameObject());
  EXPECT_EQ(store->GoldTxt->text, "120");
  EXPECT_FLOAT_EQ(pointer->transform().position().y, 10);
  EXPECT_EQ(sword->text_preco->text, "50") << "written once the buttons come up";
}

TEST_F(Shop, AnotherObjectInFrontOfThePlayerDoesNotOpenIt) {
  // Moves the merchant away so that the new object stands in the player's reach instead: something
  // is faced, but it is not this shop.
  merchant->gameObject().transform().setPosition({8, 0.5f, -1.1f});
  makeInteractable();
  pushUp();
  EXPECT_NE(pc->objeto.get(), nullptr);
  EXPECT_FALSE(store->ativo);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  merchant->gameObject().transform().setPosition({30, 0.5f, -1.1f});
  // The second half removes that object as well, so the push finds nothing at all.
  rt.find("interactable")->setActive(false);
  pushUp();
  EXPECT_FALSE(store->ativo) << "nothing faced";
}

// Whatever takes the game out of the shop (a scene, a plane walk) also closes it, so
// the panel never stays up over free play.
TEST_F(Shop, LeavingTheShopStateClosesIt) {
  pushUp();
  ASSERT_TRUE(store->ativo);
  // Only the state changes, with no call to the shop, so the shop itself has to notice it on its
  // next update.
  gc->CurrentState = GameState::CUTSCENE;
  frames(1);
  EXPECT_FALSE(store->ativo);
  EXPECT_FALSE(panel->activeSelf());
  gc->CurrentState = GameState::GAMEPLAY;
  pushUp();
  EXPECT_TRUE(store->ativo) << "and it opens again";
}

TEST_F(Shop, SelectingAnItemShowsItsNumbers) {
  pushUp();
  shield->OnSelect();
  EXPECT_EQ(store->id, 6);
  EXPECT_EQ(store->preco, 80);
  EXPECT_EQ(store->textoDescricao->text, "Escudo: 10");
  EXPECT_FLOAT_EQ(pointer->transform().position().x, -2);
  sword->OnSelect();
  EXPECT_EQ(store->textoDescricao->text, "Dano: 3-6");
  // With this off, selecting a slot still changes the description but leaves the id and price of
  // the earlier choice, here the sword's 1 and 50.
  shield->atualizapreco = false;
  shield->OnSelect();
  EXPECT_EQ(store->id, 1) << "the sword stays the item bought";
  EXPECT_EQ(store->preco, 50);
  EXPECT_EQ(store->textoDescricao->text, "Escudo: 10");
}

// Gold equal to the price is enough: 50 - 50 leaves 0.
TEST_F(Shop, ExactGoldBuysAndTheItemLandsOnThePlayer) {
  gc->gold = 50;
  pushUp();
  sword->OnSelect();
  sword->openBuy();
  EXPECT_TRUE(confirm->activeSelf());
  store->comprar();
  EXPECT_EQ(gc->gold, 0);
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(store->GoldTxt->text, "0");
  eng::GameObject* bought = rt.find("espada(Clone)");
  ASSERT_NE(bought, nullptr);
  EXPECT_NEAR(bought->transform().position().x, player->transform().position().x, 1e-4f);
}

// The id and price are written directly, past the slots. The list has two entries, so 0 finds an
// empty one and 7 and -1 fall outside it; 49 gold is one short of 50. In each case the gold and
// the open confirmation stay as they were.
TEST_F(Shop, ShortGoldOrNoItemPaysNothing) {
  struct Case {
    const char* name;
    int gold, id;
  } cases[] = {{"short", 49, 1}, {"empty entry", 100, 0}, {"past the list", 100, 7}, {"negative", 100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc->gold = c.gold;
    store->id = c.id;
    store->preco = 50;
    confirm->setActive(true);
    store->comprar();
    EXPECT_EQ(gc->gold, c.gold);
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_EQ(rt.find("espada(Clone)"), nullptr);
  }
}

TEST_F(Shop, ReleasingMenuOrCancelLeavesIt) {
  eng::InputActionAsset::load("InputController")->findAction("cancel")->enable();  // as the game controller does
  // Both keys run in one room, so the second round also shows that the shop opens again after
  // being left.
  for (const char* key : {"<Keyboard>/enter", "<Keyboard>/leftAlt"}) {
    SCOPED_TRACE(key);
    pushUp();
    ASSERT_EQ(gc->CurrentState, GameState::SHOP);
    press(key);
    // The shop leaves on the release, not the press; three frames cover both and one more.
    release(key, 2);
    frames(3);
    EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_FALSE(store->ativo);
    EXPECT_FALSE(panel->activeSelf());
  }
}

}  // namespace
