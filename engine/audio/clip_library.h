#pragma once
// Audio clips by name, all generated: the game ships no recorded sound, so every
// clip is a synthesised tone, noise or tune, one recipe per kind of sound, so that
// a coin, a hit, a jump and a door sound different.
//
// Known clips come from the placeholder catalogue (the "clips" section of
// assets/placeholders.json, read on first use) or from define(); any other name
// still resolves, to a clip guessed from the words of its name, with one warning.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::audio {

enum class SoundKind {
  Tone,
  Music,
  Coin,
  Jump,
  Hit,
  Explosion,
  Click,
  LevelUp,
  Death,
  Pickup,
  Door,
  Magic,
  Water,
};

const char* soundKindName(SoundKind k);
bool parseSoundKind(std::string_view name, SoundKind& out);
SoundKind guessSoundKind(std::string_view name);
// The usual length of a kind, in seconds.
float defaultLength(SoundKind k);

struct AudioClip {
  std::string name;
  SoundKind kind = SoundKind::Tone;
  float length = 0.4f;  // seconds
  std::uint32_t seed = 0;
  bool standIn = false;  // the name was not in the catalogue

  // The clip's signal at t seconds (0 outside [0, length)), within [-1, 1].
  float sample(double t) const;
};

class ClipLibrary {
 public:
  // The clip of a name; an empty name gives none.
  static const AudioClip* find(std::string_view name);
  // Clips live for the whole run at a fixed address.
  static const AudioClip& get(std::string_view name);
  static bool known(std::string_view name);
  // length <= 0 takes the kind's usual length.
  static void define(const std::string& name, SoundKind kind, float length = 0);
  // Reads the "clips" section of a catalogue: {"coin": "coin", "tema1": {"kind":
  // "music", "length": 120}}. False (with a warning) on a bad file.
  static bool loadCatalogue(const std::string& path);
};

}  // namespace eng::audio
