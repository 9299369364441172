/*
 * Fills a scene's labels from the text lists of one language and carries out the cues that scene
 * data fires. awake() looks up the confirm action before it calls loaddialogoData(), because the
 * load also writes that action's key into a label. The lists kept by the load then serve
 * proximoTexto(), which steps through dialogos with a counter. The music cues act on the audio
 * controller found in awake(), and the scene cues go to the scene manager.
 */
#include "story/loadXML.h"

#include "story/abertura1.h"
#include "story/abertura2.h"

#include "core/AudioController.h"
#include "core/lang.h"
#include "core/saveLoad.h"
#include "engine/scene/scene_manager.h"
#include "story/LanguageFile.h"

namespace {

constexpr const char* kActionsAsset = "InputController";
constexpr const char* kConfirmAction = "confirm";
constexpr const char* kTitleScene = "Titulo";
constexpr int kSuspenseTrack = 17;
constexpr int kSorceressTrack = 14;

// An empty label is skipped, so a scene may leave out the ones it does not use.
void show(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

ENG_REFLECT(loadXML) {
  r.field("id", &loadXML::id);
  r.field("id2", &loadXML::id2);
  r.field("txtcortar1", &loadXML::txtcortar1);
  r.field("textcortar2", &loadXML::textcortar2);
  r.field("textcortar3", &loadXML::textcortar3);
  r.field("NomeDoXml", &loadXML::NomeDoXml);
  r.field("dialogos", &loadXML::dialogos);
  r.field("dialoQuemFala", &loadXML::dialoQuemFala);
  r.field("itensName", &loadXML::itensName);
  r.field("itensdescricao", &loadXML::itensdescricao);
  r.field("textchat", &loadXML::textchat);
  r.field("linhaDoTexto", &loadXML::linhaDoTexto);
  r.field("SceneName", &loadXML::SceneName);
  r.field("menu", &loadXML::menu);
  r.field("AudioController", &loadXML::AudioController);
  r.field("iconJoy", &loadXML::iconJoy);
  r.field("checkJoystickIcon", &loadXML::checkJoystickIcon);
  // Scene data reaches the methods by these strings, so a changed string must be changed there
  // too.
  r.method("loaddialogoData", &loadXML::loaddialogoData);
  r.method("proximoTexto", &loadXML::proximoTexto);
  r.method("textoBranco", &loadXML::textoBranco);
  r.method("changeScene", &loadXML::changeScene);
  r.method("confirmHome", &loadXML::confirmHome);
  r.method("tocamusica", &loadXML::tocamusica);
  r.method("tocamusicaMulher", &loadXML::tocamusicaMulher);
  r.method("mudoMusica", &loadXML::mudoMusica);
  r.method("diminuemusica", &loadXML::diminuemusica);
}

void loadXML::awake() {
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  confirm = inputActions ? inputActions->findAction(kConfirmAction) : nullptr;
  if (confirm) confirm->enable();
  else eng::logWarning("loadXML on '", gameObject().name, "': no action \"", kConfirmAction, "\" in '", kActionsAsset, "'");
  // The leading :: is needed because the member of the same name hides the class here.
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  // Replaces a code set in the scene data, so a value written to NomeDoXml takes effect only
  // through a later loaddialogoData().
  NomeDoXml = lang::xml;
  loaddialogoData();
}

// The file is read into a set of its own and taken only when it was read whole.
void loadXML::loaddialogoData() {
  const std::string wanted = NomeDoXml;
  eng::Parsed<TextLists> read = LanguageFile::load(wanted);
  // The fallback is tried only while no lists are held, and not when the file that just failed was
  // the fallback itself.
  if (!read && !loaded_ && wanted != LanguageFile::kFallback) {
    eng::logError("loadXML on '", gameObject().name, "': ", read.error(), "; the texts of '",
                  LanguageFile::kFallback, "' are shown instead");
    NomeDoXml = LanguageFile::kFallback;
    read = LanguageFile::load(NomeDoXml);
  }
  if (!read) {
    eng::logError("loadXML on '", gameObject().name, "': ", read.error(),
                  loaded_ ? eng::str("; the texts of '", loadedCode_, "' stay") : std::string("; no texts loaded"));
    // Keeps NomeDoXml true to the lists held: with "A" loaded and "B" failing, it goes back to
    // "A".
    if (loaded_) NomeDoXml = loadedCode_;
    return;
  }
  // Reached only with a complete set, so the five lists come from the same file.
  menu = std::move(read->menu);
  dialogos = std::move(read->dialogos);
  dialoQuemFala = std::move(read->dialoQuemFala);
  itensName = std::move(read->itensName);
  itensdescricao = std::move(read->itensdescricao);
  loaded_ = true;
  // After a fallback this is the fallback's code, not the one first asked for.
  loadedCode_ = NomeDoXml;

  // The outer checks matter: show() would skip an empty label too, but only after textAt() had
  // already looked up its entry.
  if (txtcortar1) show(txtcortar1, textAt(menu, id, "menu"));
  if (textcortar3) show(textcortar3, textAt(menu, id2, "menu"));
  if (textcortar2) UpdateCurrentKeyText(confirm, textcortar2, "", iconJoy);
}

void loadXML::UpdateCurrentKeyText(eng::InputAction* action, const eng::Ref<eng::ui::Text>& keyText,
                                   const std::string& labelText, const eng::Ref<eng::ui::Image>& icon) {
  (void)icon;  // the key-glyph check shows or hides it
  // Also covers a null confirm, which awake() leaves when the asset or the action is not found.
  if (!action || action->bindings().empty()) {
    eng::warnOnce(eng::str("loadXML.key:", action ? action->name() : std::string("-")),
                  eng::str("loadXML on '", gameObject().name, "': the action ",
                           action ? eng::quoteText(action->name()) : std::string("(none)"),
                           " has no binding; its key label is left as it is"));
    return;
  }
  const std::string key = action->bindingDisplayString(0, true);
  show(keyText, labelText + key);
  eng::logDebug("actionname: ", action->name());
  eng::logDebug("currentKey: ", key);
}

// ---------------------------------------------------------------- cues

void loadXML::proximoTexto() {
  // Counts up before reading: from 0 the first cue shows entry 1, and a start of -1 is needed to
  // show entry 0.
  ++linhaDoTexto;
  show(textchat, textAt(dialogos, linhaDoTexto, "dialogos"));
}

// The counter stays, so the next proximoTexto() goes on with the following line.
void loadXML::textoBranco() { show(textchat, " "); }

// The intro slideshows' confirm handlers belong to them and go with their scene, which
// the load removes at the end of this frame, before any further input.
// A slideshow still running would skip on the confirm of the next scene.
void loadXML::changeScene() {
  if (abertura1* first = abertura1::instance.get()) first->releaseConfirm();
  if (abertura2* second = abertura2::instance.get()) second->releaseConfirm();
  eng::SceneManager::get().loadScene(SceneName);
}

void loadXML::confirmHome() {
  if (saveLoad* keeper = saveLoad::instance.get()) {
    eng::destroy(&keeper->gameObject());
  } else {
    eng::warnOnce("loadXML.confirmHome", eng::str("loadXML on '", gameObject().name,
                                                  "': there is no save-slot keeper to remove; the title opens anyway"));
  }
  // The time scale is global and would otherwise carry a paused or slowed value into the title.
  eng::Time::timeScale = 1.0f;
  eng::SceneManager::get().loadScene(kTitleScene);
}

void loadXML::tocamusica() {
  eng::logDebug("tocando musica suspense");
  switchTrack(kSuspenseTrack);
}

void loadXML::tocamusicaMulher() {
  eng::logDebug("tocando musica suspense");
  switchTrack(kSorceressTrack);
}

void loadXML::mudoMusica() {
  // Silences in one step, where diminuemusica() leaves the change to the controller's "audiofade"
  // routine.
  if (AudioController && AudioController->sMusic) AudioController->sMusic->setVolume(0);
}

void loadXML::diminuemusica() {
  if (AudioController) AudioController->startRoutine("audiofade");
}

// A track the table does not have leaves the music as it is.
void loadXML::switchTrack(int track) {
  ::AudioController* audio = AudioController.get();
  if (!audio) {
    eng::warnOnce("loadXML.audio", eng::str("loadXML on '", gameObject().name, "': no audio controller; the music stays"));
    return;
  }
  // Track 17 needs at least 18 entries in Musica; with 17 it stops here.
  if (track < 0 || static_cast<size_t>(track) >= audio->Musica.size()) {
    eng::warnOnce(eng::str("loadXML.track", track),
                  eng::str("loadXML on '", gameObject().name, "': track ", track, " is past Musica (",
                           audio->Musica.size(), " tracks); the music stays"));
    return;
  }
  audio->trackSwitch(track);
}
