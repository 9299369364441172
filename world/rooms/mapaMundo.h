#pragma once
// The world map on the map screen: shows its board (one cell per room, a cover over
// every room not yet found) exactly while the map screen's panel is shown. The covers
// carry persistence components keyed by their rooms, so a room's first entry removes
// its cover and a continued slot removes the covers of the rooms it lists.
//
// Without a panel the board stays hidden, with one warning.
#include "engine/engine.h"

class mapaMundo : public eng::Behaviour {
  ENG_TYPE(mapaMundo)

 public:
  eng::Ref<eng::GameObject> painel;  // the map screen's panel
  eng::Ref<eng::GameObject> quadro;  // the board shown with it

  void start() override;
  void update() override;
};
