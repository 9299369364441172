#pragma once
// The developer frame-rate window: a small draggable window showing the frames per
// second measured over each `frequency` seconds, tinted green (30 and more), red
// (above 10) or yellow.
//
// A frame without scaled time (time scale 0) adds nothing and is not counted; a
// reading without counted frames keeps the last text and tint.
#include <string>

#include "engine/engine.h"
#include "engine/gui/immediate.h"

class fps : public eng::Behaviour, public eng::gui::Drawer {
  ENG_TYPE(fps)

  eng::render::RectF startRect{10, 10, 75, 50};
  bool updateColor = true;
  bool allowDrag = true;
  float frequency = 0.5f;
  int nbDecimal = 1;
  float accum = 0;
  int frames = 0;
  eng::Color color{1, 1, 1, 1};
  std::string sFPS;
  bool hasStyle = false;
  eng::gui::Style style;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onGUI() override;

  eng::Routine FPS();
  // One reading: the text and tint from what was counted, then the count starts over.
  void reading();
  // The tint of a reading.
  static eng::Color tint(float rate);
};
