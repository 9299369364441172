// Tracks that switch objects and components: a clip brings a hit collider's object up
// and its collider on at the keyed frames, contacts follow, and an animator switched off
// leaves what it last wrote. Frames are 0.02 s: one fixed step each.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/selectable.h"

namespace {

std::vector<std::string>* gLog = nullptr;

void note(const std::string& what) {
  if (gLog) gLog->push_back(std::to_string(eng::Time::frameCount) + " " + what);
}

// Takes blows the way breakables do: a trigger contact with an object on layer 9.
class HitReceiver : public eng::Behaviour {
  ENG_TYPE(HitReceiver)
  int stays = 0;
  void onTriggerEnter2D(eng::Collider2D& o) override {
    if (o.gameObject().layer() == 9) note("enter " + o.gameObject().name);
  }
  void onTriggerStay2D(eng::Collider2D& o) override {
    if (o.gameObject().layer() == 9) ++stays;
  }
  void onTriggerExit2D(eng::Collider2D& o) override {
    if (o.gameObject().layer() == 9) note("exit " + o.gameObject().name);
  }
};

// Replaces the controller of the animator above it when it comes on.
class Swapper : public eng::Behaviour {
  ENG_TYPE(Swapper)
  void onEnable() override {
    note("swap");
    auto* a = gameObject().parent()->getComponent<eng::Animator>();
    a->setController(eng::AnimatorController::fromJson(R"({"states":[{"name":"other"}]})", "other"));
  }
};

}  // namespace

ENG_REFLECT(HitReceiver) { (void)r; }
ENG_REFLECT(Swapper) { (void)r; }

namespace {

using Lines = std::vector<std::string>;

struct TrackFixture : testing::Test {
  eng::Runtime rt;
  std::vector<std::string> log;
  eng::GameObject* hero = nullptr;
  eng::Animator* anim = nullptr;

  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }

  // The animated object, its animator running the controller given as JSON.
  eng::Animator* animate(eng::GameObject* go, const std::string& json) {
    anim = go->addComponent<eng::Animator>();
    std::vector<std::string> errors;
    anim->setController(eng::AnimatorController::fromJson(json, "test", &errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    return anim;
  }
  void runTo(long long frame) {
    while (eng::Time::frameCount < frame) rt.step(0.02f);
  }
  Lines take() {
    Lines out;
    out.swap(log);
    return out;
  }
};

// The hero (a body without gravity) with an inactive child "hit" on layer 9 whose box
// trigger overlaps a static target that takes blows.
struct HitScene {
  eng::GameObject* hero;
  eng::GameObject* hit;
  eng::BoxCollider2D* hitBox;
  HitReceiver* receiver;

  explicit HitScene(eng::Runtime& rt) {
    hero = rt.createObject("hero");
    hero->addComponent<eng::Rigidbody2D>()->setGravityScale(0);
    hero->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 0.5f});
    hit = rt.createObject("hit", hero);
    hit->setLayer(9);
    hit->transform().setLocalPosition({1, 0, 0});
    hitBox = hit->addComponent<eng::BoxCollider2D>();
    hitBox->setTrigger(true);
    hitBox->setEnabled(false);
    hit->setActive(false);
    auto* target = rt.createObject("target");
    target->transform().setPosition({1.5f, 0, 0});
    target->addComponent<eng::BoxCollider2D>();
    receiver = target->addComponent<HitReceiver>();
  }
};

// A 0.5 s loop: the child comes up at 0.1, its collider is on from 0.2 to 0.4.
const char* kBlowClip = R"({
  "clips": [ { "name": "blow", "length": 0.5, "loop": true,
               "tracks": [ { "path": "hit", "component": "GameObject", "field": "active",
                             "keys": [ { "time": 0, "value": false }, { "time": 0.1, "value": true } ] },
                           { "path": "hit", "component": "BoxCollider2D", "field": "enabled",
                             "keys": [ { "time": 0, "value": false }, { "time": 0.2, "value": true },
                                       { "time": 0.4, "value": false } ] } ] } ],
  "states": [ { "name": "blow", "clip": "blow" } ] })";

}  // namespace

