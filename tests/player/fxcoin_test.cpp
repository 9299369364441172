// Coins: the gold they add, the cap and the gold hook, their effect and sound, and
// that a coin reacts once and only in free play.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "player/fxcoin.h"
#include "tests/player/pickups_rig.h"

namespace pickups_test {
namespace {

// Sends the interacao message to coins built from a small rig, then reads the results off the game
// controller, the gold text, the audio source and the log. The rig connects its text to the
// controller before any coin exists, so each collection can be followed from the coin's valor to
// the displayed total. Most tests bypass physics by sending the message themselves; the last loads
// the real scene and lets a trigger contact do it.
struct CoinRig : PickupsRig {
  eng::ui::Text* goldText = nullptr;
  CoinRig() {
    goldText = rt.createObject("GoldTxt")->addComponent<eng::ui::Text>();
    gc->GoldTxt = goldText;
  }
  // Value and effect are set before the first frame runs, so the coin is complete by the time a
  // test touches it.
  fxcoin* coin(int valor) {
    auto* c = make<fxcoin>("moeda", {2, 0.3f, -1.1f});
    c->valor = valor;
    c->FxDestroy = eng::Prefab::load("pickups/moeda_fx");
    frames(1);
    return c;
  }
};

TEST(Coin, AddsItsValueOnceWithItsEffectAndSound) {
  CoinRig t;
  t.gc->gold = 40;
  fxcoin* c = t.coin(25);
  c->gameObject().sendMessage("interacao");
  // The coin is still present until the frame ends, so it must remember the first message itself:
  // a second addition would give 90 instead of 65.
  c->gameObject().sendMessage("interacao");  // the same frame: the contact and the probe
  EXPECT_EQ(t.gc->gold, 65);
  EXPECT_EQ(t.goldText->text, "65");
  EXPECT_EQ(t.audio->sFX->clip(), "coins");
  EXPECT_FLOAT_EQ(t.audio->sFX->volume(), kEffectVolume);
  EXPECT_EQ(t.log.count("moeda coletada"), 1);
  t.frames(1);
  EXPECT_EQ(t.count("moeda"), 0);
  eng::GameObject* fx = t.rt.find("moeda_fx(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform().position().x, 2, 1e-4f) << "where the coin was";
  // Two checks bracket the effect's life: still there a little after 0.25 s, gone after 0.35 s.
  t.seconds(0.25);
  EXPECT_EQ(t.count("moeda_fx(Clone)"), 1);
  t.seconds(0.1);
  EXPECT_EQ(t.count("moeda_fx(Clone)"), 0) << "the effect lasts 0.3 s";
  EXPECT_FALSE(t.hooked("1kgold"));
}

TEST(Coin, GoldStopsAt99999AndTheGoldHookHearsOfAThousand) {
  struct Case {
    int gold, valor, after;
    bool hook;
  };
  // 99990 + 20 would be 100010 and is cut to 99999. The hook's threshold is inclusive: 990 + 10
  // reaches exactly 1000 and fires, while 980 + 10 stops at 990 and does not.
  for (const Case& c : {Case{99990, 20, 99999, true}, Case{990, 10, 1000, true}, Case{980, 10, 990, false}}) {
    CoinRig t;
    t.gc->gold = c.gold;
    t.coin(c.valor)->gameObject().sendMessage("interacao");
    SCOPED_TRACE(c.gold);
    EXPECT_EQ(t.gc->gold, c.after);
    EXPECT_EQ(t.goldText->text, std::to_string(c.after));
    EXPECT_EQ(t.hooked("1kgold"), c.hook);
  }
}

TEST(Coin, OutsideFreePlayItStaysCollectable) {
  CoinRig t;
  fxcoin* c = t.coin(10);
  t.gc->CurrentState = GameState::CUTSCENE;
  c->gameObject().sendMessage("interacao");
  t.frames(2);
  EXPECT_EQ(t.gc->gold, 0);
  // A refused message must leave this flag set; the same coin then pays out once play resumes.
  EXPECT_TRUE(c->colisao);
  ASSERT_EQ(t.count("moeda"), 1);
  t.gc->CurrentState = GameState::GAMEPLAY;
  c->gameObject().sendMessage("interacao");
  EXPECT_EQ(t.gc->gold, 10);
}

// The player's touch reaches the coin through its trigger.
TEST(Coin, ThePlayerTouchingACoinCollectsIt) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(30, kFrame);  // the room's coins settle on the floor
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  eng::GameObject* coin = rt.find("moeda_1");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->tag, "coin");
  EXPECT_NEAR(coin->transform().position().y, 0.22f, 0.05f) << "it rests on the floor";
  // Moved half a unit above the coin, close enough for the colliders to overlap; the frames that
  // follow let physics report the contact.
  PlayerController::instance->transform().setPosition(coin->transform().position() + eng::Vec3{0, 0.5f, 0});
  rt.stepFrames(3, kFrame);
  EXPECT_EQ(gc->gold, 10);
  EXPECT_EQ(rt.find("moeda_1"), nullptr);
}

}  // namespace
}  // namespace pickups_test
