/*
 * Checks what a zone does to the rest of the game when the player's probe enters it: it changes
 * the music, sways or stills the camera rig, starts or ends the earthquake and unlocks an
 * achievement. The fixture builds just the objects a zone reaches, and enter() moves the probe in
 * and out so that physics sets the zone off. Some tests skip the physics and call aplicaZona
 * directly, which applies the same settings. The zone hands the track change to the audio
 * controller and the earthquake to the game controller, so those tests read the result there,
 * often some frames later.
 */
#include "world/zones/somlevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/physics/physics3d.h"
#include "engine/render/camera.h"
#include "platform/AchievementController.h"
#include "platform/Trophies.h"
#include "world/camera/CameraShake.h"

namespace {

using eng::audio::AudioSource;
using Mirvex::Playstation::UnlockRecorder;

constexpr float kFrame = 1.0f / 60.0f;

constexpr const char* kRigController = R"({
  "states": [ { "name": "New State" }, { "name": "camera_boat" } ],
  "defaultState": "New State" })";

// The play scene's pieces a zone reaches: the camera rig and its shake, the audio and
// game controllers and the achievement hooks; a zone box and the player's zone probe.
class ZoneTest : public testing::Test {
 protected:
  // Declared first because the members below create their objects through it as they are
  // initialised; it is also destroyed last.
  eng::Runtime runtime;
  UnlockRecorder trophies;
  eng::LogCapture log;

  eng::GameObject* rig = runtime.createObject("CamController");
  eng::Animator* rigAnim = rig->addComponent<eng::Animator>();
  CameraShake* shake = nullptr;
  AudioController* audio = nullptr;
  _GameController* gc = nullptr;
  eng::GameObject* zoneObj = runtime.createObject("zona");
  somlevel* zone = nullptr;
  eng::GameObject* probe = runtime.createObject("probe");

  ZoneTest() {
    rigAnim->setController(eng::AnimatorController::fromJson(kRigController, "rig_test"));
    rig->addComponent<eng::render::FollowCamera>();
    rig->addComponent<eng::render::CameraNoise>();
    shake = runtime.createObject("shake_att")->addComponent<CameraShake>();

    // The names must be known to the library before the audio controller plays them. Their order
    // in Musica gives the track numbers: tema_a is 0, which plays from the start, and tema_b is 1.
    eng::audio::ClipLibrary::define("tema_a", eng::audio::SoundKind::Music, 120);
    eng::audio::ClipLibrary::define("tema_b", eng::audio::SoundKind::Music, 120);
    eng::GameObject* a = runtime.createObject("_AudioController");
    audio = a->addComponent<AudioController>();
    audio->sMusic = runtime.createObject("sMusic", a)->addComponent<AudioSource>();
    audio->Musica = {"tema_a", "tema_b"};

    gc = runtime.createObject("_GameController")->addComponent<_GameController>();
    runtime.createObject("conquistas")->addComponent<AchievementController>();

    zoneObj->addComponent<eng::BoxCollider>()->setTrigger(true);
    zone = zoneObj->addComponent<somlevel>();
    // Differs from the starting track 0, so entering the zone means a change of music unless a
    // test says otherwise.
    zone->turnoDaMusica = 1;

    // The tag the zone looks for; with "Player" instead, nothing happens.
    probe->tag = "cantras";
    probe->addComponent<eng::SphereCollider>();
    auto* body = probe->addComponent<eng::Rigidbody>();
    body->setUseGravity(false);
    body->setKinematic(true);
    probe->transform().setPosition({10, 0, 0});
    frames(1);
  }

  void frames(int n) { runtime.stepFrames(n, kFrame); }
  // The probe walks into the zone and out again.
  void enter() {
    probe->transform().setPosition({0, 0, 0});
    frames(2);
    // Walking out again is what lets a second call count as a new entry.
    probe->transform().setPosition({10, 0, 0});
    frames(2);
  }
};

