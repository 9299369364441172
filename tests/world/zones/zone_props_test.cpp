// The ship and material triggers and the props that scene animation drives.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"
#include "world/zones/batColision.h"
#include "world/zones/guardas.h"
#include "world/zones/playanimation.h"
#include "world/zones/playanimation1.h"
#include "world/zones/tremenavio.h"
#include "world/zones/trocaMaterial.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One controller serves all the tests here: camera_boat for the ship, cai for the guard and danca
// for the delayed animation. Each begins in New State, so reaching another state shows that the
// code under test played it.
constexpr const char* kStates = R"({
  "states": [ { "name": "New State" }, { "name": "camera_boat" }, { "name": "cai" }, { "name": "danca" } ],
  "defaultState": "New State" })";

std::shared_ptr<const eng::AnimatorController> states() {
  return eng::AnimatorController::fromJson(kStates, "props_test");
}

// Gives each test its own runtime and log, and helpers to build a trigger at the origin and bodies
// that enter it.
class Props : public testing::Test {
 protected:
  eng::Runtime runtime;
  eng::LogCapture log;

  void frames(int n) { runtime.stepFrames(n, kFrame); }
  // A trigger box at the origin, and a body that can walk into it.
  eng::GameObject* trigger(const char* name) {
    eng::GameObject* o = runtime.createObject(name);
    o->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    return o;
  }
  // Starts ten units away from the triggers, so that nothing touches before walkIn. The tag is
  // what the zones tell visitors apart by.
  eng::GameObject* walker(const char* name, const char* tag) {
    eng::GameObject* o = runtime.createObject(name);
    o->tag = tag;
    o->addComponent<eng::BoxCollider2D>();
    // Kinematic, so the body stays exactly where a test puts it and does not fall out of the
    // trigger.
    o->addComponent<eng::Rigidbody2D>()->setKinematic(true);
    o->transform().setPosition({10, 0, 0});
    return o;
  }
  // Moves the body in one jump and gives physics two frames to report the contact. With another
  // position it also serves to walk a body out again.
  void walkIn(eng::GameObject* o, eng::Vec3 at = {0, 0, 0}) {
    o->transform().setPosition(at);
    frames(2);
  }
};

// ---------------------------------------------------------------- ship

TEST_F(Props, ShipTriggerSwitchesTheSwayForAnyone) {
  eng::Animator* rig = runtime.createObject("CamController")->addComponent<eng::Animator>();
  rig->setController(states());
  tremenavio* ship = trigger("navio")->addComponent<tremenavio>();
  ship->canAnimation = rig;
  // Neither player nor enemy: the ship is expected to react to whatever enters, without looking at
  // the tag.
  eng::GameObject* crate = walker("caixa", "box");
  frames(1);

  ship->balancar = true;
  // Switched off first, so that the check below shows the trigger enabling the rig and not just
  // playing a state on it.
  rig->setEnabled(false);
  walkIn(crate);
  EXPECT_TRUE(log.contains("navio balanca"));
  EXPECT_TRUE(rig->enabled());
  EXPECT_TRUE(rig->isCurrentState("camera_boat"));

  // The crate has to leave first, since only a new entry sets the trigger off again with the
  // changed flag.
  walkIn(crate, {10, 0, 0});
  ship->balancar = false;
  walkIn(crate);
  EXPECT_TRUE(rig->isCurrentState("New State"));
  EXPECT_FALSE(rig->enabled()) << "the still ship switches the rig off";
}

// ---------------------------------------------------------------- material

