#pragma once
// A coin. The player sends it "interacao" when it touches it; in free play the coin
// adds its value to the gold, shows its collection effect and is removed. Outside free
// play it stays and can be collected later. It reacts once, however many messages come.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;

class fxcoin : public eng::Behaviour {
  ENG_TYPE(fxcoin)

  int valor = 0;                  // gold this coin adds
  eng::Ref<eng::Prefab> FxDestroy;  // shown where the coin was, for 0.3 s
  bool colisao = true;            // still collectable
  eng::Ref<::_GameController> _GameController;  // found by type at start
  eng::Ref<::AudioController> AudioController;  // found by type at start

  void start() override;

  // The interaction message: the collection, in its first step.
  eng::Routine interacao();
};
