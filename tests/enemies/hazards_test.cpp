// The bouncing fireball, the spawners, the bombs (the fused bomb, the falling bomb, the
// dropper and the delayed remover), the club blow and the enemy shield.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/Bullet.h"
#include "enemies/DanoSimples.h"
#include "enemies/bomba.h"
#include "enemies/bombacai.h"
#include "enemies/cabecas.h"
#include "enemies/picapau.h"
#include "enemies/porrete_up.h"
#include "enemies/projetil_espelha.h"
#include "enemies/shield.h"
#include "enemies/spawnItemOnEnambled.h"
#include "enemies/timedestroi.h"
#include "engine/scene/prefab.h"
#include "tests/enemies/enemy_rig.h"

namespace enemy_test {

// Counts how often its object is switched on.
class EnableProbe : public eng::Behaviour {
  ENG_TYPE(EnableProbe)
  int enables = 0;
  void onEnable() override { ++enables; }
};

ENG_REFLECT(EnableProbe) {}

namespace {

constexpr const char* kNoPad = "Nenhum controle de Xbox conectado!";  // what a rumble logs without a gamepad

eng::GameObject* at(EnemyRig& t, const char* name, eng::Vec3 p, eng::GameObject* parent = nullptr) {
  eng::GameObject* go = t.rt.createObject(name, parent);
  go->transform().setPosition(p);
  return go;
}

// ---------------------------------------------------------------- the fireball

projetil_espelha* fireball(bool mirrored) {
  eng::GameObject* go = eng::instantiate(*eng::Prefab::load("enemies/bola_fogo"), {0, 1, -1.1f}, eng::Quat::identity());
  if (mirrored) go->sendMessage("espelha");  // as a shooter does, before its start
  return go->getComponent<projetil_espelha>();
}

TEST(projetil_espelha, BouncesOnItsLandingsAtMostOnceASecond) {
  EnemyRig t;
  projetil_espelha* f = fireball(false);
  std::vector<double> bounces;
  bool was = false;
  for (int i = 0; i < 300; ++i) {  // 5 s
    t.frames(1);
    if (f->loop && !was) bounces.push_back(eng::Time::timeAsDouble);
    was = f->loop;
    if (i == 0) {
      EXPECT_NEAR(f->projetilRB->velocity().x, 1, 0.01f) << "pushed forwards at its start";
    }
  }
  ASSERT_GE(bounces.size(), 4u);
  for (size_t i = 1; i < bounces.size(); ++i) {
    EXPECT_GE(bounces[i] - bounces[i - 1], 1.0 - 1e-6);
    EXPECT_LT(bounces[i] - bounces[i - 1], 1.1) << "it lies on the ground until the second is over";
  }
  EXPECT_TRUE(f->projetilAnimation->isCurrentState("fireball") || f->projetilAnimation->isCurrentState("boladefogo"));
  EXPECT_GT(f->transform().position().x, 3) << "it rolls on forwards";
}

TEST(projetil_espelha, EspelhaTurnsItLeftWithASinglePush) {
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as made");
    EnemyRig t;
    projetil_espelha* f = fireball(mirrored);
    t.rt.step(0.02f);
    EXPECT_EQ(f->transform().localScale().x < 0, mirrored);
    EXPECT_FLOAT_EQ(f->speed, mirrored ? -50 : 50);
    // One push of 50 on a body of 1: 1 unit per second; a second one would make it 2 (or 0).
    EXPECT_NEAR(f->projetilRB->velocity().x, mirrored ? -1 : 1, 0.01f);
    EXPECT_EQ(t.log.count("espelhou"), mirrored ? 1 : 0);
  }
}

// ---------------------------------------------------------------- spawners

TEST(spawnItemOnEnambled, EachEnableMakesACopyThatLastsItsTime) {
  EnemyRig t;
  eng::GameObject* spot = at(t, "posicao", {2, 3, -1.1f});
  eng::GameObject* go = t.rt.createObject("lanca");
  go->setActive(false);
  go->transform().setEulerAngles({0, 0, 30});
  auto* s = go->addComponent<spawnItemOnEnambled>();
  s->projetil = eng::Prefab::load("enemies/gelo_fx");
  s->posicao = &spot->transform();
  s->TempoParaDestruir = 0.5f;
  go->setActive(true);
  ASSERT_EQ(t.count("gelo_fx(Clone)"), 1);
  eng::GameObject* copy = t.live("gelo_fx(Clone)");
  EXPECT_EQ(copy->transform().position(), eng::Vec3(2, 3, -1.1f));
  EXPECT_NEAR(copy->transform().eulerAngles().z, 30, 1e-3f) << "its own rotation";
  t.seconds(0.3);
  go->setActive(false);
  go->setActive(true);
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 2);
  t.seconds(0.3);
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 1) << "the first is gone after 0.5 s";
  t.seconds(0.3);
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 0);

  s->posicao = nullptr;
  go->setActive(false);
  go->setActive(true);
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 0);
  EXPECT_EQ(t.log.count("no posicao"), 1);
}

