/*
 * Mixes all playing voices into a stereo float stream. With a device open, SDL's audio thread
 * calls mix, which both sounds the voices and moves their time; without one, input moves them by
 * real time, so playback still ends or loops. The game thread changes voices by id while that
 * thread reads them, so every access to the voice table takes the mutex. Most calls with an
 * unknown id do nothing.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/time/statics.h"
#include "engine/time/time.h"

namespace eng::audio {
namespace {
constexpr size_t kMaxPlayRecords = 256;
constexpr int kMixRate = 44100;
StaticReset g_resetMaster([] { AudioSystem::masterVolume = 1.0f; });

void callback(void* self, Uint8* stream, int bytes) {
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
  int frames = bytes / static_cast<int>(sizeof(float) * 2);
  static_cast<AudioSystem*>(self)->mix(reinterpret_cast<float*>(stream), frames, kMixRate);
}
}  // namespace

AudioSystem::~AudioSystem() {
  if (device_) {
    // Closing comes first, since the callback uses this object until the device is closed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioSystem::openDevice() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("no sound: ", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last 0 allows no changes to the format, so SDL converts where needed and mix can rely on
  // kMixRate and two float channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    logWarning("no sound device: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; the callback starts only with this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioSystem::input() {
  // With a device the callback already moves the time, and advancing here too would count it
  // twice.
  if (!device_) advance(Time::unscaledDeltaTime);
}

int AudioSystem::playingCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& [id, v] : voices_) n += v.playing ? 1 : 0;
  return n;
}

int AudioSystem::addVoice(const std::string& owner) {
  std::lock_guard lock(mutex_);
  int id = nextVoice_++;
  voices_[id].owner = owner;
  return id;
}

void AudioSystem::removeVoice(int id) {
  std::lock_guard lock(mutex_);
  voices_.erase(id);
}

void AudioSystem::setClip(int id, const AudioClip* clip) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // Only the pointer is kept, so the clip must outlive its use by the voice. Null is allowed and
  // leaves the voice silent.
  it->second.clip = clip;
  it->second.playing = false;
  it->second.time = 0;
}

void AudioSystem::setVolume(int id, float v) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = v;
}

void AudioSystem::setLoop(int id, bool on) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = on;
}

void AudioSystem::play(int id, bool restart) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.clip) return;
  Voice& v = it->second;
  // An idle voice keeps its time, so setTime(1.5) and then play starts at 1.5, while a second play
  // during playback goes back to 0.
  if (v.playing || restart) v.time = 0;
  v.playing = true;
  // Drops the oldest record, so the list holds the latest plays.
  if (played_.size() >= kMaxPlayRecords) played_.erase(played_.begin());
  played_.push_back({v.clip->name, v.owner, v.volume});
}

void AudioSystem::stop(int id) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(id); it != voices_.end()) {
    it->second.playing = false;
    it->second.time = 0;
  }
}

bool AudioSystem::isPlaying(int id) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.playing;
}

float AudioSystem::time(int id) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  return it == voices_.end() ? 0.0f : static_cast<float>(it->second.time);
}

void AudioSystem::setTime(int id, float t) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.clip) return;
  double len = it->second.clip->length;
  // NaN would pass through the min and max below unchanged.
  if (std::isnan(t)) t = 0;
  // The last moment inside the clip, so a time at the very end still plays out.
  it->second.time = std::min(std::max(static_cast<double>(t), 0.0), std::max(len - 1e-4, 0.0));
}

// The caller must hold the mutex; advance and mix both do.
void AudioSystem::advanceVoice(Voice& v, double seconds) {
  if (!v.playing || !v.clip) return;
  double len = v.clip->length;
  v.time += seconds;
  if (v.time < len) return;
  if (v.loop && len > 0) {
    // Keeps the overshoot, even over several loops: at 0.5 in a clip of 2 seconds, a step of 5
    // gives 5.5 and wraps to 1.5. A clip of zero length takes the other branch, as fmod by 0 gives
    // NaN.
    v.time = std::fmod(v.time, len);
  } else {
    v.playing = false;
    v.time = 0;
  }
}

void AudioSystem::advance(double seconds) {
  if (seconds <= 0) return;
  std::lock_guard lock(mutex_);
  for (auto& [id, v] : voices_) advanceVoice(v, seconds);
}

// The buffer must hold twice as many floats as frames. It is cleared first because voices add to
// it, each giving the same sample to left and right.
void AudioSystem::mix(float* out, int frames, int rate) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  const double step = 1.0 / rate;
  std::lock_guard lock(mutex_);
  const float master = std::min(std::max(masterVolume, 0.0f), 1.0f);
  for (auto& [id, v] : voices_) {
    if (!v.playing || !v.clip) continue;
    // Playing is checked for each frame, since advanceVoice may end the clip partway through the
    // buffer; the rest then stays as the other voices left it.
    for (int i = 0; i < frames && v.playing; ++i) {
      float s = v.clip->sample(v.time) * v.volume * master;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      advanceVoice(v, step);
    }
  }
  // Limits the finished sum, not each voice: 0.8 + 0.8 becomes 1, but 0.8 + 0.8 - 0.9 keeps its
  // 0.7.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::min(std::max(out[i], -1.0f), 1.0f);
}

}  // namespace eng::audio
