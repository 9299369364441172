/*
 * Plays a timed slideshow and lets the player cut it short. abertura1::start hides the panels,
 * lets Slideshow::begin hook up the confirm action, and starts inicia, which steps through the
 * panels and the music. A skip arrives in cortacena, which stops that schedule and starts corta;
 * the shared Slideshow::corta then fades, releases the input, waits and loads the next scene.
 * Slideshow owns no scene data: it works on the component's own fields through pointers, which
 * must be set before any of its methods run.
 */
#include "story/abertura1.h"

#include <cstdint>
#include <string>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "engine/anim/animator.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr const char* kActionsAsset = "InputController";
constexpr const char* kConfirm = "confirm";
constexpr size_t kFadePanel = 5;
constexpr size_t kHandheldHint = 0;  // removed on handheld platforms
constexpr size_t kDesktopHint = 1;   // removed elsewhere
constexpr size_t kAlwaysRemovedHint = 2;
constexpr float kSkipToLoad = 3.0f;
constexpr int kAfterFirst = 4;  // build index the first slideshow's skip loads
constexpr int kSecondTrack = 1;

// The schedule of the first slideshow, in seconds.
constexpr float kPanel0Time = 68.0f;
constexpr float kPanel1Time = 5.3f;
constexpr float kPanel2Time = 21.0f;
constexpr float kFadeBeforePanel3 = 11.0f;
constexpr float kPanel3Time = 46.0f;
constexpr float kQuietTime = 11.0f;
constexpr float kLastFadeTime = 7.0f;

eng::StaticReset g_resetStatics([] { abertura1::instance.reset(); });

// The cast holds because this function is registered only by abertura1::start, which passes itself
// as the owner.
void skipFirst(eng::Behaviour& b) { static_cast<abertura1&>(b).cortacena(); }

}  // namespace

eng::Ref<abertura1> abertura1::instance;

ENG_REFLECT(abertura1) {
  r.field("cutscene", &abertura1::cutscene);
  r.field("cordado", &abertura1::cordado);
  r.field("AudioController", &abertura1::AudioController);
  r.field("mobile", &abertura1::mobile);
  r.field("botao", &abertura1::botao);
  r.field("TelaDeCarregamento", &abertura1::TelaDeCarregamento);
  r.method("cortacena", &abertura1::cortacena);
  r.method("OnJumpPerformed", &abertura1::OnJumpPerformed);
  r.method("inicia", &abertura1::inicia);
  r.method("corta", &abertura1::corta);
}

namespace abertura_detail {

void Slideshow::begin(eng::Behaviour& owner, void (*skip)(eng::Behaviour&), size_t alwaysRemoved) {
  *inputActions = eng::InputActionAsset::load(kActionsAsset);
  *confirm = (*inputActions)->findAction(kConfirm);
  if (eng::InputAction* c = *confirm) {
    eng::Behaviour* self = &owner;
    // The returned id is kept so that release can remove exactly this callback later.
    handler = c->onPerformed(&owner, [self, skip](const eng::InputCallbackContext&) { skip(*self); });
    c->enable();
  } else {
    eng::warnOnce(std::string(owner.type().name) + ".confirm",
                  std::string(owner.type().name) + ": no action \"confirm\"; only a skip button skips");
  }
  *loader = eng::rt().findObjectOfType<::TelaDeCarregamento>();
  *mobile = eng::Platform::isHandheld();
  const size_t removed = *mobile ? kHandheldHint : kDesktopHint;
  for (size_t i : {removed, alwaysRemoved}) {
    // SIZE_MAX stands for "no further hint to remove", so it is passed over without a warning.
    if (i == SIZE_MAX) continue;
    if (i < botao->size() && (*botao)[i]) eng::destroy((*botao)[i].get());
    else
      eng::warnOnce(std::string(owner.type().name) + ".botao" + std::to_string(i),
                    std::string(owner.type().name) + " on '" + owner.gameObject().name + "': no skip hint " +
                        std::to_string(i));
  }
}

void Slideshow::release() {
  if (eng::InputAction* c = *confirm) {
    // A negative id means no callback is registered, either because begin never ran or because
    // release already did its work.
    if (handler >= 0) c->removeCallback(handler);
    c->disable();
  }
  handler = -1;
}

// Gives null after the warning instead of failing, so callers drop only that picture. The waits of
// the schedule still run, and later steps keep their times.
eng::GameObject* Slideshow::panel(const eng::Behaviour& owner, size_t i) const {
  if (i < cutscene->size() && (*cutscene)[i]) return (*cutscene)[i].get();
  eng::warnOnce(std::string(owner.type().name) + ".cutscene" + std::to_string(i),
                std::string(owner.type().name) + " on '" + owner.gameObject().name + "': no panel " +
                    std::to_string(i) + "; that step shows nothing");
  return nullptr;
}

void Slideshow::showPanel(const eng::Behaviour& owner, size_t i, bool on) const {
  if (eng::GameObject* p = panel(owner, i)) p->setActive(on);
}

eng::Routine Slideshow::corta(eng::Behaviour& owner, int buildIndex) {
  if (eng::GameObject* fade = panel(owner, kFadePanel)) {
    fade->setActive(true);
    if (eng::Animator* a = fade->getComponent<eng::Animator>()) a->play("fadeIN");
  }
  if (::AudioController* ac = audio->get()) ac->startRoutine("audiofade");
  else
    eng::warnOnce(std::string(owner.type().name) + ".audio",
                  std::string(owner.type().name) + ": no audio controller; the music does not fade");
  // Released before the wait, so further presses of confirm during the three seconds no longer
  // reach the skip handler.
  release();
  co_await eng::wait(kSkipToLoad);
  if (!*loader) *loader = eng::rt().findObjectOfType<::TelaDeCarregamento>();  // a skip before the start
  if (::TelaDeCarregamento* screen = loader->get()) {
    screen->LoadLevel(buildIndex);
  } else {
    eng::logError(owner.type().name, " on '", owner.gameObject().name, "': no loading screen in the scene; build index ",
                  buildIndex, " is loaded directly");
    eng::SceneManager::get().loadScene(buildIndex);
  }
}

}  // namespace abertura_detail

