/*
 * Plays effects and music, and takes the music through loop points, fades and track changes. Table
 * lookups are bounds-checked: a bad index logs a warning and yields an empty clip name or leaves
 * the step out. A track change stops any running fade, fades the old track out, swaps the clip at
 * zero volume, fades the new one in and may then show a stage banner through the game controller.
 * Fades do one step per routine run and restart themselves by name. The static effect volume is
 * also read by audioAjuste, which copies it to its own source.
 */
#include "core/AudioController.h"

#include "core/_GameController.h"

namespace {

// Every step moves the volume by fadeSpeed. At 0.1 a fade from 1 to 0 takes about ten steps,
// roughly one second, and the fade back in about half that.
constexpr double kFadeOutStep = 0.1;   // seconds between fade-out steps
constexpr double kFadeInStep = 0.05;   // seconds between fade-in steps

eng::StaticReset g_resetVolumes([] {
  AudioController::volumeMaximoMusica = 1.0f;
  AudioController::volumeMaximoFX = 1.0f;
});

template <class T>
bool inTable(const std::vector<T>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < table.size();
}

// The warning is keyed by table name, so a bad index met on every update logs once, and a
// different bad index in the same table then stays silent.
void outside(const char* tableName, int index, size_t size) {
  eng::warnOnce(eng::str("AudioController.", tableName),
                eng::str("AudioController: index ", index, " is outside ", tableName, " (", size, " entries)"));
}

}  // namespace

float AudioController::volumeMaximoMusica = 1.0f;
float AudioController::volumeMaximoFX = 1.0f;

ENG_REFLECT(AudioController) {
  using A = AudioController;
  r.field("mostrarNome", &A::mostrarNome);
  r.field("time", &A::time);
  r.field("turnoDaMusicaTemp", &A::turnoDaMusicaTemp);
  r.field("stageArray", &A::stageArray);
  r.field("fadeSpeed", &A::fadeSpeed);
  r.field("sMusic", &A::sMusic);
  r.field("sFX", &A::sFX);
  r.field("sFX2", &A::sFX2);
  r.field("turnodaMusica", &A::turnodaMusica);
  r.field("Musica", &A::Musica);
  r.field("coins", &A::coins);
  r.field("levelup", &A::levelup);
  r.field("clic", &A::clic);
  r.field("buttonDestroi", &A::buttonDestroi);
  r.field("buttonEquip", &A::buttonEquip);
  r.field("death", &A::death);
  r.field("vida", &A::vida);
  r.field("SoundFX", &A::SoundFX);
  r.field("loop", &A::loop);
  r.field("inicio", &A::inicio);
  r.field("fim", &A::fim);
  r.field("autotoca", &A::autotoca);
  // The routines are started and stopped by these strings, so a renamed entry must be changed at
  // every startRoutine and stopRoutine call too.
  r.method("audiofade", &A::audiofade);
  r.method("audioaumenta", &A::audioaumenta);
  r.method("trocamusica", &A::trocamusica);
}

void AudioController::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (autotoca && sMusic) {
    sMusic->setClip(track(turnodaMusica));
    sMusic->setVolume(volumeMaximoMusica);
    sMusic->play();
  }
}

void AudioController::update() {
  // A track may loop from an end point back to a start point inside its clip.
  if (loop.empty() || !sMusic) return;
  const int t = turnodaMusica;
  // All three tables must cover the track; if one is too short, the track plays without its loop
  // points.
  if (!inTable(loop, t) || !inTable(inicio, t) || !inTable(fim, t)) {
    outside("loop", t, loop.size());
    return;
  }
  if (loop[static_cast<size_t>(t)] && sMusic->time() > fim[static_cast<size_t>(t)])
    sMusic->setTime(inicio[static_cast<size_t>(t)]);
}

// ---------------------------------------------------------------- playback

void AudioController::playEffect(eng::audio::AudioSource* source, const std::string& clip) {
  playEffect(source, clip, volumeMaximoFX);
}

void AudioController::playEffect(eng::audio::AudioSource* source, const std::string& clip, float volume) {
  // A missing source is ignored, so callers can pass a reference that may be unset.
  if (!source) return;
  source->setClip(clip);
  source->setVolume(volume);
  source->play();
}

