/*
 * Runs a boss fight in two layers that share one state value: timed routines choose the state, and
 * the physics step carries it out by casting rays, steering the body and feeding the animator.
 * When a timed stage ends, the brute jumps and a life check starts the next stage by name. A knock
 * breaks this loop, and reaching the lost shell enters it again. Flags keep one-off actions from
 * firing on each step, so they must be cleared and old timers stopped before a new stage begins. A
 * second small behaviour throws the shell aside.
 */
#include "enemies/chefe1/chefe1.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/BossFight.h"
#include "enemies/enemyFx.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {

constexpr const char* kBossName = "chefe1";
constexpr const char* kArenaFrame = "sala_chefe1";
constexpr const char* kCeiling = "colisor_teto_feche1";
constexpr const char* kHookPoint = "gancho_position_frente";
constexpr const char* kCameraRig = "CamController";
constexpr const char* kWallTag = "Finish";
constexpr const char* kKnockTag = "knock";
constexpr int kPlayerAttackLayer = 9;

// Sensing.
constexpr float kGroundRadius = 0.05f;
// Used for the strike reach in ATAQUE1 and for both flight rays in PELADO, so changing it alters
// when the brute strikes and when it runs.
constexpr float kSightRay = 1.3f;
constexpr float kShellRay = 0.1f;
constexpr float kGrabRay = 0.5f;

// Speeds and forces (the forces assume the template's mass and gravity).
constexpr float kRollFactor = 2.0f;
constexpr float kChargeFactor = 2.5f;
constexpr float kGrabRunFactor = 2.0f;
constexpr float kFleeSpeed = 1.6f;
constexpr float kRollJump = 350;
constexpr float kStageJump = 200;
// A step closes a twentieth of what is left, so the lift slows near the hook: from a gap of 10 it
// moves 0.5, then 0.475, and about half the gap remains after 14 steps.
constexpr float kHookPull = 0.05f;  // of the way to the hook, per physics step

// Phase bands of the life fraction (each bound inclusive from below).
constexpr float kStage1From = 0.8f;
constexpr float kStage2From = 0.4f;
constexpr float kStage3From = 0.2f;

// Stage timings, scaled seconds.
constexpr double kStrikePhase = 10;
// Counted from the state change, so the gathering time is part of it: with kRollGathers at 3, a
// roll moves for at most about 7 of these 10 seconds, and for less if a strike was still running.
constexpr double kRollPhase = 10;
constexpr double kChargePhase = 7;
constexpr double kStageEndWait = 1;
constexpr double kFlipDelay = 0.1;
constexpr double kReattack = 1.1;
constexpr double kRollGathers = 3;
constexpr double kHopUp = 0.7;
constexpr double kHopDown = 0.2;
constexpr double kWallFlee = 1;
constexpr double kShellOff = 10;
constexpr int kHopSound = 7;

// The rock of a stage end: a whole x in [68, 71] on the drop line.
constexpr int kRockXFrom = 68;
constexpr int kRockXTo = 71;
constexpr float kRockY = -22.4f;
constexpr float kRockZ = -1;

// Hits.
constexpr float kHitEffectLife = 1;
constexpr float kPopupLife = 0.6f;
constexpr float kShellKnockDamage = 1;

// The grab finale and the hook lift.
constexpr double kGrabHold = 1;
constexpr double kGrabRun = 1;
constexpr double kShockWave = 4;
constexpr double kAuraShown = 2;
const eng::Vec3 kShockWavePoint{69.73f, -24.89f, -1.89f};
constexpr float kHookX = 69.36f;
constexpr float kFallingRocksY = -21;
constexpr float kFallingRocksZ = -1;
constexpr double kLiftStart = 2;
constexpr double kLiftHook = 0.1;
constexpr double kLiftUp = 0.4;
constexpr double kLiftRocks = 1;
constexpr double kLiftDown = 2;
constexpr float kPlayerGravity = 1.5f;
// Rumbles: low and high motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kGrabRumbleLow = 100, kRumbleHigh = 200, kGrabRumbleTime = 999;
constexpr float kLiftRumbleLow = 200, kLiftRumbleTime = 0.3f;

// Shell.
const eng::Vec2 kShellThrowRight{100, 200};  // when the player stands left of the shell
constexpr double kShellFlies = 0.5;
constexpr double kShellSettles = 1;

// Gives 1 or -1 and never 0, so multiplying a speed by it cannot lose the heading.
float sign(bool positive) { return positive ? 1.0f : -1.0f; }

}  // namespace

