/*
 * Plays sound sources against a runtime stepped frame by frame and checks their time, state and
 * volume. The fixture defines clips of known length, and its helper attaches one to a source on a
 * new object, leaving it to the test to call play. Playback time moves on either through frames
 * or, in the mixer test, through mixing alone. The last two tests use the clip library directly,
 * to check the clips made for unknown names and the sounds of the different kinds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"

namespace {

using eng::audio::AudioSource;
using eng::audio::AudioSystem;
using eng::audio::ClipLibrary;
using eng::audio::SoundKind;

constexpr float kFrame = 1.0f / 60.0f;

// The runtime is a member, so it exists before SetUp defines the clips, and each test gets its
// own.
class Audio : public ::testing::Test {
 protected:
  eng::Runtime rt;
  void SetUp() override {
    ClipLibrary::define("test_track", SoundKind::Music, 120);
    ClipLibrary::define("test_coin", SoundKind::Coin, 0.3f);
    ClipLibrary::define("test_hit", SoundKind::Hit, 0.25f);
  }
  // The returned pointer belongs to the created object, so it must not be used once that object is
  // destroyed.
  AudioSource* source(const std::string& name, const std::string& clip) {
    auto* s = rt.createObject(name)->addComponent<AudioSource>();
    s->setClip(clip);
    return s;
  }
};

TEST_F(Audio, PlaybackTimeRunsInRealTimeWithoutADevice) {
  AudioSource* music = source("sMusic", "test_track");
  music->play();
  rt.stepFrames(60, kFrame);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 1.0f, 1e-3f);
  // A paused game (time scale 0) keeps its music going.
  eng::Time::timeScale = 0;
  rt.stepFrames(30, kFrame);
  EXPECT_NEAR(music->time(), 1.5f, 1e-3f);
  // The time scale is static and not part of the fixture, so it is put back to 1.
  eng::Time::timeScale = 1;
}

TEST_F(Audio, ClipsEndOrLoop) {
  AudioSource* once = source("sFX", "test_coin");
  AudioSource* looped = source("sFX2", "test_coin");
  looped->setLoop(true);
  once->play();
  looped->play();
  rt.stepFrames(24, kFrame);  // 0.4 s of a 0.3 s clip
  EXPECT_FALSE(once->isPlaying());
  // A clip that ends goes back to time 0. The looped one carries its remainder over: 0.4 s - 0.3 s
  // leaves 0.1 s.
  EXPECT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.1f, 1e-3f);
}

TEST_F(Audio, ALoopPointJumpsBackInsideTheClip) {
  // The music's own loop points: past 90 s it goes back to 12 s.
  AudioSource* music = source("sMusic", "test_track");
  music->play();
  // Starts 0.1 s before the loop point, about six frames, so most of the 30 frames run after the
  // jump. Those make up about 0.4 s, which puts the final time near 12.4.
  music->setTime(89.9f);
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    rt.step(kFrame);
    // Recorded before the jump, or the time past 90 s would never be seen. The overshoot stays
    // below two frames because the check follows each step.
    highest = std::max(highest, music->time());
    if (music->time() > 90.0f) music->setTime(12.0f);
  }
  EXPECT_GT(highest, 90.0f);
  EXPECT_LT(highest, 90.0f + 2 * kFrame);
  EXPECT_GT(music->time(), 12.0f);
  EXPECT_LT(music->time(), 12.5f);
  EXPECT_TRUE(music->isPlaying());
  // Times outside the clip are held inside it.
  music->setTime(-5);
  EXPECT_EQ(music->time(), 0.0f);
  music->setTime(1000);
  EXPECT_NEAR(music->time(), 120.0f, 1e-3f);
}

TEST_F(Audio, VolumeIsHeldWithinZeroAndOne) {
  AudioSource* s = source("sMusic", "test_track");
  // NaN needs its own case: it compares false with both limits, so a plain clamp would let it
  // through.
  struct Case {
    float set, expect;
  } cases[] = {{0.35f, 0.35f}, {1.5f, 1.0f}, {-0.1f, 0.0f}, {NAN, 0.0f}};
  for (const Case& c : cases) {
    s->setVolume(c.set);
    EXPECT_EQ(s->volume(), c.expect) << c.set;
  }
  // A fade that steps past the ends stops there.
  s->setVolume(0.05f);
  s->setVolume(s->volume() - 0.1f);
  EXPECT_EQ(s->volume(), 0.0f);
  eng::LoadContext ctx;
  // Loading the field from data obeys the same limits as setVolume: 2.5 is held at 1. The empty
  // result means the read reported no error.
  ASSERT_EQ(eng::readField(*s, "volume", 2.5, ctx), "");
  EXPECT_EQ(s->volume(), 1.0f);
}

TEST_F(Audio, ANewClipCutsTheOldOneAndPlayRestarts) {
  AudioSource* fx = source("sFX", "test_track");
  fx->play();
  rt.stepFrames(30, kFrame);
  fx->play();  // restarts
  EXPECT_EQ(fx->time(), 0.0f);
  rt.stepFrames(30, kFrame);
  // Changing the clip stops the source and rewinds it, so the new clip is heard only after another
  // play.
  fx->setClip("test_hit");
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->time(), 0.0f);
  fx->setVolume(0.5f);
  fx->play();
  auto& played = rt.system<AudioSystem>().played();
  // One entry for each play call: the start, the restart and the new clip. setClip adds none. The
  // last entry holds the volume of 0.5 set just before its play.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played.back().clip, "test_hit");
  EXPECT_EQ(played.back().object, "sFX");
  EXPECT_EQ(played.back().volume, 0.5f);
  fx->stop();
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(Audio, SourcesAddedToSpawnedObjectsPlay) {
  // A frame runs first, so the object is created in a run already under way. The source must then
  // play at once, without waiting for another frame.
  rt.step(kFrame);
  auto* spawned = rt.createObject("explosion(Clone)");
  auto* s = spawned->addComponent<AudioSource>();
  s->setClip("test_hit");
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(rt.system<AudioSystem>().playingCount(), 1);
  // Its sound ends with it.
  eng::destroy(spawned);
  rt.step(kFrame);
  EXPECT_EQ(rt.system<AudioSystem>().playingCount(), 0);
}

TEST_F(Audio, ADisabledSourceIsSilent) {
  AudioSource* s = source("sFX", "test_track");
  s->play();
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  eng::LogCapture log;
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.contains("disabled or inactive"));
  // Play on awake waits for the clip that scene data sets.
  eng::audio::AudioSource* auto_;
  {
    // Outside such a scope, awake runs inside addComponent, before either field could be set. Here
    // it is held back until the scope closes, so the source finds both its clip and playOnAwake.
    eng::Runtime::BuildScope scope(rt);
    auto_ = rt.createObject("ambience")->addComponent<AudioSource>();
    eng::LoadContext ctx;
    ASSERT_EQ(eng::readField(*auto_, "clip", "test_track", ctx), "");
    ASSERT_EQ(eng::readField(*auto_, "playOnAwake", true, ctx), "");
  }
  EXPECT_TRUE(auto_->isPlaying());
}

TEST_F(Audio, TheMixerAddsPlayingSources) {
  auto& sys = rt.system<AudioSystem>();
  // Two floats for each of the 512 frames.
  std::vector<float> out(2 * 512);
  sys.mix(out.data(), 512, 44100);
  for (float v : out) ASSERT_EQ(v, 0.0f);  // nothing plays: silence

  AudioSource* a = source("a", "test_track");
  a->play();
  sys.mix(out.data(), 512, 44100);
  // Squares are summed so that positive and negative samples cannot cancel out.
  float energy = 0;
  for (float v : out) energy += v * v;
  EXPECT_GT(energy, 0.0f);
  EXPECT_NEAR(a->time(), 512 / 44100.0f, 1e-4f);  // mixing advances playback
  a->setVolume(0);
  sys.mix(out.data(), 512, 44100);
  // The buffer still held sound from the previous mix, so zeros here show that mix overwrites its
  // output and does not add to it.
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(ClipLibrary, UnknownNamesResolveWithOneWarning) {
  eng::Runtime rt;  // a new run: each stand-in warns once again
  eng::LogCapture log;
  const auto& a = ClipLibrary::get("test_unlisted_door_creak");
  const auto& b = ClipLibrary::get("test_unlisted_door_creak");
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(a.standIn);
  EXPECT_EQ(a.kind, SoundKind::Door);
  EXPECT_GT(a.length, 0.0f);
  EXPECT_EQ(log.count("test_unlisted_door_creak"), 1);
  ClipLibrary::define("test_listed", SoundKind::Click);
  ClipLibrary::get("test_listed");
  EXPECT_EQ(log.count("test_listed"), 0);
  EXPECT_EQ(ClipLibrary::find(""), nullptr);
}

TEST(ClipLibrary, PlaceholderSoundsCanBeToldApart) {
  // A coarse fingerprint: loudness and how often the signal crosses zero.
  struct Print {
    double rms, crossings;
  };
  // Samples at most two seconds of the clip and returns its root mean square and its zero
  // crossings per second. Dividing by the duration lets clips of different lengths be compared: a
  // 440 Hz sine gives about 880. The clip's length must be above zero, or n would be 0 and the
  // divisions meaningless.
  auto print = [](const eng::audio::AudioClip& c) {
    const int rate = 22050;
    int n = static_cast<int>(std::min(c.length, 2.0f) * rate);
    double sum = 0;
    int cross = 0;
    float last = 0;
    for (int i = 0; i < n; ++i) {
      float s = c.sample(static_cast<double>(i) / rate);
      EXPECT_LE(std::fabs(s), 1.0f);
      sum += s * s;
      if ((s > 0) != (last > 0)) ++cross;
      last = s;
    }
    return Print{std::sqrt(sum / n), cross / (static_cast<double>(n) / rate)};
  };
  // A kind that is not listed here is not compared, so new kinds have to be added by hand.
  SoundKind kinds[] = {SoundKind::Music,     SoundKind::Coin,  SoundKind::Jump,    SoundKind::Hit,
                       SoundKind::Explosion, SoundKind::Click, SoundKind::LevelUp, SoundKind::Death,
                       SoundKind::Pickup,    SoundKind::Door,  SoundKind::Magic,   SoundKind::Water};
  std::vector<Print> prints;
  for (SoundKind k : kinds) {
    std::string name = std::string("test_print_") + eng::audio::soundKindName(k);
    ClipLibrary::define(name, k);
    prints.push_back(print(ClipLibrary::get(name)));
    EXPECT_GT(prints.back().rms, 0.02) << name << " is silent";
  }
  for (size_t i = 0; i < prints.size(); ++i)
    for (size_t j = i + 1; j < prints.size(); ++j) {
      // Two kinds clash only if both measures are close. Equal loudness is fine when the crossings
      // differ by 20 a second or more.
      bool sameLoudness = std::fabs(prints[i].rms - prints[j].rms) < 0.01;
      bool samePitch = std::fabs(prints[i].crossings - prints[j].crossings) < 20;
      EXPECT_FALSE(sameLoudness && samePitch)
          << eng::audio::soundKindName(kinds[i]) << " vs " << eng::audio::soundKindName(kinds[j]);
    }
}

}  // namespace
