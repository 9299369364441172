// The freezing grabber: which touches catch, the freeze and its timeline, the layers
// it moves the player's objects to, the knock-down and the death branch, and its
// missing links.
#include <gtest/gtest.h>

#include <string>

#include "enemies/mobGeloBalao.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "player/pickups.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {
namespace {

// The catch moves the player's objects to kFrozen and the freeze moves them to kPlayerLayer. The
// parts start on kPartsLayer but do not return to it: a shield part goes 6, 7, 15.
constexpr int kFrozen = 7;
constexpr int kPlayerLayer = 15;
constexpr int kPartsLayer = 6;

constexpr const char* kGrabberController = R"({
  "parameters": [
    { "name": "ground", "type": "bool" }, { "name": "velocity", "type": "float" },
    { "name": "grabactive", "type": "bool" }, { "name": "atacar", "type": "trigger" } ],
  "states": [ { "name": "idle" }, { "name": "att_especial" } ],
  "defaultState": "idle" })";

// The rig's enemy as a grabber: its grab trigger in front, the point the player is put
// at, the lying collider (off), the two sound objects; the player with a body, a shield
// collider, a cape of two parts and other children the layers leave alone.
struct Grabber {
  // The rig comes first because everything below is a raw pointer to an object made in its
  // runtime, filled in by the constructor.
  EnemyRig t;
  eng::GameObject* grab = nullptr;
  mobGeloBalao* g = nullptr;
  eng::GameObject* point = nullptr;
  eng::GameObject* lying = nullptr;
  eng::GameObject* sounds[2] = {nullptr, nullptr};
  eng::Collider2D* playerBox = nullptr;
  // deepShield bears the same name as shieldPart but hangs one level lower, under stopdash, so the
  // layer checks tell a direct child of the player from a namesake further down.
  eng::GameObject *shieldPart = nullptr, *cape = nullptr, *capeA = nullptr, *capeB = nullptr, *other = nullptr,
                  *deepShield = nullptr;

  Grabber()
      : t([](EnemyRig& r) {
          r.anim->setController(eng::AnimatorController::fromJson(kGrabberController, "gelo_test"));
          r.dmg->MaximumLife = 20;
        }) {
    t.player->setLayer(kPlayerLayer);
    t.pc->playerRb = t.player->addComponent<eng::Rigidbody2D>();
    t.pc->playerRb->setFreezeRotation(true);
    playerBox = t.player->addComponent<eng::BoxCollider2D>();
    static_cast<eng::BoxCollider2D*>(playerBox)->setSize({0.6f, 1.4f});
    t.pc->coins = {eng::Prefab::load("pickups/moeda"), eng::Prefab::load("pickups/moeda_prata")};
    auto part = [&](const char* name, eng::GameObject* parent, int layer) {
      eng::GameObject* go = t.rt.createObject(name, parent);
      go->setLayer(layer);
      return go;
    };
    shieldPart = part("escudo_frente", t.player, kPartsLayer);
    cape = part("capa_0", t.player, kPartsLayer);
    capeA = part("capa_a", cape, kPartsLayer);
    capeB = part("capa_b", cape, kPartsLayer);
    other = part("stopdash", t.player, kPartsLayer);
    deepShield = part("escudo_frente", other, kPartsLayer);

    grab = t.rt.createObject("agarrao", t.enemy);
    // Kept inactive while the component is added and its links are filled in, so that it first
    // becomes active, at the end of the constructor, with its fields already set.
    grab->setActive(false);
    grab->transform().setLocalPosition({-0.7f, 0, 0});
    auto* box = grab->addComponent<eng::BoxCollider2D>();
    box->setTrigger(true);
    g = grab->addComponent<mobGeloBalao>();
    g->inimigoAnimation = t.anim;
    g->enyRB = t.body;
    g->FX = eng::Prefab::load("enemies/gelo_fx");
    point = t.rt.createObject("fxposition", t.enemy);
    point->transform().setLocalPosition({-0.9f, 0.1f, 0});
    g->fxposition = &point->transform();
    g->EnemyDamage = t.dmg;
    lying = t.rt.createObject("deitado", t.enemy);
    // Off means the enemy is standing. The case of a lying enemy switches this object on, and the
    // grab then refuses the catch.
    lying->setActive(false);
    g->colisordeitado = lying;
    // Order matters: index 0 is the sound switched on by the catch, index 1 the one switched on by
    // the freeze. Both are off again once the enemy has recovered.
    for (int i = 0; i < 2; ++i) {
      sounds[i] = t.rt.createObject(i == 0 ? "som_agarra" : "som_congela", t.enemy);
      sounds[i]->setActive(false);
      g->audios.emplace_back(sounds[i]);
    }
    grab->setActive(true);
    t.frames(30);  // the player settles on the floor
  }
  // Calls the trigger handler directly, without waiting for physics to find an overlap. A catch is
  // known by the "efeito" routine being under way as soon as the handler returns, so the answer
  // holds for this moment only and not after the routine has ended.
  bool catchNow() {
    g->onTriggerEnter2D(*playerBox);
    return g->routineCount("efeito") > 0;
  }
  eng::BoxCollider2D* grabBox() const { return grab->getComponent<eng::BoxCollider2D>(); }
  // The objects that change layer together: the player, its direct shield child and the two parts
  // under the cape.
  bool layersAre(int layer) const {
    return t.player->layer() == layer && shieldPart->layer() == layer && capeA->layer() == layer &&
           capeB->layer() == layer;
  }
  // The objects that must stay where they were at every stage: the cape's own root, although its
  // two parts move, the unrelated child, and the shield namesake below that child.
  bool othersUntouched() const {
    return cape->layer() == kPartsLayer && other->layer() == kPartsLayer && deepShield->layer() == kPartsLayer;
  }
};