// The switch has no default, so a compiler can warn when a new state lacks a name; a number
// outside the enum falls through to "?".
const char* chefeStateName(ChefeState s) {
  switch (s) {
    case ChefeState::ATAQUE1: return "ATAQUE1";
    case ChefeState::ATAQUE2: return "ATAQUE2";
    case ChefeState::ATAQUE3: return "ATAQUE3";
    case ChefeState::ATAQUE4: return "ATAQUE4";
    case ChefeState::ATAQUE5: return "ATAQUE5";
    case ChefeState::STOP: return "STOP";
    case ChefeState::DEFENDE: return "DEFENDE";
    case ChefeState::PELADO: return "PELADO";
    case ChefeState::DEATH1: return "DEATH1";
  }
  return "?";
}

ENG_REFLECT(chefe1) {
  using C = chefe1;
  r.field("AudioController", &C::AudioController);
  r.field("_GameController", &C::_GameController);
  r.field("canAnimation", &C::canAnimation);
  r.field("vida", &C::vida);
  r.field("vidaMaxima", &C::vidaMaxima);
  r.field("percVida", &C::percVida);
  r.field("danotomado", &C::danotomado);
  r.field("danoTxt", &C::danoTxt);
  r.field("textPosition", &C::textPosition);
  r.field("Estado", &C::Estado);
  r.field("Velocidade", &C::Velocidade);
  r.field("ground", &C::ground);
  r.field("groundCheck", &C::groundCheck);
  r.field("visao", &C::visao);
  r.field("wathIsGround", &C::wathIsGround);
  r.field("layerPlayer", &C::layerPlayer);
  r.field("layerCasco", &C::layerCasco);
  r.field("RayVisao", &C::RayVisao);
  r.field("chegouNoHeroi", &C::chegouNoHeroi);
  r.field("agarrao", &C::agarrao);
  r.field("Rayagarrao", &C::Rayagarrao);
  r.field("RayVisao2", &C::RayVisao2);
  r.field("Raycasco", &C::Raycasco);
  r.field("chegouNoHeroi2", &C::chegouNoHeroi2);
  r.field("inimigoRB", &C::inimigoRB);
  r.field("InimigoAnimation", &C::InimigoAnimation);
  r.field("idAnimation", &C::idAnimation);
  r.field("atacou", &C::atacou);
  r.field("pulou", &C::pulou);
  r.field("roda1", &C::roda1);
  r.field("attack4", &C::attack4);
  r.field("dash", &C::dash);
  r.field("paredefoge", &C::paredefoge);
  r.field("vaParaCasco", &C::vaParaCasco);
  r.field("estagio1", &C::estagio1);
  r.field("agarraoloop", &C::agarraoloop);
  r.field("PlayerController", &C::PlayerController);
  r.field("CameraShake", &C::CameraShake);
  r.field("pedra", &C::pedra);
  r.field("casco", &C::casco);
  r.field("cascoPosition", &C::cascoPosition);
  r.field("cascoAvista", &C::cascoAvista);
  r.field("aura", &C::aura);
  r.field("ondas", &C::ondas);
  r.field("shake", &C::shake);
  r.field("FXdmage", &C::FXdmage);
  r.field("localGancho", &C::localGancho);
  r.field("sobe", &C::sobe);
  r.field("FXrochas", &C::FXrochas);
  r.field("playerPosicao", &C::playerPosicao);
  r.field("colisorTeto", &C::colisorTeto);
  r.field("hitloop", &C::hitloop);
  r.field("objUp", &C::objUp);
  r.field("cutscene", &C::cutscene);

  // Routines are started and stopped by string below, so renaming one means changing its entry
  // here, its startRoutine calls and the stop list in restart together.
  r.method("lifestart", &C::lifestart);
  r.method("vidacheck", &C::vidacheck);
  r.method("cheferestart", &C::cheferestart);
  r.method("stage", &C::stage);
  r.method("stage1", &C::stage1);
  r.method("stage2", &C::stage2);
  r.method("stage3", &C::stage3);
  r.method("stage4", &C::stage4);
  r.method("seNaoAtacando", &C::seNaoAtacando);
  r.method("roda", &C::roda);
  r.method("rodaPula", &C::rodaPula);
  r.method("pulaPula", &C::pulaPula);
  r.method("flipCheck", &C::flipCheck);
  r.method("reatacar", &C::reatacar);
  r.method("attend", &C::attend);
  r.method("delayfoge", &C::delayfoge);
  r.method("delaycasco", &C::delaycasco);
  r.method("upstage", &C::upstage);
}

ENG_REFLECT(casco) {
  r.field("cascoRB", &casco::cascoRB);
  r.field("colisor", &casco::colisor);
  r.field("PlayerController", &casco::PlayerController);
  r.method("stage1", &casco::stage1);
}