TEST_F(ZoneTest, NewTrackFadesInWithTheZoneSettingsHandedOn) {
  zone->mostrarNome = true;
  zone->time = 0.5f;
  zone->stageArray = 2;
  enter();
  EXPECT_TRUE(log.contains("mudou de musica"));
  EXPECT_TRUE(audio->mostrarNome);
  EXPECT_FLOAT_EQ(audio->time, 0.5f);
  EXPECT_EQ(audio->turnoDaMusicaTemp, 1);
  EXPECT_EQ(audio->stageArray, 2);
  // The track number changes at once, though the clip follows only when the old track has faded
  // out.
  EXPECT_EQ(audio->turnodaMusica, 1);
  EXPECT_EQ(audio->routineCount("trocamusica"), 1);
  EXPECT_EQ(audio->sMusic->clip(), "tema_a") << "the old track fades out first";
  // 40 frames are about 0.67 s, enough here for the fade-out to end and the new track to begin.
  frames(40);
  EXPECT_EQ(audio->sMusic->clip(), "tema_b");
  EXPECT_TRUE(audio->sMusic->isPlaying());
}

TEST_F(ZoneTest, InstantZoneSwitchesAtOnceAtFullVolume) {
  AudioController::volumeMaximoMusica = 0.6f;
  zone->tocaInstantaneo = true;
  enter();
  EXPECT_EQ(audio->sMusic->clip(), "tema_b");
  EXPECT_FLOAT_EQ(audio->sMusic->volume(), 0.6f);
  EXPECT_TRUE(audio->sMusic->isPlaying());
  EXPECT_EQ(audio->turnodaMusica, 1);
  EXPECT_EQ(audio->routineCount(), 0) << "no fade left to undo the switch";
}

TEST_F(ZoneTest, TrackAlreadyPlayingIsLeftAloneButTheRestStillApplies) {
  // Makes the zone's track the current one. Only the music part is then skipped; sway, earthquake
  // and achievement must still be applied.
  audio->turnodaMusica = 1;
  zone->balancar = true;
  zone->terremoto = true;
  zone->conquista = 3;
  enter();
  EXPECT_FALSE(log.contains("mudou de musica"));
  EXPECT_EQ(audio->routineCount(), 0);
  EXPECT_EQ(audio->sMusic->clip(), "tema_a") << "still the track started at start-up";
  EXPECT_TRUE(rigAnim->isCurrentState("camera_boat"));
  EXPECT_TRUE(gc->terremoto);
  EXPECT_EQ(trophies.ids(), std::vector<std::int32_t>({13}));
}

TEST_F(ZoneTest, OnlyTheZoneProbeTriggers) {
  probe->tag = "Player";
  zone->conquista = 1;
  enter();
  EXPECT_EQ(audio->routineCount(), 0);
  EXPECT_TRUE(trophies.ids().empty());
}

// The zone keeps no memory of earlier visits. The second entry ends an earthquake set by hand in
// between and reports the same achievement again.
TEST_F(ZoneTest, EveryEntryAppliesTheZoneAgain) {
  zone->conquista = 9;
  enter();
  gc->terremoto = true;
  zone->terremoto = false;
  enter();
  EXPECT_FALSE(gc->terremoto);
  EXPECT_EQ(trophies.ids(), std::vector<std::int32_t>({10, 10}));
}

