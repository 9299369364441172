/*
 * Puts one mixer voice behind a component. Clip, volume and loop are kept here and passed on once
 * a voice exists; until then they wait, along with a start time, and the voice takes them all when
 * made. After that the mixer holds the playback state.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/time/runtime.h"

namespace eng::audio {

// Clip, volume and loop are written through their setters, so a change also reaches a voice that
// already exists.
ENG_REFLECT(AudioSource) {
  r.field("clip", &AudioSource::clip_, &AudioSource::setClip);
  r.field("volume", &AudioSource::volume_, &AudioSource::setVolume);
  r.field("loop", &AudioSource::loop_, &AudioSource::setLoop);
  r.field("playOnAwake", &AudioSource::playOnAwake);
  r.method("Play", &AudioSource::play);
  r.method("Stop", &AudioSource::stop);
}

int AudioSource::voice() {
  // Zero means no voice, so the mixer must not hand out 0 as an id.
  if (!voice_) {
    AudioSystem& sys = gameObject().runtime().system<AudioSystem>();
    voice_ = sys.addVoice(gameObject().name);
    sys.setClip(voice_, ClipLibrary::find(clip_));
    sys.setVolume(voice_, volume_);
    sys.setLoop(voice_, loop_);
    // Must follow setClip, which rewinds the voice, and needs the clip to limit the time.
    if (pendingTime_ > 0) sys.setTime(voice_, pendingTime_);
  }
  return voice_;
}

void AudioSource::awake() { voice(); }

void AudioSource::onEnable() {
  // Runs at every enabling, not just the first, so a source switched off and on again plays from
  // the start.
  if (playOnAwake && !clip_.empty()) play();
}

void AudioSource::onDisable() {
  if (voice_) gameObject().runtime().system<AudioSystem>().stop(voice_);
}

void AudioSource::onDestroy() {
  if (voice_) gameObject().runtime().system<AudioSystem>().removeVoice(voice_);
  voice_ = 0;
}

void AudioSource::setClip(const std::string& name) {
  clip_ = name;
  pendingTime_ = 0;
  if (voice_) gameObject().runtime().system<AudioSystem>().setClip(voice_, ClipLibrary::find(clip_));
}

float AudioSource::clipLength() const {
  const AudioClip* c = ClipLibrary::find(clip_);
  return c ? c->length : 0.0f;
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  // Passes the stored member rather than v, so the mixer gets the clamped value.
  if (voice_) gameObject().runtime().system<AudioSystem>().setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool on) {
  loop_ = on;
  if (voice_) gameObject().runtime().system<AudioSystem>().setLoop(voice_, on);
}

void AudioSource::play() {
  if (clip_.empty()) return;
  if (!isActiveAndEnabled()) {
    logWarning("cannot play '", clip_, "': the source on '", gameObject().name, "' is disabled or inactive");
    return;
  }
  gameObject().runtime().system<AudioSystem>().play(voice(), false);
}

void AudioSource::stop() {
  pendingTime_ = 0;
  if (voice_) gameObject().runtime().system<AudioSystem>().stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ && gameObject().runtime().system<AudioSystem>().isPlaying(voice_); }

float AudioSource::time() const {
  return voice_ ? gameObject().runtime().system<AudioSystem>().time(voice_) : pendingTime_;
}

void AudioSource::setTime(float seconds) {
  if (voice_) {
    gameObject().runtime().system<AudioSystem>().setTime(voice_, seconds);
  } else {
    float len = clipLength();
    // Stays just inside the clip: 5 on a clip of 2 seconds gives 1.9999. Without a clip the length
    // is 0 and so is the result, so set the clip first; setClip also clears this time.
    pendingTime_ = std::min(std::max(seconds, 0.0f), std::max(len - 1e-4f, 0.0f));
  }
}

}  // namespace eng::audio