// Each case after the first changes one field of a set-up that would be caught, so a refusal can
// be put down to that field alone. The defaults describe a living, standing, vulnerable enemy and
// a player with life left who is not blinking.
TEST(mobGeloBalao, CatchesOnlyWhenThePlayerAndItsEnemyMayBeCaught) {
  struct Case {
    const char* what;
    bool blinking = false;
    int hp = 6;
    float life = 20;
    bool lying = false, held = false, imune = false;
    GameState state = GameState::GAMEPLAY;
    const char* tag = "Player";
    bool catches = false;
  };
  const Case cases[] = {
      {.what = "free", .catches = true},
      {.what = "in a scene (the grabber takes no note of the game state)", .state = GameState::CUTSCENE,
       .catches = true},
      {.what = "blinking", .blinking = true},
      {.what = "no life", .hp = 0},
      {.what = "below no life", .hp = -2},
      {.what = "a dead enemy", .life = 0},
      {.what = "a lying enemy", .lying = true},
      {.what = "held in the player's grab", .held = true},
      {.what = "an immune enemy", .imune = true},
      {.what = "something else", .tag = "inimigo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, because a catch leaves the player stopped, on another layer and
    // with the enemy's receiver off.
    Grabber w;
    w.t.pc->invencivelAtivo = c.blinking;
    w.t.gc->HpMin = c.hp;
    w.t.dmg->life = c.life;
    w.lying->setActive(c.lying);
    w.t.dmg->grabActive = c.held;
    w.t.dmg->imune = c.imune;
    w.t.gc->CurrentState = c.state;
    w.t.player->tag = c.tag;
    EXPECT_EQ(w.catchNow(), c.catches);
    // A refused touch must leave no trace, so the receiver, the stop flag and the layer are
    // compared in both directions, not just after a catch.
    EXPECT_EQ(w.t.dmg->enabled(), !c.catches);
    EXPECT_EQ(w.t.pc->stop, c.catches);
    EXPECT_EQ(w.t.player->layer(), c.catches ? kFrozen : kPlayerLayer);
  }
}

// The timeline, counted from the catch: the freeze at 0.7 s takes the life point and puts the
// player down, the enemy recovers at 0.7 + 1.1 = 1.8 s, and the effect made at the freeze is gone
// after 0.7 + 2 = 2.7 s.
TEST(mobGeloBalao, TheCatchFreezesThePlayerThenPutsHimDownOneLifePointPoorer) {
  Grabber w;
  // Gives the player a routine to lose; without it the later count of zero would prove nothing.
  // The velocities set below serve the same end for the checks that both bodies stand still.
  w.t.pc->startRoutine("mapwait");
  ASSERT_EQ(w.t.pc->routineCount(), 1);
  w.t.pc->playerRb->setVelocity({2, 1});
  w.t.body->setVelocity({1, 0});
  ASSERT_TRUE(w.catchNow());
  const double caught = eng::Time::timeAsDouble;

  // The catch.
  EXPECT_TRUE(w.t.dmg->imune);
  EXPECT_FALSE(w.t.dmg->enabled()) << "the enemy cannot be hurt";
  EXPECT_TRUE(w.t.playerAnim->isCurrentState("sem_equipamentos"));
  EXPECT_TRUE(w.t.pc->invencivelAtivo);
  EXPECT_FALSE(w.grabBox()->enabled());
  EXPECT_EQ(w.t.body->velocity(), eng::Vec2(0, 0));
  EXPECT_TRUE(w.t.anim->isCurrentState("att_especial"));
  EXPECT_TRUE(w.t.pc->stop);
  EXPECT_EQ(w.t.pc->playerRb->velocity(), eng::Vec2(0, 0));
  EXPECT_EQ(w.t.pc->routineCount(), 0) << "everything the player ran stops";
  EXPECT_TRUE(w.layersAre(kFrozen));
  EXPECT_TRUE(w.othersUntouched());
  EXPECT_TRUE(w.sounds[0]->activeSelf());
  EXPECT_FALSE(w.sounds[1]->activeSelf());

  // The freeze, 0.7 s later.
  while (eng::Time::timeAsDouble - caught < 0.68) {
    w.t.frames(1);
    // No life may go before the freeze. The loop ends just short of 0.7 s, so the next one can
    // catch the frame in which it happens.
    ASSERT_EQ(w.t.gc->HpMin, 6);
  }
  const eng::Vec3 before = w.t.player->transform().position();
  while (w.t.gc->HpMin == 6 && eng::Time::timeAsDouble - caught < 1) w.t.frames(1);
  EXPECT_NEAR(eng::Time::timeAsDouble - caught, 0.7, 0.034);
  EXPECT_EQ(w.t.gc->HpMin, 5) << "one life point";
  EXPECT_TRUE(w.layersAre(kPlayerLayer));
  EXPECT_TRUE(w.othersUntouched());
  EXPECT_TRUE(w.sounds[1]->activeSelf());
  ASSERT_EQ(w.t.count("gelo_fx(Clone)"), 1);
  const eng::Vec3 spot = w.point->transform().position();
  EXPECT_EQ(w.t.live("gelo_fx(Clone)")->transform().position(), spot);
  const eng::Vec3 now = w.t.player->transform().position();
  EXPECT_NEAR(now.x, spot.x, 0.05f) << "put at fxposition";
  // Only the place within the plane is taken from fxposition; the player's depth stays as it was
  // before the freeze.
  EXPECT_NEAR(now.z, before.z, 1e-6f);
  // The stop flag is released at the freeze, yet the player is not free: the knock-down that
  // starts in the same step holds him through attacking and invencivelAtivo.
  EXPECT_FALSE(w.t.pc->stop);
  // The knock-down.
  EXPECT_TRUE(w.t.pc->attacking);
  EXPECT_TRUE(w.t.pc->invencivelAtivo);
  EXPECT_TRUE(w.t.playerAnim->getBool("playermorto"));
  EXPECT_TRUE(w.t.playerAnim->isCurrentState("death1"));
  EXPECT_TRUE(w.t.dmg->imune);
  EXPECT_FALSE(w.t.dmg->enabled());

  // Its enemy's recovery, 1.1 s after the freeze.
  while (!w.t.dmg->enabled() && eng::Time::timeAsDouble - caught < 2.5) {
    w.t.frames(1);
    if (!w.t.dmg->enabled()) {
      // Immunity and the disabled receiver must end together; a frame with the receiver still off
      // but the immunity gone would fail here.
      ASSERT_TRUE(w.t.dmg->imune) << "unhurtable until it recovers";
    }
  }
  EXPECT_NEAR(eng::Time::timeAsDouble - caught, 1.8, 0.05);
  EXPECT_FALSE(w.t.dmg->imune);
  EXPECT_TRUE(w.grabBox()->enabled());
  EXPECT_TRUE(w.t.anim->isCurrentState("idle"));
  EXPECT_FALSE(w.sounds[0]->activeSelf());
  EXPECT_FALSE(w.sounds[1]->activeSelf());
  // Runs on to about 1.8 + 1.3 = 3.1 s after the catch, past the effect's end at about 2.7 s.
  w.t.seconds(1.3);
  EXPECT_EQ(w.t.count("gelo_fx(Clone)"), 0) << "the freeze effect lasts 2 s";
}

// With one life point the freeze brings the life to 0, and the death sequence takes the place of
// the knock-down. Gold goes from 5 to 5 - 2 x 2 = 1, and six coins are thrown.
TEST(mobGeloBalao, ACatchAtTheLastLifePointRunsTheDeathBranch) {
  Grabber w;
  w.t.gc->HpMin = 1;
  w.t.gc->gold = 5;
  w.t.gc->level = 2;
  Scripted<int> rolls;
  // Two rolls for each of six coins, in the order they are asked for. The kinds run 0, 1, 0, 1, 0,
  // 1, which index the player's coins list and give three of each prefab; the pushes run from -50
  // to 0 in tens.
  for (int i = 0; i < 6; ++i) rolls.values.insert(rolls.values.end(), {i % 2, 10 * i - 50});  // kind, push
  w.g->randomRange = rolls.source();
  w.t.player->transform().setPosition({-1, 0.7f, -13.1f});  // the front plane
  ASSERT_TRUE(w.catchNow());
  while (w.t.gc->HpMin > 0 && eng::Time::timeAsDouble < 5) w.t.frames(1);
  const double died = eng::Time::timeAsDouble;
  EXPECT_EQ(w.t.gc->HpMin, 0);
  EXPECT_EQ(w.t.gc->gold, 1) << "2 x level taken";
  EXPECT_GT(w.t.gc->routineCount("playerdeath"), 0);
  EXPECT_EQ(w.t.count("moeda(Clone)"), 3);
  EXPECT_EQ(w.t.count("moeda_prata(Clone)"), 3);
  // Six coins at two rolls each: a further roll, or one fewer, would mean that the script no
  // longer lines up with the coins.
  EXPECT_EQ(rolls.asked.size(), 12u);
  for (const auto& go : w.t.rt.objects())
    if (go->name == "moeda(Clone)" || go->name == "moeda_prata(Clone)") {
      // The sprite may sit on the coin itself or on a child, hence the search on or below it.
      auto* sprite = pickups::onOrBelow<eng::render::SpriteRenderer>(*go);
      ASSERT_NE(sprite, nullptr);
      EXPECT_NE(sprite->sortingLayerName, "frente") << "the grabber's coins keep their layer";
    }
  EXPECT_FALSE(w.t.playerAnim->getBool("playermorto")) << "no knock-down";
  // The death sequence slows the game down: the coins go 8 s of game time later.
  w.t.player->transform().setPosition({-12, 0.7f, -1.1f});  // out of their reach
  while (eng::Time::timeAsDouble - died < 7.9) w.t.frames(1);
  // All six are still there at 7.9 s and none at 8.1 s, which pins the lifetime from both sides.
  EXPECT_EQ(w.t.count("moeda(Clone)") + w.t.count("moeda_prata(Clone)"), 6);
  while (eng::Time::timeAsDouble - died < 8.1) w.t.frames(1);
  EXPECT_EQ(w.t.count("moeda(Clone)") + w.t.count("moeda_prata(Clone)"), 0) << "the coins go after 8 s";
}

// The loss would be 2 x 2 = 4 with only 3 gold held, so the result must stop at 0 and not reach
// -1. The rolls are not scripted, as only the gold is looked at.
TEST(mobGeloBalao, TheDeathBranchLeavesNoGoldBelowZero) {
  Grabber poor;
  poor.t.gc->HpMin = 1;
  poor.t.gc->gold = 3;
  poor.t.gc->level = 2;
  ASSERT_TRUE(poor.catchNow());
  while (poor.t.gc->HpMin > 0 && eng::Time::timeAsDouble < 5) poor.t.frames(1);
  EXPECT_EQ(poor.t.gc->gold, 0);
}

TEST(mobGeloBalao, MissingLinksSkipTheirStep) {
  {
    Grabber w;
    w.g->EnemyDamage = nullptr;
    EXPECT_FALSE(w.catchNow());
    // A second try with the same link missing is refused as well but adds no second warning.
    EXPECT_FALSE(w.catchNow());
    EXPECT_EQ(w.t.log.count("missing EnemyDamage"), 1);
  }
  {
    Grabber w;
    w.g->fxposition = nullptr;
    // Keeps the catch sound and drops the freeze sound, so only index 1 is reported.
    w.g->audios.resize(1);
    w.g->inimigoAnimation = nullptr;
    w.g->enyRB = nullptr;
    const eng::Vec3 at = w.t.player->transform().position();
    ASSERT_TRUE(w.catchNow());
    // Long enough for the whole sequence, which ends at about 1.8 s, but shorter than the effect's
    // life, so finding no effect below means that none was made.
    w.t.seconds(2);
    EXPECT_EQ(w.t.gc->HpMin, 5);
    EXPECT_NEAR(w.t.player->transform().position().x, at.x, 0.05f) << "left where he was";
    EXPECT_EQ(w.t.count("gelo_fx(Clone)"), 0);
    EXPECT_EQ(w.t.log.count("missing fxposition"), 1);
    EXPECT_EQ(w.t.log.count("missing audios[1]"), 1);
    // The recovery must come even with these links gone, or the enemy would stay unhurtable.
    EXPECT_TRUE(w.t.dmg->enabled());
  }
}

}  // namespace
}  // namespace enemy_test
