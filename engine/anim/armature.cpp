/*
 * Plays clips that swap which display each named slot shows, and draws the shown sprites in the
 * object's frame. Slots and clips come from JSON or from code. Playing a clip only selects it and
 * rewinds; each later update moves the time and writes the display index of every key it passed
 * into the slots, which draw then reads. Keys refer to slots by position in the list, so slots
 * must exist before the clips that use them and must keep their order.
 */
#include "engine/anim/armature.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/assets/asset_file.h"
#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/render/sprite_library.h"
#include "engine/res/json.h"

namespace eng {
namespace {
constexpr double kEps = 1e-6;
// Bounds the key passes of a long frame on an endless clip. Time itself still advances in full;
// only the replay of keys is cut short.
constexpr long long kMaxLoopsPerFrame = 64;
}  // namespace

// The two names are read at awake and start, so changing them later neither loads nor plays
// anything by itself. timeScale is read at every update.
ENG_REFLECT(Armature) {
  r.field("armatureName", &Armature::armatureName);
  r.field("animationName", &Armature::animationName);
  r.field("playTimes", &Armature::playTimes);
  r.field("timeScale", &Armature::timeScale);
  reflectRenderer(r);
}

const std::string* Armature::Slot::currentDisplay() const {
  if (displayIndex < 0 || static_cast<size_t>(displayIndex) >= displays.size()) return nullptr;
  return &displays[static_cast<size_t>(displayIndex)];
}

void Armature::warn(const std::string& key, const std::string& text) const {
  // The object's serial is part of the key, so the same missing clip on two objects gives two
  // separate keys.
  warnOnce(str("armature:", gameObject().serial(), ":", key), str("armature on '", gameObject().name, "': ", text));
}

void Armature::awake() {
  // Content already built in code is kept; the file is read only when there are neither slots nor
  // clips.
  if (!armatureName.empty() && slots_.empty() && clips_.empty()) {
    std::string text, why;
    if (assetfile::readText("armatures/" + armatureName + ".json", text, why)) loadJson(text);
    else logError("armature ", armatureName, ": ", why);
  }
  if (!registered_) gameObject().runtime().system<AnimatorSystem>().add(this);
  registered_ = true;
}

void Armature::start() {
  // A clip that code started before this point is not interrupted.
  if (!animationName.empty() && !playing_) play(animationName, playTimes);
}

std::vector<std::string> Armature::slotNames() const {
  std::vector<std::string> v;
  for (const auto& s : slots_) v.push_back(s.name);
  return v;
}

// The pointer goes into the slot vector, so a later addSlot can leave it dangling. With duplicate
// names the first slot is found.
Armature::Slot* Armature::slot(std::string_view name) {
  for (auto& s : slots_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Armature::setSlotDisplayIndex(std::string_view name, int index) {
  Slot* s = slot(name);
  if (!s) {
    logWarning("armature on '", gameObject().name, "' has no slot '", name, "'");
    return false;
  }
  // The index is stored unchecked, since currentDisplay treats one out of range as hidden.
  s->displayIndex = index;
  return true;
}

std::optional<int> Armature::slotDisplayIndex(std::string_view name) const {
  for (const auto& s : slots_)
    if (s.name == name) return s.displayIndex;
  return std::nullopt;
}

bool Armature::hasContent() const {
  // Only the index is tested: a display whose sprite the library lacks counts here, yet draw skips
  // it.
  return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.currentDisplay() != nullptr; });
}

void Armature::draw(const render::WorldItem& item, render::DrawContext& ctx) const {
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const float turn = t.eulerAngles().z;
  // Mirroring one axis reverses the sense of rotation, so a slot turned 30 degrees must add -30.
  // Mirroring both axes equals a half turn and keeps the sense.
  const bool mirrored = (scale.x < 0) != (scale.y < 0);
  for (const Slot& slot : slots_) {
    const std::string* display = slot.currentDisplay();
    if (!display) continue;
    const render::Sprite* sprite = render::SpriteLibrary::find(*display);
    if (!sprite) continue;
    const Vec2 s{scale.x * slot.scale.x, scale.y * slot.scale.y};
    const float degrees = turn + (mirrored ? -slot.rotation : slot.rotation);
    render::DrawCall d;
    if (!render::placeSprite(*sprite, t.transformPoint({slot.position.x, slot.position.y, 0}), s, degrees, item, ctx, d))
      continue;
    d.object = gameObject().name;
    // The sign is that of object scale times slot scale, so a flipped slot on a flipped object
    // faces the normal way again.
    d.flipX = s.x < 0;
    d.flipY = s.y < 0;
    ctx.push(std::move(d));
  }
}

Armature::Slot& Armature::addSlot(std::string name, std::vector<std::string> displays, int displayIndex) {
  Slot slot;
  slot.name = std::move(name);
  slot.displays = std::move(displays);
  slot.displayIndex = displayIndex;
  slots_.push_back(std::move(slot));
  return slots_.back();
}

void Armature::addClip(Clip clip) {
  // applyKeys stops at the first key past its range and so needs this order. Being stable, the
  // sort keeps keys of equal time as given, and the later one wins on the same slot.
  std::stable_sort(clip.keys.begin(), clip.keys.end(), [](const SlotKey& a, const SlotKey& b) { return a.time < b.time; });
  // Written as a negation so that NaN is caught too; update divides by the length.
  if (!(clip.length > 0)) clip.length = 1;
  clips_.push_back(std::move(clip));
}

bool Armature::hasClip(std::string_view clip) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == clip; });
}

