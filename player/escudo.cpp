#include "player/escudo.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"

namespace {
constexpr int kEnemyAttackLayer = 17;
constexpr double kFlashTime = 0.1;
constexpr float kSparkLife = 1.0f;
constexpr const char* kHitboxType = "DanoSimples";

// `QuemSou` of the first damage hitbox on the object or below it (active ones), or none.
const eng::Component* hitboxOf(const eng::GameObject& go) {
  if (!go.activeInHierarchy()) return nullptr;
  if (const eng::Component* c = go.getComponent(kHitboxType)) return c;
  for (const eng::GameObject* ch : go.children())
    if (const eng::Component* c = hitboxOf(*ch)) return c;
  return nullptr;
}

std::string kindOf(const eng::GameObject& go) {
  const eng::Component* c = hitboxOf(go);
  if (!c) return {};
  const eng::FieldInfo* f = c->type().findField("QuemSou");
  if (!f) return {};
  const eng::Json v = f->write(*c);
  return v.is_string() ? v.get<std::string>() : std::string();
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
    repairPossible();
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

void escudo::repairPossible() {
  eng::Behaviour* point = repararShield.get();
  if (!point) return;  // linked once the shield repair exists
  const eng::FieldInfo* f = point->type().findField("ativo");
  eng::LoadContext ctx;
  const std::string err = f ? f->read(*point, eng::Json(true), ctx) : std::string("no field 'ativo'");
  if (!err.empty())
    eng::warnOnce(eng::str("escudo:ativo:", gameObject().serial()),
                  eng::str("escudo on '", gameObject().name, "': the shield-repair point takes no 'ativo' (", err, ")"));
}

eng::Routine escudo::escudoefeito() {
  if (colorFlash) colorFlash->setEnabled(true);
  co_await eng::wait(kFlashTime);
  if (colorFlash) colorFlash->setEnabled(false);
}
