// The player's combat: what an attack press does (blow, kick, box, faced object, held
// enemy, refusals), the combo chain, the super-dash charge and its release, the touch
// dash, the dash motion and its wall stop, the touch kick and the grab.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "player/stopdash.h"
#include "tests/player/player_rig.h"
#include "world/effects/aura.h"

namespace player_test {
namespace {

constexpr const char* kAttack = "<Keyboard>/h";
constexpr const char* kGrab = "<Keyboard>/y";
constexpr int kWallLayer = 10;

// What a carriable box or a faced object hears from the player.
class CarryProbe : public eng::Behaviour {
  ENG_TYPE(CarryProbe)
  int getpickups = 0;
  int fires = 0;
  int outpickups = 0;
  void getpickup() { ++getpickups; }
  void fire() { ++fires; }
  void outpickup() { ++outpickups; }
};

ENG_REFLECT(CarryProbe) {
  r.method("getpickup", &CarryProbe::getpickup);
  r.method("fire", &CarryProbe::fire);
  r.method("outpickup", &CarryProbe::outpickup);
}

struct AttackRig : PlayerRig {
  stopdash* probe = nullptr;
  eng::GameObject* fxdash = nullptr;
  auraJump* trail = nullptr;
  eng::audio::AudioSource* sfx = nullptr;

  AttackRig() {
    eng::GameObject* p = rt.createObject("stopdash", player);
    p->setLayer(kPlayerLayer);
    p->transform().setLocalPosition({0.4f, 0.1f, 0});
    auto* c = p->addComponent<eng::BoxCollider2D>();
    c->setSize({0.2f, 0.9f});
    c->setTrigger(true);
    probe = p->addComponent<stopdash>();

    fxdash = rt.createObject("fxdash", player);
    fxdash->setActive(false);
    pc->fxdash = fxdash;

    eng::GameObject* t = rt.createObject("aura", player);
    trail = t->addComponent<auraJump>();
    trail->PlayerController = pc;
    trail->playerSprite = player->getComponent<eng::render::SpriteRenderer>();

    sfx = player->addComponent<eng::audio::AudioSource>();
    pc->sFX = sfx;
    pc->audioDash = "magic";
    pc->audioEspada = "hit";
    pc->audioEspada2 = "hit2";
    pc->audioCritico = "explosion";
  }