bool Armature::play(std::string_view name, int times) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    current_ = static_cast<int>(i);
    times_ = times < 0 ? (clips_[i].loop ? 0 : 1) : times;
    time_ = 0;
    playing_ = true;
    completed_ = false;
    // Makes the next update include keys at time 0, which its open lower bound would otherwise
    // skip. No slot changes until then.
    entering_ = true;
    return true;
  }
  warn(str("clip:", name), str("no clip '", name, "'"));
  return false;
}

// The clip and time stay readable, but play always rewinds, so this is not a pause.
void Armature::stop() { playing_ = false; }

// Applies the current clip's keys in (lo, hi], or [lo, hi] when inclusive, both in seconds within
// one pass. The open lower end keeps a key that the previous frame reached from being applied
// again.
void Armature::applyKeys(double lo, double hi, bool inclusive) {
  const Clip& c = clips_[static_cast<size_t>(current_)];
  for (const SlotKey& k : c.keys) {
    if (k.time > hi + kEps) break;
    if (inclusive ? k.time < lo - kEps : k.time <= lo + kEps) continue;
    if (k.slot >= 0 && static_cast<size_t>(k.slot) < slots_.size()) slots_[static_cast<size_t>(k.slot)].displayIndex = k.displayIndex;
  }
}

void Armature::update(float dt) {
  if (!playing_ || current_ < 0) return;
  const Clip& c = clips_[static_cast<size_t>(current_)];
  const double L = c.length;
  const double prev = time_;
  // Negative steps and scales count as zero, so time never runs backwards. It is not wrapped per
  // pass: 1.3 on a clip of 0.5 means pass 2, 0.3 in.
  double cur = time_ + static_cast<double>(std::max(dt, 0.0f)) * std::max(timeScale, 0.0f);
  const bool entry = entering_;
  entering_ = false;
  if (times_ > 0 && cur >= times_ * L - kEps) {
    cur = times_ * L;
    completed_ = true;
    playing_ = false;
  }
  time_ = cur;
  // Both ends are rounded with the same tolerance, so a time just short of a boundary falls in the
  // same pass now and as the next frame's start.
  const long long k0 = static_cast<long long>(std::floor(prev / L + kEps));
  long long k1 = std::min(static_cast<long long>(std::floor(cur / L + kEps)), k0 + kMaxLoopsPerFrame);
  if (completed_) k1 = std::max(k0, static_cast<long long>(times_) - 1);  // the last pass ends at L
  // Walks each pass touched. With L = 0.5, going from 0.4 to 0.6 applies (0.4, 0.5] of pass 0,
  // then [0, 0.1] of pass 1, so keys at the end and at the start of a loop both count.
  for (long long k = k0; k <= k1; ++k) {
    const double base = static_cast<double>(k) * L;
    applyKeys(k == k0 ? prev - base : 0.0, k == k1 ? cur - base : L, k != k0 || entry);
  }
}

