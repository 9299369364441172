/*
 * Keeps a 2D body's own fields and its Box2D body in step. Setters store the value first and pass
 * it on when body_ exists, so a value given outside the simulation is not lost; velocity, position
 * and angle are read from Box2D while there is a body and from the fields or the transform
 * otherwise. Work on mass, membership and planned moves goes through world_, which onEnable sets.
 * Angles are degrees for callers and radians in the fields and in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/world.h"

namespace eng {

namespace {
constexpr float kDegPerRad = 57.29578f;
constexpr float kMinMass = 1e-4f;
}  // namespace

ENG_REFLECT(Rigidbody2D) {
  r.field("bodyType", &Rigidbody2D::bodyType_, &Rigidbody2D::setBodyType);
  r.field("simulated", &Rigidbody2D::simulated_, &Rigidbody2D::setSimulated);
  r.field("mass", &Rigidbody2D::mass_, &Rigidbody2D::setMass);
  r.field("linearDamping", &Rigidbody2D::linearDamping_, &Rigidbody2D::setLinearDamping);
  r.field("angularDamping", &Rigidbody2D::angularDamping_, &Rigidbody2D::setAngularDamping);
  r.field("gravityScale", &Rigidbody2D::gravityScale_, &Rigidbody2D::setGravityScale);
  r.field("constraints", &Rigidbody2D::constraints_, &Rigidbody2D::setConstraints);
  r.field("continuous", &Rigidbody2D::continuous_, &Rigidbody2D::setContinuous);
  r.field("sharedMaterial", &Rigidbody2D::material_);
  r.field("velocity", &Rigidbody2D::velocity_, &Rigidbody2D::setVelocity);
}

Rigidbody2D::Rigidbody2D() { wantsTransformEvents_ = true; }
Rigidbody2D::~Rigidbody2D() = default;

// Collider3D keeps its answer to whether it can move by physics per structure version, and a 2D
// body above it counts, so a body coming or going has to be noted.
void Rigidbody2D::onEnable() {
  GameObject::noteStructureChange();
  world_ = &gameObject().runtime().system<PhysicsWorld>();
  world_->bodyEntered(*this);
}

void Rigidbody2D::onDisable() {
  GameObject::noteStructureChange();
  if (world_) world_->bodyLeft(*this);
}

void Rigidbody2D::onTransformChanged() {
  // writing_ is set while the body writes its own pose back; without this test that write would be
  // taken for a move from outside.
  if (writing_ || !body_) return;
  world_->bodyMoved(*this);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

// Takes the other axis from the live velocity, so a body falling at (2, -9) given x = 5 goes on at
// (5, -9).
void Rigidbody2D::setVelocityX(float x) { setVelocity({x, velocity().y}); }
void Rigidbody2D::setVelocityY(float y) { setVelocity({velocity().x, y}); }

float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kDegPerRad;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond / kDegPerRad;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  // Without a body, or with a kinematic or static one, the force is dropped, not kept for later.
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::setGravityScale(float s) {
  gravityScale_ = s;
  if (body_) {
    body_->SetGravityScale(s);
    // Box2D does not move a sleeping body, so a resting one would ignore its new gravity until
    // something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::setLinearDamping(float d) {
  linearDamping_ = std::max(d, 0.0f);
  if (body_) body_->SetLinearDamping(linearDamping_);
}

void Rigidbody2D::setAngularDamping(float d) {
  angularDamping_ = std::max(d, 0.0f);
  if (body_) body_->SetAngularDamping(angularDamping_);
}

void Rigidbody2D::setMass(float m) {
  // Written as a negated comparison so that NaN is caught as well as zero and negative masses.
  if (!(m >= kMinMass)) {
    logWarning("mass ", m, " of '", gameObject().name, "' is too small; using ", kMinMass);
    m = kMinMass;
  }
  mass_ = m;
  if (body_) world_->applyMass(*this);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
  // Drops bits outside the three known ones: 12 becomes 4, rotation only.
  constraints_ = c & RigidbodyConstraints2D::FreezeAll;
  applyConstraints();
}

void Rigidbody2D::setFreezeRotation(bool on) {
  setConstraints(on ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                    : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::applyConstraints() {
  if (!body_) return;
  const bool fixed = freezeRotation();
  if (body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);  // resets the mass data
    // Box2D works the mass out afresh from the shapes here, so the body's own mass must be put
    // back afterwards.
    world_->applyMass(*this);
  }
  // Speed already present along a frozen axis goes at once: (3, -2) with Y frozen becomes (3, 0).
  b2Vec2 v = body_->GetLinearVelocity();
  if (hasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (hasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  body_->SetLinearVelocity(v);
  body_->SetAwake(true);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
  if (t == bodyType_) return;
  bodyType_ = t;
  if (!body_) return;
  body_->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                 : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                   : b2_staticBody);
  // SetType also makes Box2D recompute the mass, so this has to follow it.
  world_->applyMass(*this);
  body_->SetAwake(true);
}

// Turning it off always gives a dynamic body, even if it was static before.
void Rigidbody2D::setKinematic(bool on) {
  setBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setSimulated(bool on) {
  if (on == simulated_) return;
  simulated_ = on;
  if (body_) world_->bodySimulated(*this, on);
}

void Rigidbody2D::setContinuous(bool on) {
  continuous_ = on;
  if (body_) body_->SetBullet(on);
}

void Rigidbody2D::setMaterial(PhysicsMaterial2D m) {
  material_ = m;
  applyShapeMaterials();
}

void Rigidbody2D::clearMaterial() {
  material_.reset();
  applyShapeMaterials();
}

void Rigidbody2D::applyShapeMaterials() {
  // Only colliders without a material of their own depend on the body's, so the others are left
  // alone.
  for (Collider2D* c : colliders_)
    if (!c->material()) c->shapeChanged();
}

void Rigidbody2D::movePosition(Vec2 p) {
  // Only a simulated kinematic body waits for the step; the rest are placed now, keeping their z
  // because the target is 2D.
  if (!body_ || bodyType_ != RigidbodyType2D::Kinematic || !simulated_) {
    const Vec3 at = transform().position();
    transform().setPosition({p.x, p.y, at.z});
    return;
  }
  // Nothing moves yet: the target is stored, replacing an earlier one, and the world is told that
  // a move is pending.
  moveTo_ = p;
  world_->bodyWillMove();
}

void Rigidbody2D::moveRotation(float degrees) {
  if (!body_ || bodyType_ != RigidbodyType2D::Kinematic || !simulated_) {
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, degrees});
    return;
  }
  turnTo_ = degrees / kDegPerRad;
  world_->bodyWillMove();
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!body_) return transform().eulerAngles().z;
  // Box2D does not wrap its angle, so the result can lie outside 0 to 360.
  return body_->GetAngle() * kDegPerRad;
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
  if (body_) body_->SetAwake(true);
}

}  // namespace eng
