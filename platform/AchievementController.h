#pragma once
// The achievement hooks: one method per achievement. Gameplay calls a fixed hook at a
// fixed event; the hook writes its debug line and passes its one trophy id to the
// trophy facade (counted hooks only once their threshold is met). The hooks keep no
// state: the counts live with their callers.
//
// Callers that cannot be sure a controller is in the scene go through call():
//   AchievementController::call(&AchievementController::diamentes, mana);
#include "engine/engine.h"

class AchievementController : public eng::Behaviour {
  ENG_TYPE(AchievementController)

  // The hooks of the scene: the controller created last (none once it is removed).
  static eng::Ref<AchievementController> instance;

  void awake() override;

  // Calls a hook on instance; without one the call is dropped, with one warning per run.
  static void call(void (AchievementController::*hook)());
  static void call(void (AchievementController::*hook)(int), int value);

  // Saving.
  void salvoupelaprimeiravez();  // does nothing

  // Skills and story power-ups.
  void obtembumerangue();
  void obtemitemcombumerangue();
  void Olha_a_explosao();
  void Peludo_e_Perigoso();
  void Quando_os_porcos_voarem();
  void The_Key();
  void Apesar_de_tudo_ainda_e_voce(int valor);  // valor: heart containers gained
  void diamentes(int valor);                    // valor: mana crystals gained
  void cristalGelo();

  // Secrets and world.
  void passagemsecreta(int valor);  // valor: secret passages found
  void HeavyMachineGun(int value);  // value: prisoners freed
  void ativaplataformacombarriu();
  void O_Fardun_e_meu(int value);  // value: room progress percentage
  void Aqui_esta_o_Tovrek();

  // Armour.
  void Liberou_as_manoplas_de_arrancada();
  void Tovrek_Esmaga();
  void Detona_Yrlen();
  void Pulo_Duplo();
  void Toque_de_Midas();
  void Voce_achou_os_brincos();
  void Rei_de_Varnholt_City();
  void Anel_precioso();

  // Items, gold, level and attributes.
  void Lanterna_analogica();
  void Espada_de_gelo();
  void consumiualimentos(int value);  // value: food eaten
  void pegouescudodemadeira();
  void Doce_quinzena(int value);  // value: the new level
  void Gold_Rush();
  void str5(int value);   // value: the new STR
  void int5(int value);   // value: the new INT
  void drop5(int value);  // value: the new DROP

  // Enemies and bosses.
  void derroteGigante();
  void O_Traidor();
  void O_Comandante();
  void O_Guardiao();
  void A_Marionete();
  void A_Marionetista();

  // Zones.
  void Tipo_peixe_fora_dagua();
  void Sala_dos_Sabios();
  void Dungeon_Explorer();
  void Cuide_do_mundo();
  void Kasdo();
  void Revolucao_industrial();
  void Lerigou();
  void Highway_to_hell();
  void as_vezes_no_silencio();
};
