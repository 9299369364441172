// Lamps, cages, helmet stones, breakable boxes and chests, each driven through its
// contact entry and messages in a small room.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/AchievementController.h"
#include "tests/world/objects/objects_rig.h"
#include "world/objects/Chest.h"
#include "world/objects/Jaula.h"
#include "world/objects/boxDamage.h"
#include "world/objects/luminarias.h"
#include "world/objects/stoneCapacete.h"
#include "world/objects/velho_run.h"

// Messages find their target by these registered names, so the strings must match what the objects
// send. The probe then counts the calls it receives. The registration sits at global scope,
// outside the namespaces.
ENG_REFLECT(objects_test::ObjectProbe) {
  r.method("dropa", &objects_test::ObjectProbe::dropa);
  r.method("mensagemDoInimigo", &objects_test::ObjectProbe::mensagemDoInimigo);
}

namespace {

using namespace objects_test;

// ---------------------------------------------------------------- lamps

struct LampRoom : ObjectsRig {
  eng::GameObject* holder = nullptr;
  eng::GameObject* lamp = nullptr;
  luminarias* l = nullptr;
  // Hands out the scripted values in order and records each requested range in asked, so a test
  // fixes the outcome and can also check which ranges were drawn from.
  Scripted<int> draws;
  Scripted<float> spreads;

