/*
 * Moves 3D bodies by integrating their velocity and pushing them out of obstacles, reports trigger
 * overlaps, and answers ray and sphere queries over boxes and spheres. A fixed step moves the free
 * bodies, then looks for touching pairs, then tells exits and after them enters, so callbacks run
 * on the poses after the move. Pairs are owned by pairs_ and found through current_; each carries
 * the step that last saw it, and one without the current stamp has ended. Gravity and the layer
 * rules come from the 2D world. Colliders and bodies are listed by raw pointer while enabled.
 */
#include "engine/physics/physics3d.h"

#include <algorithm>
#include <cmath>

#include "engine/behaviour/behaviour.h"
#include "engine/behaviour/reflect.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world.h"

namespace eng {

namespace {
// Caps the length of a ray, so that an infinite maxDistance is worked out with finite numbers.
constexpr float kMaxCast3D = 1e5f;
constexpr int kResolvePasses = 3;

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxComp(Vec3 v) { return std::max({v.x, v.y, v.z}); }
float comp(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Closest point of a box to p.
Vec3 closestOnBox(const Collider3D::Shape& b, Vec3 p) {
  const Vec3 d = p - b.center;
  Vec3 q = b.center;
  // The offset along each box axis is clamped to the half size, so a point inside comes back as
  // itself. For a box of half size (1, 1, 1) at the origin, (3, 0.5, 0) gives (1, 0.5, 0).
  for (int i = 0; i < 3; ++i) {
    const float h = comp(b.half, i);
    q += b.axis[i] * std::clamp(Vec3::dot(d, b.axis[i]), -h, h);
  }
  return q;
}

// The comparison is exact on purpose: a box turned even slightly, or by 90 degrees, takes the
// general test instead.
bool axisAligned(const Collider3D::Shape& s) {
  return s.axis[0] == Vec3{1, 0, 0} && s.axis[1] == Vec3{0, 1, 0} && s.axis[2] == Vec3{0, 0, 1};
}

// Separating axis test of two boxes; on overlap gives the axis of least penetration
// (pointing from b to a) and its depth.
bool boxBox(const Collider3D::Shape& a, const Collider3D::Shape& b, Vec3* normal, float* depth) {
  // Room for the 3 face axes of each box and the 3 * 3 cross products of their edges.
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
  for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      const Vec3 c = Vec3::cross(a.axis[i], b.axis[k]);
      // Parallel edges give a cross product near zero, which has no direction to normalise and
      // adds nothing to the face axes.
      if (c.magnitude() > 1e-4f) axes[n++] = c.normalized();
    }
  const Vec3 d = a.center - b.center;
  float best = 1e30f;
  Vec3 bestAxis{0, 1, 0};
  for (int i = 0; i < n; ++i) {
    const Vec3& ax = axes[i];
    float ra = 0, rb = 0;
    for (int k = 0; k < 3; ++k) {
      // ra and rb are half the lengths of the boxes' shadows on the axis.
      ra += comp(a.half, k) * std::fabs(Vec3::dot(a.axis[k], ax));
      rb += comp(b.half, k) * std::fabs(Vec3::dot(b.axis[k], ax));
    }
    const float dist = Vec3::dot(d, ax);
    // Two unit cubes 0.8 apart along x have ra + rb = 1 on that axis, which leaves an overlap of
    // 0.2.
    const float overlap = ra + rb - std::fabs(dist);
    // One axis with a gap proves the boxes apart. An overlap of exactly 0 passes, so touching
    // boxes count as overlapping.
    if (overlap < 0) return false;
    // On a tie the earlier axis stays, so face axes win over edge ones.
    if (overlap < best) {
      best = overlap;
      bestAxis = dist < 0 ? -ax : ax;
    }
  }
  if (normal) *normal = bestAxis;
  if (depth) *depth = best;
  return true;
}

// Penetration of a into b: direction to push a out, and how far. False when apart.
bool penetration(const Collider3D::Shape& a, const Collider3D::Shape& b, Vec3* normal, float* depth) {
  if (a.sphere && b.sphere) {
    // Coinciding centres give no direction, so a is then pushed along +y. Spheres that only touch
    // count as apart here, unlike in overlaps.
    const Vec3 d = a.center - b.center;
    const float dist = d.magnitude(), r = a.radius + b.radius;
    if (dist >= r) return false;
    *normal = dist > 1e-6f ? d / dist : Vec3{0, 1, 0};
    *depth = r - dist;
    return true;
  }
  if (a.sphere != b.sphere) {
    // A mixed pair is worked out from the sphere's side; n pushes the sphere out of the box and is
    // turned round at the end when a is the box.
    const Collider3D::Shape& s = a.sphere ? a : b;
    const Collider3D::Shape& box = a.sphere ? b : a;
    const Vec3 q = closestOnBox(box, s.center);
    const Vec3 d = s.center - q;
    const float dist = d.magnitude();
    Vec3 n;
    float depthOut;
    if (dist > 1e-6f) {
      if (dist >= s.radius) return false;
      n = d / dist;
      depthOut = s.radius - dist;
    } else {
      // Centre inside the box: out through the nearest face.
      const Vec3 rel = s.center - box.center;
      float least = 1e30f;
      for (int i = 0; i < 3; ++i) {
        const float along = Vec3::dot(rel, box.axis[i]);
        const float room = comp(box.half, i) - std::fabs(along);
        if (room < least) {
          least = room;
          n = along < 0 ? -box.axis[i] : box.axis[i];
        }
      }
      // The centre has to reach the face and then clear it by the radius: 0.2 below the face with
      // radius 0.5 makes a push of 0.7.
      depthOut = least + s.radius;
    }
    *normal = a.sphere ? n : -n;
    *depth = depthOut;
    return true;
  }
  return boxBox(a, b, normal, depth);
}

}  // namespace

// ---- colliders ----

const TypeInfo& Collider3D::staticType() {
  static const TypeInfo& t = Reflector<Collider3D>::build("Collider3D");
  return t;
}

void Collider3D::reflect(Reflector<Collider3D>& r) { reflectCommon(r); }

template <class T>
void Collider3D::reflectCommon(Reflector<T>& r) {
  r.field("isTrigger", &Collider3D::isTrigger_);
  r.field("center", &Collider3D::center_);
}

Collider3D::Collider3D() = default;

Rigidbody* Collider3D::attachedRigidbody() const {
  // The nearest active body wins, starting at the collider's own object; disabled ones are passed
  // over, and none at all gives null.
  for (GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* rb = g->getComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider3D::onEnable() {
  world_ = &gameObject().runtime().system<PhysicsWorld3D>();
  world_->colliderEntered(*this);
}

void Collider3D::onDisable() {
  // Null before the first enable, and for a collider that was still listed when the world was
  // destroyed.
  if (world_) world_->colliderLeft(*this);
}

void Collider3D::onDestroy() {
  if (world_) world_->colliderDestroyed(*this);
}

ENG_REFLECT(BoxCollider) {
  reflectCommon(r);
  r.field("size", &BoxCollider::size_);
}

Collider3D::Shape BoxCollider::worldShape() const {
  const Transform& t = transform();
  // The last shape is reused while pose version, centre and size are the same. Whatever else comes
  // to affect the shape must join this key, or a stale shape is returned.
  if (kept_.poseVersion == t.poseVersion() && kept_.center == center() && kept_.size == size_) return kept_.shape;
  Shape s;
  s.center = t.transformPoint(center());
  const Quat q = t.rotation();
  s.axis[0] = q * Vec3{1, 0, 0};
  s.axis[1] = q * Vec3{0, 1, 0};
  s.axis[2] = q * Vec3{0, 0, 1};
  // Absolute values keep the half sizes from going negative under mirroring, as the tests need.
  // Size (2, 1, 1) under scale (-3, 1, 1) gives (3, 0.5, 0.5).
  s.half = Vec3::scale(absVec(t.lossyScale()), absVec(size_)) * 0.5f;
  kept_ = {t.poseVersion(), center(), size_, s, boundsOf(s)};
  return s;
}

ENG_REFLECT(SphereCollider) {
  reflectCommon(r);
  r.field("radius", &SphereCollider::radius_);
}

Collider3D::Shape SphereCollider::worldShape() const {
  const Transform& t = transform();
  // The radius takes the x of the size slot, so that spheres and boxes share one form of cache
  // key.
  const Vec3 key{radius_, 0, 0};
  if (kept_.poseVersion == t.poseVersion() && kept_.center == center() && kept_.size == key) return kept_.shape;
  Shape s;
  s.sphere = true;
  s.center = t.transformPoint(center());
  // The largest scale axis counts, so the shape stays a sphere under uneven scale: radius 0.5 with
  // scale (1, 3, 2) gives 1.5.
  s.radius = std::fabs(radius_) * maxComp(absVec(t.lossyScale()));
  kept_ = {t.poseVersion(), center(), key, s, boundsOf(s)};
  return s;
}

// ---- bodies ----

ENG_REFLECT(Rigidbody) {
  r.field("velocity", &Rigidbody::velocity_);
  r.field("useGravity", &Rigidbody::useGravity_);
  r.field("isKinematic", &Rigidbody::isKinematic_);
  r.field("mass", &Rigidbody::mass_);
}

void Rigidbody::setKinematic(bool on) { isKinematic_ = on; }

void Rigidbody::onEnable() {
  // PhysicsWorld3D::mobile keeps its answers per structure version, and a body switched on can
  // make colliders below it movable, so the change is announced.
  GameObject::noteStructureChange();
  world_ = &gameObject().runtime().system<PhysicsWorld3D>();
  world_->bodies_.push_back(this);
}

void Rigidbody::onDisable() {
  GameObject::noteStructureChange();
  if (!world_) return;
  auto& v = world_->bodies_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// A hit without a collider gives null.
GameObject* RaycastHit3D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit3D::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- the world ----

struct PhysicsWorld3D::Pair {
  // The collider with the lower serial is a, so two colliders have one key whichever is listed
  // first.
  Collider3D* a;
  Collider3D* b;
  long long seen = -1;  // last step that found them overlapping
  // Set when the enter is told. A pair goes from entered to ended to exitDone; once ended it is
  // not revived, and a new overlap gets a new Pair.
  bool entered = false;
  bool ended = false;
  // The exit has been told, or is not to be told any more.
  bool exitDone = false;
};

PhysicsWorld3D::PhysicsWorld3D() : physics2D_(&Runtime::current().system<PhysicsWorld>()) {}

PhysicsWorld3D::~PhysicsWorld3D() {
  // Components still listed lose their pointer, so their later callbacks skip the world.
  for (Collider3D* c : colliders_) c->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

PhysicsWorld3D& PhysicsWorld3D::get() { return Runtime::current().system<PhysicsWorld3D>(); }

void PhysicsWorld3D::colliderEntered(Collider3D& c) {
  // A second entry would list the collider twice.
  if (c.inSim_) return;
  c.inSim_ = true;
  colliders_.push_back(&c);
}

void PhysicsWorld3D::colliderLeft(Collider3D& c) {
  if (!c.inSim_) return;
  c.inSim_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  // Pairs are marked, not erased: a callback can disable a collider while fixedStep still holds
  // pointers to them. The exit is told by a later step.
  for (auto& p : pairs_)
    if (p->a == &c || p->b == &c) p->ended = true;
}

void PhysicsWorld3D::colliderDestroyed(Collider3D& c) {
  // The exit cannot wait for the next step, since c is going away, so the other side is told at
  // once and c itself hears nothing.
  colliderLeft(c);
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = *pairs_[i];
    if ((p.a != &c && p.b != &c) || p.exitDone) continue;
    // Set before the callback, so that the same exit is not told again if the callback leads back
    // here.
    p.exitDone = true;
    if (p.entered) deliver(p.a == &c ? *p.b : *p.a, c, false);
  }
}

void PhysicsWorld3D::objectDestroyed(GameObject& go) {
  // Closes the object's pairs silently: with both flags set, neither fixedStep nor
  // colliderDestroyed tells an exit. exitDone is tested first because the colliders of a finished
  // pair may be gone and must not be read.
  for (auto& p : pairs_)
    if (!p->exitDone && (&p->a->gameObject() == &go || &p->b->gameObject() == &go)) {
      p->ended = true;
      p->exitDone = true;
    }
}

bool PhysicsWorld3D::mobile(const Collider3D& c) const {
  // The walk up the parents is repeated only when the structure version has changed.
  if (c.mobileAt_ == GameObject::structureVersion()) return c.mobile_;
  bool found = false;
  // A 2D body counts as well, since a 3D collider on or below it moves along with it. Kinematic
  // bodies also count.
  for (const GameObject* g = &c.gameObject(); g && !found; g = g->parent()) {
    if (auto* rb = g->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) found = true;
    else if (auto* rb2 = g->getComponent<Rigidbody2D>(); rb2 && rb2->isActiveAndEnabled()) found = true;
  }
  c.mobile_ = found;
  c.mobileAt_ = GameObject::structureVersion();
  return found;
}

Collider3D::Bounds Collider3D::boundsOf(const Shape& s) {
  Vec3 ext;
  if (s.sphere) {
    ext = {s.radius, s.radius, s.radius};
  } else {
    // The reach of a turned box along each world axis: half size (1, 1, 1) turned 45 degrees about
    // z reaches about 1.41 in x and y.
    for (int i = 0; i < 3; ++i) ext += absVec(s.axis[i]) * comp(s.half, i);
  }
  // Rounding in the exact tests may call shapes that only touch overlapping: the
  // margin keeps every such pair.
  const float margin = 1e-3f + 1e-4f * (maxComp(absVec(s.center)) + maxComp(ext));
  // The margin grows with the coordinates, as float rounding does: a largest centre component of
  // 100 and extent of 1 make 0.001 + 0.0001 * 101 = 0.0111.
  ext += Vec3{margin, margin, margin};
  return {s.center - ext, s.center + ext};
}

void PhysicsWorld3D::integrate(float dt) {
  const Vec3 g = physics2D_->settings().gravity3D;
  bool anyFree = false;
  for (Rigidbody* rb : bodies_) anyFree |= !rb->isKinematic_;
  if (!anyFree) return;
  // Who carries each solid collider, and the solid ones that bodies are pushed out of
  // (those on no body or on a kinematic one), in collider order. Moving the bodies
  // changes neither (it may move an obstacle under a moved body: shapes are asked for
  // anew).
  std::vector<Rigidbody*> carrier(colliders_.size(), nullptr);
  std::vector<size_t> obstacles;
  for (size_t k = 0; k < colliders_.size(); ++k) {
    // Triggers keep a null carrier and are no obstacles, so they neither push nor get pushed.
    if (colliders_[k]->isTrigger_) continue;
    carrier[k] = colliders_[k]->attachedRigidbody();
    if (!carrier[k] || carrier[k]->isKinematic_) obstacles.push_back(k);
  }
  std::vector<Collider3D*> own;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    if (rb->isKinematic_) continue;
    // Velocity changes before position, so gravity acts within the same step: from rest, with -10
    // and dt = 0.02, the velocity becomes -0.2 and the body moves by -0.004.
    if (rb->useGravity_) rb->velocity_ += g * dt;
    Transform& t = rb->transform();
    Vec3 pos = t.position() + rb->velocity_ * dt;
    t.setPosition(pos);
    // Push out of solid obstacles that do not move by physics themselves.
    own.clear();
    for (size_t k = 0; k < colliders_.size(); ++k)
      if (carrier[k] == rb) own.push_back(colliders_[k]);
    // A body without solid colliders moves freely.
    if (own.empty()) continue;
    // A push out of one obstacle can lead into another, so passes repeat until one moves nothing,
    // up to the limit; what overlap is left waits for the next step.
    for (int pass = 0; pass < kResolvePasses; ++pass) {
      bool moved = false;
      for (Collider3D* mine : own) {
        const int myLayer = mine->gameObject().layer();
        // The body's own colliders are not among these, as their carrier is not kinematic. For the
        // same reason two free bodies do not push each other.
        for (size_t k : obstacles) {
          Collider3D* other = colliders_[k];
          if (!physics2D_->layersCollide(myLayer, other->gameObject().layer())) continue;
          // Asked for inside the loop, because a push out of an earlier obstacle has changed the
          // pose.
          const Collider3D::Shape mineShape = mine->worldShape();
          const Collider3D::Shape otherShape = other->worldShape();
          if (!Collider3D::boundsOf(mineShape).touches(Collider3D::boundsOf(otherShape))) continue;
          Vec3 n;
          float depth;
          if (!penetration(mineShape, otherShape, &n, &depth)) continue;
          t.setPosition(t.position() + n * depth);
          const float into = Vec3::dot(rb->velocity_, n);
          // Removes just the part of the velocity that goes into the obstacle, so the body can
          // slide along it or leave. (3, -4, 0) against the normal (0, 1, 0) gives into = -4 and
          // leaves (3, 0, 0).
          if (into < 0) rb->velocity_ -= n * into;
          moved = true;
        }
      }
      if (!moved) break;
    }
  }
}

void PhysicsWorld3D::findTriggers() {
  const size_t n = colliders_.size();
  std::vector<const Collider3D::KeptShape*> kept(n);
  // The boxes side by side, for the scan of each mover against all of them.
  std::vector<Collider3D::Bounds> bounds(n);
  std::vector<char> canMove(n);
  std::vector<size_t> movers;
  for (size_t i = 0; i < n; ++i) {
    // These point to shapes kept by the colliders, so poses must not change during the scan; no
    // callbacks run in it.
    kept[i] = &colliders_[i]->keptShape();
    bounds[i] = kept[i]->bounds;
    canMove[i] = mobile(*colliders_[i]);
    if (canMove[i]) movers.push_back(i);
  }
  // Only pairs with a collider that can move: each mover against every other
  // collider, a pair of two movers once. Then in collider order, as new pairs are
  // added (and later told) in that order.
  std::vector<std::pair<size_t, size_t>> touching;
  for (size_t m : movers) {
    for (size_t k = 0; k < n; ++k) {
      // Movers 2 and 5 are paired when m = 2 and skipped when m = 5.
      if (k == m || (canMove[k] && k < m)) continue;
      if (!bounds[m].touches(bounds[k])) continue;
      const size_t i = std::min(m, k), j = std::max(m, k);
      Collider3D* a = colliders_[i];
      Collider3D* b = colliders_[j];
      // Two solid colliders have nothing to report here. This and the layer check come before the
      // costlier exact test.
      if (!a->isTrigger_ && !b->isTrigger_) continue;
      if (!physics2D_->layersCollide(a->gameObject().layer(), b->gameObject().layer())) continue;
      if (!overlaps(kept[i]->shape, kept[j]->shape)) continue;
      touching.emplace_back(i, j);
    }
  }
  std::sort(touching.begin(), touching.end());
  for (auto [i, j] : touching) {
    Collider3D* a = colliders_[i];
    Collider3D* b = colliders_[j];
    if (b->serial() < a->serial()) std::swap(a, b);
    // A couple not seen before gets a null entry, filled just below.
    Pair*& found = current_[{a, b}];
    // An ended pair may still owe its exit, for instance when a collider was disabled and enabled
    // again between steps. The new overlap gets its own Pair, so both the exit and the enter are
    // told.
    if (!found || found->ended) {
      pairs_.push_back(std::make_unique<Pair>());
      found = pairs_.back().get();
      found->a = a;
      found->b = b;
    }
    found->seen = steps_;
  }
}

void PhysicsWorld3D::fixedStep(float dt) {
  // Written as a negation so that NaN is turned away too.
  if (!(dt > 0)) return;
  ++steps_;
  integrate(dt);
  findTriggers();
  // Collected before any callback runs, so that callbacks do not act on pairs_ while it is being
  // walked.
  std::vector<Pair*> exits, enters;
  for (auto& up : pairs_) {
    Pair* p = up.get();
    if (!p->ended && p->seen != steps_) p->ended = true;
    if (p->ended) {
      // A pair that ended before its enter was told gets no exit either.
      if (p->entered && !p->exitDone) exits.push_back(p);
    } else if (!p->entered) {
      enters.push_back(p);
    }
  }
  for (Pair* p : exits) {
    // A callback earlier in this loop may have destroyed a collider and so finished this pair
    // already.
    if (p->exitDone) continue;
    p->exitDone = true;
    deliver(*p->a, *p->b, false);
    deliver(*p->b, *p->a, false);
  }
  for (Pair* p : enters) {
    // An exit or enter callback may have taken one of the colliders out of the world since the
    // list was made.
    if (p->ended) continue;
    // Set before the callbacks: if one of them destroys a collider, colliderDestroyed still tells
    // the other side the exit.
    p->entered = true;
    deliver(*p->a, *p->b, true);
    deliver(*p->b, *p->a, true);
  }
  std::erase_if(pairs_, [this](const std::unique_ptr<Pair>& p) {
    // Dropped once nothing is owed. A pair that a callback ended after its enter stays until the
    // next step tells its exit.
    if (!(p->ended && (p->exitDone || !p->entered))) return false;
    auto it = current_.find({p->a, p->b});
    // The entry may already belong to a newer Pair of the same two colliders, which must stay.
    if (it != current_.end() && it->second == p.get()) current_.erase(it);
    return true;
  });
}

void PhysicsWorld3D::deliver(Collider3D& self, Collider3D& other, bool enter) {
  // The collider's object is told first, then its body's object if that is another one; a body on
  // the same object does not cause a second call.
  GameObject* receivers[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != receivers[0])
    receivers[1] = &rb->gameObject();
  for (GameObject* go : receivers) {
    if (!go || go->isBeingDestroyed() || !go->activeInHierarchy()) continue;
    const auto& comps = go->components();
    // Goes by index and reads the size anew each time, since a callback may add components to the
    // list.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!c->alive() || !c->isBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c);
      if (enter) b->onTriggerEnter(other);
      else b->onTriggerExit(other);
      // The callback may have destroyed or switched off the object; its remaining behaviours are
      // then skipped, while the other receiver is still tried.
      if (go->isBeingDestroyed() || !go->activeInHierarchy()) break;
    }
  }
}

// ---- queries ----

bool PhysicsWorld3D::overlaps(const Collider3D::Shape& a, const Collider3D::Shape& b) {
  if (!a.sphere && !b.sphere && axisAligned(a) && axisAligned(b)) {
    // The separating axis test of two unturned boxes: each of its axes is a world
    // axis, so the test comes to the three of them, with the same sums.
    const Vec3 d = a.center - b.center;
    for (int i = 0; i < 3; ++i)
      if (comp(a.half, i) + comp(b.half, i) - std::fabs(comp(d, i)) < 0) return false;
    return true;
  }
  // Touching counts as overlapping, here and for a sphere against a box.
  if (a.sphere && b.sphere) return Vec3::distance(a.center, b.center) <= a.radius + b.radius;
  if (a.sphere != b.sphere) {
    const Collider3D::Shape& s = a.sphere ? a : b;
    const Collider3D::Shape& box = a.sphere ? b : a;
    return Vec3::distance(closestOnBox(box, s.center), s.center) <= s.radius;
  }
  return boxBox(a, b, nullptr, nullptr);
}

// Expects d to have length 1, as raycastAll makes it, so that t is a distance; the sphere case
// leaves out the quadratic's leading factor for that reason. Gives -1 for a miss, a start inside
// the shape, or a hit beyond maxDistance.
float PhysicsWorld3D::castShape(const Collider3D::Shape& s, Vec3 o, Vec3 d, float maxDistance, Vec3* normal) {
  if (s.sphere) {
    const Vec3 m = o - s.center;
    const float c = Vec3::dot(m, m) - s.radius * s.radius;
    if (c <= 0) return -1;  // starts inside
    const float b = Vec3::dot(m, d);
    // The start is outside and the ray leads away from the centre.
    if (b > 0) return -1;
    const float disc = b * b - c;
    if (disc < 0) return -1;
    // The smaller root is where the ray enters. From (-5, 0, 0) along +x to a sphere of radius 1
    // at the origin: b = -5, c = 24, disc = 1, t = 4.
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return -1;
    if (normal) *normal = (o + d * t - s.center).normalized();
    return t;
  }
  // Slabs in the box's frame.
  const Vec3 rel = o - s.center;
  // tmin to tmax is the stretch of the ray within all the slabs handled so far; once it is empty,
  // the box is missed.
  float tmin = -1e30f, tmax = 1e30f;
  int enterAxis = -1;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    const float p = Vec3::dot(rel, s.axis[i]);
    const float dd = Vec3::dot(d, s.axis[i]);
    const float h = comp(s.half, i);
    // A ray parallel to the slab is either outside it for its whole length or not limited by it;
    // dividing by dd would give no usable distance.
    if (std::fabs(dd) < 1e-9f) {
      if (p < -h || p > h) return -1;
      continue;
    }
    // With p = -5, dd = 1 and h = 1 the slab spans t1 = 4 to t2 = 6, entered through the negative
    // face.
    float t1 = (-h - p) / dd, t2 = (h - p) / dd;
    float sign = -1;  // entering through the -axis face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (enterAxis < 0 || tmin < 0 || tmin > maxDistance) return -1;  // inside, behind or too far
  if (normal) *normal = s.axis[enterAxis] * enterSign;
  return tmin;
}

std::vector<RaycastHit3D> PhysicsWorld3D::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                     int layerMask) const {
  std::vector<RaycastHit3D> out;
  const float len = direction.magnitude();
  // A direction without length or a distance that is not positive hits nothing; the negated tests
  // catch NaN as well.
  if (!(len > 1e-9f) || !(maxDistance > 0)) return out;
  const Vec3 d = direction / len;
  const float dist = std::min(maxDistance, kMaxCast3D);
  const LayerMask mask(layerMask);
  for (Collider3D* c : colliders_) {
    if (!mask.contains(c->gameObject().layer())) continue;
    if (c->isTrigger_ && !queriesHitTriggers) continue;
    Vec3 n;
    const float t = castShape(c->worldShape(), origin, d, dist, &n);
    if (t < 0) continue;
    RaycastHit3D h;
    h.collider = c;
    h.distance = t;
    h.point = origin + d * t;
    h.normal = n;
    out.push_back(h);
  }
  // Stable, so hits at equal distance stay in the order in which their colliders entered the
  // world.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  return out;
}

RaycastHit3D PhysicsWorld3D::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const {
  // Goes through raycastAll, so the layer and trigger filters and the order of ties are the same;
  // a miss gives a default hit.
  auto all = raycastAll(origin, direction, maxDistance, layerMask);
  return all.empty() ? RaycastHit3D{} : all.front();
}

std::vector<Collider3D*> PhysicsWorld3D::overlapSphere(Vec3 center, float radius, int layerMask) const {
  std::vector<Collider3D*> out;
  // The probe is a bare shape that is not listed in the world. Results come in collider order, not
  // by distance.
  Collider3D::Shape probe;
  probe.sphere = true;
  probe.center = center;
  probe.radius = radius;
  const LayerMask mask(layerMask);
  for (Collider3D* c : colliders_) {
    if (!mask.contains(c->gameObject().layer())) continue;
    if (c->isTrigger_ && !queriesHitTriggers) continue;
    if (overlaps(probe, c->worldShape())) out.push_back(c);
  }
  return out;
}

}  // namespace eng
