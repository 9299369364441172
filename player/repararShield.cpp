/*
 * Runs the shield repair panel and the one-time tutorial that leads to it, both steered by the
 * game controller's `CurrentState`. The released key enters openShieldMenu, which opens, closes or
 * moves on from the tutorial according to that state; comando prices the repair, check refreshes
 * the labels and aplicar takes the gold. On the tutorial side, update claims the saved flag and
 * starts ativa. Both paths freeze the game through quietAndStop, and exit is what restores time,
 * volumes and GAMEPLAY.
 */
#include "player/repararShield.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/log/drop_errors.h"
#include "engine/ui/ui_system.h"

namespace {
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kRepairAction = "repair";
constexpr double kCloseAfter = 0.1;     // real seconds
constexpr double kTutorialAfter = 2.0;  // game seconds
constexpr float kMusicWhileOpen = 0.3f;
constexpr int kRepairedSound = 12;  // SoundFX entry
constexpr size_t kShieldTutorial = 0;  // orientacao entry

void setVolume(const eng::Ref<eng::audio::AudioSource>& source, float volume) {
  if (source) source->setVolume(volume);
}
}  // namespace

ENG_REFLECT(repararShield) {
  using R = repararShield;
  r.field("valorDoReparo", &R::valorDoReparo);
  r.field("total", &R::total);
  r.field("panelReparar", &R::panelReparar);
  r.field("panelOrientacao", &R::panelOrientacao);
  r.field("botao", &R::botao);
  r.field("botao2", &R::botao2);
  r.field("txt_valor", &R::txt_valor);
  r.field("txt_pMin", &R::txt_pMin);
  r.field("txt_gold", &R::txt_gold);
  r.field("goldanimation", &R::goldanimation);
  r.field("ativo", &R::ativo);
  r.method("openShieldMenu", &R::openShieldMenu);
  r.method("comando", &R::comando);
  r.method("check", &R::check);
  r.method("aplicar", &R::aplicar);
  r.method("reparar", &R::reparar);
  r.method("exit", &R::exit);
  r.method("ativa", &R::ativa);
}

void repararShield::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!_GameController) eng::logWarning("repararShield on '", gameObject().name, "': no game controller; no repair");
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  eng::InputAction* repair = inputActions ? inputActions->findAction(kRepairAction) : nullptr;
  if (!repair) {
    eng::logWarning("repararShield: no action \"", kRepairAction, "\"; the repair opens by no key");
    return;
  }
  repair->enable();
  repair->onCancelled(this, [this](const eng::InputCallbackContext&) {
    eng::dropErrors("repararShield.openShieldMenu", [&] { openShieldMenu(); });
  });
}

void repararShield::openShieldMenu() {
  if (botao) botao->select();
  if (botao2) botao2->interactable = false;
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  switch (gc->CurrentState) {
    case GameState::GAMEPLAY:
      eng::logDebug("abrindo raparar escudo");
      comando();
      break;
    case GameState::REPARAR:
      startRoutine(exit(), "exit");
      break;
    case GameState::ORIENTACAO:
      // Cancels a tutorial still waiting out its delay; if the panel is already up, the next line
      // hides it.
      stopRoutine("ativa");
      if (panelOrientacao) panelOrientacao->setActive(false);
      // Must come before comando, which treats any state but GAMEPLAY as a request to close.
      gc->CurrentState = GameState::GAMEPLAY;
      comando();
      break;
    default:
      break;
  }
}

// Volumes are set from the maximum, not scaled from the current level, so running it twice, for
// the tutorial and then the repair, leaves the music at 0.3 of the maximum and not 0.09.
void repararShield::quietAndStop() {
  if (::AudioController* audio = AudioController.get()) {
    setVolume(audio->sMusic, ::AudioController::volumeMaximoMusica * kMusicWhileOpen);
    setVolume(audio->sFX, 0);
    setVolume(audio->sFX2, 0);
  }
  eng::Time::timeScale = 0;
}

