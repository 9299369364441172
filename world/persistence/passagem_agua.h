#pragma once
// A water passage: a block (`cuboAnimation`'s object) closes a way until the player
// touches the passage. Then the game controller's `passagensSecretas` rises by one and
// goes to the secret-passage achievement, the id is listed in `persist`, the block plays
// "passagem_agua_abre" and is removed 3 s later, and the passage itself at once. A
// passage whose id is listed at its start removes itself; scene data gives the block a
// persistence component with the same id, so that it goes too on a continue. It opens
// once, however many of the player's colliders touch it in a step.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "world/persistence/persistIds.h"

class _GameController;

class passagem_agua : public eng::Behaviour {
  ENG_TYPE(passagem_agua)

  std::string id = persistIds::kDefaultWaterPassageId;
  eng::Ref<eng::Animator> cuboAnimation;  // the block that opens
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool opened_ = false;
};
