// The sorceress: start-up, the frame step, the state machine of the physics step,
// facing, the phase check and the three turns.
#include "enemies/mulherchefe/mulherchefe.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr float kGroundProbe = 0.06f;
constexpr float kArenaLeft = 190;
constexpr float kArenaRight = 194;
constexpr float kReach = 0.7f;  // the player this near is attacked
constexpr float kUppercutPush = 300;
// Both limits are exclusive: life 81 is still the first turn, 80 the second, 51 the second and 50
// the third.
constexpr int kPhase1Above = 80;
constexpr int kPhase2Above = 50;
constexpr double kTurn1Rest = 1;
constexpr double kSummonWait = 4;
constexpr size_t kTemplates = 8;
constexpr size_t kPoints = 11;
// The six names below fill indices 5 to 10, which ends exactly at kPoints. Adding a name means
// raising kPoints too, or start writes past the vector.
constexpr size_t kFirstNamedPoint = 5;
constexpr const char* kNamedPoints[] = {"posi_pantera",   "posi_doublefx2",  "posi_pedrascai",
                                        "posi_doublefx3", "posi_teleportUP", "posi_teleportAfasta"};
constexpr const char* kShake = "shake_att";
}  // namespace

// Turns and moves are started and stopped by string, so keep these names in step with the ones
// passed to startRoutine and stopRoutine.
ENG_REFLECT(mulherchefe) {
  using M = mulherchefe;
  r.field("AudioSource", &M::AudioSource);
  r.field("danoTxt", &M::danoTxt);
  r.field("txtPosition", &M::txtPosition);
  r.field("vida", &M::vida);
  r.field("danotomado", &M::danotomado);
  r.field("CurrentState", &M::CurrentState);
  r.field("objs", &M::objs);
  r.field("posicoes", &M::posicoes);
  r.field("speed", &M::speed);
  r.field("mirror", &M::mirror);
  r.field("shoryukenAtivo", &M::shoryukenAtivo);
  r.field("suave", &M::suave);
  r.field("ground", &M::ground);
  r.field("groundCheck", &M::groundCheck);
  r.field("wathIsGround", &M::wathIsGround);
  r.field("imune", &M::imune);
  r.method("combatcheck", &M::combatcheck);
  r.method("face", &M::face);
  r.method("flip2", &M::flip2);
  r.method("att3", &M::att3);
  r.method("fxteleport", &M::fxteleport);
  r.method("chamapantera", &M::chamapantera);
  r.method("energia", &M::energia);
  r.method("teleport", &M::teleport);
  r.method("suavee", &M::suavee);
  r.method("parado", &M::parado);
  r.method("fireball", &M::fireball);
  r.method("spawnground", &M::spawnground);
  r.method("spawnground2", &M::spawnground2);
  r.method("gravidade", &M::gravidade);
  r.method("fighter1", &M::fighter1);
  r.method("fighter2", &M::fighter2);
  r.method("fighter3", &M::fighter3);
  r.method("teleportafasta", &M::teleportafasta);
  r.method("teleportdamage", &M::teleportdamage);
  r.method("fxteleporte", &M::fxteleporte);
  r.method("spaweffect", &M::spaweffect);
  r.method("energiaaparece", &M::energiaaparece);
  r.method("shake", &M::shake);
}

// ---------------------------------------------------------------- start-up and steps

void mulherchefe::start() {
  eng::GameObject& self = gameObject();
  enyAnimation = self.getComponent<eng::Animator>();
  rb = self.getComponent<eng::Rigidbody2D>();
  burn = self.getComponent<eng::render::SpriteBurn>();
  AudioSource = self.getComponent<eng::audio::AudioSource>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  // Looked up by object name, because this shake sits on its own scene object and not on the game
  // controller.
  eng::GameObject* shakeObject = eng::rt().find(kShake);
  CameraShake = shakeObject ? shakeObject->getComponent<::CameraShake>() : nullptr;

  if (!PlayerController) eng::warnOnce("mulherchefe.player", "mulherchefe: no player in the scene; she stands still");
  if (!_GameController) eng::warnOnce("mulherchefe.gc", "mulherchefe: no game controller in the scene");
  if (!AudioController) eng::warnOnce("mulherchefe.audio", "mulherchefe: no audio controller in the scene");
  if (!CameraShake) eng::warnOnce("mulherchefe.shake", "mulherchefe: no camera shake \"shake_att\"; her hits do not shake");
  if (!enyAnimation || !rb || !burn)
    eng::warnOnce("mulherchefe.parts", "mulherchefe: she lacks her animator, body or burn effect; what needs it is skipped");
  if (objs.size() < kTemplates)
    eng::warnOnce("mulherchefe.objs",
                  eng::str("mulherchefe: objs has ", objs.size(), " of its ", kTemplates, " templates"));
  if (posicoes.size() < kPoints) {
    eng::warnOnce("mulherchefe.posicoes",
                  eng::str("mulherchefe: posicoes has ", posicoes.size(), " of its ", kPoints, " points"));
    // Fills the gap with empty points, so the indexed writes below stay in range however short the
    // scene's list is.
    posicoes.resize(kPoints);
  }
  for (size_t i = 0; i < std::size(kNamedPoints); ++i) {
    eng::GameObject* p = eng::rt().find(kNamedPoints[i]);
    // Replaces whatever the scene data held at this index, with null when the object is not found.
    posicoes[kFirstNamedPoint + i] = p ? &p->transform() : nullptr;
    if (!p)
      eng::warnOnce(eng::str("mulherchefe.", kNamedPoints[i]),
                    eng::str("mulherchefe: no scene object \"", kNamedPoints[i], "\"; the moves that need it are skipped"));
  }
  // Comes last because the turn it starts relies on the references and points gathered above.
  combatcheck();
}

