#pragma once
// The equipped-skill trigger on the player: the "back" action (also the on-screen skill
// button, bound to OnUseSkill) casts the equipped skill in free play while the player is
// not held (`stop`). Only the four skill casts can be started, each once per press,
// however often its name is listed, and only when it is listed and mana is left; the
// cast itself pays its point when it acts. There is no cooldown.
#include <memory>

#include "engine/engine.h"
#include "engine/input/input_actions.h"

class _GameController;
class PlayerController;

class skills : public eng::Behaviour {
  ENG_TYPE(skills)

  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // on the same object
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* back = nullptr;                     // "back"

  void start() override;

  void OnUseSkill();
  void usaskill();
  // The HUD icon of the equipped skill: the entry of skillIcon named as the skill.
  void checkskill();

  // Whether a name is one of the four skill casts.
  static bool isSkill(std::string_view name);

 private:
  ::_GameController* controller();
  ::PlayerController* player();
};
