/*
 * Runs a skippable slideshow by steering show_, which does the panel and closing work on this
 * component's fields. start() publishes the instance, begins show_ and starts the timed schedule;
 * a skip from a button, the jump action or the handler given to show_ ends in cortacena(), which
 * replaces the schedule with the closing routine. cordado is the latch between the two paths: once
 * set, neither another skip nor a late start() does anything.
 */
#include "story/abertura2.h"

#include <cstdint>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "engine/platform/platform.h"

namespace {

constexpr float kPanelTime = 24.0f;
constexpr int kAfterSecond = 5;  // build index the second slideshow's skip loads
constexpr size_t kNoHint = SIZE_MAX;

eng::StaticReset g_resetStatics([] { abertura2::instance.reset(); });

void skipSecond(eng::Behaviour& b) { static_cast<abertura2&>(b).cortacena(); }

}  // namespace

eng::Ref<abertura2> abertura2::instance;

ENG_REFLECT(abertura2) {
  r.field("cutscene", &abertura2::cutscene);
  r.field("cordado", &abertura2::cordado);
  r.field("AudioController", &abertura2::AudioController);
  r.field("mobile", &abertura2::mobile);
  r.field("botao", &abertura2::botao);
  r.field("TelaDeCarregamento", &abertura2::TelaDeCarregamento);
  r.method("cortacena", &abertura2::cortacena);
  r.method("OnJumpPerformed", &abertura2::OnJumpPerformed);
  r.method("inicia", &abertura2::inicia);
  r.method("corta", &abertura2::corta);
}

// show_ receives addresses, not values, so it works on whatever these fields hold when it runs.
abertura2::abertura2() {
  show_.cutscene = &cutscene;
  show_.botao = &botao;
  show_.audio = &AudioController;
  show_.loader = &TelaDeCarregamento;
  show_.mobile = &mobile;
  show_.inputActions = &inputActions;
  show_.confirm = &confirm;
}

// A skip before the start (a button pressed on the first frame) leaves the schedule
// and the handler out.
void abertura2::start() {
  instance = this;
  if (cordado) return;
  show_.begin(*this, skipSecond, kNoHint);
  startRoutine(inicia(), "inicia");
}

eng::Routine abertura2::inicia() {
  show_.showPanel(*this, 0, false);
  co_await eng::wait(kPanelTime);
  show_.showPanel(*this, 0, true);
}

void abertura2::cortacena() {
  if (cordado) return;
  // Must come before corta() is started, which it would otherwise stop too.
  stopAllRoutines();
  cordado = true;
  startRoutine(corta(), "corta");
}

eng::Routine abertura2::corta() { co_await show_.corta(*this, kAfterSecond); }
