#pragma once
// A teleport unlock: the player touching it shows its destination button and lists the
// button's name in the game controller's `portal` (once: the list keeps its distinct
// entries, first occurrence first), which a bed save keeps and a continue shows again.
// libera() does the same without a touch: a story scene on the same object names it as
// its end call, so that the scene grants the destination.
#include "engine/engine.h"

class _GameController;

class unlokTeleport : public eng::Behaviour {
  ENG_TYPE(unlokTeleport)

  eng::Ref<eng::GameObject> botaoObj;           // the destination button it unlocks
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void libera();
};
