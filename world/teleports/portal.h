#pragma once
// The pig-teleport ride and its destination panel, one per scene. A station opens the
// panel (checkbutton: the first button selected, or the fallback when that one cannot
// be chosen); a destination button (teleport0 .. teleport3, slot 0 .. 3) starts the
// ride, back() shuts the panel and hands the game back 0.1 s later.
//
// The ride ("porcorun", 12.2 s, the game held throughout; "turn" is the pig's x scale
// and its mover's speed negated):
//   0 s     the cape on the riding sprites when owned; panel off; the pig's position,
//           scale and mover speed kept; the player off; the pig sets off
//   1.1 s   the pig's mover on (facing the other way first when the station mirrors)
//   1.5, 1.9, 2.3, 2.5 s  turns
//   5.5 s   the screen fades in ("fadeIN")
//   7.5 s   the player at newPlayerPosition[slot], on; the dust off
//   7.6 s   the player off; the screen fades out ("fadeOut")
//   9.6 s   the pig at newPorcoPosition[slot], speed novaVelocidade, facing novoLado
//   10.9 s  the dust on; the pig turns back and arrives; the player on at the pig's x,
//           jumping; the plane's rendering for the player's z
//   12.2 s  GAMEPLAY; the pig's mover off, its scale, position and speed back, at rest
// A slot with no point in either list is refused before the ride (one warning, the panel
// stays); a missing mover, fade, dust, cape or plane-walk controller skips its piece. A
// ride whose controller goes off or away before its end hands the game back: the player
// on at the destination, GAMEPLAY, idAnimation 0, the pig put back, one warning.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class _GameController;
class PlayerController;
class mapTransissao;
class porco_teleport;
class Bullet;

class portal : public eng::Behaviour {
  ENG_TYPE(portal)

  static eng::Ref<::porco_teleport> porco_teleport;  // the station in use

  std::vector<eng::Vec3> newPlayerPosition;  // by destination slot
  std::vector<eng::Vec3> newPorcoPosition;
  int slot = 0;
  float novoLado = 1;         // the pig's x scale on arrival
  float novaVelocidade = 3;   // the pig's speed on arrival
  eng::Vec3 oldPorcoPosition;
  eng::Vec3 oldPorcoLocalscale{1, 1, 1};
  float oldBulletVelocidade = 0;
  eng::Ref<eng::Animator> fade;  // the screen fade overlay
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::ui::Button> buttonselect;   // selected when the panel opens
  eng::Ref<eng::ui::Button> buttonselect2;  // the fallback
  std::vector<eng::Ref<eng::GameObject>> poeira;   // dust of the run
  std::vector<eng::Ref<eng::GameObject>> capinha;  // the cape on the riding sprites
  eng::Ref<::PlayerController> PlayerController;   // found by type at start
  eng::Ref<::_GameController> _GameController;     // found by type at start
  eng::Ref<::mapTransissao> mapTransissao;         // found by type at start

  void start() override;
  void onDisable() override;
  void onDestroy() override;

  void teleport0();
  void teleport1();
  void teleport2();
  void teleport3();
  void back();
  void checkbutton();

  eng::Routine porcorun();
  eng::Routine delay();

  bool riding() const { return riding_; }

 private:
  void choose(int s, float side, float speed);
  ::Bullet* mover() const;
  eng::Transform* pig() const;
  void turn(float& x);
  void setPigScale(float x);
  void showAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool on);
  void restorePig();
  void handBack();
  bool riding_ = false;
  bool placed_ = false;  // the player has been taken to the destination
  eng::Ref<::porco_teleport> station_;  // the station of the running ride
};
