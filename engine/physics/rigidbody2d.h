#pragma once
// A 2D body: the colliders on its object and below it (down to the next body) move with it.
//
// It is in the simulation while it is enabled on an active object; a disabled body is as
// if absent (its colliders fall back to the next body above, or become static). Turning
// `simulated` off takes the body and its colliders out of the simulation while keeping
// them attached: their contacts exit, and they enter afresh when it is turned on.
//
// Writing the object's transform moves the body at once, whatever its constraints; after
// each physics step the body writes its position (and rotation, unless frozen) back. To
// move a kinematic body so that it carries what rests on it, use movePosition.
#include <optional>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/physics/contact.h"

class b2Body;

namespace eng {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: the velocity changes by force / mass × fixed step at the next physics step (a
// force of 200 on a body of mass 1 adds 4 units per second at the 0.02 s step).
// Impulse: the velocity changes by impulse / mass at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };

enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool hasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
  return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

class Rigidbody2D : public Component {
  ENG_TYPE(Rigidbody2D)
  Rigidbody2D();
  ~Rigidbody2D() override;

  // Velocity in units per second.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  void setVelocityX(float x);
  void setVelocityY(float y);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Only dynamic bodies respond.
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float d);
  // The body's mass, whatever the size of its colliders (default 1).
  float mass() const { return mass_; }
  void setMass(float m);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints2D c);
  bool freezeRotation() const { return hasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void setFreezeRotation(bool on);

  RigidbodyType2D bodyType() const { return bodyType_; }
  void setBodyType(RigidbodyType2D t);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true: kinematic; false: dynamic.
  void setKinematic(bool on);
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);
  // Swept collision against static colliders for fast bodies.
  bool continuous() const { return continuous_; }
  void setContinuous(bool on);

  const std::optional<PhysicsMaterial2D>& material() const { return material_; }
  void setMaterial(PhysicsMaterial2D m);
  void clearMaterial();

  // Moves a kinematic body to the point during the next physics step, with the velocity
  // that takes it there in that step, so that bodies resting on it ride along (a lift, a
  // moving platform); after that step its velocity is what it was before. The last call
  // before a step wins. Any other body, or one out of the simulation, is placed there at
  // once, as writing its transform does.
  void movePosition(Vec2 p);
  // Likewise for its angle (degrees counter-clockwise); the turn takes the short way.
  void moveRotation(float degrees);

  // Where the simulation has the body (its object's position after a step).
  Vec2 position() const;
  float rotation() const;  // degrees
  bool isAwake() const;
  void wakeUp();
  // The colliders that move with it.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void onEnable() override;
  void onDisable() override;
  void onTransformChanged() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void applyShapeMaterials();
  void applyConstraints();

  // Scene fields.
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  float gravityScale_ = 1.0f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  bool continuous_ = false;
  std::optional<PhysicsMaterial2D> material_;
  Vec2 velocity_{};            // kept while out of the simulation
  float angularVelocity_ = 0;  // radians per second, likewise

  // Simulation state.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  bool writing_ = false;     // writing its own transform back
  bool massDirty_ = false;
  int depth_ = 0;            // ancestors of its object
  Vec2 frozenAt_{};          // position held by position constraints during a step
  std::optional<Vec2> moveTo_;   // movePosition / moveRotation targets for the next step
  std::optional<float> turnTo_;  // radians
  bool moving_ = false;          // velocity lent to a move during the current step
  Vec2 heldVelocity_{};          // what it had before
  float heldAngular_ = 0;
  Vec2 lastPos_{};           // pose last written to or read from the transform
  float lastAngle_ = 0;
};

}  // namespace eng
