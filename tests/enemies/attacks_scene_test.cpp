// The play scene's attacks room: how its attackers, spawners and hazards are wired, the
// player's objects and layers the freezing grab needs, and the zones seeing the player
// through the physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/_GameController.h"
#include "enemies/Bullet.h"
#include "enemies/DanoSimples.h"
#include "enemies/EnemyDamage.h"
#include "enemies/cabecas.h"
#include "enemies/mobAttack.h"
#include "enemies/mobGeloBalao.h"
#include "enemies/picapau.h"
#include "enemies/porrete_up.h"
#include "enemies/projetil_espelha.h"
#include "enemies/shield.h"
#include "enemies/spawnItemOnEnambled.h"
#include "enemies/timedestroi.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayerController* pc = nullptr;
  PlayScene() {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    pc = PlayerController::instance.get();
  }
  eng::GameObject* at(const std::string& path) const {
    eng::GameObject* room = rt.find("sala_ataques");
    return room ? room->findPath(path) : nullptr;
  }
  void put(eng::Vec2 p) {
    pc->transform().setPosition({p.x, p.y, pc->transform().position().z});
    pc->playerRb->setVelocity({0, 0});
  }
  void seconds(double s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
    return n;
  }
};

// A zone's or hitbox's own kinematic body keeps its contacts away from the enemy's
// damage receiver.
bool ownKinematicBody(const eng::GameObject& go) {
  auto* b = go.getComponent<eng::Rigidbody2D>();
  return b && b->isKinematic();
}

TEST(AttacksScene, ThePlayersObjectsAndTheLayersOfTheFreezingGrab) {
  PlayScene s;
  ASSERT_TRUE(s.pc);
  eng::GameObject& player = s.pc->gameObject();
  EXPECT_EQ(player.layer(), 15) << "where the grabber leaves it";
  eng::GameObject* shieldPart = player.findChild("escudo_frente");
  eng::GameObject* cape = player.findChild("capa_0");
  ASSERT_TRUE(shieldPart && cape);
  EXPECT_EQ(shieldPart->layer(), 15);
  ASSERT_FALSE(cape->children().empty());
  for (eng::GameObject* part : cape->children()) EXPECT_EQ(part->layer(), 15);
  EXPECT_EQ(s.gc->capaObj.get(), cape);

  const eng::PhysicsWorld& w = eng::PhysicsWorld::get();
  for (int j = 0; j < 32; ++j) {
    const bool stands = j == 1 || j == 3 || j == 10 || j == 22;
    EXPECT_EQ(w.layersCollide(7, j), stands) << "the frozen layer and layer " << j;
  }
  EXPECT_TRUE(w.layersCollide(15, 8)) << "the player meets enemies";
  EXPECT_TRUE(w.layersCollide(15, 17)) << "and their attacks";
  EXPECT_FALSE(w.layersCollide(17, 8)) << "attacks pass through enemies";
  EXPECT_EQ(w.settings().layerByName("EnemyAttack"), 17) << "the layer the player's shield meets";
  EXPECT_EQ(w.settings().layerByName("Player"), 15);
  EXPECT_EQ(w.settings().layerByName("PlayerFrozen"), 7);
}