// Shifts x and y by the arena's position and leaves z alone. With the arena at (10, -5), the point
// (70, -22.4, -1) becomes (80, -27.4, -1); without an arena the point comes back unchanged.
eng::Vec3 chefe1::arenaPoint(eng::Vec3 p) {
  if (eng::GameObject* arena = eng::rt().find(kArenaFrame)) {
    const eng::Vec3 o = arena->transform().position();
    return {p.x + o.x, p.y + o.y, p.z};
  }
  return p;
}

// ---------------------------------------------------------------- life

void chefe1::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  CameraShake = gameObject().getComponent<::CameraShake>();
  // The body and the animator are looked up only when unset, so references assigned beforehand are
  // kept; the other lookups here overwrite theirs.
  if (!inimigoRB) inimigoRB = gameObject().getComponent<eng::Rigidbody2D>();
  if (!InimigoAnimation) InimigoAnimation = gameObject().getComponent<eng::Animator>();
  colisorTeto = eng::rt().find(kCeiling);
  localGancho = eng::rt().find(kHookPoint);
  canAnimation = eng::rt().find(kCameraRig);
  const std::string who = eng::str("chefe1 on '", gameObject().name, "': ");
  if (!_GameController) eng::warnOnce("chefe1.gc", who + "no game controller; no damage, no rumble, no hold");
  if (!PlayerController) eng::warnOnce("chefe1.player", who + "no player to fight");
  if (!inimigoRB) eng::warnOnce("chefe1.body", who + "no body; it cannot move");
  if (!InimigoAnimation) eng::warnOnce("chefe1.anim", who + "no animator");
  if (!CameraShake) eng::warnOnce("chefe1.shake", who + "no camera shake of its own");
  if (!colisorTeto) eng::warnOnce("chefe1.teto", who + "no arena ceiling '" + kCeiling + "'");
  if (!localGancho) eng::warnOnce("chefe1.gancho", who + "no hook point '" + kHookPoint + "'; the lift keeps the player's height");
  if (!canAnimation) eng::warnOnce("chefe1.cam", who + "no camera rig '" + kCameraRig + "'");
  report();
}

// A brute that goes takes its lying shell and its shock wave along.
void chefe1::onDestroy() {
  if (cascoPosition) eng::destroy(&cascoPosition->gameObject());
  if (ondas_) eng::destroy(ondas_.get());
}

// The order matters: the rays are read first, then the state acts on them. The animator is fed in
// between, so an idAnimation chosen by stepState reaches it one physics step later.
void chefe1::fixedUpdate() {
  sense();
  if (InimigoAnimation) {
    InimigoAnimation->setInteger("idanimation", idAnimation);
    InimigoAnimation->setBool("ground", ground);
  }
  stepState();
  // Comes after stepState so that it has the last word on horizontal speed: while the strike clip
  // plays, the brute stands still whatever the state has just written.
  if (InimigoAnimation && InimigoAnimation->isCurrentState("chefe1_att1")) setVelocityX(0);
  report();
}

// Refreshes the contact flags that stepState reads. Ray directions are set by stepState, so a turn
// takes effect in the next step's rays. Without visao the four ray flags keep their last values.
void chefe1::sense() {
  eng::PhysicsWorld& world = eng::PhysicsWorld::get();
  if (groundCheck) {
    const eng::Vec3 g = groundCheck->position();
    ground = world.overlapCircle({g.x, g.y}, kGroundRadius, wathIsGround.value) != nullptr;
  }
  if (!visao) return;
  const eng::Vec3 v = visao->position();
  const eng::Vec2 from{v.x, v.y};
  // A ray that starts inside what it looks for touches it: the brute pressed against
  // its shell (or the player) has reached it.
  auto touches = [&](eng::Vec2 dir, float length, eng::LayerMask mask) {
    return static_cast<bool>(world.raycast(from, dir, length, mask.value, eng::StartInside::Report));
  };
  chegouNoHeroi = touches(RayVisao, kSightRay, layerPlayer);
  chegouNoHeroi2 = touches(RayVisao2, kSightRay, layerPlayer);
  cascoAvista = touches(Raycasco, kShellRay, layerCasco);
  agarrao = touches(Rayagarrao, kGrabRay, layerPlayer);
}

