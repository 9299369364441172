/*
 * Makes one fireball per call and sends it to the side the boss faces, so fireBoss::mirror must be
 * up to date by then; tiros and jumptiro see to that by calling flipcheck before they set off the
 * shooting clip.
 */
#include "enemies/fireBoss/spawnBola.h"

#include <cmath>

#include "enemies/Bullet.h"
#include "enemies/enemyFx.h"
#include "enemies/fireBoss/fireBoss.h"

namespace {
constexpr float kFireballLife = 5;
}  // namespace

ENG_REFLECT(spawnBola) {
  r.field("bola", &spawnBola::bola);
  r.field("bolaPosition", &spawnBola::bolaPosition);
  r.field("fireBoss", &spawnBola::fireBoss);
  r.method("fireball", &spawnBola::fireball);
}

void spawnBola::fireball() {
  const eng::Vec3 at = bolaPosition ? bolaPosition->position() : transform().position();
  if (!bolaPosition)
    eng::warnOnce(eng::str("spawnBola:", gameObject().serial(), ":at"),
                  eng::str("spawnBola on '", gameObject().name, "': missing bolaPosition; fireballs start here"));
  eng::GameObject* ball = enemyFx::spawn(bola, at, transform().rotation(), kFireballLife, gameObject(), "bola");
  if (!ball) return;
  if (!fireBoss) {
    eng::warnOnce(eng::str("spawnBola:", gameObject().serial(), ":boss"),
                  eng::str("spawnBola on '", gameObject().name, "': missing fireBoss; fireballs keep their speed"));
    return;
  }
  if (!fireBoss->mirror) return;
  // The absolute value comes first, so a template speed of 6 becomes -6 and one of -6 stays; a
  // plain negation would turn the latter around.
  if (auto* b = ball->getComponent<Bullet>()) b->Velocidade = -std::fabs(b->Velocidade);
}
