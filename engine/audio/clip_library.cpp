/*
 * Computes sound from formulas, with no stored audio: a name becomes a recipe of kind, length and
 * seed, and AudioClip::sample() works out the signal at a given moment from that recipe alone, so
 * playback may jump to whatever time it likes. ClipLibrary::get() is the central path: it makes
 * sure the catalogue was read, then returns the cached clip or builds one from its definition or
 * from a guess. Clips, definitions and warned names share one Library. Clips are built once and
 * edited in place by define(), because callers keep pointers to them.
 */
#include "engine/audio/clip_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/res/json.h"
#include "engine/log/log.h"
#include "engine/time/statics.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/sprite_library.h"

namespace eng::audio {
namespace {

// One full turn in radians; the oscillators here count in cycles and convert with this.
constexpr double kTwoPi = 6.283185307179586;
// Longest clip a catalogue may ask for.
constexpr float kMaxLength = 3600.0f;

struct KindInfo {
  SoundKind kind;
  const char* name;
  float length;
};

// Naming, parsing and default lengths all read this table. A kind without a row could not be
// parsed, and would be reported as "tone" with a length of 0.4 s.
constexpr KindInfo kKinds[] = {
    {SoundKind::Tone, "tone", 0.4f},    {SoundKind::Music, "music", 120.0f},
    {SoundKind::Coin, "coin", 0.3f},    {SoundKind::Jump, "jump", 0.3f},
    {SoundKind::Hit, "hit", 0.25f},     {SoundKind::Explosion, "explosion", 1.2f},
    {SoundKind::Click, "click", 0.08f}, {SoundKind::LevelUp, "levelup", 0.9f},
    {SoundKind::Death, "death", 1.3f},  {SoundKind::Pickup, "pickup", 0.45f},
    {SoundKind::Door, "door", 0.7f},    {SoundKind::Magic, "magic", 0.8f},
    {SoundKind::Water, "water", 0.6f},
};

struct Keyword {
  const char* word;
  SoundKind kind;
};

// guessSoundKind() takes the first row whose word occurs anywhere in the name, so the order
// decides between several matches. "gold_sword" is a Coin because "gold" comes before "sword", and
// "white_door" is a Door although it also contains "hit", which stands further down.
constexpr Keyword kKeywords[] = {
    {"music", SoundKind::Music},     {"musica", SoundKind::Music},  {"tema", SoundKind::Music},
    {"theme", SoundKind::Music},     {"track", SoundKind::Music},   {"bgm", SoundKind::Music},
    {"coin", SoundKind::Coin},       {"moeda", SoundKind::Coin},    {"gold", SoundKind::Coin},
    {"levelup", SoundKind::LevelUp}, {"level", SoundKind::LevelUp}, {"jump", SoundKind::Jump},
    {"pulo", SoundKind::Jump},       {"pula", SoundKind::Jump},     {"explos", SoundKind::Explosion},
    {"bomb", SoundKind::Explosion},  {"death", SoundKind::Death},   {"morte", SoundKind::Death},
    {"die", SoundKind::Death},       {"click", SoundKind::Click},   {"clic", SoundKind::Click},
    {"beep", SoundKind::Click},      {"bip", SoundKind::Click},     {"menu", SoundKind::Click},
    {"select", SoundKind::Click},    {"door", SoundKind::Door},     {"porta", SoundKind::Door},
    {"water", SoundKind::Water},     {"agua", SoundKind::Water},    {"splash", SoundKind::Water},
    {"magic", SoundKind::Magic},     {"magia", SoundKind::Magic},   {"skill", SoundKind::Magic},
    {"mana", SoundKind::Magic},      {"pickup", SoundKind::Pickup}, {"item", SoundKind::Pickup},
    {"vida", SoundKind::Pickup},     {"life", SoundKind::Pickup},   {"heal", SoundKind::Pickup},
    {"equip", SoundKind::Pickup},    {"hit", SoundKind::Hit},       {"dano", SoundKind::Hit},
    {"damage", SoundKind::Hit},      {"soco", SoundKind::Hit},      {"espada", SoundKind::Hit},
    {"sword", SoundKind::Hit},       {"attack", SoundKind::Hit},    {"ataque", SoundKind::Hit},
    {"destroi", SoundKind::Hit},
};

// The transparent std::less<> lets these containers be searched with a string_view without
// building a string first.
struct Library {
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  // Kind and length per defined name; a length of 0 or less is kept as it is and replaced by the
  // kind's usual length when a clip is built.
  std::map<std::string, std::pair<SoundKind, float>, std::less<>> defs;
  // Stand-in names warned about during this run (a new runtime warns again).
  std::set<std::string, std::less<>> warned;
  bool catalogueRead = false;
};

// A function-local static is built on the first call, so it exists even for static initialisers
// that run before this file's own.
Library& lib() {
  static Library l;
  return l;
}

// Only the warnings are cleared. Clips and definitions stay, so clip pointers held from an earlier
// run remain valid.
StaticReset g_resetWarned([] { lib().warned.clear(); });

void warnStandIn(std::string_view name) {
  if (name.empty() || lib().warned.count(name)) return;
  lib().warned.emplace(name);
  logWarning("audio clip '", name, "' is not in the placeholder catalogue; using a generated stand-in");
}

void ensureCatalogue() {
  // The flag goes up before the attempt, so a missing or broken catalogue is tried once and not on
  // every lookup. The probe keeps a missing file silent, since loadCatalogue() is then not called.
  if (lib().catalogueRead) return;
  lib().catalogueRead = true;
  std::ifstream probe(render::placeholderCataloguePath());
  if (probe) ClipLibrary::loadCatalogue(render::placeholderCataloguePath());
}

// ---- the synthesiser ----

float noiseAt(std::uint64_t i, std::uint32_t seed) {
  // Hashes the index and seed instead of keeping generator state, so the same point gives the same
  // value in whatever order samples are asked for.
  std::uint64_t x = i * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) << 17);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  // The low 24 bits map to [-1, 1): 0 gives -1, 8388608 gives 0, and the largest value stays just
  // below 1.
  return static_cast<float>(x & 0xFFFFFF) / 8388608.0f - 1.0f;
}

