/*
 * Locks the player into the boss arena and starts the intro, then watches for a lost fight so that
 * it can all happen again. onTriggerEnter2D sets loop, door_ and closed_, and update polls
 * fightLost, which reads them together with the intro's own slots. A loss is inferred from what
 * has disappeared, not from an event, and beaten tells it apart from a win. rearm undoes the
 * entry, so the next contact takes the same path.
 */
#include "enemies/fireBoss/dorfecha.h"

#include <algorithm>

#include "core/_GameController.h"
#include "enemies/fireBoss/fireBoss.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace {
constexpr int kBossTemplateSlot = 0;  // the intro's obj[0]: the boss it copies
constexpr int kSpawnedBossSlot = 1;   // the intro's obj[1]: the copy
}  // namespace

ENG_REFLECT(dorfecha) {
  r.field("portaFire", &dorfecha::portaFire);
  r.field("doorPosition", &dorfecha::doorPosition);
  r.field("sprite", &dorfecha::sprite);
  r.field("cutscene", &dorfecha::cutscene);
  r.field("loop", &dorfecha::loop);
}

void dorfecha::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (cutscene) firstLine_ = cutscene->linhaDoTexto;
}

void dorfecha::onTriggerEnter2D(eng::Collider2D& other) {
  if (loop || !other.gameObject().compareTag("Player")) return;
  auto warn = [this](const char* what) {
    eng::warnOnce(eng::str("dorfecha:", gameObject().serial(), ":", what),
                  eng::str("dorfecha on '", gameObject().name, "': missing ", what));
  };
  // Checked before loop is set, so this refusal changes nothing and a later contact tries again.
  if (!cutscene) return warn("its intro scene (cutscene); the arena stays open");
  loop = true;
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  else warn("the game controller");
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  const eng::Quat rotation = transform().rotation();
  if (sprite) eng::instantiate(sprite, eng::Vec3{0, 0, 0}, rotation);
  else warn("sprite");
  cutscene->setEnabled(true);
  // Switched on for the first time it opens itself (its start); a replay opens it here.
  if (introOpened_) cutscene->chamaChat();
  // Set after the test above, so the first entry leaves the opening to the intro's own start. It
  // is not cleared by rearm, which is why each replay calls chamaChat.
  introOpened_ = true;
  if (portaFire) {
    eng::GameObject* door = eng::instantiate(portaFire, doorPosition, rotation);
    door_ = door;
    // A null door_ alone could mean that no door was ever made. closed_ records that one was, so
    // its absence can later be read as a clean-up.
    closed_ = door != nullptr;
    // Membership in this list is what lets the room's clean-up remove the door, and fightLost
    // waits for that.
    if (door && _GameController) _GameController->ObjetosTemporarios.push_back(door);
  } else {
    warn("portaFire (the arena stays open)");
  }
  if (::PlayerController* p = PlayerController.get()) {
    // The player may enter in mid-dash, so the charge and its effect are both ended here.
    p->dashTime = 0;
    if (p->fxdash) p->fxdash->setActive(false);
  }
}

// ---------------------------------------------------------------- a lost fight

void dorfecha::update() {
  if (fightLost()) rearm();
}

bool dorfecha::fightLost() const {
  // While the door stands the fight is not lost, which also covers the part of the intro before
  // the boss is spawned. The cutscene test has to come before beaten, which uses it unchecked.
  if (!loop || !closed_ || door_ || !cutscene) return false;
  const auto& slots = cutscene->obj;
  if (slots.size() > kSpawnedBossSlot && slots[kSpawnedBossSlot]) return false;  // still fighting
  return !beaten();
}

bool dorfecha::beaten() const {
  const auto& slots = cutscene->obj;
  eng::GameObject* boss = slots.size() > kBossTemplateSlot ? slots[kBossTemplateSlot].get() : nullptr;
  // The id is read from the template, because the spawned copy is already gone when this is asked.
  const ::fireBoss* f = boss ? boss->getComponent<::fireBoss>() : nullptr;
  if (!f) {
    eng::warnOnce(eng::str("dorfecha:", gameObject().serial(), ":boss"),
                  eng::str("dorfecha on '", gameObject().name,
                           "': its intro has no fire boss in obj[0]; a lost fight is taken as not beaten"));
    return false;
  }
  const ::_GameController* g = _GameController.get();
  // Without a game controller no victory can be looked up, so the boss counts as not beaten.
  return g && std::find(g->persist.begin(), g->persist.end(), f->id) != g->persist.end();
}

void dorfecha::rearm() {
  eng::logDebug("dorfecha on '", gameObject().name, "': the fight was lost; the arena waits for the player again");
  loop = false;
  // Cleared with loop, so fightLost is false from the next update and rearm runs once for each
  // lost fight.
  closed_ = false;
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(true);
  // The intro must be off before the next entry, which switches it on again. Its active flag and
  // line are reset so that it does not resume where the last one stopped.
  cutscene->setEnabled(false);
  cutscene->ativo = false;
  cutscene->linhaDoTexto = firstLine_;
  // Drops the reference to the old boss, so the slot is empty until the intro fills it again.
  if (cutscene->obj.size() > kSpawnedBossSlot) cutscene->obj[kSpawnedBossSlot] = nullptr;
}