TEST(AttacksScene, TheRoomsAttackersAreWired) {
  PlayScene s;
  for (const char* name : {"arqueiro", "cospe_fogo", "porreteiro"}) {
    SCOPED_TRACE(name);
    eng::GameObject* enemy = s.at(name);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->tag, "inimigo");
    EXPECT_EQ(enemy->transform().localScale().x, 1) << "faces the player coming from the left";
    eng::GameObject* zone = enemy->findChild("zona_ataque");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(ownKinematicBody(*zone));
    auto* z = zone->getComponent<mobAttack>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Obj.get(), enemy);
    EXPECT_TRUE(z->inimigoAnimation && z->enyRB && z->_GameController);
    EXPECT_TRUE(z->inimigoAnimation->hasState("ataque_mob"));
    EXPECT_NE(enemy->getComponent<EnemyDamage>(), nullptr) << "its shots need a receiver";
  }
  for (const char* name : {"arqueiro", "cospe_fogo"}) {
    SCOPED_TRACE(name);
    auto* z = s.at(std::string(name) + "/zona_ataque")->getComponent<mobAttack>();
    EXPECT_TRUE(z->Projetil && z->visaoProjetil);
  }
  EXPECT_NE(s.at("arqueiro/zona_ataque")->getComponent<mobAttack>()->Projetil->get<Bullet>(), nullptr);
  // What hurts: the arrow (turned away by the shield) and the fireball go with their hit.
  for (const char* name : {"enemies/flecha", "enemies/bola_fogo", "enemies/bomba_cai"}) {
    SCOPED_TRACE(name);
    const DanoSimples* hurt = eng::Prefab::load(name)->get<DanoSimples>();
    ASSERT_NE(hurt, nullptr);
    EXPECT_EQ(hurt->dano, 1);
    EXPECT_TRUE(hurt->destroi);
  }
  EXPECT_EQ(eng::Prefab::load("enemies/flecha")->get<DanoSimples>()->QuemSou, "flecha");
  for (const char* name : {"enemies/area_dano", "enemies/bomba_cabeca"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(eng::Prefab::load(name)->get<DanoSimples>(), nullptr);
    EXPECT_FALSE(eng::Prefab::load(name)->get<DanoSimples>()->destroi);
  }
  eng::Prefab* fireball = s.at("cospe_fogo/zona_ataque")->getComponent<mobAttack>()->Projetil.get();
  ASSERT_NE(fireball->get<projetil_espelha>(), nullptr);
  EXPECT_TRUE(fireball->get<projetil_espelha>()->projetilRB);

  eng::GameObject* blow = s.at("porreteiro/golpe");
  ASSERT_NE(blow, nullptr);
  EXPECT_FALSE(blow->activeSelf()) << "its attack clip swings it";
  EXPECT_NE(blow->getComponent<porrete_up>(), nullptr);
  ASSERT_NE(blow->getComponent<DanoSimples>(), nullptr);
  EXPECT_TRUE(blow->getComponent<DanoSimples>()->derruba) << "the club knocks the player down";
  EXPECT_TRUE(ownKinematicBody(*blow));
  eng::GameObject* thrown = s.rt.find("obj_up");
  ASSERT_NE(thrown, nullptr);
  EXPECT_NE(thrown->getComponent<eng::Rigidbody2D>(), nullptr);

  eng::GameObject* guard = s.at("escudeiro/escudo");
  ASSERT_NE(guard, nullptr);
  auto* sh = guard->getComponent<shield>();
  ASSERT_NE(sh, nullptr);
  EXPECT_TRUE(sh->hiteffect && sh->PlayerController && sh->AudioController);
  EXPECT_TRUE(ownKinematicBody(*guard));

  eng::GameObject* grabber = s.at("gelo_balao/agarrao");
  ASSERT_NE(grabber, nullptr);
  auto* g = grabber->getComponent<mobGeloBalao>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->inimigoAnimation && g->enyRB && g->FX && g->fxposition && g->EnemyDamage && g->colisordeitado);
  EXPECT_TRUE(g->_GameController && g->PlayerController);
  EXPECT_EQ(g->audios.size(), 2u);
  EXPECT_FALSE(g->colisordeitado->activeSelf());
  EXPECT_NE(grabber->getComponent<eng::BoxCollider2D>(), nullptr);
  EXPECT_TRUE(ownKinematicBody(*grabber));
  for (const char* state : {"idle", "att_especial"}) EXPECT_TRUE(g->inimigoAnimation->hasState(state)) << state;

  auto* dropper = s.at("lanca_cabecas/gatilho")->getComponent<spawnItemOnEnambled>();
  ASSERT_TRUE(dropper && dropper->projetil);
  auto* held = dropper->projetil->get<cabecas>();
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->bombas.size(), 4u);
  for (const auto& b : held->bombas) {
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->getComponent<Bullet>()->enabled());
    EXPECT_NE(b->getComponent<timedestroi>(), nullptr);
    EXPECT_NE(b->getComponent<eng::render::SpriteRenderer>(), nullptr);
  }
  EXPECT_TRUE(s.at("lanca_bomba/gatilho")->getComponent<spawnItemOnEnambled>()->projetil);
  EXPECT_TRUE(s.at("pica_pau")->getComponent<picapau>()->projetil);
  EXPECT_EQ(s.at("laje")->layer(), 10) << "where the falling bombs break";
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// Every frame event of the room's clips names an operation its object has.
TEST(AttacksScene, TheClipsCallOnlyOperationsTheirObjectsHave) {
  struct Case {
    const char* controller;
    const eng::TypeInfo& receiver;
  };
  for (const Case& c : {Case{"inimigo_ataque", EnemyDamage::staticType()}, Case{"porrete", EnemyDamage::staticType()},
                        Case{"gelo_balao", EnemyDamage::staticType()}, Case{"picapau", picapau::staticType()}}) {
    auto ctrl = eng::AnimatorController::load(c.controller);
    ASSERT_FALSE(ctrl->states.empty()) << c.controller;
    for (const auto& clip : ctrl->clips)
      for (const auto& e : clip.events) EXPECT_NE(c.receiver.findMethod(e.function), nullptr) << clip.name << ": " << e.function;
  }
}

