#pragma once
// The ice-cave door: a one-time story door, one per scene, published through
// `instance` at its creation. It stays shut until the worm is beaten (quest flag 0);
// then facing it opens it, with no game-state gate, in a 15.8 s sequence ("start"):
//
//   0 s     CUTSCENE; the stone shown at the player (gone 2 s later)
//   1 s     the door's animator on, "ice_door"
//   15 s    the captain's skeleton plays "idle_go" once
//   15.8 s  the skeleton loops "idle"; the story scene `cutscene` and the walk trigger
//           `mapagatilho` on; the door's id and the captain's listed in `persist`; the
//           captain removed 300 s later; "cutscene_reuniao1" removed
//
// The story scene then holds the game and hands it back; one kept in a room that is
// off comes on with that room. Without one, the sequence hands it back itself (one
// warning). A missing stone, door animator, skeleton,
// captain or captain's persistence component skips its piece. A sequence whose object
// goes off or away before its end hands the game back (GAMEPLAY, one warning).
//
// Once opened its id is in `persist`, and a continue puts it back in its open state at
// once through remove() (the game controller calls it at its start, before this door's
// own start, which then leaves the walk trigger on).
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"

class PlayerController;
class _GameController;

class icecave : public eng::Behaviour {
  ENG_TYPE(icecave)

  // The scene's ice-cave door, set at its creation.
  static eng::Ref<icecave> instance;
  std::string id = "icecave_porta_gelo_7f3a9c2e51d";  // persistence id
  eng::Ref<eng::Transform> stoneposition;  // the stone shown at the player
  eng::Ref<eng::Animator> dorAnimation;    // the door's animation
  eng::Ref<eng::GameObject> cutscene;      // the story scene switched on at the end
  eng::Ref<eng::GameObject> mapagatilho;   // the walk trigger behind the door; off until open
  bool loop = false;                       // the sequence has started
  eng::Ref<eng::Armature> armatureComponent;  // the captain's skeleton
  eng::Ref<eng::GameObject> capitao;          // the captain; carries a persist component
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start

  void awake() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

  void interacao();
  eng::Routine start_();  // "start"

  // The open state: the walk trigger on, the open door shown, the opening sequence gone.
  void remove();

 private:
  bool listed() const;
  void handBack();
  bool holding_ = false;
};
