/*
 * Runs the opening of the worm fight in two parts. The trigger contact does the immediate work: it
 * locks itself, gives the player back his controller, starts the timed routine and creates the
 * worm. The routine then works on minhocaAnimation, minhocao and audio, which createWorm has
 * filled. Each of them is tested before use, so a worm that could not be made does not keep the
 * routine from its end.
 */
#include "enemies/minhocao/minhocaStart.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/minhocao/minhocao.h"
#include "engine/physics/physics.h"
#include "player/AutoMove.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr int kIntroTrack = 4;
constexpr int kFightTrack = 5;
constexpr double kWallsUp = 2.0;     // seconds before the worm rises
constexpr double kWormRises = 4.2;   // seconds of the rising clip before the pause
constexpr double kPause = 3.0;       // seconds the worm holds still
}  // namespace

ENG_REFLECT(minhocaStart) {
  using S = minhocaStart;
  r.field("id", &S::id);
  r.field("prefavMinhocao", &S::prefavMinhocao);
  r.field("minhocaAnimation", &S::minhocaAnimation);
  r.field("minhocao", &S::minhocao);
  r.field("audio", &S::audio);
  r.field("colisorSala", &S::colisorSala);
  r.field("colisorPosition", &S::colisorPosition);
  r.field("posicaoMinhocao", &S::posicaoMinhocao);
  r.method("chama", &S::chama);
}

void minhocaStart::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!_GameController)
    eng::warnOnce("minhocaStart:gc", eng::str("minhocaStart on '", gameObject().name,
                                               "': no game controller; the arena never starts"));
}

// A trigger switched on again is armed again, its box collider with it.
void minhocaStart::onEnable() {
  acted_ = false;
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(true);
}

void minhocaStart::onTriggerEnter2D(eng::Collider2D& other) {
  if (acted_ || other.gameObject().tag != kPlayerTag) return;
  // The controller test also covers createWorm, which uses _GameController without testing it
  // again.
  if (!_GameController || _GameController->CurrentState != GameState::CUTSCENE) return;
  acted_ = true;

  AutoMove::move = false;
  if (PlayerController) PlayerController->setEnabled(true);
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  // The routine may start before the worm exists, because it does not touch the worm until its
  // first wait of 2 s is over.
  startRoutine("chama");
  createWorm();
  if (PlayerController) {
    eng::Vec3 s = PlayerController->transform().localScale();
    // Facing is the sign of the x scale: -1.2 becomes 1.2, and 1.2 stays.
    s.x = std::fabs(s.x);
    PlayerController->transform().setLocalScale(s);
  }
}

void minhocaStart::createWorm() {
  // The key holds only the object's name, so whichever problem is met first is the one logged.
  const auto say = [this](const std::string& what) {
    eng::errorOnce(eng::str("minhocaStart:worm:", gameObject().name),
                   eng::str("minhocaStart on '", gameObject().name, "': ", what, "; the intro goes on without it"));
  };
  if (!prefavMinhocao) return say("no worm template (prefavMinhocao)");
  const eng::Quat turn = PlayerController ? PlayerController->transform().localRotation() : eng::Quat{};
  eng::GameObject* worm = eng::instantiate(prefavMinhocao, posicaoMinhocao, turn);
  if (!worm) return say("the worm could not be made");
  _GameController->ObjetosTemporarios.emplace_back(worm);
  // Taken from the new worm at once, so chama acts on this fight's worm and not on one from an
  // earlier fight.
  minhocaAnimation = worm->getComponent<eng::Animator>();
  minhocao = worm->getComponentInChildren<::minhocao>(true);
  audio = minhocao ? minhocao->audio : nullptr;
  if (!minhocaAnimation || !minhocao || !audio)
    say(eng::str("the worm '", worm->name, "' lacks ", !minhocaAnimation ? "its root animator" : !minhocao ? "minhocao" : "its audio object"));
}

eng::Routine minhocaStart::chama() {
  if (_GameController) _GameController->CurrentState = GameState::CUTSCENE;
  if (colisorSala) {
    if (eng::GameObject* walls = eng::instantiate(colisorSala, colisorPosition, transform().localRotation());
        walls && _GameController)
      _GameController->ObjetosTemporarios.emplace_back(walls);
  } else {
    eng::warnOnce(eng::str("minhocaStart:walls:", gameObject().name),
                  eng::str("minhocaStart on '", gameObject().name, "': no wall template (colisorSala); the arena stays open"));
  }
  if (AudioController) AudioController->trackSwitch(kIntroTrack);
  co_await eng::wait(kWallsUp);

  if (PlayerController) PlayerController->mirror = false;
  if (minhocaAnimation) minhocaAnimation->setEnabled(true);
  co_await eng::wait(kWormRises);

  // Switching the animator off holds the worm in the pose it has reached; the spikes have
  // animators of their own and need stopping separately.
  if (minhocaAnimation) minhocaAnimation->setEnabled(false);
  if (audio) audio->setActive(false);
  if (minhocao)
    for (auto& a : minhocao->aninEspinhos)
      if (a) a->setEnabled(false);
  co_await eng::wait(kPause);

  if (minhocao)
    for (auto& a : minhocao->aninEspinhos)
      if (a) a->setEnabled(true);
  if (audio) audio->setActive(true);
  // Comes just before free play returns, yet the worm does not act first: each combat routine
  // opens with a wait of 5 s.
  if (minhocao) minhocao->lifecheck();
  if (minhocaAnimation) minhocaAnimation->setEnabled(true);
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  if (AudioController) AudioController->trackSwitch(kFightTrack);
  // Goes last, after the game has been handed back; onEnable arms the trigger again if the object
  // is switched on later.
  gameObject().setActive(false);
}
