#pragma once
// The rolling saw: its body rolls at `speed` (horizontal velocity set every physics
// step, vertical kept) and turns back at walls on physics layer 10. At start its
// rotation is frozen and, with the player to its right, `speed` is reversed.
//
// A collision beginning with layer 10 reverses it and swaps its two effects: rolling
// towards +x it shows `fx`[0] and hides `fx`[1], the other way round otherwise. It
// reverses at most once per physics step, so a wall of two colliders or a corner does
// not turn it twice into the wall.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class serrinha : public eng::Behaviour {
  ENG_TYPE(serrinha)

  eng::Ref<eng::Rigidbody2D> rb;  // its own, taken at start
  float speed = 1;
  std::vector<eng::Ref<eng::GameObject>> fx;  // effects for the two directions
  eng::Ref<::PlayerController> PlayerController;  // found at start

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  bool reversedThisStep_ = false;
  void warnMissing(const char* what) const;
};