void chefe1::stepState() {
  switch (Estado) {
    case ChefeState::ATAQUE1:
      if (chegouNoHeroi) {
        // atacou stays true from here until reatacar or a restart clears it. Meanwhile this state
        // neither walks nor strikes again, even if the player steps out of reach.
        if (!atacou) {
          atacou = true;
          trigger("attack1");
          startRoutine("flipCheck");
          if (inimigoRB) inimigoRB->setVelocity({0, 0});
        }
      } else if (!atacou) {
        const bool right = !playerOnLeft();
        face(right);
        RayVisao = {sign(right), 0};
        // Only the sign is replaced; the size carries over from earlier states. Once the brute has
        // fled at 1.6, its later walk is 1.6 and its roll 2 * 1.6 = 3.2.
        Velocidade = sign(right) * std::fabs(Velocidade);
        idAnimation = 1;
        setVelocityX(Velocidade);
      }
      break;

    case ChefeState::ATAQUE2:
    case ChefeState::ATAQUE3:
      // A strike begun in ATAQUE1 may outlast the change of state, so the roll waits for atacou to
      // clear. pulou then makes the jump and the routine start happen once per stage.
      if (!pulou && !atacou) {
        pulou = true;
        if (inimigoRB) {
          inimigoRB->setVelocity({0, 0});
          inimigoRB->addForce({0, kRollJump});
        }
        trigger("attack2");
        startRoutine(Estado == ChefeState::ATAQUE2 ? "roda" : "rodaPula");
      }
      // roda1 is raised by the routine after the gathering time. Velocidade is read afresh on each
      // step, so a wall that flips its sign turns the roll round at once.
      if (roda1) setVelocityX(kRollFactor * Velocidade);
      break;

    case ChefeState::ATAQUE4:
      // The heading is fixed once, when the charge is prepared; after that it changes only through
      // a wall rebound, so the brute does not curve after the player.
      if (!attack4 && !atacou && !pulou) {
        attack4 = true;
        trigger("attack4");
        facePlayer();
        Velocidade = sign(!playerOnLeft()) * std::fabs(Velocidade);
      }
      if (dash) {
        setVelocityX(kChargeFactor * Velocidade);
        fullShake();
      }
      break;

    case ChefeState::ATAQUE5:
      // The grab happens once: agarraoloop blocks both a second grab and further running. The
      // player's object is switched off here and comes back in upstage.
      if (agarrao && !agarraoloop) {
        agarraoloop = true;
        play("chefe1_braco");
        if (PlayerController) PlayerController->gameObject().setActive(false);
      } else if (!agarraoloop) {
        const bool right = !playerOnLeft();
        idAnimation = 1;
        face(right);
        Velocidade = sign(right) * std::fabs(Velocidade);
        Rayagarrao = {sign(right), 0};
        setVelocityX(kGrabRunFactor * Velocidade);
      }
      if (shake) fullShake();
      if (sobe && PlayerController) {
        eng::Transform& p = PlayerController->transform();
        const eng::Vec3 at = p.position();
        // The hook's height is already a world coordinate, while its x is given in the arena's
        // frame and must go through arenaPoint. Depth is kept, so the player stays on its own
        // plane.
        const float hookY = localGancho ? localGancho->transform().position().y : at.y;
        const eng::Vec3 to{arenaPoint({kHookX, 0, 0}).x, hookY, at.z};
        p.setPosition(at + (to - at) * kHookPull);
      }
      break;

    case ChefeState::PELADO:
      // Both rays are set to fixed world directions, left and right, whatever way the brute faces.
      // The branches below depend on this: the first ray means flee right, the second flee left.
      RayVisao = {-1, 0};
      RayVisao2 = {1, 0};
      // The order of these branches is a priority: going back to the shell beats fleeing, and
      // running from a wall beats running from the player. The shell ray counts only once
      // delaycasco has raised vaParaCasco, since the shell appears right at the brute.
      if (vaParaCasco && (cascoAvista || !cascoPosition)) {
        // Reached, or the shell went meanwhile: back in the shell either way.
        backInShell();
      } else if (vaParaCasco) {
        const bool right = transform().position().x < cascoPosition->position().x;
        Velocidade = sign(right) * kFleeSpeed;
        Raycasco = {sign(right), 0};
        face(right);
        idAnimation = 2;
        setVelocityX(Velocidade);
      } else if (chegouNoHeroi && !paredefoge) {
        Velocidade = kFleeSpeed;
        idAnimation = 2;
        face(true);
        // Seen on both sides at once, the player counts as being on the left, because this test
        // comes before the one for the second ray.
        setVelocityX(kFleeSpeed);
      } else if (paredefoge) {
        // Velocidade was pointed away from the wall by wallRebound. Player rays are ignored until
        // delayfoge ends, or a player near the wall would send the brute straight back into it.
        idAnimation = 2;
        setVelocityX(Velocidade);
      } else if (chegouNoHeroi2) {
        Velocidade = -kFleeSpeed;
        idAnimation = 2;
        face(false);
        setVelocityX(-kFleeSpeed);
      } else {
        idAnimation = 3;
        facePlayer();
      }
      break;

    case ChefeState::STOP:
    case ChefeState::DEFENDE:
    case ChefeState::DEATH1:
      break;
  }
}

