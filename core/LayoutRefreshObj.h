#pragma once
// Makes the interface lay two groups out again each time its object is shown: for
// `tempo` seconds of game time the vertical group controls its children's heights and
// the horizontal group stretches its children's widths, then both go back.
#include "engine/engine.h"
#include "engine/ui/canvas.h"

class LayoutRefreshObj : public eng::Behaviour {
  ENG_TYPE(LayoutRefreshObj)

  eng::Ref<eng::ui::HorizontalLayoutGroup> obj;
  eng::Ref<eng::ui::VerticalLayoutGroup> vObj;
  float tempo = 0.01f;

  void onEnable() override;

  eng::Routine refresh();
};
