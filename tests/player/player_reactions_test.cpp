// The player's hurt reactions and glows: the invincibility blink and its shared time,
// the knock-down recovery, the shield push-back, the hurt clips' knockback switches
// and the two power-up glows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

// This pair must match the PiscaNasCores colours that PlayerRig sets, normal first and blink
// second, since the tests compare colours exactly.
constexpr eng::Color kNormal{1, 1, 1, 1};
constexpr eng::Color kBlink{1, 0, 0, 1};

// Each test gets a fresh rig built with the default options and reaches its members, such as pc
// and anim, directly.
struct ReactionTest : testing::Test, PlayerRig {
  eng::render::SpriteRenderer* sprite = nullptr;
  ReactionTest() {
    sprite = player->getComponent<eng::render::SpriteRenderer>();
    // Replaces the whole list, so the player's own sprite is the one sprite the blink paints and
    // the one blink() watches.
    pc->cores = {sprite};
  }
  // Starts the blink as a hurt does, and steps until it ends (at most 2 s). Returns
  // the seconds it lasted; `changes` counts the colour writes the sprite shows.
  double blink(int copies, int& changes) {
    // The remaining time is static and shared by all running copies, so it is refilled before each
    // measurement; otherwise what an earlier blink left would shorten this one.
    PlayerController::invenciveltemp = pc->tempoInvencivel;
    const double t0 = eng::Time::time;
    eng::Color last = sprite->color;
    for (int i = 0; i < copies; ++i) pc->startRoutine("invencivel");
    // startRoutine runs the first part of the routine at once, so a colour written before any
    // frame is stepped has to be counted here.
    changes = sprite->color == last ? 0 : 1;
    last = sprite->color;
    // Waits for both the flag and the routines, as either could outlast the other. The limit of
    // 120 frames keeps a blink that never ends from hanging the test.
    for (int i = 0; i < 120 && (pc->invencivelAtivo || pc->routineCount("invencivel") > 0); ++i) {
      frames(1);
      // Compares the colour once per frame, so painting the same colour again counts as no change.
      if (!(sprite->color == last)) ++changes;
      last = sprite->color;
    }
    return eng::Time::time - t0;
  }
};

// ---- the blink ----

TEST_F(ReactionTest, AHurtBlinksTenTimesAndEndsOnTheNormalColour) {
  settle();
  ASSERT_EQ(sprite->color, kNormal);
  pc->startRoutine("invencivel");  // what a hit looks like from the player's side
  frames(1);
  // Emptied in the middle of a cycle: the running cycle finishes, and twelve frames (0.2 s) are
  // enough to see that no other follows.
  PlayerController::invenciveltemp = 0;
  frames(12);
  EXPECT_FALSE(pc->invencivelAtivo) << "no time left: one cycle only";

  int changes = 0;
  const double lasted = blink(1, changes);
  // Taking 0.1 from 1 ten times ends just below zero in float but just above it in double, which
  // would let an eleventh cycle start and give 22 changes.
  EXPECT_EQ(changes, 20) << "ten cycles of two colours; eleven betray double precision";
  EXPECT_EQ(sprite->color, kNormal);
  EXPECT_FALSE(pc->invencivelAtivo);
  EXPECT_NEAR(lasted, 1.0, 0.1);
  EXPECT_LT(PlayerController::invenciveltemp, 0);
}

TEST_F(ReactionTest, ABlinkIsInvincibleThroughoutAndTwoCopiesShortenIt) {
  settle();
  PlayerController::invenciveltemp = pc->tempoInvencivel;
  pc->startRoutine("invencivel");
  // Checks each of the first 50 frames (0.83 s), so a flag that flickers between cycles fails. The
  // 20 frames after that pass the one-second mark.
  for (int i = 0; i < 50; ++i) {
    frames(1);
    ASSERT_TRUE(pc->invencivelAtivo) << "frame " << i;
  }
  frames(20);
  EXPECT_FALSE(pc->invencivelAtivo);

  int changes = 0;
  // Two copies use up one second of shared time twice as fast, so both are done after about half a
  // second.
  const double lasted = blink(2, changes);
  EXPECT_NEAR(lasted, 0.5, 0.1) << "both copies take from the one shared time";
  EXPECT_EQ(sprite->color, kNormal);
}

