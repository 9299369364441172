#pragma once
// The smallest room the player tests need: a floor, the player with its body, collider,
// animator and probe points, a game controller in free play, and scripted input.
#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"

namespace player_test {

constexpr int kGroundLayer = 1;
constexpr int kPlayerLayer = 6;
constexpr int kPlayerAttackLayer = 9;
constexpr int kInteractableLayer = 16;

// Stands in for whatever the player talks to: counts the messages it receives.
class PlayerMessageProbe : public eng::Behaviour {
  ENG_TYPE(PlayerMessageProbe)
  int interacoes = 0;
  int frentes = 0;
  int trases = 0;
  // What a plane walk does when it takes the player: the game leaves free play.
  bool holdsPlayerOnFrente = false;
  void interacao() { ++interacoes; }
  void frente();
  void tras() { ++trases; }
};

struct PlayerRig {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  _GameController* gc = nullptr;
  eng::GameObject* floor = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::Animator* anim = nullptr;
  eng::GameObject* balao = nullptr;

  struct Options {
    bool gameController = true;
    bool probePoints = true;  // groundCheck, vision and the balloon
  };
  PlayerRig() : PlayerRig(Options{}) {}
  explicit PlayerRig(Options o);

  // A game controller that only holds data: it never wakes or starts.
  _GameController* makeGameController();
  // An object tagged `tag` whose child carries a 3D sensor on the interactable layer,
  // placed where the player's interaction ray meets it.
  PlayerMessageProbe* makeInteractable(const std::string& tag = "Untagged");
  // A "coin"-tagged trigger over the player.
  PlayerMessageProbe* makeCoin();

  // Input at the next frame (or `after` frames later).
  void press(const char* path, int after = 1) { script.press(eng::Time::frameCount + after, path); }
  void release(const char* path, int after = 1) { script.release(eng::Time::frameCount + after, path); }
  void frames(int n) { rt.stepFrames(n); }
  // Steps until the player stands on the floor (at most a second).
  void settle();

  float px() const { return player->transform().position().x; }
  float py() const { return player->transform().position().y; }
  eng::Vec2 vel() const { return body->velocity(); }
};

}  // namespace player_test