void mulherchefe::update() {
  if (enyAnimation) enyAnimation->setBool("ground", ground);
  // Ends at or just below zero and then rests there; the hit gate only asks whether it is above
  // zero.
  if (imune > 0) imune -= eng::Time::deltaTime;
}

void mulherchefe::fixedUpdate() {
  const eng::Vec3 at = transform().position();
  const eng::Vec3 probe = groundCheck ? groundCheck->position() : at;
  // Probed before the flinch return below, so the animator's "ground" flag and the hit gate stay
  // up to date while she flinches.
  ground = eng::Physics2D::overlapCircle({probe.x, probe.y}, kGroundProbe, wathIsGround) != nullptr;

  eng::Animator* a = enyAnimation.get();
  if (a && (a->isCurrentState("hit") || a->isCurrentState("hit2"))) return;
  if (!PlayerController) return;
  // The uppercut leaves CurrentState at SEGUINDO, so only the running clip tells that it is under
  // way. Without this test she would walk or start it again in the middle of the swing.
  const bool uppercutting = a && a->isCurrentState("att4");
  const float px = playerX();

  // At x 192 with the player at 193 she walks left until x is 190 or less, then stands facing
  // right. With equal x she goes right.
  if (CurrentState == mulher::FUGINDO && ground && !uppercutting) {
    if (at.x < px) {
      if (at.x > kArenaLeft) walk(-1);
      else stand(false);
    } else {
      if (at.x < kArenaRight) walk(1);
      else stand(true);
    }
  }

  // With the player at 193, she walks right from 192, since 193 is beyond 192.7. From 192.5 the
  // player lies between 191.8 and 193.2, so she attacks.
  if (CurrentState == mulher::SEGUINDO && ground && !uppercutting) {
    if (px > at.x + kReach) {
      walk(1);
    } else if (px < at.x - kReach) {
      walk(-1);
    } else if (!(burnAmount() > 0)) {
      if (shoryukenAtivo) {
        uppercut();
        // Assigned, not added: from here she cannot be hit for one second, whatever was left
        // before.
        imune = 1;
      } else if (!uppercutting) {
        // No branch of this step handles ATAQUE1, so the clip is started once and not restarted on
        // every step.
        CurrentState = mulher::ATAQUE1;
        if (a) a->play("att1");
      }
    }
  }

  // Skipped once the idle clip runs, so she turns to the player on the way into idle and does not
  // keep tracking afterwards.
  if (CurrentState == mulher::PARADO && ground && a && !a->isCurrentState("idle")) {
    a->setBool("walk", false);
    a->setTrigger("idle");
    mirror = !(px > at.x);
    face();
  }
  // ATAQUE1: the attack clip runs; its events report its end.
}

// Without a player this gives 0. fixedUpdate has returned by then, but flip2 has no such check and
// would face her towards x 0.
float mulherchefe::playerX() const { return PlayerController ? PlayerController->transform().position().x : 0; }

void mulherchefe::walk(float direction) {
  // Cleared on every walking step, so a turn waiting for the move cannot go on until she arrives
  // and something reports it done.
  suave = false;
  // The direction alone decides the sign, even if speed is set negative; the vertical velocity is
  // kept so that falling is not disturbed.
  if (rb) rb->setVelocity({direction * std::fabs(speed), rb->velocity().y});
  mirror = direction < 0;
  face();
  if (enyAnimation) enyAnimation->setBool("walk", true);
}

