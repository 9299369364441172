#pragma once
// The guard puppet: a blow (a contact tagged "Finish") knocks it over with a short
// hit-stop. Its animation clips call animacao1 and animacao2 to loop its skeleton's
// clips.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/armature.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody2d.h"

class guardas : public eng::Behaviour {
  ENG_TYPE(guardas)

  eng::Ref<eng::Armature> armatureComponent;  // the skeleton among its children
  std::vector<std::string> animacoes;          // the two skeleton clips the events loop
  std::string AnimationName;                   // the state played when knocked over
  eng::Ref<eng::Animator> guardaAnimation;
  eng::Ref<eng::Rigidbody2D> guargaRB;
  eng::Ref<eng::GameObject> impactFX;
  eng::Ref<eng::GameObject> bullet;  // kept for scene data; the puppet fires nothing

  void start() override;
  void onDisable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // Animation events.
  void animacao1();
  void animacao2();

  eng::Routine slowTime();

 private:
  void loopClip(size_t index);
  bool hitStop_ = false;  // the hit-stop holds the time scale at 0
};
