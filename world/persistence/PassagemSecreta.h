#pragma once
// The cover over a hidden way: while the player is inside its trigger the cover's
// sprite fades out, from alpha 1 by 0.04 a frame (25 steps) to nothing, and stays
// invisible; the moment the player leaves it is fully opaque again. Entering again
// starts the fade afresh from 1.
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

class PassagemSecreta : public eng::Behaviour {
  ENG_TYPE(PassagemSecreta)

  eng::Ref<eng::render::SpriteRenderer> opacidade;  // the cover
  bool ativo = false;  // the player is inside

  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  eng::Routine fadeoff();

 private:
  void setAlpha(float a);
};