std::string AudioController::soundFX(int index) const {
  if (inTable(SoundFX, index)) return SoundFX[static_cast<size_t>(index)];
  outside("SoundFX", index, SoundFX.size());
  return {};
}

std::string AudioController::track(int index) const {
  if (inTable(Musica, index)) return Musica[static_cast<size_t>(index)];
  outside("Musica", index, Musica.size());
  return {};
}

void AudioController::trackSwitch(int index, bool setVolume) {
  // Recorded even without a music source, since update() picks the loop points by this index.
  turnodaMusica = index;
  if (!sMusic) return;
  sMusic->setClip(track(index));
  if (setVolume) sMusic->setVolume(volumeMaximoMusica);
  sMusic->play();
}

// ---------------------------------------------------------------- fades and track change

eng::Routine AudioController::audiofade() {
  co_await eng::wait(kFadeOutStep);
  if (sMusic && sMusic->volume() > 0) {
    sMusic->setVolume(sMusic->volume() - fadeSpeed);
    startRoutine("audiofade");
  }
}

eng::Routine AudioController::audioaumenta() {
  // The last step may pass the setting by less than one step.
  co_await eng::wait(kFadeInStep);
  // With fadeSpeed 0.1 and a setting of 0.25 the volume goes 0.1, 0.2, 0.3 and stops there.
  if (sMusic && sMusic->volume() < volumeMaximoMusica) {
    sMusic->setVolume(sMusic->volume() + fadeSpeed);
    startRoutine("audioaumenta");
  }
}

eng::Routine AudioController::trocamusica() {
  // A fade still running from an earlier change would work against the new one, as both write the
  // same volume.
  stopRoutine("audioaumenta");
  stopRoutine("audiofade");
  turnodaMusica = turnoDaMusicaTemp;  // the new track's loop points apply from here on
  startRoutine("audiofade");
  // With the default 3 seconds, a fade from full volume ends after about one, leaving some two
  // seconds of silence. A shorter time cuts the fade off instead.
  co_await eng::wait(time);

  stopRoutine("audiofade");
  if (sMusic) {
    // The new clip starts silent, and audioaumenta raises it from zero.
    sMusic->setVolume(0);
    sMusic->setClip(track(turnoDaMusicaTemp));
    sMusic->play();
  }
  startRoutine("audioaumenta");

  ::_GameController* gc = _GameController.get();
  if (!mostrarNome || !gc) co_return;
  if (!inTable(gc->stagenameObj, stageArray)) {
    outside("stagenameObj", stageArray, gc->stagenameObj.size());
    co_return;
  }
  eng::Ref<eng::GameObject> banner = gc->stagenameObj[static_cast<size_t>(stageArray)];
  if (gc->faseAtual == banner) co_return;  // this stage's name is shown already
  if (gc->panelfasename) gc->panelfasename->setActive(true);
  // Hiding every entry first leaves at most the new banner visible; unset entries are skipped.
  for (auto& s : gc->stagenameObj)
    if (s) s->setActive(false);
  gc->faseAtual = banner;
  if (banner) banner->setActive(true);
  // Stopped before it is started, so a run begun for the previous banner does not carry on beside
  // the new one.
  gc->stopRoutine("escodenomedafae");
  gc->startRoutine("escodenomedafae");
}

// ---------------------------------------------------------------- audioAjuste

ENG_REFLECT(audioAjuste) {
  r.field("audiosource", &audioAjuste::audiosource);
}

void audioAjuste::start() {
  // A source assigned in the scene is kept; the one on this object is only the fallback.
  if (!audiosource) audiosource = gameObject().getComponent<eng::audio::AudioSource>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  // The leading :: is required, because the member called AudioController hides the class of that
  // name here.
  if (audiosource) audiosource->setVolume(::AudioController::volumeMaximoFX);
}

// Reapplied on every update, so a changed setting reaches a sound already playing, and a volume
// set elsewhere on this source is overwritten.
void audioAjuste::update() {
  if (audiosource) audiosource->setVolume(::AudioController::volumeMaximoFX);
}
