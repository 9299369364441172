#pragma once
// The material trigger: the player entering it takes another material, and the tile
// maps may take another shader.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

class PlayerController;

class trocaMaterial : public eng::Behaviour {
  ENG_TYPE(trocaMaterial)

  eng::render::Material novoMaterial;  // the player's material from here on
  bool MudarMaterialDoMapa = false;    // the tile maps change shader too
  std::vector<eng::Ref<eng::GameObject>> mapa;  // the two tile-map roots
  std::vector<eng::Ref<eng::render::SpriteRenderer>> rend1, rend2;  // under mapa[0], mapa[1]; gathered at start
  std::string MaterialdoMapa = "TileMap/Diffuse-Depth";  // the shader the maps take
  eng::Ref<::PlayerController> PlayerController;

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

 private:
  void gather(size_t index, std::vector<eng::Ref<eng::render::SpriteRenderer>>& into) const;
};
