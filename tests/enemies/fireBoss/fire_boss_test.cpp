// The fire boss: its phase check, combat routines, chase, leap and dive, hits and
// defeat; the fireball spawner, the floor-impact trigger and the arena entry.
#include <gtest/gtest.h>

#include "enemies/Bullet.h"
#include "enemies/fireBoss/colisor_meteoro.h"
#include "enemies/fireBoss/dorfecha.h"
#include "enemies/fireBoss/fireBoss.h"
#include "enemies/fireBoss/spawnBola.h"
#include "engine/scene/prefab.h"
#include "story/cutscene.h"
#include "tests/enemies/bosses/boss_rig.h"

namespace {

using boss_test::BossRig;

// Adds a fully wired fire boss to the shared boss rig. The boss stays inactive until its fields
// and the test's changes are in place, then runs two frames, so each test starts with it awake and
// no routine chosen by the rig. Tests then set its state, start its routines or call its contact
// methods directly.
struct FireRig : BossRig {
  eng::GameObject* boss = nullptr;
  fireBoss* f = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::Animator* anim = nullptr;
  eng::render::SpriteFlash* flash = nullptr;
  eng::render::SpriteBurn* burn = nullptr;
  eng::GameObject* chamas = nullptr;
  eng::GameObject* death = nullptr;

  explicit FireRig(const std::function<void(FireRig&)>& configure = {}) {
    // 6 units to the right of the boss, well outside its ranger of 1. The expected directions, the
    // dive's border and the remembered leap target all build on this place.
    player->transform().setPosition({6, 0.7f, -1.1f});
    death = rt.createObject("chefefogo");
    // Starts hidden, so finding it active later shows that the defeat switched it on.
    death->setActive(false);

    boss = rt.createObject("fireboss");
    boss->setActive(false);
    boss->tag = "inimigo";
    boss->transform().setPosition({0, 0.61f, -1.1f});
    boss->addComponent<eng::render::SpriteRenderer>()->sprite = "boss";
    flash = boss->addComponent<eng::render::SpriteFlash>();
    // Off at the start, so that a test can count each time the boss turns it on.
    flash->setEnabled(false);
    burn = boss->addComponent<eng::render::SpriteBurn>();
    body = boss->addComponent<eng::Rigidbody2D>();
    body->setFreezeRotation(true);
    boss->addComponent<eng::BoxCollider2D>()->setSize({1, 1.2f});
    anim = animator(boss,
                    {"idle", "dash_bossFire", "att_bossFire", "hit_bossFire", "hitend_bossFire", "walk_fire",
                     "jump_bossFire", "jump_bossFire2", "down_bossFire", "tiros_bossFire", "cometa_bossFire"},
                    {"ground", "suave"}, {"tiro"});
    eng::GameObject* probe = rt.createObject("groundCheck", boss);
    // The box's lower edge is at 0.61 - 0.6 = 0.01 and this point at 0.61 - 0.62 = -0.01, just
    // below the boss's feet.
    probe->transform().setLocalPosition({0, -0.62f, 0});
    eng::GameObject* hitAt = rt.createObject("hitposition", boss);
    hitAt->transform().setLocalPosition({0, 1, 0});
    chamas = rt.createObject("chamas", boss);
    chamas->setActive(false);

    f = boss->addComponent<fireBoss>();
    f->id = "chefe_fogo";
    f->vida = 150;
    f->ranger = 1;
    f->fxhit = eng::Prefab::load("enemies/effectDamage");
    f->hitposition = &hitAt->transform();
    f->danoTxt = eng::Prefab::load("enemies/danoTxt");
    f->flashFx = {flash};
    f->burnFx = burn;
    f->rb = body;
    f->bossAnimation = anim;
    f->groundCheck = &probe->transform();
    f->wathIsGround = eng::LayerMask::of(boss_test::kGroundLayer);
    f->fxexplosao = eng::Prefab::load("enemies/effectDamage");
    f->cometaobj = eng::Prefab::load("enemies/meteoro");
    f->death = death;
    f->chamas = chamas;
    f->randomRange = rollSource();
    // Last before activation, so a test can take a reference away, such as the animator or the
    // burn effect, before the boss wakes.
    if (configure) configure(*this);
    boss->setActive(true);
    frames(2);
  }