// Noise smoothed to a rate (Hz): rumbles at low rates, hiss at high ones.
float smoothNoise(double t, double rate, std::uint32_t seed) {
  // Needs t >= 0, as the position is cast to unsigned. At t = 0.0125 and rate 900, p is 11.25, so
  // the result lies between points 11 and 12 with f = 0.25.
  double p = t * rate;
  auto i = static_cast<std::uint64_t>(p);
  float f = static_cast<float>(p - static_cast<double>(i));
  float a = noiseAt(i, seed), b = noiseAt(i + 1, seed);
  // The smoothstep weight is flat at both ends, so the curve has no corner at the noise points; f
  // = 0.25 gives a weight of about 0.156.
  return a + (b - a) * (f * f * (3 - 2 * f));
}

float sine(double t, double hz) { return static_cast<float>(std::sin(kTwoPi * hz * t)); }
float square(double t, double hz) { return std::fmod(t * hz, 1.0) < 0.5 ? 0.6f : -0.6f; }
float triangle(double t, double hz) {
  // One cycle goes from -1 at p = 0 up to 1 at p = 0.5 and back.
  double p = std::fmod(t * hz, 1.0);
  return static_cast<float>(p < 0.5 ? p * 4 - 1 : 3 - p * 4);
}
// A sweep from f0 to f1 over `len` seconds: the phase is the integral of the frequency.
float sweep(double t, double f0, double f1, double len, float (*wave)(double, double)) {
  double k = (f1 - f0) / len;
  // Multiplying t by the current frequency instead would overshoot the target pitch. For 280 to
  // 760 Hz over 0.3 s, k is 1600 and the phase ends at 84 + 72 = 156 cycles, which is the mean of
  // 520 Hz times 0.3 s.
  double phase = f0 * t + 0.5 * k * t * t;
  // The phase is already in cycles, so it is passed as the time of a 1 Hz wave.
  return wave(phase, 1.0);
}
// Rises over `attack`, then falls to 0 at `len`.
float envelope(double t, double attack, double len) {
  // Returning 0 outside the range also keeps the divisions below away from their end points.
  if (t < 0 || t >= len) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  // k runs from 0 to 1 over the fall, and squaring makes it drop fast at first: halfway down the
  // level is 0.25.
  double k = (t - attack) / (len - attack);
  return static_cast<float>((1 - k) * (1 - k));
}
// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and -12 gives 220 Hz.
double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