TEST(picapau, EachPeckThrowsACopyForOnePointTwoSeconds) {
  EnemyRig t;
  eng::GameObject* spot = at(t, "bico", {-6, 3, -1.1f});
  eng::GameObject* go = at(t, "picapau", {-6, 3, -1.1f});
  auto* p = go->addComponent<picapau>();
  p->projetil = eng::Prefab::load("enemies/bomba_cai");  // a body falling at 0.6 of gravity
  p->posicao = &spot->transform();
  EXPECT_TRUE(go->sendMessage("spawnProjetil"));
  eng::GameObject* copy = t.live("bomba_cai(Clone)");
  ASSERT_NE(copy, nullptr);
  auto* body = copy->getComponent<eng::Rigidbody2D>();
  t.rt.step(0.02f);
  // A force of 10 on a body of 1 over one 0.02 s step: 0.2 units per second.
  EXPECT_NEAR(body->velocity().x, 0.2f, 0.01f);
  EXPECT_NEAR(body->velocity().y, 0.2f - 0.6f * 9.81f * 0.02f, 0.01f);
  t.seconds(1.1);
  EXPECT_EQ(t.count("bomba_cai(Clone)"), 1);
  t.seconds(0.2);
  EXPECT_EQ(t.count("bomba_cai(Clone)"), 0);
}

// ---------------------------------------------------------------- bombs

TEST(bomba, GoesOffAfterItsFuse) {
  EnemyRig t;
  t.shake->ShakeDuration = 0.3f;
  eng::GameObject* go = at(t, "bomba", {3, 2, -1.1f});
  go->transform().setEulerAngles({0, 0, 20});
  auto* b = go->addComponent<bomba>();
  b->FXexplosion = eng::Prefab::load("enemies/gelo_fx");  // lasts as long as the bomb keeps it
  b->DamageArea = eng::Prefab::load("enemies/area_dano");
  b->time = 0.5f;
  eng::Ref<eng::GameObject> alive{go};
  t.frames(1);
  EXPECT_EQ(b->CameraShake.get(), t.shake);
  t.seconds(0.45);
  EXPECT_EQ(t.count("gelo_fx(Clone)") + t.count("area_dano(Clone)"), 0);
  EXPECT_EQ(t.log.count(kNoPad), 0);
  while (t.count("area_dano(Clone)") == 0 && eng::Time::time < 1) t.frames(1);
  EXPECT_EQ(t.log.count(kNoPad), 1) << "the rumble";
  EXPECT_FLOAT_EQ(t.shake->ShakeElapsedTime, 0.3f) << "a full shake";
  eng::GameObject* area = t.live("area_dano(Clone)");
  EXPECT_EQ(area->transform().position(), eng::Vec3(3, 2, -1.1f));
  EXPECT_NEAR(area->transform().eulerAngles().z, 20, 1e-3f);
  ASSERT_EQ(t.count("gelo_fx(Clone)"), 1);
  t.seconds(0.15);
  EXPECT_EQ(t.count("area_dano(Clone)"), 0) << "the damage area lasts 0.1 s";
  EXPECT_FALSE(alive) << "and so does the bomb";
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 1);
  t.seconds(1.9);
  EXPECT_EQ(t.count("gelo_fx(Clone)"), 0) << "the explosion 2 s";
}

