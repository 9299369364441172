/*
 * Walks an enemy back and forth, turns it at ledges and walls, and starts its attack when a ray
 * meets the target. Each frame update casts the rays and stores the results in flags such as
 * direita, esquerda, parede and atacando; fixedUpdate reads the floor and wall flags to set the
 * body's speed. Two endless routines run beside this: tempoanda alternates rest and walk through
 * sleep, and randomHorizontal reverses the direction at random times. Estado gates it all: STOP
 * halts both steps, and ATACOU holds the walk and the facing until the attack pause runs out.
 */
#include "enemies/InteligenciaArtificial.h"

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"

namespace {
// A hitsleep of 0.3 therefore holds the walk for about ten frames, whatever the frame rate.
constexpr float kHitsleepStep = 0.03f;      // hitsleep falls by this each frame
constexpr float kGroundCheckDefault = 1.6f;  // taken when scene data gives no positive divisor
constexpr double kWallSleep = 0.2;           // seconds between two wall reversals
}  // namespace

ENG_REFLECT(InteligenciaArtificial) {
  using W = InteligenciaArtificial;
  r.field("inimigoAnimation", &W::inimigoAnimation);
  r.field("orc", &W::orc);
  r.field("Velocidade", &W::Velocidade);
  r.field("mirror", &W::mirror);
  r.field("Estado", &W::Estado);
  r.field("x", &W::x);
  r.field("ladoAleatorio", &W::ladoAleatorio);
  r.field("tempoAleatorio", &W::tempoAleatorio);
  r.field("passostop", &W::passostop);
  r.field("DescancaEm", &W::DescancaEm);
  r.field("hitsleep", &W::hitsleep);
  r.field("sleep", &W::sleep);
  r.field("horizontalNoAgree", &W::horizontalNoAgree);
  r.field("horizontalAgree", &W::horizontalAgree);
  r.field("idAnimation", &W::idAnimation);
  r.field("Pausar", &W::Pausar);
  r.field("GroundCheck", &W::GroundCheck);
  r.field("LayerComChao", &W::LayerComChao);
  r.field("rayleft", &W::rayleft);
  r.field("rayrigth", &W::rayrigth);
  r.field("RaioDireito", &W::RaioDireito);
  r.field("RaioEsquerdo", &W::RaioEsquerdo);
  r.field("esquerda", &W::esquerda);
  r.field("direita", &W::direita);
  r.field("statusmirror", &W::statusmirror);
  r.field("OlharParaFrente", &W::OlharParaFrente);
  r.field("OlharParaPlayer", &W::OlharParaPlayer);
  r.field("visao", &W::visao);
  r.field("VisaoFrente", &W::VisaoFrente);
  r.field("VisaoCostas", &W::VisaoCostas);
  r.field("LayerDoPlayer", &W::LayerDoPlayer);
  r.field("visaoleft", &W::visaoleft);
  r.field("visaorigth", &W::visaorigth);
  r.field("Turrentesquerda", &W::Turrentesquerda);
  r.field("Turrentdireita", &W::Turrentdireita);
  r.field("defineORaio", &W::defineORaio);
  r.field("reatacarEm", &W::reatacarEm);
  r.field("reatacartime", &W::reatacartime);
  r.field("pular", &W::pular);
  r.field("dash", &W::dash);
  r.field("dashTimeStart", &W::dashTimeStart);
  r.field("layerDoTarget", &W::layerDoTarget);
  r.field("visaoataque", &W::visaoataque);
  r.field("atacando", &W::atacando);
  r.field("loopataque", &W::loopataque);
  r.field("paredePosicao", &W::paredePosicao);
  r.field("VisaoDaParede", &W::VisaoDaParede);
  r.field("LayerDaParede", &W::LayerDaParede);
  r.field("visaoparede", &W::visaoparede);
  r.field("parede", &W::parede);
  r.field("sleepparede", &W::sleepparede);
  r.field("SimAtiraDeLonge", &W::SimAtiraDeLonge);
  r.field("projetil", &W::projetil);
  r.field("projetilPosition", &W::projetilPosition);
  r.field("TempoParaDestruir", &W::TempoParaDestruir);
  r.field("classe", &W::classe);

  r.method("flip", &W::flip);
  // Clip events.
  r.method("att", &W::att);
  r.method("chamaprojetil", &W::chamaprojetil);
  r.method("stop", &W::stop);
  r.method("stopEnd", &W::stopEnd);
  r.method("passoOn", &W::passoOn);
  r.method("passoOff", &W::passoOff);
  r.method("estadoStop", &W::estadoStop);
  // Routines.
  r.method("tempoanda", &W::tempoanda);
  // The names of these routines are the strings given to startRoutine, so a rename has to reach
  // both places.
  r.method("randomHorizontal", &W::randomHorizontal);
  r.method("dashAttack", &W::dashAttack);
  r.method("paredeSleep", &W::paredeSleep);
}

