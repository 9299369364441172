#pragma once
// The base of the game's components: frame and physics steps, contacts, timed
// routines and delayed calls by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/routine/routine.h"

namespace eng {

class Collider2D;
struct Collision2D;
class Collider3D;

class Behaviour : public Component {
 public:
  ~Behaviour() override;
  bool isBehaviour() const override { return true; }

  // Frame steps (only while enabled on an active object, after start).
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}

  // Contacts, delivered after the physics step, also to disabled behaviours.
  virtual void onTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void onTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void onTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void onCollisionEnter2D(const Collision2D& c) { (void)c; }
  virtual void onCollisionStay2D(const Collision2D& c) { (void)c; }
  virtual void onCollisionExit2D(const Collision2D& c) { (void)c; }
  virtual void onTriggerEnter(Collider3D& other) { (void)other; }
  virtual void onTriggerExit(Collider3D& other) { (void)other; }

  // Camera calls: just before and just after a camera renders.
  virtual void onPreRender() {}
  virtual void onPostRender() {}

  // Routines. Starting runs the first step at once, before the caller goes on.
  // Starting by name needs the routine declared in the type; starting on an
  // inactive object logs an error and does nothing. Returns whether it started.
  bool startRoutine(std::string_view name);
  bool startRoutine(std::string_view name, const std::any& arg);
  bool startRoutine(Routine routine, std::string_view name = {});
  // Ends every copy of that name on this behaviour at its next wait.
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  int routineCount(std::string_view name = {}) const;

  // Delayed calls of methods by name, in scaled time.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float first, float interval);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;
  bool isInvoking() const { return !invokes_.empty(); }

 protected:
  Behaviour() = default;

 private:
  friend class Runtime;
  struct Entry {
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
  };
  struct Invoke {
    std::string method;
    double due;
    float interval;  // < 0: once
  };
  // Advances the routines whose wait is over; returns whether any remain.
  bool tickRoutines(routine_detail::Pass pass);
  void tickInvokes();
  void sweep();
  bool resumeEntry(size_t index, bool first, routine_detail::Pass pass);

  std::vector<Entry> routines_;
  std::vector<Invoke> invokes_;
  int ticking_ = 0;
  bool scheduled_ = false;  // in the runtime's list of behaviours with routines or invokes
  // Where it sits in the runtime's lists of fixed, frame and late steppers (or none).
  static constexpr size_t kNoStep = static_cast<size_t>(-1);
  size_t stepAt_[3] = {kNoStep, kNoStep, kNoStep};
};

}  // namespace eng
