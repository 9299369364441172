/*
 * Pays a touched coin into the game controller's gold. The routine does its work before its first
 * wait, and `colisao` is cleared before anything else changes, so a second message finds nothing
 * left to collect.
 */
#include "player/fxcoin.h"

#include <algorithm>
#include <climits>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "platform/AchievementController.h"

namespace {
constexpr float kEffectLife = 0.3f;
constexpr int kGoldRush = 1000;  // gold at which the hook is told
}  // namespace

ENG_REFLECT(fxcoin) {
  r.field("valor", &fxcoin::valor);
  r.field("FxDestroy", &fxcoin::FxDestroy);
  r.field("colisao", &fxcoin::colisao);
  r.method("interacao", &fxcoin::interacao);
}

void fxcoin::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

eng::Routine fxcoin::interacao() {
  ::_GameController* gc = _GameController.get();
  if (!gc) eng::warnOnce("fxcoin:gc", "fxcoin: no game controller; coins cannot be collected");
  if (colisao && gc && gc->CurrentState == GameState::GAMEPLAY) {
    colisao = false;
    if (FxDestroy) {
      if (eng::GameObject* fx = eng::instantiate(FxDestroy, transform().position(), transform().localRotation()))
        eng::destroy(fx, kEffectLife);
    }
    eng::destroy(&gameObject());
    // Added in long long and clamped, so a full purse cannot wrap: INT_MAX gold plus a coin of 5
    // stays at INT_MAX.
    const long long sum = static_cast<long long>(gc->gold) + valor;
    gc->gold = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    eng::logDebug("moeda coletada");
    gc->updategoldtxt();
    if (::AudioController* audio = AudioController.get())
      ::AudioController::playEffect(audio->sFX.get(), audio->coins);
    // Tested on the new total, not on the crossing: going from 998 to 1003 calls the hook, and so
    // does the next coin while the gold stays at 1000 or more.
    if (gc->gold >= kGoldRush) AchievementController::call(&AchievementController::Gold_Rush);
  }
  co_await eng::wait(0);
}