TEST_F(ReactionTest, ABlinkResetsTheHurtTriggers) {
  settle();
  anim->setTrigger("apanhando_direita");
  anim->setTrigger("apanhando_esquerda");
  PlayerController::invenciveltemp = 0.1f;
  pc->startRoutine("invencivel");  // resets them before the clip can be entered again
  frames(4);
  EXPECT_FALSE(anim->getBool("apanhando_direita"));
  EXPECT_FALSE(anim->getBool("apanhando_esquerda"));
}

TEST_F(ReactionTest, BlinkColoursMissingOrSpritesGoneSkipThePainting) {
  settle();
  pc->PiscaNasCores = {kNormal};  // no blink colour
  eng::GameObject* extra = rt.createObject("extra");
  pc->cores.push_back(extra->addComponent<eng::render::SpriteRenderer>());
  // The list still holds the renderer of the destroyed object, so the blink has to cope with a
  // dead entry as well as the missing colour.
  eng::destroy(extra);
  int changes = 0;
  blink(1, changes);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(pc->invencivelAtivo);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  // One warning for the whole blink, not one for each cycle.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

// ---- knock-down recovery ----

TEST_F(ReactionTest, AKnockDownKeepsThePlayerDownThreeSecondsThenGetsUpBlinking) {
  settle();
  // The starter's part: down, busy and untouchable.
  anim->setBool("playermorto", true);
  anim->play("death1");
  pc->attacking = true;
  pc->invencivelAtivo = true;
  pc->startRoutine("levanta");
  // The two checks bracket the three seconds: 174 frames are 2.9 s, and the 8 that follow bring it
  // to 182, or 3.03 s.
  frames(174);  // 2.9 s
  EXPECT_TRUE(anim->isCurrentState("death1"));
  EXPECT_TRUE(anim->getBool("playermorto"));
  EXPECT_EQ(pc->routineCount("invencivel"), 0);
  frames(8);
  EXPECT_FALSE(anim->getBool("playermorto"));
  // Getting up starts the blink itself, so the flag set by hand above passes over to it without a
  // gap.
  EXPECT_EQ(pc->routineCount("invencivel"), 1);
  EXPECT_TRUE(pc->invencivelAtivo);
  EXPECT_TRUE(anim->isCurrentState("Jump_pre"));
  frames(30);
  EXPECT_FALSE(pc->attacking) << "getting up hands control back";
  EXPECT_TRUE(anim->isCurrentState("idle"));
  // Together with the 30 frames before, this is 1.5 s after getting up, longer than the one-second
  // blink.
  frames(60);
  EXPECT_FALSE(pc->invencivelAtivo);
}

// ---- push-back ----

TEST(PlayerReactions, APushBackSlidesAwayFromTheFacingAndLastsUntouchable) {
  for (const bool facingLeft : {false, true}) {
    SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
    // A new rig for each facing, so neither the position nor any flag carries over from the first
    // case.
    PlayerRig t;
    t.settle();
    if (facingLeft) t.pc->flip();
    t.frames(10);
    const float x0 = t.px();
    t.pc->attacking = true;
    t.pc->bombaAtiva = true;  // shows the dash's end
    t.anim->setTrigger("grab");
    t.anim->setTrigger("empurrado");  // the block's part; the clip starts the routine
    t.pc->invencivelAtivo = true;
    t.frames(2);
    EXPECT_EQ(t.pc->routineCount("empurrado"), 1);
    EXPECT_TRUE(t.pc->empurra);
    EXPECT_FALSE(t.anim->getBool("grab")) << "a grab asked for is dropped";
    // 32 frames (0.53 s) after the trigger the slide is over, but the player stays busy and
    // invincible for longer.
    t.frames(30);
    EXPECT_FALSE(t.pc->empurra);
    EXPECT_NEAR(t.px() - x0, facingLeft ? 0.4f : -0.4f, 0.04f);
    t.frames(20);  // 0.87 s
    EXPECT_TRUE(t.pc->invencivelAtivo);
    EXPECT_TRUE(t.pc->attacking);
    // Narrows down the end of the routine: still running at 52 frames (0.87 s), finished by 56
    // (0.93 s).
    t.frames(4);
    EXPECT_FALSE(t.pc->invencivelAtivo);
    EXPECT_FALSE(t.pc->attacking);
    EXPECT_FALSE(t.pc->bombaAtiva);
  }
}

// ---- hurt clips ----

TEST_F(ReactionTest, AHurtClipSlidesThePlayerAwayAndHandsControlBack) {
  settle();
  // The slide goes away from this x. One unit to the right of the player gives a negative shift,
  // about -0.3.
  pc->XDoInimigo = px() + 1;  // the hazard stands on the right
  pc->grabActive = true;
  pc->bombaAtiva = true;
  pc->attacking = true;  // the hurt routine's part
  const float x0 = px();
  anim->setTrigger("apanhando_direita");
  frames(2);
  EXPECT_TRUE(anim->isCurrentState("apanhando_direita"));
  EXPECT_TRUE(pc->knockAtivo);
  EXPECT_FALSE(pc->grabActive);
  // The controller's field and the animator's bool share a name but hold opposite values here: the
  // field is cleared while the bool is set.
  EXPECT_TRUE(anim->getBool("grabActive"));
  EXPECT_FALSE(pc->bombaAtiva) << "a hurt ends a bomb roll";
  frames(25);
  EXPECT_FALSE(pc->knockAtivo);
  EXPECT_NEAR(px() - x0, -0.3f, 0.05f);
  frames(10);
  EXPECT_FALSE(pc->attacking);
  EXPECT_TRUE(anim->isCurrentState("idle"));
}

TEST_F(ReactionTest, AHurtClipCutShortStillEndsTheKnockback) {
  settle();
  pc->XDoInimigo = px() - 1;
  anim->setTrigger("apanhando_esquerda");
  frames(3);
  ASSERT_TRUE(pc->knockAtivo);
  anim->setTrigger("idle");  // what a scene start does
  // One frame is far less than the clip needs to finish, so the knockback must be ended by leaving
  // the state.
  frames(1);
  EXPECT_FALSE(pc->knockAtivo);
  // Measured after the cut, so the distance already slid doesn't count; any movement left over
  // would show in the next 30 frames.
  const float x = px();
  frames(30);
  EXPECT_NEAR(px(), x, 1e-4f);
}

TEST_F(ReactionTest, TheHurtSoundPlaysAtTheEffectVolume) {
  auto* sfx = player->addComponent<eng::audio::AudioSource>();
  pc->sFX = sfx;
  pc->audiodamage = "hit";
  frames(1);
  // Called directly, so this checks the sound on its own, without a hurt clip having to reach it.
  pc->somdamage();
  EXPECT_EQ(sfx->clip(), "hit");
  EXPECT_TRUE(sfx->isPlaying());
}

// ---- glows ----

TEST(PlayerGlows, AGlowShowsItsEffectAndOutlineForTwoSecondsThenPutsTheMaterialBack) {
  struct Case {
    const char* routine;
    eng::Color outline;
  };
  // Red goes with fxheat and cyan with fxmana. The components run to 255, unlike the 0 to 1
  // colours of the blink, and must not be scaled on the way to the outline.
  for (const Case c : {Case{"heath", {255, 0, 0, 255}}, Case{"manaadd", {0, 255, 255, 255}}}) {
    SCOPED_TRACE(c.routine);
    PlayerRig t;
    eng::GameObject* heat = t.rt.createObject("fxheat", t.player);
    eng::GameObject* mana = t.rt.createObject("fxmana", t.player);
    heat->setActive(false);
    mana->setActive(false);
    t.pc->fxheat = heat;
    t.pc->fxmana = mana;
    t.pc->materialAtual.name = "lit";
    auto* outline = t.player->addComponent<eng::render::SpriteOutline>();
    outline->setEnabled(false);
    auto* sprite = t.player->getComponent<eng::render::SpriteRenderer>();
    eng::GameObject* effect = std::string(c.routine) == "heath" ? heat : mana;
    t.settle();

    // No frame is stepped before the checks below, so the effect and the outline must come on
    // within this call.
    t.pc->startRoutine(c.routine);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE((effect == heat ? mana : heat)->activeSelf());
    EXPECT_TRUE(outline->enabled());
    EXPECT_EQ(outline->outlineColor, c.outline) << "stored as given";
    // A different name is put on while the glow runs, so finding "lit" at the end proves that
    // materialAtual was written back.
    sprite->material.name = "glowing";
    t.frames(117);  // 1.95 s
    EXPECT_TRUE(effect->activeSelf());
    // 117 frames are 1.95 s and these six make 123, or 2.05 s, so the end must fall around the
    // two-second mark.
    t.frames(6);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(sprite->material.name, "lit");
  }
}

TEST(PlayerGlows, AGlowWithoutItsEffectOrOutlineStillEnds) {
  PlayerRig t;
  t.settle();
  // fxheat is never assigned and the player has no outline, so every step that touches them must
  // be skipped without stopping the routine.
  t.pc->startRoutine("heath");
  t.frames(130);
  EXPECT_EQ(t.pc->routineCount("heath"), 0);
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace player_test