// Leaves PELADO through the stage routine, which sets the next state. vaParaCasco must fall here,
// or the next loss of the shell would send the brute back without the ten-second wait.
void chefe1::backInShell() {
  vaParaCasco = false;
  idAnimation = 0;
  if (cascoPosition) eng::destroy(&cascoPosition->gameObject());
  cascoPosition = nullptr;
  startRoutine("stage");
}

// ---------------------------------------------------------------- phase check

void chefe1::vidacheck() {
  percVida = vida / vidaMaxima;
  // Zero divided by zero is no number, and comparisons with it are false, so without this test the
  // chain would fall through to the finale.
  if (std::isnan(percVida)) {
    eng::logWarning("chefe1 on '", gameObject().name, "': its life share is no number (", vida, " / ", vidaMaxima,
                    "); no stage starts");
    return;
  }
  if (percVida >= kStage1From) {
    cheferestart();
    startRoutine("stage1");
    eng::logDebug("case6");
  } else if (percVida >= kStage2From) {
    cheferestart();
    startRoutine("stage2");
    eng::logDebug("case4");
  } else if (percVida >= kStage3From) {
    cheferestart();
    startRoutine("stage3");
    eng::logDebug("case3");
  } else {
    // cheferestart stops only the routines on its list. This also ends the others, such as
    // flipCheck or delaycasco, which could otherwise turn the brute or change its flags during the
    // finale.
    stopAllRoutines();
    cheferestart();
    startRoutine("stage4");
    eng::logDebug("case4");
    // DEATH1 and the STOP that stage4 sets both do nothing in stepState, so the brute stands idle
    // until the grab run, whichever was written last.
    Estado = ChefeState::DEATH1;
  }
}

void chefe1::cheferestart() { restart(false); }

// The stage end of a strike under way restarts from inside `attend`, which must go on.
void chefe1::restart(bool keepAttend) {
  dash = atacou = pulou = roda1 = attack4 = false;
  for (const char* name : {"roda", "pulaPula", "rodaPula", "stage", "stage1", "stage2", "stage3", "stage4", "reatacar"})
    stopRoutine(name);
  if (!keepAttend) stopRoutine("attend");
}

// ---------------------------------------------------------------- stages

eng::Routine chefe1::stage1() {
  phase("stage1");
  Estado = ChefeState::ATAQUE1;
  co_await eng::wait(kStrikePhase);
  Estado = ChefeState::ATAQUE2;
  co_await eng::wait(kRollPhase);
  Estado = ChefeState::STOP;
  startRoutine("seNaoAtacando");
}

eng::Routine chefe1::stage2() {
  phase("stage2");
  Estado = ChefeState::ATAQUE1;
  co_await eng::wait(kStrikePhase);
  Estado = ChefeState::ATAQUE3;
  co_await eng::wait(kRollPhase);
  Estado = ChefeState::STOP;
  startRoutine("seNaoAtacando");
}

eng::Routine chefe1::stage3() {
  phase("stage3");
  Estado = ChefeState::ATAQUE1;
  co_await eng::wait(kStrikePhase);
  Estado = ChefeState::ATAQUE4;
  co_await eng::wait(kChargePhase);
  Estado = ChefeState::STOP;
  startRoutine("seNaoAtacando");
}

// Entered from backInShell: one roll without a walking phase before it, so no knock can take the
// shell off again until the next phase check has chosen a stage.
eng::Routine chefe1::stage() {
  phase("stage");
  estagio1 = true;
  Estado = ChefeState::ATAQUE2;
  co_await eng::wait(kRollPhase);
  Estado = ChefeState::STOP;
  startRoutine("seNaoAtacando");
}

void chefe1::stageJump() {
  idAnimation = 0;
  if (inimigoRB) {
    // Stopping the body first makes the jump the same height whatever speed the roll or charge
    // left behind.
    inimigoRB->setVelocity({0, 0});
    inimigoRB->addForce({0, kStageJump});
  }
  play("chefe1_jump2");
}

// Ends a stage in one of two ways. If no strike is running, it jumps, waits a second and runs the
// phase check itself; otherwise it leaves that to attend, so the check is not run twice.
eng::Routine chefe1::seNaoAtacando() {
  if (atacou) {
    // A strike is under way: its `attend` runs the phase check once it has ended.
    dropRock();
    co_return;
  }
  cheferestart();
  stageJump();
  cheferestart();
  co_await eng::wait(kStageEndWait);
  vidacheck();
  dropRock();  // also after the finale's stop-all: nothing waits in between
}