// Both endless routines draw their waits from this source. A replacement has to be in place before
// start, which launches them.
InteligenciaArtificial::InteligenciaArtificial()
    : randomTime([](float lo, float hi) { return eng::Random::range(lo, hi); }) {}

// ---------------------------------------------------------------- start and facing

void InteligenciaArtificial::start() {
  started_ = true;
  startRoutine("tempoanda");
  startRoutine("randomHorizontal");
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  inimigoRB = gameObject().getComponent<eng::Rigidbody2D>();
  EnemyDamage = gameObject().getComponent<::EnemyDamage>();
  if (!inimigoRB) warnMissing("its 2D body (it does not walk)");
  // flip() toggles mirror as well as the scale, so an enemy set up with mirror true begins with
  // its scale reversed and mirror false. Only that path also points the wall and attack rays;
  // otherwise they keep their scene values.
  if (mirror) flip();
  else x = transform().localScale().x;
}

// Restarts the two endless routines from their beginning, after stopping any old ones so that no
// second copy runs. sleepparede is cleared by hand because the stopped paredeSleep can no longer
// do it, and a flag left set would block wall turns for good.
void InteligenciaArtificial::onEnable() {
  if (!started_) return;  // start() begins them the first time
  stopAllRoutines();
  sleepparede = false;
  startRoutine("tempoanda");
  startRoutine("randomHorizontal");
}

// Refused while the attack holds the walker.
void InteligenciaArtificial::flip() {
  if (Estado == EnemyState::ATACOU) return;
  mirror = !mirror;
  eng::Vec3 s = transform().localScale();
  s.x = -s.x;
  transform().setLocalScale(s);
  x = s.x;
  visaoparede.x = x;
  visaoataque.x = x;
}

// ---------------------------------------------------------------- each frame

void InteligenciaArtificial::update() {
  // Paused or stopped, the enemy also keeps its counters and ray flags as they were, so hitsleep
  // and the attack pause resume where they left off.
  if (Pausar || Estado == EnemyState::STOP) return;
  posicao = visao ? visao->position() : transform().position();

  if (orc) {
    if (eng::Animator* a = inimigoAnimation.get()) {
      a->setInteger("idanimation", idAnimation);
      a->setFloat("tipoataque", classe);
    } else {
      warnMissing("inimigoAnimation (its walk is not shown)");
    }
    // Runs after idAnimation was handed to the animator, so this zero can show from the next frame
    // at the earliest.
    if (inimigoRB && inimigoRB->velocity().x == 0) idAnimation = 0;
  }
  if (hitsleep > 0) hitsleep -= kHitsleepStep;

  // The order matters: the probes refresh atacando before attackStart reads it, and attackPause
  // runs before attackStart so a pause that ends this frame allows a new attack in the same frame.
  // facing comes last, when ATACOU may just have been lifted and flip() works again.
  probeFloor();
  probeRays();
  attackPause();
  attackStart();
  facing();
}

void InteligenciaArtificial::probeFloor() {
  float divisor = GroundCheck;
  // Written as a negation so that a NaN is refused along with zero and negative values.
  if (!(divisor > 0)) {
    warnMissing(eng::str("a positive GroundCheck (", GroundCheck, "); the floor rays take ", kGroundCheckDefault));
    divisor = kGroundCheckDefault;
  }
  const eng::Vec3 p = transform().position();
  // A larger divisor gives a shorter ray: a y scale of 3.2 with a divisor of 1.6 casts 2 units.
  // The ray starts at the object's own height, so it has to reach past the feet.
  const float length = transform().localScale().y / divisor;
  // At x 10 with RaioEsquerdo 0.5 the left ray starts at 9.5. Each flag then tells whether there
  // is floor on that side.
  tLeft = {p.x - RaioEsquerdo, p.y};
  tRight = {p.x + RaioDireito, p.y};
  esquerda = static_cast<bool>(eng::Physics2D::raycast(tLeft, rayleft.xy(), length, LayerComChao));
  direita = static_cast<bool>(eng::Physics2D::raycast(tRight, rayrigth.xy(), length, LayerComChao));
}

