// The pickups of the play scene's first room: how they are placed, the walk of the
// example input file through them, and the room's loot dropper.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics3d.h"
#include "engine/scene/scene_manager.h"
#include "player/PickupHeath.h"
#include "player/PlayerController.h"
#include "player/drop.h"
#include "player/dropPanel.h"
#include "player/fxcoin.h"
#include "player/item.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayScene() {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
  }
  bool listed(const std::string& id) const {
    return std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end();
  }
};

// A child of `go` with a 3D collider the player's interaction ray can hit.
bool facedByThePlayer(const eng::GameObject& go) {
  const eng::LayerMask mask = PlayerController::instance->interacao;
  for (const eng::GameObject* child : go.children())
    if (child->getComponent<eng::BoxCollider>() && mask.contains(child->layer())) return true;
  return false;
}

TEST(PickupsScene, TheRoomsPickupsAreWired) {
  PlayScene s;
  ASSERT_NE(s.gc, nullptr);
  auto* dropHud = s.gc->panelDropHud ? s.gc->panelDropHud->getComponent<dropPanel>() : nullptr;
  auto* pickupHud = s.gc->panelPickupHud ? s.gc->panelPickupHud->getComponent<dropPanel>() : nullptr;
  ASSERT_TRUE(dropHud && pickupHud);
  EXPECT_EQ(dropHud->textName.size(), 1u);
  EXPECT_EQ(pickupHud->textName.size(), 2u);
  for (const auto& label : pickupHud->textName) EXPECT_TRUE(label);
  EXPECT_FALSE(s.gc->panelDropHud->activeSelf());
  EXPECT_FALSE(s.gc->panelPickupHud->activeSelf());
  EXPECT_EQ(s.gc->skillIcon.size(), 4u);

  int coins = 0;
  for (eng::GameObject* c : s.rt.findAllWithTag("coin")) {
    if (c->root()->name == "pickups") ++coins;  // the first room's; the skills room has gems
    EXPECT_TRUE(c->getComponent<eng::Rigidbody2D>()) << c->name;
    auto* trigger = c->getComponent<eng::Collider2D>();
    EXPECT_TRUE(trigger && trigger->isTrigger()) << c->name;
    auto* coin = c->getComponent<fxcoin>();
    EXPECT_TRUE(coin && coin->valor > 0 && coin->FxDestroy) << c->name;
  }
  EXPECT_EQ(coins, 3);

  for (const char* name : {"comida", "mana", "espada"}) {
    eng::GameObject* go = s.rt.find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_TRUE(go->getComponent<item>()) << name;
    EXPECT_TRUE(facedByThePlayer(*go)) << name;
  }
  EXPECT_EQ(s.rt.find("comida")->getComponent<item>()->classe, 2);
  EXPECT_EQ(s.rt.find("mana")->getComponent<item>()->classe, 3);
  item* sword = s.rt.find("espada")->getComponent<item>();
  ASSERT_TRUE(sword->itemColetar);
  EXPECT_EQ(sword->itemColetar->resourcePath(), "drops/espada");
  EXPECT_EQ(sword->itemColetar->get<item>()->quantidade, 1);

  for (const char* name : {"bumerangue", "coracao"}) {
    eng::GameObject* go = s.rt.find(name);
    ASSERT_NE(go, nullptr) << name;
    auto* p = go->getComponent<PickupHeath>();
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(PickupHeath::knownFuncao(p->funcao));
    EXPECT_TRUE(facedByThePlayer(*go)) << name;
  }
  EXPECT_TRUE(s.rt.find("coracao")->getComponent<PickupHeath>()->fx);

  drop* dropper = s.rt.find("bau")->getComponent<drop>();
  ASSERT_NE(dropper, nullptr);
  EXPECT_EQ(dropper->coins.size(), 2u);
  EXPECT_EQ(dropper->dropvida.size(), 7u);
  EXPECT_TRUE(dropper->dropespecial && dropper->dropposition);
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

TEST(PickupsScene, TheExampleWalkCollectsEverything) {
  PlayScene s;
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/pickups_walk.txt", errors))
      << (errors.empty() ? "" : errors.front());
  script.attach();
  auto* panel = s.gc->panelPickupHud->getComponent<dropPanel>();
  ASSERT_TRUE(panel && panel->textName.size() == 2 && panel->textName[0] && panel->textName[1]);
  // The panel names the power-up taken, with the subtitle of its kind.
  auto panelReads = [&](const char* name, const char* subtitle) {
    EXPECT_EQ(panel->textName[0]->text, name);
    EXPECT_EQ(panel->textName[1]->text, subtitle);
  };
  bool heldAfterBoomerang = false, heldAfterHeart = false;
  for (int f = 3; f <= 1100; ++f) {
    s.rt.step(kFrame);
    if (s.gc->bumerangue && !heldAfterBoomerang) {
      heldAfterBoomerang = true;
      EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE) << "frame " << f;
      EXPECT_EQ(eng::Time::timeScale, 0.0f);
      EXPECT_TRUE(s.gc->panelPickupHud->activeSelf());
      panelReads("Boomerang", "New skill!");
    }
    if (s.gc->HpMax == 8 && !heldAfterHeart) {
      heldAfterHeart = true;
      EXPECT_TRUE(s.gc->panelPickupHud->activeSelf());
      panelReads("Heart of Fardun", "New power!");
    }
  }
  EXPECT_TRUE(heldAfterBoomerang);
  EXPECT_TRUE(heldAfterHeart);
  EXPECT_EQ(s.gc->gold, 25);
  EXPECT_EQ(s.gc->HpMax, 8);
  EXPECT_EQ(s.gc->HpMin, 8);
  EXPECT_FLOAT_EQ(s.gc->Mpmax, 20);
  EXPECT_EQ(s.gc->quantidadeDeAlimentos, 1);
  ASSERT_EQ(s.gc->itemInventory.size(), 1u);
  EXPECT_EQ(s.gc->itemInventory[0]->name, "espada");
  EXPECT_EQ(s.gc->skillEquipado, "bumerangue");
  EXPECT_EQ(s.gc->skillIconEquipado->sprite, "ui/bumerangue");
  EXPECT_TRUE(s.gc->panelskillicon->activeSelf());
  for (const char* id : {"sala_inicio_espada", "sala_inicio_bumerangue", "sala_inicio_coracao"})
    EXPECT_TRUE(s.listed(id)) << id;
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  for (const char* name : {"moeda_1", "moeda_2", "moeda_3", "comida", "mana", "espada", "bumerangue", "coracao"})
    EXPECT_EQ(s.rt.find(name), nullptr) << name << " was collected";
}