float music(double t, std::uint32_t seed) {
  // A looping tune: a pentatonic melody over a bass line, tempo and key from the seed.
  static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  // Gives 96 to 135 beats per minute; the key below lies 6 to 12 semitones under A4.
  double bpm = 96 + seed % 40;
  double beat = 60.0 / bpm;
  auto b = static_cast<std::uint64_t>(t / beat);
  double inBeat = t - static_cast<double>(b) * beat;
  int key = -12 + static_cast<int>(seed % 7);
  // Melody: two notes per beat, a rest now and then.
  auto half = static_cast<std::uint64_t>(t / (beat / 2));
  double inHalf = t - static_cast<double>(half) * (beat / 2);
  // The modulo makes the melody repeat every 32 half beats, which is 16 beats. The same h decides
  // both the rest (when divisible by 5) and the scale step, so each note keeps its pitch for its
  // whole half beat.
  auto h = static_cast<std::uint32_t>((noiseAt(half % 32, seed) + 1.0f) * 65536.0f);
  float melody = 0;
  if (h % 5 != 0) {
    double hz = noteHz(key + 12 + kScale[h % 8]);
    melody = triangle(inHalf, hz) * envelope(inHalf, 0.01, beat / 2) * 0.28f;
  }
  // Bass: the root of each bar of four beats, moving through the scale.
  std::uint64_t bar = b / 4;
  // Steps of 3 modulo 5 visit the first five scale notes before repeating: with a seed divisible
  // by 5 the order is 0, 3, 1, 4, 2.
  double bassHz = noteHz(key - 12 + kScale[(bar * 3 + seed) % 5]);
  float bass = square(inBeat, bassHz) * envelope(inBeat, 0.005, beat) * 0.18f;
  // A short burst of hiss on the second and fourth beat of each bar.
  float tick = (b % 2 == 1) ? smoothNoise(t, 6000, seed) * envelope(inBeat, 0.001, 0.05) * 0.12f : 0.0f;
  // The parts peak at 0.28, 0.108 and 0.12, so the sum stays near 0.51 at most and needs no
  // clipping.
  return melody + bass + tick;
}

}  // namespace

const char* soundKindName(SoundKind k) {
  for (const auto& i : kKinds)
    if (i.kind == k) return i.name;
  return "tone";
}

// The match is exact and case-sensitive; `out` is left untouched when it fails.
bool parseSoundKind(std::string_view name, SoundKind& out) {
  for (const auto& i : kKinds)
    if (name == i.name) {
      out = i.kind;
      return true;
    }
  return false;
}

SoundKind guessSoundKind(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char values
  // other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& k : kKeywords)
    if (lower.find(k.word) != std::string::npos) return k.kind;
  return SoundKind::Tone;
}

float defaultLength(SoundKind k) {
  for (const auto& i : kKinds)
    if (i.kind == k) return i.length;
  return 0.4f;
}