// The vision rays point to the world's left and right whatever the facing; the wall and
// attack rays follow it. A ray of length 0 is not cast.
void InteligenciaArtificial::probeRays() {
  const bool vision = VisaoFrente != 0 || VisaoCostas != 0;
  if ((vision || defineORaio != 0) && !visao) warnMissing("visao (the vision and attack rays start at the enemy)");
  // VisaoCostas is the reach to the left and VisaoFrente the reach to the right. With both at 0
  // the two flags keep the value they had.
  if (vision) {
    Turrentesquerda = ray(posicao, visaoleft, VisaoCostas, LayerDoPlayer);
    Turrentdireita = ray(posicao, visaorigth, VisaoFrente, LayerDoPlayer);
  }
  if (VisaoDaParede != 0)
    parede = ray(at(paredePosicao, "paredePosicao (the wall ray starts at the enemy)"), visaoparede, VisaoDaParede,
                 LayerDaParede);
  if (defineORaio != 0) atacando = ray(posicao, visaoataque, defineORaio, layerDoTarget);
}

// Counted per frame in single precision: reatacarEm 1 lasts 101 frames. The frame the
// pause has run out ends the attack: the walker walks again.
void InteligenciaArtificial::attackPause() {
  if (reatacartime > 0 && Estado != EnemyState::STOP) {
    reatacartime -= 0.01f;
    return;
  }
  // The last subtraction can leave a value slightly below zero, so it is set to exactly 0. This
  // part runs on each frame without a pause, so ATACOU holds only while reatacartime is above 0.
  reatacartime = 0;
  loopataque = false;
  if (Estado == EnemyState::ATACOU) Estado = EnemyState::SUAVE;
}

// Repeats every frame until the attack clip's `att` starts the pause.
void InteligenciaArtificial::attackStart() {
  if (!atacando || loopataque || Estado == EnemyState::STOP) return;
  if (!_GameController) return warnMissing("the game controller (it never attacks)");
  // Only the attack waits for GAMEPLAY; the walk and the rays do not test the game state.
  if (_GameController->CurrentState != GameState::GAMEPLAY) return;
  classe = SimAtiraDeLonge ? 1.0f : 0.0f;
  eng::Animator* a = inimigoAnimation.get();
  if (!a) {
    warnMissing("inimigoAnimation (its attack clip does not start)");
  } else {
    // The kind is current when the trigger is taken, also for the first attack.
    if (orc) a->setFloat("tipoataque", classe);
    a->setTrigger("atacar");
  }
  if (EnemyDamage) EnemyDamage->FxAttack();
  else warnMissing("its EnemyDamage (the attack is silent)");
}

void InteligenciaArtificial::facing() {
  // mirror false counts as facing right. A speed of -2 with mirror false therefore flips, and the
  // next frame finds the two in agreement.
  if (OlharParaFrente && ((Velocidade < 0 && !mirror) || (Velocidade > 0 && mirror))) flip();
  if (!OlharParaPlayer) return;
  if (!PlayerController) return warnMissing("the player (it does not turn to it)");
  const float px = PlayerController->transform().position().x;
  const float ex = transform().position().x;
  // At most one of these two tests flips, since they need opposite sides; at equal x neither does.
  // They run after the walk test above, so with both options on the player's side wins.
  if (!mirror && px < ex) flip();
  if (mirror && px > ex) flip();
}

// ---------------------------------------------------------------- each physics step

void InteligenciaArtificial::fixedUpdate() {
  // The walk sets no speed here, but it does not zero the body's speed either.
  if (Pausar || Estado == EnemyState::ATACOU || Estado == EnemyState::STOP) return;
  // horizontalNoAgree walks without regard to the player and takes precedence when both flags are
  // set; horizontalAgree walks only while seesPlayer() holds.
  if (horizontalNoAgree) horizontal();
  else if (horizontalAgree) {
    if (seesPlayer()) horizontal();
    else idAnimation = 0;
  }
}