TEST(PickupsScene, TheRoomsDropperScattersCoinsThatLandAndGo) {
  PlayScene s;
  drop* dropper = s.rt.find("bau")->getComponent<drop>();
  std::deque<int> rolls = {3, 0, -60, 1, 0, 0, 80, 30, 0};  // three coins, then a life drop
  dropper->randomRange = [&rolls](int lo, int) {
    if (rolls.empty()) return lo;
    const int v = rolls.front();
    rolls.pop_front();
    return v;
  };
  s.gc->DROP = 1;
  s.rt.find("bau")->sendMessage("dropa");
  s.rt.stepFrames(90, kFrame);
  int landed = 0;
  for (eng::GameObject* c : s.rt.findAllWithTag("coin"))
    if (c->name.find("(Clone)") != std::string::npos && c->transform().position().y < 0.3f) ++landed;
  EXPECT_EQ(landed, 3) << "they fall and rest on the floor";
  eng::GameObject* food = s.rt.find("comida(Clone)");
  ASSERT_NE(food, nullptr);
  EXPECT_LT(food->transform().position().y, 0.35f);
  s.rt.stepFrames(7 * 60, kFrame);
  for (eng::GameObject* c : s.rt.findAllWithTag("coin")) EXPECT_EQ(c->name.find("(Clone)"), std::string::npos);
  EXPECT_EQ(s.rt.find("comida(Clone)"), nullptr);
}

}  // namespace