TEST_F(TrackFixture, ObjectAndColliderTracksSwitchOnTheKeyedFrame) {
  HitScene s(rt);
  animate(s.hero, kBlowClip);
  runTo(4);  // clip time 0.08
  EXPECT_FALSE(s.hit->activeSelf());
  runTo(5);  // 0.1: the child is up, its collider still off
  EXPECT_TRUE(s.hit->activeSelf());
  EXPECT_FALSE(s.hitBox->enabled());
  EXPECT_EQ(eng::Physics2D::overlapPoint({1.2f, 0}, 1 << 9), nullptr);
  runTo(10);  // 0.2: the collider is on, and queries find it at once
  EXPECT_TRUE(s.hitBox->isActiveAndEnabled());
  EXPECT_EQ(eng::Physics2D::overlapPoint({1.2f, 0}, 1 << 9), s.hitBox);
  EXPECT_TRUE(take().empty());
  // The contact begins in the next physics step and lasts while the clip keeps it on.
  runTo(11);
  EXPECT_EQ(take(), (Lines{"11 enter hit"}));
  runTo(20);  // 0.4: off again
  EXPECT_FALSE(s.hitBox->enabled());
  EXPECT_TRUE(s.hit->activeSelf());
  runTo(26);  // the loop starts over: the child goes down
  EXPECT_FALSE(s.hit->activeSelf());
  runTo(50);
  EXPECT_EQ(take(), (Lines{"21 exit hit", "36 enter hit", "46 exit hit"}));
  EXPECT_EQ(s.receiver->stays, 18);  // 12..20 and 37..45
}

TEST_F(TrackFixture, SwitchingTheAnimatorOffLeavesTheLastValues) {
  HitScene s(rt);
  animate(s.hero, kBlowClip);
  runTo(12);
  anim->setEnabled(false);
  runTo(60);  // the keys at 0.4 and past the loop would switch both off
  EXPECT_TRUE(s.hit->activeSelf());
  EXPECT_TRUE(s.hitBox->enabled());
  EXPECT_EQ(take(), (Lines{"11 enter hit"}));
  // Back on, it goes on from its time (0.24) and writes what changed: the collider off
  // at 0.4.
  anim->setEnabled(true);
  runTo(67);
  EXPECT_TRUE(s.hitBox->enabled());
  runTo(68);
  EXPECT_FALSE(s.hitBox->enabled());
}

// The nth component of a type, a behaviour's and a sprite renderer's enabled flag.
TEST_F(TrackFixture, EnabledTracksPickTheirComponent) {
  hero = rt.createObject("hero");
  auto* first = hero->addComponent<eng::BoxCollider2D>();
  auto* second = hero->addComponent<eng::BoxCollider2D>();
  auto* receiver = hero->addComponent<HitReceiver>();
  auto* sprite = hero->addComponent<eng::render::SpriteRenderer>();
  animate(hero, R"({ "clips": [ { "name": "c", "length": 1, "loop": false,
      "tracks": [ { "component": "BoxCollider2D", "index": 1, "field": "enabled",
                    "keys": [ { "time": 0, "value": false }, { "time": 0.1, "value": true } ] },
                  { "component": "HitReceiver", "field": "enabled", "keys": [ { "time": 0, "value": false } ] },
                  { "component": "SpriteRenderer", "field": "enabled", "keys": [ { "time": 0, "value": false } ] },
                  { "component": "BoxCollider2D", "index": 2, "field": "enabled", "keys": [ { "time": 0, "value": false } ] } ] } ],
    "states": [ { "name": "c", "clip": "c" } ] })");
  eng::LogCapture capture;
  runTo(1);
  EXPECT_TRUE(first->enabled());
  EXPECT_FALSE(second->enabled());
  EXPECT_FALSE(receiver->enabled());
  EXPECT_FALSE(sprite->enabled());
  EXPECT_TRUE(capture.contains("no BoxCollider2D #2 on 'hero'"));
  runTo(5);
  EXPECT_TRUE(second->enabled());
}

// A track whose write makes a component replace the controller ends the frame: the
// rest of the old clip is not written (its state is gone), nothing reads freed memory.
TEST_F(TrackFixture, AWriteThatReplacesTheControllerEndsTheFrame) {
  hero = rt.createObject("hero");
  auto* arm = rt.createObject("arm", hero);
  arm->setActive(false);
  arm->addComponent<Swapper>();
  auto* sprite = hero->addComponent<eng::render::SpriteRenderer>();
  animate(hero, R"({ "clips": [ { "name": "c", "length": 1,
      "events": [ { "time": 0, "function": "never" } ],
      "tracks": [ { "path": "arm", "component": "GameObject", "field": "active", "keys": [ { "time": 0, "value": true } ] },
                  { "component": "SpriteRenderer", "field": "enabled", "keys": [ { "time": 0, "value": false } ] } ] } ],
    "states": [ { "name": "c", "clip": "c" } ] })");
  eng::LogCapture capture;
  runTo(3);
  EXPECT_EQ(take(), (Lines{"1 swap"}));
  EXPECT_EQ(anim->currentStateName(), "other");
  EXPECT_TRUE(sprite->enabled());
  EXPECT_FALSE(capture.contains("never"));
}