// Every recipe multiplies its wave by an envelope or an edge fade that starts at 0, which hides
// the jump of waves that do not begin at zero.
float AudioClip::sample(double t) const {
  if (t < 0 || t >= length) return 0;
  const double len = length;
  switch (kind) {
    case SoundKind::Music: {
      // Fade in and out over the clip's first and last 20 ms, so loops do not click.
      double edge = std::min({t / 0.02, (len - t) / 0.02, 1.0});
      return music(t, seed) * static_cast<float>(edge);
    }
    case SoundKind::Coin: {
      // Two notes under a single envelope: the pitch jumps up after 70 ms without a new attack.
      double hz = t < 0.07 ? 988 : 1319;
      return square(t, hz) * envelope(t, 0.002, len) * 0.7f;
    }
    case SoundKind::Jump: return sweep(t, 280, 760, len, square) * envelope(t, 0.01, len) * 0.6f;
    case SoundKind::Hit:
      // One noise point per 1/44100 s, without smoothing, gives a harsh crack over the 90 Hz
      // thump.
      return (noiseAt(static_cast<std::uint64_t>(t * 44100), seed) * 0.55f + sine(t, 90) * 0.45f) *
             envelope(t, 0.002, len);
    case SoundKind::Explosion:
      // The second layer uses seed + 1 so that it does not follow the same noise points as the
      // first.
      return (smoothNoise(t, 900, seed) * 0.6f + smoothNoise(t, 120, seed + 1) * 0.4f) * envelope(t, 0.01, len);
    case SoundKind::Click: return triangle(t, 600) * envelope(t, 0.001, len) * 0.6f;
    case SoundKind::LevelUp: {
      static constexpr int kNotes[] = {3, 7, 10, 15};
      // Rounding close to the end could give index 4, hence the limit of 3. With len = 0.9 each
      // note lasts 0.225 s, so t = 0.5 plays note 2 at 0.05 s into it.
      int n = std::min(static_cast<int>(t / (len / 4)), 3);
      double at = t - n * (len / 4);
      return triangle(t, noteHz(kNotes[n])) * envelope(at, 0.005, len / 4) * 0.7f;
    }
    case SoundKind::Death:
      // A falling sawtooth; the lambda ignores its second argument because sweep() always passes 1
      // Hz.
      return sweep(t, 520, 70, len, [](double p, double) { return static_cast<float>(std::fmod(p, 1.0) * 2 - 1); }) *
             envelope(t, 0.01, len) * 0.5f;
    case SoundKind::Pickup: {
      static constexpr int kNotes[] = {12, 16, 19};
      int n = std::min(static_cast<int>(t / (len / 3)), 2);
      return sine(t, noteHz(kNotes[n])) * envelope(t - n * (len / 3), 0.003, len / 3) * 0.7f;
    }
    case SoundKind::Door:
      // The 38 Hz sine moves the noise level between 0 and 1, which breaks the rumble into a
      // creak.
      return (smoothNoise(t, 300, seed) * (0.5f + 0.5f * sine(t, 38)) * 0.6f + sine(t, 110) * 0.3f) *
             envelope(t, 0.02, len);
    case SoundKind::Magic:
      return (sine(t, 880 + 120 * sine(t, 7)) * 0.4f + sine(t, 1760 + 200 * sine(t, 11)) * 0.2f) *
             envelope(t, 0.05, len);
    case SoundKind::Water: {
      // Bubbles: short rising blips at random pitches.
      double slot = 0.06;
      // Each 60 ms slot is one blip: t = 0.15 falls in slot 2, 0.03 s after its start. The pitch
      // depends on k only, so it is fixed within a slot, between 300 and 800 Hz before the rise.
      auto k = static_cast<std::uint64_t>(t / slot);
      double at = t - static_cast<double>(k) * slot;
      double hz = 300 + 500 * (noiseAt(k, seed) * 0.5 + 0.5);
      return sweep(at, hz, hz * 1.8, slot, [](double p, double) { return static_cast<float>(std::sin(kTwoPi * p)); }) *
             envelope(at, 0.005, slot) * envelope(t, 0.01, len) * 0.6f;
    }
    case SoundKind::Tone: break;
  }
  // The seed spreads plain tones over 220 to 659 Hz, so different names tend to differ in pitch.
  double hz = 220 + seed % 440;
  return sine(t, hz) * envelope(t, 0.01, len) * 0.5f;
}

