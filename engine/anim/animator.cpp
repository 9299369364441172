/*
 * Plays a state machine of clips on an object and its children: each frame an animator advances
 * its state's time, writes the clip's tracks and sprite, fires the events passed and then looks
 * for a transition. `AnimatorSystem` drives this for the registered animators and updates the
 * armatures afterwards. Writes and events run other components' code, which may change the state,
 * switch the object off or replace the controller. `generation_` is therefore raised whenever a
 * state is entered or a controller set, and a frame in progress stops when it sees a new number.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/armature.h"
#include "engine/anim/sprite_target.h"
#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"

namespace eng {
namespace {
// Slack for comparing times, so that rounding does not make a key or event due exactly on a frame
// come late.
constexpr double kEps = 1e-6;
// Most loops of one clip whose events one frame fires (a tiny clip at a huge speed).
constexpr long long kMaxLoopsPerFrame = 64;
}  // namespace

ENG_REFLECT(Animator) {
  r.field("controller", &Animator::controller);
  r.field("speed", &Animator::speed);
  r.field("updateMode", &Animator::updateMode);
}

// The object's serial is part of the key, so the same trouble on two objects is reported for both.
void Animator::warn(const std::string& key, const std::string& text) const {
  warnOnce(str("animator:", gameObject().serial(), ":", key), str("animator on '", gameObject().name, "': ", text));
}

// A controller already set from code is kept in place of the one named by `controller`. The flag
// prevents a second registration, which would advance the animator twice a frame.
void Animator::awake() {
  if (!ctrl_ && !controller.empty()) setController(AnimatorController::load(controller));
  if (!registered_) gameObject().runtime().system<AnimatorSystem>().add(this);
  registered_ = true;
}

// Drops everything tied to the old controller: parameters restart from the new one's defaults, and
// state and clip go back to -1 before the default state is entered. With a null controller the
// animator stays idle.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  ctrl_ = std::move(c);
  ++generation_;
  values_.clear();
  state_ = -1;
  clip_ = -1;
  currentSprite.clear();
  if (!ctrl_) return;
  for (const auto& p : ctrl_->parameters) values_.push_back(p.defaultValue);
  if (!ctrl_->states.empty()) enter(ctrl_->defaultState, 0);
}

// ---- states ----

int Animator::pickClip() const {
  const AnimState& st = ctrl_->states[static_cast<size_t>(state_)];
  if (st.blendParameter < 0 || st.blend.empty()) return st.clip;
  // The entry whose threshold lies nearest (sorted by threshold; a tie goes to the lower).
  const double v = values_[static_cast<size_t>(st.blendParameter)];
  // With thresholds 0 and 1, a value of 0.5 keeps the entry at 0 and 0.6 takes the one at 1; a
  // value outside the range gets the nearer end.
  const AnimBlendEntry* best = &st.blend.front();
  for (const AnimBlendEntry& e : st.blend)
    if (std::fabs(v - e.threshold) < std::fabs(v - best->threshold)) best = &e;
  return best->clip;
}

// Starts a state even if it is the current one. The clip is picked before the time is set because
// the length depends on it: 0.5 in a 2 s clip starts at 1 s. `entering_` lets the first advance
// include an event lying exactly at the start, and clearing the tracks makes the next sample write
// their values again.
void Animator::enter(int state, float normalizedTime) {
  state_ = state;
  clip_ = pickClip();
  time_ = static_cast<double>(std::max(normalizedTime, 0.0f)) * stateLength();
  entering_ = true;
  ++generation_;
  tracks_.clear();
}

// A state without a clip counts as one second long, which gives its exit times something to be
// measured against.
double Animator::stateLength() const {
  if (!ctrl_ || state_ < 0) return 1;
  return clip_ < 0 ? 1.0 : static_cast<double>(ctrl_->clips[static_cast<size_t>(clip_)].length);
}

// Asking for the state already running changes nothing, so a call in every frame does not hold the
// clip at its start.
void Animator::play(std::string_view state) {
  if (!ctrl_) return warn("no-controller", "play without a controller");
  int s = ctrl_->findState(state);
  if (s < 0) return warn(str("state:", state), str("no state '", state, "'"));
  if (s != state_) enter(s, 0);
}

// Enters the state even when it is running, so this overload can restart it or jump within it.
void Animator::play(std::string_view state, float normalizedTime) {
  if (!ctrl_) return warn("no-controller", "play without a controller");
  int s = ctrl_->findState(state);
  if (s < 0) return warn(str("state:", state), str("no state '", state, "'"));
  enter(s, normalizedTime);
}

bool Animator::hasState(std::string_view state) const { return ctrl_ && ctrl_->findState(state) >= 0; }

bool Animator::isCurrentState(std::string_view state) const {
  return ctrl_ && state_ >= 0 && ctrl_->states[static_cast<size_t>(state_)].name == state;
}

std::string Animator::currentStateName() const {
  return ctrl_ && state_ >= 0 ? ctrl_->states[static_cast<size_t>(state_)].name : std::string();
}

// Grows past 1 because `time_` is not wrapped at a loop: 3 s into a 2 s clip give 1.5.
float Animator::normalizedTime() const { return static_cast<float>(time_ / stateLength()); }

std::string Animator::currentClipName() const {
  if (!ctrl_ || state_ < 0) return {};
  return clip_ < 0 ? std::string() : ctrl_->clips[static_cast<size_t>(clip_)].name;
}

float Animator::currentClipLength() const {
  return ctrl_ && state_ >= 0 && clip_ >= 0
             ? static_cast<float>(stateLength())
             : 0.0f;
}

// ---- parameters ----

int Animator::param(std::string_view name, AnimParamType type, const char* op) const {
  // Resolves a name to an index for the accessors below. A missing parameter or a wrong type gives
  // a warning and -1, on which setters do nothing and getters return false or 0.
  if (!ctrl_) {
    warn("no-controller", str(op, " '", name, "' without a controller"));
    return -1;
  }
  int i = ctrl_->findParameter(name);
  if (i < 0) {
    warn(str("param:", name), str("no parameter '", name, "'"));
    return -1;
  }
  AnimParamType actual = ctrl_->parameters[static_cast<size_t>(i)].type;
  // Reading a trigger through `getBool` is the one mismatch let through; `setBool` on a trigger is
  // refused.
  bool ok = actual == type || (type == AnimParamType::Bool && actual == AnimParamType::Trigger &&
                               std::string_view(op) == "getBool");
  if (!ok) {
    warn(str("type:", name, ":", op),
         str(op, ": parameter '", name, "' is a ", animParamTypeName(actual), ", not a ", animParamTypeName(type)));
    return -1;
  }
  return i;
}

// The trigger stays pending until a transition that tests it is taken, it is reset, or a
// controller is set.
void Animator::setTrigger(std::string_view name) {
  if (int i = param(name, AnimParamType::Trigger, "setTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = param(name, AnimParamType::Trigger, "resetTrigger"); i >= 0) values_[static_cast<size_t>(i)] = 0;
}
void Animator::setBool(std::string_view name, bool v) {
  if (int i = param(name, AnimParamType::Bool, "setBool"); i >= 0) values_[static_cast<size_t>(i)] = v ? 1 : 0;
}
void Animator::setInteger(std::string_view name, int v) {
  if (int i = param(name, AnimParamType::Int, "setInteger"); i >= 0) values_[static_cast<size_t>(i)] = v;
}
void Animator::setFloat(std::string_view name, float v) {
  if (int i = param(name, AnimParamType::Float, "setFloat"); i >= 0) values_[static_cast<size_t>(i)] = v;
}
bool Animator::getBool(std::string_view name) const {
  int i = param(name, AnimParamType::Bool, "getBool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
int Animator::getInteger(std::string_view name) const {
  int i = param(name, AnimParamType::Int, "getInteger");
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
float Animator::getFloat(std::string_view name) const {
  int i = param(name, AnimParamType::Float, "getFloat");
  return i >= 0 ? static_cast<float>(values_[static_cast<size_t>(i)]) : 0.0f;
}
bool Animator::hasParameter(std::string_view name) const { return ctrl_ && ctrl_->findParameter(name) >= 0; }

// Values of all types are held as doubles, with true and a pending trigger as 1, so one set of
// comparisons serves them. Equality is exact.
bool Animator::holds(const AnimCondition& c) const {
  double v = values_[static_cast<size_t>(c.parameter)];
  switch (c.op) {
    case AnimConditionOp::If: return v != 0;
    case AnimConditionOp::IfNot: return v == 0;
    case AnimConditionOp::Greater: return v > c.threshold;
    case AnimConditionOp::Less: return v < c.threshold;
    case AnimConditionOp::Equals: return v == c.threshold;
    case AnimConditionOp::NotEqual: return v != c.threshold;
  }
  return false;
}

// `prevN` and `curN` are normalized times before and after this advance. On a clip that does not
// loop, or with an exit time of 1 or more, the point stays reached once passed, so conditions may
// come true later. Below 1 on a loop, it must be passed in this very advance, and the chance
// returns with each loop.
bool Animator::exitReached(const AnimTransition& t, double prevN, double curN, bool entry) const {
  if (!t.hasExitTime) return true;
  const bool loop = clip_ < 0 || ctrl_->clips[static_cast<size_t>(clip_)].loop;
  const double e = t.exitTime;
  if (!loop || e >= 1) return curN + kEps >= e;
  // On a loop, each pass over n + e (n = 0, 1, ...) during this advance.
  const double a = prevN - e, b = curN - e;
  if (b < -kEps) return false;
  // For e = 0.25, going from 1.2 to 1.3 gives a = 0.95 and b = 1.05: `first` is 1 and so is the
  // floor of b, so 1.25 was passed. From 1.3 to 1.4 `first` is 2 against 1, and nothing was. On
  // entry the starting point itself counts, hence the rounding up.
  long long first = entry ? static_cast<long long>(std::ceil(a - kEps)) : static_cast<long long>(std::floor(a + kEps)) + 1;
  first = std::max(first, 0LL);
  return static_cast<long long>(std::floor(b + kEps)) >= first;
}

// ---- advancing ----

GameObject* Animator::trackObject(const AnimTrack& tr, TrackState& ts) {
  // The object found is remembered in the track's state, so the path is searched again only after
  // that state was cleared, the object died or the search failed.
  if (GameObject* g = ts.object.get()) return g;
  GameObject* g = tr.path.empty() ? &gameObject() : gameObject().findPath(tr.path);
  if (!g) warn("path:" + tr.path, "track '" + tr.field + "': no child '" + tr.path + "'");
  ts.object = g;
  return g;
}

// The remembered component serves only while it belongs to this target. Otherwise component and
// field are looked up together, since a field entry is valid only for the type it came from.
Component* Animator::trackComponent(const AnimTrack& tr, TrackState& ts, GameObject& target) {
  if (Component* c = ts.component.get(); c && &c->gameObject() == &target) return c;
  ts.field = nullptr;
  Component* c = target.getComponent(tr.component, tr.index);
  ts.component = c;
  if (!c) {
    warn("track:" + tr.component + "." + tr.field,
         "track '" + tr.field + "': no " + tr.component + (tr.index ? " #" + std::to_string(tr.index) : "") + " on '" +
             target.name + "'");
    return nullptr;
  }
  if (tr.kind == AnimTrackKind::Field) {
    ts.field = c->type().findField(tr.field);
    if (!ts.field)
      warn("track:" + tr.component + "." + tr.field, "track: " + tr.component + " has no field '" + tr.field + "'");
  }
  return c;
}

// The write may enter another state and so clear `tracks_`; `ts` must not be touched after it.
void Animator::writeTrack(const AnimTrack& tr, TrackState& ts, const nlohmann::json& value) {
  GameObject* target = trackObject(tr, ts);
  if (!target) return;
  if (tr.kind == AnimTrackKind::Active) {
    target->setActive(value.get<bool>());
    return;
  }
  Component* comp = trackComponent(tr, ts, *target);
  if (!comp) return;
  if (tr.kind == AnimTrackKind::Enabled) {
    comp->setEnabled(value.get<bool>());
    return;
  }
  if (!ts.field) return;
  // Through the field's setter where it has one, as a call from code.
  LoadContext ctx;
  std::string err = ts.field->set ? ts.field->set(*comp, value) : ts.field->read(*comp, value, ctx);
  // A reference would remain as a fixup to be resolved later, which does not happen here, so it is
  // reported.
  if (err.empty() && !ctx.fixups.empty()) err = "tracks cannot write references";
  if (!err.empty())
    warn("write:" + tr.component + "." + tr.field, "track " + tr.component + "." + tr.field + ": " + err);
}

namespace {
// A kinematic body on the object that takes part in the simulation, or none.
Rigidbody2D* movingBody(GameObject& go) {
  auto* rb = go.getComponent<Rigidbody2D>();
  return rb && rb->isKinematic() && rb->simulated() && rb->isActiveAndEnabled() ? rb : nullptr;
}
}  // namespace

// Positions and a lone z angle go through a moving kinematic body when the target has one, and
// straight to the transform otherwise. Scale goes to the transform in either case.
void Animator::writeTransform(const AnimTrack& tr, TrackState& ts, const std::vector<float>& v) {
  GameObject* target = trackObject(tr, ts);
  if (!target) return;
  Transform& t = target->transform();
  auto fill = [&v](Vec3 base) {
    base.x = v[0];
    base.y = v[1];
    // A track of two numbers leaves the depth as it was.
    if (v.size() > 2) base.z = v[2];
    return base;
  };
  switch (tr.transformField) {
    case AnimTransformField::LocalScale: t.setLocalScale(fill(t.localScale())); return;
    case AnimTransformField::LocalPosition:
    case AnimTransformField::Position: {
      const bool local = tr.transformField == AnimTransformField::LocalPosition;
      const Vec3 p = fill(local ? t.localPosition() : t.position());
      if (Rigidbody2D* rb = movingBody(*target)) {
        // The body gets there in the next physics step; only a change of depth is written.
        const Vec3 world = local && t.parent() ? t.parent()->transformPoint(p) : p;
        if (Vec3 now = t.position(); now.z != world.z) t.setPosition({now.x, now.y, world.z});
        rb->movePosition(world.xy());
      } else if (local) {
        t.setLocalPosition(p);
      } else {
        t.setPosition(p);
      }
      return;
    }
    case AnimTransformField::LocalEulerAngles:
    case AnimTransformField::EulerAngles: {
      const bool local = tr.transformField == AnimTransformField::LocalEulerAngles;
      Vec3 e = local ? t.localEulerAngles() : t.eulerAngles();
      if (v.size() == 1) e.z = v[0];
      else e = {v[0], v[1], v[2]};
      // A 2D body turns about z alone, so a track of three angles goes to the transform. The body
      // is given a world angle: 30 under a parent turned by 45 becomes 75.
      if (Rigidbody2D* rb = movingBody(*target); rb && v.size() == 1) {
        rb->moveRotation(local && t.parent() ? t.parent()->eulerAngles().z + e.z : e.z);
      } else if (local) {
        t.setLocalEulerAngles(e);
      } else {
        t.setEulerAngles(e);
      }
      return;
    }
  }
}

// Writes the clip as it stands at `t`. False means that a write changed the state or switched the
// animator off, and the caller must then leave the frame, since the old clip's events and
// transitions no longer apply.
bool Animator::sample(double t, unsigned long long generation) {
  const int ci = clip_;
  if (ci < 0) return true;
  const AnimClip& clip = ctrl_->clips[static_cast<size_t>(ci)];
  if (tracks_.size() != clip.tracks.size()) tracks_.assign(clip.tracks.size(), TrackState());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimTrack& tr = clip.tracks[i];
    TrackState& ts = tracks_[i];
    // Ends on the last key at or before `t`, or on the first key when `t` lies before it.
    size_t k = 0;
    while (k + 1 < tr.keys.size() && tr.keys[k + 1].time <= t + kEps) ++k;
    if (!tr.numeric) {
      const nlohmann::json& value = tr.keys[k].value;
      // Only a change is written, so a value that code puts in the same place stands until the
      // track's own value moves.
      if (ts.written && ts.last == value) continue;
      ts.written = true;
      ts.last = value;
      writeTrack(tr, ts, value);  // ts may be gone once it returns
    } else {
      const AnimKey& a = tr.keys[k];
      numbers_.assign(a.numbers.begin(), a.numbers.end());
      if (tr.interpolate && k + 1 < tr.keys.size() && t > a.time) {
        const AnimKey& b = tr.keys[k + 1];
        // Keys of 10 at 1 s and 20 at 3 s, sampled at 1.5 s, give f = 0.25 and 12.5. The divisor
        // is above 0 because `t` lies after this key and before the next; a time before the first
        // key takes that key's value unblended.
        const float f = static_cast<float>((t - a.time) / (b.time - a.time));
        for (size_t n = 0; n < numbers_.size(); ++n) numbers_[n] += (b.numbers[n] - a.numbers[n]) * f;
      }
      if (ts.written && ts.lastNumbers == numbers_) continue;
      ts.written = true;
      ts.lastNumbers = numbers_;
      if (tr.kind == AnimTrackKind::Transform) {
        writeTransform(tr, ts, numbers_);
      } else {
        // The key's own form decides between a bare number and an array, so a field receives the
        // kind of value the clip holds.
        nlohmann::json value = a.value.is_number() ? nlohmann::json(numbers_[0]) : nlohmann::json(numbers_);
        writeTrack(tr, ts, value);
      }
    }
    // A write may switch this object off or make its components change the state.
    if (generation_ != generation || !alive() || !isActiveAndEnabled()) return false;
  }
  if (!clip.sprites.empty()) {
    size_t k = 0;
    while (k + 1 < clip.sprites.size() && clip.sprites[k + 1].time <= t + kEps) ++k;
    // Written at every step, not only on a change: a skin that swapped the sprite after
    // the last step shows the frame's own sprite again once it stops swapping.
    currentSprite = clip.sprites[k].sprite;
    for (const auto& c : gameObject().components())
      if (auto* target = componentCast<AnimatedSpriteTarget>(c.get()); target && c->alive())
        target->setAnimatedSprite(currentSprite);
  }
  return true;
}

// Takes both times unwrapped, counted from the state's start. An event on the lower edge belonged
// to the previous frame and is left out, except on entry and at the start of a further loop, where
// no earlier window covered it.
void Animator::fireEvents(double prev, double cur, bool entry, unsigned long long generation) {
  const int ci = clip_;
  if (ci < 0) return;
  const AnimClip& clip = ctrl_->clips[static_cast<size_t>(ci)];
  if (clip.events.empty()) return;
  const double L = clip.length;
  const AnimatorController* owner = ctrl_.get();
  // Fires the events in (lo, hi], or [lo, hi] when inclusive; false once the state changed.
  auto window = [&](double lo, double hi, bool inclusive) {
    for (const AnimEvent& e : clip.events) {
      const double t = e.time;
      // Stopping here relies on the clip's events being sorted by time.
      if (t > hi + kEps) break;
      if (inclusive ? t < lo - kEps : t <= lo + kEps) continue;
      gameObject().sendMessage(e.function, SendMode::Required, e.arg);
      if (generation_ != generation || ctrl_.get() != owner || !alive() || !isActiveAndEnabled()) return false;
    }
    return true;
  };
  if (!clip.loop) {
    // The state's time goes on growing after the end, but the events are over.
    if (prev > L + kEps) return;
    window(prev, std::min(cur, L), entry);
    return;
  }
  // With L = 1, an advance from 0.9 to 2.2 is cut into (0.9, 1], [0, 1] and [0, 0.2], so an event
  // at 0.5 fires once, in the middle part.
  const long long k0 = static_cast<long long>(std::floor(prev / L + kEps));
  long long k1 = static_cast<long long>(std::floor(cur / L + kEps));
  k1 = std::min(k1, k0 + kMaxLoopsPerFrame);
  for (long long k = k0; k <= k1; ++k) {
    const double base = static_cast<double>(k) * L;
    const double lo = k == k0 ? prev - base : 0.0;
    const double hi = k == k1 ? cur - base : L;
    if (!window(lo, hi, k != k0 || entry)) return;
  }
}

// Events fire before transitions are tried, so a parameter set by an event counts in the same
// frame, and events up to the frame's end are not lost when the state is left. A negative `dt` or
// `speed` counts as 0.
void Animator::update(float dt) {
  if (!ctrl_ || state_ < 0) return;
  // The copy also keeps alive the state and clip that are held by reference below.
  const std::shared_ptr<const AnimatorController> keep = ctrl_;  // an event may replace it
  const AnimState& st = ctrl_->states[static_cast<size_t>(state_)];
  const double step = static_cast<double>(std::max(dt, 0.0f)) * std::max(speed, 0.0f) * st.speed;
  if (step <= 0) return;  // no time for it: it stands still, transitions included
  if (const int picked = pickClip(); picked != clip_) {
    // A blend state whose parameter moved on: the other clip goes on at the same point.
    const double n = time_ / stateLength();
    // Swapped between the two length calls, as `stateLength` reads `clip_`: 1 s into a 2 s clip
    // becomes 1.5 s into one of 3 s.
    clip_ = picked;
    time_ = n * stateLength();
    tracks_.clear();
  }
  const double prev = time_;
  const double cur = time_ + step;
  // Time and entry flag are settled before any outside code runs; done later, this would overwrite
  // what `enter` sets when a callback changes the state.
  time_ = cur;
  const bool entry = entering_;
  entering_ = false;
  const unsigned long long generation = generation_;
  const double L = stateLength();
  const int ci = clip_;
  double clipTime = cur;
  if (ci >= 0) {
    const AnimClip& clip = ctrl_->clips[static_cast<size_t>(ci)];
    // Only the sampling time is wrapped, since events and exit times count loops from `time_`: at
    // 5 s, a looping 2 s clip shows its point at 1 s, and one that does not loop its end.
    clipTime = clip.loop ? std::fmod(cur, L) : std::min(cur, L);
  }
  if (!sample(clipTime, generation)) return;
  fireEvents(prev, cur, entry, generation);
  // Beyond this test `st` is still the current state; without it, transitions of a state already
  // left could be taken.
  if (generation_ != generation || ctrl_ != keep || !alive() || !isActiveAndEnabled()) return;
  const double prevN = prev / L, curN = cur / L;
  // Transitions from any state come first and win over the state's own; within a list, the earlier
  // one wins.
  for (const std::vector<AnimTransition>* list : {&ctrl_->anyState, &st.transitions}) {
    for (const AnimTransition& t : *list) {
      if (list == &ctrl_->anyState && t.target == state_ && !t.canTransitionToSelf) continue;
      if (!exitReached(t, prevN, curN, entry)) continue;
      bool all = true;
      for (const auto& c : t.conditions) all = all && holds(c);
      if (!all) continue;
      // Triggers are used up only by the transition taken; one that fails a condition leaves them
      // pending.
      for (const auto& c : t.conditions)
        if (ctrl_->parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = 0;
      // At most one transition is taken per update, and the new state is first sampled in the
      // next.
      enter(t.target, 0);
      return;
    }
  }
}

// ---- the animation step ----

void AnimatorSystem::add(Armature* a) { armatures_.emplace_back(a); }

void AnimatorSystem::animate() {
  // The count is fixed beforehand and entries are read by index, because a callback may register
  // another animator and make the list grow; the newcomer waits for the next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->update(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  // Armatures come second, so they work on what the animators wrote in this frame.
  for (size_t i = 0, n = armatures_.size(); i < n; ++i) {
    Armature* a = armatures_[i].get();
    if (a && a->isActiveAndEnabled()) a->update(Time::deltaTime);
  }
  // Dead entries are erased only here, since removing them during the loops would shift the
  // indices.
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(armatures_, [](const Ref<Armature>& r) { return !r; });
}

}  // namespace eng