  // The lamp component is added dormant, filled in, passed to configure and only then enabled, so
  // a test's changes are in place before the component goes live.
  explicit LampRoom(const std::function<void(luminarias&)>& configure = {}) {
    holder = rt.createObject("suporte");
    holder->transform().setPosition({4, 1, -1.1f});
    lamp = rt.createObject("lampada", holder);
    // The lamp ends up at (4, 1.5) in the world, the spot where hitters are placed and around
    // which the debris is measured.
    lamp->transform().setLocalPosition({0, 0.5f, 0});
    lamp->addComponent<eng::render::SpriteRenderer>()->sprite = "lamp";
    lamp->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    l = dormant<luminarias>(lamp);
    l->destroiComSoco = true;
    l->novaImagem = "lamp_broken";
    l->effectDamage = eng::Prefab::load("world/objects/faisca");
    // Two debris entries, so one break asks for two spreads and leaves two caco.
    l->dropDestroi = {eng::Prefab::load("world/objects/caco"), eng::Prefab::load("world/objects/caco")};
    // Seven entries on purpose, one more than the six the draw considers. The first especial is at
    // index 5, so a pick of 5 can be told from the earlier ones.
    for (const char* t : {"pickups/comida", "pickups/mana", "pickups/comida", "pickups/mana", "pickups/comida",
                          "pickups/especial", "pickups/especial"})
      l->itemDrop.push_back(eng::Prefab::load(t));
    l->randomRange = draws.source();
    l->randomFloat = spreads.source();
    if (configure) configure(*l);
    l->setEnabled(true);
  }
  // Scripts one break: the two debris offsets, the draw and, when it drops, the pick.
  void script(int draw, int pick = -1) {
    // One offset for each debris entry, taken before the drop is drawn.
    spreads.values.insert(spreads.values.end(), {-0.2f, 0.2f});
    draws.values.push_back(draw);
    // Without a drop there is no second draw, so a pick left in the script would never be used.
    if (pick >= 0) draws.values.push_back(pick);
  }
  int drops() const { return live("comida") + live("mana") + live("especial"); }
};

TEST(Lamp, BreaksByABlowOnTheAttackLayersOnlyAndOnlyOnce) {
  struct Case {
    const char* what;
    int layer;
    const char* name;
    bool destroiComSoco;
    bool brokenBefore;
    bool breaks;
  };
  // The rows that must not break change one condition of the first row at a time: layer, name,
  // destroiComSoco or noloop.
  const Case cases[] = {
      {"a player blow", kHitLayer, "hitSoco", true, false, true},
      {"a lamp breaker", kLampBreakerLayer, "bola", true, false, true},
      {"another layer", 11, "flecha", true, false, false},
      {"the grab hitbox", kHitLayer, "pegaNoBalao", true, false, false},
      {"a lamp that breaks only by message", kHitLayer, "hitSoco", false, false, false},
      {"a lamp already broken", kHitLayer, "hitSoco", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LampRoom room([&](luminarias& l) {
      l.destroiComSoco = c.destroiComSoco;
      l.noloop = c.brokenBefore;
    });
    // Only a breaking lamp asks for numbers; 50 is above the limit of ten, so nothing drops.
    if (c.breaks) room.script(50);
    eng::Collider2D* h = room.hitter(c.name, c.layer, {4, 1.5f, -1.1f});
    // The contact entry is called directly, so the result does not depend on the physics finding
    // the overlap.
    room.l->onTriggerEnter2D(*h);
    EXPECT_EQ(room.live("caco"), c.breaks ? 2 : 0);
    EXPECT_EQ(room.lamp->layer(), c.breaks ? kBrokenLayer : 0);
    EXPECT_EQ(room.log.contains("colidiu com luminaria"), c.breaks);
  }
}

TEST(Lamp, BreakingSwapsTheSpriteMovesToTheBrokenLayerAndGoesAfterASecond) {
  LampRoom room;
  // A separate object linked as colisao, so its removal can be seen apart from the lamp's own.
  eng::GameObject* gone = room.rt.createObject("vidro");
  room.l->colisao = gone;
  room.script(50);
  room.l->destroiluminaria();
  EXPECT_TRUE(room.l->noloop);
  EXPECT_EQ(room.lamp->getComponent<eng::render::SpriteRenderer>()->sprite, "lamp_broken");
  EXPECT_EQ(room.lamp->layer(), kBrokenLayer);
  EXPECT_EQ(room.holder->layer(), kBrokenLayer);  // the root too
  EXPECT_EQ(room.live("faisca"), 1);
  // Debris at x +- 0.2 around the lamp.
  std::vector<float> xs;
  // Prefab templates live among the runtime's objects as well, so they have to be skipped for only
  // spawned debris to be counted.
  for (const auto& go : room.rt.objects())
    if (go->name.rfind("caco", 0) == 0 && !go->isTemplate()) xs.push_back(go->transform().position().x);
  ASSERT_EQ(xs.size(), 2u);
  // The order of the runtime's objects is not what is being tested, so the positions are sorted
  // before they are compared.
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 3.8f, 1e-4f);
  EXPECT_NEAR(xs[1], 4.2f, 1e-4f);
  ASSERT_EQ(room.spreads.asked.size(), 2u);
  EXPECT_EQ(room.spreads.asked[0], std::make_pair(-0.2f, 0.2f));

  // Just short of the second: the lamp is still there while its linked object has already gone.
  room.seconds(0.9f);
  EXPECT_EQ(room.live("lampada"), 1);
  EXPECT_EQ(room.live("vidro"), 0);
  // 1.05 s in total. Only the lamp goes; its holder stays.
  room.seconds(0.15f);
  EXPECT_EQ(room.live("lampada"), 0);
  EXPECT_EQ(room.live("suporte"), 1);
}

TEST(Lamp, TheDrawDropsAtTenOrLessAndAlwaysWithDropFull) {
  struct Case {
    bool dropFull;
    int draw;
    bool drops;
  };
  // 10 and 11 sit on either side of the limit, 0 and 99 are the ends of the range, and the last
  // row shows dropFull overriding the highest draw.
  for (const Case c : {Case{false, 0, true}, Case{false, 10, true}, Case{false, 11, false},
                       Case{false, 99, false}, Case{true, 99, true}}) {
    SCOPED_TRACE(testing::Message() << "dropFull " << c.dropFull << " draw " << c.draw);
    LampRoom room([&](luminarias& l) { l.dropFull = c.dropFull; });
    room.script(c.draw, c.drops ? 5 : -1);
    room.l->destroiluminaria();
    EXPECT_EQ(room.drops(), c.drops ? 1 : 0);
    if (c.drops) {
      EXPECT_EQ(room.live("especial"), 1);  // index 5: the sixth template
      EXPECT_EQ(room.draws.asked.back(), std::make_pair(0, 6));  // only the first six count
    }
    // The upper bound is exclusive, as with the six templates picked by (0, 6). The draw gives 0
    // to 99, and 0 to 10 drop: 11 chances in 100.
    EXPECT_EQ(room.draws.asked.front(), std::make_pair(0, 100));
  }
}

TEST(Lamp, AShortDropListDrawsAmongThosePresentAndAnEmptyOneDropsNothing) {
  {
    LampRoom room([](luminarias& l) {
      l.itemDrop.resize(3);
      l.itemDrop[1] = nullptr;  // a gap: two present
      l.dropFull = true;
    });
    room.script(50, 1);
    room.l->destroiluminaria();
    // The pick counts only the entries present, two out of three, so a gap is never chosen.
    EXPECT_EQ(room.draws.asked.back(), std::make_pair(0, 2));
    EXPECT_EQ(room.live("comida"), 1);  // the third entry, the second present
    EXPECT_EQ(room.log.count("fewer than six item drops"), 1);
  }
  {
    LampRoom room([](luminarias& l) {
      l.itemDrop.clear();
      l.dropDestroi = {nullptr, eng::Prefab::load("world/objects/caco")};
      l.dropFull = true;
    });
    // The empty debris entry asks for no spread, so one value is enough for the one piece left.
    room.spreads.values = {0.1f};
    // A 3 would drop even without dropFull, so the empty list is the only reason nothing falls.
    room.draws.values = {3};
    room.l->destroiluminaria();
    EXPECT_EQ(room.drops(), 0);
    EXPECT_EQ(room.live("caco"), 1);
    EXPECT_EQ(room.log.count("an empty entry of dropDestroi"), 1);
    // Only the drop draw itself was made: with no templates there is nothing to pick from.
    EXPECT_EQ(room.draws.asked.size(), 1u);
  }
}

TEST(Lamp, ASecondMessageDoesNothing) {
  LampRoom room([](luminarias& l) { l.dropFull = true; });
  room.script(50, 0);
  // A true result shows that the message found its receiver, so the silence of the second call is
  // the lamp's own doing.
  ASSERT_TRUE(room.lamp->sendMessage("destroiluminaria"));
  room.lamp->sendMessage("destroiluminaria");  // boss 1 again, a second box
  EXPECT_EQ(room.live("caco"), 2);
  EXPECT_EQ(room.drops(), 1);
  EXPECT_EQ(room.live("faisca"), 1);
  // One draw and one pick. A second break would have asked for more, even if its pieces went
  // unnoticed.
  EXPECT_EQ(room.draws.asked.size(), 2u);
}

// ---------------------------------------------------------------- cages

struct CageRoom : ObjectsRig {
  eng::GameObject* cage = nullptr;
  Jaula* j = nullptr;
  eng::GameObject* prisoner = nullptr;
  std::vector<eng::Rigidbody*> parts;
  eng::Animator* cageAnim = nullptr;
  Scripted<int> rolls;