  // Queues the damage roll, then calls the contact method as physics would. A refused hit can
  // leave its roll queued for a later one.
  void hit(eng::Collider2D* h, int roll) {
    rolls.push_back(roll);
    f->onTriggerEnter2D(*h);
  }
  void playerInside() {
    eng::Collider2D* c = player->getComponent<eng::Collider2D>();
    // Created once and reused on later calls. Tests that need the player's collider call this
    // first, because they fetch it from the player afterwards.
    if (!c) {
      c = player->addComponent<eng::BoxCollider2D>();
      c->setEnabled(false);  // no physics of its own here: the contact is told directly
    }
    f->onTriggerEnter2D(*c);
  }
};

// ---------------------------------------------------------------- the phase check

TEST(FireBoss, PhaseCheckPicksTheRoutineByLifeAndBurnsInTheLast) {
  // The cases stand on both sides of each border. With 150 life these are 112.5, 75 and 37.5, so
  // 113 is still the first phase, 112 the second, and 75 already the third. At 0 or below no
  // routine may start.
  const struct {
    float vida;
    const char* routine;
  } cases[] = {{113, "combat1"}, {112, "combat2"}, {76, "combat2"}, {75, "combat3"}, {38, "combat3"},
               {37, "combat4"},  {1, "combat4"},   {0, nullptr},     {-5, nullptr}};
  for (const auto& k : cases) {
    FireRig r;
    r.f->vida = k.vida;
    r.f->lifecheck();
    // All four names are checked each time, so a second routine started beside the right one would
    // also fail.
    for (const char* n : {"combat1", "combat2", "combat3", "combat4"})
      EXPECT_EQ(r.f->routineCount(n), k.routine && std::string(n) == k.routine ? 1 : 0) << k.vida << " " << n;
    EXPECT_EQ(r.chamas->activeSelf(), k.routine && std::string(k.routine) == "combat4") << k.vida;
  }
}

// ---------------------------------------------------------------- combat routines

TEST(FireBoss, CombatRoutineGoesOnWhenEachAttackIsOverThenChecksAgain) {
  FireRig r;
  r.f->attcolider = true;  // the player stands inside the boss's trigger: every chase ends at once
  r.f->lifecheck();
  // The check starts the first chase at once, before any frame runs. It is therefore entered by
  // hand, and the running count begins at 1.
  std::vector<std::pair<std::string, double>> starts{{"segue", 0}};
  int segue = 1, tiros = 0;
  const double t0 = eng::Time::timeAsDouble;
  for (int i = 0; i < 60 * 6; ++i) {
    r.frames(1);
    const double t = eng::Time::timeAsDouble - t0;
    // A start is seen as a rise in the number of running routines since the last frame. One that
    // ended and restarted within a single frame would go unnoticed.
    if (r.f->routineCount("segue") > segue) starts.emplace_back("segue", t);
    if (r.f->routineCount("tiros") > tiros) starts.emplace_back("tiros", t);
    segue = r.f->routineCount("segue");
    tiros = r.f->routineCount("tiros");
  }
  // Each chase ends in the close attack at the next physics step; the routine sees
  // `suave` in the frame's routine pass and rests 1 s. After the fireballs' 1 s and
  // the last rest the check starts the routine again.
  const std::vector<std::pair<std::string, double>> want = {
      {"segue", 0}, {"segue", 1.02}, {"segue", 2.03}, {"tiros", 3.05}, {"segue", 5.07}};
  // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
  // size.
  ASSERT_EQ(starts.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(starts[i].first, want[i].first) << i;
    // 0.04 s allows a little over two frames of drift around each expected start.
    EXPECT_NEAR(starts[i].second, want[i].second, 0.04) << i;
  }
  EXPECT_TRUE(r.anim->getBool("tiro"));
  EXPECT_EQ(r.audio->sFX->clip(), "SoundFX16") << "the close attack's sound";
}

// The chase routine itself ends early while the chasing state goes on, so what holds the combat
// routine is `suave`, which stays false until the hit.
TEST(FireBoss, ChaseThatNeverArrivesHoldsTheRoutineUntilAHitFreesIt) {
  FireRig r;
  r.f->lifecheck();
  r.seconds(5);
  EXPECT_EQ(r.f->CurrentState, estado::SEGUINDO);
  EXPECT_FALSE(r.f->suave);
  EXPECT_EQ(r.f->routineCount("segue"), 0);
  EXPECT_EQ(r.f->routineCount("combat1"), 1);
  r.hit(r.hitter(), 6);
  EXPECT_EQ(r.f->CurrentState, estado::PARADO);
  // The waits bracket the 1 s delay at 0.95 s and 1.05 s after the hit.
  r.seconds(0.95);
  EXPECT_FALSE(r.f->suave);
  r.seconds(0.1);
  EXPECT_TRUE(r.f->suave) << "1 s after the hit";
  // Now about 1.95 s after the hit: 1 s until `suave` and not quite 1 s of rest. The next 0.1 s
  // passes the end of that rest.
  r.seconds(0.9);
  EXPECT_EQ(r.f->routineCount("segue"), 0) << "the rest";
  r.seconds(0.1);
  EXPECT_EQ(r.f->routineCount("segue"), 1) << "the second chase, after the rest";
}

TEST(FireBoss, LastStepOfTheLaterRoutinesIsAFixedChase) {
  FireRig r;
  r.f->vida = 60;
  // Started directly, without the life check. 60 lies in the range where that check would choose
  // the same routine.
  r.f->startRoutine("combat3");
  for (int i = 0; i < 5; ++i) {  // free each of the first five steps by hand
    r.seconds(1.2);
    // Stands in for the end of an attack, so the test does not depend on the boss reaching the
    // player. The wait after it covers the 1 s rest.
    r.f->suave = true;
    r.seconds(1.05);
  }
  EXPECT_EQ(r.f->CurrentState, estado::SEGUINDO);
  // Changed while the last chase still runs, so the check at the routine's end finds 30 and moves
  // on to the fourth routine.
  r.f->vida = 30;
  r.seconds(2.1);
  EXPECT_EQ(r.f->routineCount("combat3"), 0);
  EXPECT_EQ(r.f->routineCount("combat4"), 1) << "2 s later, whether the chase arrived or not";
  EXPECT_TRUE(r.chamas->activeSelf());
  EXPECT_GE(r.count("meteoro(Clone)"), 1);
}

// ---------------------------------------------------------------- the physics step

TEST(FireBoss, ChaseRunsAtItsSpeedAndSlidesOnWithinReach) {
  FireRig r;
  // Set directly with no routine running, so only the physics step can be behind the movement.
  r.f->CurrentState = estado::SEGUINDO;
  r.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_NEAR(r.body->velocity().x, 2, 0.2) << "set, then damped by the step";
  EXPECT_FALSE(r.f->mirror);
  EXPECT_TRUE(r.anim->isCurrentState("dash_bossFire"));
  EXPECT_FLOAT_EQ(r.body->linearDamping(), 2);

  r.player->transform().setPosition({0.5f, 0.7f, -1.1f});  // within reach
  // A speed other than the chase's 2, so that a step which set it again would show. Within reach
  // it may only lose a little to damping.
  r.body->setVelocityX(1.5f);
  r.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_GT(r.body->velocity().x, 1.3f) << "kept, under damping";
  EXPECT_LT(r.body->velocity().x, 1.5f);

  r.player->transform().setPosition({-6, 0.7f, -1.1f});
  r.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_NEAR(r.body->velocity().x, -2, 0.2);
  EXPECT_TRUE(r.f->mirror);
  EXPECT_LT(r.boss->transform().localScale().x, 0);

  // The state is still SEGUINDO and the player is far away, so the hurt animation alone must hold
  // the boss still.
  r.anim->play("hit_bossFire");  // hurt: no chase
  r.body->setVelocityX(0);
  r.player->transform().setPosition({6, 0.7f, -1.1f});
  r.rt.step(eng::Time::fixedDeltaTime);
  EXPECT_FLOAT_EQ(r.body->velocity().x, 0);

  r.anim->play("walk_fire");  // drifts in every state
  r.f->CurrentState = estado::PARADO;
  r.rt.step(eng::Time::fixedDeltaTime);
  // The player stands at 6, to the right, yet the speed is -2, so this drift does not follow the
  // player.
  EXPECT_NEAR(r.body->velocity().x, -2, 0.2);
}

// The state asks for a chase and the player is 6 units away, but the speed stays at zero while the
// ground is still found.
TEST(FireBoss, WithoutAnAnimatorTheStepOnlyProbesTheGround) {
  FireRig r([](FireRig& r) { r.f->bossAnimation = nullptr; });
  r.f->CurrentState = estado::SEGUINDO;
  r.frames(3);
  EXPECT_TRUE(r.f->ground);
  EXPECT_NEAR(r.body->velocity().x, 0, 1e-3);
}

// The player is at 6, so the starts leave gaps of 6, 0.35, 0.25 and 0.2. The first two exceed a
// third of a unit and home in; the last two do not, and 6.2 shows that the gap counts on the far
// side as well.
TEST(FireBoss, DiveHomesUntilWithinAThirdOfAUnit) {
  const struct {
    float x;
    bool homes;
  } cases[] = {{0, true}, {5.65f, true}, {5.75f, false}, {6.2f, false}};
  for (const auto& k : cases) {
    FireRig r;
    r.boss->transform().setPosition({k.x, 5, -1.1f});
    r.f->CurrentState = estado::DOWN;
    // Gives the dive a known direction, so a homing step adds 9 * dt to x and nothing else.
    r.f->userDirection = {1, 0};
    // Gravity and speed are cleared so that the old motion adds nothing. The step must then set
    // the gravity scale to 3 by itself.
    r.body->setGravityScale(0);
    r.body->setVelocity({0, 0});
    r.rt.step(eng::Time::fixedDeltaTime);
    const float dt = eng::Time::fixedDeltaTime;
    EXPECT_NEAR(r.boss->transform().position().x, k.x + (k.homes ? 9 * dt : 0), 1e-4) << k.x;
    // The fall of at least 6 * dt is expected in every case, so ending the homing must not stop
    // the descent.
    EXPECT_LT(r.boss->transform().position().y, 5 - 6 * dt + 1e-4) << k.x;
    EXPECT_FLOAT_EQ(r.body->gravityScale(), 3);
  }
}

TEST(FireBoss, LeapRisesTowardsThePlayersRememberedPlace) {
  FireRig r;
  r.f->startRoutine("firedown");
  EXPECT_TRUE(r.anim->isCurrentState("jump_bossFire"));
  r.seconds(0.32);
  EXPECT_EQ(r.f->CurrentState, estado::JUMP);
  EXPECT_FLOAT_EQ(r.f->playerTempX, 6);
  // Moved to the other side, so following the player would turn the leap left. Heading for the
  // remembered 6 keeps it going right.
  r.player->transform().setPosition({-4, 0.7f, -1.1f});  // remembered, not followed
  const eng::Vec3 before = r.boss->transform().position();
  r.rt.step(eng::Time::fixedDeltaTime);
  // Each step covers 7 percent of the distance left, about 0.42 from a start near 0, so the leap
  // slows as it nears its target.
  EXPECT_NEAR(r.boss->transform().position().x, before.x + (6 - before.x) * 0.07f, 1e-3);
  EXPECT_FLOAT_EQ(r.body->gravityScale(), 0);
  r.seconds(0.4);
  EXPECT_TRUE(r.anim->isCurrentState("down_bossFire"));
  // About 0.92 s after the start the dive has begun but `suave` is still false. The next 0.1 s
  // passes 1 s and frees the boss.
  r.seconds(0.2);
  EXPECT_EQ(r.f->CurrentState, estado::DOWN);
  EXPECT_FALSE(r.f->suave);
  r.seconds(0.1);
  EXPECT_TRUE(r.f->suave);
  EXPECT_EQ(r.count("effectDamage(Clone)"), 1) << "the impact";
  r.seconds(2);
  EXPECT_EQ(r.f->CurrentState, estado::DOWN) << "until the next attack";
}

// ---------------------------------------------------------------- hits

TEST(FireBoss, ImmuneForOnePointSevenSecondsWithOrWithoutTheBurningEffect) {
  for (bool withBurn : {true, false}) {
    FireRig r([&](FireRig& r) {
      if (!withBurn) r.f->burnFx = nullptr;
    });
    r.hit(r.hitter(), 6);
    ASSERT_EQ(r.f->vida, 144);
    int flashes = 0;
    bool was = false;
    for (int i = 0; i < 99; ++i) {  // 1.65 s
      r.frames(1);
      // Counts only the change from off to on, so a flash that lasts several frames counts once.
      if (r.flash->enabled() && !was) ++flashes;
      was = r.flash->enabled();
      // A hit on every frame shows that none gets through the immunity. Each queues the same 6, so
      // the leftover rolls cannot change the damage of the later counted hit.
      r.hit(r.hitter(), 6);
    }
    EXPECT_EQ(r.f->vida, 144) << withBurn;
    EXPECT_EQ(flashes, 8) << withBurn;
    EXPECT_EQ(r.burn->enabled(), true) << withBurn;
    // 1.65 + 0.1 = 1.75 s, just past the 1.7 s, so the next hit takes 144 down to 138.
    r.seconds(0.1);
    r.hit(r.hitter(), 6);
    EXPECT_EQ(r.f->vida, 138) << withBurn << ": counts again after 1.7 s";
  }
}

TEST(FireBoss, CountedHitBreaksTheAttackRollsAndKnocksBackAwayFromThePlayer) {
  const struct {
    float playerX;
    float sign;
  } cases[] = {{6, -1}, {-6, 1}};
  // The player stands on each side in turn. Multiplying the speed by the sign lets one check cover
  // both: at 6 the boss must be pushed left, at -6 right.
  for (const auto& k : cases) {
    FireRig r;
    r.player->transform().setPosition({k.playerX, 0.7f, -1.1f});
    r.f->startRoutine("jumptiro");
    r.hit(r.hitter("bumerangue", true), 6);
    r.frames(1);
    EXPECT_EQ(r.f->routineCount("jumptiro"), 0) << "stopped";
    // 6 + 3 = 9, and 150 - 9 = 141.
    EXPECT_EQ(r.f->danotomado, 9) << "the roll plus INT";
    EXPECT_EQ(r.f->vida, 141);
    EXPECT_EQ(r.audio->sFX->clip(), "SoundFX15");
    EXPECT_TRUE(r.anim->isCurrentState("hit_bossFire"));
    EXPECT_EQ(r.count("effectDamage(Clone)"), 1);
    EXPECT_EQ(r.count("danoTxt(Clone)"), 1);
    EXPECT_GT(r.body->velocity().x * k.sign, 0) << k.playerX;
    EXPECT_GT(r.body->velocity().y, 0);
    // The boss turns to face the player even as it is pushed away.
    EXPECT_EQ(r.f->mirror, k.playerX < 0);
    r.seconds(1.0);
    EXPECT_EQ(r.count("danoTxt(Clone)"), 0) << "1 s";
  }
}

// The hitter is named as a spawned copy of the arrow. Besides the untouched life, piscaTime must
// stay at 0.
TEST(FireBoss, ArcherArrowNeverCounts) {
  FireRig r;
  r.hit(r.hitter("arrowskill(Clone)"), 6);
  EXPECT_EQ(r.f->vida, 150);
  EXPECT_FLOAT_EQ(r.f->piscaTime, 0);
}

TEST(FireBoss, DefeatRecordsItsIdOnceUnderLaterHits) {
  FireRig r;
  r.f->vida = 10;
  // Starts a combat routine before the defeat, so the end of the test can tell whether it
  // survives.
  r.f->lifecheck();
  r.hit(r.hitter(), 12);
  EXPECT_LE(r.f->vida, 0);
  EXPECT_TRUE(r.death->activeSelf());
  EXPECT_EQ(r.gc->persist, std::vector<std::string>{"chefe_fogo"});
  EXPECT_EQ(r.log.count("gaboncheck"), 1);
  // Longer than the 1.7 s of immunity, so the later hits are not turned away for that reason.
  r.seconds(2);
  r.hit(r.hitter(), 9);
  r.seconds(2);
  r.hit(r.hitter(), 9);
  EXPECT_EQ(r.gc->persist.size(), 1u);
  EXPECT_EQ(r.log.count("gaboncheck"), 1);
  // 10 - 12 = -2, and neither later hit of 9 lowers it further.
  EXPECT_FLOAT_EQ(r.f->vida, -2);
  // Summed over all four names, so the check holds whichever routine is running.
  EXPECT_EQ(r.f->routineCount("combat1") + r.f->routineCount("combat2") + r.f->routineCount("combat3") +
                r.f->routineCount("combat4"),
            1)
      << "the combat routine runs on";
}

TEST(FireBoss, PlayerInsideTheTriggerUntilAnyContactEnds) {
  FireRig r;
  r.playerInside();
  EXPECT_TRUE(r.f->attcolider);
  // The collider that leaves is a hitter's and the player has not moved, yet the flag is cleared.
  r.f->onTriggerExit2D(*r.hitter());
  EXPECT_FALSE(r.f->attcolider);
}

// ---------------------------------------------------------------- the pieces

TEST(FireBoss, FireballFliesTheWayTheBossFaces) {
  for (bool mirror : {false, true}) {
    FireRig r;
    eng::GameObject* s = r.rt.createObject("spawnBola", r.boss);
    auto* sp = s->addComponent<spawnBola>();
    sp->bola = eng::Prefab::load("enemies/fireball");
    sp->bolaPosition = &s->transform();
    // The spawner reads the facing from the boss through this pointer, so `mirror` has to be set
    // before the ball is made.
    sp->fireBoss = r.f;
    r.f->mirror = mirror;
    sp->fireball();
    eng::GameObject* ball = r.rt.find("fireball(Clone)");
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->getComponent<Bullet>()->Velocidade, mirror ? -6 : 6);
    r.seconds(5.05);
    EXPECT_EQ(r.count("fireball(Clone)"), 0) << "5 s";
  }
}

