/*
 * Averages frame rates and draws the result. update adds one rate per frame to accum, the FPS
 * routine turns the sum into text and tint through reading, and onGUI draws the last reading
 * whenever the GUI asks.
 */
#include "platform/fps.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kGreenFrom = 30.0f;
constexpr float kRedAbove = 10.0f;
constexpr int kMaxDecimals = 10;
constexpr eng::Color kGreen{0, 1, 0, 1};
constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
}  // namespace

ENG_REFLECT(fps) {
  r.field("updateColor", &fps::updateColor);
  r.field("allowDrag", &fps::allowDrag);
  r.field("frequency", &fps::frequency);
  r.field("nbDecimal", &fps::nbDecimal);
  r.field("color", &fps::color);
  r.method("FPS", &fps::FPS);
}

void fps::awake() { eng::gui::addDrawer(this); }

// Pairs with awake, so the GUI keeps no pointer to a destroyed drawer.
void fps::onDestroy() { eng::gui::removeDrawer(this); }

void fps::start() { startRoutine(FPS(), "FPS"); }

void fps::update() {
  const float dt = eng::Time::deltaTime;
  if (dt <= 0 || eng::Time::timeScale <= 0) return;
  // Dividing by the scaled time cancels the scale: at scale 0.5 a 0.02 s frame has dt 0.01, which
  // gives 50.
  accum += eng::Time::timeScale / dt;
  ++frames;
}

eng::Color fps::tint(float rate) {
  if (rate >= kGreenFrom) return kGreen;
  if (rate > kRedAbove) return kRed;
  return kYellow;
}

void fps::reading() {
  if (frames > 0) {
    const float rate = accum / static_cast<float>(frames);
    char buf[64];
    // The clamp keeps a negative or huge nbDecimal out of the format.
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(nbDecimal, 0, kMaxDecimals), static_cast<double>(rate));
    sFPS = buf;
    color = tint(rate);
  }
  accum = 0;
  frames = 0;
}

eng::Routine fps::FPS() {
  for (;;) {
    // Read before the first wait, so sFPS may still be empty then.
    reading();
    co_await eng::wait(frequency);
  }
}

void fps::onGUI() {
  if (!hasStyle) {
    style = eng::gui::defaultLabelStyle();
    style.textColor = kWhite;
    style.alignment = eng::ui::TextAnchor::MiddleCenter;
    hasStyle = true;
  }
  eng::gui::setColor(updateColor ? color : kWhite);
  startRect = eng::gui::window(0, startRect, "", [this](int) {
    eng::gui::label({0, 0, startRect.w, startRect.h}, sFPS + " FPS", style);
    if (allowDrag) eng::gui::dragWindow();
  });
}
