#pragma once
// Afterimage trails: every 0.05 s a copy of a sprite is left behind, tinted, one
// order below the sprite, and removed 0.2 s later, so about four trail a moving
// sprite. `aura` trails from its start on; `auraJump` trails the player's double
// jump (routine "aura", from its start) and dash (routine "aura2", started and
// stopped by name by the player).
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

class PlayerController;

class aura : public eng::Behaviour {
  ENG_TYPE(aura)

  eng::Ref<eng::GameObject> fxdualjump;  // kept for scene data; not used
  eng::render::Material auramaterial;
  eng::Ref<eng::render::SpriteRenderer> playerSprite;  // the sprite copied
  eng::Ref<eng::Transform> transshadown;               // the last afterimage
  eng::Color shadownColor;

  void start() override;

 private:
  eng::Routine aura2();
};

class auraJump : public eng::Behaviour {
  ENG_TYPE(auraJump)

  eng::Ref<::PlayerController> PlayerController;
  eng::Ref<eng::GameObject> fxdualjump;  // the double-jump effect
  eng::render::Material auramaterial;
  eng::Ref<eng::render::SpriteRenderer> playerSprite;
  eng::Ref<eng::Transform> transshadown;
  eng::Color shadownColor;

  void start() override;

 private:
  eng::Routine aura2();
  eng::Routine aura();
};

// Leaves one afterimage of `sprite` named `name` at `at`'s position, with the
// local scale of `at`'s root object and no rotation; it is removed 0.2 s later.
// Returns its transform.
eng::Transform* makeAfterimage(const char* name, eng::Transform& at, const eng::render::SpriteRenderer& sprite,
                               eng::Color tint, const eng::render::Material& material);
