#pragma once
// What a contact callback receives, and the surface material of bodies and colliders.
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour/reflect.h"
#include "engine/object/math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;
class PhysicsWorld;

// Friction and bounciness of a surface. Colliders without a material use their
// body's, and without either the default below. Two touching surfaces mix as the
// square root of the product of their frictions and the larger of their bouncinesses.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  bool operator==(const PhysicsMaterial2D&) const = default;
};

// Scene data: {"friction": 0.2, "bounciness": 0.5} or null for none.
template <>
struct FieldCodec<std::optional<PhysicsMaterial2D>> {
  static std::string read(const Json& j, std::optional<PhysicsMaterial2D>& v, LoadContext&);
  static Json write(const std::optional<PhysicsMaterial2D>& v);
};

struct ContactPoint2D {
  Vec2 point;
  // Points away from the other collider, towards the receiver's own one: standing on a
  // floor gives (0, 1).
  Vec2 normal;
  float separation = 0;  // negative while the shapes overlap
};

// A solid contact, as one side sees it.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* ownCollider = nullptr;     // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body, or none
  Rigidbody2D* ownRigidbody = nullptr;
  // Velocity of the other side minus the receiver's own, at the contact: at the moment
  // of impact for an enter, at the end of the step for stay and exit.
  Vec2 relativeVelocity;

  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
  // Contact points at the end of the step; none for an exit.
  const std::vector<ContactPoint2D>& contacts() const;
  int contactCount() const { return static_cast<int>(contacts().size()); }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  bool exit_ = false;
  mutable bool gathered_ = false;
  mutable std::vector<ContactPoint2D> points_;
};

}  // namespace eng
