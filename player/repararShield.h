#pragma once
// Shield repair and the shield tutorial.
//
// Releasing "repair" in free play opens the repair panel: time stops, the music drops
// to 30 % and the effects go silent; the price is 10 gold per missing point, paid all
// at once or not at all. Releasing it again closes the panel 0.1 s of real time later.
//
// The first time the shield breaks (the shield sets `ativo`) the tutorial is due:
// once per save slot (`orientacao`[0]), the game goes to ORIENTACAO and 2 s of game
// time later the tutorial panel shows with time stopped; releasing "repair" closes it
// and opens the repair. A release during those 2 s opens the repair at once, and the
// tutorial is then dropped: it shows only while the game is still in ORIENTACAO.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;

class repararShield : public eng::Behaviour {
  ENG_TYPE(repararShield)

  int valorDoReparo = 10;  // gold per missing shield point
  int total = 0;           // price of the pending repair
  eng::Ref<eng::GameObject> panelReparar;
  eng::Ref<eng::GameObject> panelOrientacao;
  eng::Ref<eng::ui::Button> botao;   // selected on opening and after a repair
  eng::Ref<eng::ui::Button> botao2;  // the repair button
  eng::Ref<eng::ui::Text> txt_valor;
  eng::Ref<eng::ui::Text> txt_pMin;
  eng::Ref<eng::ui::Text> txt_gold;
  eng::Ref<eng::Animator> goldanimation;  // "shield_nogold", "gold_nome"
  bool ativo = false;  // the tutorial is due
  eng::Ref<::_GameController> _GameController;
  eng::Ref<::AudioController> AudioController;

  std::shared_ptr<eng::InputActionAsset> inputActions;

  void start() override;
  void update() override;

  void openShieldMenu();  // "repair" released
  void comando();
  void check();
  void aplicar();
  void reparar() {}
  eng::Routine exit();
  eng::Routine ativa();

 private:
  void quietAndStop();
};
