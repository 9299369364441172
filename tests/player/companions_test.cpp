// The skills' companions: the boomerang's pickup carrier, the archer pet and its aim,
// the gift box and the trampoline.
#include <gtest/gtest.h>

#include <string>

#include "enemies/Bullet.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics3d.h"
#include "engine/platform/random.h"
#include "engine/scene/prefab.h"
#include "platform/AchievementController.h"
#include "player/item_bumerangue.h"
#include "player/mira.h"
#include "player/pet.h"
#include "player/presente.h"
#include "player/trampolim.h"
#include "tests/player/player_rig.h"
#include "world/effects/Sine.h"

namespace player_test {
namespace {

constexpr int kSecond = 60;  // frames

struct CompanionRig : PlayerRig {
  CompanionRig() { rt.createObject("AchievementController")->addComponent<AchievementController>(); }

  int count(const std::string& name) const {
    int n = 0;
    // Objects on their way out can still be in the list, and prefab templates are not part of the
    // scene, so neither is counted. Instances made from a prefab have to be asked for with their
    // "(Clone)" suffix.
    for (const auto& go : rt.objects())
      if (go->name == name && !go->isBeingDestroyed() && !go->isTemplate()) ++n;
    return n;
  }

  // A "coin"-tagged pickup the boomerang can carry, floating over the floor; `without`
  // names the part it lacks ("body", "box", "box3d"), if any.
  eng::GameObject* pickup(eng::Vec2 at, const std::string& without = "") {
    eng::GameObject* go = rt.createObject("gema");
    go->tag = "coin";
    go->transform().setPosition({at.x, at.y, -1.1f});
    // Without gravity the pickup stays at its height until something moves it, so the contact
    // doesn't depend on timing.
    if (without != "body") go->addComponent<eng::Rigidbody2D>()->setGravityScale(0);
    if (without != "box") {
      auto* box = go->addComponent<eng::BoxCollider2D>();
      box->setSize({0.3f, 0.3f});
      box->setTrigger(true);
    }
    // The 3D box sits on a child, so it has to be looked up through the children. The child exists
    // even when its box is left out.
    eng::GameObject* sensor = rt.createObject("sensor", go);
    if (without != "box3d") sensor->addComponent<eng::BoxCollider>()->setTrigger(true);
    go->addComponent<Sine>();
    return go;
  }
  // A boomerang standing still at a place (its flight is the cast's, tested there).
  eng::GameObject* boomerang(eng::Vec2 at) {
    eng::GameObject* go = rt.createObject("bumerangue");
    go->transform().setPosition({at.x, at.y, -1.1f});
    // A kinematic body is not pulled down by gravity, so the boomerang stays where it is placed.
    go->addComponent<eng::Rigidbody2D>()->setBodyType(eng::RigidbodyType2D::Kinematic);
    auto* c = go->addComponent<eng::CircleCollider2D>();
    c->setRadius(0.25f);
    c->setTrigger(true);
    go->addComponent<item_bumerangue>();
    return go;
  }
};

bool carriedBy(eng::GameObject* pickup, eng::GameObject* boomerang) { return pickup->parent() == boomerang; }

// ---- boomerang ----

TEST(BoomerangCarrier, TakesACoinWholeAndLetsItGoOnceOnTheMessage) {
  CompanionRig t;
  eng::GameObject* gem = t.pickup({3, 2});
  // The tilt gives the release something to undo: the angle must be back at 0 afterwards.
  gem->transform().setEulerAngles({0, 0, 30});
  // The two overlap from the start: the pickup's box reaches from x 2.85 to 3.15, and the
  // boomerang's circle of radius 0.25 begins at 2.85.
  eng::Ref<eng::GameObject> b = t.boomerang({3.1f, 2});
  t.frames(2);
  ASSERT_TRUE(carriedBy(gem, b.get()));
  EXPECT_EQ(gem->getComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Kinematic);
  EXPECT_FALSE(gem->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_FALSE(gem->getComponentInChildren<eng::BoxCollider>(true)->enabled());
  // The pickup is snapped onto the carrier's origin; had it kept its place, its local x would be
  // about -0.1.
  EXPECT_EQ(gem->transform().localPosition().x, 0);
  EXPECT_EQ(gem->transform().localPosition().y, 0);
  EXPECT_FALSE(gem->getComponent<Sine>()->enabled());
  EXPECT_TRUE(t.log.contains("salvando conquista: takencheck"));
  EXPECT_TRUE(t.log.contains("tag coin colidiu com bumerangue"));

  // No frame is stepped between the message and the checks, so the release must be complete when
  // sendMessage returns.
  b->sendMessage("bumeranguelargaitem");
  EXPECT_EQ(gem->parent(), nullptr);
  EXPECT_EQ(gem->getComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(gem->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_TRUE(gem->getComponentInChildren<eng::BoxCollider>(true)->enabled());
  EXPECT_NEAR(gem->transform().localEulerAngles().z, 0, 1e-3f);
  // One pickup per flight: another one touched now stays where it is.
  eng::GameObject* second = t.pickup({3.1f, 2.1f});
  t.frames(2);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_TRUE(second->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_TRUE(b);
}

TEST(BoomerangCarrier, AtFourSecondsItLetsGoAndEnds) {
  CompanionRig t;
  eng::GameObject* gem = t.pickup({3, 2});
  eng::Ref<eng::GameObject> b = t.boomerang({3.1f, 2});
  // This stops at frame 230, ten short of the four seconds; the next twelve frames lead to 242,
  // just past them.
  t.frames(4 * kSecond - 10);
  ASSERT_TRUE(b);
  ASSERT_TRUE(carriedBy(gem, b.get()));
  t.frames(12);
  EXPECT_FALSE(b);
  eng::Ref<eng::GameObject> left{gem};
  ASSERT_TRUE(left) << "the pickup outlives its carrier";
  EXPECT_EQ(gem->parent(), nullptr);
  EXPECT_EQ(gem->getComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Dynamic);
}

TEST(BoomerangCarrier, RemovedMidFlightItStillLetsThePickupGo) {
  CompanionRig t;
  eng::GameObject* gem = t.pickup({3, 2});
  eng::GameObject* b = t.boomerang({3.1f, 2});
  t.frames(2);
  ASSERT_TRUE(carriedBy(gem, b));
  eng::Ref<eng::GameObject> left{gem};
  // The pickup is a child of the boomerang at this point, so it survives only if it is detached
  // before the destruction reaches it.
  eng::destroy(b);
  t.frames(1);
  ASSERT_TRUE(left);
  EXPECT_TRUE(gem->getComponent<eng::BoxCollider2D>()->enabled());
}

// A pickup lacking any part is left untouched, and the boomerang ends.
TEST(BoomerangCarrier, APickupMissingAPartIsUntouched) {
  for (const char* missing : {"body", "box", "box3d"}) {
    SCOPED_TRACE(missing);
    CompanionRig t;
    eng::GameObject* gem = t.pickup({3, 2}, missing);
    if (std::string(missing) == "box") {
      // Still a trigger the boomerang can touch.
      auto* c = gem->addComponent<eng::CircleCollider2D>();
      c->setRadius(0.2f);
      c->setTrigger(true);
    }
    eng::Ref<eng::GameObject> b = t.boomerang({3.1f, 2});
    t.frames(3);
    // Three frames are far less than the four-second lifetime, so it is the failed pickup that
    // ends the boomerang.
    EXPECT_FALSE(b);
    EXPECT_EQ(gem->parent(), nullptr);
    auto* body = gem->getComponent<eng::Rigidbody2D>();
    auto* box = gem->getComponent<eng::BoxCollider2D>();
    auto* box3d = gem->getComponentInChildren<eng::BoxCollider>(true);
    // Each of these checks passes when the part is the missing one; the parts that are there must
    // be unchanged.
    EXPECT_TRUE(!body || body->bodyType() == eng::RigidbodyType2D::Dynamic);
    EXPECT_TRUE(!box || box->enabled());
    EXPECT_TRUE(!box3d || box3d->enabled());
    EXPECT_TRUE(gem->getComponent<Sine>()->enabled());
    EXPECT_FALSE(t.log.contains("takencheck"));
  }
}

// ---- archer pet ----

struct PetRig : CompanionRig {
  // p points into this object, so it may be used only while petObject is still true.
  eng::Ref<eng::GameObject> petObject;
  pet* p = nullptr;
  PetRig() {
    settle();
    // A fixed seed makes the pet's random drift the same in every run.
    eng::Random::setSeed(29);
    petObject = eng::instantiate(eng::Prefab::load("player/pet"), player->transform().position() + eng::Vec3{0, 2, 0},
                                 eng::Quat::identity());
    p = petObject->getComponent<pet>();
  }
};

TEST(ArcherPet, DriftsNearThePlayerAndLeavesUpwardAt8Seconds) {
  PetRig t;
  ASSERT_TRUE(t.p);
  EXPECT_EQ(t.count("mira(Clone)"), 1) << "its aim comes with it";
  const float px = t.px();
  const float py = t.py();
  // Fifteen half seconds cover the first 7.5 s. The fields x and y are the point the pet heads
  // for, not its position: x stays within 0.5 of the player, and y between 0.047 below and 0.953
  // above.
  for (int i = 0; i < 15; ++i) {
    t.frames(kSecond / 2);
    EXPECT_GE(t.p->x, px - 0.5f);
    EXPECT_LE(t.p->x, px + 0.5f);
    EXPECT_GE(t.p->y, py - 0.5f + 0.453f - 1e-4f);
    EXPECT_LE(t.p->y, py + 0.5f + 0.453f + 1e-4f);
  }
  // Moving 1 % of the way each step, it has come close to its drift area.
  EXPECT_LT(t.petObject->transform().position().y, py + 1.6f);
  t.frames(kSecond / 2 + 5);  // past 8 s
  // From 8 s on the target lies at least 4.5 above the player. The aim is gone at once, while the
  // pet itself gets up to another second to fly off.
  EXPECT_GE(t.p->y, py + 4.5f - 1e-4f);
  EXPECT_EQ(t.count("mira(Clone)"), 0);
  ASSERT_TRUE(t.petObject);
  t.frames(kSecond);
  EXPECT_FALSE(t.petObject);
}

TEST(ArcherPet, AttacksWhileAnyEnemyExistsAnywhere) {
  PetRig t;
  auto* a = t.petObject->getComponent<eng::Animator>();
  t.frames(2);
  EXPECT_FALSE(t.p->target);
  EXPECT_TRUE(a->isCurrentState("petRato_idle"));
  eng::GameObject* far = t.rt.createObject("inimigo_longe");
  far->tag = "inimigo";
  // At 500 units away the enemy still counts, so distance plays no part in choosing a target.
  far->transform().setPosition({500, 0, 0});
  t.frames(2);
  EXPECT_TRUE(t.p->target);
  EXPECT_TRUE(a->isCurrentState("ratopet"));
  t.frames(kSecond + 10);  // the attack clip shoots once a loop
  EXPECT_GE(t.count("flecha_pet(Clone)"), 1);
  eng::destroy(far);
  t.frames(4);
  EXPECT_TRUE(a->isCurrentState("petRato_idle"));
}

TEST(ArcherPet, ArrowsLastThreeSecondsAndMirrorStopsTheirHoming) {
  PetRig t;
  // Calling flecha directly shoots without an enemy or the attack clip, which fixes the age of
  // each arrow.
  t.p->flecha();
  t.frames(kSecond);
  t.p->flecha();
  ASSERT_EQ(t.p->projeteisList.size(), 2u);
  for (auto& arrow : t.p->projeteisList) EXPECT_EQ(arrow->getComponent<Bullet>()->NomeDaTag, "inimigo");
  t.frames(2 * kSecond + 5);  // the first is 3 s old
  // A spent arrow leaves an empty Ref in the list, so the indices don't shift. After 185 frames
  // the first arrow is past its 180, while the second is only 125 frames old.
  EXPECT_FALSE(t.p->projeteisList[0]);
  ASSERT_TRUE(t.p->projeteisList[1]);
  // The list still holds the empty first entry here, so the handler must cope with it while it
  // clears the tag of the arrow in flight.
  t.petObject->sendMessage("mirror");
  EXPECT_EQ(t.p->projeteisList[1]->getComponent<Bullet>()->NomeDaTag, "");
  t.frames(kSecond);
  EXPECT_FALSE(t.p->projeteisList[1]);
}

// ---- aim ----

TEST(PetAim, TurnsTwoDegreesAFrameToExactlyFiftyMirroredByItsFacing) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    CompanionRig t;
    eng::GameObject* camera = t.rt.createObject("Camera_mira");
    eng::GameObject* aim = t.rt.createObject("mira(Clone)");
    // A negative x scale stands for facing the other way; z counts the same for both facings and
    // only the control's rotation is mirrored.
    aim->transform().setLocalScale({facing, 1, 1});
    eng::GameObject* control = t.rt.createObject("control", aim);
    auto* m = aim->addComponent<mira>();
    m->control = &control->transform();
    t.frames(1);
    EXPECT_FALSE(camera->activeSelf());
    // The pause of 0.1 s is six frames, so it is over by the eighth frame.
    t.frames(7);
    EXPECT_TRUE(camera->activeSelf()) << "back on 0.1 s later";
    t.gc->Vpad = 1;
    // 24 frames of two degrees give 48. Ten more would make 68, but the angle stops at 50.
    t.frames(24);
    EXPECT_FLOAT_EQ(m->z, 48);
    t.frames(10);
    EXPECT_FLOAT_EQ(m->z, 50);
    // Euler angles are read from 0 to 360, so a turn of -50 shows up as 310.
    EXPECT_NEAR(control->transform().eulerAngles().z, facing > 0 ? 50 : 360 - 50, 1e-3f);
    t.gc->Vpad = -1;
    // Going from 50 to -50 takes 50 frames; the ten to spare show that the lower limit holds too.
    t.frames(60);
    EXPECT_FLOAT_EQ(m->z, -50);
    EXPECT_NEAR(control->transform().eulerAngles().z, facing > 0 ? 360 - 50 : 50, 1e-3f);
    // With no input the aim keeps its angle and doesn't swing back to the middle.
    t.gc->Vpad = 0;
    t.frames(5);
    EXPECT_FLOAT_EQ(m->z, -50);
  }
}

// ---- gift box and trampoline ----

struct BoxRig : CompanionRig {
  BoxRig() {
    pc->trampolimPresente = eng::Prefab::load("player/presente");
    pc->trampolimObj = eng::Prefab::load("player/trampolim");
    gc->Mpmin = 3;
    settle();
  }
  eng::GameObject* dropBox(float above) {
    // The parameter above is a world height used directly as y, not an offset from the player,
    // whereas x is measured from the player.
    pc->trampolimPresenteTemp = eng::instantiate(pc->trampolimPresente, {px() + 2, above, -1.1f}, eng::Quat::identity());
    return pc->trampolimPresenteTemp.get();
  }
};

TEST(GiftBox, OpensOnItsFirstGroundedStepIntoATrampolinePointFourAbove) {
  BoxRig t;
  eng::Ref<eng::GameObject> box = t.dropBox(2.5f);
  auto* a = box->getComponent<eng::Animator>();
  auto* gift = box->getComponent<presente>();
  t.frames(10);
  EXPECT_FALSE(gift->ground);
  EXPECT_FALSE(a->isCurrentState("presente2"));
  int landed = 0;
  // Stepping one frame at a time makes the landing frame the zero point for the times below. The
  // bound of 120 frames keeps a box that never lands from hanging the test.
  while (!gift->ground && landed < 2 * kSecond) {
    t.frames(1);
    ++landed;
  }
  ASSERT_TRUE(gift->Evitaloop);
  EXPECT_TRUE(a->isCurrentState("presente2"));
  // The height is saved now because the box no longer exists when the trampoline is compared with
  // it.
  const float boxY = box->transform().position().y;
  // 62 frames after landing the box is bursting, but the trampoline hasn't been made yet; it is
  // there by frame 82.
  t.frames(kSecond + 2);
  EXPECT_TRUE(a->isCurrentState("presente_explode"));
  EXPECT_FALSE(t.pc->trampolimTemp);
  t.frames(20);  // 1.3 s after landing
  EXPECT_FALSE(box);
  ASSERT_TRUE(t.pc->trampolimTemp);
  EXPECT_NEAR(t.pc->trampolimTemp->transform().position().y, boxY + 0.4f, 0.02f);
  EXPECT_EQ(t.count("presente_fx(Clone)"), 1);
  EXPECT_EQ(t.count("trampolim(Clone)"), 1);
}

TEST(GiftBox, AnUnknownRoutineIsOneErrorLine) {
  BoxRig t;
  eng::Ref<eng::GameObject> box = t.dropBox(1.0f);
  box->getComponent<presente>()->Habilidade = "voar";
  t.frames(2 * kSecond);
  // The box has two seconds to land and rest, so a single error also shows that the unknown name
  // is not tried again every frame.
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(box) << "nothing opens it";
}

struct TrampolineRig : BoxRig {
  eng::Ref<eng::GameObject> tramp;
  trampolim* t = nullptr;
  TrampolineRig() {
    tramp = eng::instantiate(pc->trampolimObj, {px() + 3, 0.6f, -1.1f}, eng::Quat::identity());
    // The trampoline is registered as the player's current one, as the removal tests look at this
    // handle as well as at the object.
    pc->trampolimTemp = tramp;
    t = tramp->getComponent<trampolim>();
    frames(1);
  }
  // The player's body entering the trampoline at a vertical speed.
  void enter(float vy) {
    body->setVelocity({0, vy});
    // The handler is called directly, so the player needn't be moved; it has to read the velocity
    // set just before.
    t->onTriggerEnter2D(*player->getComponent<eng::BoxCollider2D>());
  }
};

TEST(Trampoline, ABounceOnlyWhenFallingFasterThanOne) {
  // The limit is strict: falling at exactly -1 gives no bounce, -1.01 does.
  for (float vy : {2.0f, 0.0f, -1.0f, -1.01f}) {
    SCOPED_TRACE(vy);
    TrampolineRig r;
    r.enter(vy);
    EXPECT_EQ(r.t->ativo, vy < -1 ? 1 : 0);
    EXPECT_EQ(r.t->porcogruda, !(vy < -1));
  }
  // A "Player"-tagged object without a player controller is passed over.
  TrampolineRig r;
  eng::GameObject* other = r.rt.createObject("sombra");
  other->tag = "Player";
  // Falling at 5 would be fast enough for a bounce, so only the missing controller can be what
  // holds it back.
  other->addComponent<eng::Rigidbody2D>()->setVelocity({0, -5});
  r.t->onTriggerEnter2D(*other->addComponent<eng::BoxCollider2D>());
  EXPECT_EQ(r.t->ativo, 0);
}

TEST(Trampoline, OneBounceInTwoPhasesThenItIsGone) {
  TrampolineRig r;
  eng::GameObject* pig = r.t->porco;
  eng::GameObject* launch = r.t->PlayableAsset;
  ASSERT_TRUE(pig && launch);
  r.frames(10);
  EXPECT_NEAR(pig->transform().position().x, r.t->porcoPosition->position().x, 1e-4f) << "the pig is held";
  r.enter(-3);
  EXPECT_TRUE(launch->activeSelf());
  EXPECT_EQ(pig->parent(), nullptr);
  EXPECT_TRUE(pig->getComponent<eng::Animator>()->isCurrentState("trampolim2"));
  EXPECT_TRUE(r.tramp->getComponent<eng::Animator>()->isCurrentState("tabua_jump"));
  r.frames(40);  // 0.67 s
  // The first phase lasts about 0.7 s: ativo is still 1 at frame 40 and has become 2 by frame 43.
  EXPECT_EQ(r.t->ativo, 1);
  r.enter(-3);  // no second bounce meanwhile
  // Entering again mid-bounce must not start a second routine, which would run the phases twice.
  EXPECT_EQ(r.t->routineCount("ativa"), 1);
  r.frames(3);
  EXPECT_EQ(r.t->ativo, 2);
  EXPECT_TRUE(pig->getComponent<eng::Animator>()->isCurrentState("trampolim3"));
  r.frames(28);  // 1.18 s
  ASSERT_TRUE(r.tramp);
  // This makes 74 frames, or 1.23 s, since the bounce began; at 71 the trampoline was still there.
  r.frames(3);
  EXPECT_FALSE(r.tramp);
  EXPECT_FALSE(r.pc->trampolimTemp);
  // The launch took the pig out of the hierarchy, so removing the trampoline doesn't take it along
  // by itself; it needs its own removal.
  EXPECT_EQ(r.count("porco"), 0) << "the pig goes with it";
}

TEST(Trampoline, IdleItGoesFromFiveSecondsButNeverMidBounce) {
  {
    TrampolineRig r;
    // The rig has already stepped one frame, so the checks fall at frames 296 and 303, around the
    // limit of 300.
    r.frames(5 * kSecond - 5);
    EXPECT_TRUE(r.tramp);
    r.frames(7);
    EXPECT_FALSE(r.tramp);
  }
  TrampolineRig r;
  r.frames(5 * kSecond - 20);
  // The bounce starts at frame 281, and 45 frames later, at 326, the age limit has passed while
  // the second phase runs.
  r.enter(-3);
  r.frames(45);  // past 5 s, landing
  ASSERT_TRUE(r.tramp);
  EXPECT_EQ(r.t->ativo, 2);
  r.pc->trampolimTemp.reset();  // another trampoline is the player's now: this one is not removed by its bounce
  // 65 frames into the bounce it is still running, so the trampoline stays although it is over
  // age; 77 frames is past the end at about 1.2 s.
  r.frames(20);
  ASSERT_TRUE(r.tramp);
  r.frames(12);
  EXPECT_FALSE(r.tramp) << "idle again past 5 s: it goes as soon as its bounce ends";
}

}  // namespace
}  // namespace player_test
