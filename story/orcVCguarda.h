#pragma once
// A puppet for the guard and orc story scene: its clips' events make the orc attack
// or idle and the two guards fall or run. armatureComponent: [0] the orc, [1] and [2]
// the guards; a missing one warns once and plays nothing.
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"

class orcVCguarda : public eng::Behaviour {
  ENG_TYPE(orcVCguarda)

  std::vector<eng::Ref<eng::Armature>> armatureComponent;

  void orcatt();
  void orcidle();
  void guardacaindo();
  void guardacorrendo();
  void guardacaind2();
  void guardacorrend2();

 private:
  void playOn(size_t which, const char* clip, int playTimes);
};