TEST_F(Props, MaterialTriggerDressesThePlayerAndTheMaps) {
  eng::GameObject* player = walker("player", "Player");
  auto* sprite = player->addComponent<eng::render::SpriteRenderer>();
  auto* pc = player->addComponent<PlayerController>();
  eng::GameObject* other = walker("inimigo", "enemy");

  eng::GameObject* map0 = runtime.createObject("mapa0");
  eng::GameObject* tile = runtime.createObject("tile", map0);
  auto* tileA = tile->addComponent<eng::render::SpriteRenderer>();
  // Hangs below another tile and is inactive, so finding it takes a search that goes down the
  // whole tree and does not skip objects that are switched off.
  auto* hidden = runtime.createObject("escondido", tile);
  auto* tileB = hidden->addComponent<eng::render::SpriteRenderer>();
  hidden->setActive(false);
  eng::GameObject* map1 = runtime.createObject("mapa1");
  auto* tileC = runtime.createObject("tile", map1)->addComponent<eng::render::SpriteRenderer>();
  auto* loose = runtime.createObject("solto")->addComponent<eng::render::SpriteRenderer>();

  auto* swap = trigger("agua")->addComponent<trocaMaterial>();
  swap->novoMaterial.name = "agua";
  swap->novoMaterial.shader = "Sprites/Water";
  swap->mapa = {map0, map1};
  swap->MudarMaterialDoMapa = true;
  // The trigger gathers its references when it starts, so the maps must be assigned before this
  // frame. The first map's two renderers go to rend1 and the second map's one to rend2.
  frames(1);
  EXPECT_EQ(swap->PlayerController.get(), pc);
  EXPECT_EQ(swap->rend1.size(), 2u) << "inactive tiles are gathered too";
  EXPECT_EQ(swap->rend2.size(), 1u);

  // The enemy enters the same box and nothing changes, neither the player's look nor the maps.
  walkIn(other);
  EXPECT_NE(sprite->material.name, "agua") << "only the player changes material";
  EXPECT_EQ(tileA->material.shader, "");

  walkIn(player);
  EXPECT_EQ(pc->materialAtual, swap->novoMaterial);
  EXPECT_EQ(sprite->material, swap->novoMaterial);
  // The maps do not take the new material that the player gets; their renderers are given a fixed
  // depth shader instead.
  for (auto* r : {tileA, tileB, tileC}) EXPECT_EQ(r->material.shader, "TileMap/Diffuse-Depth");
  EXPECT_EQ(loose->material.shader, "") << "renderers outside the maps are not touched";
}

// Covers a trigger whose only map entry is null and whose map flag is left unset. Both renderer
// lists stay empty, while the player's material must change all the same.
TEST_F(Props, MaterialTriggerWithoutMapsOrMapChange) {
  eng::GameObject* player = walker("player", "Player");
  player->addComponent<eng::render::SpriteRenderer>();
  auto* pc = player->addComponent<PlayerController>();
  auto* swap = trigger("agua")->addComponent<trocaMaterial>();
  swap->mapa = {nullptr};  // a map root never set
  swap->novoMaterial.name = "lava";
  frames(1);
  EXPECT_TRUE(swap->rend1.empty());
  EXPECT_TRUE(swap->rend2.empty());
  walkIn(player);
  EXPECT_EQ(pc->materialAtual.name, "lava");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

// ---------------------------------------------------------------- guard puppet

class Guard : public Props {
 protected:
  // These members build the puppet in the order they are declared, each using the one before: the
  // object must exist before its components and before the skeleton's child object.
  eng::GameObject* guardObj = trigger("guarda");
  eng::Animator* anim = guardObj->addComponent<eng::Animator>();
  eng::Rigidbody2D* body = guardObj->addComponent<eng::Rigidbody2D>();
  eng::Armature* skeleton = runtime.createObject("esqueleto", guardObj)->addComponent<eng::Armature>();
  eng::GameObject* fx = runtime.createObject("impacto");
  guardas* guard = guardObj->addComponent<guardas>();
  // The tag "Finish" is what makes this body count as a blow; a body tagged as the player leaves
  // the guard standing.
  eng::GameObject* blow = walker("golpe", "Finish");

  Guard() {
    anim->setController(states());
    // Without gravity the only thing that can give the body speed is the push of a blow.
    body->setGravityScale(0);
    // Both clips are added as non-looping, so that a clip still playing after its 0.5 s shows that
    // the guard asked for the loop.
    skeleton->addClip({"queda", 0.5f, false, {}});
    skeleton->addClip({"parado", 0.5f, false, {}});
    fx->setActive(false);
    guard->AnimationName = "cai";
    guard->animacoes = {"queda", "parado"};
    guard->impactFX = fx;
    // Lets the guard start and look up its parts, after the fields above are filled in.
    frames(1);
  }
};

// None of the three was assigned by the fixture. The animator and the body sit on the guard's own
// object, the skeleton on a child.
TEST_F(Guard, FindsItsPartsAtStart) {
  EXPECT_EQ(guard->armatureComponent.get(), skeleton);
  EXPECT_EQ(guard->guardaAnimation.get(), anim);
  EXPECT_EQ(guard->guargaRB.get(), body);
}

// One contact plays the fall, moves the guard from layer 0 to 13 and shows the impact effect. The
// push is read only some frames later, because time stands still during the hit-stop.
TEST_F(Guard, ABlowKnocksItOver) {
  walkIn(blow);
  EXPECT_TRUE(log.contains("colisao ok"));
  EXPECT_TRUE(anim->isCurrentState("cai"));
  EXPECT_EQ(guardObj->layer(), 13);
  EXPECT_TRUE(fx->activeSelf());
  frames(3);  // past the hit-stop, the push moves it
  EXPECT_LT(body->velocity().x, 0.0f);
}

TEST_F(Guard, OtherContactsLeaveItStanding) {
  eng::GameObject* player = walker("player", "Player");
  walkIn(player);
  EXPECT_FALSE(anim->isCurrentState("cai"));
  EXPECT_EQ(guardObj->layer(), 0);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
}

// The freeze has to be timed in real time, since scaled time does not advance at scale 0. The
// steps of 0.01 s and 0.011 s add up to 0.021 s, just past its 0.02 s. Afterwards the scale is 1
// even if it was 0.5 or 2 before.
TEST_F(Guard, HitStopFreezesForItsRealTimeWhateverTheScaleWas) {
  for (float before : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(before);
    eng::Time::timeScale = before;
    guard->startRoutine("slowTime");
    // Checked without a frame in between: the routine sets the scale as soon as it is started.
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.0f);
    runtime.stepFrames(1, 0.01f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.0f) << "0.01 s of real time: still frozen";
    runtime.stepFrames(1, 0.011f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f) << "0.02 s of real time: back to normal speed";
  }
}