  bool inBlow() const {
    const std::string s = anim->currentStateName();
    return s.rfind("soco_", 0) == 0 || s.rfind("espada_", 0) == 0 || s == "kick" || s == "hitgrab";
  }
  // Holds attack for about `seconds` and releases it.
  void holdAttack(double seconds) {
    press(kAttack);
    frames(1 + static_cast<int>(seconds * 60));
    release(kAttack);
    frames(1);
  }
};

struct AttackTest : testing::Test, AttackRig {};

bool hasChild(eng::GameObject* go, const std::string& name) {
  for (int i = 0; i < go->transform().childCount(); ++i)
    if (go->transform().child(i)->gameObject().name == name) return true;
  return false;
}

// ---- the attack decision ----

TEST(PlayerAttack, AttackPressDecidesBetweenBlowKickBoxFacedObjectAndRefusal) {
  struct Case {
    const char* what;
    std::function<void(AttackRig&)> setup;
    const char* state;  // the state entered, or nullptr when no move starts
  };
  const Case cases[] = {
      {"a plain press is blow 0 unarmed", [](AttackRig&) {}, "soco_0"},
      {"a weapon switches to weapon blows",
       [](AttackRig& t) { t.gc->weaponEquped = t.rt.createObject("espada"); }, "espada_0"},
      {"raised shield", [](AttackRig& t) { t.pc->escudo = true; }, nullptr},
      {"jump attack running", [](AttackRig& t) { t.anim->play("attJump"); }, nullptr},
      {"outside free play", [](AttackRig& t) { t.gc->CurrentState = GameState::CUTSCENE; }, nullptr},
      {"dash moving", [](AttackRig& t) { t.pc->dashactive = true; }, nullptr},
      {"finishing blow", [](AttackRig& t) { t.pc->finalhit = true; }, nullptr},
      {"knocked back", [](AttackRig& t) { t.pc->knockAtivo = true; }, nullptr},
      {"frozen", [](AttackRig& t) { t.pc->stop = true; }, nullptr},
      {"down on the ground with the breastplate kicks",
       [](AttackRig& t) { t.gc->peito = true; t.pc->v = -1; }, "kick"},
      {"down in water attacks instead",
       [](AttackRig& t) { t.gc->peito = true; t.pc->v = -1; t.pc->speedAgua = 0.8f; }, "soco_0"},
      {"down without the breastplate attacks", [](AttackRig& t) { t.pc->v = -1; }, "soco_0"},
      {"down in the air attacks",
       [](AttackRig& t) { t.gc->peito = true; t.pc->v = -1; t.pc->ground = false; }, "soco_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackRig t;
    t.settle();
    c.setup(t);
    t.pc->AttTouch();
    t.frames(1);
    if (c.state) {
      EXPECT_EQ(t.anim->currentStateName(), c.state);
    } else {
      EXPECT_FALSE(t.inBlow()) << t.anim->currentStateName();
    }
  }
}

TEST_F(AttackTest, FacedObjectGetsThePickupRequestInsteadOfABlow) {
  auto* faced = makeInteractable()->gameObject().addComponent<CarryProbe>();
  settle();
  ASSERT_TRUE(pc->objeto);
  press(kAttack);
  frames(2);
  EXPECT_EQ(faced->getpickups, 1);
  EXPECT_FALSE(inBlow());

  pc->attacking = true;  // mid-blow the press is spent on nothing
  pc->ataca();
  EXPECT_EQ(faced->getpickups, 1);
}

TEST_F(AttackTest, CarryingThrowsAndHoldingAnEnemyStrikesIt) {
  settle();
  eng::GameObject* box = rt.createObject("box");
  auto* carried = box->addComponent<CarryProbe>();
  pc->slotEquipado = box;
  pc->ataca();
  frames(1);
  EXPECT_EQ(carried->fires, 1);
  EXPECT_EQ(carried->outpickups, 0);
  EXPECT_FALSE(inBlow());

  pc->slotEquipado.reset();
  pc->grabActive = true;
  PlayerController::hitbalao = 3;
  pc->ataca();
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "hitgrab");
  EXPECT_EQ(anim->getInteger("combobalao"), 3);
  EXPECT_EQ(pc->combo, 0);

  // No box and no enemy: a missing receiver of the carry messages is quiet.
  frames(30);
  pc->grabActive = false;
  pc->slotEquipado = rt.createObject("plain");
  pc->ataca();
  pc->atira();
  frames(1);
  EXPECT_FALSE(inBlow());
}

// ---- the combo ----

TEST_F(AttackTest, ComboAdvancesOnlyOnLandedBlowsAndStopsAtBlowFour) {
  settle();
  press(kAttack);
  release(kAttack, 2);
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "soco_0");
  EXPECT_TRUE(pc->attacking);
  frames(10);
  EXPECT_EQ(pc->combo, 1);

  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    pc->comboAtivo = true;  // the blow before landed
    pc->ataca();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), eng::str("soco_", std::min(n, 4)));
    frames(10);
    EXPECT_EQ(pc->combo, std::min(n + 1, 4));
  }

  frames(30);  // the blow ends
  EXPECT_FALSE(pc->attacking);
  EXPECT_EQ(pc->combo, 0);
  EXPECT_FALSE(pc->comboAtivo);
  EXPECT_FLOAT_EQ(pc->dashforce, 3);
  EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AttackTest, AMissedBlowRestartsTheComboAtTheNextPress) {
  settle();
  pc->ataca();
  frames(12);
  ASSERT_EQ(pc->combo, 1);
  pc->ataca();  // nothing landed
  EXPECT_EQ(pc->combo, 0);
  EXPECT_EQ(anim->getInteger("combo"), 0);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "soco_0");
  EXPECT_LT(anim->normalizedTime(), 0.2f) << "blow 0 starts over";
}

TEST_F(AttackTest, BlowFramesPlayTheirSoundsAtTheEffectVolume) {
  const float saved = AudioController::volumeMaximoFX;
  AudioController::volumeMaximoFX = 0.6f;
  gc->weaponEquped = rt.createObject("espada");
  settle();
  pc->ataca();
  frames(6);
  EXPECT_EQ(sfx->clip(), "hit2");
  EXPECT_FLOAT_EQ(sfx->volume(), 0.6f);
  pc->somcritico();
  EXPECT_EQ(sfx->clip(), "explosion");
  AudioController::volumeMaximoFX = saved;
}

// ---- the super-dash charge ----