// Through the physics step: the archer's zone sees the player and shoots at him, and
// the arrow costs him a life point; the grabber catches him once he no longer blinks.
TEST(AttacksScene, TheZonesSeeThePlayer) {
  PlayScene s;
  s.put({41.5f, 0.7f});
  eng::Ref<eng::GameObject> arrow;
  // Enabled with the scene, the zone strikes 0.4 s in; the shot follows 0.3 s later.
  for (int f = 0; f < 90 && !arrow; ++f) {
    s.seconds(kFrame);
    for (const auto& go : s.rt.objects())
      if (go->name == "flecha(Clone)" && !go->isBeingDestroyed() && !go->isTemplate()) arrow = go.get();
  }
  ASSERT_TRUE(arrow);
  EXPECT_EQ(s.gc->ObjetosTemporarios.size(), 1u);
  const float x = arrow->transform().position().x;
  s.seconds(0.1);
  ASSERT_TRUE(arrow);
  EXPECT_LT(arrow->transform().position().x, x) << "the arrow flies left, at the player";
  s.seconds(1);
  EXPECT_FALSE(arrow) << "gone with its hit";
  EXPECT_EQ(s.gc->HpMin, 5);

  s.put({-8, 0.7f});  // out of every zone until the blink is over
  for (int f = 0; f < 600 && s.pc->invencivelAtivo; ++f) s.seconds(kFrame);
  ASSERT_FALSE(s.pc->invencivelAtivo);
  s.put({75.6f, 0.7f});
  s.seconds(0.2);
  EXPECT_EQ(s.pc->gameObject().layer(), 7) << "caught";
  EXPECT_TRUE(s.pc->stop);
  s.seconds(0.7);
  EXPECT_EQ(s.pc->gameObject().layer(), 15);
  EXPECT_EQ(s.gc->HpMin, 4);
  // Put at fxposition; the knock-down clip's slide then moves him a little.
  EXPECT_NEAR(s.pc->transform().position().x, s.at("gelo_balao/fxposition")->transform().position().x, 0.3f);
}

// The enemies' room archer shoots a harmless mover arrow (it sees the player through the
// wall to the first room, and arrows fly through walls): made as it is while the archer
// faces right, told to turn ("espelha", which it answers) while it faces left.
TEST(AttacksScene, TheEnemiesRoomArcherShootsArrowsThatTurnWithIt) {
  for (const float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0 ? "the player on its left" : "the player on its right");
    PlayScene s;
    ASSERT_TRUE(rooms_test::switchOnRoom(s.rt, "sala_inimigos"));
    eng::GameObject* archer = rooms_test::sceneRoot(s.rt, "sala_inimigos")->findPath("arqueiro");
    ASSERT_NE(archer, nullptr);
    const float ax = archer->transform().position().x;
    s.put({ax + side * 1.6f, 0.8f});
    eng::Ref<eng::GameObject> arrow;
    for (int f = 0; f < 600 && !arrow; ++f) {
      s.seconds(kFrame);
      for (const auto& go : s.rt.objects())
        if (go->name == "flecha_sem_dano(Clone)" && !go->isBeingDestroyed() && !go->isTemplate()) arrow = go.get();
    }
    ASSERT_TRUE(arrow) << "it shot within 10 s";
    const float x = arrow->transform().position().x;
    s.seconds(0.1);
    ASSERT_TRUE(arrow);
    EXPECT_GT((arrow->transform().position().x - x) * side, 0.2f) << "at the player";
    EXPECT_EQ(arrow->getComponent<DanoSimples>(), nullptr);
    EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
  }
}

// The spawners: a dropper each 20 s that lets its first bomb go 4 s later, and falling
// bombs that break on the slab.
TEST(AttacksScene, TheSpawnersMakeDroppersAndFallingBombs) {
  PlayScene s;
  s.seconds(0.6);
  EXPECT_EQ(s.count("cabecas(Clone)"), 1);
  EXPECT_GE(s.count("bomba_cai(Clone)"), 1);
  s.seconds(1);  // the first bomb has fallen 6 units onto the slab
  EXPECT_GE(s.count("explosao(Clone)"), 1);
  s.seconds(3);  // it came 0.4 s in
  eng::GameObject* dropper = nullptr;
  for (const auto& go : s.rt.objects())
    if (go->name == "cabecas(Clone)" && !go->isBeingDestroyed()) dropper = go.get();
  ASSERT_NE(dropper, nullptr);
  EXPECT_EQ(dropper->getComponent<cabecas>()->bombas[0]->parent(), nullptr) << "let go 4 s after it came";
  EXPECT_NE(dropper->getComponent<cabecas>()->bombas[1]->parent(), nullptr);
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

}  // namespace
