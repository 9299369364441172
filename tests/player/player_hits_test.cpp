// The player's hit colliders in the play scene: where they sit, which clips switch them
// and when, what a trigger in front of a blow sees, and the attack input file played
// through (a blow, a blow in the air, the down-kick, the super dash, a roll cut short).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/player/armoured_play_scene.h"

namespace player_test {
namespace {

// HitTarget filters on this number and the first test checks every hit collider against it, so a
// change of layer has to be made here as well.
constexpr int kPlayerAttackLayer = 9;
constexpr const char* kAttack = "<Keyboard>/h";

struct HitBox {
  const char* name;
  const char* tag;
  // Compared with currentStateName() as plain strings, so a renamed animator state has to be
  // renamed here too.
  std::set<std::string> states;  // the states whose clips switch it on
};
// The order matters. The input file test keeps one flag per entry and reads the flags by position:
// 0 is hitSoco, 1 hitEspada, 2 hitAr and 3 hitChute. A new entry also needs the arrays of six in
// that test to grow.
const std::array<HitBox, 6>& hitBoxes() {
  static const std::array<HitBox, 6> boxes = {{
      {"hitSoco", "playerHitsoco", {"soco_0", "soco_1", "soco_2", "soco_3", "soco_4"}},
      {"hitEspada", "playerHitespada", {"espada_0", "espada_1", "espada_2", "espada_3", "espada_4"}},
      {"hitAr", "playerSoco", {"attJump", "superdash"}},
      {"hitChute", "hitKnockdown", {"kick"}},
      {"hitBalao", "hitbalao", {"hitgrab"}},
      {"hitCaixa", "knock", {"attackbox"}},
  }};
  return boxes;
}

// What stands on the other side of a blow: the contacts it sees, by the hitter's tag.
class HitTarget : public eng::Behaviour {
  ENG_TYPE(HitTarget)
  std::vector<std::string> enters;
  std::vector<std::string> exits;
  // Only hitters on the attack layer are recorded; a contact with a collider on another layer,
  // such as one on the player's body, would otherwise break the exact lists the test compares.
  void onTriggerEnter2D(eng::Collider2D& other) override {
    if (other.gameObject().layer() == kPlayerAttackLayer) enters.push_back(other.gameObject().tag);
  }
  void onTriggerExit2D(eng::Collider2D& other) override {
    if (other.gameObject().layer() == kPlayerAttackLayer) exits.push_back(other.gameObject().tag);
  }
};

}  // namespace

ENG_REFLECT(HitTarget) {}

namespace {

// The runtime is declared first, so it is built before the log capture and the script and
// destroyed after them.
struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  PlayerController* p = nullptr;
  PlayScene() {
    // A failed EXPECT doesn't stop the constructor, so p may be left null. Each test therefore
    // asserts s.p before it calls box() or state(), which use p unchecked.
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    script.attach();
    rt.stepFrames(45);  // lands
    p = PlayerController::instance.get();
  }
  // Null when the child or its collider is missing, so a caller can tell a missing part from one
  // that is merely switched off.
  eng::BoxCollider2D* box(const char* name) const {
    eng::GameObject* go = p->gameObject().findChild(name);
    return go ? go->getComponent<eng::BoxCollider2D>() : nullptr;
  }
  std::string state() const { return p->playeranimation->currentStateName(); }
};

TEST(PlayerHitsInPlayScene, TheHitCollidersAreTaggedTriggersOnTheAttackLayerAndStartOff) {
  PlayScene s;
  ASSERT_TRUE(s.p);
  for (const HitBox& h : hitBoxes()) {
    SCOPED_TRACE(h.name);
    eng::BoxCollider2D* c = s.box(h.name);
    ASSERT_NE(c, nullptr) << "a direct child of the player";
    EXPECT_EQ(c->gameObject().layer(), kPlayerAttackLayer);
    EXPECT_EQ(c->gameObject().tag, h.tag);
    EXPECT_TRUE(c->isTrigger());
    EXPECT_FALSE(c->enabled());
  }
}

TEST(PlayerHitsInPlayScene, ABlowSwitchesItsColliderOnBetweenItsKeysAndATargetSeesItComeAndGo) {
  PlayScene s;
  ASSERT_TRUE(s.p);
  const eng::Vec3 at = s.p->transform().position();
  eng::GameObject* target = s.rt.createObject("target");
  // With a width of 0.2 the target covers 0.6 to 0.8 to the right of the player's position, so it
  // stands in front of a player facing right.
  target->transform().setPosition({at.x + 0.7f, at.y, at.z});
  auto* c = target->addComponent<eng::BoxCollider2D>();
  c->setSize({0.2f, 0.4f});
  c->setTrigger(true);
  auto* seen = target->addComponent<HitTarget>();
  s.rt.stepFrames(2);

  eng::BoxCollider2D* hit = s.box("hitSoco");
  ASSERT_TRUE(hit);
  // Script frames are absolute, hence the offset from the current count: the key goes down on the
  // next frame and comes up two frames later.
  s.script.press(eng::Time::frameCount + 1, kAttack);
  s.script.release(eng::Time::frameCount + 3, kAttack);
  int onFrames = 0;
  double firstOn = -1, lastOn = -1, entered = -1;
  for (int i = 0; i < 40; ++i) {
    s.rt.stepFrames(1);
    // Turns the clip's normalized time into seconds with a clip length of 0.32, so 0.25 gives 0.08
    // s. Outside soco_0 there is no such time and t is -1.
    const double t = s.p->playeranimation->isCurrentState("soco_0") ? s.p->playeranimation->normalizedTime() * 0.32 : -1;
    if (hit->enabled()) {
      ++onFrames;
      EXPECT_EQ(s.state(), "soco_0");
      if (firstOn < 0) firstOn = t;
      lastOn = t;
    }
    if (entered < 0 && !seen->enters.empty()) entered = t;
  }
  // Also catches a collider that never came on, because firstOn is then still -1. The 0.02 lets
  // the first sighting fall as early as 0.03 s.
  EXPECT_GE(firstOn, 0.05 - 0.02);
  // A collider on in some other state would give -1 and pass here; the state check inside the loop
  // is what catches that.
  EXPECT_LE(lastOn, 0.2 + 0.001);
  // The span from 0.05 to 0.2 s is nine frames at 60 a second, so seven leaves room for the frames
  // at either edge.
  EXPECT_GE(onFrames, 7);
  EXPECT_FALSE(hit->enabled());
  // Whole lists are compared, so a second contact from the same blow fails just as a missing one
  // does.
  EXPECT_EQ(seen->enters, std::vector<std::string>{"playerHitsoco"});
  EXPECT_EQ(seen->exits, std::vector<std::string>{"playerHitsoco"});
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

TEST(PlayerHitsInPlayScene, AHurtCuttingABlowSwitchesItsColliderOff) {
  PlayScene s;
  ASSERT_TRUE(s.p);
  s.script.press(eng::Time::frameCount + 1, kAttack);
  s.script.release(eng::Time::frameCount + 2, kAttack);
  eng::BoxCollider2D* hit = s.box("hitSoco");
  // Stops on the first frame the collider is on. The clip would keep it on for several more
  // frames, so when it is off two frames after the hurt, that comes from leaving the state and not
  // from the clip's own key.
  for (int i = 0; i < 20 && !hit->enabled(); ++i) s.rt.stepFrames(1);
  ASSERT_TRUE(hit->enabled());
  s.p->playeranimation->setTrigger("apanhando_direita");
  s.rt.stepFrames(2);
  EXPECT_EQ(s.state(), "apanhando_direita");
  EXPECT_FALSE(hit->enabled());
}

// The attack input file, frame by frame: every collider is on only in its own states,
// each move reaches its state and switches its collider, the air blow is the jump
// attack, and the roll cut by a jump leaves no slide.
TEST(PlayerHitsInPlayScene, TheAttackInputFileSwitchesTheHitCollidersWithTheirClips) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(testutil::loadArmouredPlayScene());
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/player_attacks.txt", errors))
      << (errors.empty() ? "" : errors.front());
  script.attach();
  // One frame of the run, with `on` in the order of hitBoxes(). Everything is recorded first and
  // judged afterwards, so samples[f] holds frame f + 1.
  struct Sample {
    std::string state;
    std::array<bool, 6> on{};
    bool ground = false;
    bool dash = false;
    float x = 0;
  };
  std::vector<Sample> samples;
  std::array<eng::BoxCollider2D*, 6> boxes{};
  for (int f = 1; f <= 560; ++f) {
    rt.stepFrames(1);
    // Fetched again each frame, so a player that disappears during the run stops the test here
    // instead of being read through an old pointer.
    PlayerController* p = PlayerController::instance.get();
    ASSERT_TRUE(p);
    Sample s;
    s.state = p->playeranimation->currentStateName();
    for (size_t i = 0; i < boxes.size(); ++i) {
      // Looked up on the first frame and kept from then on; the assert below ends the test if one
      // can't be found.
      if (!boxes[i]) {
        eng::GameObject* go = p->gameObject().findChild(hitBoxes()[i].name);
        boxes[i] = go ? go->getComponent<eng::BoxCollider2D>() : nullptr;
      }
      ASSERT_TRUE(boxes[i]) << hitBoxes()[i].name;
      s.on[i] = boxes[i]->enabled();
    }
    s.ground = p->ground;
    s.dash = p->dashactive;
    s.x = p->transform().position().x;
    samples.push_back(s);
  }
  std::array<bool, 6> everOn{};
  bool airBlow = false;
  for (size_t f = 0; f < samples.size(); ++f) {
    const Sample& s = samples[f];
    for (size_t i = 0; i < 6; ++i) {
      if (!s.on[i]) continue;
      everOn[i] = true;
      EXPECT_TRUE(hitBoxes()[i].states.count(s.state)) << hitBoxes()[i].name << " on in " << s.state << " at frame " << f + 1;
    }
    // Index 2 is hitAr. The state name alone isn't enough: the player must be off the ground with
    // the collider on in the same frame.
    if (s.state == "attJump" && !s.ground && s.on[2]) airBlow = true;
  }
  EXPECT_TRUE(everOn[0]) << "the ground blow";
  EXPECT_TRUE(airBlow) << "the blow in the air is the jump attack";
  EXPECT_TRUE(everOn[3]) << "the down-kick";
  EXPECT_FALSE(everOn[1]) << "no weapon";
  // Looks at indexes from `from` up to but not including `to`. As index f is frame f + 1,
  // reached("kick", 170, 200) covers frames 171 to 200.
  auto reached = [&](const char* state, size_t from, size_t to) {
    for (size_t f = from; f < to && f < samples.size(); ++f)
      if (samples[f].state == state) return true;
    return false;
  };
  // These windows follow the timing of the input file, so moving a key press there means moving
  // the window here.
  EXPECT_TRUE(reached("kick", 170, 200));
  EXPECT_TRUE(reached("superdash", 360, 400));
  EXPECT_TRUE(reached("esquiva", 460, 475));
  EXPECT_TRUE(reached("Jump_up", 470, 480));
  for (size_t f = 480; f < samples.size(); ++f) EXPECT_FALSE(samples[f].dash) << "frame " << f + 1;
  EXPECT_TRUE(samples.back().ground);
  // Compares frame 560 with frame 541, so a player still sliding over the last 19 frames fails.
  EXPECT_NEAR(samples.back().x, samples[samples.size() - 20].x, 1e-3f) << "no slide once down";
  for (bool on : samples.back().on) EXPECT_FALSE(on);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace player_test
