/*
 * Moves an enemy by the sign of Velocidade and turns its root to match. fixedUpdate() does the
 * moving and the checks, the trigger handlers keep playerAvitado, and routines run beside them for
 * rests, random turns and the pause between wall turns. They meet in shared fields: descancaTemp
 * holds back the motion, sleepparede holds back the wall turn, and Velocidade is negated by the
 * wall, the ledge and the random turns alike.
 */
#include "enemies/patrulha.h"

#include "core/_GameController.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"

namespace {
constexpr float kLedgeShort = 0.2f;          // the ledge rays stop this much short of the root's scale
constexpr float kGroundCheckDefault = 1.6f;  // taken when scene data gives no positive divisor
}  // namespace

ENG_REFLECT(patrulha) {
  using P = patrulha;
  r.field("soVendoPlayer", &P::soVendoPlayer);
  r.field("playerAvitado", &P::playerAvitado);
  r.field("ladoAleatorio", &P::ladoAleatorio);
  r.field("tempoAleatorio", &P::tempoAleatorio);
  r.field("ObjRoot", &P::ObjRoot);
  r.field("OlharParaPlayer", &P::OlharParaPlayer);
  r.field("Velocidade", &P::Velocidade);
  r.field("ObjRB", &P::ObjRB);
  r.field("mirror", &P::mirror);
  r.field("descancar", &P::descancar);
  r.field("descancaTemp", &P::descancaTemp);
  r.field("descancaIntervalo", &P::descancaIntervalo);
  r.field("descancaTempo", &P::descancaTempo);
  r.field("paradoAnimation", &P::paradoAnimation);
  r.field("paredePosicao", &P::paredePosicao);
  r.field("parede", &P::parede);
  r.field("sleepparede", &P::sleepparede);
  r.field("paredesleeptime", &P::paredesleeptime);
  r.field("VisaoDaParede", &P::VisaoDaParede);
  r.field("LayerDaParede", &P::LayerDaParede);
  r.field("visaoparede", &P::visaoparede);
  r.field("naoCairDaPlataforma", &P::naoCairDaPlataforma);
  r.field("RaioDireito", &P::RaioDireito);
  r.field("RaioEsquerdo", &P::RaioEsquerdo);
  r.field("esquerda", &P::esquerda);
  r.field("direita", &P::direita);
  r.field("rayleft", &P::rayleft);
  r.field("rayrigth", &P::rayrigth);
  r.field("GroundCheck", &P::GroundCheck);
  r.field("ativarAnimacao", &P::ativarAnimacao);
  r.field("inimigoAnimation", &P::inimigoAnimation);
  r.field("idAnimation", &P::idAnimation);

  r.method("flip", &P::flip);
  r.method("olhaParaFrente", &P::olhaParaFrente);
  r.method("descancaintervalo", &P::descancaintervalo);
  r.method("descanca", &P::descanca);
  r.method("randomHorizontal", &P::randomHorizontal);
  r.method("paredeSleep", &P::paredeSleep);
}

// The default source can be replaced after construction, since randomHorizontal() calls it afresh
// for each wait.
patrulha::patrulha() : randomTime([](float lo, float hi) { return eng::Random::range(lo, hi); }) {}

void patrulha::onEnable() {
  // Without this, enabling again could leave two rest cycles or two random loops running together.
  stopAllRoutines();
  // A stopped paredeSleep() can no longer clear this flag, and while it is set no wall turn
  // happens.
  sleepparede = false;
  if (descancar) startRoutine("descancaintervalo");
  startRoutine("randomHorizontal");
}

void patrulha::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!ObjRoot) warnMissing("ObjRoot (it mirrors its own object)");
  if (!ObjRB) warnMissing("ObjRB (it moves nothing)");
}

// ---------------------------------------------------------------- facing

void patrulha::flip() {
  mirror = !mirror;
  eng::Transform& r = root();
  eng::Vec3 s = r.localScale();
  s.x = -s.x;
  r.setLocalScale(s);
  // The ray takes the new signed scale, so it points the way the root now faces: scale 1 becomes
  // -1, and so does the ray's x.
  visaoparede.x = s.x;
}

void patrulha::olhaParaFrente() {
  if (OlharParaPlayer) return;
  eng::Transform& r = root();
  // Sets the x scale from mirror instead of toggling it. y is kept, and z is set to 1.
  r.setLocalScale({mirror ? -1.0f : 1.0f, r.localScale().y, 1});
}

// ---------------------------------------------------------------- each physics step

