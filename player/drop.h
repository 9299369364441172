#pragma once
// The loot dropper on an enemy or a breakable object. On "dropa" it scatters a random
// number of coins, each pushed once, then rolls once for the special drop or a life
// drop; the luck attribute `DROP` of the game controller raises both. Everything it
// creates is removed 8 s later, collected or not, and is drawn on the player's depth
// plane.
//
// Rolls (upper ends excluded): coins n in [0, maximoMoedas + DROP), each coin's
// template in [0, 2) and its push x in [-100, 100); then r = [0, 100) - DROP: below 2 the
// special drop, below 50 the life drop [0, 7), else nothing.
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;

class drop : public eng::Behaviour {
  ENG_TYPE(drop)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<eng::render::SpriteRenderer> playerSprite;  // the player's own, taken at start: its layer tells the plane
  eng::Ref<::_GameController> _GameController;    // found by type at start
  int maximoMoedas = 0;
  std::vector<eng::Ref<eng::Prefab>> coins;     // two coin templates
  std::vector<eng::Ref<eng::Prefab>> dropvida;  // seven life-drop templates
  eng::Ref<eng::Prefab> dropespecial;
  eng::Ref<eng::Transform> dropposition;  // where every drop is created

  // The random source of the rolls: an integer in [min, max). The process-wide one
  // unless replaced (tests script it).
  std::function<int(int, int)> randomRange;

  drop();
  void start() override;

  void dropa();

 private:
  eng::GameObject* spawn(const eng::Ref<eng::Prefab>& what);
  void copyPlayerPlane(eng::GameObject& spawned) const;
};
