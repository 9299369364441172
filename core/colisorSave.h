#pragma once
// The save point at a bed. Facing it (the interaction message) plays the "push up"
// hint on the bubble; holding up fully while no confirmation is open opens the save
// confirmation and holds the player (CUTSCENE). Its buttons are the game controller's
// Save (yes) and ButtonSelect.CancelSave (no); `active` stays set until the cancel or
// the end of the bed save sequence clears it.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class PlayerController;
class _GameController;

class colisorSave : public eng::Behaviour {
  ENG_TYPE(colisorSave)

  // A save confirmation is open, or a bed save runs.
  static bool active;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start-up
  eng::Ref<::_GameController> _GameController;    // found by type at start-up
  std::vector<eng::Ref<eng::GameObject>> obj;  // [0] the confirmation, [1] the object it replaces
  eng::Ref<eng::Animator> BalaoAnimation;      // the hint bubble

  void start() override;
  void interacao();

 private:
  // The step after the confirmation opened: the player lets go of what it held.
  eng::Routine letGo();
};
