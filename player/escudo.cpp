#include "player/escudo.h"

#include "core/_GameController.h"
#include "enemies/DanoSimples.h"
#include "player/PlayerController.h"
#include "player/repararShield.h"

namespace {
constexpr int kEnemyAttackLayer = 17;
constexpr double kFlashTime = 0.1;
constexpr float kSparkLife = 1.0f;

// `QuemSou` of the attack's damage hitbox, on its root or below; empty without one.
std::string kindOf(const eng::GameObject& root) {
  const auto* hitbox = root.getComponentInChildren<DanoSimples>();
  return hitbox ? hitbox->QuemSou : std::string();
}
}  // namespace

ENG_REFLECT(escudo) {
  r.field("colorFlash", &escudo::colorFlash);
  r.field("hitFX", &escudo::hitFX);
  r.field("Obj", &escudo::Obj);
  r.field("material", &escudo::material);
  r.field("repararShield", &escudo::repararShield);
  r.method("escudoefeito", &escudo::escudoefeito);
}

void escudo::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
}

void escudo::onEnable() {
  if (colorFlash) colorFlash->setEnabled(false);
  if (auto* sprite = gameObject().getComponent<eng::render::SpriteRenderer>()) sprite->material = material;
}

void escudo::onTriggerEnter2D(eng::Collider2D& other) {
  if (other.gameObject().layer() != kEnemyAttackLayer) return;
  // A contact may come before the first start of a shield switched on in this step.
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!_GameController) _GameController = ::_GameController::instance;
  ::_GameController* gc = _GameController.get();
  ::PlayerController* p = PlayerController.get();
  if (!gc || !p) {
    eng::warnOnce(eng::str("escudo:", gameObject().serial()),
                  eng::str("escudo on '", gameObject().name, "': no player or game controller; nothing is blocked"));
    return;
  }
  if (gc->HpMin <= 0 || p->empurra) return;

  eng::logDebug("defendeu com ", other.gameObject().name);
  Obj = other.gameObject().root();
  if (!p->escudo || !Obj) return;

  const float px = p->transform().position().x;
  const float ox = Obj->transform().position().x;
  const bool inFront = p->mirror ? px > ox : px < ox;
  if (!inFront) return;
  checaObj();
}

// The point goes before the kind is read: an attack of no known kind still costs one.
void escudo::checaObj() {
  ::_GameController& gc = *_GameController;
  if (gc.shieldPontoMin > 1) {
    gc.shieldPontoMin -= 1;
    gc.shieldbar();
    react();
  } else if (gc.shieldPontoMin == 1) {
    gc.shieldPontoMin = 0;
    gc.shieldbar();
    gc.startRoutine("shieldfx");
    react();
    if (repararShield) repararShield->ativo = true;  // the broken shield can be repaired
  }
}

void escudo::react() {
  if (!Obj) return;
  const std::string kind = kindOf(*Obj);
  ::PlayerController& p = *PlayerController;
  if (kind == "espada" || kind == "corpo") {
    p.invencivelAtivo = true;
    if (p.playeranimation) p.playeranimation->setTrigger("empurrado");
    spark();
  } else if (kind == "flecha") {
    // Off at once: removal waits for the end of the frame, and a later physics step of
    // this frame would let it hurt the player behind the shield.
    eng::GameObject* projectile = Obj.get();
    const std::string name = projectile->name;
    projectile->setActive(false);
    eng::destroy(projectile);
    startRoutine("escudoefeito");
    spark();
    eng::logDebug("defendeu projetil ", name);
  }
}

void escudo::spark() {
  if (!hitFX) return;
  if (eng::GameObject* fx = eng::instantiate(hitFX, transform().position(), PlayerController->transform().rotation()))
    eng::destroy(fx, kSparkLife);
}

eng::Routine escudo::escudoefeito() {
  if (colorFlash) colorFlash->setEnabled(true);
  co_await eng::wait(kFlashTime);
  if (colorFlash) colorFlash->setEnabled(false);
}