// Layer 22 is enough without an animator, while on layer 0 the object's own animator must be in
// the dive state. The boss in that same state raises dust but must not be removed.
TEST(FireBoss, FloorTriggerTakesMeteorsAndDivesButNeverTheBoss) {
  const struct {
    const char* what;
    int layer;
    const char* state;  // of the object's own animator; none without
    bool boss;
    bool removed;
    bool dust;
  } cases[] = {
      {"a meteor", 22, nullptr, false, true, true},
      {"a dive", 0, "down_bossFire", false, true, true},
      {"another state", 0, "idle", false, false, false},
      {"no animator", 0, nullptr, false, false, false},
      {"the diving boss", 0, "down_bossFire", true, false, true},
  };
  for (const auto& k : cases) {
    FireRig r;
    eng::GameObject* floor = r.rt.createObject("colisor_meteoro");
    floor->transform().setPosition({0, -1, -1.1f});
    auto* m = floor->addComponent<colisor_meteoro>();
    m->fxGround = eng::Prefab::load("enemies/effectDamage");
    m->explosao = eng::Prefab::load("enemies/explosao");
    eng::GameObject* other = r.boss;
    // Only the last case uses the boss itself. The others get a separate object, which may be
    // removed without harm to the rig.
    if (!k.boss) {
      other = r.rt.createObject("pedra");
      other->setLayer(k.layer);
      other->transform().setPosition({4, -0.5f, -1.1f});
      if (k.state) BossRig::animator(other, {"idle", "down_bossFire"});
    }
    auto* col = other->addComponent<eng::CircleCollider2D>();
    if (k.state) other->getComponent<eng::Animator>()->play(k.state);
    // Becomes empty when the object is removed, so the result can be read safely after the frame
    // below.
    const eng::Ref<eng::GameObject> kept = other;
    m->onTriggerEnter2D(*col);
    r.frames(1);
    EXPECT_EQ(!kept, k.removed) << k.what;
    EXPECT_EQ(r.count("effectDamage(Clone)"), k.dust ? 1 : 0) << k.what;
    if (k.dust) {
      EXPECT_EQ(r.log.count("colisor_meteoro colidiu com chao"), 1) << k.what;
      eng::GameObject* dust = r.rt.find("effectDamage(Clone)");
      // The dust must appear at the floor trigger's height of -1 and not at the other object's
      // -0.5.
      EXPECT_FLOAT_EQ(dust->transform().position().y, -1) << k.what;
    }
  }
}

