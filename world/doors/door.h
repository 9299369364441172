#pragma once
// The passage door: facing it (the interaction message, every frame) and pressing the
// old "Vertical" button (up or down, gone down this frame; on a handheld the touch
// pad's vertical push starting this frame counts too) in free play, with the player
// standing or running (`idAnimation` 0), takes the player through it to `portal`:
//
//   0 s    the player at the door, CUTSCENE, idAnimation 7 (the walk-in clip),
//          "fadeportain" to the player
//   2 s    "fadei" to the fade relay
//   4 s    the player at `portal`, idAnimation 8 (the walk-out clip), "fadeo" to the
//          fade relay, "fadeportaout" to the player
//   6 s    idAnimation 0
//   6.3 s  GAMEPLAY
//
// The player's frame step writes idAnimation 0 again outside free play, so the clips
// for 7 and 8 leave by their exit time. A door without `portal` or without a player
// refuses before it holds the game. A passage whose door goes off or away before its
// end (its room switched off by the room the player came out in) hands the game back
// at once: GAMEPLAY, idAnimation 0, one warning.
#include "engine/engine.h"

class _GameController;
class PlayerController;
class fade;

class door : public eng::Behaviour {
  ENG_TYPE(door)

  eng::Ref<eng::Transform> portal;  // where the player comes out
  eng::Ref<::fade> fade;            // the screen-fade relay
  eng::Ref<eng::Transform> xplayer; // the player's transform, kept during a passage
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start

  void start() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  void interacao();
  eng::Routine teleport();

  // A passage runs and holds the game.
  bool holding() const { return holding_; }

 private:
  bool verticalPressed() const;
  void setIdAnimation(int id);
  void handBack();
  bool holding_ = false;
  float lastVpad_ = 0;  // the touch pad's vertical value at the end of the last frame
};
