/*
 * Moves the boss along a set of hook points while a timed routine stages the scene around it.
 * onEnable resolves the references, puts the game in CUTSCENE and starts sobe, which fills destino
 * and animation before anything reads them. From then on sobe and fixedUpdate share turno: the
 * routine only chooses the target, and the physics step does the moving. Stages change on sobe's
 * clock, not on arrival, so a missing point cannot stall the ride. The boss's brain, collider and
 * body are changed at the start and put back in stages before the object switches itself off.
 */
#include "enemies/chefe1/chefe1Up.h"

#include "core/_GameController.h"
#include "enemies/BossFight.h"
#include "enemies/chefe1/chefe1.h"
#include "engine/scene/prefab.h"
#include "player/PlayerController.h"

namespace {

constexpr const char* kHookPoints[] = {"gancho_position_tras", "gancho_position_frente", "gancho_position_frente2",
                                       "life_position", "life_position2"};
constexpr size_t kPoints = 5;
constexpr size_t kAnimators = 3;
constexpr size_t kSlots = 4;
constexpr int kLifePoint = 3;
constexpr int kLifePoint2 = 4;
constexpr const char* kGate = "portao_chefe1 (sala2)";
constexpr float kPull = 0.05f;  // of the way left, per physics step
constexpr double kUp = 0.7;
constexpr double kAcross = 0.3;
constexpr double kDodge = 0.2;
constexpr double kDown = 0.2;
constexpr double kLanding = 0.5;
constexpr float kPickupLife = 20;
const eng::Vec2 kDodgePush{-200, 0};

}  // namespace

ENG_REFLECT(chefe1Up) {
  r.field("_GameController", &chefe1Up::_GameController);
  r.field("Objeto", &chefe1Up::Objeto);
  r.field("destino", &chefe1Up::destino);
  r.field("animation", &chefe1Up::animation);
  r.field("turno", &chefe1Up::turno);
  r.field("objRB", &chefe1Up::objRB);
  r.field("obj", &chefe1Up::obj);
  r.field("PlayerController", &chefe1Up::PlayerController);
  r.method("sobe", &chefe1Up::sobe);
}

void chefe1Up::onEnable() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  // Objeto has to be settled first, because the next line takes the body from it. References
  // already set in the scene data are kept.
  if (!Objeto && gameObject().parent()) Objeto = &gameObject().parent()->transform();
  if (!objRB && Objeto) objRB = Objeto->gameObject().getComponent<eng::Rigidbody2D>();
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  startRoutine("sobe");
}

void chefe1Up::fixedUpdate() {
  // A negative turno is refused before the cast, which would otherwise turn it into a huge index.
  // An empty destino or a point that was not found leaves the boss where it is.
  if (!Objeto || turno < 0 || static_cast<size_t>(turno) >= destino.size() || !destino[static_cast<size_t>(turno)])
    return;
  const eng::Vec3 at = Objeto->position();
  const eng::Vec3 to = destino[static_cast<size_t>(turno)]->position();
  // The step shrinks with the distance: with the boss at x 0 and the point at x 10, it moves to
  // 0.5, then to 0.975. The boss nears the point without landing exactly on it, and a new turno
  // bends the path smoothly from wherever it is.
  Objeto->setPosition(at + (to - at) * kPull);
}

