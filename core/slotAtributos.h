#pragma once
// An attribute button of the attribute screen: selecting it moves the screen's pointer
// to it and shows its description (`id` indexes the controller's `menu`).
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;

class slotAtributos : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(slotAtributos)

  eng::Ref<::AudioController> AudioController;  // found by type at creation
  eng::Ref<::_GameController> _GameController;  // found by type at creation
  int id = 0;

  void awake() override;
  void onSelect() override;
};
