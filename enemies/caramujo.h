#pragma once
// The ceiling snail: while it still clings to the ceiling (`teto`), the player entering
// its trigger makes it drop: the log line "caramujo caiu", gravity scale 1.3 on the
// body of `obj`, `animationName` played; 0.2 s later `obj` is turned upside down (its y
// scale negated) and its patrol switched on. The patrol stays off until then; later
// contacts do nothing.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class patrulha;

class caramujo : public eng::Behaviour {
  ENG_TYPE(caramujo)

  eng::Ref<eng::Transform> obj;  // the snail's body, with its 2D body
  bool teto = true;              // still on the ceiling
  eng::Ref<eng::Animator> animator;
  std::string animationName;
  eng::Ref<::patrulha> patrulha;  // switched off until it lands

  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine vira();

 private:
  void warnMissing(const char* what) const;
};
