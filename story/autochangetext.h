#pragma once
// A label that shows a text of the current language each time it is shown: from a
// scene's text loader (its dialogos entry), else from the game controller's lists
// (menu or dialogos; itensName when `itemName` is set, which wins).
#include "engine/engine.h"
#include "engine/ui/canvas.h"

class _GameController;
class loadXML;

class autochangetext : public eng::Behaviour {
  ENG_TYPE(autochangetext)

  eng::Ref<::_GameController> _GameController;  // found when needed
  eng::Ref<::loadXML> loadXML;
  int id = 0;           // the entry shown
  bool UI = true;       // a screen label; else a text in the world (both are text labels here)
  bool menu = false;    // read menu instead of dialogos
  bool itemName = false;  // read itensName

  void onEnable() override;
  void start() override;

 private:
  // Fills the label when its texts are there.
  void fill();
  bool started_ = false;
};
