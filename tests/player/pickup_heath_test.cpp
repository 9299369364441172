// Power-ups: what each one gives, the hold at stopped time and how it always hands the
// game back, the panel's countdown, the dash charge kept through the hold, the refusal
// of an unknown power-up and the end of its attack subscription.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/behaviour/type_info.h"
#include "platform/Trophies.h"
#include "player/AutoMove.h"
#include "player/PickupHeath.h"
#include "tests/player/pickups_rig.h"

namespace pickups_test {
namespace {

constexpr double kHold = 4.0;

struct PowerUpRig : PickupsRig {
  eng::GameObject* room = nullptr;
  eng::ui::Image* skillIcon = nullptr;
  eng::GameObject* skillPanel = nullptr;

  PowerUpRig() {
    room = rt.createObject("sala");
    eng::GameObject* canvas = rt.find("hud");
    skillPanel = rt.createObject("panelskillicon", canvas);
    skillPanel->setActive(false);
    skillIcon = rt.createObject("skillIconEquipado", skillPanel)->addComponent<eng::ui::Image>();
    gc->panelskillicon = skillPanel;
    gc->skillIconEquipado = skillIcon;
    gc->skillIcon = {"ui/bumerangue", "ui/bat", "ui/pig", "ui/bomba"};
  }
  PickupHeath* powerUp(const std::string& funcao, const std::string& id = "pu") {
    auto* p = make<PickupHeath>("powerup", {2, 0.5f, -1.1f}, room);
    p->gameObject().addComponent<eng::render::SpriteRenderer>()->sprite = "item";
    p->funcao = funcao;
    p->id = id;
    p->idItem = 40;
    p->nametittle = 37;
    eng::GameObject* glow = rt.createObject("brilho", &p->gameObject());
    glow->setActive(false);
    p->fx = glow;
    frames(1);
    return p;
  }
  // The hold's whole length of real time, and a frame more.
  void throughHold() { seconds(kHold + 0.05); }
  bool listed(const std::string& id) const {
    return std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end();
  }
};

TEST(PowerUp, EachOneGivesItsOwnAndIsRecorded) {
  struct Case {
    const char* funcao;
    std::function<void(PowerUpRig&)> check;
    const char* name;
    const char* subtitle;
    bool recorded;
    const char* hook;
  };
  auto skill = [](bool _GameController::*flag, const char* name, bool equips) {
    return [flag, name, equips](PowerUpRig& t) {
      EXPECT_TRUE(t.gc->*flag);
      EXPECT_EQ(t.gc->skillname, std::vector<std::string>{name});
      EXPECT_EQ(t.gc->skillEquipado, equips ? name : "");
      EXPECT_EQ(t.skillPanel->activeSelf(), equips);
      EXPECT_EQ(t.skillIcon->sprite, equips ? std::string("ui/") + name : "");
    };
  };
  const Case cases[] = {
      {"heath",
       [](PowerUpRig& t) {
         EXPECT_EQ(t.gc->HpMax, 8);
         EXPECT_EQ(t.gc->HpMin, 8);
       },
       "menu40", "menu36", true, "hearts"},
      {"mana",
       [](PowerUpRig& t) {
         EXPECT_FLOAT_EQ(t.gc->Mpmax, 21);
         EXPECT_FLOAT_EQ(t.gc->Mpmin, 21);
       },
       "dialogo139", "MP", true, "cristals 8"},  // 19, reported at most 8
      {"gelo", [](PowerUpRig& t) { EXPECT_EQ(t.gc->HpMax, 6); }, "menu40", "menu37", false, "serpent "},
      {"bumerangue", skill(&_GameController::bumerangue, "bumerangue", true), "menu40", "menu37", true, "boomerangcheck"},
      {"bat", skill(&_GameController::bat, "bat", false), "menu40", "menu37", true, "ratcheck"},
      {"pig", skill(&_GameController::pig, "pig", false), "menu40", "menu37", true, "pigcheck"},
      {"bomba", skill(&_GameController::bomba, "bomba", false), "menu40", "menu37", true, "bombcheck"},
      {"manivela", [](PowerUpRig& t) { EXPECT_TRUE(t.gc->quests[1]); }, "menu40", "menu37", true, "keycheck"},
  };
  for (const Case& c : cases) {
    PowerUpRig t;
    SCOPED_TRACE(c.funcao);
    PickupHeath* p = t.powerUp(c.funcao);
    p->interacao();
    EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE);
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    EXPECT_EQ(p->gameObject().parent(), nullptr) << "detached from its room";
    EXPECT_TRUE(t.pickupHud->activeSelf());
    EXPECT_EQ(t.pickupName->text, c.name);
    EXPECT_EQ(t.pickupSubtitle->text, c.subtitle);
    EXPECT_EQ(t.audio->sFX->volume(), 0.0f);
    EXPECT_EQ(t.audio->sFX2->clip(), "SoundFX13");
    c.check(t);
    t.throughHold();
    EXPECT_EQ(t.listed("pu"), c.recorded);
    EXPECT_TRUE(t.hooked(c.hook)) << c.hook;
    EXPECT_EQ(t.count("powerup"), 0);
  }
}

TEST(PowerUp, TheHeartsHookWaitsForTheHoldAndTheManaHookDoesNot) {
  {
    PowerUpRig t;
    t.gc->HpMin = t.gc->HpMax = 16;
    Mirvex::Playstation::UnlockRecorder unlocks;
    t.powerUp("heath")->interacao();
    t.seconds(kHold - 0.1);
    EXPECT_FALSE(t.hooked("hearts"));
    t.seconds(0.2);
    EXPECT_TRUE(t.hooked("hearts"));
    EXPECT_EQ(unlocks.ids(), std::vector<std::int32_t>{22}) << "(18 - 4) / 2 = 7 heart containers";
  }
  {
    PowerUpRig t;
    t.gc->Mpmin = t.gc->Mpmax = 7;
    t.powerUp("mana")->interacao();
    EXPECT_TRUE(t.hooked("cristals 6")) << "at once, with the new maximum less 2";
  }
  {
    PowerUpRig t;
    Mirvex::Playstation::UnlockRecorder unlocks;
    t.powerUp("mana")->interacao();
    EXPECT_EQ(unlocks.ids(), std::vector<std::int32_t>{30}) << "20 -> 21 gives 19 crystals: past the 8 needed";
  }
}

TEST(PowerUp, TheHoldStopsTimeForFourSecondsOfRealTimeAndHandsBack) {
  PowerUpRig t;
  t.audio->sFX2->setVolume(0.1f);
  PickupHeath* p = t.powerUp("heath");
  const eng::Ref<PickupHeath> alive(p);
  const float gameTime = eng::Time::time;
  p->interacao();
  t.seconds(1);
  p->interacao();  // the player's probe goes on asking
  EXPECT_EQ(t.gc->HpMax, 8) << "a repeated message does nothing";
  t.seconds(kHold - 1.1);
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
  EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FLOAT_EQ(eng::Time::time, gameTime) << "game time stood still";
  t.seconds(0.2);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(t.audio->sFX->volume(), kEffectVolume);
  EXPECT_FLOAT_EQ(t.audio->sFX2->volume(), kEffectVolume);
  t.frames(1);
  EXPECT_FALSE(alive) << "the pickup is gone";
}

TEST(PowerUp, AHoldCutShortStillHandsTheGameBack) {
  for (bool remove : {true, false}) {
    PowerUpRig t;
    SCOPED_TRACE(remove ? "removed" : "switched off");
    PickupHeath* p = t.powerUp("bat");
    p->interacao();
    t.seconds(1);
    if (remove) eng::destroy(&p->gameObject());
    else p->gameObject().setActive(false);
    t.frames(1);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_FLOAT_EQ(t.audio->sFX->volume(), kEffectVolume);
    EXPECT_TRUE(t.listed("pu")) << "what it gave stays given";
  }
  {
    PowerUpRig t;  // the scene ends during the hold
    t.powerUp("heath")->interacao();
    t.seconds(1);
  }
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

TEST(PowerUp, MissingPanelLabelsOrSoundSkipOnlyTheirPart) {
  PowerUpRig t;
  t.pickupCountdown->textName.resize(1);
  t.audio->SoundFX.resize(5);
  t.gc->dialogos.clear();
  PickupHeath* p = t.powerUp("mana");
  p->interacao();
  t.throughHold();
  EXPECT_EQ(t.log.count("PickupHeath: textName[1] is missing"), 1);
  EXPECT_EQ(t.log.count("text dialogos[139] is missing"), 1);
  EXPECT_EQ(t.log.count("SoundFX"), 1);
  EXPECT_FLOAT_EQ(t.gc->Mpmax, 21);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);

  t.gc->panelPickupHud.reset();
  t.powerUp("pig", "pu2")->interacao();
  t.throughHold();
  EXPECT_TRUE(t.log.contains("no panelPickupHud"));
  EXPECT_TRUE(t.gc->pig);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
}

TEST(PowerUp, AnUnknownPowerUpIsRefusedBeforeAnythingChanges) {
  PowerUpRig t;
  PickupHeath* p = t.powerUp("asas");
  p->interacao();
  p->interacao();
  EXPECT_FALSE(p->ativo);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(p->gameObject().parent(), t.room);
  EXPECT_EQ(t.log.count("unknown funcao 'asas'"), 1);
  EXPECT_TRUE(PickupHeath::knownFuncao("manivela"));
}

TEST(PowerUp, ThePanelStaysThreeSecondsAfterTheFirstAndHidesSoonAfterLaterOnes) {
  PowerUpRig t;
  t.powerUp("bat", "a")->interacao();
  t.throughHold();
  t.seconds(2.9);
  EXPECT_TRUE(t.pickupHud->activeSelf());
  t.seconds(0.2);
  EXPECT_FALSE(t.pickupHud->activeSelf());

  t.powerUp("pig", "b")->interacao();
  t.seconds(kHold - 0.1);
  EXPECT_TRUE(t.pickupHud->activeSelf()) << "no physics step while time stands still";
  for (int i = 0; i < 30 && eng::Time::timeScale == 0; ++i) t.frames(1);
  ASSERT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_TRUE(t.pickupHud->activeSelf());
  t.rt.stepFrames(1, eng::Time::fixedDeltaTime * 2);
  EXPECT_FALSE(t.pickupHud->activeSelf()) << "its countdown was spent: gone within two physics steps";
}

TEST(PowerUp, ADashChargeHeldThroughTheHoldIsKeptElseDropped) {
  for (bool held : {true, false}) {
    PowerUpRig t;
    SCOPED_TRACE(held ? "attack held" : "attack not held");
    PickupHeath* p = t.powerUp("bomba");
    if (held) t.press(kAttackKey);
    t.frames(2);
    EXPECT_EQ(p->atacando, held);
    t.pc->dashTime = eng::Time::time + t.pc->dashTimeTotal;
    p->interacao();
    t.throughHold();
    EXPECT_EQ(t.pc->fxdash->activeSelf(), held);
    EXPECT_EQ(t.pc->dashTime > 0, held);
  }
}

TEST(PowerUp, ItsAttackSubscriptionEndsWithIt) {
  PowerUpRig t;
  PickupHeath* p = t.powerUp("bat");
  auto asset = eng::InputActionAsset::load("InputController");
  eng::InputAction* attack = asset->findAction("atacar");
  ASSERT_NE(attack, nullptr);
  const int before = attack->callbackCount();
  eng::destroy(&p->gameObject());
  t.frames(1);
  EXPECT_EQ(attack->callbackCount(), before - 2);
  t.press(kAttackKey);
  t.frames(2);
  t.release(kAttackKey);
  t.frames(2);  // nothing reaches the removed pickup
}

TEST(PowerUp, ARecordedPowerUpRemovesItselfOnAPhysicsStep) {
  PowerUpRig t;
  t.powerUp("heath", "coracao_1");
  t.gc->persist.push_back("coracao_1");
  t.rt.stepFrames(1, eng::Time::fixedDeltaTime);
  t.frames(1);
  EXPECT_EQ(t.count("powerup"), 0);
}

TEST(PowerUp, TheIceCrystalSpawnsItsObjectAndStartsTheWalk) {
  PowerUpRig t;
  t.player->addComponent<AutoMove>();
  t.player->transform().setLocalEulerAngles({0, 180, 0});
  PickupHeath* p = t.powerUp("gelo");
  p->obj = eng::Prefab::load("pickups/especial");
  p->interacao();
  ASSERT_EQ(t.gc->ObjetosTemporarios.size(), 1u);
  eng::GameObject* crystal = t.gc->ObjetosTemporarios[0].get();
  ASSERT_NE(crystal, nullptr);
  const eng::Vec3 at = crystal->transform().position();
  EXPECT_FLOAT_EQ(at.x, 125.6f);
  EXPECT_FLOAT_EQ(at.y, 20.081f);
  EXPECT_FLOAT_EQ(at.z, -1.1f);
  EXPECT_NEAR(crystal->transform().right().x, -1, 1e-4f) << "the player's rotation";
  EXPECT_TRUE(AutoMove::move);
  t.throughHold();
  EXPECT_TRUE(t.gc->persist.empty()) << "offered again after a reload";
}

// The glows belong to the player; they are started by name.
TEST(PowerUp, TheHeartAndManaStartThePlayersGlowsByName) {
  for (const char* funcao : {"heath", "mana"}) {
    PowerUpRig t;
    const char* glow = std::string(funcao) == "heath" ? "heath" : "manaadd";
    SCOPED_TRACE(glow);
    t.powerUp(funcao)->interacao();
    const eng::MethodInfo* m = t.pc->type().findMethod(glow);
    if (m && m->isRoutine) {
      EXPECT_EQ(t.pc->routineCount(glow), 1);
    } else {
      EXPECT_TRUE(t.log.contains(std::string("PlayerController has no routine '") + glow + "'"));
    }
  }
}

}  // namespace
}  // namespace pickups_test