eng::Routine chefe1Up::sobe() {
  BossFight::phase("chefe1", "sobe");
  // The list grows to five entries but is never cut, so a longer scene list keeps its tail. The
  // pickup loop further down relies on this when it indexes destino without a bounds check.
  destino.resize(std::max(destino.size(), kPoints));
  for (size_t i = 0; i < kPoints; ++i) {
    eng::GameObject* point = eng::rt().find(kHookPoints[i]);
    if (!point) eng::warnOnce(eng::str("chefe1Up.point:", i), eng::str("chefe1Up: no hook point '", kHookPoints[i], "'"));
    // A missing point is stored as null, replacing whatever the entry held, and both fixedUpdate
    // and the pickup loop skip null entries.
    destino[i] = point ? &point->transform() : nullptr;
  }
  animation.resize(std::max(animation.size(), kAnimators));
  animation[0] = gameObject().parent() ? gameObject().parent()->getComponent<eng::Animator>() : nullptr;
  eng::GameObject* player = eng::rt().find("player");
  animation[1] = player ? player->getComponent<eng::Animator>() : nullptr;
  eng::GameObject* gate = eng::rt().find(kGate);
  animation[2] = gate ? gate->getComponent<eng::Animator>() : nullptr;
  if (!gate) eng::warnOnce("chefe1Up.gate", eng::str("chefe1Up: no gate '", kGate, "' to close"));
  if (obj.size() < kSlots)
    eng::warnOnce("chefe1Up.obj", eng::str("chefe1Up: obj has ", obj.size(), " of its ", kSlots, " entries"));

  if (eng::GameObject* o = slot(1)) o->setActive(false);
  if (eng::Animator* a = animatorAt(2)) a->play("chefe1_portao_fecha");
  // From here until the matching calls below, the chefe1 component and the capsule are off, so the
  // boss's own behaviour does not run during the ride.
  setBossBrain(false);
  setBossCollider(false);
  // A kinematic body is not driven by gravity or forces, which would otherwise work against the
  // positions fixedUpdate sets.
  if (objRB) objRB->setKinematic(true);
  if (eng::Animator* a = animatorAt(0)) a->play("chefe1_up");
  turno = 0;
  co_await eng::wait(kUp);

  turno = 1;
  co_await eng::wait(kAcross);

  if (eng::Animator* a = animatorAt(1)) a->play("esquiva");
  // The push is along negative x whichever way the player faces. It goes to the player's body
  // directly, as the game is still in CUTSCENE.
  if (PlayerController && PlayerController->playerRb) PlayerController->playerRb->addForce(kDodgePush);
  co_await eng::wait(kDodge);

  if (eng::Animator* a = animatorAt(0)) a->play("chefe1_down");
  if (eng::GameObject* o = slot(0)) o->setActive(false);
  // The body obeys physics again for the drop, while fixedUpdate goes on pulling it toward point 2
  // until the object is switched off. The collider returns in the same step, before the boss comes
  // down.
  if (objRB) objRB->setKinematic(false);
  setBossCollider(true);
  turno = 2;
  co_await eng::wait(kDown);

  if (eng::Animator* a = animatorAt(0)) a->play("chefe1_down2");
  co_await eng::wait(kLanding);

  const eng::Quat rotation = transform().rotation();
  // Each pair joins a template in obj with a point in destino: obj[2] goes to destino[3] and
  // obj[3] to destino[4]. If either half is missing, only that pickup is skipped.
  for (auto [templ, point] : {std::pair{2, kLifePoint}, std::pair{3, kLifePoint2}}) {
    eng::GameObject* pickup = slot(templ);
    eng::Transform* at = destino[static_cast<size_t>(point)].get();
    if (!pickup || !at) continue;
    if (eng::GameObject* copy = eng::instantiate(*pickup, at->position(), rotation)) {
      // The copy is switched on explicitly, so the template itself may stay inactive in the scene.
      copy->setActive(true);
      eng::destroy(copy, kPickupLife);
    }
  }
  setBossBrain(true);
  if (eng::Animator* a = animatorAt(0)) a->play("chefe1_idle");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  // The object to bring back is fetched before the switch-off and activated after it, so it
  // returns once the intermission is already off. No wait follows, so these last lines run in one
  // go.
  eng::GameObject* back = slot(1);
  gameObject().setActive(false);
  if (back) back->setActive(true);
}

eng::Animator* chefe1Up::animatorAt(int index) {
  // A negative index becomes a very large size_t, so the single comparison rejects it along with
  // indices past the end. slot relies on the same conversion.
  const size_t i = static_cast<size_t>(index);
  return i < animation.size() ? animation[i].get() : nullptr;
}

eng::GameObject* chefe1Up::slot(int index) {
  const size_t i = static_cast<size_t>(index);
  return i < obj.size() ? obj[i].get() : nullptr;
}

void chefe1Up::setBossCollider(bool on) {
  if (!Objeto) return;
  if (auto* capsule = Objeto->gameObject().getComponent<eng::CapsuleCollider2D>()) capsule->setEnabled(on);
  else eng::warnOnce("chefe1Up.capsule", "chefe1Up: the boss has no capsule collider");
}

void chefe1Up::setBossBrain(bool on) {
  if (!Objeto) return;
  if (auto* boss = Objeto->gameObject().getComponent<chefe1>()) boss->setEnabled(on);
}
