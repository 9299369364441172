#pragma once
// The audio system: mixes every playing source. With a sound device (SDL2) the
// device's thread advances playback; without one (headless runs, tests) the system
// advances it by the real frame time at the start of each frame, so playback
// times, loops and fades behave the same with no sound.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/time/runtime.h"

namespace eng::audio {

class AudioSystem : public System {
 public:
  AudioSystem() = default;
  ~AudioSystem() override;

  // Opens the default sound device; false (with a warning) leaves the system silent.
  bool openDevice();
  bool hasDevice() const { return device_ != 0; }
  static inline float masterVolume = 1.0f;

  // A play of a clip, as tests see it.
  struct PlayRecord {
    std::string clip;
    std::string object;
    float volume;
  };
  // The most recent plays (oldest first, at most a few hundred).
  const std::vector<PlayRecord>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  int playingCount() const;

  void input() override;

  // Voices, used by the sources.
  int addVoice(const std::string& owner);
  void removeVoice(int id);
  void setClip(int id, const AudioClip* clip);
  void setVolume(int id, float v);
  void setLoop(int id, bool on);
  void play(int id, bool restart);
  void stop(int id);
  bool isPlaying(int id) const;
  float time(int id) const;
  void setTime(int id, float t);

  // Advances every playing voice (the silent path).
  void advance(double seconds);
  // Mixes interleaved stereo frames into `out` and advances (the device path).
  void mix(float* out, int frames, int rate);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double time = 0;
    float volume = 1;
    bool loop = false;
    bool playing = false;
    std::string owner;
  };
  static void advanceVoice(Voice& v, double seconds);

  mutable std::mutex mutex_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
  std::uint32_t device_ = 0;
  std::vector<PlayRecord> played_;
};

}  // namespace eng::audio
