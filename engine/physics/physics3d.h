#pragma once
// The few 3D pieces the game uses: box and sphere colliders that report trigger enter
// and exit, a 3D ray cast against a layer mask, and a simple 3D body with a velocity,
// gravity and a kinematic switch. No rotation is simulated; a moving body is pushed out
// of solid colliders that have no moving body of their own and loses the speed it had
// into them (it slides, it does not bounce).
//
// Trigger pairs: two colliders of which at least one is a trigger report when they start
// and stop overlapping, provided at least one of them can move by physics (it belongs to
// a 3D body or to a 2D body's object tree) and the layer matrix lets their layers meet.
// The callbacks go to the behaviours of the collider's object and, when different, of
// its 3D body's object, disabled behaviours included. Enters and exits are found after
// each fixed step; a collider that leaves (disabled, deactivated) exits after the next
// step, a removed one at once, to the other side.
//
// Rays hit triggers (unless queriesHitTriggers is off) and do not report a collider they
// start inside.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/object.h"
#include "engine/physics/settings.h"
#include "engine/time/runtime.h"

namespace eng {

class Rigidbody;
class PhysicsWorld3D;
class PhysicsWorld;
template <class T>
class Reflector;

class Collider3D : public Component {
 public:
  static const TypeInfo& staticType();
  const TypeInfo& type() const override { return staticType(); }
  Collider3D();

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on) { isTrigger_ = on; }
  // Centre of the shape in the object's own frame.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c) { center_ = c; }
  // The nearest enabled 3D body on this object or above, or none.
  Rigidbody* attachedRigidbody() const;
  bool inSimulation() const { return inSim_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // A box around a shape, a little larger than it: shapes whose boxes are apart do not
  // overlap.
  struct Bounds {
    Vec3 min, max;
    bool touches(const Bounds& o) const {
      return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
             o.min.z <= max.z;
    }
  };
  // The shape in world space: a sphere (axes unused) or an oriented box.
  struct Shape {
    bool sphere = false;
    Vec3 center;
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half;        // box half extents along the axes
    float radius = 0;
  };
  virtual Shape worldShape() const = 0;
  static Bounds boundsOf(const Shape& s);
  // What the kinds keep of their last world shape: valid while the pose version and
  // the shape's own values are as they were.
  struct KeptShape {
    unsigned long long poseVersion = 0;
    Vec3 center;
    Vec3 size;
    Shape shape;
    Bounds bounds;
  };
  // The world shape and its box, worked out again only when needed.
  const KeptShape& keptShape() const {
    (void)worldShape();
    return kept_;
  }

 protected:
  mutable KeptShape kept_;
  template <class T>
  static void reflectCommon(Reflector<T>& r);

 private:
  friend class PhysicsWorld3D;
  friend class Reflector<Collider3D>;
  static void reflect(Reflector<Collider3D>& r);
  bool isTrigger_ = false;
  Vec3 center_{};
  PhysicsWorld3D* world_ = nullptr;
  bool inSim_ = false;
  // Whether it can move by physics, as of GameObject::structureVersion() mobileAt_.
  mutable bool mobile_ = false;
  mutable unsigned long long mobileAt_ = 0;
};

class BoxCollider : public Collider3D {
  ENG_TYPE(BoxCollider)
  Vec3 size() const { return size_; }
  void setSize(Vec3 s) { size_ = s; }
  Shape worldShape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider3D {
  ENG_TYPE(SphereCollider)
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; }
  Shape worldShape() const override;

 private:
  float radius_ = 0.5f;
};

class Rigidbody : public Component {
  ENG_TYPE(Rigidbody)
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v) { velocity_ = v; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  // A kinematic body does not move by itself; switching back lets it fall and slide again.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  float mass() const { return mass_; }
  void setMass(float m) { mass_ = m > 0 ? m : mass_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld3D;
  Vec3 velocity_{};
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float mass_ = 1.0f;
  PhysicsWorld3D* world_ = nullptr;
};

struct RaycastHit3D {
  Ref<Collider3D> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  explicit operator bool() const { return collider.get() != nullptr; }
  GameObject* gameObject() const;
  Transform* transform() const;
};

class PhysicsWorld3D : public System {
 public:
  PhysicsWorld3D();
  ~PhysicsWorld3D() override;
  static PhysicsWorld3D& get();

  bool queriesHitTriggers = true;
  RaycastHit3D raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f, int layerMask = -1) const;
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit3D> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                       int layerMask = -1) const;
  std::vector<Collider3D*> overlapSphere(Vec3 center, float radius, int layerMask = -1) const;

  void fixedStep(float dt) override;
  void objectDestroyed(GameObject& go) override;

  // Shape tests, also used by the tests of this module.
  static bool overlaps(const Collider3D::Shape& a, const Collider3D::Shape& b);
  // Ray against a shape: distance to the entry point, or a negative value for a miss
  // (a ray starting inside misses).
  static float castShape(const Collider3D::Shape& s, Vec3 origin, Vec3 dir, float maxDistance, Vec3* normal);

 private:
  friend class Collider3D;
  friend class Rigidbody;
  struct Pair;
  struct PairKeyHash {
    size_t operator()(const std::pair<const Collider3D*, const Collider3D*>& k) const {
      const auto a = reinterpret_cast<std::uintptr_t>(k.first), b = reinterpret_cast<std::uintptr_t>(k.second);
      return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
    }
  };
  void colliderEntered(Collider3D& c);
  void colliderLeft(Collider3D& c);
  void colliderDestroyed(Collider3D& c);
  void integrate(float dt);
  void findTriggers();
  void deliver(Collider3D& self, Collider3D& other, bool enter);
  bool mobile(const Collider3D& c) const;

  PhysicsWorld* physics2D_;
  std::vector<Collider3D*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<std::unique_ptr<Pair>> pairs_;
  // The pairs not ended, by their two colliders (earlier one first).
  std::unordered_map<std::pair<const Collider3D*, const Collider3D*>, Pair*, PairKeyHash> current_;
  long long steps_ = 0;
};

struct Physics3D {
  static RaycastHit3D raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f, int layerMask = -1) {
    return PhysicsWorld3D::get().raycast(origin, direction, maxDistance, layerMask);
  }
  static std::vector<RaycastHit3D> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                              int layerMask = -1) {
    return PhysicsWorld3D::get().raycastAll(origin, direction, maxDistance, layerMask);
  }
  static std::vector<Collider3D*> overlapSphere(Vec3 center, float radius, int layerMask = -1) {
    return PhysicsWorld3D::get().overlapSphere(center, radius, layerMask);
  }
};

}  // namespace eng
