// The objects room of the play scene and the player's shield and grab hitbox: wired as
// the components expect, and each piece working in the real scene.
#include <gtest/gtest.h>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "player/agarrao.h"
#include "player/escudo.h"
#include "world/objects/Chest.h"
#include "world/objects/Jaula.h"
#include "world/objects/boxDamage.h"
#include "world/objects/luminarias.h"
#include "world/objects/pickup.h"
#include "world/objects/stoneCapacete.h"

namespace {

// Loads the real "game" scene and checks that the player's shield and grab hitbox and the objects
// of sala_objetos are set up as their components need, then plays some of them. Each test builds
// its own PlayScene, which loads the scene, runs two frames and only then looks up the game
// controller and the player. The first and third tests read the wiring without playing anything.
// The others play animation clips or script a key press and step time, at sixty frames a second,
// to see colliders, shield points and life react.
constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene {
  eng::Runtime runtime;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  eng::GameObject* player = nullptr;
  PlayScene() {
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load is
    // recorded here and the test goes on.
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    runtime.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    player = eng::rt().find("player");
  }
  // Paths start below sala_objetos. The room has to be in the loaded scene, because the result of
  // the lookup is used at once.
  eng::GameObject* at(const char* path) const { return eng::rt().find("sala_objetos")->findPath(path); }
};

TEST(ObjectsScene, ThePlayersShieldAndGrabHitboxAreWired) {
  PlayScene s;
  ASSERT_NE(s.player, nullptr);
  eng::GameObject* shield = s.player->findChild("escudo_frente");
  ASSERT_NE(shield, nullptr);
  auto* e = shield->getComponent<escudo>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->hitFX);
  EXPECT_TRUE(e->colorFlash);
  EXPECT_GT(shield->transform().localPosition().x, 0) << "ahead of the body";
  eng::GameObject* grab = s.player->findChild("pegaNoBalao");
  ASSERT_NE(grab, nullptr);
  EXPECT_NE(grab->getComponent<agarrao>(), nullptr);
  EXPECT_EQ(grab->layer(), 9);
  // Off at rest; the grab clip switches it on for its catch window only, as the next test shows.
  EXPECT_FALSE(grab->activeSelf());
  EXPECT_EQ(s.gc->shieldPontoMin, 3);
  EXPECT_TRUE(s.gc->EscudoEqupedo);
  EXPECT_TRUE(s.gc->capacete);
}

TEST(ObjectsScene, TheStanceAndTheGrabClipSwitchTheirColliders) {
  PlayScene s;
  auto* anim = s.player->getComponent<eng::Animator>();
  eng::GameObject* shield = s.player->findChild("escudo_frente");
  eng::GameObject* grab = s.player->findChild("pegaNoBalao");
  anim->play("escudo");
  s.runtime.stepFrames(1, kFrame);
  EXPECT_TRUE(shield->activeSelf());
  // Leaving the stance has to switch the shield off again within one frame, without any call on
  // the shield itself.
  anim->play("idle");
  s.runtime.stepFrames(1, kFrame);
  EXPECT_FALSE(shield->activeSelf());
  anim->play("grab");
  s.runtime.stepFrames(6, kFrame);  // 0.1 s: inside the catch window
  EXPECT_TRUE(grab->activeSelf());
  s.runtime.stepFrames(18, kFrame);  // 0.4 s: past it
  EXPECT_FALSE(grab->activeSelf());
}

TEST(ObjectsScene, TheRoomHoldsEveryKindOfObject) {
  PlayScene s;
  int lamps = 0, full = 0;
  for (auto* l : s.runtime.findObjectsOfType<luminarias>()) {
    // The search covers the whole runtime, so lamps elsewhere in the scene are dropped here.
    // Checking the root first also keeps a lamp without a parent from reaching the next line.
    if (l->gameObject().root()->name != "sala_objetos") continue;
    if (l->gameObject().parent()->name != "sala_objetos") continue;  // boxes' lamps below
    ++lamps;
    // Counted instead of checked per lamp, because exactly one of the three has to drop full.
    full += l->dropFull ? 1 : 0;
    EXPECT_TRUE(l->destroiComSoco);
    EXPECT_GE(l->itemDrop.size(), 6u);
  }
  EXPECT_EQ(lamps, 3);
  EXPECT_EQ(full, 1);

  auto* cage = s.at("jaula")->getComponent<Jaula>();
  ASSERT_NE(cage, nullptr);
  EXPECT_EQ(cage->fxposition.size(), 4u);
  EXPECT_TRUE(cage->velho);
  EXPECT_TRUE(cage->velhorun);
  EXPECT_EQ(cage->jaulaRB.size(), 2u);
  EXPECT_NE(s.at("pedra_capacete")->getComponent<stoneCapacete>(), nullptr);
  EXPECT_NE(s.at("caixote")->getComponent<boxDamage>(), nullptr);
  EXPECT_NE(s.at("bau")->getComponent<Chest>(), nullptr);
  EXPECT_NE(eng::rt().find("Balloon_0"), nullptr);
  for (const char* name : {"caixa_1", "caixa_2"}) {
    SCOPED_TRACE(name);
    eng::GameObject* box = s.at(name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag, "box");
    auto* p = box->getComponent<pickup>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->classe, 1);
    // These stop the test on an empty reference, since the lines after them read through it.
    ASSERT_TRUE(p->hitColisor);
    EXPECT_EQ(p->hitColisor->tag, "knock");
    ASSERT_TRUE(p->luminarias);
    EXPECT_FALSE(p->luminarias->destroiComSoco) << "the box's lamp breaks only by message";
  }
  // The archer's arrows fly on the enemies' attack layer.
  eng::Prefab* arrow = eng::Prefab::load("enemies/flecha");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->root()->layer(), 17);
}

TEST(ObjectsScene, TheArchersArrowsMeetTheRaisedShieldAndCostPointsNoLife) {
  PlayScene s;
  eng::ScriptedInput script;
  script.attach();
  s.gc->CurrentState = GameState::GAMEPLAY;
  s.player->transform().setPosition({114.2f, 0.75f, -1.1f});  // close in front of the archer
  // 70 frames are about 1.17 s, past the one second after which the shield's points are set;
  // reading them earlier could give another value than 3.
  s.runtime.stepFrames(70, kFrame);  // on the floor, the shield's points applied after 1 s
  const int life = s.gc->HpMin;
  ASSERT_EQ(s.gc->shieldPontoMin, 3);
  // Scheduled for the coming frame, with no release in the script; the shield is still expected to
  // be up at the end.
  script.press(eng::Time::frameCount + 1, "<Keyboard>/upArrow");
  int blocked = 0;
  // Allows six seconds for two arrows and stops at the second. Points falling from 3 to 1 give
  // blocked = 2, so the shield still has a point left when life is compared.
  for (int i = 0; i < 360 && blocked < 2; ++i) {
    s.runtime.stepFrames(1, kFrame);
    blocked = 3 - s.gc->shieldPontoMin;
  }
  EXPECT_EQ(blocked, 2);
  EXPECT_EQ(s.gc->HpMin, life);
  EXPECT_TRUE(s.player->findChild("escudo_frente")->activeSelf());
}

}  // namespace
