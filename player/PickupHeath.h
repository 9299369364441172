#pragma once
// A story power-up: an extra heart ("heath"), an extra mana point ("mana"), the ice
// crystal ("gelo"), the four skills ("bumerangue", "bat", "pig", "bomba") or the crank
// ("manivela"), chosen by `funcao`. On its first "interacao" it holds the game: the
// state becomes CUTSCENE, its effect applies, the power-up panel names it and time
// stands still for 4 s of real time; then time runs again at exactly 1, the effect
// sounds come back, free play resumes and the pickup is gone (its id recorded, except
// for the ice crystal, which is offered again after a reload).
//
// However the hold ends (also when the pickup is switched off or removed meanwhile),
// it hands the game back: time scale 1, both effect volumes, GAMEPLAY. An unknown
// `funcao` is refused with a warning before anything changes. A pickup whose id is in
// `persist` removes itself on a physics step. It follows the "atacar" action while it
// exists, so that the dash charge held through the pause can be kept or dropped.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class AudioController;
class Hud;
class dropPanel;

class PickupHeath : public eng::Behaviour {
  ENG_TYPE(PickupHeath)

  std::string funcao = "heath";
  std::string id = "83hj98ty7uubswei8iwer587";  // persistence id
  bool ativo = false;  // already taken
  int idItem = 0;       // menu entry of the panel's name line
  int nametittle = 36;  // menu entry of the panel's subtitle line
  eng::Ref<eng::GameObject> fx;  // switched on by "heath"
  eng::Ref<eng::Prefab> obj;     // spawned by "gelo"
  eng::Vec3 posicaoObj{125.6f, 20.081f, -1.1f};  // where "gelo" spawns it (the worm arena)
  bool atacando = false;         // "atacar" is held
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start
  eng::Ref<::Hud> Hud;                            // found by type at start
  eng::Ref<::dropPanel> dropPanel;  // the power-up panel's countdown, taken when shown

  ~PickupHeath() override;
  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

  void interacao();

  // The effects, one per funcao value; each starts its hold.
  void heath();
  void mana();
  void gelo();
  void bumerangue();
  void bat();
  void pig();
  void bomba();
  void manivela();
  // The HUD icon of the equipped skill.
  void checkskill();
  // Keeps a dash charge held through the pause, or drops it.
  void checkdash();

  // The holds: hearts, mana, skills and crank, ice crystal.
  eng::Routine ativa();
  eng::Routine addmana();
  eng::Routine ativa2();
  eng::Routine ativa3();

  void OnAttackPerformed(const eng::InputCallbackContext& c);
  void OnAttackCanceled(const eng::InputCallbackContext& c);

  // Whether funcao names one of the power-ups.
  static bool knownFuncao(const std::string& funcao);

 private:
  enum class Hold { Hearts, Mana, Skill, Crystal };
  struct HoldEnd;
  eng::Routine hold(Hold kind);
  void endHold(Hold kind, bool normally);
  void showPanel(const std::string& name, const std::string& subtitle);
  std::string menuText(int index) const;
  void learnSkill(bool& owned, const char* name);
  void hideSprite();
  void startPlayerGlow(const char* routine);
  void startScriptedWalk();

  std::shared_ptr<eng::InputActionAsset> inputActions_;
  eng::InputAction* attackAction_ = nullptr;
  int performedId_ = 0;
  int cancelledId_ = 0;
};