TEST_F(Guard, HitStopCutShortDoesNotLeaveTheGameFrozen) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*cut)(eng::GameObject&);
  };
  const Case cases[] = {
      {"puppet switched off", [](eng::GameObject& g) { g.setActive(false); }},
      {"puppet removed", [](eng::GameObject& g) { eng::rt().destroy(&g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh puppet for each case, since the case switches it off or destroys it. It has no
    // animator, body or skeleton, which the hit-stop does not need.
    eng::GameObject* g = runtime.createObject("guarda2");
    auto* puppet = g->addComponent<guardas>();
    frames(1);
    puppet->startRoutine("slowTime");
    ASSERT_FLOAT_EQ(eng::Time::timeScale, 0.0f);
    c.cut(*g);
    // Two frames leave room for a removal that takes effect only at the end of a frame.
    frames(2);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
  }
}

// The animation calls these methods by name, which sendMessage imitates. animacao1 plays entry 0
// of animacoes and animacao2 entry 1.
TEST_F(Guard, AnimationEventsLoopTheSkeletonClips) {
  guardObj->sendMessage("animacao1");
  EXPECT_EQ(skeleton->currentClip(), "queda");
  // 60 frames are 1 s, twice the clip's length, so a clip played once would have stopped.
  frames(60);
  EXPECT_TRUE(skeleton->isPlaying()) << "looped, though the clip itself plays once";
  guardObj->sendMessage("animacao2");
  EXPECT_EQ(skeleton->currentClip(), "parado");

  // With a single entry left, animacao2 has no clip to play. The skeleton keeps its current one,
  // and two calls write the message only once.
  guard->animacoes = {"queda"};
  guard->animacao2();
  guard->animacao2();
  EXPECT_EQ(skeleton->currentClip(), "parado");
  EXPECT_EQ(log.count("no skeleton clip 1"), 1);
}

// ---------------------------------------------------------------- bats

TEST_F(Props, InteractingSetsTheBatsOff) {
  eng::GameObject* o = runtime.createObject("morcegos");
  auto* bats = o->addComponent<batColision>();
  eng::GameObject* resting = runtime.createObject("parados");
  eng::GameObject* swarm = runtime.createObject("voando");
  swarm->setActive(false);
  // The order matters: entry 0 is switched off and entry 1 switched on.
  bats->batFX = {resting, swarm};
  frames(1);
  EXPECT_TRUE(o->sendMessage("interacao"));
  EXPECT_FALSE(resting->activeSelf());
  EXPECT_TRUE(swarm->activeSelf());
  EXPECT_TRUE(log.contains("chama morcegos"));

  // One entry is too few for the swap, so the call reports it instead of reading past the end of
  // the list.
  bats->batFX = {resting};
  bats->interacao();
  EXPECT_EQ(log.count("batFX needs"), 1);
}

// ---------------------------------------------------------------- skeleton switch

TEST_F(Props, SkeletonSwitchLoopsTheClipItsFlagAsksFor) {
  eng::GameObject* o = runtime.createObject("esqueleto");
  auto* skeleton = o->addComponent<eng::Armature>();
  skeleton->addClip({"walk", 0.5f, false, {}});
  skeleton->addClip({"idle_mob", 0.5f, false, {}});
  auto* sw = o->addComponent<playanimation>();
  frames(1);
  EXPECT_EQ(sw->armatureComponent.get(), skeleton);

  struct Case {
    bool walk, idle;
    const char* clip;
    bool idleLeft;
  };
  // Each flag is a request that is cleared once it has been served. In the last row both are set:
  // one frame plays walk and clears only playWalk, so playIdle is still true afterwards.
  const Case cases[] = {
      {true, false, "walk", false},
      {false, true, "idle_mob", false},
      {true, true, "walk", true},  // walk wins; idle waits for the next frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    sw->playWalk = c.walk;
    sw->playIdle = c.idle;
    frames(1);
    EXPECT_EQ(skeleton->currentClip(), c.clip);
    EXPECT_FALSE(sw->playWalk);
    EXPECT_EQ(sw->playIdle, c.idleLeft);
    // Serves the idle request left over from the last row, so that no flag is pending when the
    // loop ends.
    frames(1);
  }
  // Again 1 s against clips of 0.5 s added as non-looping.
  frames(60);
  EXPECT_TRUE(skeleton->isPlaying()) << "clips loop";
}

// ---------------------------------------------------------------- delayed animation

TEST_F(Props, DelayedAnimationStartsEachTimeItIsEnabled) {
  eng::GameObject* o = runtime.createObject("porta");
  o->setActive(false);  // as scene data places it: fields first, then enabled
  auto* anim = o->addComponent<eng::Animator>();
  anim->setController(states());
  auto* delayed = o->addComponent<playanimation1>();
  delayed->Animation = anim;
  delayed->timeStart = 0.5f;
  delayed->animationName = "danca";
  o->setActive(true);
  EXPECT_FALSE(anim->enabled()) << "held from the moment it is enabled";
  // 25 frames are about 0.42 s, short of the 0.5 s wait; the 6 frames after them bring it to about
  // 0.52 s.
  frames(25);
  EXPECT_FALSE(anim->enabled());
  frames(6);
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(anim->isCurrentState("danca"));

  // Switched off and on again within the wait: only the latest enabling counts.
  anim->play("New State");
  // Enabling the component again holds the animator once more and starts a new wait, which must
  // replace the one before.
  delayed->setEnabled(false);
  delayed->setEnabled(true);
  frames(15);
  delayed->setEnabled(false);
  delayed->setEnabled(true);
  // 15 and 20 frames make about 0.58 s since the first enabling but only 0.33 s since the second.
  // An animator running by now would have been started by the abandoned wait.
  frames(20);
  EXPECT_FALSE(anim->enabled()) << "the first wait would be over by now";
  // Brings the latest wait to 32 frames, about 0.53 s, so now the animation must have started.
  frames(12);
  EXPECT_TRUE(anim->isCurrentState("danca"));
  EXPECT_EQ(delayed->routineCount("iniciaanimacao"), 0);
}

}  // namespace
