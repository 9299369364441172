#include "enemies/fireBoss/dorfecha.h"

#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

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
}

void dorfecha::onTriggerEnter2D(eng::Collider2D& other) {
  if (loop || !other.gameObject().compareTag("Player")) return;
  auto warn = [this](const char* what) {
    eng::warnOnce(eng::str("dorfecha:", gameObject().serial(), ":", what),
                  eng::str("dorfecha on '", gameObject().name, "': missing ", what));
  };
  if (!cutscene) return warn("its intro scene (cutscene); the arena stays open");
  loop = true;
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  else warn("the game controller");
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  const eng::Quat rotation = transform().rotation();
  if (sprite) eng::instantiate(sprite, eng::Vec3{0, 0, 0}, rotation);
  else warn("sprite");
  cutscene->setEnabled(true);
  if (portaFire) {
    eng::GameObject* door = eng::instantiate(portaFire, doorPosition, rotation);
    if (door && _GameController) _GameController->ObjetosTemporarios.push_back(door);
  } else {
    warn("portaFire (the arena stays open)");
  }
  if (::PlayerController* p = PlayerController.get()) {
    p->dashTime = 0;
    if (p->fxdash) p->fxdash->setActive(false);
  }
}
