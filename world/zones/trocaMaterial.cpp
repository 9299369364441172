/*
 * Gives the player controller and its sprite a new material when a contact tagged "Player" begins,
 * and puts another shader on the tile maps if asked to. start gathers the renderers under the two
 * map roots once and the trigger walks those lists, so renderers added under the roots later are
 * not changed.
 */
#include "world/zones/trocaMaterial.h"

#include "engine/physics/collider2d.h"

#include "player/PlayerController.h"

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

ENG_REFLECT(trocaMaterial) {
  r.field("novoMaterial", &trocaMaterial::novoMaterial);
  r.field("MudarMaterialDoMapa", &trocaMaterial::MudarMaterialDoMapa);
  r.field("mapa", &trocaMaterial::mapa);
  r.field("MaterialdoMapa", &trocaMaterial::MaterialdoMapa);
}

void trocaMaterial::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  gather(0, rend1);
  gather(1, rend2);
}

void trocaMaterial::gather(size_t index, std::vector<eng::Ref<eng::render::SpriteRenderer>>& into) const {
  into.clear();
  // A missing root leaves its list empty, so the trigger simply finds nothing to change for it.
  if (index >= mapa.size() || !mapa[index]) return;
  for (eng::render::SpriteRenderer* r : mapa[index]->getComponentsInChildren<eng::render::SpriteRenderer>(true))
    into.emplace_back(r);
}

void trocaMaterial::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  if (PlayerController) {
    PlayerController->materialAtual = novoMaterial;
    if (PlayerController->sRender) PlayerController->sRender->material = novoMaterial;
  } else {
    eng::warnOnce(eng::str("trocaMaterial:", gameObject().serial()),
                  eng::str("trocaMaterial on '", gameObject().name, "': no player controller to change"));
  }
  if (!MudarMaterialDoMapa) return;
  // Only the shader is replaced; the other settings of each renderer's material stay.
  for (auto* list : {&rend1, &rend2})
    for (auto& r : *list)
      if (r) r->material.shader = MaterialdoMapa;
}
