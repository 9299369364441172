#pragma once
// The 2D physics world of a runtime, on Box2D, and its queries.
//
// Step: each fixed step (0.02 s by default; none while the time scale is 0) the world
//   1. brings colliders whose transform or shape changed up to date,
//   2. steps the simulation with the iterations of the settings (8 velocity, 3 position),
//      kinematic bodies given a movePosition / moveRotation moving there in the step,
//   3. holds frozen positions, finds the trigger overlaps the solver does not report (a
//      kinematic body against a static collider or another kinematic body),
//   4. writes each moving body's pose back to its object,
//   5. delivers the contacts of the step.
//
// Contacts are gathered per pair of colliders. After each step the world delivers, in
// this order: the exits of pairs that ended since the last delivery, the enters of pairs
// that began in the step, and a stay for every pair still touching. A pair ends when
// its shapes stop touching or when either collider leaves the simulation (disabled,
// object deactivated, body disabled or not simulated, trigger flag switched); its exit
// is then delivered after the next step. When an object or a collider is removed, the
// exits of its pairs are delivered at once, to the other side only. A collider that comes
// back, or appears overlapping something, gets a fresh enter. Moving or reshaping a
// collider (a turn mirrors it) keeps its contacts going without an exit.
//
// A callback goes to every behaviour (enabled or not) of the collider's object and, when
// different, of its body's object, as long as that object is active and not being
// removed. Layers whose pair the collision matrix rules out neither collide nor report.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/math.h"
#include "engine/object/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/settings.h"
#include "engine/time/runtime.h"

class b2World;
class b2Fixture;
class b2Contact;

namespace eng {

constexpr float kInfinity = 1e30f;

// Whether a ray reports the colliders it starts inside (at distance 0).
enum class StartInside { Skip, Report };

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vec2 point;
  Vec2 normal;     // of the surface hit, facing the ray
  float distance = 0;
  float fraction = 0;  // distance / length of the cast
  explicit operator bool() const { return collider.get() != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

class PhysicsWorld : public System {
 public:
  // Reads PhysicsSettings::defaultPath().
  PhysicsWorld();
  explicit PhysicsWorld(PhysicsSettings settings);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current runtime (created on first use).
  static PhysicsWorld& get();

  const PhysicsSettings& settings() const { return settings_; }
  Vec2 gravity() const;
  void setGravity(Vec2 g);
  // Changes the collision matrix at run time; it applies from the next step.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return settings_.layersCollide(a, b); }

  // Queries. Rays, lines and overlaps hit triggers unless queriesHitTriggers is off.
  // A ray or line that starts inside a collider does not report that collider unless
  // queriesStartInColliders is on (it then reports it at distance 0, its normal facing
  // back along the ray). Overlaps count shapes closer than the contact skin (0.01) as
  // touching; rays test the exact shapes.
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = false;

  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, int layerMask = -1);
  // Every collider along the ray, nearest first, each once.
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                       int layerMask = -1);
  RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask = -1);
  // The same queries with the start-inside rule chosen for this call alone (a wall
  // push-out asks for the wall it stands in); queriesStartInColliders is neither
  // read nor changed, so every other query keeps the world's rule.
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, StartInside startInside);
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                       StartInside startInside);
  RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask, StartInside startInside);
  Collider2D* overlapCircle(Vec2 center, float radius, int layerMask = -1);
  std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, int layerMask = -1);
  Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees = 0, int layerMask = -1);
  Collider2D* overlapPoint(Vec2 point, int layerMask = -1);

  // Brings moved and reshaped colliders up to date (done before each step and query).
  void sync();
  long long stepCount() const { return steps_; }
  int bodyCount() const;

  // System.
  void fixedStep(float dt) override;
  void objectDestroyed(GameObject& go) override;

  // Internal: the Box2D world, for the host's own code.
  b2World& box2d() { return *world_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend struct Collision2D;
  struct Impl;
  struct Pair;
  struct Event;

  // Called by the components.
  void colliderEntered(Collider2D& c);
  void colliderLeft(Collider2D& c);
  void colliderDestroyed(Collider2D& c);
  void markDirty(Collider2D& c);
  void bodyEntered(Rigidbody2D& b);
  void bodyLeft(Rigidbody2D& b);
  void bodyMoved(Rigidbody2D& b);
  void bodySimulated(Rigidbody2D& b, bool on);
  void bodyWillMove() { anyMoves_ = true; }
  void endPairsOf(const Collider2D& c);
  void refilter(Collider2D& c);
  Bounds2D boundsOf(const Collider2D& c) const;
  bool containsPoint(const Collider2D& c, Vec2 p) const;

  // Building.
  void syncCollider(Collider2D& c);
  void destroyFixtures(Collider2D& c);
  void buildFixtures(Collider2D& c, b2Body& target, const float* affine);
  void applyMass(Rigidbody2D& b);
  void markMassDirty(Rigidbody2D& b);
  void wakeOverlapping(Collider2D& c);

  // Stepping.
  void holdFrozen(bool afterStep);
  bool startMoves(float dt);  // true when some body moves in this step
  void endMoves();
  void findKinematicOverlaps();
  void writeBack();
  void dispatch();
  void deliver(Event& e);
  void deliverSide(Pair& p, Collider2D& self, Collider2D& other, int kind);
  void gatherContacts(const Collision2D& c) const;

  // Pairs.
  Pair* findPair(Collider2D* a, Collider2D* b, bool create);
  void contactBegan(b2Contact& contact);
  void contactEnded(b2Contact& contact);
  bool oneWayRejects(b2Contact& contact, Collider2D& a, Collider2D& b) const;

  bool queryAccepts(const b2Fixture& f, int layerMask) const;

  PhysicsSettings settings_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Impl> impl_;
  std::vector<Rigidbody2D*> bodies_;
  bool bodyOrderDirty_ = false;
  bool anyMassDirty_ = false;
  bool anyMoves_ = false;  // some body has a movePosition / moveRotation for the next step
  std::vector<Collider2D*> dirty_;
  std::vector<std::unique_ptr<Pair>> pairs_;
  long long steps_ = 0;
  bool stepping_ = false;
};

// The queries of the current runtime's world.
struct Physics2D {
  static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, int layerMask = -1) {
    return PhysicsWorld::get().raycast(origin, direction, distance, layerMask);
  }
  static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              int layerMask = -1) {
    return PhysicsWorld::get().raycastAll(origin, direction, distance, layerMask);
  }
  static RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask = -1) {
    return PhysicsWorld::get().linecast(start, end, layerMask);
  }
  static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, StartInside startInside) {
    return PhysicsWorld::get().raycast(origin, direction, distance, layerMask, startInside);
  }
  static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                              StartInside startInside) {
    return PhysicsWorld::get().raycastAll(origin, direction, distance, layerMask, startInside);
  }
  static RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask, StartInside startInside) {
    return PhysicsWorld::get().linecast(start, end, layerMask, startInside);
  }
  static Collider2D* overlapCircle(Vec2 center, float radius, int layerMask = -1) {
    return PhysicsWorld::get().overlapCircle(center, radius, layerMask);
  }
  static std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, int layerMask = -1) {
    return PhysicsWorld::get().overlapCircleAll(center, radius, layerMask);
  }
  static Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees = 0, int layerMask = -1) {
    return PhysicsWorld::get().overlapBox(center, size, angleDegrees, layerMask);
  }
  static Collider2D* overlapPoint(Vec2 point, int layerMask = -1) {
    return PhysicsWorld::get().overlapPoint(point, layerMask);
  }
};

}  // namespace eng
