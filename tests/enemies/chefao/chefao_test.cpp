// The marionette: its glide, phase check, combat schedules, attacks, hits and death
// tour, and the orc that lands after it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "enemies/chefao/chefao.h"
#include "enemies/chefao/orccaindo.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "player/pickups.h"
#include "tests/enemies/bosses/boss_rig.h"

namespace {

using boss_test::BossRig;

// Indices 0 to 10: the death tour ends at anchor 10 and the damage number appears at anchor 9, so
// a shorter list changes both.
constexpr int kAnchors = 11;

// No two anchors share a place, so a position tells which anchor was used: 0 is {10, 5}, 4 is {18,
// 6} and 9 is {28, 5}.
eng::Vec3 anchorAt(int i) { return {10.0f + 2.0f * static_cast<float>(i), 5.0f + static_cast<float>(i % 3), -1.1f}; }

// The marionette's scene on top of the shared rig. The constructor leaves the boss active with its
// component switched off; a test then calls wake, and starts a cycle with checa or a single attack
// with startRoutine. Waking alone starts no cycle.
struct ChefaoRig : BossRig {
  eng::GameObject* boss = nullptr;
  chefao* c = nullptr;
  eng::Animator* corpo = nullptr;
  eng::Animator* cranio = nullptr;
  eng::Animator* whole = nullptr;
  eng::Animator* sala = nullptr;
  eng::GameObject* fogo = nullptr;
  eng::GameObject* raio = nullptr;
  std::vector<eng::render::SpriteFlash*> flashes;
  eng::render::SpriteLightning* lightning = nullptr;
  std::vector<eng::GameObject*> anchors;
  eng::GameObject* orc = nullptr;
  orccaindo* falling = nullptr;
  eng::Rigidbody2D* orcBody = nullptr;
  std::vector<eng::GameObject*> chao;

  // `configure` can change the finished scene before the boss becomes active. Without the orc, the
  // members orc, falling and orcBody stay null and chao stays empty, so such a test must not touch
  // them.
  explicit ChefaoRig(const std::function<void(ChefaoRig&)>& configure = {}, bool withOrc = true) {
    for (int i = 0; i < kAnchors; ++i) {
      anchors.push_back(rt.createObject("ancora" + std::to_string(i)));
      anchors.back()->transform().setPosition(anchorAt(i));
    }
    eng::GameObject* cam = rt.createObject("cameraRei");
    sala = animator(cam, {"idle", "chao2"});
    eng::GameObject* skullPoint = rt.createObject("ponto_cranio");
    skullPoint->transform().setPosition({20, 8, -1.1f});

    boss = rt.createObject("chefao");
    boss->transform().setPosition(anchorAt(0));
    // Kept inactive while its parts are added, so nothing on it can start before the fields below
    // are filled in.
    boss->setActive(false);
    whole = animator(boss, {"idle", "att1", "chefap_sobe"});
    eng::GameObject* sprite = rt.createObject("spritechefao", boss);
    sprite->addComponent<eng::render::SpriteRenderer>()->sprite = "marionete";
    corpo = animator(sprite, {"idle", "mao", "hit", "death"});
    // The flashes begin switched off, so one found enabled later was lit by a hit.
    for (int i = 0; i < 3; ++i) {
      flashes.push_back(sprite->addComponent<eng::render::SpriteFlash>());
      flashes.back()->setEnabled(false);
    }
    lightning = sprite->addComponent<eng::render::SpriteLightning>();
    lightning->setEnabled(false);
    eng::GameObject* head = rt.createObject("cranio", boss);
    cranio = animator(head, {"idle", "roda", "roda2", "boca"});
    eng::GameObject* mouth = rt.createObject("boca", boss);
    mouth->transform().setLocalPosition({0, -0.5f, 0});
    eng::GameObject* skulls = rt.createObject("caveiras", boss);
    fogo = rt.createObject("fogo", boss);
    fogo->setActive(false);
    raio = rt.createObject("raio", boss);
    raio->setActive(false);

    c = boss->addComponent<chefao>();
    // Stays off until wake, even after the object itself is made active.
    c->setEnabled(false);
    c->sFX = boss->addComponent<eng::audio::AudioSource>();
    c->audioDNG = "dano_chefao";
    c->raioFx = lightning;
    c->vida = 1500;
    c->danoTxt = eng::Prefab::load("enemies/danoTxt");
    for (auto* f : flashes) c->flashFx.push_back(f);
    for (auto* a : anchors) c->Follow.push_back(&a->transform());
    c->caveiras = &skulls->transform();
    c->corpo = corpo;
    c->cranio = cranio;
    c->chefaoanimation = whole;
    c->bombaboca = eng::Prefab::load("enemies/bomba_boca");
    c->bombposition = &mouth->transform();
    c->fogo = fogo;
    // Slot 0 is left null, so the skulls the tests count come from slot 1.
    c->cranioObj = {nullptr, eng::Prefab::load("enemies/cranio_chefao")};
    c->cranioPosition = {&skullPoint->transform()};
    c->fxdamage = eng::Prefab::load("enemies/effectDamage");
    c->explosao = eng::Prefab::load("enemies/explosao");
    c->raio = raio;
    c->orcPosition = {30, 6, -1.1f};
    c->randomRange = rollSource();

    if (withOrc) {
      orc = rt.createObject("orc_cai");
      orc->transform().setPosition({60, 30, -1.1f});
      orcBody = orc->addComponent<eng::Rigidbody2D>();
      // Kinematic, so the orc hangs at {60, 30} until the boss's death clears the flag and lets it
      // fall.
      orcBody->setKinematic(true);
      orcBody->setFreezeRotation(true);
      orc->addComponent<eng::BoxCollider2D>()->setSize({0.8f, 1.0f});
      eng::GameObject* probe = rt.createObject("groundCheck", orc);
      // The box reaches 0.5 below the centre and the probe sits at 0.55, so with the orc standing
      // on the floor the probe lies just inside it.
      probe->transform().setLocalPosition({0, -0.55f, 0});
      eng::GameObject* scream = rt.createObject("gritando", orc);
      scream->setActive(false);
      falling = dormant<orccaindo>(orc);
      falling->groundCheck = &probe->transform();
      falling->wathIsGround = eng::LayerMask::of(boss_test::kGroundLayer);
      falling->gritando = scream;
      falling->fxground = eng::Prefab::load("enemies/effectDamage");
      falling->fxgroundPosition = {30, 0, -1.1f};
      for (int i = 0; i < 11; ++i) {
        chao.push_back(rt.createObject("chao" + std::to_string(i)));
        // These pieces start hidden because the ending is expected to show them: 2 when the orc
        // starts, 4, 5 and 6 at the fade out, and 9 last. The rest start visible, so hiding them
        // can be seen.
        if (i == 2 || i == 4 || i == 5 || i == 6 || i == 9) chao.back()->setActive(false);
        falling->chao.push_back(chao.back());
      }
      animator(chao[8], {"clear", "fadeIN", "fadeOut"});
    }
    // Runs after every field is set and before the boss is activated, so a test can shorten a list
    // or add an object that has to be there from the start.
    if (configure) configure(*this);
    boss->setActive(true);
    frames(1);
  }

