#pragma once
// Keeps a bed's skin in step with the player's sheet, at creation and each time the bed
// is switched on: "char_b" -> "allcama_b", "char_c" -> "allcama_c", "char_d" ->
// "allcama_d", "char_full" -> "allcama_full"; any other sheet (the default "char") leaves
// the bed's own sheet. Without a game controller the bed keeps its sheet.
#include "engine/engine.h"

class _GameController;
class reSkin;

class skinCama : public eng::Behaviour {
  ENG_TYPE(skinCama)

  eng::Ref<::reSkin> reSkin;  // the swapper on the same object
  eng::Ref<::_GameController> _GameController;  // found at creation

  void awake() override;
  void onEnable() override;
};