void InteligenciaArtificial::horizontal() {
  // Leaving here also skips the ledge and wall turns, so a resting enemy keeps its direction until
  // it walks again.
  if (sleep || passostop || Estado != EnemyState::SUAVE || hitsleep > 0) return;

  // Speed is set only when there is floor on the side it heads for. At a right ledge with
  // Velocidade 2, this step sets no speed, the ledge test below makes it -2, and the next step
  // walks left if esquerda holds.
  if (Velocidade > 0 && direita) {
    idAnimation = 1;
    if (inimigoRB) inimigoRB->setVelocityX(Velocidade);
  } else if (Velocidade < 0 && esquerda) {
    idAnimation = 2;
    if (inimigoRB) inimigoRB->setVelocityX(Velocidade);
  } else {
    idAnimation = 0;
  }

  // Ledges.
  if (!direita && !statusmirror) {
    statusmirror = true;
    Velocidade = -Velocidade;
  }
  if (!esquerda && statusmirror) {
    statusmirror = false;
    Velocidade = -Velocidade;
  }

  // Walls, at most once per kWallSleep.
  if (parede && !sleepparede) {
    sleepparede = true;
    statusmirror = !statusmirror;
    Velocidade = -Velocidade;
    startRoutine("paredeSleep");
  }
}

// ---------------------------------------------------------------- routines

// Rest and walk spells, for good while either walk flag is set.
eng::Routine InteligenciaArtificial::tempoanda() {
  // The flags are tested only between full cycles, so clearing both ends the routine after the
  // current walk spell. Once it has ended, setting a flag again does not revive it; re-enabling
  // the component does.
  for (;;) {
    if (!horizontalNoAgree && !horizontalAgree) co_return;
    if (horizontalAgree && seesPlayer()) idAnimation = 0;
    sleep = true;
    // The rest comes first, so the enemy stands still when it appears. With DescancaEm 2 it rests
    // 2 to 6 s and then walks 2 to 4 s.
    const float rest = randomTime(DescancaEm, 3 * DescancaEm);
    co_await eng::wait(rest);
    sleep = false;
    if (horizontalAgree && seesPlayer()) idAnimation = 1;
    // A passostop still set when the rest ends is dropped here, so it cannot hold the walk beyond
    // that point.
    passostop = false;
    const float walk = randomTime(DescancaEm, 2 * DescancaEm);
    co_await eng::wait(walk);
  }
}

// The turn comes before the wait, so with ladoAleatorio set the direction reverses as soon as the
// routine begins, and again each time onEnable restarts it. With tempoAleatorio 2 the next turn
// follows 2 to 6 s later. The loop keeps running while ladoAleatorio is off, so the flag can be
// switched on later.
eng::Routine InteligenciaArtificial::randomHorizontal() {
  for (;;) {
    if (ladoAleatorio) {
      statusmirror = !statusmirror;
      Velocidade = -Velocidade;
    }
    const float next = randomTime(tempoAleatorio, 3 * tempoAleatorio);
    co_await eng::wait(next);
  }
}

eng::Routine InteligenciaArtificial::paredeSleep() {
  co_await eng::wait(kWallSleep);
  sleepparede = false;
}

// ---------------------------------------------------------------- helpers

bool InteligenciaArtificial::ray(eng::Vec3 from, eng::Vec3 direction, float length, eng::LayerMask mask) const {
  return static_cast<bool>(eng::Physics2D::raycast(from.xy(), direction.xy(), length, mask));
}

// Falls back to the enemy's own position when the anchor is not set, so the ray is still cast.
eng::Vec3 InteligenciaArtificial::at(const eng::Ref<eng::Transform>& t, const char* what) const {
  if (t) return t->position();
  warnMissing(what);
  return transform().position();
}

// One warning per enemy and text. The GroundCheck message contains the value itself, so a
// different bad value warns again.
void InteligenciaArtificial::warnMissing(const std::string& what) const {
  eng::warnOnce(eng::str("InteligenciaArtificial:", gameObject().serial(), ":", what),
                eng::str("InteligenciaArtificial on '", gameObject().name, "': missing ", what));
}