// Adds the arena gate to the boss fight, with the player in the middle of a dash so that the lock
// has something to cancel. Without the intro the gate's cutscene pointer stays null.
struct EntryRig : FireRig {
  eng::GameObject* gate = nullptr;
  dorfecha* d = nullptr;
  cutscene* intro = nullptr;
  eng::GameObject* dash = nullptr;

  explicit EntryRig(bool withIntro = true) {
    dash = rt.createObject("fxdash", player);
    pc->fxdash = dash;
    pc->dashTime = 1.5f;
    gate = rt.createObject("dorfecha");
    gate->transform().setPosition({10, 1, -1.1f});
    gate->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    if (withIntro) {
      eng::GameObject* scene = rt.createObject("bossStart");
      // Inactive while the cutscene is added, so it can be switched off before it wakes. The
      // object is then active with a disabled component, which the gate must enable.
      scene->setActive(false);
      intro = scene->addComponent<cutscene>();
      intro->setEnabled(false);
      scene->setActive(true);
    }
    d = gate->addComponent<dorfecha>();
    d->portaFire = eng::Prefab::load("enemies/effectDamage");
    d->doorPosition = {12, 1, -1.1f};
    d->sprite = eng::Prefab::load("enemies/explosao");
    d->cutscene = intro;
    frames(1);
  }
};

