#pragma once
// The bed's hooks, called by frames of the bed's clips while the bed sequences play
// on it: playerposition() moves the player to the bed's x and y (keeping the player's
// z, the plane it is on), playerInvisivel() and playerVisivel() switch the player off
// and on.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class save : public eng::Behaviour {
  ENG_TYPE(save)

  eng::Ref<eng::GameObject> Player;  // the player object
  eng::Ref<eng::Animator> camaAnimation;  // the bed's own animator, taken at start

  void start() override;

  void playerposition();
  void playerInvisivel();
  void playerVisivel();

 private:
  bool hasPlayer() const;
};