// At the arena's edge: the walk ends facing back in, and the move is done.
void mulherchefe::stand(bool faceLeft) {
  mirror = faceLeft;
  face();
  if (enyAnimation) enyAnimation->setBool("walk", false);
  // Set again on each step she stays at the edge in FUGINDO, until the turn picks another state.
  suave = true;
}

void mulherchefe::uppercut() {
  // Holds the turn until something sets suave again; nothing in the physics step does so while
  // "att4" runs.
  suave = false;
  if (enyAnimation) {
    enyAnimation->setBool("walk", false);
    enyAnimation->play("att4");
  }
  if (rb) {
    // The teleport after a hit leaves gravity scale and damping at 10, which would smother the
    // jump. Clearing the velocity makes the push start from rest.
    rb->setGravityScale(1);
    rb->setLinearDamping(0);
    rb->setVelocity({0, 0});
    rb->addForce({0, kUppercutPush}, eng::ForceMode2D::Force);
  }
}

// ---------------------------------------------------------------- facing

void mulherchefe::face() { transform().setLocalScale(mirror ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1}); }

void mulherchefe::flip2() {
  // A player at exactly her x counts as being on the left.
  mirror = !(playerX() > transform().position().x);
  face();
}

// ---------------------------------------------------------------- the phase check and the turns

void mulherchefe::combatcheck() {
  // The turns call this as their last step, so a phase changes only between turns: life falling
  // from 85 to 40 during fighter1 leads straight to fighter3. The stopRoutine calls end the
  // preceding turn and have nothing to do after such a jump.
  if (vida > kPhase1Above) {
    startRoutine("fighter1");
  } else if (vida > kPhase2Above) {
    startRoutine("fighter2");
    stopRoutine("fighter1");
  } else {
    startRoutine("fighter3");
    stopRoutine("fighter2");
  }
}

eng::WaitAwaiter mulherchefe::untilSuave() {
  // The lambda reads the member through this at each test, so changes made by clips, routines and
  // the physics step are all seen.
  return eng::waitUntil([this] { return suave; });
}

// The turn only sets states and starts moves; the physics step, clip events and move routines do
// the work and answer through suave. A change of order here therefore changes the fight without
// touching the moves.
eng::Routine mulherchefe::fighter1() {
  reportPhase("fighter1");
  eng::logDebug("boss turno 1");
  // Clears a true left by the move before, which would let the first wait pass before she has
  // begun to follow.
  suave = false;
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  suave = false;
  CurrentState = mulher::FUGINDO;
  co_await untilSuave();
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  att3();
  co_await untilSuave();
  suave = false;
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  att3();
  co_await untilSuave();
  // Runs beside this turn. The wait below is for suave, not for the routine to end.
  startRoutine("teleportafasta");
  co_await untilSuave();
  att3();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  att3();
  co_await untilSuave();
  co_await eng::wait(kTurn1Rest);
  combatcheck();
}

eng::Routine mulherchefe::fighter2() {
  reportPhase("fighter2");
  eng::logDebug("boss turno 2");
  suave = false;
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  suave = false;
  CurrentState = mulher::FUGINDO;
  co_await untilSuave();
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  // The ambush: her teleport and the summoned beast are started together, with no wait between
  // them.
  fxteleport();
  chamapantera();
  // Together the two waits last until the later event: if suave holds after 2.5 s she goes on at 4
  // s, if it holds after 5 s she goes on then.
  co_await eng::wait(kSummonWait);
  co_await untilSuave();
  suave = false;
  CurrentState = mulher::FUGINDO;
  co_await untilSuave();
  att3();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  att3();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  fxteleport();
  chamapantera();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  att3();
  // Only the fixed time counts here; the phase check follows without asking for suave.
  co_await eng::wait(kSummonWait);
  combatcheck();
}

eng::Routine mulherchefe::fighter3() {
  reportPhase("fighter3");
  eng::logDebug("boss turno 3");
  suave = false;
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  suave = false;
  CurrentState = mulher::FUGINDO;
  co_await untilSuave();
  CurrentState = mulher::SEGUINDO;
  co_await untilSuave();
  // Unlike the earlier turns, this one flees a second time before its first blast.
  suave = false;
  CurrentState = mulher::FUGINDO;
  co_await untilSuave();
  att3();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  att3();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  fxteleport();
  chamapantera();
  co_await untilSuave();
  startRoutine("teleportafasta");
  co_await untilSuave();
  // The energy attack takes the place of a closing blast, and the turn ends only when both 4 s
  // have passed and suave holds.
  energia();
  co_await eng::wait(kSummonWait);
  co_await untilSuave();
  combatcheck();
}