TEST_F(ZoneTest, CameraSway) {
  struct Case {
    const char* what;
    bool balancar;
    bool rigEnabledBefore;
    const char* state;
    bool rigEnabledAfter;
  };
  // A ship zone enables the rig, but a still zone leaves the enabled flag as it found it and only
  // plays the resting state.
  const Case cases[] = {
      {"a ship zone switches the sway on", true, false, "camera_boat", true},
      {"a still zone stills an enabled rig", false, true, "New State", true},
      {"a still zone leaves a disabled rig disabled", false, false, "New State", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the opposite state, so the state expected below can only come from the zone.
    rigAnim->play(c.balancar ? "New State" : "camera_boat");
    rigAnim->setEnabled(c.rigEnabledBefore);
    zone->balancar = c.balancar;
    zone->aplicaZona();
    EXPECT_TRUE(rigAnim->isCurrentState(c.state));
    EXPECT_EQ(rigAnim->enabled(), c.rigEnabledAfter);
  }
}

TEST_F(ZoneTest, EarthquakeZoneKeepsTheCameraShaking) {
  zone->terremoto = true;
  // The probe has already left the zone when this returns, yet the earthquake goes on: leaving
  // does not end it, only a zone with terremoto false does.
  enter();
  EXPECT_TRUE(gc->terremoto);
  frames(120);
  EXPECT_GT(shake->ShakeElapsedTime, 100.0f) << "the game controller keeps it going";
}

TEST_F(ZoneTest, LeavingAnEarthquakeLetsTheShakeRunOutInHalfASecond) {
  gc->terremoto = true;
  frames(2);
  ASSERT_GT(shake->ShakeElapsedTime, 100.0f);
  zone->terremoto = false;
  enter();
  EXPECT_FALSE(gc->terremoto);
  EXPECT_LE(shake->ShakeElapsedTime, 0.5f);
  int shaking = 0;
  // Counts the frames until the shake is over, with a limit of 60 so that an endless one cannot
  // hang the test. enter() has already used up part of the half second, so about 28 frames are
  // expected, give or take two.
  for (int i = 0; i < 60 && shake->ShakeElapsedTime > 0; ++i, ++shaking) frames(1);
  EXPECT_NEAR(shaking * kFrame, 0.5f - 2 * kFrame, 2 * kFrame) << "runs out in about 0.5 s of entering";
  frames(1);
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.0f) << "and stays still";
}

// The half second is an upper limit and not a new duration: 0.1 s left stays 0.1 s, and 0 stays 0.
// Otherwise each calm zone would shake a still camera.
TEST_F(ZoneTest, LeavingAnEarthquakeDoesNotLengthenAShortShake) {
  shake->ShakeElapsedTime = 0.1f;  // a hit shake under way
  zone->aplicaZona();
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.1f);
  shake->ShakeElapsedTime = 0;
  zone->aplicaZona();
  EXPECT_FLOAT_EQ(shake->ShakeElapsedTime, 0.0f) << "a still camera stays still";
}

TEST_F(ZoneTest, ZoneAchievementByConquista) {
  struct Case {
    int conquista;
    std::vector<std::int32_t> ids;
  };
  // Only 1 to 9 stand for an achievement. Zero, negative numbers and anything above 9 unlock
  // nothing.
  const Case cases[] = {
      {-1, {}}, {0, {}}, {1, {44}}, {2, {45}}, {3, {13}}, {4, {17}}, {5, {31}},
      {6, {28}}, {7, {24}}, {8, {15}}, {9, {10}}, {10, {}}, {99, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conquista);
    // Empties the recorder so that each row sees its own unlocks only.
    trophies.clear();
    zone->conquista = c.conquista;
    zone->aplicaZona();
    EXPECT_EQ(trophies.ids(), c.ids);
  }
}

// There is no audio controller, camera rig, game controller or achievement object here. Applying
// the zone twice must not fail, and each missing piece is reported once rather than on every call.
TEST(ZoneAlone, WithoutTheSceneItsPiecesAreQuietNoOps) {
  eng::Runtime runtime;
  eng::LogCapture log;
  somlevel* zone = runtime.createObject("zona")->addComponent<somlevel>();
  zone->turnoDaMusica = 2;
  zone->terremoto = true;
  zone->conquista = 1;
  runtime.stepFrames(1, kFrame);
  zone->aplicaZona();
  zone->aplicaZona();
  EXPECT_EQ(log.count("no audio controller"), 1);
  EXPECT_EQ(log.count("no animator"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
