#pragma once
// The falling bomb: it breaks when one of its triggers touches a wall (physics layer
// 10), leaving `fx` where it was.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class bombacai : public eng::Behaviour {
  ENG_TYPE(bombacai)

  eng::Ref<eng::Prefab> fx;

  void onTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool broken_ = false;  // its removal takes effect at the end of the frame
};
