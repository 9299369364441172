#pragma once
// The bomb dropper: it holds four bombs as children and, from its start, lets one go
// every 4 s (the first after largatime). A bomb let go stops hurting on contact, is
// detached, starts moving (its Bullet is switched on), is told "tempo" (its
// timedestroi removes it 4 s later) and is drawn in front (sorting order 10). Empty
// entries are passed over; a bomb without a receiver of "tempo" is one error line.
#include <vector>

#include "engine/engine.h"

class cabecas : public eng::Behaviour {
  ENG_TYPE(cabecas)

  std::vector<eng::Ref<eng::GameObject>> bombas;  // the four it holds
  float largatime = 4;                            // seconds before the first goes

  void start() override;

  eng::Routine larga();

 private:
  void release(size_t index);
};
