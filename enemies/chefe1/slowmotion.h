#pragma once
// The brute's victory, on its death scene "chefe1Death": at its start the defeat id
// "rt5ert756dsfsdfs487770498887u1r4t" is recorded, the music fades, and the game is
// held; `time` s of slow motion at `congelamento`, then the victory pose, the gate
// opens and goes (its persistence id recorded), the first boss fight leaves the retry
// (`funcaoMorte` emptied) and the game is handed back 20.1 s after the start (with the
// defaults). Every wait is in real time. Cut short (switched off or removed), it still
// leaves normal time and GAMEPLAY.
//
// obj (scene data, 10 entries): [0], [1] switched on and [2] off after the slow motion;
// [3] removed, [4] on, [5] the gate (opens, then goes 1 s later), [6] off, [7] the
// victory puppet, [8] off at the end; [9] removed at the start.
#include <vector>

#include "engine/engine.h"

class _GameController;
class AudioController;

class slowmotion : public eng::Behaviour {
  ENG_TYPE(slowmotion)

  static constexpr const char* kDefeatId = "rt5ert756dsfsdfs487770498887u1r4t";

  eng::Ref<::_GameController> _GameController;
  eng::Ref<::AudioController> AudioController;
  std::vector<eng::Ref<eng::GameObject>> obj;
  float time = 1;             // seconds of slow motion
  float congelamento = 0.3f;  // the slowed time scale

  void start() override;
  void onDisable() override;
  void onDestroy() override;

  eng::Routine slow();

 private:
  eng::GameObject* slot(int index);
  void playAt(int index, const char* state);
  void effect(int index);
  void handBack();
  bool running_ = false;
};
