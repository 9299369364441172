#pragma once
// What a headless run saw of the boss fights: sampled after every frame, each fight's
// phases in the order they began (a phase that runs again straight after itself counts
// once) and the boss's life when last seen. Printed in the summary as
// " fight=marionete:combat1>combat2>death>end1@-4;fogo:combat1>derrota@-2,id=1;
// mulher:fighter1>fighter2>fighter3>final@0" (left out when no fight began).
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace app {

class FightWatch {
 public:
  void sample(const eng::Runtime& runtime);
  std::string summary() const;

 private:
  void note(const std::string& fight, const std::string& phase);
  void sampleSorceress(const eng::Runtime& runtime);
  struct Fight {
    std::string name;
    std::vector<std::string> phases;
    float life = 0;
  };
  Fight& fight(const std::string& name);
  std::vector<Fight> fights_;
  std::string fireId_;  // the fire boss's persistence id, once seen
  bool playerDying_ = false;  // the death sequence ran at the last sample
};

}  // namespace app