  // The encounter switches the marionette on, then starts the fight.
  void wake() {
    c->setEnabled(true);
    // One frame lets the newly enabled component start before a test calls into it.
    frames(1);
  }
  // The roll is queued before the handler is called, since the handler asks for it during the
  // call. A roll that is not taken stays in the queue for the next hit.
  void hit(eng::Collider2D* h, int roll) {
    rolls.push_back(roll);
    c->onTriggerEnter2D(*h);
  }
};

// Records, frame by frame, when a routine's count rises (a copy started) and when new
// copies of a template appear.
struct Timeline {
  std::map<std::string, std::vector<double>> starts;
  // The count at the previous sample; a name not seen yet counts as 0.
  std::map<std::string, int> last;
  // Serials of the copies already recorded, so each one is entered at the time it first appears
  // and not again in later frames.
  std::set<unsigned long long> seen;
  std::vector<double> spawned;

  void sample(const chefao& c, const eng::Runtime& rt, double t, const std::vector<std::string>& names,
              const std::string& spawn = {}) {
    for (const auto& n : names) {
      const int now = c.routineCount(n);
      // Only a rise counts as a start. Two copies started between samples give one entry, and a
      // copy that ends in the same frame as another starts leaves the count level and gives none.
      if (now > last[n]) starts[n].push_back(t);
      last[n] = now;
    }
    if (spawn.empty()) return;
    for (const auto& go : rt.objects())
      if (go->name == spawn && !go->isTemplate() && seen.insert(go->serial()).second) spawned.push_back(t);
  }
};

// Runs `seconds` from now, sampling after each frame; times are from the call.
Timeline watch(ChefaoRig& r, double seconds, const std::vector<std::string>& names, const std::string& spawn = {},
               const std::function<void()>& before = {}) {
  Timeline tl;
  // Taken before `before` runs, so whatever that callback starts is recorded at time 0.
  const double t0 = eng::Time::timeAsDouble;
  if (before) before();
  // This first sample compares with 0, so a routine still running from before the call would be
  // entered as a start at 0. One that `before` has stopped leaves no entry.
  tl.sample(*r.c, r.rt, 0, names, spawn);
  // Rounded to whole frames: 37.5 s is 2250 frames.
  const int n = static_cast<int>(seconds / boss_test::kFrame + 0.5);
  for (int i = 0; i < n; ++i) {
    r.frames(1);
    tl.sample(*r.c, r.rt, eng::Time::timeAsDouble - t0, names, spawn);
  }
  return tl;
}

void expectTimes(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  // The sizes must match before the loop may index both lists. A mismatch leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  // 0.04 s is a little more than two frames, which covers waits that end on a frame boundary.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.04) << what << " #" << i;
}

// ---------------------------------------------------------------- the phase check

TEST(Chefao, PhaseCheckPicksTheCycleByLife) {
  // The values sit on both sides of each limit: above 1000 is combat1, above 500 up to 1000 is
  // combat2, above 0 up to 500 is combat3, and 0 or less starts nothing.
  const struct {
    float vida;
    const char* cycle;
  } cases[] = {{1001, "combat1"}, {1000, "combat2"}, {501, "combat2"}, {500, "combat3"}, {1, "combat3"}, {0, nullptr},
               {-20, nullptr}};
  for (const auto& k : cases) {
    ChefaoRig r;
    r.wake();
    r.c->vida = k.vida;
    r.c->checa();
    for (const char* n : {"combat1", "combat2", "combat3"})
      EXPECT_EQ(r.c->routineCount(n), k.cycle && std::string(n) == k.cycle ? 1 : 0) << k.vida << " " << n;
  }
}

// ---------------------------------------------------------------- the schedules

TEST(Chefao, CyclesStartTheirAttacksOnScheduleAndCheckAgainAtTheEnd) {
  // Times are seconds from the phase check. The first two rows lower the life so that the check at
  // the end picks another cycle; combat3 keeps 300 and follows itself.
  const struct {
    const char* cycle;
    float vida;
    std::map<std::string, std::vector<double>> starts;
    double length;
    const char* next;  // the cycle the check at the end starts, with the life lowered to `after`
    float after;
  } cases[] = {
      {"combat1", 1500, {{"roda3", {0}}, {"segue", {10}}, {"tiro", {12}}, {"cranios", {14}}}, 38, "combat2", 800},
      {"combat2", 800, {{"roda2", {0}}, {"cranios", {17, 31}}, {"tiro", {27, 29}}}, 55, "combat3", 300},
      {"combat3", 300, {{"roda4", {0}}, {"segue", {8, 24}}, {"cranios", {14, 30}}}, 54, "combat3", 300},
  };
  for (const auto& k : cases) {
    ChefaoRig r;
    r.wake();
    r.c->vida = k.vida;
    std::vector<std::string> names = {"roda2", "roda3", "roda4", "segue", "tiro", "cranios", k.next};
    // Watches until half a second before the end. The check is made inside the callback, so the
    // attack that opens the cycle is recorded at 0.
    Timeline tl = watch(r, k.length - 0.5, names, {}, [&] { r.c->checa(); });
    for (const auto& [name, times] : k.starts) expectTimes(tl.starts[name], times, std::string(k.cycle) + " " + name);
    // The life drops only now, so the next cycle can come only from the check at the end and not
    // from the one that began this cycle.
    r.c->vida = k.after;
    const int before = r.c->routineCount(k.next);
    // This stops 0.05 s before the cycle's length and the next wait ends 0.05 s after it, which
    // pins the change to a tenth of a second.
    r.seconds(0.45);
    EXPECT_EQ(r.c->routineCount(k.next), before) << k.cycle << ": not before its end";
    r.seconds(0.1);
    EXPECT_EQ(r.c->routineCount(k.next), 1) << k.cycle << " then " << k.next;
    // The finished cycle must be gone unless it follows itself, in which case exactly one copy
    // runs.
    EXPECT_EQ(r.c->routineCount(k.cycle), std::string(k.cycle) == k.next ? 1 : 0);
  }
}

TEST(Chefao, SwitchedOffMidFightItWaitsWithTheWallOpenUntilThePlayerIsBack) {
  eng::Animator* wall = nullptr;
  // The wall is made in the callback so that it exists before the boss is activated.
  ChefaoRig r([&wall](ChefaoRig& k) { wall = k.animator(k.rt.createObject("paredeFecha"), {"aberta", "chefao_parede_fecha"}); });
  r.wake();
  r.c->vida = 800;
  // No phase check has run yet, so switching off and on leaves nothing to wait for and retoma
  // starts no routine.
  r.boss->setActive(false);  // before the fight: nothing to go on with
  r.boss->setActive(true);
  EXPECT_FALSE(r.c->waitsForThePlayer());
  r.c->retoma();
  EXPECT_EQ(r.c->routineCount(), 0);
  r.c->checa();
  // A life of 800 picks combat2, which opens with roda2; one second in, that attack has already
  // made the boss immune.
  r.seconds(1.0);  // in the head attack, immune
  ASSERT_TRUE(r.c->imune);
  wall->play("chefao_parede_fecha");
  // Switching the object off ends all its routines, among them the one that would have lifted the
  // immunity. The return has to clear the flag itself, or the boss could not be hurt again.
  r.boss->setActive(false);  // its room goes off
  EXPECT_EQ(r.c->routineCount(), 0);
  // The player stands at x 3, so the line is at 8. The move of 6 further down takes it to 9, past
  // the line.
  r.c->retornoX = r.pc->transform().position().x + 5;  // the way back in
  r.boss->setActive(true);
  EXPECT_TRUE(r.c->waitsForThePlayer());
  r.seconds(1);
  EXPECT_EQ(r.c->routineCount("combat2"), 0) << "nothing before the player is back";
  EXPECT_FALSE(r.c->imune);
  EXPECT_TRUE(wall->isCurrentState("aberta")) << "the way in is open";
  r.pc->transform().setPosition(r.pc->transform().position() + eng::Vec3{6, 0, 0});
  r.frames(2);
  EXPECT_FALSE(r.c->waitsForThePlayer());
  EXPECT_EQ(r.c->routineCount("combat2"), 1) << "the phase is checked anew";
  EXPECT_TRUE(wall->isCurrentState("chefao_parede_fecha"));
  EXPECT_FLOAT_EQ(r.c->vida, 800);
  // A second call while the fight is running must not start another copy of the cycle.
  r.c->retoma();
  EXPECT_EQ(r.c->routineCount("combat2"), 1) << "once";
  // The restarted head attack makes the boss immune again and lets go after about 12.7 s, so 13 s
  // shows that the new run reaches its end.
  r.seconds(13);
  EXPECT_FALSE(r.c->imune);
}

// ---------------------------------------------------------------- the attacks

TEST(Chefao, FollowSpitsThirteenBombsHalfASecondApartThenHoversAgain) {
  ChefaoRig r;
  r.wake();
  // A hover is already running when the attack begins. It is missing from the expected starts
  // below, which holds only if segue stops it before the first sample.
  r.c->startRoutine("Moveh");
  // The last shot starts at 6.0 and its bomb comes at 6.6, so 6.8 s takes in all thirteen.
  Timeline tl = watch(r, 6.8, {"atira", "Moveh"}, "bomba_boca(Clone)", [&] { r.c->startRoutine("segue"); });
  std::vector<double> atira, bombs;
  for (int i = 0; i < 13; ++i) {
    atira.push_back(0.5 * i);
    // Each bomb appears 0.6 s after its atira starts, so shots half a second apart overlap: the
    // second starts at 0.5 and the first bomb comes at 0.6.
    bombs.push_back(0.5 * i + 0.6);
  }
  expectTimes(tl.starts["atira"], atira, "atira");
  expectTimes(tl.spawned, bombs, "bombs");
  expectTimes(tl.starts["Moveh"], {6.0}, "the hover again");
  EXPECT_FALSE(r.c->seguindo);
  // 0.01 is the slow glide of the hover, back in place of the speed used while following.
  EXPECT_FLOAT_EQ(r.c->speed, 0.01f);
}

TEST(Chefao, AimedShotSpitsOneBombHalfASecondIn) {
  ChefaoRig r;
  r.wake();
  r.c->startRoutine("Moveh");
  bool followed = false;
  Timeline tl = watch(r, 2.0, {"atira", "Moveh"}, "bomba_boca(Clone)", [&] {
    r.c->startRoutine("tiro");
    // Read inside the callback, right after the start, because the routine sets both values before
    // its first wait and they change again later.
    followed = r.c->seguindo && r.c->speed == 0.1f;
  });
  EXPECT_TRUE(followed);
  expectTimes(tl.starts["atira"], {0.5}, "atira");
  // The shot starts at 0.5 and its bomb follows 0.6 s later, at 1.1, as in the long attack.
  expectTimes(tl.spawned, {1.1}, "bomb");
  expectTimes(tl.starts["Moveh"], {1.5}, "the hover again");
  EXPECT_EQ(r.c->routineCount("Moveh"), 1) << "the hover that ran before was stopped";
}

TEST(Chefao, FireRunsAreImmuneWhileTheySweepWithFlames) {
  // `from` is the anchor the boss heads for when the immunity begins, `sweep` the one it crosses
  // to with the flames on. roda4 stays immune half a second longer than the others.
  const struct {
    const char* run;
    int from, sweep;
    double immuneUntil;
  } cases[] = {{"roda", 2, 3, 7.2}, {"roda3", 8, 7, 7.2}, {"roda4", 3, 2, 7.7}};
  for (const auto& k : cases) {
    ChefaoRig r;
    r.wake();
    r.c->startRoutine(k.run);
    // Of the three runs only roda3 also releases a skull, and it does so at once.
    EXPECT_EQ(r.count("cranio_chefao(Clone)"), std::string(k.run) == "roda3" ? 1 : 0) << k.run;
    EXPECT_TRUE(r.cranio->isCurrentState("roda"));
    // Looks at 0.65 s and 0.75 s, so the immunity has to begin between them, about 0.7 s in.
    r.seconds(0.65);
    EXPECT_FALSE(r.c->imune) << k.run;
    r.seconds(0.1);
    EXPECT_TRUE(r.c->imune) << k.run;
    EXPECT_EQ(r.c->turno, k.from);
    r.seconds(1.0);  // 1.75
    EXPECT_TRUE(r.fogo->activeSelf()) << k.run;
    r.seconds(1.0);  // 2.75
    EXPECT_EQ(r.c->turno, k.sweep);
    EXPECT_FLOAT_EQ(r.c->speed, 0.02f);
    r.seconds(3.0);  // 5.75
    EXPECT_FALSE(r.fogo->activeSelf()) << k.run;
    // Goes to 0.05 s before the expected end; the next 0.1 s passes it. For 7.2 the two looks are
    // at 7.15 and 7.25.
    r.seconds(k.immuneUntil - 5.75 - 0.05);
    EXPECT_TRUE(r.c->imune) << k.run;
    r.seconds(0.1);
    EXPECT_FALSE(r.c->imune) << k.run;
    // roda4 leaves the boss bound for anchor 0, the other two for anchor 1.
    EXPECT_EQ(r.c->turno, std::string(k.run) == "roda4" ? 0 : 1) << k.run;
  }
}

TEST(Chefao, HeadAttackHoldsImmunityUntilItComesHome) {
  ChefaoRig r;
  r.wake();
  r.c->startRoutine("roda2");
  r.seconds(1.75);
  EXPECT_TRUE(r.c->imune);
  EXPECT_EQ(r.c->turno, 6);
  EXPECT_TRUE(r.whole->isCurrentState("att1"));
  // With the 0.1 s below, this brackets the end of the immunity between 12.65 and 12.75 s. The
  // hover is running again by then.
  r.seconds(10.9);  // 12.65
  EXPECT_TRUE(r.c->imune);
  r.seconds(0.1);  // 12.75
  EXPECT_FALSE(r.c->imune);
  EXPECT_EQ(r.c->routineCount("Moveh"), 1);
  // The body's return to idle comes later than the end of the immunity, so it is checked after a
  // further 3 s.
  r.seconds(3.0);
  EXPECT_TRUE(r.whole->isCurrentState("idle"));
  EXPECT_TRUE(r.cranio->isCurrentState("roda2"));
}

TEST(Chefao, GrowingSkullIsTheBossesChild) {
  ChefaoRig r;
  r.wake();
  r.c->startRoutine("cranios");
  r.seconds(0.35);
  ASSERT_EQ(r.count("cranio_chefao(Clone)"), 1);
  eng::GameObject* skull = nullptr;
  // Searching the boss's children, not the whole scene, is what shows that the skull is attached
  // and will move with it.
  for (auto* ch : r.boss->children())
    if (ch->name == "cranio_chefao(Clone)") skull = ch;
  ASSERT_NE(skull, nullptr);
  EXPECT_TRUE(skull->getComponent<eng::Animator>()->isCurrentState("craniocresce"));
}

// ---------------------------------------------------------------- the glide

TEST(Chefao, GlidesByItsShareOfTheDistanceAndFollowsAtItsHeight) {
  ChefaoRig r;
  r.wake();
  r.c->turno = 4;
  r.c->speed = 0.1f;
  const eng::Vec3 from = r.boss->transform().position();
  // A single step, because each further one would take another tenth of what is left. From {10, 5}
  // towards {18, 6} a share of 0.1 gives {10.8, 5.1}.
  r.rt.step(eng::Time::fixedDeltaTime);  // one physics step
  const eng::Vec3 want = from + (anchorAt(4) - from) * 0.1f;
  EXPECT_NEAR(r.boss->transform().position().x, want.x, 1e-3);
  EXPECT_NEAR(r.boss->transform().position().y, want.y, 1e-3);

  r.c->seguindo = true;
  // The speed is used as a share of the distance, so 5 would overshoot the target by four times
  // the way. Held to 1, the boss lands on it exactly.
  r.c->speed = 5;  // held to the whole distance
  r.player->transform().setPosition({40, 0.7f, -1.1f});
  // A frame of 1/60 s is shorter than a physics step of 0.02 s, so two frames are needed to be
  // sure of one step.
  r.frames(2);
  EXPECT_NEAR(r.boss->transform().position().x, 40, 1e-3);
  EXPECT_NEAR(r.boss->transform().position().y, 24.8f, 1e-3);
}

TEST(Chefao, MissingAnchorHoldsItsPlaceWithOneWarning) {
  // Only anchors 0 to 4 remain, so both the glide to 9 and the damage number, which also uses
  // anchor 9, find nothing there.
  ChefaoRig r([](ChefaoRig& r) { r.c->Follow.resize(5); });
  r.wake();
  r.c->turno = 9;
  const eng::Vec3 at = r.boss->transform().position();
  // Many physics steps meet the missing anchor in this time, yet the log must hold the warning
  // once.
  r.frames(30);
  EXPECT_EQ(r.boss->transform().position().x, at.x);
  EXPECT_EQ(r.log.count("missing anchor 9 of Follow"), 1);
  // The damage number then shows at the boss.
  r.hit(r.hitter(), 6);
  EXPECT_EQ(r.count("danoTxt(Clone)"), 1);
}

// ---------------------------------------------------------------- hits

TEST(Chefao, HitGate) {
  // The first row is a blow that counts. Every other row changes one condition of it, so a refusal
  // can be put down to that condition alone.
  const struct {
    const char* what;
    int layer;
    bool imune;
    GameState state;
    const char* name;
    bool enabled;
    bool counts;
  } cases[] = {
      {"a blow", 9, false, GameState::GAMEPLAY, "golpe", true, true},
      {"another layer", 8, false, GameState::GAMEPLAY, "golpe", true, false},
      {"immune", 9, true, GameState::GAMEPLAY, "golpe", true, false},
      {"in a scene", 9, false, GameState::CUTSCENE, "golpe", true, false},
      {"the archer's arrow", 9, false, GameState::GAMEPLAY, "arrowskill(Clone)", true, false},
      {"switched off", 9, false, GameState::GAMEPLAY, "golpe", false, false},
  };
  for (const auto& k : cases) {
    ChefaoRig r;
    r.wake();
    r.c->setEnabled(k.enabled);  // switched off again, the host still delivers its contacts
    r.c->imune = k.imune;
    r.gc->CurrentState = k.state;
    r.hit(r.hitter(k.name, false, k.layer), 7);
    // An accepted blow takes 7 from 1500. A refused one must also leave the sound, the flash and
    // the hit pose untouched.
    EXPECT_EQ(r.c->vida, k.counts ? 1493 : 1500) << k.what;
    EXPECT_EQ(r.c->sFX->isPlaying(), k.counts) << k.what;
    EXPECT_EQ(r.flashes[0]->enabled(), k.counts) << k.what;
    EXPECT_EQ(r.corpo->isCurrentState("hit"), k.counts) << k.what;
  }
}

TEST(Chefao, CountedHitRollsFlashesTwiceShakesAndShowsTheNumberAtAnchorNine) {
  ChefaoRig r;
  r.wake();
  r.hit(r.hitter(), 7);
  ASSERT_EQ(r.asked.size(), 1u);
  // The range comes from the rig's danoMinimoStatus and danoMaximoStatus, with 10 itself excluded,
  // so damage is 5 to 9.
  EXPECT_EQ(r.asked[0], std::make_pair(5, 10));
  EXPECT_EQ(r.c->danotomado, 7);
  EXPECT_FALSE(r.c->skill);
  EXPECT_EQ(r.c->sFX->clip(), "dano_chefao");
  EXPECT_FLOAT_EQ(r.c->sFX->volume(), 0.8f);
  EXPECT_EQ(r.count("effectDamage(Clone)"), 1);
  // A shake in progress shows as the component being switched off; it is enabled again when the
  // shake is over, which is checked further down.
  EXPECT_FALSE(r.shake->enabled()) << "the hit shake starts";

  eng::GameObject* popup = nullptr;
  for (const auto& go : r.rt.objects())
    if (go->name == "danoTxt(Clone)") popup = go.get();
  ASSERT_NE(popup, nullptr);
  const eng::Vec3 at = popup->transform().position();
  EXPECT_FLOAT_EQ(at.x, anchorAt(9).x);
  EXPECT_FLOAT_EQ(at.y, anchorAt(9).y);
  EXPECT_FLOAT_EQ(at.z, -1.1f);
  EXPECT_EQ(pickups::onOrBelow<eng::ui::Text>(*popup)->text, "7");

  // Two flashes of 0.1 s, 0.05 s apart.
  std::vector<bool> seen;
  // Keeps only the changes of the flash, not each frame's value. The 24 frames are 0.4 s, enough
  // for on until 0.1, off until 0.15, on until 0.25 and off after that.
  for (int i = 0; i < 24; ++i) {
    r.frames(1);
    if (seen.empty() || seen.back() != r.flashes[2]->enabled()) seen.push_back(r.flashes[2]->enabled());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(r.shake->enabled());
  EXPECT_EQ(r.count("danoTxt(Clone)"), 1);
  // 0.4 s have passed in the loop, so this looks at 0.7 s, after the number's 0.6 s are over.
  r.seconds(0.3);
  EXPECT_EQ(r.count("danoTxt(Clone)"), 0) << "0.6 s";
}

TEST(Chefao, SkillHitAddsIntelligence) {
  ChefaoRig r;
  r.wake();
  r.hit(r.hitter("bumerangue", true), 6);
  EXPECT_TRUE(r.c->skill);
  // The roll of 6 plus the rig's INT of 3; the life then falls from 1500 to 1491.
  EXPECT_EQ(r.c->danotomado, 9);
  EXPECT_EQ(r.c->vida, 1491);
}

// ---------------------------------------------------------------- the death

TEST(Chefao, KillingHitToursTheAnchorsReleasesTheOrcAndGoes) {
  ChefaoRig r;
  r.wake();
  // A life of 10 takes two hits of 9: the first leaves 1 and the boss lives, the second goes to
  // -8, since the life is not held at 0.
  r.c->vida = 10;
  r.c->checa();
  // The cycle and the hover are both running, so the checks below can show that the death stops
  // them.
  r.c->startRoutine("Moveh");
  r.hit(r.hitter(), 9);
  EXPECT_EQ(r.c->vida, 1);
  r.hit(r.hitter(), 9);  // more than is left
  EXPECT_EQ(r.c->vida, -8);
  r.hit(r.hitter(), 9);  // immune from now on
  EXPECT_EQ(r.c->vida, -8);
  EXPECT_EQ(r.log.count("bodrakcheck"), 1);
  EXPECT_EQ(r.c->routineCount("combat3"), 0);
  EXPECT_EQ(r.c->routineCount("Moveh"), 0);
  EXPECT_EQ(r.c->routineCount("death"), 1);
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(r.c->imune);
  EXPECT_TRUE(r.lightning->enabled());
  EXPECT_TRUE(r.raio->activeSelf());
  EXPECT_TRUE(r.corpo->isCurrentState("death"));
  for (auto* f : r.flashes) EXPECT_FALSE(f->enabled());
  EXPECT_FLOAT_EQ(r.c->speed, 0.05f);

  // Keeps watch on the object after it is removed, when the plain pointer can no longer be used.
  const eng::Ref<eng::GameObject> boss = r.boss;
  std::vector<int> tour;
  // The routine ends before the object is removed, so the component can still be read as the loop
  // finishes. 200 frames, a little over 3.3 s, limit the wait.
  for (int i = 0; i < 200 && r.c->routineCount("death") > 0; ++i) {
    if (tour.empty() || tour.back() != r.c->turno) tour.push_back(r.c->turno);
    r.frames(1);
  }
  // Repeats are folded, so this is the order of the anchors and not the time spent at each. Anchor
  // 0 is visited twice, between others.
  EXPECT_EQ(tour, (std::vector<int>{1, 0, 2, 0, 3, 4, 5, 10}));
  EXPECT_TRUE(r.sala->isCurrentState("chao2"));
  EXPECT_EQ(r.count("explosao(Clone)"), 1);
  EXPECT_EQ(r.c->orccai.get(), r.orc);
  // Free of the kinematic flag and moved to the boss's orcPosition, the orc now falls by gravity.
  EXPECT_FALSE(r.orcBody->isKinematic());
  EXPECT_TRUE(r.falling->enabled());
  EXPECT_FLOAT_EQ(r.orc->transform().position().x, 30);
  EXPECT_TRUE(r.falling->gritando->activeSelf()) << "told \"grito\"";
  r.seconds(0.15);
  EXPECT_FALSE(boss) << "removed 0.1 s later";
  EXPECT_TRUE(r.shake->enabled()) << "the hit shake completed";
  // With an orc in the scene the boss leaves the state alone as it goes; without one it sets
  // GAMEPLAY itself, as the next test shows.
  EXPECT_EQ(r.gc->CurrentState, GameState::CUTSCENE) << "the arena hands control back";
}

TEST(Chefao, DeathWithoutItsOrcHandsControlBackAsItGoes) {
  // With no orc to release, nothing else would end the scene, so the state must come back from the
  // boss.
  ChefaoRig r({}, false);
  r.wake();
  r.c->vida = 3;
  const eng::Ref<eng::GameObject> boss = r.boss;
  r.hit(r.hitter(), 5);
  // Long enough for the whole tour and the 0.1 s before the object is removed.
  r.seconds(3.2);
  EXPECT_FALSE(boss);
  EXPECT_EQ(r.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(r.log.count("missing the orc 'orc_cai'"), 1);
}

// ---------------------------------------------------------------- the orc

TEST(Chefao, OrcLandsOnceAndRunsTheEnding) {
  ChefaoRig r;
  r.wake();
  r.c->vida = 3;
  r.hit(r.hitter(), 5);
  // Just past the release, so the orc has started but is still in the air.
  r.seconds(3.15);
  ASSERT_TRUE(r.falling->enabled());
  EXPECT_TRUE(r.chao[2]->activeSelf()) << "shown at its start";
  int frames = 0;
  // `loop` turns true on landing. The limit of 600 frames is 10 s, so an orc that never reaches
  // the floor fails the test instead of hanging it.
  while (!r.falling->loop && frames < 600) {
    r.frames(1);
    ++frames;
  }
  ASSERT_TRUE(r.falling->loop) << "it lands";
  EXPECT_EQ(r.count("effectDamage(Clone)"), 1) << "the dust";
  r.frames(1);
  // Piece 7 is removed outright, so it is counted by name; piece 0 is only switched off and can
  // still be read.
  EXPECT_EQ(r.count("chao7"), 0);
  EXPECT_FALSE(r.chao[0]->activeSelf());
  EXPECT_TRUE(r.chao[1]->activeSelf());
  EXPECT_FALSE(r.falling->gritando->activeSelf());
  EXPECT_EQ(r.falling->routineCount("end1"), 1);

  auto fade = r.chao[8]->getComponent<eng::Animator>();
  // A routine is put on the audio controller so that there is something for the ending to stop.
  r.audio->startRoutine("audiofade");
  // From here the ending is looked at about 2, 5, 10 and 20 s after the landing: fade in, music,
  // fade out with the change of pieces, then the last piece.
  r.seconds(2.05);
  EXPECT_TRUE(fade->isCurrentState("fadeIN"));
  r.seconds(3.0);
  EXPECT_EQ(r.audio->turnodaMusica, 16);
  EXPECT_EQ(r.audio->sMusic->clip(), "Musica16");
  EXPECT_EQ(r.audio->routineCount(), 0) << "the audio controller's routines are stopped";
  r.seconds(5.0);
  EXPECT_TRUE(fade->isCurrentState("fadeOut"));
  EXPECT_FALSE(r.chao[3]->activeSelf());
  for (int i : {4, 5, 6}) EXPECT_TRUE(r.chao[static_cast<size_t>(i)]->activeSelf()) << i;
  r.seconds(10.0);
  EXPECT_FALSE(r.chao[5]->activeSelf());
  EXPECT_TRUE(r.chao[9]->activeSelf());
  EXPECT_FALSE(r.chao[10]->activeSelf());
  // Resting on the floor it never lands again.
  r.seconds(1.0);
  // The ending has run out and no new one began, though the probe still touches the floor; the
  // landing is taken only once.
  EXPECT_EQ(r.falling->routineCount("end1"), 0);
  EXPECT_EQ(r.count("effectDamage(Clone)"), 0);
}

TEST(Chefao, OrcWithShortPiecesSkipsThemWithOneWarningEach) {
  // Cuts the orc's own list to pieces 0 to 2 and leaves the rig's list whole, so the ending finds
  // 7 and 8 missing when it reaches them.
  ChefaoRig r([](ChefaoRig& r) { r.falling->chao.resize(3); });
  r.wake();
  r.c->vida = 3;
  r.hit(r.hitter(), 5);
  r.seconds(3.15);
  for (int i = 0; i < 600 && !r.falling->loop; ++i) r.frames(1);
  ASSERT_TRUE(r.falling->loop);
  // Longer than the whole ending, so each later use of a missing piece has been tried and could
  // have warned again.
  r.seconds(21);
  EXPECT_EQ(r.log.count("missing chao[7]"), 1);
  EXPECT_EQ(r.log.count("missing chao[8]"), 1);
  // The music still changes, which shows that a missing piece is passed over and does not end the
  // routine.
  EXPECT_EQ(r.audio->turnodaMusica, 16);
}

}  // namespace
