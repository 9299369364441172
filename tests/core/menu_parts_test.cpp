/*
 * Tests small menu components by building the few objects each one needs and then triggering it as
 * a menu would. dedoUI and beep react when a button is selected; HideOnShowStart and
 * LayoutRefreshObj react when their panel becomes active. The selection tests run a frame first so
 * that start-up is done. The panel tests add the component to an inactive panel, set its fields
 * and only then show it, so it never runs half configured.
 */
#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/HideOnShowStart.h"
#include "core/LayoutRefreshObj.h"
#include "core/beep.h"
#include "core/dedoUI.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(dedoUI, ThePointerTakesTheSelectedEntrysHeightAndKeepsItsX) {
  eng::Runtime rt;
  auto* canvas = rt.createObject("Canvas");
  canvas->addComponent<eng::ui::Canvas>();
  auto* pointer = rt.createObject("dedo", canvas);
  // The z of 5 differs from the entries' 3, so the expected 0 shows that selection sets z itself.
  pointer->transform().setPosition({-200, 0, 5});
  auto* image = pointer->addComponent<eng::ui::Image>();
  eng::ui::Button* entries[2];
  for (int i = 0; i < 2; ++i) {
    auto* go = rt.createObject("entry" + std::to_string(i), canvas);
    // Puts the entries at heights 80 and -20, both different from the pointer's starting height of
    // 0.
    go->transform().setPosition({40, 80.0f - 100.0f * static_cast<float>(i), 3});
    go->addComponent<eng::ui::Image>();
    go->addComponent<dedoUI>()->dedo = image;
    entries[i] = go->addComponent<eng::ui::Button>();
  }
  rt.step(kFrame);
  ASSERT_TRUE(entries[1]->select());
  EXPECT_EQ(pointer->transform().position(), (eng::Vec3{-200, -20, 0}));
  ASSERT_TRUE(entries[0]->select());
  EXPECT_EQ(pointer->transform().position(), (eng::Vec3{-200, 80, 0}));
}

TEST(beep, SelectingTheEntryClicksOnTheSecondEffectSource) {
  eng::Runtime rt;
  eng::audio::ClipLibrary::define("bip", eng::audio::SoundKind::Click);
  // A static value, set here so that the expected volume does not depend on earlier tests.
  AudioController::volumeMaximoFX = 0.6f;
  auto* audioObject = rt.createObject("_AudioController");
  auto* audio = audioObject->addComponent<AudioController>();
  // Keeps the controller from starting playback by itself, so any sound heard comes from the
  // selection.
  audio->autotoca = false;
  audio->sFX = rt.createObject("sFX", audioObject)->addComponent<eng::audio::AudioSource>();
  audio->sFX2 = rt.createObject("sFX2", audioObject)->addComponent<eng::audio::AudioSource>();
  audio->clic = "bip";
  auto* canvas = rt.createObject("Canvas");
  canvas->addComponent<eng::ui::Canvas>();
  auto* entry = rt.createObject("entry", canvas);
  entry->addComponent<eng::ui::Image>();
  // Gets no reference to the controller: the component has to find it.
  entry->addComponent<beep>();
  auto* button = entry->addComponent<eng::ui::Button>();
  rt.step(kFrame);
  EXPECT_FALSE(audio->sFX2->isPlaying());
  ASSERT_TRUE(button->select());
  EXPECT_EQ(audio->sFX2->clip(), "bip");
  EXPECT_FLOAT_EQ(audio->sFX2->volume(), 0.6f);
  EXPECT_TRUE(audio->sFX2->isPlaying());
  EXPECT_FALSE(audio->sFX->isPlaying());
}

TEST(beep, WithoutAnAudioControllerSelectingIsSilent) {
  eng::Runtime rt;
  eng::LogCapture log;
  auto* entry = rt.createObject("entry");
  entry->addComponent<beep>();
  auto* button = entry->addComponent<eng::ui::Button>();
  rt.step(kFrame);
  // Selection itself must still succeed when there is nothing to play the click.
  EXPECT_TRUE(button->select());
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST(HideOnShowStart, HidesItsObjectEachTimeItIsShown) {
  eng::Runtime rt;
  auto* panel = rt.createObject("panel");
  auto* hint = rt.createObject("hint");
  panel->setActive(false);
  panel->addComponent<HideOnShowStart>()->obj = hint;
  for (int shown = 0; shown < 2; ++shown) {
    // Shown again in each round, so the second pass proves that hiding is not limited to the first
    // showing. No frame runs before the check: the hint must be gone as soon as setActive returns.
    hint->setActive(true);
    panel->setActive(true);
    EXPECT_FALSE(hint->activeSelf()) << "showing #" << shown;
    panel->setActive(false);
  }
}

struct LayoutRefresh : testing::Test {
  eng::Runtime rt;
  eng::GameObject* panel = nullptr;
  eng::ui::HorizontalLayoutGroup* row = nullptr;
  eng::ui::VerticalLayoutGroup* column = nullptr;
  LayoutRefreshObj* refresh = nullptr;

  void SetUp() override {
    auto* canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    row = rt.createObject("row", canvas)->addComponent<eng::ui::HorizontalLayoutGroup>();
    column = rt.createObject("column", canvas)->addComponent<eng::ui::VerticalLayoutGroup>();
    row->childForceExpandWidth = false;
    panel = rt.createObject("panel", canvas);
    panel->setActive(false);
    refresh = panel->addComponent<LayoutRefreshObj>();
    refresh->obj = row;
    refresh->vObj = column;
    // Lies between two frames (0.033 s) and four frames (0.067 s), so the tests can look on either
    // side of it.
    refresh->tempo = 0.05f;
  }
  // Not the opposite of off(): when only one group has switched, both return false, so a half-done
  // change fails either check.
  bool on() const { return row->childForceExpandWidth && column->childControlHeight; }
  bool off() const { return !row->childForceExpandWidth && !column->childControlHeight; }
};

TEST_F(LayoutRefresh, SwitchesBothGroupsOnForTempoEachTimeItIsShown) {
  for (int shown = 0; shown < 2; ++shown) {
    panel->setActive(true);
    EXPECT_TRUE(on()) << "showing #" << shown;
    rt.stepFrames(2);  // 0.033 s
    EXPECT_TRUE(on());
    rt.stepFrames(2);  // 0.067 s: past tempo
    EXPECT_TRUE(off());
    panel->setActive(false);
  }
}

TEST_F(LayoutRefresh, WaitsInGameTime) {
  // With game time stopped, ten frames must not use up tempo. Once time runs again, four frames
  // are enough to pass it.
  eng::Time::timeScale = 0;
  panel->setActive(true);
  rt.stepFrames(10);
  EXPECT_TRUE(on());
  eng::Time::timeScale = 1;
  rt.stepFrames(4);
  EXPECT_TRUE(off());
}

TEST_F(LayoutRefresh, SkipsAGroupThatIsAbsentOrGone) {
  // Covers the absent group; destroying the row below covers one that vanishes during the wait.
  refresh->vObj = nullptr;
  panel->setActive(true);
  EXPECT_TRUE(row->childForceExpandWidth);
  EXPECT_FALSE(column->childControlHeight);
  eng::destroy(&row->gameObject());
  // Five frames are about 0.083 s, past tempo, so the routine does reach its switch-back step with
  // the row destroyed.
  rt.stepFrames(5);  // the group went before the routine switched it back
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
