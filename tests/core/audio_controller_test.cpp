/*
 * Drives the music and effects controller on a running engine, one frame of 1/60 s at a time. A
 * test sets the controller's public fields, runs a frame so that it starts, and then calls it or
 * starts one of its routines by name. Results are read from the clip, volume and position of its
 * audio sources. The volume maxima are static and so are set through the class, while tracks are
 * chosen by index into Musica.
 */
#include "core/AudioController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/_GameController.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"

namespace {

using eng::audio::AudioSource;

constexpr float kFrame = 1.0f / 60.0f;

// Provides a controller with two music tracks and three child sources. No frame has run when a
// test body begins, so a test can still change what start-up will read.
class AudioControllerTest : public testing::Test {
 protected:
  eng::Runtime runtime;
  eng::GameObject* root = nullptr;
  AudioController* audio = nullptr;

  AudioControllerTest() {
    eng::audio::ClipLibrary::define("tema_a", eng::audio::SoundKind::Music, 120);
    eng::audio::ClipLibrary::define("tema_b", eng::audio::SoundKind::Music, 120);
    eng::audio::ClipLibrary::define("bip", eng::audio::SoundKind::Click);
    eng::audio::ClipLibrary::define("moeda", eng::audio::SoundKind::Coin);
    root = runtime.createObject("_AudioController");
    audio = root->addComponent<AudioController>();
    for (const char* n : {"sMusic", "sFX", "sFX2"}) {
      auto* go = runtime.createObject(n, root);
      go->addComponent<AudioSource>();
    }
    audio->sMusic = root->findChild("sMusic")->getComponent<AudioSource>();
    audio->sFX = root->findChild("sFX")->getComponent<AudioSource>();
    audio->sFX2 = root->findChild("sFX2")->getComponent<AudioSource>();
    audio->Musica = {"tema_a", "tema_b"};
  }

