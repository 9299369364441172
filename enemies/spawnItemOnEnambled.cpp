/*
 * Turns each enabling into one spawn, handing `enemyFx::spawn` the position of `posicao` but the
 * rotation of its own transform, and warns once instead when `posicao` is not set.
 */
#include "enemies/spawnItemOnEnambled.h"

#include "enemies/enemyFx.h"

ENG_REFLECT(spawnItemOnEnambled) {
  r.field("projetil", &spawnItemOnEnambled::projetil);
  r.field("posicao", &spawnItemOnEnambled::posicao);
  r.field("TempoParaDestruir", &spawnItemOnEnambled::TempoParaDestruir);
}

void spawnItemOnEnambled::onEnable() {
  if (!posicao) {
    eng::warnOnce(eng::str("spawnItemOnEnambled:", gameObject().serial()),
                  eng::str("spawnItemOnEnambled on '", gameObject().name, "': no posicao; nothing is made"));
    return;
  }
  enemyFx::spawn(projetil, posicao->position(), transform().localRotation(), TempoParaDestruir, gameObject(),
                 "projetil");
}
