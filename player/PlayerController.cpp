/*
 * Turns input, ground and ray probes and the shared game state into body motion and animator
 * parameters. Input callbacks store the movement vector or act at once on a jump. Each frame,
 * update probes the ground, runs the interaction ray, derives h and v and feeds the animator; the
 * physics step then turns h into horizontal speed and adds dash, push and knockback as direct
 * translations. start has to run first, since it finds the components and registers the callbacks.
 * Setting `stop` suspends update and, apart from the death countdown, the physics step.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/input/input_system.h"
#include "engine/log/drop_errors.h"
#include "engine/platform/platform.h"
#include "player/stopdash.h"
#include "world/effects/aura.h"

namespace {
// Radius of the circle update tests against wathIsGround, centred on groundProbePoint.
constexpr float kGroundProbeRadius = 0.06f;
constexpr float kInteractionRayLength = 0.25f;
constexpr float kKickRayLength = 0.25f;
// Pause handed to eng::wait before mapwait looks at v and the faced object.
constexpr double kMapWait = 0.005;
// Depth planes of every room; compared as the single-precision values positions hold.
constexpr float kBackPlaneZ = -1.1f;
// mapwait tests a position's z against these planes with exact equality, so they have to stay
// floats: a double -13.1 would not equal the float nearest to -13.1.
constexpr float kFrontPlaneZ = -13.1f;
constexpr float kDualJumpPuffLife = 1.0f;
// With no horizontal input, update resets idAnimation to 0 only up to this value, so a 7 set
// elsewhere survives standing still in free play. Running still overwrites it with 1.
constexpr int kMaxAnimationIdOfMovement = 6;

// Nearest integer, ties to the even one; never a negative zero.
float roundHalfEven(float a) { return std::nearbyint(a) + 0.0f; }
}  // namespace

// Shared through the class, not the instance: start fills `instance` and `x`, and flip keeps `x`
// equal to the avatar's current horizontal scale.
eng::Ref<PlayerController> PlayerController::instance;
float PlayerController::x = 1;
int PlayerController::hitbalao = 0;
float PlayerController::invenciveltemp = 0;

// Statics outlive the object, so these values have to match the definitions above. A new static
// that holds per-run state needs a line here too.
static const eng::StaticReset resetPlayerStatics([] {
  PlayerController::instance.reset();
  PlayerController::x = 1;
  PlayerController::hitbalao = 0;
  PlayerController::invenciveltemp = 0;
});

// The strings are the names by which data and by-name calls reach these members, such as
// startRoutine("mapwait") in Interagir. Renaming a member is harmless as long as its string stays
// the same; changing the string breaks whoever uses it.
ENG_REFLECT(PlayerController) {
  r.field("auraJump", &PlayerController::auraJump);
  // motion
  r.field("speed", &PlayerController::speed);
  r.field("boxspeed", &PlayerController::boxspeed);
  r.field("speedAgua", &PlayerController::speedAgua);
  r.field("jumpFoce", &PlayerController::jumpFoce);
  r.field("mirror", &PlayerController::mirror);
  r.field("groundCheck", &PlayerController::groundCheck);
  r.field("wathIsGround", &PlayerController::wathIsGround);
  r.field("dualjumpObj", &PlayerController::dualjumpObj);
  r.field("dualjumpPosition", &PlayerController::dualjumpPosition);
  r.field("stop", &PlayerController::stop);
  r.field("noflip", &PlayerController::noflip);
  r.field("idAnimation", &PlayerController::idAnimation);
  r.field("posedecombate", &PlayerController::posedecombate);
  r.field("userDirection", &PlayerController::userDirection);
  // interaction and carrying
  r.field("vision", &PlayerController::vision);
  r.field("rayDir", &PlayerController::rayDir);
  r.field("interacao", &PlayerController::interacao);
  r.field("balao", &PlayerController::balao);
  r.field("Balloon", &PlayerController::Balloon);
  r.field("posicaoDaCaixa", &PlayerController::posicaoDaCaixa);
  // combat
  r.field("attacking", &PlayerController::attacking);
  r.field("comboMaximo", &PlayerController::comboMaximo);
  r.field("finalhit", &PlayerController::finalhit);
  r.field("BalaoPosition", &PlayerController::BalaoPosition);
  r.field("dashforce", &PlayerController::dashforce);
  r.field("dashTimeTotal", &PlayerController::dashTimeTotal);
  r.field("fxdash", &PlayerController::fxdash);
  r.field("raioFX", &PlayerController::raioFX);
  r.field("kickdowncolision", &PlayerController::kickdowncolision);
  r.field("kickdownIcon", &PlayerController::kickdownIcon);
  r.field("fxespada", &PlayerController::fxespada);
  // hurt
  r.field("tempoInvencivel", &PlayerController::tempoInvencivel);
  r.field("cores", &PlayerController::cores);
  r.field("PiscaNasCores", &PlayerController::PiscaNasCores);
  r.field("colorFlashEffects", &PlayerController::colorFlashEffects);
  r.field("effectDamage", &PlayerController::effectDamage);
  r.field("effectPosition", &PlayerController::effectPosition);
  r.field("coins", &PlayerController::coins);
  r.field("knockTime", &PlayerController::knockTime);
  // skills
  r.field("Bumerangue", &PlayerController::Bumerangue);
  r.field("petArco", &PlayerController::petArco);
  r.field("trampolimObj", &PlayerController::trampolimObj);
  r.field("trampolimPresente", &PlayerController::trampolimPresente);
  r.field("bombaObj", &PlayerController::bombaObj);
  // look and sound
  r.field("materialAtual", &PlayerController::materialAtual);
  r.field("levelupObj2", &PlayerController::levelupObj2);
  r.field("sombraObj", &PlayerController::sombraObj);
  r.field("capaceteColisao", &PlayerController::capaceteColisao);
  r.field("fxheat", &PlayerController::fxheat);
  r.field("fxmana", &PlayerController::fxmana);
  r.field("fxPickup", &PlayerController::fxPickup);
  r.field("sFX", &PlayerController::sFX);
  r.field("sFX2", &PlayerController::sFX2);
  r.field("audioEspada", &PlayerController::audioEspada);
  r.field("audioEspada2", &PlayerController::audioEspada2);
  r.field("audiodamage", &PlayerController::audiodamage);
  r.field("audioCritico", &PlayerController::audioCritico);
  r.field("audioDash", &PlayerController::audioDash);
  r.field("FxHitEspada", &PlayerController::FxHitEspada);
  r.field("FxHitSoco1", &PlayerController::FxHitSoco1);
  r.field("FxHitSoco2", &PlayerController::FxHitSoco2);
  // for the skins, skills and death sequence
  r.field("reSkin", &PlayerController::reSkin);
  r.field("touch", &PlayerController::touch);
  r.field("materiais", &PlayerController::materiais);
  r.field("comLuz", &PlayerController::comLuz);
  r.field("semLuz", &PlayerController::semLuz);
  r.field("playerAura", &PlayerController::playerAura);
  r.field("levelupObj", &PlayerController::levelupObj);
  r.field("mira", &PlayerController::mira);
  r.field("miratemp", &PlayerController::miratemp);
  r.field("audioDeath", &PlayerController::audioDeath);

  // moves, bound to on-screen buttons
  r.method("pulaesquiva", &PlayerController::pulaesquiva);
  r.method("pula", &PlayerController::pula);
  r.method("esquiva", &PlayerController::esquiva);
  r.method("flip", &PlayerController::flip);
  // combat entry points and the operations animation frames call
  r.method("ataca", &PlayerController::ataca);
  r.method("AttTouch", &PlayerController::AttTouch);
  r.method("dashMobile", &PlayerController::dashMobile);
  r.method("chuta", &PlayerController::chuta);
  r.method("agarrao", &PlayerController::agarrao);
  r.method("attStard", &PlayerController::attStard);
  r.method("addcombo", &PlayerController::addcombo);
  r.method("attEnd", &PlayerController::attEnd);
  r.method("resetAtt", &PlayerController::resetAtt);
  r.method("finalhitON", &PlayerController::finalhitON);
  r.method("finalhitOff", &PlayerController::finalhitOff);
  r.method("minijump", &PlayerController::minijump);
  r.method("superdash", &PlayerController::superdash);
  r.method("dashStart", &PlayerController::dashStart);
  r.method("dashEnd", &PlayerController::dashEnd);
  r.method("atira", &PlayerController::atira);
  r.method("boxspeedON", &PlayerController::boxspeedON);
  r.method("boxspeedOff", &PlayerController::boxspeedOff);
  r.method("somespada", &PlayerController::somespada);
  r.method("somespada2", &PlayerController::somespada2);
  r.method("somcritico", &PlayerController::somcritico);
  r.method("somdamage", &PlayerController::somdamage);
  r.method("knockOn", &PlayerController::knockOn);
  r.method("knockEnd", &PlayerController::knockEnd);
  r.method("inBomba", &PlayerController::inBomba);
  // routines
  r.method("mapwait", &PlayerController::mapwait);
  r.method("delaydashpress", &PlayerController::delaydashpress);
  r.method("tronco", &PlayerController::tronco);
  r.method("invencivel", &PlayerController::invencivel);
  r.method("levanta", &PlayerController::levanta);
  r.method("empurrado", &PlayerController::empurrado);
  r.method("heath", &PlayerController::heath);
  r.method("manaadd", &PlayerController::manaadd);
  r.method("bumerangue", &PlayerController::bumerangue);
  r.method("bat", &PlayerController::bat);
  r.method("pig", &PlayerController::pig);
  r.method("trampolim2", &PlayerController::trampolim2);
  r.method("bomba", &PlayerController::bomba);
}

// ---- creation and start-up ----

void PlayerController::awake() { eng::InputSystem::get().enableMultiTouch(); }

// Gathers the links the other methods use. Most lookups are optional: a missing one is reported
// and later code tests the reference before using it.
void PlayerController::start() {
  instance = this;
  inputActions = eng::InputActionAsset::load("InputController");
  sRender = gameObject().getComponent<eng::render::SpriteRenderer>();
  if (!sRender) warnMissing("its sprite renderer");
  applyMaterial();

  // The :: prefix is needed because the member has the same name as its type and would hide it
  // inside the class.
  Hud = eng::rt().findObjectOfType<::Hud>();
  if (!Hud) warnMissing("the heart bar (Hud)");
  stopdash = gameObject().getComponentInChildren<::stopdash>(true);
  // A reference already supplied by the scene wins; the children are searched only when it is
  // empty.
  if (!auraJump) auraJump = gameObject().getComponentInChildren<::auraJump>(true);
  // Has to be set before the first turn, because flip gives the balloon the old x before it
  // computes the new one.
  x = transform().localScale().x;
  if (sRender && !PiscaNasCores.empty()) sRender->color = PiscaNasCores[0];

  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) warnMissing("the game controller");
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!AudioController) warnMissing("the audio controller");
  playeranimation = gameObject().getComponent<eng::Animator>();
  if (!playeranimation) warnMissing("its animator");
  playerRb = gameObject().getComponent<eng::Rigidbody2D>();
  if (!playerRb) warnMissing("its 2D body");
  if (!balao) warnMissing("balao (the hint balloon)");

  // Gives the game controller the sprite for its weapon effect, when both exist.
  if (::_GameController* g = gc(); g && fxespada) g->novoEfeitoDaArma = fxespada;

  const bool handheld = eng::Platform::isHandheld();
  if (::_GameController* g = gc(); g && g->paneltouch) g->paneltouch->setActive(handheld);
  eng::logDebug(handheld ? "touch mode" : "no touch mode");

  wireInput();
}

// Looks up four named actions and enables those found. A missing action leaves a null pointer and
// a warning, and its handlers are simply not registered, so the other controls keep working.
void PlayerController::wireInput() {
  auto find = [this](const char* name) {
    eng::InputAction* a = inputActions ? inputActions->findAction(name) : nullptr;
    if (a) a->enable();
    else warnMissing(eng::str("the input action '", name, "'").c_str());
    return a;
  };
  jumpAction = find("pular");
  attackAction = find("atacar");
  movmentAction = find("movimento");
  agarraoAction = find("agarrao");

  using Ctx = eng::InputCallbackContext;
  if (jumpAction) {
    jumpAction->onPerformed(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.pular", [&] { OnJumpPerformed(c); }); });
    jumpAction->onCancelled(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.pular", [&] { OnJumpCanceled(c); }); });
  }
  if (attackAction) {
    attackAction->onPerformed(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.atacar", [&] { OnAttackPerformed(c); }); });
    attackAction->onCancelled(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.atacar", [&] { OnAttackCanceled(c); }); });
  }
  if (movmentAction) {
    movmentAction->onPerformed(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.movimento", [&] { OnMovementPerformed(c); }); });
    movmentAction->onCancelled(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.movimento", [&] { OnMovementCanceled(c); }); });
  }
  // Only the press of this action matters here, so there is no cancel handler, unlike the other
  // three.
  if (agarraoAction)
    agarraoAction->onPerformed(this, [this](const Ctx& c) { eng::dropErrors("PlayerController.agarrao", [&] { OnAgarraoPerformed(c); }); });
}

// ---- frame step ----

void PlayerController::update() {
  // Leaves h, v and the animator parameters as they were; whoever sets `stop` has to clear it
  // again.
  if (stop) return;

  // The jump, roll, shield and slope code all read this stored result, so it is refreshed before
  // anything else in the frame.
  ground = eng::Physics2D::overlapCircle(groundProbePoint(), kGroundProbeRadius, wathIsGround) != nullptr;
  if (eng::Animator* a = anim(); a && playerRb) a->setFloat("velocity", playerRb->velocity().y);

  // Interagir runs before readInput, so the v it tests is the one from the previous frame.
  // shieldStance comes last because it needs the fresh h and v.
  if (gameplay()) {
    Interagir();
    readInput();
    shieldStance();
  }

  // Turns when the input points against the facing side. Attacks, the final hit and noflip lock
  // the facing, and h = 0 keeps the last one.
  if (((h < 0 && facingRight()) || (h > 0 && !facingRight())) && !attacking && !finalhit && !noflip) flip();

  // Sent before idAnimation is recomputed below, so the 2 that flip has just set reaches the
  // animator for one frame before running puts it back to 1.
  if (eng::Animator* a = anim()) {
    a->setBool("grounded", ground);
    a->setInteger("idAnimation", idAnimation);
    a->setBool("atacando", attacking);
    a->setFloat("posedecombate", posedecombate);
  }

  // During the final hit the running value is withheld, so idAnimation stays as it was.
  if (h != 0) {
    if (!finalhit) idAnimation = 1;
  } else if (idAnimation <= kMaxAnimationIdOfMovement) {
    idAnimation = 0;
  }

  // Outside free play the horizontal motion and the movement pose are cleared, even an idAnimation
  // above 6. Vertical speed is left alone, so an avatar in the air still falls. The animator sees
  // the cleared pose on the next frame.
  if (!gameplay()) {
    h = 0;
    idAnimation = 0;
    if (playerRb) playerRb->setVelocityX(0);
  }
}

void PlayerController::readInput() {
  // h and v keep their last values during an attack; naoanda clears h if the attack is on the
  // ground.
  if (attacking) return;
  ::_GameController* g = gc();
  const float hp = g ? g->Hpad : 0;
  const float vp = g ? g->Vpad : 0;
  // The pad is preferred per axis, with 0 meaning no pad input. Hpad = -1 beats a movement x of 1,
  // while Hpad = 0 lets that 1 through, so h can come from one source and v from the other.
  h = hp != 0 ? hp : movementInput.x;
  v = vp != 0 ? vp : movementInput.y;
}

void PlayerController::shieldStance() {
  ::_GameController* g = gc();
  // Standing still on the ground with up held, the shield equipped, at least 1 shield point left,
  // and neither grabbing, carrying nor being knocked back. As soon as one of these fails, the
  // branch below lowers the shield.
  const bool raise = v > 0 && h == 0 && ground && !attacking && g && g->EscudoEqupedo && !grabActive &&
                     !slotEquipado && !knockAtivo && g->shieldPontoMin >= 1;
  if (raise) {
    escudo = true;
    if (eng::Animator* a = anim()) a->setBool("escudo", true);
    h = 0;
  } else if (escudo) {
    escudo = false;
    if (eng::Animator* a = anim()) a->setBool("escudo", false);
  }
}

// A dash or a knockback belongs to the clip that started it: a clip left by any road
// before its closing frame (a jump out of a roll, a hurt, a scene's "idle") closes it,
// so the avatar never slides on by itself.
void PlayerController::lateUpdate() {
  eng::Animator* a = anim();
  if (!a) return;
  // An empty state name means the starting clip is unknown, so the move is not closed here and has
  // to end by its own call.
  if (dashactive && !dashState_.empty() && !a->isCurrentState(dashState_)) dashEnd();
  if (knockAtivo && !knockState_.empty() && !a->isCurrentState(knockState_)) knockEnd();
}

// ---- physics step ----

void PlayerController::fixedUpdate() {
  const float dt = eng::Time::deltaTime;
  // Counts down even while `stop` is set. The last step may pass below zero: 0.01 left with a 0.02
  // step sends -0.01 to the animator, and then the counting ends.
  if (timedeath > 0) {
    timedeath -= dt;
    if (eng::Animator* a = anim()) a->setFloat("timedeath", timedeath);
  }
  if (stop) return;

  // Both calls come before the speed is set: the first chooses the body's constraints and the
  // second may clear h.
  NormalizeSlope();
  naoanda();

  if (playerRb) {
    eng::Animator* a = anim();
    const bool down = a && a->isCurrentState("death1");
    // Carrying a box and wading add up: with h = 1, speed 3, boxspeed 0.5 and speedAgua 0.8 the
    // avatar moves at 1.7. In the "death1" state input has no effect.
    playerRb->setVelocityX(down ? 0 : h * (speed - boxspeed - speedAgua));
    // Overrides the line above on both axes, so no leftover speed moves an avatar that stands
    // idle.
    if (a && a->isCurrentState("idle") && ground) playerRb->setVelocity({0, 0});
  }

  Interagirkick();

  if (dashactive) {
    // The wall is tested before the move, so the step that finds one ends the dash without going
    // further.
    if (stopdash && stopdash->parede) {
      dashEnd();
    } else {
      // With the default direction (1, 0, 0), dashforce 0.5 and a 0.02 step this is 0.01 units,
      // reversed when `mirror` is set. Dash, push and knockback are separate tests, so their
      // movements add up if several are active.
      const eng::Vec3 step = userDirection * (dashforce * dt);
      transform().translate(mirror ? -step : step, true);
    }
  }
  if (empurra) {
    const eng::Vec3 step = userDirection * dt;
    // Pushes backwards relative to the facing: an avatar with x = 1 moves against userDirection,
    // one with x = -1 moves along it.
    transform().translate(x > 0.5f ? -step : step, true);
  }
  if (knockAtivo) {
    const eng::Vec3 step = userDirection * dt;
    // Moves away from the enemy's stored x: at 5 with the enemy at 4 the avatar goes right, at 3
    // it goes left. Equal positions count as right.
    transform().translate(transform().position().x >= XDoInimigo ? step : -step, true);
  }
}

void PlayerController::NormalizeSlope() {
  if (!playerRb) return;
  using C = eng::RigidbodyConstraints2D;
  // Touching the ground gives the air jump back. With no horizontal input the x position is frozen
  // too, which keeps the body from sliding down a slope. This reads h before naoanda clears it, so
  // an attack begun while running freezes the body one step later.
  if (ground) {
    dualJump = true;
    if (eng::Animator* a = anim()) a->setFloat("dualjump", 0);
    playerRb->setConstraints(h == 0 ? C::FreezePositionX | C::FreezeRotation : C::FreezeRotation);
  } else {
    playerRb->setConstraints(C::FreezeRotation);
  }
}

void PlayerController::naoanda() {
  ::_GameController* g = gc();
  // An attack in the air keeps its horizontal motion; the final hit and running out of health stop
  // it in either case. Without a game controller the health test is skipped.
  if ((attacking && ground) || finalhit || (g && g->HpMin <= 0)) h = 0;
}

void PlayerController::Interagirkick() {
  ::_GameController* g = gc();
  // The ray is cast only while `peito` is set; otherwise kickdown keeps its last result, and the
  // icon follows it.
  if (g && g->peito) {
    const eng::Vec3 from = vision ? vision->position() : transform().position();
    kickdown = eng::Physics2D::raycast(from.xy(), rayDir.xy(), kKickRayLength, kickdowncolision);
  }
  if (kickdownIcon) kickdownIcon->setActive(static_cast<bool>(kickdown));
}

eng::Vec2 PlayerController::groundProbePoint() const {
  if (groundCheck) return groundCheck->position().xy();
  warnMissing("groundCheck (the ground probe point)");
  // The feet: the bottom middle of the avatar's own colliders.
  if (playerRb && !playerRb->attachedColliders().empty()) {
    // Grows one box around all the colliders. Boxes spanning x 0 to 1, y 0 to 2 and x 0.5 to 2, y
    // -0.5 to 1 merge into x 0 to 2, y -0.5 to 2, which gives the point (1, -0.5).
    eng::Bounds2D b = playerRb->attachedColliders().front()->bounds();
    for (const eng::Collider2D* c : playerRb->attachedColliders()) {
      const eng::Bounds2D o = c->bounds();
      b.min = {std::min(b.min.x, o.min.x), std::min(b.min.y, o.min.y)};
      b.max = {std::max(b.max.x, o.max.x), std::max(b.max.y, o.max.y)};
    }
    return {b.center().x, b.min.y};
  }
  // Last resort, when there is neither a probe point nor a collider to measure.
  return transform().position().xy();
}

// ---- contacts ----

void PlayerController::onTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& go = other.gameObject();
  if (!go.compareTag("coin")) return;
  go.sendMessage("interacao");
  eng::logDebug("interagiu com ", go.name);
}

// ---- interaction probe ----

void PlayerController::Interagir() {
  if (!vision) warnMissing("vision (the interaction ray's origin)");
  const eng::Vec3 from = vision ? vision->position() : transform().position();
  // Uses the 3D physics world, unlike the ground probe and the kick ray, so interactive objects
  // need 3D colliders on the `interacao` layers.
  eng::RaycastHit3D hit = eng::Physics3D::raycast(from, rayDir, kInteractionRayLength, interacao);
  if (!hit) {
    // Forgetting the object here also makes a pending mapwait do nothing once its pause is over.
    objeto.reset();
    if (balao) balao->setActive(false);
    return;
  }
  // The receiver is the object that carries the hit collider's object; a collider on a
  // root object stands for itself.
  eng::GameObject* hitObject = hit.gameObject();
  objeto = hitObject->parent() ? hitObject->parent() : hitObject;
  if (balao) balao->setActive(true);
  // Sent on each frame the ray hits, not once per approach, so receivers have to cope with
  // repeats. Boxes are left out of this automatic message.
  if (!objeto->compareTag("box")) objeto->sendMessage("interacao");
  // The message may have ended free play, for instance by starting a cutscene, so the state is
  // read again and the hint hidden.
  if (!gameplay() && balao) balao->setActive(false);
  if (v != 0 && !dashactive) startRoutine("mapwait");
}

eng::Routine PlayerController::mapwait() {
  co_await eng::wait(kMapWait);
  // The faced object can be lost during the pause, so it is tested again.
  if (objeto) {
    const float z = transform().position().z;
    // Needs exactly 1 or -1, which is why the movement input is rounded; a partial value does
    // nothing. Up is ignored on the back plane and down on the front plane, as there is no plane
    // beyond them to move to.
    if (v == 1 && z != kBackPlaneZ) {
      objeto->sendMessage("frente");
      eng::logDebug("frente");
      stopRoutine("mapwait");
      co_return;
    }
    if (v == -1 && z != kFrontPlaneZ) {
      objeto->sendMessage("tras");
      eng::logDebug("tras");
    }
  }
  stopRoutine("mapwait");
}

// ---- turning ----

bool PlayerController::facingRight() const { return transform().localScale().x > 0; }

void PlayerController::flip() {
  eng::Vec3 s = transform().localScale();
  // Gets the scale from before the turn. Starting from x = 1 the balloon receives 1 and the avatar
  // -1; the next turn gives -1 and 1, so after a turn the two have opposite signs.
  if (Balloon) Balloon->setLocalScale({x, s.y, s.z});
  mirror = !mirror;
  x = -s.x;
  s.x = x;
  transform().setLocalScale(s);
  if (levelupObj2) {
    eng::Vec3 l = levelupObj2->transform().localScale();
    levelupObj2->transform().setLocalScale({x, l.y, l.z});
  }
  idAnimation = 2;
  // A spawned petArco turns along with the avatar and is told so, so that it can adapt its own
  // state.
  if (petarcotemp) {
    eng::Vec3 p = petarcotemp->transform().localScale();
    petarcotemp->transform().setLocalScale({x, p.y, p.z});
    petarcotemp->sendMessage("mirror");
  }
}

// ---- jumping and rolling ----

void PlayerController::OnJumpPerformed(const eng::InputCallbackContext&) {
  eng::logDebug("pulando");
  pulaesquiva();
}

void PlayerController::OnJumpCanceled(const eng::InputCallbackContext&) {
  if (!playerRb) return;
  const eng::Vec2 vel = playerRb->velocity();
  // Letting go early cuts the rise, so a short press gives a lower jump: an upward speed of 6
  // becomes 3. A falling avatar is not slowed.
  if (vel.y > 0 && !finalhit && !attacking) playerRb->setVelocityY(vel.y * 0.5f);
}

// Down plus jump on the ground is a roll. If esquiva then refuses it, the press is spent and no
// jump follows.
void PlayerController::pulaesquiva() {
  if (v < 0 && ground && !attacking) esquiva();
  else pula();
}

void PlayerController::pula() {
  if (attacking || knockAtivo || !gameplay() || stop) return;
  if (ground) {
    dualJump = true;
  } else {
    ::_GameController* g = gc();
    // In the air one more jump is allowed, and only with `capa`. dualJump is also true after
    // walking off a ledge, so the air jump does not need a first jump.
    if (!dualJump || !g || !g->capa) return;
    dualJump = false;
    if (dualjumpObj) {
      const eng::Vec3 at = dualjumpPosition ? dualjumpPosition->position() : transform().position();
      eng::GameObject* root = dualjumpObj->root();
      const eng::Quat rot = root ? root->transform().rotation() : eng::Quat::identity();
      if (eng::GameObject* puff = eng::instantiate(dualjumpObj, at, rot)) eng::destroy(puff, kDualJumpPuffLife);
    }
    if (eng::Animator* a = anim()) a->setFloat("dualjump", 1);
  }
  if (eng::Animator* a = anim()) a->setTrigger("Jump");
  if (playerRb) {
    // Clearing the vertical speed first gives the air jump the same strength whether the avatar
    // was rising or falling.
    playerRb->setVelocityY(0);
    playerRb->addForce({0, jumpFoce});
  }
}

void PlayerController::esquiva() {
  // The down-plane hint refuses the roll while it shows; the balloon keeps its last
  // state when it is hidden.
  if (balao && balao->activeInHierarchy()) {
    eng::Animator* hint = balao->getComponent<eng::Animator>();
    if (hint && hint->isCurrentState("balao_mapdown")) return;
  }
  // No roll in water, where speedAgua is not 0, nor off the ground, in an attack, in a grab or
  // with a box in hand.
  if (speedAgua != 0 || !ground || attacking || grabActive || slotEquipado) return;
  ::_GameController* g = gc();
  // The roll needs `botas`, so without a game controller there is none. The trigger only starts
  // the clip; its frame calls start and end the movement.
  if (g && g->botas && !stop && gameplay())
    if (eng::Animator* a = anim()) a->setTrigger("esquiva");
}

// ---- movement input ----

void PlayerController::OnMovementPerformed(const eng::InputCallbackContext& c) {
  const eng::Vec2 raw = c.readValueVec2();
  // Makes each axis a whole number: a diagonal of (0.71, 0.71) becomes (1, 1), while 0.5 and -0.4
  // both become 0. Small stick movements are therefore ignored.
  movementInput = {roundHalfEven(raw.x), roundHalfEven(raw.y)};
}

void PlayerController::OnMovementCanceled(const eng::InputCallbackContext&) { movementInput = {0, 0}; }

// ---- helpers ----

void PlayerController::playEffect(const std::string& clip, float volumeFactor) const {
  ::AudioController::playEffect(sFX.get(), clip, ::AudioController::volumeMaximoFX * volumeFactor);
}

::_GameController* PlayerController::gc() const { return _GameController.get(); }

// Without a game controller the avatar still runs and jumps, as in free play with no
// equipment; the absence is reported once.
bool PlayerController::gameplay() const {
  ::_GameController* g = gc();
  if (!g) {
    warnMissing("the game controller");
    return true;
  }
  return g->CurrentState == GameState::GAMEPLAY;
}

eng::Animator* PlayerController::anim() const { return playeranimation.get(); }

// The avatar's own material, when the scene names one.
void PlayerController::applyMaterial() {
  // A material with neither name nor shader counts as not set, and the renderer keeps the one it
  // has.
  if (sRender && (!materialAtual.name.empty() || !materialAtual.shader.empty())) sRender->material = materialAtual;
}

void PlayerController::warnMissing(const char* what) const {
  // The key holds only the missing thing, not the object's name, so methods that run each frame
  // can call this without flooding the log.
  eng::warnOnce(eng::str("PlayerController:missing:", what),
                eng::str("PlayerController on '", gameObject().name, "': ", what,
                         " is missing; the player goes on without it"));
}