// ---- the library ----

const AudioClip* ClipLibrary::find(std::string_view name) {
  if (name.empty()) return nullptr;
  return &get(name);
}

bool ClipLibrary::known(std::string_view name) {
  ensureCatalogue();
  return lib().defs.count(name) > 0;
}

const AudioClip& ClipLibrary::get(std::string_view name) {
  ensureCatalogue();
  Library& l = lib();
  auto it = l.clips.find(name);
  if (it != l.clips.end()) {
    // Asked on cached hits too, because the warned set may have been cleared since the clip was
    // built.
    if (it->second->standIn) warnStandIn(name);
    return *it->second;
  }
  auto c = std::make_unique<AudioClip>();
  c->name = std::string(name);
  // The seed depends on the name alone, so redefining a clip changes its recipe but not its seed.
  c->seed = render::hashName(name);
  auto def = l.defs.find(name);
  if (def != l.defs.end()) {
    c->kind = def->second.first;
    c->length = def->second.second > 0 ? def->second.second : defaultLength(c->kind);
  } else {
    warnStandIn(name);
    c->kind = guessSoundKind(name);
    c->length = defaultLength(c->kind);
    c->standIn = true;
  }
  // Taken before the move: the map receives the pointer, while the clip itself stays where it is.
  const AudioClip& ref = *c;
  l.clips.emplace(std::string(name), std::move(c));
  return ref;
}

void ClipLibrary::define(const std::string& name, SoundKind kind, float length) {
  Library& l = lib();
  l.defs[name] = {kind, length};
  // A clip handed out before keeps its address; it takes the new recipe.
  auto it = l.clips.find(name);
  if (it != l.clips.end()) {
    it->second->kind = kind;
    it->second->length = length > 0 ? length : defaultLength(kind);
    // The name now has a definition, so later lookups stop warning about it.
    it->second->standIn = false;
  }
}

bool ClipLibrary::loadCatalogue(const std::string& path) {
  // Also set when a caller loads a catalogue directly, so that a later lookup does not read the
  // default one over it.
  lib().catalogueRead = true;
  std::optional<Json> file = readJsonObjectFile(path, "placeholder catalogue");
  if (!file) return false;
  const Json& j = *file;
  // A catalogue without this section is valid and simply defines no clips.
  if (!j.contains("clips")) return true;
  const auto& clips = j["clips"];
  if (!clips.is_object()) {
    logWarning("placeholder catalogue '", path, "': \"clips\" is not an object");
    return false;
  }
  bool ok = true;
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    const auto& v = *it;
    // An entry is either the kind itself or an object with a "kind" string; other shapes end in
    // the warning below.
    std::string kindName = v.is_string()                                                  ? v.get<std::string>()
                           : v.is_object() && v.contains("kind") && v["kind"].is_string() ? v["kind"].get<std::string>()
                                                                                          : std::string();
    SoundKind k;
    if (!parseSoundKind(kindName, k)) {
      logWarning("placeholder catalogue '", path, "': clip '", it.key(), "' has no known kind");
      // A bad entry is skipped and the rest still load, so a false result does not mean that
      // nothing was defined.
      ok = false;
      continue;
    }
    float length = 0;
    if (v.is_object() && v.contains("length")) {
      // The type is tested first because get<float>() throws on a non-number. An explicit 0 is
      // refused; leaving "length" out selects the usual length.
      if (!v["length"].is_number() || v["length"].get<float>() <= 0 || v["length"].get<float>() > kMaxLength) {
        logWarning("placeholder catalogue '", path, "': clip '", it.key(), "' has a bad length");
        ok = false;
        continue;
      }
      length = v["length"].get<float>();
    }
    define(it.key(), k, length);
  }
  return ok;
}

}  // namespace eng::audio