// Points the shared part at this object's own fields, so scene data, the skip and the schedule all
// see the same values. Since these are addresses, a member-by-member copy of the component would
// still point into the first one.
abertura1::abertura1() {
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
void abertura1::start() {
  instance = this;
  // Done before the cordado test, so the four pictures are hidden even when a skip came first. The
  // fade panel, index 5, is not touched, because that skip may already be showing it.
  for (size_t i = 0; i < 4; ++i) show_.showPanel(*this, i, false);
  if (cordado) return;
  show_.begin(*this, skipFirst, kAlwaysRemovedHint);
  startRoutine(inicia(), "inicia");
}

// Counted from the start in scaled seconds, panel 0 shows until 68, panel 1 until 73.3 and panel 2
// until 105.3, with the music fade beginning at 94.3. Panel 3 then comes up with the second track,
// panel 4 follows at 162.3 and the last fade at 169.3. Panel 3 is not switched off when panel 4
// appears.
eng::Routine abertura1::inicia() {
  show_.showPanel(*this, 0, true);
  co_await eng::wait(kPanel0Time);
  show_.showPanel(*this, 0, false);
  show_.showPanel(*this, 1, true);
  co_await eng::wait(kPanel1Time);
  show_.showPanel(*this, 1, false);
  show_.showPanel(*this, 2, true);
  co_await eng::wait(kPanel2Time);
  if (AudioController) AudioController->startRoutine("audiofade");
  co_await eng::wait(kFadeBeforePanel3);
  show_.showPanel(*this, 2, false);
  show_.showPanel(*this, 3, true);
  if (AudioController) {
    // The fade of the step before must not go on lowering the new track.
    AudioController->stopRoutine("audiofade");
    if (eng::audio::AudioSource* music = AudioController->sMusic.get()) {
      if (static_cast<size_t>(kSecondTrack) < AudioController->Musica.size())
        music->setClip(AudioController->Musica[kSecondTrack]);
      else
        eng::warnOnce("abertura1.track", "abertura1: the audio controller has no track 1; the music stays");
      // The earlier fade had 11 seconds to lower the volume, so it is put back to the maximum
      // before the track plays.
      music->setVolume(::AudioController::volumeMaximoMusica);
      music->setLoop(false);
      music->play();
    }
  }
  co_await eng::wait(kPanel3Time);
  co_await eng::wait(kQuietTime);
  if (eng::GameObject* last = show_.panel(*this, 4)) {
    last->setActive(true);
    if (eng::Animator* a = last->getComponent<eng::Animator>()) a->play("fadeIN");
  }
  co_await eng::wait(kLastFadeTime);
  if (AudioController) AudioController->startRoutine("audiofade");
}

void abertura1::cortacena() {
  if (cordado) return;
  // Ends inicia, which would otherwise go on switching panels and music under the fade. It has to
  // come before startRoutine below, or it would stop the new corta as well.
  stopAllRoutines();
  // Turns later calls into no-ops, so the load is requested once, and tells a start that has not
  // run yet to leave the schedule out.
  cordado = true;
  startRoutine(corta(), "corta");
}

// Waits on the shared routine, so stopping or finishing this one covers the whole skip; only the
// build index belongs to this slideshow.
eng::Routine abertura1::corta() { co_await show_.corta(*this, kAfterFirst); }