TEST(FireBoss, ArenaEntryLocksOnceAndClosesTheDoor) {
  EntryRig r;
  // The rig's player has no collider until this call, and the gate's contact needs one.
  r.playerInside();  // the boss's trigger, not the gate's
  eng::Collider2D* body = r.player->getComponent<eng::Collider2D>();
  // Another collider comes first and must not use up the single entry.
  r.d->onTriggerEnter2D(*r.hitter());  // not the player
  EXPECT_FALSE(r.d->loop);
  r.d->onTriggerEnter2D(*body);
  EXPECT_TRUE(r.d->loop);
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(r.gate->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_TRUE(r.intro->enabled());
  ASSERT_EQ(r.gc->ObjetosTemporarios.size(), 1u);
  // The door belongs at doorPosition, x 12, and not at the gate's own 10.
  EXPECT_FLOAT_EQ(r.gc->ObjetosTemporarios[0]->transform().position().x, 12);
  EXPECT_EQ(r.count("explosao(Clone)"), 1);
  EXPECT_FLOAT_EQ(r.pc->dashTime, 0);
  EXPECT_FALSE(r.dash->activeSelf());

  // Put back to normal play, so that a second lock would show as a change.
  r.gc->CurrentState = GameState::GAMEPLAY;
  r.d->onTriggerEnter2D(*body);
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY) << "a second entry does nothing";
  EXPECT_EQ(r.gc->ObjetosTemporarios.size(), 1u);
}

TEST(FireBoss, ArenaEntryWithoutItsIntroLocksNothing) {
  EntryRig r(false);
  r.playerInside();
  r.d->onTriggerEnter2D(*r.player->getComponent<eng::Collider2D>());
  // Entered twice: the game must stay in normal play with no door made, and the message must
  // appear just once.
  r.d->onTriggerEnter2D(*r.player->getComponent<eng::Collider2D>());
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(r.gc->ObjetosTemporarios.empty());
  EXPECT_EQ(r.log.count("missing its intro scene"), 1);
}

}  // namespace