// A track that switches the animated object itself off ends the frame too.
TEST_F(TrackFixture, ATrackMaySwitchItsOwnObjectOff) {
  hero = rt.createObject("hero");
  auto* sprite = hero->addComponent<eng::render::SpriteRenderer>();
  animate(hero, R"({ "clips": [ { "name": "c", "length": 1,
      "events": [ { "time": 0.1, "function": "never" } ],
      "tracks": [ { "component": "GameObject", "field": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.1, "value": false } ] },
                  { "component": "SpriteRenderer", "field": "enabled", "keys": [ { "time": 0, "value": true }, { "time": 0.1, "value": false } ] } ] } ],
    "states": [ { "name": "c", "clip": "c" } ] })");
  eng::LogCapture capture;
  runTo(10);
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(sprite->enabled());
  EXPECT_FALSE(capture.contains("never"));
}

// ---- tracks write through setters ----

namespace {

// Writes down the mover's path and contacts, frame by frame.
class PathRecorder : public eng::Behaviour {
  ENG_TYPE(PathRecorder)
  std::vector<std::string> lines;
  void fixedUpdate() override {
    const eng::Vec3 p = transform().position();
    lines.push_back(eng::str(eng::Time::frameCount, " ", p.x, " ", p.y));
  }
  void onTriggerEnter2D(eng::Collider2D& o) override { lines.push_back("enter " + o.gameObject().name); }
  void onTriggerExit2D(eng::Collider2D& o) override { lines.push_back("exit " + o.gameObject().name); }
  void onCollisionEnter2D(const eng::Collision2D& c) override { lines.push_back("hit " + c.gameObject().name); }
  void onCollisionExit2D(const eng::Collision2D& c) override { lines.push_back("leave " + c.gameObject().name); }
};

}  // namespace

ENG_REFLECT(PathRecorder) { (void)r; }

namespace {

// A dynamic box falling onto the ground, a trigger zone beside it.
struct SetterScene {
  eng::Runtime rt;
  eng::GameObject* mover;
  eng::Rigidbody2D* body;
  eng::BoxCollider2D* box;
  PathRecorder* recorder;

  SetterScene() {
    auto* ground = rt.createObject("ground");
    ground->transform().setPosition({0, -1, 0});
    ground->addComponent<eng::BoxCollider2D>()->setSize({20, 1});
    auto* zone = rt.createObject("zone");
    zone->transform().setPosition({3, 0.5f, 0});
    zone->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    mover = rt.createObject("mover");
    mover->transform().setPosition({0, 0.5f, 0});
    body = mover->addComponent<eng::Rigidbody2D>();
    box = mover->addComponent<eng::BoxCollider2D>();
    recorder = mover->addComponent<PathRecorder>();
  }
};

enum class Change { None, ByTrack, ByCode };

struct SetterCase {
  const char* name;
  const char* component;
  const char* field;
  const char* value;  // JSON
  std::function<void(SetterScene&)> byCode;
};

// 40 frames; the change comes after the first, by a track keyed at 0 or by a call.
std::vector<std::string> runSetterScene(const SetterCase& c, Change how) {
  SetterScene s;
  if (how == Change::ByTrack) {
    auto* a = s.mover->addComponent<eng::Animator>();
    std::vector<std::string> errors;
    a->setController(eng::AnimatorController::fromJson(
        eng::str(R"({"clips":[{"name":"c","length":1,"loop":false,"tracks":[{"component":")", c.component,
                 R"(","field":")", c.field, R"(","keys":[{"time":0,"value":)", c.value, R"(}]}]}],)",
                 R"("states":[{"name":"c","clip":"c"}]})"),
        "setter", &errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  s.rt.step(0.02f);
  if (how == Change::ByCode) c.byCode(s);
  for (int i = 0; i < 40; ++i) s.rt.step(0.02f);
  return s.recorder->lines;
}

}  // namespace

