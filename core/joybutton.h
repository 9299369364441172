#pragma once
// The shared key-label check: what the interface does with the key labels and pad
// icons it fills. On this build every key label is hidden (deactivated and emptied)
// and its icon too, whatever device is in use; the icon lists are kept for platforms
// that show pad glyphs, and nothing here reads them.
//
// `checkControler` tells whether a connected input device's name holds a word (case
// ignored); it writes each name it examines into the options screen's `Textps4`.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"

class joybutton : public eng::Behaviour {
  ENG_TYPE(joybutton)

  std::vector<std::string> xboxIcons;
  std::vector<std::string> ps5Icons;
  std::vector<std::string> switchIcons;
  std::vector<std::string> steamDeckIcons;

  // Each label that is there goes active or not; going inactive it is also emptied.
  static void ocultaTexto(eng::ui::Text* text, eng::ui::Text* text3d, bool status);
  // Hides the labels and the icon (either may be none).
  static void check(eng::ui::Image* icon, const eng::InputAction* action, eng::ui::Text* text,
                    eng::ui::Text* text3d);
  // Whether a connected device's name holds the word, case ignored; false without devices.
  static bool checkControler(std::string_view word);
};