void chefe1::dropRock() {
  if (!estagio1) {
    if (pedra) {
      // The upper bound is excluded, hence the + 1: range(68, 72) yields 68, 69, 70 or 71.
      const float x = static_cast<float>(eng::Random::range(kRockXFrom, kRockXTo + 1));
      eng::instantiate(*pedra, arenaPoint({x, kRockY, kRockZ}), transform().rotation());
    } else {
      eng::warnOnce(eng::str("chefe1.pedra:", gameObject().serial()),
                    eng::str("chefe1 on '", gameObject().name, "': no rock template (pedra) to drop"));
    }
  }
  // Cleared whether or not a rock fell, so the flag set by stage spares exactly one stage end.
  estagio1 = false;
}

// ---------------------------------------------------------------- strike cycle and rolls

eng::Routine chefe1::flipCheck() {
  co_await eng::wait(kFlipDelay);
  facePlayer();
}

// Runs when the strike clip ends. It lets attend look for a stage end first; if there is none,
// atacou stays up for another 1.1 s, which is the pause between two strikes.
eng::Routine chefe1::reatacar() {
  startRoutine("attend");
  idAnimation = 0;
  co_await eng::wait(kReattack);
  atacou = false;
}

eng::Routine chefe1::attend() {
  // In any state but STOP the strike ended in the middle of a phase, and the stage routine is
  // still counting, so there is nothing to finish.
  if (Estado != ChefeState::STOP) co_return;
  restart(true);
  stageJump();
  co_await eng::wait(kStageEndWait);
  vidacheck();
}

eng::Routine chefe1::roda() {
  co_await eng::wait(kRollGathers);
  roda1 = true;
}

eng::Routine chefe1::rodaPula() {
  co_await eng::wait(kRollGathers);
  roda1 = true;
  startRoutine("pulaPula");
}

// One hop lasts 0.7 + 0.2 = 0.9 s and then starts the next by name. The chain has no end of its
// own: it runs until restart stops it, so "pulaPula" must stay on that list.
eng::Routine chefe1::pulaPula() {
  if (inimigoRB) {
    inimigoRB->setVelocity({0, 0});
    inimigoRB->addForce({0, kRollJump});
  }
  trigger("attack3");
  co_await eng::wait(kHopUp);
  fullShake();
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(kHopSound));
  play("chefe1_casco");
  co_await eng::wait(kHopDown);
  trigger("attack3");
  startRoutine("pulaPula");
}

eng::Routine chefe1::delayfoge() {
  co_await eng::wait(kWallFlee);
  paredefoge = false;
}

eng::Routine chefe1::delaycasco() {
  co_await eng::wait(kShellOff);
  vaParaCasco = true;
}

// ---------------------------------------------------------------- hits

void chefe1::onTriggerEnter2D(eng::Collider2D& other) {
  if (!enabled() || vida <= 0) return;
  const eng::GameObject& o = other.gameObject();
  const bool blow = o.layer() == kPlayerAttackLayer;
  if (blow && Estado == ChefeState::PELADO && !hitloop) {
    countedHit();
  } else if (o.compareTag(kWallTag)) {
    wallRebound(o);
  } else if (blow && !o.compareTag(kKnockTag) && Estado == ChefeState::ATAQUE1) {
    trigger("defende");
    if (PlayerController && PlayerController->playeranimation) PlayerController->playeranimation->setTrigger("empurrado");
    startRoutine("flipCheck");
  } else if (blow && o.compareTag(kKnockTag) && Estado == ChefeState::ATAQUE1 && !hitloop) {
    // Before the fight's first phase check the life share is still unset: a knock
    // meeting the brute while it walks in during its arrival neither takes the shell
    // off nor breaks, so the fight does not lose its only knock before it begins.
    if (percVida <= 0) return;
    // percVida is the share from the last phase check, not the current life. After the finale it
    // is still below 0.2 although life is full again, so a later knock can no longer take the
    // shell off.
    if (percVida >= kStage3From) knockShell(other);
    else breakLamp(other);
  }
}

void chefe1::countedHit() {
  if (PlayerController) PlayerController->comboAtivo = true;
  // Further blows are ignored until the hit clip clears this, so one swing that touches several
  // colliders costs life once.
  hitloop = true;
  trigger("hit");
  if (inimigoRB) inimigoRB->setVelocity({0, 0});
  const eng::Quat rotation = transform().rotation();
  enemyFx::spawn(FXdmage, transform().position(), rotation, kHitEffectLife, gameObject(), "FXdmage");
  ::_GameController* gc = _GameController.get();
  // Without the controller there is no damage range: the hit is shown, but no life is lost.
  if (!gc) return;
  const int damage = eng::Random::range(gc->danoMinimoStatus, gc->danoMaximoStatus);
  danotomado = static_cast<float>(damage);
  // Life may drop below zero; the next phase check then gets a negative share, which lands in the
  // finale band.
  vida -= danotomado;
  const eng::Vec3 at = textPosition ? textPosition->position() : transform().position();
  enemyFx::popup(danoTxt, at, rotation, kPopupLife, enemyFx::wholeNumber(danotomado), gameObject(), "danoTxt");
}