void patrulha::fixedUpdate() {
  if (!_GameController) return warnMissing("the game controller (it never moves)");
  if (_GameController->CurrentState != GameState::GAMEPLAY) return;

  if (OlharParaPlayer) {
    if (!PlayerController) {
      warnMissing("the player (it does not turn to it)");
    } else {
      const float px = PlayerController->transform().position().x;
      const float rx = root().position().x;
      // At most one of these two flips happens in a step: after the first, mirror is clear but the
      // player is on the right, so the second test fails. At equal x neither fires.
      if (mirror && px > rx) flip();
      if (!mirror && px < rx) flip();
    }
  }
  // Comes after the turn, so a waiting enemy still faces the player.
  if (soVendoPlayer && !playerAvitado) return;

  // During a rest no speed is written, but the wall and ledge checks below go on.
  if (!descancaTemp) {
    olhaParaFrente();
    if (ObjRB) ObjRB->setVelocityX(Velocidade);
    if (ativarAnimacao) setAnimation(Velocidade > 0 ? 2 : 1);
  }

  // parede is the result of the previous step's ray, as the new one is cast further down.
  if (parede && !sleepparede) {
    sleepparede = true;
    Velocidade = -Velocidade;
    startRoutine("paredeSleep");
    // When it faces the player, the test above decides the facing, so only the speed is reversed
    // here.
    if (!OlharParaPlayer) flip();
  }

  if (VisaoDaParede != 0) {
    eng::Vec3 from = transform().position();
    if (paredePosicao) from = paredePosicao->position();
    else warnMissing("paredePosicao (the wall ray starts at the patrol)");
    parede = static_cast<bool>(eng::Physics2D::raycast(from.xy(), visaoparede.xy(), VisaoDaParede, LayerDaParede));
  }

  if (naoCairDaPlataforma) {
    // Only the probe on the side it moves to counts. With speed -1 and no ground on the left it
    // turns to 1, and the left probe, still clear, cannot turn it back at once.
    if ((!esquerda && Velocidade < 0) || (!direita && Velocidade > 0)) {
      Velocidade = -Velocidade;
      flip();
    }
    probeLedges();
  }
}

void patrulha::probeLedges() {
  float divisor = GroundCheck;
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(divisor > 0)) {
    warnMissing(eng::str("a positive GroundCheck (", GroundCheck, "); the ledge rays take ", kGroundCheckDefault));
    divisor = kGroundCheckDefault;
  }
  const eng::Vec3 p = transform().position();
  // With a vertical scale of 1 and a divisor of 1.6 the rays are 0.625 - 0.2 = 0.425 long; with a
  // scale of 2 they are 1.05.
  const float length = root().localScale().y / divisor - kLedgeShort;
  tLeft = {p.x - RaioEsquerdo, p.y};
  tRight = {p.x + RaioDireito, p.y};
  esquerda = static_cast<bool>(eng::Physics2D::raycast(tLeft, rayleft.xy(), length, LayerDaParede));
  direita = static_cast<bool>(eng::Physics2D::raycast(tRight, rayrigth.xy(), length, LayerDaParede));
}

// ---------------------------------------------------------------- the trigger

void patrulha::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  playerAvitado = true;
  eng::logDebug("player avistado pelo ", rootName());
}

void patrulha::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  playerAvitado = false;
  eng::logDebug("player saiu da visao do ", rootName());
}

// ---------------------------------------------------------------- routines

eng::Routine patrulha::descancaintervalo() {
  co_await eng::wait(descancaIntervalo);
  startRoutine("descanca");
}

eng::Routine patrulha::descanca() {
  descancaTemp = true;
  if (paradoAnimation) setAnimation(0);
  co_await eng::wait(descancaTempo);
  descancaTemp = false;
  startRoutine("descancaintervalo");
}

eng::Routine patrulha::randomHorizontal() {
  for (;;) {
    // The flag is read in each round, so random turns can be switched on or off while the loop
    // runs. The first turn comes before any wait.
    if (ladoAleatorio) {
      Velocidade = -Velocidade;
      if (!OlharParaPlayer) flip();
    }
    // With the default of 2 the next turn comes after 2 to 6 s.
    const float next = randomTime(tempoAleatorio, 3 * tempoAleatorio);
    co_await eng::wait(next);
  }
}

// While this waits, a wall still in sight cannot reverse the speed again, which gives the enemy
// time to get away from it.
eng::Routine patrulha::paredeSleep() {
  co_await eng::wait(paredesleeptime);
  sleepparede = false;
}

// ---------------------------------------------------------------- helpers

eng::Transform& patrulha::root() const { return ObjRoot ? ObjRoot->transform() : transform(); }

void patrulha::setAnimation(int id) {
  idAnimation = id;
  if (inimigoAnimation) inimigoAnimation->setInteger("idanimation", id);
  else warnMissing("inimigoAnimation (its motion is not shown)");
}

const std::string& patrulha::rootName() const { return ObjRoot ? ObjRoot->name : gameObject().name; }

// The key holds the object's serial and the text, so each patrol warns once for each thing it
// lacks.
void patrulha::warnMissing(const std::string& what) const {
  eng::warnOnce(eng::str("patrulha:", gameObject().serial(), ":", what),
                eng::str("patrulha on '", gameObject().name, "': missing ", what));
}