  explicit CageRoom(const std::function<void(Jaula&)>& configure = {}) {
    cage = rt.createObject("jaula");
    cage->transform().setPosition({6, 0.5f, -1.1f});
    auto* c = cage->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    c->setSize({1.4f, 1.6f});
    cageAnim = cage->addComponent<eng::Animator>();
    cageAnim->setController("jaula");
    j = dormant<Jaula>(cage);
    j->id = "jaula_teste";
    j->vida = 3;
    j->JaulaAnimation = cageAnim;
    j->jaulaCollider = c;
    j->FxDamage = eng::Prefab::load("world/objects/faisca");
    j->velhorun = eng::Prefab::load("world/objects/velho_run");
    // The index decides the use: 0 is the effect point for hits from the right, 1 for hits from
    // the left, 2 the prisoner's exit and 3 the origin of the coins. With the cage at x = 6 they
    // lie at 6.6, 5.4, 6.9 and 6.
    const eng::Vec3 points[] = {{0.6f, 0.2f, 0}, {-0.6f, 0.2f, 0}, {0.9f, -0.2f, 0}, {0, 0.6f, 0}};
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* p = rt.createObject("ponto" + std::to_string(i), cage);
      p->transform().setLocalPosition(points[i]);
      j->fxposition.push_back(&p->transform());
    }
    // A child of the cage, so it disappears with it; the runner is spawned separately.
    prisoner = rt.createObject("velho", cage);
    j->velho = prisoner;
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* part = rt.createObject("grade" + std::to_string(i), cage);
      auto* rb = part->addComponent<eng::Rigidbody>();
      // Kinematic parts hold still; freeing the prisoner clears the flag, and that is how the
      // tests see the bars let go.
      rb->setKinematic(true);
      parts.push_back(rb);
      j->jaulaRB.push_back(rb);
    }
    j->randomRange = rolls.source();
    if (configure) configure(*j);
    j->setEnabled(true);
    frames(1);  // start: the links by type and name
  }
  void scriptCoins() {
    // Two rolls a coin, first the kind and then the push: even coins get 0 and -100, odd ones 1
    // and 99. That makes five of each kind, with the kind tied to the direction.
    for (int i = 0; i < 10; ++i) rolls.values.insert(rolls.values.end(), {i % 2, i % 2 ? 99 : -100});
  }
  void hit(float fromX) {
    // The cage stands at x = 6, so 5 is a hit from the left and 7 one from the right.
    eng::Collider2D* h = hitter("hitSoco", kHitLayer, {fromX, 0.5f, -1.1f});
    j->onTriggerEnter2D(*h);
  }
  int coins() const { return live("moeda"); }  // both kinds
};

