#pragma once
// The generic projectile and mover: each physics step it moves Velocidade units per
// second along userDirection in its own rotated frame. It may hold a fixed angle
// (Anglo, degrees about z), home on the first object tagged NomeDaTag (turning to face
// it each step; a lost target leaves the last angle), wrap back in x, return to where
// it started every retornaTempo seconds, and fall under gravity (Gravidade, a body is
// added at start when it has none).
//
// While it homes on "Player" and the player blinks (invencivelAtivo), it stands still.
//
// Contacts, only while it is enabled (the host delivers them to switched-off
// components too; the bombs a dropper holds carry a switched-off one):
//   - a trigger touching a collider tagged NomeDaTag (an empty tag matches none), every
//     step while it lasts: "bumeranguelargaitem" to its own object, then it is removed,
//     at once with destruirAoColidir, else 0.1 s later;
//   - a trigger contact that begins, unless with "shoryukenCollision", while colidir is
//     off, or with something not tagged "inimigo" while destruirAoColidir is off:
//     "bumeranguelargaitem" to its own object, the fire effect fxFire at the other's
//     place when that is a boss or a fireball ("chefao", "fireboss(Clone)",
//     "fireball(Clone)", "mulher_chefe(Clone)"), and it is removed.
// "espelha" turns it round (Anglo 180) when it neither homes nor holds an angle.
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class PlayerController;

class Bullet : public eng::Behaviour {
  ENG_TYPE(Bullet)

  bool colidir = true;               // reacts to trigger contacts that begin
  float Velocidade = 0.4f;           // units per second along userDirection
  eng::Vec3 userDirection{1, 0, 0};  // in its own rotated frame
  float Gravidade = 0;               // not 0: a body with this gravity scale at start
  eng::Ref<eng::Rigidbody2D> rb;     // that body
  int Anglo = 0;                     // not 0: its rotation about z is held at this, degrees
  eng::Ref<eng::GameObject> target;  // homing target, found once by tag
  std::string NomeDaTag;             // tag to home on and to end on; empty: none
  float angletarget = 0;             // last angle towards the target, degrees
  bool targetonce = false;           // the target search was done
  bool destruirAoColidir = false;    // ends on any trigger contact
  float retornaMaiorQueX = 0;        // wrap limit in x (0: no wrap)
  float retornaPara = 0;             // the x it wraps back to
  bool retorna = false;              // goes back to its start position periodically
  float retornaTempo = 0;            // seconds between returns
  eng::Vec3 PosicaoInicial;          // its position at start
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<eng::Prefab> fxFire;      // left where a boss or a fireball is hit

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerStay2D(eng::Collider2D& other) override;

  void espelha();
  eng::Routine restart();
};
