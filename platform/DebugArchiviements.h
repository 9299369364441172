#pragma once
// The developer achievement test panel: one button per achievement pushes a counter
// (or a fixed value) to the desktop store's statistics facade and shows it. Every
// enable of the panel, and every release of the action "conquista", resets the store
// and zeroes every counter and label.
//
// The buttons, in one table: a counting button adds its step to its counter, held
// within 0 and its cap; a fixed button pushes its value and changes no label.
// Counting: X(button, counter, statistic key, step, cap); the counter is `_<counter>`,
// its label `tx_<counter>`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"

#define DEBUG_ARCHIVIEMENTS_COUNTING(X)                                   \
  X(Peludo_e_Perigoso, Peludo_e_Perigoso, "ratcheck", 1, 1)                \
  X(Quando_os_porcos_voarem, Quando_os_porcos_voarem, "pigcheck", 1, 1)    \
  X(Olha_a_explosão, Olha_a_explosão, "bombcheck", 1, 1)                   \
  X(Girando_desde_1974, Girando_desde_1974, "boomerangcheck", 1, 1)        \
  X(Meu_precioso, Meu_precioso, "grabcheck", 1, 1)                         \
  X(Rei_de_Varnholt_City, Rei_de_Varnholt_City, "rollcheck", 1, 1)         \
  X(Liberou_as_manoplas_de_arrancada, Liberou_as_manoplas_de_arrancada, "dashcheck", 1, 1) \
  X(Tovrek_Esmaga, Tovrek_Esmaga, "stepcheck", 1, 1)                       \
  X(Detona_Yrlen, Detona_Yrlen, "helmetcheck", 1, 1)                       \
  X(Pulo_Duplo, Pulo_Duplo, "doublejumpcheck", 1, 1)                       \
  X(Toque_de_Midas, Toque_de_Midas, "braceletcheck", 1, 1)                 \
  X(Lanterna_analogica, Lanterna_analogica, "fireswordcheck", 1, 1)        \
  X(O_Comandante, O_Comandante, "turtlecheck", 1, 1)                       \
  X(O_Traidor, O_Traidor, "gaboncheck", 1, 1)                              \
  X(O_Guardiao, O_Guardiao, "wormcheck", 1, 1)                             \
  X(Voce_achou_os_brincos, Voce_achou_os_brincos, "earringscheck", 1, 1)   \
  X(Revolução_industrial, Revolução_industrial, "machinezone", 1, 1)       \
  X(Lerigou, Lerigou, "icezone", 1, 1)                                     \
  X(Highway_to_hell, Highway_to_hell, "firezone", 1, 1)                    \
  X(Cuide_do_mundo, Cuide_do_mundo, "forestzone", 1, 1)                    \
  X(as_vezes_no_silencio, as_vezes_no_silencio, "darkzone", 1, 1)          \
  X(The_Key, The_Key, "keycheck", 1, 1)                                    \
  X(A_Marionete, A_Marionete, "bodrakcheck", 1, 1)                         \
  X(A_Marionetista, A_Marionetista, "maidencheck", 1, 1)                   \
  X(Sala_dos_Sabios, Sala_dos_Sabios, "wisezone", 1, 1)                    \
  X(Dungeon_Explorer, Dungeon_Explorer, "dungeonzone", 1, 1)               \
  X(Kasdo, Kasdo, "minezone", 1, 1)                                        \
  X(Aqui_esta_o_Tovrek, Aqui_esta_o_Tovrek, "doorzone", 1, 1)              \
  X(Tipo_peixe_fora_dagua, Chegou_no_mar, "waterzone", 1, 1)               \
  X(Espada_de_gelo, Espada_de_gelo, "icesword", 1, 1)                      \
  X(Anel_precioso, Anel_precioso, "ringcheck", 1, 1)                       \
  X(HeavyMachineGun, HeavyMachineGun, "allcollectcheck", 1, 16)            \
  X(DIAMANTES, DIAMANTES, "magiccristals", 1, 9)                           \
  X(Apesar_de_tudo_ainda_e_voce, Apesar_de_tudo_ainda_e_voce, "hearts", 1, 6) \
  X(Doce_quinzena, Doce_quinzena, "fiftteen", 1, 15)                       \
  X(Gold_Rush, Gold_Rush, "1kgold", 200, 1000)                             \
  X(O_Fardun_e_meu, O_Fardun_e_meu, "102percent", 10, 102)

// Fixed: X(button, statistic key, value). The blank ending "barrelcheck " is the key's.
#define DEBUG_ARCHIVIEMENTS_FIXED(X)                  \
  X(obtemitemcombumerangue, "takencheck", 1)          \
  X(salvoupelaprimeiravez, "sleep", 1)                \
  X(consumiualimentos, "foodcount", 10)               \
  X(str5, "strcount", 5)                              \
  X(int5, "magiccount", 5)                            \
  X(drop5, "goldstatcount", 5)                        \
  X(derroteGigante, "bigonecheck", 1)                 \
  X(ativaplataformacombarriu, "barrelcheck ", 1)      \
  X(pegouescudodemadeira, "seeker", 1)

class DebugArchiviements : public eng::Behaviour {
  ENG_TYPE(DebugArchiviements)

#define DEBUG_ARCHIVIEMENTS_FIELDS(button, counter, key, step, cap) \
  std::int32_t _##counter = 0;                                      \
  eng::Ref<eng::ui::Text> tx_##counter;
  DEBUG_ARCHIVIEMENTS_COUNTING(DEBUG_ARCHIVIEMENTS_FIELDS)
#undef DEBUG_ARCHIVIEMENTS_FIELDS

  eng::Ref<eng::ui::Text> tx_statistic;
  std::vector<eng::Ref<eng::ui::HorizontalLayoutGroup>> horizontalLayoutGroup;
  std::shared_ptr<eng::InputActionAsset> inputActions;
  eng::InputAction* removeconquista = nullptr;

  void start() override;
  void onEnable() override;

  void Resetconquistas();
  void ajusteHorizontal();

#define DEBUG_ARCHIVIEMENTS_METHOD(button, ...) void button();
  DEBUG_ARCHIVIEMENTS_COUNTING(DEBUG_ARCHIVIEMENTS_METHOD)
  DEBUG_ARCHIVIEMENTS_FIXED(DEBUG_ARCHIVIEMENTS_METHOD)
#undef DEBUG_ARCHIVIEMENTS_METHOD

  // One row of the button table.
  struct Entry {
    const char* button;
    const char* counter;  // empty for a fixed button
    const char* key;
    std::int32_t step;    // counting buttons
    std::int32_t cap;     // counting buttons
    std::int32_t value;   // fixed buttons
    std::int32_t DebugArchiviements::*count = nullptr;
    eng::Ref<eng::ui::Text> DebugArchiviements::*label = nullptr;
    bool counting() const { return count != nullptr; }
  };
  static const std::vector<Entry>& buttons();
  // Presses a button of the table by its method name; false when there is none.
  bool press(std::string_view button);

 private:
  void count(const Entry& e);
  void push(const Entry& e);
  int releaseHandler_ = -1;
};
