#pragma once
// The click of a menu entry: when its object is selected, the audio controller's
// `clic` plays on its second effect source at the effect volume.
#include "core/AudioController.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class beep : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(beep)

  eng::Ref<::AudioController> AudioController;  // found at creation

  void awake() override;
  void onSelect() override;
};
