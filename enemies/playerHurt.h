#pragma once
// The player-hurt routine that every contact-damage hitbox runs, in pieces that each
// hitbox kind composes: the whole routine for a `Blow` (the plain hitbox `DanoSimples`
// and the arena twin, which leaves out some of its steps), and the death and knock-down
// branches on their own (the freezing grabber runs only those).
//
// A hit, in this order: the carried box is put down ("outpickup"); a one-shot hitbox
// leaves its effect and is removed at the end of the frame (the routine goes on); the
// dash charge is cancelled; the shield drops; a full camera shake; the hurt effect at
// the player; the player learns where the blow came from (`XDoInimigo`); the life drops
// (it may go below 0: the death sequence refills it); the hearts are redrawn; a rumble;
// then death (the game controller's "playerdeath", 2 x level gold lost, six coins that
// vanish after 8 s), a knock-down ("levanta" gets the player up) or a flinch (the blink
// "invencivel" and a hurt reaction facing the blow).
//
// Missing parts (no shake, no heart bar, no hurt effect, no coin template) skip their
// own step with one warning; routines the player does not declare are reported by the
// host and skipped.
#include <functional>

#include "engine/engine.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class CameraShake;

namespace playerHurt {

// An integer in [min, max).
using RandomRange = std::function<int(int, int)>;
// The process-wide source.
RandomRange processRandom();

// What one hit does; each hitbox kind fills in its own.
struct Blow {
  eng::GameObject* hitbox = nullptr;  // where the blow comes from: its x, place and local rotation
  int dano = 0;                       // life points taken
  bool derruba = false;               // a knock-down instead of the flinch
  bool destroi = false;               // the hitbox's object goes with the hit
  eng::Ref<eng::Prefab> fx;           // left where the hitbox was when it goes (may be none)
  CameraShake* shake = nullptr;       // the full shake's camera shake (none: no shake, one warning)
  bool cancelDash = true;             // the dash charge is cancelled
  bool heedInvensivel = true;         // the game controller's `invensivel` keeps the life
  bool rumble = true;
  bool frontPlaneCoins = true;        // death coins on the front plane are drawn on "frente"
  RandomRange random;                 // none: the process-wide source
};

// The whole routine.
void recebedano(PlayerController& player, _GameController& gc, const Blow& blow);

// The death branch: "playerdeath" on the game controller, the gold penalty and six
// coins scattered from the player.
void death(PlayerController& player, _GameController& gc, bool frontPlaneCoins, const RandomRange& random);

// The knock-down: the player is stopped, pushed up by `upForce`, put down ("death1")
// and untouchable until "levanta" gets it up.
void knockDown(PlayerController& player, float upForce);

// The flinch: the blink, a small hop and the hurt reaction facing the blow at `fromX`.
void flinch(PlayerController& player, float fromX);

// Redraws the heart bar that is a child of the game controller's object.
void redrawHearts(_GameController& gc);

// `life` less `points`, held inside the range of int.
int lessLife(int life, int points);

}  // namespace playerHurt
