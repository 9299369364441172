// The loot dropper: how many coins, which roll gives the special drop, a life drop or
// nothing, the coins' push and lifetime, the player's plane, and missing templates.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "player/drop.h"
#include "tests/player/pickups_rig.h"

namespace pickups_test {
namespace {

// Rolls taken from a list, in order; every request is recorded.
struct ScriptedRolls {
  // Read from the front, one value per request. A test that finds this empty after dropa() knows
  // no scripted roll was left over.
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  // The returned callable captures this, so the dropper reads and records through this very
  // object; it must stay at its address for as long as the dropper may roll.
  std::function<int(int, int)> source() {
    return [this](int lo, int hi) {
      asked.emplace_back(lo, hi);
      // A non-fatal check, because ASSERT_ macros cannot be used in a function that returns a
      // value. The run then goes on with the low bound, which lies inside the half-open range.
      EXPECT_FALSE(values.empty()) << "an unscripted roll in [" << lo << ", " << hi << ")";
      if (values.empty()) return lo;
      const int v = values.front();
      values.pop_front();
      return v;
    };
  }
};

// A dropper wired by hand: two coin kinds, seven life drops, one special template and the scripted
// rolls in place of chance.
struct DropRig : PickupsRig {
  drop* dropper = nullptr;
  ScriptedRolls rolls;

