// Items: food, mana and inventory entries by class, the inventory holding the templates
// themselves and stacking on them, the delayed append, the hooks, the drop panel, the
// pickup sounds at the music volume and the removal of used-up one-time items.
#include <gtest/gtest.h>

#include <functional>

#include "player/item.h"
#include "tests/player/pickups_rig.h"

namespace pickups_test {
namespace {

// Collects items by calling interacao() directly and follows the effect into the controller's
// inventory, life and mana, the drop panel, the sound and the log. Inventory entries point at the
// template's root, so the quantity lives on the template and outlasts the pickup that raised it.
// Because a new entry is appended with a delay, tests look both immediately and a few frames
// later. The final test runs the panel's countdown on its own.
struct ItemRig : PickupsRig {
  eng::Prefab* sword = nullptr;  // an inventory entry template, one piece

  ItemRig() { sword = eng::Prefab::load("drops/espada"); }
  // Every pickup gets the sword as its template, whatever its class, so a food or mana item that
  // wrongly entered the inventory would be noticed.
  item* pickup(int classe, int idItem = 1, const char* name = "pickup") {
    auto* i = make<item>(name, {1, 0.3f, -1.1f});
    i->classe = classe;
    i->idItem = idItem;
    i->itemColetar = sword;
    i->efeito = eng::Prefab::load("pickups/vida_fx");
    frames(1);
    return i;
  }
  // Reads the quantity from the template, not from the pickup, which may already be gone.
  item* stack() const { return sword->get<item>(); }
  size_t inventory() const { return gc->itemInventory.size(); }
};

TEST(Item, EachClassTakesItsWay) {
  struct Case {
    const char* what;
    int classe;
    std::function<void(ItemRig&)> setup;
    // The first number is read right after interacao(), the second three frames later, once the
    // 0.02 s delay has passed.
    size_t inventoryAtOnce, inventoryLater;
    int quantidade;
    // Removal is first checked one frame after the call and again two frames later; a new
    // inventory entry outlives the first check because its append is still waiting.
    bool removedAtOnce, removedLater;
    // Null means that no sound may play, checked as an empty clip name.
    const char* clip;
    std::function<void(ItemRig&)> check;
  };
  const Case cases[] = {
      {"a known inventory entry stacks", 1, [](ItemRig& t) { t.gc->itemInventory.emplace_back(t.sword->root()); },
       1, 1, 2, true, true, "buttonEquip", nullptr},
      {"a new inventory entry is appended 0.02 s later", 1, nullptr, 0, 1, 1, false, true, "buttonEquip",
       [](ItemRig& t) { EXPECT_EQ(t.gc->itemInventory[0].get(), t.sword->root()) << "the template itself"; }},
      {"food at full life is still eaten", 2, nullptr, 0, 0, 1, true, true, "vida",
       [](ItemRig& t) {
         // Life starts at its limit of 6 and stays there, yet the meal is still counted and still
         // reports to its hook.
         EXPECT_EQ(t.gc->HpMin, 6);
         EXPECT_EQ(t.gc->quantidadeDeAlimentos, 1);
         EXPECT_TRUE(t.hooked("foodcount"));
       }},
      {"mana at full mana is still taken", 3, nullptr, 0, 0, 1, true, true, "vida",
       [](ItemRig& t) { EXPECT_FLOAT_EQ(t.gc->Mpmin, 20); }},
      {"any other class only shows the panel", 4, nullptr, 0, 0, 1, false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ItemRig t;
    SCOPED_TRACE(c.what);
    // Runs before the pickup is made, so an entry put in the inventory here is already known when
    // the item reacts.
    if (c.setup) c.setup(t);
    item* i = t.pickup(c.classe, 5);
    i->interacao();
    EXPECT_TRUE(i->active);
    EXPECT_TRUE(t.dropHud->activeSelf()) << "the drop panel names it";
    EXPECT_EQ(t.dropName->text, "item5");
    EXPECT_EQ(i->dropPanel.get(), t.dropCountdown);
    EXPECT_EQ(t.inventory(), c.inventoryAtOnce);
    t.frames(1);
    EXPECT_EQ(t.count("pickup"), c.removedAtOnce ? 0 : 1);
    t.frames(2);
    EXPECT_EQ(t.inventory(), c.inventoryLater);
    EXPECT_EQ(t.stack()->quantidade, c.quantidade);
    EXPECT_EQ(t.count("pickup"), c.removedLater ? 0 : 1);
    if (c.clip) {
      EXPECT_EQ(t.audio->sFX2->clip(), c.clip);
      EXPECT_FLOAT_EQ(t.audio->sFX2->volume(), kMusicVolume) << "at the music volume";
    } else {
      EXPECT_EQ(t.audio->sFX2->clip(), "");
    }
    if (c.check) c.check(t);
  }
}

TEST(Item, FoodAndManaRaiseTheirPointAndShowTheEffectOnThePlayer) {
  struct Case {
    int classe;
    double effectSeconds;
  };
  // Food shows its effect for 3 s and mana for 2 s; the checks fall 0.1 s before and 0.1 s after
  // that.
  for (const Case& c : {Case{2, 3.0}, Case{3, 2.0}}) {
    ItemRig t;
    SCOPED_TRACE(c.classe);
    // Both points start below their limits, so the single point gained is visible: 3 becomes 4 for
    // food, 12.5 becomes 13.5 for mana.
    t.gc->HpMin = 3;
    t.gc->Mpmin = 12.5f;
    t.pickup(c.classe)->interacao();
    EXPECT_EQ(t.gc->HpMin, c.classe == 2 ? 4 : 3);
    EXPECT_FLOAT_EQ(t.gc->Mpmin, c.classe == 3 ? 13.5f : 12.5f);
    eng::GameObject* fx = t.rt.find("vida_fx(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), t.player) << "it follows the player";
    t.seconds(c.effectSeconds - 0.1);
    EXPECT_EQ(t.count("vida_fx(Clone)"), 1);
    t.seconds(0.2);
    EXPECT_EQ(t.count("vida_fx(Clone)"), 0);
  }
}

TEST(Item, ItReactsOnceAndInAnyState) {
  ItemRig t;
  t.gc->CurrentState = GameState::CUTSCENE;
  // Low enough that a second helping would show as 4 instead of being hidden by the limit.
  t.gc->HpMin = 2;
  item* food = t.pickup(2);
  food->interacao();
  food->interacao();
  EXPECT_EQ(t.gc->HpMin, 3);
  EXPECT_EQ(t.gc->quantidadeDeAlimentos, 1);

  item* odd = t.pickup(4, 2, "odd");
  odd->interacao();
  // Hidden by hand, since a panel left open could not show whether the second call opened it
  // again.
  t.dropHud->setActive(false);
  odd->interacao();
  EXPECT_FALSE(t.dropHud->activeSelf()) << "an inert item never reacts again";
}

TEST(Item, TwoNewPickupsWithinTheDelayMakeOneEntryOfTwo) {
  ItemRig t;
  item* a = t.pickup(1, 1, "a");
  item* b = t.pickup(1, 1, "b");
  // The inventory is still empty when b reacts, because a's append is waiting. The check for a
  // known entry must therefore be made again at append time, or the list would hold the same
  // template twice. The outcome is one entry with quantity 1 + 1 = 2.
  a->interacao();
  t.frames(1);  // well within 0.02 s of the first
  b->interacao();
  t.frames(3);
  ASSERT_EQ(t.inventory(), 1u);
  EXPECT_EQ(t.stack()->quantidade, 2);
  EXPECT_EQ(t.count("a") + t.count("b"), 0);
  item* c = t.pickup(1, 1, "c");
  c->interacao();
  t.frames(1);
  EXPECT_EQ(t.stack()->quantidade, 3) << "later pickups stack at once";
  EXPECT_EQ(t.inventory(), 1u);
}

TEST(Item, TheHooksOfTheLanternTheIceSwordAndTheWoodenShield) {
  struct Case {
    int idItem;
    const char* id;
    std::vector<const char*> lines;
  };
  // The item number and the id string trigger hooks independently: the fourth row matches both and
  // expects two lines, the last matches neither and expects none.
  const Case cases[] = {
      {12, "x", {"fireswordcheck"}},
      {11, "x", {"icesword"}},
      {3, "dfg54dfg0dfg98ret7dfg1a987d9ft8r76t56045687", {"seeker"}},
      {12, "dfg54dfg0dfg98ret7dfg1a987d9ft8r76t56045687", {"fireswordcheck", "seeker"}},
      {3, "x", {}},
  };
  for (const Case& c : cases) {
    ItemRig t;
    SCOPED_TRACE(c.idItem);
    item* i = t.pickup(1, c.idItem);
    i->id = c.id;
    i->interacao();
    // Counting all hook lines catches an extra one that the named checks below would miss.
    EXPECT_EQ(t.log.count("salvando conquista: "), static_cast<int>(c.lines.size()));
    for (const char* line : c.lines) EXPECT_TRUE(t.hooked(line)) << line;
  }
}

TEST(Item, UsedUpOneTimeItemsVanishTogether) {
  ItemRig t;
  item* a = t.pickup(1, 1, "a");
  item* b = t.pickup(1, 1, "b");
  item* free = t.pickup(1, 1, "free");
  for (item* i : {a, b}) {
    // Both share one id and are marked persist. Collecting a records the id in the controller's
    // list, and b, never touched, removes itself on finding it there.
    i->persist = true;
    i->id = "sala_espada";
  }
  free->id = "sala_espada";  // not a one-time item: never removed by the list
  a->interacao();
  t.frames(3);
  EXPECT_EQ(t.gc->persist, std::vector<std::string>{"sala_espada"});
  EXPECT_EQ(t.count("a"), 0);
  EXPECT_EQ(t.count("b"), 0) << "its twin went on the next physics step";
  EXPECT_EQ(t.count("free"), 1);
}

TEST(Item, AMissingPanelOrNameSkipsThatPartWithOneLine) {
  ItemRig t;
  // The index lies beyond the name list, so the panel opens with an empty text instead of failing.
  t.pickup(3, 99)->interacao();
  EXPECT_TRUE(t.dropHud->activeSelf());
  EXPECT_EQ(t.dropName->text, "");
  EXPECT_EQ(t.log.count("text itensName[99] is missing"), 1);
  t.pickup(3, 99)->interacao();
  EXPECT_EQ(t.log.count("text itensName[99] is missing"), 1) << "one line per list and index";

  // Now the panel's own text field is missing rather than the name; the message has a different
  // source and is counted separately.
  t.dropCountdown->textName.clear();
  t.pickup(3, 2)->interacao();
  EXPECT_EQ(t.log.count("item: textName[0] is missing"), 1);

  // With the panel gone altogether, the item's effect and removal must still go ahead.
  t.gc->panelDropHud.reset();
  t.pickup(3, 2)->interacao();
  EXPECT_TRUE(t.log.contains("no panelDropHud"));
  EXPECT_FLOAT_EQ(t.gc->Mpmin, 20) << "the mana still counts";
  t.frames(1);
  EXPECT_EQ(t.count("pickup"), 0);

  item* lost = t.pickup(1, 1, "lost");
  // Without a template there is nothing to put in the inventory, so removing the pickup would lose
  // the item.
  lost->itemColetar.reset();
  lost->interacao();
  t.frames(3);
  EXPECT_EQ(t.inventory(), 0u);
  EXPECT_EQ(t.count("lost"), 1) << "an entry without a template stays where it is";
}

TEST(DropPanel, HidesAfterItsTimeCountedInPhysicsSteps) {
  PickupsRig t;
  t.dropHud->setActive(true);
  t.dropCountdown->dropTime = 0.5f;
  // Still 0.05 s left of the 0.5 s here; the next 0.1 s passes the end, and the remainder is held
  // at 0 rather than going negative.
  t.seconds(0.45);
  EXPECT_TRUE(t.dropHud->activeSelf());
  t.seconds(0.1);
  EXPECT_FALSE(t.dropHud->activeSelf());
  EXPECT_FLOAT_EQ(t.dropCountdown->dropTime, 0);

  t.dropHud->setActive(true);
  t.dropCountdown->dropTime = 0.5f;
  // Two seconds would exhaust the countdown four times over if it ignored the time scale.
  eng::Time::timeScale = 0;
  t.seconds(2);
  EXPECT_TRUE(t.dropHud->activeSelf()) << "stopped time holds the countdown";
  // Must be back at 1 for the countdown to resume, and so that stopped time does not carry over
  // into later tests.
  eng::Time::timeScale = 1;
  t.seconds(0.6);
  EXPECT_FALSE(t.dropHud->activeSelf());
}

}  // namespace
}  // namespace pickups_test
