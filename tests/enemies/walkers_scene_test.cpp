// The enemies' room of the play scene as its movers see it: the walkers on their
// platforms (ledges, the room's end wall), the archer with its shot, the flier's patrol
// and its zone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyDamageVoador.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/patrulha.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemyLayer = 8;
constexpr int kWallLayer = 10;

struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  explicit PlayScene(std::uint64_t seed = 7) {
    eng::Random::setSeed(seed);
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    // The first room's entry switched the enemies' room off; it is on beside it here.
    EXPECT_TRUE(rooms_test::switchOnRoom(rt, "sala_inimigos"));
  }
};

// Each walker's platform: its ends and its top.
struct Platform {
  float left, right, top;
};
const std::map<std::string, Platform> kPlatforms = {
    {"arqueiro", {13.25f, 16.25f, 0.5f}}, {"orc", {17, 24, 0.5f}}, {"orc_escudo", {28, 34.5f, 0.5f}}};

TEST(WalkersScene, TheWalkersAndTheFliersPatrolAreWired) {
  PlayScene s;
  const int playerLayer = s.rt.find("player")->layer();
  for (const auto& [name, platform] : kPlatforms) {
    SCOPED_TRACE(name);
    eng::GameObject* go = s.rt.find(name);
    ASSERT_NE(go, nullptr);
    auto* w = go->getComponent<InteligenciaArtificial>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->_GameController && w->PlayerController && w->inimigoRB && w->EnemyDamage);
    EXPECT_TRUE(w->inimigoAnimation && w->visao && w->paredePosicao && w->orc);
    EXPECT_TRUE(w->horizontalAgree || w->horizontalNoAgree);
    EXPECT_GT(w->defineORaio, 0);
    EXPECT_GT(w->VisaoDaParede, 0);
    for (const char* p : {"idanimation", "tipoataque", "atacar"}) EXPECT_TRUE(w->inimigoAnimation->hasParameter(p)) << p;
    // Every ray starts inside the walker's own box or beside it: none sees its own layer.
    for (eng::LayerMask m : {w->LayerComChao, w->LayerDoPlayer, w->layerDoTarget, w->LayerDaParede})
      EXPECT_FALSE(m.contains(kEnemyLayer));
    EXPECT_TRUE(w->LayerComChao.contains(1) && w->LayerComChao.contains(3));
    EXPECT_TRUE(w->LayerDoPlayer.contains(playerLayer) && w->layerDoTarget.contains(playerLayer));
    EXPECT_TRUE(w->LayerDaParede.contains(kWallLayer));
    EXPECT_EQ(w->mirror, go->transform().localScale().x < 0) << "mirror set: facing left";
    EXPECT_EQ(w->statusmirror, w->Velocidade < 0) << "its ledge turns read statusmirror as its way";
  }
  auto* archer = s.rt.find("arqueiro")->getComponent<InteligenciaArtificial>();
  EXPECT_TRUE(archer->SimAtiraDeLonge && archer->projetil && archer->projetilPosition);

  eng::GameObject* bat = s.rt.find("morcego");
  ASSERT_NE(bat, nullptr);
  auto* v = bat->getComponent<EnemyDamageVoador>();
  ASSERT_TRUE(v && v->patrulha);
  patrulha& p = *v->patrulha;
  EXPECT_EQ(p.ObjRoot.get(), bat);
  EXPECT_EQ(p.ObjRB.get(), bat->getComponent<eng::Rigidbody2D>());
  EXPECT_TRUE(p.soVendoPlayer && p.paredePosicao && p.inimigoAnimation);
  EXPECT_FALSE(p.naoCairDaPlataforma) << "a flier has no floor to keep to";
  EXPECT_TRUE(p.LayerDaParede.contains(kWallLayer));
  auto* zone = p.gameObject().getComponent<eng::BoxCollider2D>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->isTrigger());
  EXPECT_NE(&p.gameObject(), bat) << "the zone is no part of the flier's hurt box";
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// Thirty seconds with the player in the first room: the two walkers that walk on
// their own pace their platforms and never leave them; the first enemy, which walks
// only while it sees the player, stands; the flier waits for the player in its zone.
TEST(WalkersScene, TheWalkersPaceTheirPlatformsForThirtySeconds) {
  PlayScene s;
  struct Track {
    eng::Ref<eng::GameObject> go;
    float lowest = 1e9f, left = 1e9f, right = -1e9f;
    int reversals = 0;
    float velocity = 0;
  };
  std::map<std::string, Track> tracks;
  for (const auto& [name, platform] : kPlatforms) {
    Track& t = tracks[name];
    t.go = s.rt.find(name);
    t.velocity = t.go->getComponent<InteligenciaArtificial>()->Velocidade;
  }
  eng::GameObject* bat = s.rt.find("morcego");
  const eng::Vec3 batAt = bat->transform().position();
  for (int f = 0; f < 30 * 60; ++f) {
    s.rt.step(kFrame);
    for (auto& [name, t] : tracks) {
      const eng::Vec3 at = t.go->transform().position();
      t.lowest = std::min(t.lowest, at.y);
      t.left = std::min(t.left, at.x);
      t.right = std::max(t.right, at.x);
      const float v = t.go->getComponent<InteligenciaArtificial>()->Velocidade;
      if ((v > 0) != (t.velocity > 0)) ++t.reversals;
      t.velocity = v;
    }
  }
  for (const auto& [name, t] : tracks) {
    SCOPED_TRACE(name);
    const Platform& p = kPlatforms.at(name);
    EXPECT_GT(t.lowest, p.top + 0.55f) << "never fell";
    EXPECT_GT(t.left, p.left + 0.35f);
    EXPECT_LT(t.right, p.right - 0.35f);
    if (name == "orc") {
      EXPECT_LT(t.right - t.left, 0.05f) << "sees no one, stands";
    } else {
      EXPECT_GT(t.right - t.left, 1.5f) << "paces";
      EXPECT_GE(t.reversals, 2);
    }
  }
  EXPECT_GT(tracks["orc_escudo"].right, 33.5f) << "walked up to the room's end wall";
  EXPECT_NEAR(bat->transform().position().x, batAt.x, 1e-4f);
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// The player in the flier's zone: the flier flies, turns and keeps its height.
TEST(WalkersScene, TheFlierPatrolsWhileThePlayerIsInItsZone) {
  PlayScene s;
  s.rt.find("player")->transform().setPosition({26, 0.75f, -1.1f});
  eng::GameObject* bat = s.rt.find("morcego");
  float left = 1e9f, right = -1e9f;
  bool turned = false;
  const float scale = bat->transform().localScale().x;
  for (int f = 0; f < 8 * 60; ++f) {
    s.rt.step(kFrame);
    const eng::Vec3 at = bat->transform().position();
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    turned = turned || bat->transform().localScale().x != scale;
    ASSERT_NEAR(at.y, 2.4f, 1e-3f);
    ASSERT_FLOAT_EQ(std::fabs(bat->transform().localScale().x), 1);
  }
  EXPECT_TRUE(s.log.contains("player avistado pelo morcego"));
  EXPECT_GT(right - left, 2);
  EXPECT_TRUE(turned);
  EXPECT_GT(left, 12.75f);
  EXPECT_LT(right, 34.5f);
}

}  // namespace