TEST_F(AttackTest, AFullChargeShowsItsEffectAndDashesOnRelease) {
  gc->luvas = true;
  eng::Prefab* bolt = eng::Prefab::load("player/dualjump");
  ASSERT_NE(bolt, nullptr);
  pc->raioFX = bolt;
  settle();
  const float x0 = px();
  press(kAttack);
  frames(1);
  EXPECT_NEAR(pc->dashTime, eng::Time::time + 2, 0.02);
  frames(114);  // 1.9 s
  EXPECT_FALSE(fxdash->activeSelf());
  frames(15);  // 2.15 s: the first check past the deadline has shown it
  EXPECT_TRUE(fxdash->activeSelf());
  EXPECT_FALSE(pc->attacking) << "the blow of the press ended long ago";

  release(kAttack);
  frames(2);
  EXPECT_FLOAT_EQ(pc->dashTime, 0);
  EXPECT_FALSE(fxdash->activeSelf());
  EXPECT_EQ(anim->currentStateName(), "superdash");
  EXPECT_TRUE(pc->dashactive);
  EXPECT_FLOAT_EQ(pc->dashforce, 5);
  EXPECT_EQ(sfx->clip(), "magic");
  EXPECT_FLOAT_EQ(sfx->volume(), AudioController::volumeMaximoFX * 0.5f);
  EXPECT_EQ(trail->routineCount("aura2"), 1);

  frames(30);  // past 0.5 s the lightning rides on the player
  EXPECT_TRUE(hasChild(player, "dualjump(Clone)"));
  frames(10);
  EXPECT_FALSE(pc->dashactive);
  EXPECT_EQ(trail->routineCount("aura2"), 0);
  EXPECT_NEAR(px() - x0, 5 * 0.58f, 0.2f);
  frames(60);
  EXPECT_FALSE(hasChild(player, "dualjump(Clone)"));
}