TEST(bombacai, BreaksOnlyOnAWall) {
  for (int layer : {10, 1, 3, 15}) {
    SCOPED_TRACE(testing::Message() << "layer " << layer);
    EnemyRig t;
    eng::GameObject* go = at(t, "bomba_cai", {2, 4, -1.1f});
    auto* b = go->addComponent<bombacai>();
    b->fx = eng::Prefab::load("enemies/gelo_fx");
    eng::GameObject* wall = at(t, "parede", {2, 0, -1.1f});
    wall->setLayer(layer);
    auto* c = wall->addComponent<eng::BoxCollider2D>();
    eng::Ref<eng::GameObject> alive{go};
    b->onTriggerEnter2D(*c);
    b->onTriggerEnter2D(*c);
    t.frames(1);
    EXPECT_EQ(static_cast<bool>(alive), layer != 10);
    EXPECT_EQ(t.count("gelo_fx(Clone)"), layer == 10 ? 1 : 0);
    if (layer == 10) {
      EXPECT_EQ(t.live("gelo_fx(Clone)")->transform().position(), eng::Vec3(2, 4, -1.1f)) << "where the bomb was";
    }
  }
}

// A dropper holding four bombs (the last entry left empty in one case).
struct Dropper {
  EnemyRig t;
  eng::GameObject* obj = nullptr;
  cabecas* c = nullptr;
  std::vector<eng::Ref<eng::GameObject>> bombs;
  explicit Dropper(bool emptyEntry = false, bool deafBomb = false) {
    obj = t.rt.createObject("cabecas");
    obj->setActive(false);
    obj->transform().setPosition({4, 3, -1.1f});
    c = obj->addComponent<cabecas>();
    for (int i = 0; i < 4; ++i) {
      if (emptyEntry && i == 2) {
        c->bombas.emplace_back();
        bombs.emplace_back();
        continue;
      }
      eng::GameObject* b = eng::instantiate(*eng::Prefab::load("enemies/bomba_cabeca"), obj);
      b->transform().setLocalPosition({static_cast<float>(i) - 1.5f, 0, 0});
      if (deafBomb && i == 1) eng::destroy(b->getComponent<timedestroi>());
      c->bombas.emplace_back(b);
      bombs.emplace_back(b);
    }
    t.frames(1);
    obj->setActive(true);
    since = eng::Time::timeAsDouble;
  }
  double since = 0;  // when the dropper came on
};

TEST(cabecas, LetsABombGoEveryFourSecondsAndEachIsGoneFourSecondsLater) {
  Dropper d;
  for (const auto& b : d.bombs) {
    EXPECT_FALSE(b->getComponent<Bullet>()->enabled()) << "held still";
    EXPECT_TRUE(b->getComponent<DanoSimples>()->enabled()) << "and hurts by touch";
    EXPECT_EQ(b->getComponent<eng::render::SpriteRenderer>()->sortingOrder, 4);
  }
  std::vector<double> released(4, -1);
  for (int i = 0; i < 60 * 17; ++i) {
    d.t.frames(1);
    for (size_t k = 0; k < 4; ++k)
      if (released[k] < 0 && d.bombs[k] && !d.bombs[k]->parent()) released[k] = eng::Time::timeAsDouble;
    if (released[0] >= 0 && released[1] < 0) {
      eng::GameObject& b = *d.bombs[0];
      EXPECT_TRUE(b.getComponent<Bullet>()->enabled());
      EXPECT_FALSE(b.getComponent<DanoSimples>()->enabled()) << "a falling bomb hurts only with its blast";
      EXPECT_EQ(b.getComponent<eng::render::SpriteRenderer>()->sortingOrder, 10);
      EXPECT_FALSE(d.bombs[1]->getComponent<Bullet>()->enabled());
    }
  }
  // Its start comes with the next frame; each wait ends on the first frame after it.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(released[i] - d.since, 4.0 * static_cast<double>(i + 1), 0.04) << "bomb " << i;
  // Each falls (its Bullet adds a body with gravity) and is gone 4 s after it went,
  // leaving its explosion: by 17 s the first three are gone.
  EXPECT_FALSE(d.bombs[0]);
  EXPECT_FALSE(d.bombs[2]);
  ASSERT_TRUE(d.bombs[3]);
  EXPECT_LT(d.bombs[3]->transform().position().y, 3) << "it falls";
  d.t.seconds(3.2);
  EXPECT_FALSE(d.bombs[3]);
  EXPECT_EQ(d.t.log.count(eng::LogLevel::Error), 0);
}

