#pragma once
// 2D colliders: box, circle, capsule, polygon, edge and chain.
//
// A collider belongs to the nearest enabled Rigidbody2D on its own object or above it;
// without one it is static. It is in the simulation while it is enabled on an active
// object. The transform's position, rotation about z and scale (lossy, from the root
// down) apply to the shape and to its offset; a negative x scale mirrors both, so a hit
// box on a child of a root scaled (-1, 1) sits on the other side.
//
// Triggers report enter / stay / exit to the behaviours of the collider's object and,
// when different, of its body's object (disabled behaviours included). Solid colliders
// report collisions the same way. See PhysicsWorld for when they are delivered.
#include <optional>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/physics/contact.h"

class b2Body;
class b2Fixture;

namespace eng {

class Rigidbody2D;
class PhysicsWorld;
template <class T>
class Reflector;

// An axis-aligned rectangle in world units.
struct Bounds2D {
  Vec2 min, max;
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
};

// Receives the shapes of a collider, in the collider object's own frame (offset
// included); the world applies the transform.
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void polygon(const Vec2* points, int count) = 0;  // convex, 3 to 8 points
  virtual void circle(Vec2 center, float radius) = 0;
  virtual void edge(Vec2 a, Vec2 b) = 0;
};

class Collider2D : public Component {
 public:
  static const TypeInfo& staticType();
  const TypeInfo& type() const override { return staticType(); }

  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  // Switching ends the collider's current contacts (they exit) and starts afresh.
  void setTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  // Lets a PlatformEffector2D on the same object shape the collider's contacts.
  bool usedByEffector() const { return usedByEffector_; }
  void setUsedByEffector(bool on);

  const std::optional<PhysicsMaterial2D>& material() const { return material_; }
  void setMaterial(PhysicsMaterial2D m);
  void clearMaterial();  // back to the body's material, or the default

  // The body it belongs to, or none when it is static.
  Rigidbody2D* attachedRigidbody() const;
  // Whether it takes part in the simulation now.
  bool inSimulation() const { return inSim_; }
  // World bounds of its shapes (empty at its position when it is not simulated).
  Bounds2D bounds() const;
  bool overlapPoint(Vec2 worldPoint) const;
  int layer() const;

  // Component life.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTransformChanged() override;
  void onLayerChanged() override;

 protected:
  // Emits the collider's shapes (offset included, before the transform).
  virtual void buildShapes(ShapeSink& out) const = 0;
  // Shape fields changed: rebuild before the next step or query.
  void shapeChanged();

  template <class T>
  static void reflectCommon(Reflector<T>& r);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  static void reflect(Reflector<Collider2D>& r);
  friend class Reflector<Collider2D>;

  // Scene fields.
  Vec2 offset_{};
  bool isTrigger_ = false;
  bool usedByEffector_ = false;
  std::optional<PhysicsMaterial2D> material_;

  // Simulation state, managed by the world.
  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* body_ = nullptr;    // attached body
  b2Body* staticBody_ = nullptr;   // own static body when there is no attached body
  std::vector<b2Fixture*> fixtures_;
  bool inSim_ = false;
  bool dirty_ = false;             // queued for a check before the next step or query
  bool needsRebuild_ = true;       // shapes must be made again
  int layer_ = 0;
  float pose_[6] = {0, 0, 0, 0, 0, 0};  // shape frame (affine) of the last build
};

class BoxCollider2D : public Collider2D {
  ENG_TYPE(BoxCollider2D)
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
  ENG_TYPE(CircleCollider2D)
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A rectangle with round ends: size is the full width and height, the ends lie along
// the direction.
class CapsuleCollider2D : public Collider2D {
  ENG_TYPE(CapsuleCollider2D)
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  CapsuleDirection2D direction() const { return direction_; }
  void setDirection(CapsuleDirection2D d);

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// A closed outline, convex or not (split into convex pieces); it must not cross itself.
class PolygonCollider2D : public Collider2D {
  ENG_TYPE(PolygonCollider2D)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> p);

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line through the points, solid from both sides.
class EdgeCollider2D : public Collider2D {
  ENG_TYPE(EdgeCollider2D)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> p);

 protected:
  void buildShapes(ShapeSink& out) const override;
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

// A closed line through the points (the last joins the first), solid from both sides.
class ChainCollider2D : public EdgeCollider2D {
  ENG_TYPE(ChainCollider2D)

 protected:
  void buildShapes(ShapeSink& out) const override;
};

// Splits a simple polygon (either winding) into convex pieces of at most 8 points, each
// counter-clockwise. Returns no pieces for fewer than 3 usable points.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline);

}  // namespace eng
