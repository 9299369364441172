#include "world/persistence/PassagemSecreta.h"

#include <algorithm>

namespace {
constexpr float kFadeStep = 0.04f;
constexpr float kFadeEnd = -1.0f;
constexpr double kFadeWait = 0.001;  // in practice one frame
}  // namespace

ENG_REFLECT(PassagemSecreta) {
  r.field("opacidade", &PassagemSecreta::opacidade);
  r.field("ativo", &PassagemSecreta::ativo);
  r.method("fadeoff", &PassagemSecreta::fadeoff);
}

void PassagemSecreta::setAlpha(float a) {
  if (!opacidade) {
    eng::warnOnce("PassagemSecreta.opacidade", "PassagemSecreta: no cover sprite (opacidade) to fade");
    return;
  }
  opacidade->color.a = std::clamp(a, 0.0f, 1.0f);
}

void PassagemSecreta::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  ativo = true;
  // A fade left over from a visit that ended in the same frame never saw `ativo` go:
  // one fade at a time, from the start.
  stopRoutine("fadeoff");
  startRoutine("fadeoff");
}

void PassagemSecreta::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  ativo = false;
  stopRoutine("fadeoff");
  setAlpha(1);
}

eng::Routine PassagemSecreta::fadeoff() {
  for (float i = 1; i > kFadeEnd; i -= kFadeStep) {
    if (!ativo) break;
    setAlpha(i);
    co_await eng::wait(kFadeWait);
  }
}
