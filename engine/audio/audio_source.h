#pragma once
// A sound source on an object: one clip at a time, with volume, loop and playback
// time. Audio runs in real time: pausing the game (time scale 0) does not pause it.
#include <string>

#include "engine/behaviour/clamped.h"
#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"

namespace eng::audio {

struct AudioClip;

class AudioSource : public Component {
  ENG_TYPE(AudioSource)
 public:
  bool playOnAwake = false;

  // The clip by name (clip_library.h); setting one stops what was playing.
  const std::string& clip() const { return clip_; }
  void setClip(const std::string& name);
  // Seconds of the clip, 0 without one.
  float clipLength() const;

  float volume() const { return volume_; }
  void setVolume(float v);  // held within [0, 1]
  bool loop() const { return loop_; }
  void setLoop(bool on);

  // Starts the clip: from the start when it was playing, else from the playback
  // time (0 unless set). Without a clip, or while disabled, it does nothing.
  void play();
  // Stops and rewinds.
  void stop();
  bool isPlaying() const;
  // Seconds into the clip; setting it keeps it within the clip.
  float time() const;
  void setTime(float seconds);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  int voice();  // the mixer's voice of this source, made on first use
  std::string clip_;
  Clamped01 volume_ = 1.0f;
  bool loop_ = false;
  float pendingTime_ = 0;  // before the source has a voice
  int voice_ = 0;
};

}  // namespace eng::audio
