/*
 * Keeps one flag on the boss up to date: start() looks her up once, and the enter and exit
 * handlers write the flag, or do nothing if she was not found.
 */
#include "enemies/mulherchefe/shoryuken.h"

#include "enemies/mulherchefe/mulherchefe.h"

namespace {
constexpr const char* kPlayerTag = "Player";
}

ENG_REFLECT(shoryuken) {}

void shoryuken::start() {
  // The leading :: is needed because the member of the same name hides the class.
  mulherchefe = gameObject().root()->getComponent<::mulherchefe>();
  if (!mulherchefe) eng::warnOnce("shoryuken.boss", "shoryuken: no sorceress (mulherchefe) on its root object");
}

void shoryuken::onTriggerEnter2D(eng::Collider2D& other) {
  if (mulherchefe && other.gameObject().compareTag(kPlayerTag)) mulherchefe->shoryukenAtivo = true;
}

void shoryuken::onTriggerExit2D(eng::Collider2D& other) {
  if (mulherchefe && other.gameObject().compareTag(kPlayerTag)) mulherchefe->shoryukenAtivo = false;
}