void repararShield::comando() {
  if (eng::Animator* own = gameObject().getComponent<eng::Animator>()) own->play("idle");
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  // Acts as a toggle: with the panel already showing, or outside free play, the call closes
  // instead of opening.
  if ((panelReparar && panelReparar->activeSelf()) || gc->CurrentState != GameState::GAMEPLAY) {
    startRoutine(exit(), "exit");
    return;
  }
  quietAndStop();
  if (panelReparar) panelReparar->setActive(true);
  gc->CurrentState = GameState::REPARAR;
  eng::ui::setSelected(nullptr);
  if (botao) botao->select();
  // With 3 of 10 points left at 10 gold each, the price is (10 - 3) * 10 = 70; a full shield costs
  // 0. It has to be set before check, which enables `botao2` only for a price other than 0.
  total = (gc->shieldPontoMax - gc->shieldPontoMin) * valorDoReparo;
  if (txt_valor) txt_valor->text = std::to_string(total);
  check();
  if (goldanimation) goldanimation->play("shield_nogold");
}

void repararShield::check() {
  ::_GameController* gc = _GameController.get();
  if (botao2) botao2->interactable = total != 0;
  if (!gc) return;
  if (txt_pMin) txt_pMin->text = std::to_string(gc->shieldPontoMin) + "/" + std::to_string(gc->shieldPontoMax);
  if (txt_gold) txt_gold->text = std::to_string(gc->gold);
}

void repararShield::aplicar() {
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  // Exactly enough gold is accepted: 70 gold against a price of 70 leaves 0. On a refusal gold,
  // shield and price stay as they were, so the player can try again.
  if (gc->gold < total) {
    if (goldanimation) goldanimation->play("gold_nome");
    return;
  }
  gc->gold -= total;
  gc->shieldPontoMin = gc->shieldPontoMax;
  // Cleared before check so that check switches `botao2` off; the focus then goes to `botao`,
  // which stays usable.
  total = 0;
  if (txt_valor) txt_valor->text = "0";
  check();
  if (botao) botao->select();
  gc->shieldbar();
  if (::AudioController* audio = AudioController.get())
    ::AudioController::playEffect(audio->sFX2.get(), audio->soundFX(kRepairedSound));
}

eng::Routine repararShield::exit() {
  // Counted in real time because the time scale is 0 here and a wait in game time would never end.
  // Until it is over the state remains REPARAR.
  co_await eng::waitRealtime(kCloseAfter);
  if (panelReparar) panelReparar->setActive(false);
  if (::_GameController* gc = _GameController.get()) gc->CurrentState = GameState::GAMEPLAY;
  eng::Time::timeScale = 1;
  if (::AudioController* audio = AudioController.get()) {
    setVolume(audio->sMusic, ::AudioController::volumeMaximoMusica);
    setVolume(audio->sFX, ::AudioController::volumeMaximoFX);
    setVolume(audio->sFX2, ::AudioController::volumeMaximoFX);
  }
}

void repararShield::update() {
  ::_GameController* gc = _GameController.get();
  // A tutorial that falls due in another state is not lost: `ativo` stays set until the game is
  // back in GAMEPLAY.
  if (!gc || !ativo || gc->CurrentState != GameState::GAMEPLAY) return;
  if (gc->orientacao.size() <= kShieldTutorial) {
    eng::warnOnce("repararShield.orientacao", "repararShield: the game controller has no tutorial flags; one is added");
    // Reached only when the list is empty, so growing it to one entry drops no saved flag; the new
    // false lets the tutorial run.
    gc->orientacao.resize(kShieldTutorial + 1, false);
  }
  if (gc->orientacao[kShieldTutorial]) return;
  // Set when the tutorial is scheduled, not when its panel appears, so a tutorial cut short during
  // the delay counts as seen.
  gc->orientacao[kShieldTutorial] = true;
  ativo = false;
  // Set before the routine starts, since ativa shows the panel only if it still finds this state
  // after its wait.
  gc->CurrentState = GameState::ORIENTACAO;
  startRoutine(ativa(), "ativa");
}

eng::Routine repararShield::ativa() {
  co_await eng::wait(kTutorialAfter);
  ::_GameController* gc = _GameController.get();
  if (!gc || gc->CurrentState != GameState::ORIENTACAO) co_return;
  if (panelOrientacao) panelOrientacao->setActive(true);
  quietAndStop();
  if (eng::Animator* own = gameObject().getComponent<eng::Animator>()) own->play("shield_avatar 0");
}