// The next physics step moves and collides as if the setter had been called: the body's
// path and contacts match those of a call, and differ from a scene left alone.
TEST(TrackSetters, ATrackTakesEffectAsACallFromCode) {
  const SetterCase cases[] = {
      {"gravity scale", "Rigidbody2D", "gravityScale", "-1", [](SetterScene& s) { s.body->setGravityScale(-1); }},
      {"body type", "Rigidbody2D", "bodyType", "1",
       [](SetterScene& s) { s.body->setBodyType(eng::RigidbodyType2D::Kinematic); }},
      {"simulated", "Rigidbody2D", "simulated", "false", [](SetterScene& s) { s.body->setSimulated(false); }},
      {"velocity", "Rigidbody2D", "velocity", "[6, 2]", [](SetterScene& s) { s.body->setVelocity({6, 2}); }},
      {"collider offset", "BoxCollider2D", "offset", "[3, 0.5]", [](SetterScene& s) { s.box->setOffset({3, 0.5f}); }},
      {"collider size", "BoxCollider2D", "size", "[6, 1]", [](SetterScene& s) { s.box->setSize({6, 1}); }},
      {"trigger flag", "BoxCollider2D", "isTrigger", "true", [](SetterScene& s) { s.box->setTrigger(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto untouched = runSetterScene(c, Change::None);
    const auto byTrack = runSetterScene(c, Change::ByTrack);
    const auto byCode = runSetterScene(c, Change::ByCode);
    EXPECT_NE(byCode, untouched);
    EXPECT_EQ(byTrack, byCode);
  }
}

// A source's volume reaches the mixer; a slider's value is held in range and heard.
TEST_F(TrackFixture, TracksReachSourcesAndSliders) {
  eng::audio::ClipLibrary::define("track_test_tone", eng::audio::SoundKind::Tone, 5);
  hero = rt.createObject("hero");
  auto* source = hero->addComponent<eng::audio::AudioSource>();
  source->setClip("track_test_tone");
  source->play();
  auto* slider = hero->addComponent<eng::ui::Slider>();
  slider->maxValue = 0.5f;
  std::vector<float> heard;
  slider->valueChanged.add([&](float v) { heard.push_back(v); });
  animate(hero, R"({ "clips": [ { "name": "c", "length": 1, "loop": false,
      "tracks": [ { "component": "AudioSource", "field": "volume", "keys": [ { "time": 0, "value": 0 } ] },
                  { "component": "Slider", "field": "value", "keys": [ { "time": 0, "value": 0.8 } ] } ] } ],
    "states": [ { "name": "c", "clip": "c" } ] })");
  runTo(1);
  std::vector<float> out(2 * 256);
  rt.system<eng::audio::AudioSystem>().mix(out.data(), 256, 44100);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f}));
}

// ---- transform tracks, vectors and colours ----

TEST_F(TrackFixture, TransformTracksMoveTurnAndScaleObjectsAndChildren) {
  hero = rt.createObject("hero");
  hero->transform().setPosition({10, 0, 0});
  auto* arm = rt.createObject("arm", hero);
  arm->transform().setLocalPosition({0, 0, -1.1f});
  auto* hand = rt.createObject("hand", arm);
  auto* sprite = hand->addComponent<eng::render::SpriteRenderer>();
  animate(hero, R"({ "clips": [ { "name": "c", "length": 1, "loop": false,
      "tracks": [ { "path": "arm", "component": "Transform", "field": "localPosition", "interpolate": true,
                    "keys": [ { "time": 0, "value": [0, 0] }, { "time": 1, "value": [2, 1] } ] },
                  { "path": "arm", "component": "Transform", "field": "localScale", "interpolate": true,
                    "keys": [ { "time": 0, "value": [1, 1] }, { "time": 1, "value": [-2, 2] } ] },
                  { "component": "Transform", "field": "localEulerAngles", "interpolate": true,
                    "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] },
                  { "path": "arm/hand", "component": "Transform", "field": "position", "interpolate": true,
                    "keys": [ { "time": 0, "value": [0, 5, 3] }, { "time": 1, "value": [2, 5, 3] } ] },
                  { "path": "arm/hand", "component": "SpriteRenderer", "field": "color", "interpolate": true,
                    "keys": [ { "time": 0, "value": [1, 1, 1, 1] }, { "time": 1, "value": [1, 0, 0, 0.5] } ] } ] } ],
    "states": [ { "name": "c", "clip": "c" } ] })");
  runTo(25);  // 0.5 s
  auto near = [](eng::Vec3 a, eng::Vec3 b) { return eng::Vec3::distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(arm->transform().localPosition(), {1, 0.5f, -1.1f}));  // z kept
  EXPECT_TRUE(near(arm->transform().localScale(), {-0.5f, 1.5f, 1}));
  EXPECT_NEAR(hero->transform().eulerAngles().z, 45, 1e-3f);
  EXPECT_TRUE(near(hand->transform().position(), {1, 5, 3}));  // in the world, the parents turned and moved
  EXPECT_NEAR(sprite->color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(sprite->color.a, 0.75f, 1e-4f);
  EXPECT_EQ(sprite->color.r, 1.0f);
  runTo(60);
  EXPECT_TRUE(near(arm->transform().localPosition(), {2, 1, -1.1f}));
  EXPECT_NEAR(hero->transform().eulerAngles().z, 90, 1e-3f);
}