TEST(Cage, TheThirdHitFreesThePrisoner) {
  CageRoom room;
  room.hit(5);
  room.hit(5);
  EXPECT_FALSE(room.j->freed());
  EXPECT_EQ(room.gc->QuantidadeVelhos, 0);
  // The rolls are scripted only now because the two earlier hits spawn no coins.
  room.scriptCoins();
  room.hit(5);
  EXPECT_TRUE(room.j->freed());
  EXPECT_EQ(room.gc->QuantidadeVelhos, 1);
  // The id is listed exactly once; a cage whose id is already there removes itself when it starts.
  EXPECT_EQ(std::count(room.gc->persist.begin(), room.gc->persist.end(), "jaula_teste"), 1);
  EXPECT_FALSE(room.j->jaulaCollider->enabled());
  for (auto* part : room.parts) EXPECT_FALSE(part->isKinematic());
  EXPECT_EQ(room.coins(), 10);
  eng::GameObject* runner = room.first("velho_run");
  ASSERT_NE(runner, nullptr);
  EXPECT_NEAR(runner->transform().position().x, 6.9f, 1e-4f);  // the exit point
  EXPECT_FLOAT_EQ(runner->transform().position().z, room.player->transform().position().z);
  // The removal takes effect in this frame. The checks on the cage and its parts therefore come
  // before it, while the pointers are still valid.
  room.frames(1);
  EXPECT_EQ(room.live("jaula"), 0);
  EXPECT_EQ(room.live("velho"), 1);  // the runner only: the caged one went with the cage
}

TEST(Cage, TheSideOfTheHitPicksTheStateAndTheEffectPoint) {
  for (bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "from the left" : "from the right");
    CageRoom room;
    room.hit(fromLeft ? 5.0f : 7.0f);
    room.frames(1);
    EXPECT_TRUE(room.cageAnim->isCurrentState(fromLeft ? "jaulaD" : "JaulaE"));
    eng::GameObject* fx = room.first("faisca");
    ASSERT_NE(fx, nullptr);
    // The effect appears on the side that was struck: 6 - 0.6 for a hit from the left, 6 + 0.6 for
    // one from the right.
    EXPECT_NEAR(fx->transform().position().x, fromLeft ? 5.4f : 6.6f, 1e-4f);
    EXPECT_EQ(room.j->vida, 2);
  }
}

TEST(Cage, TwoHitsInOneStepAtTheLastLifeFreeOnePrisoner) {
  CageRoom room([](Jaula& j) { j.vida = 1; });
  room.scriptCoins();
  room.hit(5);
  room.hit(7);  // the second collider of the same physics step
  EXPECT_EQ(room.gc->QuantidadeVelhos, 1);
  EXPECT_EQ(room.gc->persist.size(), 1u);
  EXPECT_EQ(room.live("velho_run"), 1);
  EXPECT_EQ(room.coins(), 10);
  // The second hit must stop before it takes a life, or this would read -1.
  EXPECT_EQ(room.j->vida, 0);  // the freed cage took no more hits
  EXPECT_EQ(room.live("faisca"), 1);
}

