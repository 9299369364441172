#pragma once
// The loading screen: loads a scene by build index in the background, shows its
// object while it does, and each frame the progress as a bar and a percentage. The
// bar is full at 0.9, when the scene is ready to take over.
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class TelaDeCarregamento : public eng::Behaviour {
  ENG_TYPE(TelaDeCarregamento)

  eng::Ref<eng::GameObject> loadingScreen;  // shown while loading
  eng::Ref<eng::ui::Slider> slider;         // 0 .. 1
  eng::Ref<eng::ui::Text> textProgress;

  // Starts LoadAsynchronously for that build index.
  void LoadLevel(int sceneIndex);
  eng::Routine LoadAsynchronously(int sceneIndex);

  // The bar for a load's progress: progress / 0.9 within [0, 1].
  static float barValue(float progress);
  // The bar as a percentage, in up to seven significant digits: "33.33334%", "100%".
  static std::string percentText(float bar);
};