void chefe1::knockShell(eng::Collider2D& thrown) {
  // The state becomes PELADO within this same contact, so without the flag a blow arriving
  // together with the knock would count at once.
  hitloop = true;
  breakLamp(thrown);
  Estado = ChefeState::PELADO;
  idAnimation = 0;
  play("chefe1_hit");
  // Stops the stage that was counting. After a knock 4 s into the strike phase, its timer would
  // otherwise switch the bare brute to a roll 6 s later.
  cheferestart();
  vida -= kShellKnockDamage;
  if (casco) {
    if (eng::GameObject* shell = eng::instantiate(*casco, transform().position(), transform().rotation()))
      cascoPosition = &shell->transform();
  } else {
    eng::warnOnce(eng::str("chefe1.casco:", gameObject().serial()),
                  eng::str("chefe1 on '", gameObject().name, "': no shell template (casco) to throw off"));
  }
  startRoutine("delaycasco");
}

void chefe1::breakLamp(eng::Collider2D& thrown) {
  // The collider may belong to a child, so the message goes to the root of the thrown object.
  thrown.gameObject().root()->sendMessage("destroiluminaria", eng::SendMode::Required);
}

void chefe1::wallRebound(const eng::GameObject& wall) {
  // Walking needs no rebound, since ATAQUE1 works out its heading from the player's position on
  // each step.
  if (Estado == ChefeState::ATAQUE1) return;
  const bool wallOnRight = wall.transform().position().x > transform().position().x;
  if (Estado == ChefeState::PELADO) {
    paredefoge = true;
    // Points the heading away from the wall. For a wall at x 75 and the brute at 70, wallOnRight
    // is true, the sign is -1 and the brute runs left at 1.6.
    Velocidade = sign(!wallOnRight) * kFleeSpeed;
    face(!wallOnRight);
    startRoutine("delayfoge");
    return;
  }
  Velocidade = sign(!wallOnRight) * std::fabs(Velocidade);
  face(!wallOnRight);
  fullShake();
}

// ---------------------------------------------------------------- the grab finale

eng::Routine chefe1::stage4() {
  phase("stage4");
  ::_GameController* gc = _GameController.get();
  // With HpMin at zero or below the finale does not begin, and the brute stays idle in DEATH1.
  if (gc && gc->HpMin <= 0) co_return;
  if (gc) gc->CurrentState = GameState::CUTSCENE;
  if (PlayerController && PlayerController->balao) PlayerController->balao->setActive(false);
  Estado = ChefeState::STOP;
  co_await eng::wait(kGrabHold);

  if (::PlayerController* p = ::PlayerController::instance.get()) {
    p->escudo = false;
    if (p->playeranimation) p->playeranimation->setBool("escudo", false);
  }
  Estado = ChefeState::ATAQUE5;
  co_await eng::wait(kGrabRun);

  shake = true;
  // The instance is kept apart from the template so that upstage or onDestroy can remove exactly
  // this wave.
  if (ondas) ondas_ = eng::instantiate(*ondas, arenaPoint(kShockWavePoint), transform().rotation());
  if (gc) gc->StartVibration(kRumbleAmplitude, kGrabRumbleLow, kRumbleAmplitude, kRumbleHigh, kGrabRumbleTime);
  co_await eng::wait(kShockWave);

  if (aura) aura->setActive(true);
  co_await eng::wait(kAuraShown);

  if (cutscene) {
    cutscene->setActive(true);
  } else {
    // Without the grab scene nobody would send "upstage": the lift starts at once.
    eng::logWarning("chefe1 on '", gameObject().name, "': no grab scene (cutscene); the hook lift starts at once");
    startRoutine("upstage");
  }
}

