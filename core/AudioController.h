#pragma once
// The scene's music and sound effects: a music source with a table of tracks and
// per-track loop points, two effect sources with a table of effect clips and a few
// named clips, and the two global volumes.
//
// Effect playback, the shared way to play a sound:
//   audio->playEffect(audio->sFX2, audio->clic);            // at volumeMaximoFX
// Track switch, the shared way to change the music at once:
//   audio->trackSwitch(3);                                  // at volumeMaximoMusica
// Fades and the zone-driven track change are routines started by name:
// "audiofade", "audioaumenta", "trocamusica".
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

class _GameController;

class AudioController : public eng::Behaviour {
  ENG_TYPE(AudioController)

  // Process-wide volumes, 0..1; the options screen changes them.
  static float volumeMaximoMusica;
  static float volumeMaximoFX;

  eng::Ref<::_GameController> _GameController;  // none outside the play scene
  bool mostrarNome = false;  // the next track change shows the stage-name banner
  float time = 3;            // seconds of fade-out before a track change plays the new track
  int turnoDaMusicaTemp = 0;  // the track a track change goes to
  int stageArray = 0;         // the banner entry a track change shows
  float fadeSpeed = 0.1f;     // volume step of the fades

  eng::Ref<eng::audio::AudioSource> sMusic;
  eng::Ref<eng::audio::AudioSource> sFX;
  eng::Ref<eng::audio::AudioSource> sFX2;  // menus, pickups, saves

  int turnodaMusica = 0;  // index of the current track in Musica
  std::vector<std::string> Musica;  // clips by name
  std::string coins, levelup, clic, buttonDestroi, buttonEquip, death, vida;
  std::vector<std::string> SoundFX;
  // Per track: whether the loop points apply, and the loop's start and end in seconds.
  std::vector<bool> loop;
  std::vector<float> inicio;
  std::vector<float> fim;
  bool autotoca = true;  // play the current track at start-up

  void start() override;
  void update() override;

  // Effect playback: the clip on that source at volume (by default the effect volume).
  // A new effect on a source cuts the one playing there.
  static void playEffect(eng::audio::AudioSource* source, const std::string& clip);
  static void playEffect(eng::audio::AudioSource* source, const std::string& clip, float volume);
  // An entry of SoundFX, or none (with one warning) past the table.
  std::string soundFX(int index) const;
  // Track switch: the track becomes current and plays from its start; its volume is
  // set to volumeMaximoMusica when setVolume is true.
  void trackSwitch(int index, bool setVolume = true);

  eng::Routine audiofade();
  eng::Routine audioaumenta();
  eng::Routine trocamusica();

 private:
  std::string track(int index) const;
};

// Keeps the sound source on its own object at the effect volume.
class audioAjuste : public eng::Behaviour {
  ENG_TYPE(audioAjuste)

  eng::Ref<eng::audio::AudioSource> audiosource;
  eng::Ref<::AudioController> AudioController;

  void start() override;
  void update() override;
};