TEST(Cage, TheCameraShakeIsOnAgainAfterTheFinalHit) {
  CageRoom room([](Jaula& j) { j.vida = 1; });
  room.scriptCoins();
  room.hit(5);
  EXPECT_FALSE(room.shake->enabled());  // the hit shake's first half
  // The cage is gone after this frame, so the second half of the shake must not depend on the cage
  // still being alive.
  room.frames(1);
  EXPECT_EQ(room.live("jaula"), 0);
  room.seconds(0.1f);
  EXPECT_TRUE(room.shake->enabled());
}

TEST(Cage, ASlowPrisonerFacesLeft) {
  // 2.0 is the boundary: it does not turn the prisoner, only lower speeds do.
  for (float speed : {1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(speed);
    CageRoom room([&](Jaula& j) {
      j.vida = 1;
      j.speedVelho = speed;
    });
    room.scriptCoins();
    room.hit(5);
    eng::GameObject* runner = room.first("velho_run");
    ASSERT_NE(runner, nullptr);
    EXPECT_FLOAT_EQ(runner->getComponent<velho_run>()->Speed, speed);
    EXPECT_FLOAT_EQ(runner->transform().localScale().x, speed < 2 ? -1.0f : 1.0f);
    room.seconds(0.5f);
    const float vx = runner->getComponent<eng::Rigidbody2D>()->velocity().x;
    // The velocity stays positive for the turned prisoner as well, so the flip changes only how it
    // looks and not where it runs.
    EXPECT_NEAR(vx, speed, 0.01f);
    // 0.5 + 3.6 = 4.1 s, just past its 4 s of life.
    room.seconds(3.6f);
    EXPECT_EQ(room.live("velho_run"), 0);  // 4 s after the freeing
  }
}

TEST(Cage, TenCoinsArePushedByTheRolls) {
  CageRoom room([](Jaula& j) { j.vida = 1; });
  room.scriptCoins();
  room.hit(5);
  EXPECT_EQ(room.live("moeda(Clone)"), 5);
  EXPECT_EQ(room.live("moeda_prata(Clone)"), 5);
  // Ten coins at two rolls each.
  ASSERT_EQ(room.rolls.asked.size(), 20u);
  for (size_t i = 0; i < 20; i += 2) {
    // Rolls come in pairs, so even places hold the kind and odd places the push.
    EXPECT_EQ(room.rolls.asked[i], std::make_pair(0, 2));
    EXPECT_EQ(room.rolls.asked[i + 1], std::make_pair(-100, 100));
  }
  room.frames(2);
  for (const auto& go : room.rt.objects()) {
    if (go->name.rfind("moeda", 0) != 0 || go->isTemplate()) continue;
    const float vx = go->getComponent<eng::Rigidbody2D>()->velocity().x;
    EXPECT_EQ(vx < 0, go->name == "moeda(Clone)");  // pushed by -100, the others by 99
  }
  room.seconds(8.1f);
  EXPECT_EQ(room.coins(), 0);
}

TEST(Cage, AListedCageGoesInTheFirstPhysicsStep) {
  CageRoom room;
  room.gc->persist.push_back("jaula_teste");
  // 0.021 s is slightly more than the 0.02 s physics step, so exactly one step runs.
  room.rt.stepFrames(1, 0.021f);  // one physics step
  EXPECT_EQ(room.live("jaula"), 0);
  // A cage removed because it was listed is not counted as another rescue.
  EXPECT_EQ(room.gc->QuantidadeVelhos, 0);
}

TEST(Cage, MissingPartsAreSkippedWithOneWarningEach) {
  CageRoom room([](Jaula& j) {
    j.vida = 1;
    j.fxposition.resize(2);  // no exit, no coin point
    j.velho = nullptr;
    j.jaulaRB.push_back(nullptr);
  });
  room.hit(5);
  // The cage is already freed, so this hit must neither count a prisoner nor repeat a warning.
  room.hit(5);
  EXPECT_EQ(room.gc->QuantidadeVelhos, 1);
  // Without an exit point no runner appears, yet the rescue above is still counted.
  EXPECT_EQ(room.live("velho_run"), 0);
  EXPECT_EQ(room.coins(), 0);
  EXPECT_EQ(room.log.count("fxposition[2]"), 1);
  EXPECT_EQ(room.log.count("fxposition[3]"), 1);
  EXPECT_EQ(room.log.count("the caged prisoner"), 1);
  EXPECT_EQ(room.log.count("an empty entry of jaulaRB"), 1);
}

// ---------------------------------------------------------------- helmet stones

TEST(HelmetStone, OnlyTheHelmetBreaksItAndItsIdIsListed) {
  ObjectsRig room;
  eng::GameObject* stone = room.rt.createObject("pedra");
  auto* s = stone->addComponent<stoneCapacete>();
  s->id = "pedra_teste";
  s->effectDamage = eng::Prefab::load("world/objects/faisca");
  room.frames(1);
  // A plain blow is tried first, while the list is empty, to show that it leaves no id behind.
  s->onTriggerEnter2D(*room.hitter("hitSoco", kHitLayer, {0, 0, 0}));
  EXPECT_TRUE(room.gc->persist.empty());
  eng::Collider2D* helmet = room.hitter("capaceteColisao", 6, {0, 0, 0}, "capacete");
  s->onTriggerEnter2D(*helmet);
  s->onTriggerEnter2D(*helmet);  // within its 0.1 s: appended again
  EXPECT_EQ(std::count(room.gc->persist.begin(), room.gc->persist.end(), "pedra_teste"), 2);
  EXPECT_EQ(room.live("faisca"), 2);
  room.rt.stepFrames(1, 0.021f);  // its own id is listed now: gone at the next physics step
  EXPECT_EQ(room.live("pedra"), 0);
}

TEST(HelmetStone, AListedStoneGoesInTheFirstPhysicsStep) {
  ObjectsRig room;
  room.gc->persist.push_back("pedra_teste");
  eng::GameObject* stone = room.rt.createObject("pedra");
  // The id is filled in after the component is added, so the lookup has to come later, as it does
  // in the first physics step.
  stone->addComponent<stoneCapacete>()->id = "pedra_teste";
  room.rt.stepFrames(1, 0.021f);
  EXPECT_EQ(room.live("pedra"), 0);
}

// ---------------------------------------------------------------- breakable boxes

TEST(BreakableBox, TwoKnockContactsBreakItOnce) {
  ObjectsRig room;
  eng::GameObject* box = room.rt.createObject("caixote");
  auto* b = box->addComponent<boxDamage>();
  // This probe counts the dropa the box sends to its own object; the one on the thrown box counts
  // the mensagemDoInimigo sent back to the object that struck.
  auto* own = box->addComponent<ObjectProbe>();
  eng::GameObject* thrown = room.rt.createObject("caixa");
  auto* thrower = thrown->addComponent<ObjectProbe>();
  // The hit box is a child of the thrown one, and the reply reaches the parent, not the collider's
  // own object.
  eng::GameObject* hit = room.rt.createObject("hitCaixa", thrown);
  hit->tag = "knock";
  auto* c = hit->addComponent<eng::BoxCollider2D>();

  b->onTriggerEnter2D(*room.hitter("hitSoco", kHitLayer, {0, 0, 0}, "playerHitsoco"));
  EXPECT_FALSE(b->broken());
  b->onTriggerEnter2D(*c);
  // No frame has passed, so the box still exists and must refuse the second contact by itself.
  b->onTriggerEnter2D(*c);
  EXPECT_EQ(own->dropas, 1);
  EXPECT_EQ(thrower->mensagens, 1);
  // Every contact is logged, the plain blow included, although only the first knock breaks the
  // box.
  EXPECT_EQ(room.log.count("levei dano"), 3);
  room.frames(1);
  EXPECT_EQ(room.live("caixote"), 0);
}

TEST(BreakableBox, AKnockFromThePlayerItselfIsOneErrorLine) {
  ObjectsRig room;
  eng::GameObject* box = room.rt.createObject("caixote");
  auto* b = box->addComponent<boxDamage>();
  // Parented to the player, so the reply goes there and ends as an error line naming the message,
  // while the test carries on.
  eng::GameObject* hit = room.rt.createObject("hitCaixa", room.player);
  hit->tag = "knock";
  b->onTriggerEnter2D(*hit->addComponent<eng::BoxCollider2D>());
  EXPECT_EQ(room.log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(room.log.contains("mensagemDoInimigo"));
}

// ---------------------------------------------------------------- chests

struct ChestRoom : ObjectsRig {
  eng::GameObject* chest = nullptr;
  Chest* c = nullptr;
  eng::Animator* anim = nullptr;
  ChestRoom() {
    chest = rt.createObject("bau");
    chest->transform().setPosition({2, 0, -1.1f});
    chest->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    anim = chest->addComponent<eng::Animator>();
    anim->setController("bau");
    c = chest->addComponent<Chest>();
    c->loot = eng::Prefab::load("pickups/especial");
    c->fxSword = eng::Prefab::load("world/objects/faisca");
    // One frame for the chest to start before a test sends it anything.
    frames(1);
  }
  // Null while no loot exists, so the tests use it for both presence and absence.
  eng::GameObject* loot() const { return first("especial"); }
};

TEST(ChestOpening, FacedEveryFrameItOpensOnce) {
  ChestRoom room;
  for (int i = 0; i < 150; ++i) {  // 2.5 s of the player facing it
    // Sent every frame, as facing the chest would do. The first one has to clear colisao so that
    // the rest are ignored.
    room.chest->sendMessage("interacao");
    room.frames(1);
    if (i == 2) {
      EXPECT_TRUE(room.anim->isCurrentState("open"));
    }
    if (i == 75) {  // past 1.2 s: the loot has stopped where it flew
      ASSERT_NE(room.loot(), nullptr);
      EXPECT_TRUE(room.loot()->getComponent<eng::Rigidbody2D>()->isKinematic());
      EXPECT_GT(room.loot()->transform().position().y, 0.0f);
    }
  }
  EXPECT_FALSE(room.c->colisao);
  // One line for 150 messages shows that the opening ran once.
  EXPECT_EQ(room.log.count("estou interagindo com o objeto bau"), 1);
  EXPECT_EQ(room.live("especial"), 0);  // gone at 2.2 s
}

TEST(ChestOpening, LootTimeline) {
  ChestRoom room;
  room.chest->sendMessage("interacao");
  // The checks fall on either side of each change: the loot appears between 0.65 and 0.75 s, is at
  // rest by 1.25 s and disappears between 2.15 and 2.25 s.
  room.seconds(0.65f);
  EXPECT_EQ(room.loot(), nullptr);
  room.seconds(0.1f);
  ASSERT_NE(room.loot(), nullptr);
  EXPECT_FALSE(room.loot()->getComponent<eng::Rigidbody2D>()->isKinematic());
  room.seconds(0.5f);  // 1.25 s
  ASSERT_NE(room.loot(), nullptr);
  EXPECT_TRUE(room.loot()->getComponent<eng::Rigidbody2D>()->isKinematic());
  room.seconds(0.9f);  // 2.15 s
  EXPECT_NE(room.loot(), nullptr);
  room.seconds(0.1f);
  EXPECT_EQ(room.loot(), nullptr);
}

TEST(ChestOpening, LootCollectedInFlightIsSkipped) {
  ChestRoom room;
  room.chest->sendMessage("interacao");
  // The loot is out but still in flight, since it comes to rest only at 1.2 s.
  room.seconds(0.8f);
  ASSERT_NE(room.loot(), nullptr);
  eng::destroy(room.loot());  // picked up
  room.seconds(3.0f);         // the routine goes on without it
  // The routine still has to stop the loot and remove it later. It must notice that the loot is
  // gone and run to its end.
  EXPECT_EQ(room.c->routineCount("interacao"), 0);
}

TEST(ChestOpening, ASwordHitSwitchesItsColliderOffAndOpensIt) {
  ChestRoom room;
  // A punch carries another tag and leaves the chest closed, so the tag decides and not the layer,
  // which both hitters share.
  room.c->onTriggerEnter2D(*room.hitter("hitSoco", kHitLayer, {2, 0, -1.1f}, "playerHitsoco"));
  EXPECT_TRUE(room.c->colisao);
  room.c->onTriggerEnter2D(*room.hitter("espada", kHitLayer, {2, 0, -1.1f}, "espada"));
  EXPECT_FALSE(room.c->colisao);
  // With the collider itself off, further hits no longer reach the chest.
  EXPECT_FALSE(room.chest->getComponent<eng::Collider2D>()->enabled());
  EXPECT_EQ(room.live("faisca"), 1);
  // The sword effect removes itself after about a second.
  room.seconds(1.05f);
  EXPECT_EQ(room.live("faisca"), 0);
}

}  // namespace