TEST(PlayerAttack, AReleaseThatMayNotDashDiscardsTheCharge) {
  struct Case {
    const char* what;
    double hold;
    std::function<void(AttackRig&)> beforeRelease;
  };
  const Case cases[] = {
      {"released before the charge completed", 1.9, [](AttackRig&) {}},
      {"in water", 2.2, [](AttackRig& t) { t.pc->speedAgua = 0.8f; }},
      {"next to a wall", 2.2, [](AttackRig& t) { t.probe->parede = true; }},
      {"during an attack", 2.2, [](AttackRig& t) { t.pc->attacking = true; }},
      {"without the gloves", 2.2, [](AttackRig& t) { t.gc->luvas = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackRig t;
    t.gc->luvas = true;
    t.settle();
    t.press(kAttack);
    t.frames(1 + static_cast<int>(c.hold * 60));
    c.beforeRelease(t);
    t.release(kAttack);
    t.frames(2);
    EXPECT_NE(t.anim->currentStateName(), "superdash");
    EXPECT_FLOAT_EQ(t.pc->dashTime, 0);
    EXPECT_FALSE(t.fxdash->activeSelf());
    EXPECT_EQ(t.pc->routineCount("delaydashpress"), 0);
  }
}

TEST_F(AttackTest, ACancelledChargeNeitherShowsAgainNorDashes) {
  gc->luvas = true;
  settle();
  press(kAttack);
  frames(1 + 132);
  ASSERT_TRUE(fxdash->activeSelf());
  // What a scene start, a hit or a lift does to a charge while attack is still held.
  pc->dashTime = 0;
  fxdash->setActive(false);
  frames(12);
  EXPECT_FALSE(fxdash->activeSelf());
  release(kAttack);
  frames(2);
  EXPECT_NE(anim->currentStateName(), "superdash");
  EXPECT_FALSE(pc->dashactive);
}

TEST_F(AttackTest, WithoutGlovesTheChargeNeverShows) {
  settle();
  holdAttack(2.3);
  EXPECT_FALSE(fxdash->activeSelf());
  EXPECT_NE(anim->currentStateName(), "superdash");
}

TEST_F(AttackTest, TouchDashGoesAtOnceButOnlyInFreePlay) {
  gc->luvas = true;
  settle();
  gc->CurrentState = GameState::CUTSCENE;
  pc->dashTime = 5;
  pc->dashMobile();
  frames(1);
  EXPECT_NE(anim->currentStateName(), "superdash");
  EXPECT_FLOAT_EQ(pc->dashTime, 0);

  gc->CurrentState = GameState::GAMEPLAY;
  pc->dashMobile();
  frames(2);  // the clip's first frame starts the motion
  EXPECT_EQ(anim->currentStateName(), "superdash");
  EXPECT_TRUE(pc->dashactive);
}

// ---- dash motion and the wall probe ----

TEST(PlayerAttack, ADashEndsAtAWallButRunsThroughABreakableOne) {
  struct Case {
    const char* tag;
    bool stops;
  };
  for (const Case c : {Case{"Untagged", true}, Case{"paredequebra", false}}) {
    SCOPED_TRACE(c.tag);
    AttackRig t;
    t.gc->luvas = true;
    eng::GameObject* wall = t.rt.createObject("wall");
    wall->tag = c.tag;
    wall->setLayer(kWallLayer);
    wall->transform().setPosition({1.5f, 0.5f, -1.1f});
    wall->addComponent<eng::BoxCollider2D>()->setSize({0.4f, 3});
    t.settle();
    t.pc->dashMobile();
    t.frames(27);  // 0.45 s into a 0.58 s dash
    EXPECT_EQ(t.probe->parede, c.stops);
    EXPECT_EQ(t.pc->dashactive, !c.stops);
    if (c.stops) {
      EXPECT_LT(t.px(), 1.5f) << "stopped short of the wall";
    }
  }
}

// A jump cuts a roll or a super dash before its closing frame: the dash ends with the
// clip, the trail stops and the avatar, once down, stays where it lands.
TEST(PlayerAttack, ADashClipLeftByAJumpEndsTheDash) {
  struct Case {
    const char* what;
    const char* state;
    int advances;  // frames of the clip run before the jump; the closing frame is later
  };
  const Case cases[] = {
      {"roll, first frame", "esquiva", 0},      {"roll, middle", "esquiva", 12},
      {"roll, last frame", "esquiva", 23},      {"super dash, first frame", "superdash", 0},
      {"super dash, middle", "superdash", 17},  {"super dash, last frame", "superdash", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttackRig t;
    t.gc->botas = true;
    t.gc->luvas = true;
    t.settle();
    if (std::string(c.state) == "esquiva") t.pc->esquiva();
    else t.pc->dashMobile();
    for (int i = 0; i < 10 && !t.anim->isCurrentState(c.state); ++i) t.frames(1);
    ASSERT_TRUE(t.anim->isCurrentState(c.state));
    t.frames(c.advances);
    ASSERT_EQ(t.pc->dashactive, c.advances > 0);
    t.pc->pula();
    t.frames(1);
    EXPECT_TRUE(t.anim->isCurrentState("Jump_up"));
    EXPECT_FALSE(t.pc->dashactive);
    EXPECT_EQ(t.trail->routineCount("aura2"), 0);
    for (int i = 0; i < 150 && !(t.pc->ground && t.anim->isCurrentState("idle")); ++i) t.frames(1);  // lands
    ASSERT_TRUE(t.pc->ground);
    const float x = t.px();
    t.frames(30);
    EXPECT_NEAR(t.px(), x, 1e-4f) << "no motion without input";
    EXPECT_FALSE(t.pc->dashactive);
    t.pc->ataca();
    t.frames(1);
    EXPECT_TRUE(t.inBlow()) << "attacks are taken again";
  }
}

TEST_F(AttackTest, AChargeIsReadyOnlyOnceItsDeadlineHasPassed) {
  gc->luvas = true;
  settle();
  pc->dashTime = static_cast<float>(eng::Time::time);  // released at the deadline itself
  pc->OnAttackCanceled({});
  EXPECT_EQ(pc->routineCount("tronco"), 0);
  EXPECT_FLOAT_EQ(pc->dashTime, 0);
  frames(30);

  pc->dashTime = static_cast<float>(eng::Time::time);
  frames(1);  // a frame past it
  pc->OnAttackCanceled({});
  EXPECT_EQ(pc->routineCount("tronco"), 1);
}

TEST_F(AttackTest, TheWallProbeDropsItsContactEveryTwoSecondsAndFindsTheWallAgain) {
  eng::GameObject* wall = rt.createObject("wall");
  wall->setLayer(kWallLayer);
  wall->transform().setPosition({0.45f, 0.5f, -1.1f});
  wall->addComponent<eng::BoxCollider2D>()->setSize({0.1f, 3});
  frames(5);
  ASSERT_TRUE(probe->parede);
  std::vector<double> drops;
  int blind = 0;
  bool seen = true;
  for (int i = 0; i < 270; ++i) {  // 4.5 s
    frames(1);
    if (seen && !probe->parede) drops.push_back(eng::Time::time);
    if (!probe->parede) ++blind;
    seen = probe->parede;
  }
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_NEAR(drops[1] - drops[0], 2.01, 0.03);
  EXPECT_LE(blind, 2 * 3) << "seen again one step after each refresh";
  EXPECT_TRUE(probe->parede);
}

TEST_F(AttackTest, TheDownKickProbeAndItsIconWorkOnlyWithTheBreastplate) {
  pc->rayDir = {0, -1, 0};
  pc->kickdowncolision = eng::LayerMask::of(8);
  eng::GameObject* icon = rt.createObject("kickdownIcon", player);
  icon->setActive(false);
  pc->kickdownIcon = icon;
  eng::GameObject* enemy = rt.createObject("enemy");
  enemy->setLayer(8);
  enemy->transform().setPosition({0.35f, 0.4f, -1.1f});
  auto* box = enemy->addComponent<eng::BoxCollider2D>();
  box->setSize({0.2f, 0.1f});
  box->setTrigger(true);
  settle();
  EXPECT_FALSE(pc->kickdown);
  EXPECT_FALSE(icon->activeSelf());

  gc->peito = true;
  frames(2);
  EXPECT_TRUE(pc->kickdown);
  EXPECT_TRUE(icon->activeSelf());
  enemy->setActive(false);
  frames(2);
  EXPECT_FALSE(icon->activeSelf());
  enemy->setActive(true);
  frames(2);
  ASSERT_TRUE(icon->activeSelf());
  gc->peito = false;  // the icon keeps what it last showed
  enemy->setActive(false);
  frames(2);
  EXPECT_TRUE(icon->activeSelf());
}

// ---- touch kick and grab ----

TEST_F(AttackTest, TouchKickNeedsOnlyGroundAndNoAttack) {
  settle();
  pc->speedAgua = 0.8f;  // neither water nor the breastplate matter
  pc->chuta();
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "kick");
  EXPECT_TRUE(pc->attacking);
  frames(30);

  pc->attacking = true;
  pc->chuta();
  frames(1);
  EXPECT_NE(anim->currentStateName(), "kick");
}

TEST(PlayerAttack, GrabNeedsTheNecklaceEmptyHandsAndFirmGround) {
  struct Case {
    const char* what;
    std::function<void(AttackRig&)> setup;
  };
  const Case refusals[] = {
      {"without the necklace", [](AttackRig& t) { t.gc->colar = false; }},
      {"in the air", [](AttackRig& t) { t.pc->ground = false; }},
      {"already holding", [](AttackRig& t) { t.pc->grabActive = true; }},
      {"carrying a box", [](AttackRig& t) { t.pc->slotEquipado = t.rt.createObject("box"); }},
      {"knocked back", [](AttackRig& t) { t.pc->knockAtivo = true; }},
      {"on a conveyor", [](AttackRig& t) { t.pc->esteira = true; }},
      {"outside free play", [](AttackRig& t) { t.gc->CurrentState = GameState::CUTSCENE; }},
      {"frozen", [](AttackRig& t) { t.pc->stop = true; }},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    AttackRig t;
    t.gc->colar = true;
    t.settle();
    c.setup(t);
    t.pc->agarrao();
    t.frames(1);
    EXPECT_NE(t.anim->currentStateName(), "grab");
  }
}

TEST_F(AttackTest, GrabStartsFromItsButtonAndIgnoresARepeatWhileRunning) {
  gc->colar = true;
  settle();
  press(kGrab);
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "grab");
  // A second request while the grab runs is dropped, so none follows this one.
  pc->agarrao();
  frames(30);
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_FALSE(pc->attacking);
}

// ---- in the play scene ----

TEST(PlayerAttackInPlayScene, BlowsAndAChargedDashWithItsTrailAndLightning) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  eng::ScriptedInput script;
  script.attach();
  rt.stepFrames(45);  // lands
  PlayerController* p = PlayerController::instance.get();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->auraJump);
  ASSERT_TRUE(_GameController::instance);
  _GameController::instance->luvas = true;  // the scene starts without the gloves
  const float x0 = p->transform().position().x;

  script.press(eng::Time::frameCount + 1, kAttack);
  rt.stepFrames(3);
  EXPECT_EQ(p->playeranimation->currentStateName(), "soco_0");
  EXPECT_TRUE(p->attacking);
  rt.stepFrames(130);  // 2.2 s held
  EXPECT_TRUE(p->fxdash->activeSelf());
  script.release(eng::Time::frameCount + 1, kAttack);
  rt.stepFrames(35);
  EXPECT_EQ(p->playeranimation->currentStateName(), "superdash");
  EXPECT_NE(rt.find("DashShadown"), nullptr) << "the dash trail";
  EXPECT_TRUE(hasChild(&p->gameObject(), "raio(Clone)"));
  rt.stepFrames(30);
  EXPECT_FALSE(p->dashactive);
  EXPECT_GT(p->transform().position().x - x0, 2.0f);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace player_test