// Lifts the player to the hook in timed steps, 5.5 s in all. The pull itself happens in stepState
// while sobe is set, which needs Estado to be ATAQUE5 still.
eng::Routine chefe1::upstage() {
  phase("upstage");
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  co_await eng::wait(kLiftStart);

  if (colisorTeto) colisorTeto->setActive(false);
  agarraoloop = true;  // a late grab ray hides the player no more
  if (::PlayerController* p = PlayerController.get()) {
    p->gameObject().setActive(true);
    // Hidden mid-blink, the player was left invincible with the blink colour on.
    p->invencivelAtivo = false;
    if (!p->PiscaNasCores.empty())
      for (auto& sprite : p->cores)
        if (sprite) sprite->color = p->PiscaNasCores[0];
    if (playerPosicao) {
      // Only x is taken from the marker; the player keeps its own height and depth.
      const eng::Vec3 at = p->transform().position();
      p->transform().setPosition({playerPosicao->position().x, at.y, at.z});
    }
  }
  if (inimigoRB) inimigoRB->setKinematic(true);
  play("chefe1_gancho");
  co_await eng::wait(kLiftHook);

  sobe = true;
  shake = false;
  if (::PlayerController* p = PlayerController.get()) {
    // With gravity on, the body would fall between the position changes that pull it up; it is
    // switched on again once the lift is over.
    if (p->playerRb) p->playerRb->setGravityScale(0);
    if (p->playeranimation) {
      p->playeranimation->setBool("playermorto", true);
      p->playeranimation->play("gancho_cutscene");
    }
  }
  if (canAnimation)
    if (auto* cam = canAnimation->getComponent<eng::Animator>()) cam->play("cam_gancho");
  co_await eng::wait(kLiftUp);

  if (_GameController)
    _GameController->StartVibration(kRumbleAmplitude, kLiftRumbleLow, kRumbleAmplitude, kRumbleHigh, kLiftRumbleTime);
  fullShake();
  if (FXrochas) {
    const float x = PlayerController ? PlayerController->transform().position().x : transform().position().x;
    const eng::Vec3 rocks = arenaPoint({0, kFallingRocksY, kFallingRocksZ});
    eng::instantiate(*FXrochas, {x, rocks.y, rocks.z}, transform().rotation());
  }
  if (ondas_) eng::destroy(ondas_.get());
  ondas_ = nullptr;
  co_await eng::wait(kLiftRocks);

  if (::PlayerController* p = PlayerController.get()) {
    if (p->playeranimation) p->playeranimation->setBool("playermorto", false);
    // Gravity is set to a fixed 1.5, not to the value it had before the lift, so a change to the
    // player's normal gravity must be repeated in this constant.
    if (p->playerRb) p->playerRb->setGravityScale(kPlayerGravity);
  }
  if (colisorTeto) colisorTeto->setActive(true);
  sobe = false;
  co_await eng::wait(kLiftDown);

  if (objUp) objUp->setActive(true);
  else eng::logWarning("chefe1 on '", gameObject().name, "': no intermission (objUp); the fight goes on without the ride");
  // No stage routine is started here, so no timer ends this state: the brute goes on walking and
  // striking. Refilling life also matters for contacts, which are ignored at zero or below.
  Estado = ChefeState::ATAQUE1;
  vida = vidaMaxima;
}

// ---------------------------------------------------------------- helpers

bool chefe1::playerOnLeft() const {
  // False without a player or at equal x, so in both cases the brute faces and heads right.
  return PlayerController && PlayerController->transform().position().x < transform().position().x;
}

// Overwrites the whole local scale, so any other size given to the brute's object is lost at the
// first turn.
void chefe1::face(bool right) { transform().setLocalScale({sign(right), 1, 1}); }

void chefe1::facePlayer() { face(!playerOnLeft()); }

void chefe1::fullShake() {
  if (CameraShake) CameraShake->shake();
}

void chefe1::setVelocityX(float x) {
  if (inimigoRB) inimigoRB->setVelocityX(x);
}

void chefe1::play(const char* state) {
  if (InimigoAnimation) InimigoAnimation->play(state);
}

void chefe1::trigger(const char* name) {
  if (InimigoAnimation) InimigoAnimation->setTrigger(name);
}

void chefe1::phase(const char* name) { BossFight::phase(kBossName, name); }

void chefe1::report() {
  const eng::Vec3 at = transform().position();
  BossFight::report(kBossName, at.x, at.y, vida, vidaMaxima, chefeStateName(Estado));
}

// ---------------------------------------------------------------- the shell

void casco::start() {
  cascoRB = gameObject().getComponent<eng::Rigidbody2D>();
  colisor = gameObject().getComponent<eng::CircleCollider2D>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  startRoutine("stage1");
}

// Throws the shell away from the player: with the player on its left the push is (100, 200),
// otherwise (-100, 200), also when no player was found. It settles after 1.5 s, well before the
// brute turns back for it at 10 s.
eng::Routine casco::stage1() {
  const bool playerLeft =
      PlayerController && PlayerController->transform().position().x < transform().position().x;
  if (cascoRB) cascoRB->addForce({playerLeft ? kShellThrowRight.x : -kShellThrowRight.x, kShellThrowRight.y});
  co_await eng::wait(kShellFlies);
  if (cascoRB) cascoRB->setFreezeRotation(false);
  co_await eng::wait(kShellSettles);
  // The component is looked up by its name, so renaming that type would leave the shell spinning
  // without any error here.
  if (eng::Component* spin = gameObject().getComponent("rotate")) spin->setEnabled(false);
  if (cascoRB) cascoRB->clearMaterial();
  if (colisor) colisor->clearMaterial();
}