TEST(cabecas, EmptyEntriesArePassedOverAndABombWithoutTempoIsOneErrorLine) {
  Dropper d(true, true);
  d.t.seconds(16.2);
  EXPECT_FALSE(d.bombs[0]) << "gone 4 s after it went";
  ASSERT_TRUE(d.bombs[1] && d.bombs[3]);
  EXPECT_EQ(d.bombs[1]->parent(), nullptr);
  EXPECT_EQ(d.bombs[3]->parent(), nullptr) << "the last goes at 16 s, past the empty entry";
  EXPECT_EQ(d.t.log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(d.t.log.contains("message 'tempo' has no receiver"));
  d.t.seconds(4.2);
  EXPECT_TRUE(d.bombs[1]) << "nothing removes the one that did not hear it";
  EXPECT_FALSE(d.bombs[3]);
}

// ---------------------------------------------------------------- the club and the shield

TEST(porrete_up, EachBlowRumblesAndThrowsObjUp) {
  EnemyRig t;
  eng::GameObject* crate = at(t, "obj_up", {6, 1, -1.1f});
  auto* body = crate->addComponent<eng::Rigidbody2D>();
  body->setMass(100);
  body->setGravityScale(0);
  crate->addComponent<eng::BoxCollider2D>();
  eng::GameObject* blow = t.rt.createObject("porrete");
  blow->setActive(false);
  auto* p = blow->addComponent<porrete_up>();
  blow->setActive(true);
  EXPECT_EQ(p->ObRb.get(), body);
  EXPECT_EQ(t.log.count(kNoPad), 1);
  t.rt.step(0.02f);
  EXPECT_NEAR(body->velocity().y, 6000.0f / 100 * 0.02f, 1e-3f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-6f);
  blow->setActive(false);
  blow->setActive(true);
  t.rt.step(0.02f);
  EXPECT_NEAR(body->velocity().y, 2 * 1.2f, 1e-3f) << "once per blow";
  EXPECT_EQ(t.log.count(kNoPad), 2);

  eng::destroy(crate);
  t.frames(1);
  blow->setActive(false);
  blow->setActive(true);
  EXPECT_EQ(t.log.count("no object 'obj_up'"), 1);
  EXPECT_EQ(t.log.count(kNoPad), 3) << "it still rumbles";
}

TEST(shield, TurnsOnlyThePlayersBlows) {
  struct Case {
    int layer;
    const char* parent;
    bool turns;
  };
  for (const Case& c : {Case{9, "player", true}, Case{9, "outro", false}, Case{8, "player", false}, Case{9, "", false}}) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " under '" << c.parent << "'");
    EnemyRig t;
    t.audio->sFX->setVolume(0.3f);
    eng::GameObject* go = at(t, "escudo", {0.5f, 0.6f, -1.1f}, t.enemy);
    eng::GameObject* fx = t.rt.createObject("bloqueio", go);
    auto* probe = fx->addComponent<EnableProbe>();
    auto* s = go->addComponent<shield>();
    s->hiteffect = fx;
    t.frames(1);
    eng::GameObject* holder = *c.parent ? (std::string(c.parent) == "player" ? t.player : t.rt.createObject(c.parent)) : nullptr;
    eng::GameObject* hit = t.rt.createObject("golpe", holder);
    hit->setLayer(c.layer);
    auto* box = hit->addComponent<eng::BoxCollider2D>();
    const int before = probe->enables;
    s->onTriggerEnter2D(*box);
    EXPECT_EQ(t.playerAnim->getBool("empurrado"), c.turns);
    EXPECT_EQ(t.audio->sFX->clip(), c.turns ? "SoundFX8" : "");
    EXPECT_FLOAT_EQ(t.audio->sFX->volume(), 0.3f) << "the source keeps its volume";
    EXPECT_EQ(probe->enables - before, c.turns ? 1 : 0) << "the block effect restarts";
    EXPECT_TRUE(fx->activeSelf());
  }
}

}  // namespace
}  // namespace enemy_test