// Adds to the slots and clips already present. A bad entry is reported and loading goes on with
// the next, so false can still leave a partly filled armature; only text that is not a JSON object
// adds nothing.
bool Armature::loadJson(std::string_view text, std::vector<std::string>* errors) {
  using Json = nlohmann::json;
  auto error = [&](const std::string& what) {
    std::string line = (armatureName.empty() ? std::string("armature") : armatureName) + ": " + what;
    logError("armature ", line);
    if (errors) errors->push_back(line);
  };
  Parsed<Json> doc = parseJson(text);
  if (!doc || !doc->is_object()) {
    error(doc ? std::string("not a JSON object") : "not a JSON object (" + doc.error() + ")");
    return false;
  }
  const Json& root = doc.value();
  bool ok = true;
  if (root.contains("slots")) {
    const Json& ss = root["slots"];
    for (size_t i = 0; ss.is_array() && i < ss.size(); ++i) {
      const Json& js = ss[i];
      std::string where = "slots[" + std::to_string(i) + "]";
      if (!js.is_object() || !js.contains("name") || !js["name"].is_string()) {
        error(where + ": a slot needs a name");
        ok = false;
        continue;
      }
      std::vector<std::string> displays;
      if (js.contains("displays")) {
        if (!js["displays"].is_array()) {
          error(where + ": \"displays\" must be a list of names");
          ok = false;
          continue;
        }
        for (const auto& d : js["displays"])
          if (d.is_string()) displays.push_back(d.get<std::string>());
      }
      int index = js.contains("displayIndex") && js["displayIndex"].is_number_integer() ? js["displayIndex"].get<int>() : 0;
      Slot& slot = addSlot(js["name"].get<std::string>(), std::move(displays), index);
      // A missing number takes the fallback silently. One of the wrong type also takes it, and the
      // slot stays, but the load returns false.
      auto number = [&](const char* key, float fallback) {
        if (!js.contains(key)) return fallback;
        if (js[key].is_number()) return js[key].get<float>();
        error(where + ": \"" + key + "\" must be a number");
        ok = false;
        return fallback;
      };
      slot.position = {number("x", 0), number("y", 0)};
      slot.rotation = number("rotation", 0);
      slot.scale = {number("scaleX", 1), number("scaleY", 1)};
    }
  }
  if (root.contains("clips")) {
    const Json& cs = root["clips"];
    for (size_t i = 0; cs.is_array() && i < cs.size(); ++i) {
      const Json& jc = cs[i];
      std::string where = "clips[" + std::to_string(i) + "]";
      if (!jc.is_object() || !jc.contains("name") || !jc["name"].is_string() || !jc.contains("length") ||
          !jc["length"].is_number() || !(jc["length"].get<double>() > 0)) {
        error(where + ": a clip needs a name and a length above 0");
        ok = false;
        continue;
      }
      Clip clip;
      clip.name = jc["name"].get<std::string>();
      clip.length = jc["length"].get<float>();
      clip.loop = !jc.contains("loop") || !jc["loop"].is_boolean() || jc["loop"].get<bool>();
      if (jc.contains("keys") && jc["keys"].is_array())
        for (size_t k = 0; k < jc["keys"].size(); ++k) {
          const Json& jk = jc["keys"][k];
          SlotKey key;
          std::string slotName =
              jk.is_object() && jk.contains("slot") && jk["slot"].is_string() ? jk["slot"].get<std::string>() : "";
          // Slots were read above, so a key can name any of them wherever "slots" stands in the
          // file. The name becomes an index here, and an unknown one drops just this key.
          auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == slotName; });
          if (!jk.is_object() || !jk.contains("time") || !jk["time"].is_number() || it == slots_.end() ||
              !jk.contains("displayIndex") || !jk["displayIndex"].is_number_integer()) {
            error(where + ".keys[" + std::to_string(k) + "]: a key needs a time, a known slot and a displayIndex");
            ok = false;
            continue;
          }
          key.time = jk["time"].get<float>();
          key.slot = static_cast<int>(it - slots_.begin());
          key.displayIndex = jk["displayIndex"].get<int>();
          clip.keys.push_back(key);
        }
      addClip(std::move(clip));
    }
  }
  return ok;
}

}  // namespace eng