  AudioSource& music() { return *audio->sMusic; }
  // Adding a half rounds to the nearest frame: 0.1 s gives 6 frames even if the float division
  // lands just under 6, where plain truncation would lose one.
  void seconds(float s) { runtime.stepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
};

TEST_F(AudioControllerTest, PlaysTheCurrentTrackAtStartUp) {
  // Set before the first frame, because that frame starts the music at this volume. Index 1
  // selects tema_b.
  AudioController::volumeMaximoMusica = 0.7f;
  audio->turnodaMusica = 1;
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(music().clip(), "tema_b");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume(), 0.7f);
}

TEST_F(AudioControllerTest, NoAutoplayLeavesTheMusicSilent) {
  audio->autotoca = false;
  runtime.stepFrames(1, kFrame);
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(AudioControllerTest, FadeOutFromPoint35TakesFourSteps) {
  runtime.stepFrames(1, kFrame);
  music().setVolume(0.35f);
  audio->startRoutine("audiofade");
  // The fade takes off 0.1 every 0.1 s. The fourth step would go from 0.05 to -0.05 and has to
  // stop at 0; the fifth entry checks that it stays there.
  const float expected[] = {0.25f, 0.15f, 0.05f, 0.0f, 0.0f};
  for (float e : expected) {
    seconds(0.1f);
    EXPECT_NEAR(music().volume(), e, 1e-5f);
  }
  EXPECT_EQ(audio->routineCount("audiofade"), 0) << "the fade ends by itself at 0";
}

TEST_F(AudioControllerTest, FadeInKeepsItsOvershoot) {
  runtime.stepFrames(1, kFrame);
  AudioController::volumeMaximoMusica = 0.55f;
  struct Case {
    float from, to;
  };
  // The fade adds 0.1 while the volume is below the maximum, and does not trim the last step. With
  // 0.55 as maximum, 0.5 ends at 0.6 and 0.3 goes over 0.4 and 0.5 to 0.6, while 0.55 is already
  // there and gets no step.
  for (Case c : {Case{0.55f, 0.55f}, Case{0.5f, 0.6f}, Case{0.3f, 0.6f}}) {
    SCOPED_TRACE(c.from);
    music().setVolume(c.from);
    audio->startRoutine("audioaumenta");
    seconds(1.0f);
    EXPECT_NEAR(music().volume(), c.to, 1e-5f);
    EXPECT_EQ(audio->routineCount("audioaumenta"), 0);
  }
}

TEST_F(AudioControllerTest, LoopPointsJumpBack) {
  // The three tables are indexed by track: track 1 loops from 90 back to 12.
  audio->loop = {false, true};
  audio->inicio = {0, 12};
  audio->fim = {0, 90};
  audio->turnodaMusica = 1;
  runtime.stepFrames(1, kFrame);
  music().setTime(89.9f);
  // Three frames reach about 89.95, still before the loop's end. Ten more would reach about 90.12,
  // so by then the position must have jumped to just past 12.
  runtime.stepFrames(3, kFrame);
  EXPECT_GT(music().time(), 89.9f);
  runtime.stepFrames(10, kFrame);
  EXPECT_LT(music().time(), 13.0f);
  EXPECT_GE(music().time(), 12.0f);
}

TEST_F(AudioControllerTest, TrackPastTheLoopTableWarnsOnce) {
  audio->loop = {true};
  audio->inicio = {1};
  audio->fim = {2};
  // Track 1 has no entry in tables of length one. The lookup is repeated over 30 frames, but the
  // warning may come only once.
  audio->turnodaMusica = 1;
  eng::LogCapture log;
  runtime.stepFrames(30, kFrame);
  EXPECT_EQ(log.count("outside loop"), 1);
}

TEST_F(AudioControllerTest, TrackChangeTimelineWithStageBanner) {
  auto* gcObject = runtime.createObject("_GameController");
  auto* gc = gcObject->addComponent<_GameController>();
  auto* panel = runtime.createObject("panelfasename");
  std::vector<eng::GameObject*> names = {runtime.createObject("fase0"), runtime.createObject("fase1")};
  for (auto* go : names) go->setActive(false);
  panel->setActive(false);
  gc->panelfasename = panel;
  gc->stagenameObj = {names[0], names[1]};
  runtime.stepFrames(1, kFrame);
  // The controller must have found the game controller by now, as the banner is shown through it.
  ASSERT_EQ(audio->_GameController.get(), gc);

  audio->mostrarNome = true;
  // Puts the clip change one second after the start; the checks at 0.5 s and 1.05 s lie on either
  // side of it.
  audio->time = 1.0f;
  audio->turnoDaMusicaTemp = 1;
  audio->stageArray = 1;
  audio->startRoutine("trocamusica");
  // Checked before any frame runs: the routine does its first part inside startRoutine, while the
  // old clip is still playing.
  EXPECT_EQ(audio->turnodaMusica, 1) << "the new track's loop points apply at once";
  seconds(0.5f);
  EXPECT_EQ(music().clip(), "tema_a");
  // The wide tolerance allows for one 0.1 step more or less at the moment of the check.
  EXPECT_NEAR(music().volume(), 0.6f, 0.11f) << "fading out";
  seconds(0.55f);
  EXPECT_EQ(music().clip(), "tema_b");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_LE(music().volume(), 0.2f) << "fading in from 0";
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(names[1]->activeSelf());
  EXPECT_EQ(gc->faseAtual.get(), names[1]);
  seconds(1.0f);
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);

  // The same stage again: the music changes, no banner.
  seconds(6.0f);
  EXPECT_FALSE(panel->activeSelf()) << "the banner hides 6 s after it was shown";
  // Only the track is changed here; the test leaves mostrarNome and stageArray alone, so the
  // repeated stage is what holds the banner back.
  audio->turnoDaMusicaTemp = 0;
  audio->startRoutine("trocamusica");
  seconds(1.1f);
  EXPECT_EQ(music().clip(), "tema_a");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(names[1]->activeSelf());
}

TEST_F(AudioControllerTest, AnEffectCutsThePreviousOneOnItsSource) {
  runtime.stepFrames(1, kFrame);
  AudioController::volumeMaximoFX = 0.4f;
  AudioController::playEffect(audio->sFX2, "moeda");
  runtime.stepFrames(1, kFrame);
  AudioController::playEffect(audio->sFX2, "bip");
  EXPECT_EQ(audio->sFX2->clip(), "bip");
  EXPECT_TRUE(audio->sFX2->isPlaying());
  EXPECT_FLOAT_EQ(audio->sFX2->volume(), 0.4f);
  // Less than one frame (about 0.017 s), so a position carried over from the first effect would
  // fail.
  EXPECT_LT(audio->sFX2->time(), 0.01f) << "the new effect plays from its start";
  auto& played = runtime.system<eng::audio::AudioSystem>().played();
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played.back().clip, "bip");
  EXPECT_FLOAT_EQ(played.back().volume, 0.4f);
}

TEST_F(AudioControllerTest, TrackSwitch) {
  runtime.stepFrames(1, kFrame);
  AudioController::volumeMaximoMusica = 0.8f;
  music().setVolume(0.1f);
  // With false the volume stays at 0.1; the call further down leaves the argument out and gets the
  // maximum, 0.8.
  audio->trackSwitch(1, false);
  EXPECT_EQ(audio->turnodaMusica, 1);
  EXPECT_EQ(music().clip(), "tema_b");
  EXPECT_FLOAT_EQ(music().volume(), 0.1f);
  audio->trackSwitch(0);
  EXPECT_FLOAT_EQ(music().volume(), 0.8f);
}

TEST_F(AudioControllerTest, AdjusterFollowsTheEffectVolume) {
  auto* other = runtime.createObject("tocha");
  auto* source = other->addComponent<AudioSource>();
  auto* adjuster = other->addComponent<audioAjuste>();
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(adjuster->AudioController.get(), audio);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  AudioController::volumeMaximoFX = 0.3f;
  // The adjuster picks up a changed maximum on the next frame, with no call from the test.
  runtime.stepFrames(1, kFrame);
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

}  // namespace