  DropRig() {
    dropper = make<drop>("inimigo", {3, 1, -1.1f});
    dropper->coins = {eng::Prefab::load("pickups/moeda"), eng::Prefab::load("pickups/moeda_prata")};
    // Even indices hold comida and odd ones mana, so a life-kind roll of 2 or 4 gives food and 5
    // gives mana.
    for (int i = 0; i < 7; ++i) dropper->dropvida.push_back(eng::Prefab::load(i % 2 ? "pickups/mana" : "pickups/comida"));
    dropper->dropespecial = eng::Prefab::load("pickups/especial");
    eng::GameObject* at = rt.createObject("saida", &dropper->gameObject());
    // The child sits 0.8 above a dropper at y 1, which is where the 1.8 checked in the push test
    // comes from.
    at->transform().setLocalPosition({0, 0.8f, 0});
    dropper->dropposition = &at->transform();
    dropper->randomRange = rolls.source();
    frames(1);
  }
  // Instances carry the "(Clone)" suffix, so counting by these names leaves other objects out.
  int coins() const { return count("moeda(Clone)") + count("moeda_prata(Clone)"); }
  int lifeDrops() const { return count("comida(Clone)") + count("mana(Clone)"); }
  int specials() const { return count("especial(Clone)"); }
};

// The rows pin the bounds on the raw roll minus DROP: up to 1 is the special, 2 to 49 a life drop,
// 50 and above nothing. With DROP 1, a raw 2 becomes 1 (special), 3 becomes 2 (life), 50 becomes
// 49 (life) and 51 becomes 50 (none). The second row reads as count 3, then kind and push pairs
// (0, 5), (1, -7), (0, 0), then raw 60, shifted to 59.
TEST(Drop, TheLuckShiftsTheCoinCountAndTheRoll) {
  enum Outcome { kNone, kLife, kSpecial };
  struct Case {
    int maximoMoedas, luck;
    std::vector<int> rolls;  // the coin count (when asked), each coin's kind and push, the raw roll, the life kind
    int coins;
    Outcome outcome;
  };
  const Case cases[] = {
      {0, 0, {10, 0}, 0, kLife},  // no coin is even rolled for
      {3, 1, {3, 0, 5, 1, -7, 0, 0, 60}, 3, kNone},
      {0, 1, {0, 0}, 0, kSpecial},
      {0, 1, {0, 2}, 0, kSpecial},
      {0, 1, {0, 3, 4}, 0, kLife},
      {0, 1, {0, 50, 6}, 0, kLife},
      {0, 1, {0, 51}, 0, kNone},
      {0, 1, {0, 99}, 0, kNone},
      {0, 98, {0, 99}, 0, kSpecial},
      {0, 98, {0, 0}, 0, kSpecial},
  };
  for (const Case& c : cases) {
    DropRig t;
    t.gc->DROP = c.luck;
    t.dropper->maximoMoedas = c.maximoMoedas;
    t.rolls.values.assign(c.rolls.begin(), c.rolls.end());
    t.dropper->dropa();
    t.frames(1);
    SCOPED_TRACE(testing::Message() << "maximoMoedas " << c.maximoMoedas << ", DROP " << c.luck);
    EXPECT_TRUE(t.rolls.values.empty()) << "every scripted roll is used";
    EXPECT_EQ(t.coins(), c.coins);
    EXPECT_EQ(t.specials(), c.outcome == kSpecial ? 1 : 0);
    EXPECT_EQ(t.lifeDrops(), c.outcome == kLife ? 1 : 0);
    // The upper bound is exclusive: 3 + 1 asks for [0, 4), so at most 3 coins. A sum of 0 leaves
    // an empty range, and the count is not rolled.
    if (c.maximoMoedas + c.luck > 0) {
      EXPECT_EQ(t.rolls.asked.front(), std::make_pair(0, c.maximoMoedas + c.luck));
    }
  }
}

TEST(Drop, RollsAskTheRangesInTheirOrder) {
  DropRig t;
  t.gc->DROP = 1;
  t.dropper->maximoMoedas = 1;
  // Count 1, coin kind 1, push 99, raw roll 30, life kind 4. The log shows 30 - 1 = 29, the
  // shifted value rather than the raw one.
  t.rolls.values = {1, 1, 99, 30, 4};
  t.dropper->dropa();
  const std::vector<std::pair<int, int>> expected = {{0, 2}, {0, 2}, {-100, 100}, {0, 100}, {0, 7}};
  EXPECT_EQ(t.rolls.asked, expected);
  EXPECT_TRUE(t.log.contains("chance de drop: 29"));
}

TEST(Drop, EachCoinIsPushedOnceAndEverythingGoesAfterEightSeconds) {
  DropRig t;
  t.gc->DROP = 0;
  t.dropper->maximoMoedas = 3;
  t.rolls.values = {2, 0, -100, 1, 99, 0, 5};
  t.dropper->dropa();
  std::vector<eng::Rigidbody2D*> bodies;
  // The order of the names fixes the indices below: bodies[0] is the coin pushed by -100,
  // bodies[1] the one pushed by 99.
  for (const char* name : {"moeda(Clone)", "moeda_prata(Clone)"}) {
    eng::GameObject* coin = t.rt.find(name);
    ASSERT_NE(coin, nullptr) << name;
    EXPECT_NEAR(coin->transform().position().x, 3, 1e-4f) << "at the drop position";
    EXPECT_NEAR(coin->transform().position().y, 1.8f, 1e-4f);
    bodies.push_back(coin->getComponent<eng::Rigidbody2D>());
  }
  // With unit mass, one step turns a force F into a velocity of F times the step, which is what
  // the next two checks compute.
  t.rt.step(eng::Time::fixedDeltaTime);  // one physics step: the force acts once
  EXPECT_NEAR(bodies[0]->velocity().x, -100 * eng::Time::fixedDeltaTime, 1e-3f);
  EXPECT_NEAR(bodies[1]->velocity().x, 99 * eng::Time::fixedDeltaTime, 1e-3f);
  const float vx = bodies[0]->velocity().x;
  t.frames(5);
  EXPECT_NEAR(bodies[0]->velocity().x, vx, 0.05f) << "no further push";
  EXPECT_EQ(t.specials(), 1);

  // Together with the steps already run this stays just short of 8 s; the further 0.3 s crosses
  // it.
  t.seconds(7.8);
  EXPECT_EQ(t.coins(), 2);
  EXPECT_EQ(t.specials(), 1);
  t.seconds(0.3);
  EXPECT_EQ(t.coins(), 0) << "gone at 8 s, collected or not";
  EXPECT_EQ(t.specials(), 0);
}

TEST(Drop, DropsAreDrawnOnThePlayersPlane) {
  struct Case {
    const char* playerLayer;
    const char* dropLayer;
  };
  for (const Case& c : {Case{"frente", "frente"}, Case{"Defaut", "Defaut"}, Case{"plataforma", "Default"}}) {
    DropRig t;
    // Set before dropa(), and the drops are inspected without running a frame, so the layer has to
    // be chosen while dropping. A layer such as plataforma is not copied but gives Default.
    t.player->getComponent<eng::render::SpriteRenderer>()->sortingLayerName = c.playerLayer;
    t.gc->DROP = 0;
    t.dropper->maximoMoedas = 2;
    t.rolls.values = {1, 1, 0, 10, 2};  // one silver coin and a life drop
    t.dropper->dropa();
    SCOPED_TRACE(c.playerLayer);
    eng::GameObject* coin = t.rt.find("moeda_prata(Clone)");
    eng::GameObject* life = t.rt.find("comida(Clone)");
    ASSERT_TRUE(coin && life);
    EXPECT_EQ(coin->getComponent<eng::render::SpriteRenderer>()->sortingLayerName, c.dropLayer);
    EXPECT_EQ(life->getComponent<eng::render::SpriteRenderer>()->sortingLayerName, c.dropLayer);
  }
}

TEST(Drop, AMissingTemplateSkipsItsPieceWithOneWarning) {
  DropRig t;
  t.gc->DROP = 0;
  t.dropper->maximoMoedas = 3;
  t.dropper->coins.resize(1);
  t.dropper->dropvida.resize(3);
  // Count 2, then kind 1 with push 0, kind 0 with push 0, raw 20, life kind 5. The missing coin
  // still takes its push roll; otherwise the later values would shift by one.
  t.rolls.values = {2, 1, 0, 0, 0, 20, 5};
  t.dropper->dropa();
  t.frames(1);
  EXPECT_EQ(t.coins(), 1) << "the coin of kind 1 is skipped, the other made";
  EXPECT_EQ(t.lifeDrops(), 0);
  EXPECT_EQ(t.log.count("drop: coins[1] is missing"), 1);
  EXPECT_EQ(t.log.count("drop: dropvida[5] is missing"), 1);

  t.dropper->dropespecial.reset();
  // No coins and a raw roll of 0, which selects the special whose template was just removed.
  t.rolls.values = {0, 0};
  t.dropper->dropa();
  EXPECT_TRUE(t.log.contains("a drop template is missing"));
}

}  // namespace
}  // namespace pickups_test
