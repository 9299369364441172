#pragma once
// The pointer of a menu: when its object (a menu entry) is selected, the pointer image
// moves to the entry's height, keeping its own x.
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class dedoUI : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(dedoUI)

  eng::Ref<eng::ui::Image> dedo;  // the pointer image

  void onSelect() override;
};
