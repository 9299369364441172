#pragma once
// The animator: runs an animator controller (see animator_controller.h) on its object.
//
// Each frame, in the animation step (after update and routines, before late update), an
// enabled animator on an active object advances its current state by the frame time
// (scaled, or unscaled in UnscaledTime mode so menus animate while time is stopped),
// times its speed and the state's speed; then, for the clip time reached:
//   1. tracks write their values (when the value they hold changes, and on entering the
//      state; see animator_controller.h for what a track can write), and the sprite of the
//      frame goes to currentSprite and to the object's AnimatedSpriteTarget components, at
//      every step (a skin swapping it after animation shows the frame's own sprite again
//      once it stops);
//   2. frame events whose time was passed fire in time order: a message by name to the
//      object's components (a routine of that name is started); a missing receiver is
//      an error line;
//   3. the transitions are tried, and the first that holds enters its state at time 0.
// A frame that gives the animator no time (time scale 0 in normal mode, speed 0) leaves
// it standing still: no sample, no event, no transition. A track that switches the
// animator's own object off, or makes anything replace its controller or state, ends the
// frame there, as such an event does.
// Events fire on the frame whose clip time first reaches their time; entering a state
// includes its time 0 (the entry frame is the first frame the new state advances).
//
// A blend state plays the clip whose threshold lies nearest its float parameter; when
// the parameter moves nearer another threshold, that clip goes on from the same
// normalized time at the next advance (its tracks write afresh), with no cross-fade.
//
// play(state) switches at once: the state query shows the new state right away, and its
// first advance (with the events at its time 0) is the next animation step. Playing the
// state already current does not restart it; play(state, 0) does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/object/component.h"
#include "engine/time/runtime.h"

namespace eng {

class Armature;

class Animator : public Component {
  ENG_TYPE(Animator)

  enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

  // Scene data.
  std::string controller;  // assets/animators/<controller>.json, loaded at awake
  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;

  // The sprite the current frame shows (empty when the clip names none).
  std::string currentSprite;

  void setController(std::shared_ptr<const AnimatorController> c);
  void setController(std::string_view name) { setController(AnimatorController::load(name)); }
  const AnimatorController* runtimeController() const { return ctrl_.get(); }

  // States.
  void play(std::string_view state);
  void play(std::string_view state, float normalizedTime);
  bool hasState(std::string_view state) const;
  bool isCurrentState(std::string_view state) const;
  std::string currentStateName() const;
  // Time in the state over the clip length (1 at the end of a first pass; grows on loops).
  float normalizedTime() const;
  std::string currentClipName() const;
  float currentClipLength() const;

  // Parameters. An unknown name or a wrong type is a warning (once) and does nothing.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool v);
  void setInteger(std::string_view name, int v);
  void setFloat(std::string_view name, float v);
  bool getBool(std::string_view name) const;
  int getInteger(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // Advances by dt seconds now (the animation step calls it with the frame time).
  void update(float dt);

  void awake() override;

 private:
  int param(std::string_view name, AnimParamType type, const char* op) const;
  void enter(int state, float normalizedTime);
  int pickClip() const;  // the current state's clip, by its blend parameter if it has one
  double stateLength() const;
  bool holds(const AnimCondition& c) const;
  bool exitReached(const AnimTransition& t, double prevN, double curN, bool entry) const;
  // What a track of the current clip last wrote, and where.
  struct TrackState {
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    bool written = false;
    nlohmann::json last;
    std::vector<float> lastNumbers;  // for tracks on numbers
  };
  GameObject* trackObject(const AnimTrack& t, TrackState& s);
  Component* trackComponent(const AnimTrack& t, TrackState& s, GameObject& target);
  void writeTrack(const AnimTrack& t, TrackState& s, const nlohmann::json& value);
  void writeTransform(const AnimTrack& t, TrackState& s, const std::vector<float>& v);
  // False when the frame must end (the state changed or the animator went off).
  bool sample(double clipTime, unsigned long long generation);
  void fireEvents(double prev, double cur, bool entry, unsigned long long generation);
  void warn(const std::string& key, const std::string& text) const;

  std::shared_ptr<const AnimatorController> ctrl_;
  std::vector<double> values_;
  int state_ = -1;
  int clip_ = -1;  // the clip the current state plays
  double time_ = 0;
  bool entering_ = false;
  bool registered_ = false;
  unsigned long long generation_ = 0;
  std::vector<TrackState> tracks_;  // per track of the current clip
  std::vector<float> numbers_;      // scratch for a track's value on numbers
};

// Advances every animator and armature in the frame's animation step.
class AnimatorSystem : public System {
 public:
  void add(Animator* a) { animators_.emplace_back(a); }
  void add(Armature* a);
  void animate() override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Armature>> armatures_;
};

}  // namespace eng