namespace {

// A kinematic platform under a resting box; its animator starts still and plays "move".
struct PlatformScene {
  eng::GameObject* platform;
  eng::Rigidbody2D* platformBody;
  eng::GameObject* rider;

  PlatformScene(eng::Runtime& rt, eng::Vec2 to, float seconds) {
    platform = rt.createObject("platform");
    platformBody = platform->addComponent<eng::Rigidbody2D>();
    platformBody->setBodyType(eng::RigidbodyType2D::Kinematic);
    platformBody->setMaterial({1.0f, 0.0f});
    platform->addComponent<eng::BoxCollider2D>()->setSize({4, 0.5f});
    rider = rt.createObject("rider");
    rider->transform().setPosition({0, 0.5f, 0});
    rider->addComponent<eng::Rigidbody2D>()->setFreezeRotation(true);
    rider->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 0.5f});
    auto* a = platform->addComponent<eng::Animator>();
    a->setController(eng::AnimatorController::fromJson(
        eng::str(R"({ "clips": [ { "name": "move", "length": )", seconds, R"(, "loop": false,
                       "tracks": [ { "component": "Transform", "field": "localPosition", "interpolate": true,
                                     "keys": [ { "time": 0, "value": [0, 0] }, { "time": )", seconds,
                 R"(, "value": [)", to.x, ", ", to.y, R"(] } ] } ] } ],
             "states": [ { "name": "still" }, { "name": "move", "clip": "move" } ] })"),
        "platform"));
  }
  eng::Vec2 at(eng::GameObject* go) const { return go->transform().position().xy(); }
};

}  // namespace

// A platform moved by a transform track moves with a velocity: what stands on it rides
// along, up and sideways, and never falls through.
TEST_F(TrackFixture, AKinematicPlatformCarriesWhatStandsOnIt) {
  PlatformScene s(rt, {3, 1.5f}, 1.2f);
  runTo(20);  // the rider settles
  const eng::Vec2 riderFrom = s.at(s.rider);
  s.platform->getComponent<eng::Animator>()->play("move");
  for (int i = 0; i < 60; ++i) {
    rt.step(0.02f);
    const eng::Vec2 p = s.at(s.platform), r = s.at(s.rider);
    ASSERT_NEAR(r.y - p.y, 0.5f, 0.03f) << "frame " << eng::Time::frameCount;
    ASSERT_NEAR(r.x - riderFrom.x, p.x, 0.4f) << "frame " << eng::Time::frameCount;
  }
  runTo(100);  // the platform stopped; the rider slid on a little and rests on it
  EXPECT_NEAR(s.at(s.platform).x, 3, 1e-4f);
  EXPECT_NEAR(s.at(s.platform).y, 1.5f, 1e-4f);
  EXPECT_NEAR(s.at(s.rider).x - riderFrom.x, 3, 0.75f);
  EXPECT_NEAR(s.at(s.rider).y, 2.0f, 0.03f);
  EXPECT_EQ(s.platformBody->velocity(), (eng::Vec2{0, 0}));  // lent only for the move
}

// The body reaches the keyed place in the physics step after the key, not before; a
// turn takes the short way round.
TEST(MovePosition, AKinematicBodyGetsThereInTheNextStep) {
  eng::Runtime rt;
  auto* go = rt.createObject("lift");
  auto* rb = go->addComponent<eng::Rigidbody2D>();
  rb->setBodyType(eng::RigidbodyType2D::Kinematic);
  rb->setVelocity({0, 1});
  go->transform().setEulerAngles({0, 0, 170});
  rb->movePosition({2, 0});
  rb->moveRotation(-170);
  EXPECT_EQ(go->transform().position().xy(), (eng::Vec2{0, 0}));
  rt.step(0.02f);
  EXPECT_NEAR(go->transform().position().x, 2, 1e-5f);
  EXPECT_NEAR(go->transform().position().y, 0, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 190, 1e-3f);  // 20 degrees on, not 340 back
  EXPECT_EQ(rb->velocity(), (eng::Vec2{0, 1}));  // its own velocity again
  rt.step(0.02f);
  EXPECT_NEAR(go->transform().position().y, 0.02f, 1e-5f);
  // A dynamic body is placed at once.
  rb->setBodyType(eng::RigidbodyType2D::Dynamic);
  rb->movePosition({-4, 0});
  EXPECT_EQ(go->transform().position().xy(), (eng::Vec2{-4, 0}));
}
