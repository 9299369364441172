/*
 * Runs one bounce at a time as a small state machine in ativo. A trigger contact with a falling
 * player moves it from 0 to 1 and starts ativa, which goes to 2 after the launch and back to 0
 * after the landing. Meanwhile update pins the pig until the first bounce and removes the
 * trampoline when it is idle and old enough.
 */
#include "player/trampolim.h"

#include "player/PlayerController.h"

namespace {
constexpr float kFallingBelow = -1.0f;  // vertical speed that starts a bounce
constexpr double kLaunchSeconds = 0.7;
constexpr double kLandSeconds = 0.5;
constexpr double kIdleLifeSeconds = 5.0;
constexpr const char* kPlayerTag = "Player";
}  // namespace

ENG_REFLECT(trampolim) {
  r.field("porco", &trampolim::porco);
  r.field("porcoPosition", &trampolim::porcoPosition);
  r.field("porcogruda", &trampolim::porcogruda);
  r.field("ativo", &trampolim::ativo);
  r.field("PlayableAsset", &trampolim::PlayableAsset);
  r.method("ativa", &trampolim::ativa);
  r.method("destroi", &trampolim::destroi);
}

void trampolim::awake() {
  createdAt_ = eng::Time::time;
  porcoAnimation = porco ? porco->getComponentInChildren<eng::Animator>(true) : nullptr;
  tabuaAnimation = gameObject().root()->getComponent<eng::Animator>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  // Falls back to the shared instance when the search by type finds nothing.
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!porco) eng::warnOnce("trampolim.porco", "trampolim: no pig (porco) on the trampoline");
}

void trampolim::update() {
  if (porcogruda && porco && porcoPosition) porco->transform().setPosition(porcoPosition->position());
  if (ativo == 0 && eng::Time::time - createdAt_ >= kIdleLifeSeconds) destroi();
}

void trampolim::destroi() { eng::destroy(&gameObject()); }

void trampolim::onTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& who = other.gameObject();
  if (!who.compareTag(kPlayerTag)) return;
  // Only a player bounces: a "Player"-tagged object without its controller is passed over.
  auto* pc = who.getComponent<::PlayerController>();
  if (!pc) return;
  PlayerController = pc;
  // The state test keeps a second contact from starting a parallel ativa. The speed test is
  // strict: -1.5 starts a bounce, -1.0 and upward speeds do not.
  if (ativo != 0 || !pc->playerRb || !(pc->playerRb->velocity().y < kFallingBelow)) return;
  ativo = 1;
  // Cleared before the routine starts; otherwise update would keep pulling the pig back to
  // porcoPosition.
  porcogruda = false;
  startRoutine("ativa");
}

void trampolim::play(const eng::Ref<eng::Animator>& a, const char* state, const char* what) {
  if (a) a->play(state);
  else eng::warnOnce(eng::str("trampolim.", what), eng::str("trampolim: no ", what, " animator"));
}

eng::Routine trampolim::ativa() {
  if (PlayableAsset) PlayableAsset->setActive(true);
  else eng::warnOnce("trampolim.PlayableAsset", "trampolim: no launch object (PlayableAsset); nothing throws the player");
  play(tabuaAnimation, "tabua_jump", "plank");
  play(porcoAnimation, "trampolim2", "pig");
  if (porco) porco->setParent(nullptr);
  co_await eng::wait(kLaunchSeconds);
  play(porcoAnimation, "trampolim3", "pig");
  ativo = 2;
  co_await eng::wait(kLandSeconds);
  if (PlayerController && PlayerController->trampolimTemp) eng::destroy(PlayerController->trampolimTemp);
  play(porcoAnimation, "trampolim", "pig");
  play(tabuaAnimation, "tabua_idle", "plank");
  if (porco) porco->setParent(&gameObject());
  // The age is not restarted here: a bounce begun at 4.5 s ends at about 5.7 s, past the 5 s
  // limit, so the next update removes the trampoline.
  ativo = 0;
}
