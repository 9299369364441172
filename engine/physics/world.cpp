/*
 * Runs a Box2D world for the engine's 2D bodies and colliders: it builds fixtures from transforms,
 * steps the solver, writes poses back and reports touches to behaviours. Changed colliders wait in
 * dirty_ until sync() rebuilds them, which a step and the ray and overlap queries do first. Box2D
 * callbacks only keep count of contacts in Pair records; dispatch() turns those into exit, enter
 * and stay calls after the solver is done, so handlers do not run inside Step. Fixtures and bodies
 * point back to components through raw user data, so components have to leave the world before
 * they die.
 */
#include "engine/physics/world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/behaviour/behaviour.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/effector2d.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Longest ray or line the queries follow.
constexpr float kMaxCast = 1e5f;
// Shape frames closer than this are the same (float noise from write-backs).
constexpr float kPoseTolerance = 1e-5f;
// Smallest pieces worth a shape.
constexpr float kMinExtent = 0.006f;
// Compared with the area after scaling: a square of 0.01 by 0.01 units is right at the limit.
constexpr float kMinArea = 1e-4f;

enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

// Reads back the pointer that buildFixtures stored in the fixture. The callers check for null,
// which stands for a fixture without a collider.
Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

// Angle about z of a transform, in radians.
float angleOf(const Transform& t) {
  const Quat q = t.rotation();
  // An unrotated object gives exactly 0, without float noise from the Euler conversion; bodyMoved
  // compares angles for exact equality.
  if (q == Quat{}) return 0.0f;
  return t.eulerAngles().z * kDegToRad;
}

// Turns counter-clockwise by radians: (1, 0) turned by pi/2 becomes (0, 1). A negative angle takes
// a world vector into a rotated frame.
Vec2 rotate(Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// ---- pairs and the Box2D callbacks ----

struct PhysicsWorld::Pair {
  Collider2D* a;  // created first
  Collider2D* b;
  // Fixed when the pair is made, so its enter, stay and exit all reach the same family of
  // handlers.
  bool trigger = false;
  // Two colliders built of several shapes can have several contacts at once; the touch lasts until
  // the last of them ends.
  int count = 0;            // touching solver contacts
  long long manualStep = -1;  // step in which the world found the overlap itself
  bool entered = false;     // enter delivered
  // An ended pair is out of the live map but stays in pairs_ until its exit is delivered. If the
  // two touch again meanwhile, a new Pair is made beside it.
  bool ended = false;
  // Set before the exit is delivered, so a handler that destroys a collider cannot cause a second
  // exit for the same pair.
  bool exitDone = false;
  Vec2 impact;              // velocity of b minus velocity of a when the touch began
};

struct PhysicsWorld::Event {
  Pair* pair;
};

// The order of a and b matters for equality; findPair sorts by serial first, so each two colliders
// have one key.
struct PairKey {
  const Collider2D* a;
  const Collider2D* b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
  }
};

// Receives Box2D's callbacks during a step. It holds the lookup from collider pair to live Pair,
// and the event lists, which are kept between steps so their memory is reused.
struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
  explicit Impl(PhysicsWorld& w) : world(w) {}
  PhysicsWorld& world;
  std::unordered_map<PairKey, Pair*, PairKeyHash> live;
  std::unordered_set<b2Contact*> passing;  // one-way contacts let through
  std::vector<Event> exits, enters, stays;

  // Replaces Box2D's own category and mask test, so the layer matrix alone decides here. It reads
  // the layer stored in the collider, not the one on the game object.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = colliderOf(fa);
    const Collider2D* b = colliderOf(fb);
    return a && b && world.settings_.layersCollide(a->layer_, b->layer_);
  }
  void BeginContact(b2Contact* c) override { world.contactBegan(*c); }
  void EndContact(b2Contact* c) override { world.contactEnded(*c); }
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    // Box2D enables a contact again each time it updates it, so a contact let through has to be
    // switched off before every solve, not just once.
    if (!passing.empty() && passing.count(c)) c->SetEnabled(false);
  }
};

// Finds the live pair of two colliders in either order, or makes one if asked. The older collider
// becomes a, which fixes the sign of impact. pairs_ owns the Pair through a unique_ptr, so the raw
// pointers in the map and the event lists stay good when the vector grows.
PhysicsWorld::Pair* PhysicsWorld::findPair(Collider2D* a, Collider2D* b, bool create) {
  if (b->serial() < a->serial()) std::swap(a, b);
  auto it = impl_->live.find({a, b});
  if (it != impl_->live.end()) return it->second;
  if (!create) return nullptr;
  auto p = std::make_unique<Pair>();
  p->a = a;
  p->b = b;
  p->trigger = a->isTrigger_ || b->isTrigger_;
  Pair* raw = p.get();
  pairs_.push_back(std::move(p));
  impl_->live.emplace(PairKey{a, b}, raw);
  return raw;
}

// Counts one more solver contact for the pair and, on the first one, records how fast the two met.
// No handler is called here, because the Box2D world is locked during a step.
void PhysicsWorld::contactBegan(b2Contact& c) {
  Collider2D* ca = colliderOf(c.GetFixtureA());
  Collider2D* cb = colliderOf(c.GetFixtureB());
  if (!ca || !cb) return;
  const bool sensor = c.GetFixtureA()->IsSensor() || c.GetFixtureB()->IsSensor();
  // The one-way decision is made once, when the touch begins, and holds until this contact ends. A
  // contact let through is never counted, so it causes no enter event.
  if (!sensor && (ca->usedByEffector_ || cb->usedByEffector_) && oneWayRejects(c, *ca, *cb)) {
    impl_->passing.insert(&c);
    return;
  }
  Pair* p = findPair(ca, cb, true);
  // Taken only at the first contact of a pair not yet reported. When a rebuild drops and remakes
  // the contacts of an entered pair, the first impact is kept.
  if (p->count++ == 0 && !p->entered) {
    b2Body* ba = c.GetFixtureA()->GetBody();
    b2Body* bb = c.GetFixtureB()->GetBody();
    b2Vec2 at = ba->GetWorldCenter();
    // Sensors have no manifold points, so the velocities are then compared at the centre of mass
    // of the first body.
    if (!sensor && c.GetManifold()->pointCount > 0) {
      b2WorldManifold wm;
      c.GetWorldManifold(&wm);
      at = wm.points[0];
    }
    Vec2 rel = toVec(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    // rel is fixture B's side minus fixture A's, and Box2D's order of fixtures need not match the
    // pair's; flipping keeps impact as b minus a.
    if (p->a != ca) rel = -rel;
    p->impact = rel;
  }
}

void PhysicsWorld::contactEnded(b2Contact& c) {
  // This contact was not counted at its beginning, so it must not lower the count. Erasing it also
  // matters because Box2D may reuse the address for a new contact.
  if (!impl_->passing.empty() && impl_->passing.erase(&c)) return;
  Collider2D* ca = colliderOf(c.GetFixtureA());
  Collider2D* cb = colliderOf(c.GetFixtureB());
  if (!ca || !cb) return;
  // No pair is found if endPairsOf took it out of the map before the fixtures went; the contact's
  // end then needs no bookkeeping.
  if (Pair* p = findPair(ca, cb, false))
    if (p->count > 0) --p->count;
}

// Tells whether a one-way platform lets this contact pass. Each collider is tried as the platform
// in turn, and it needs usedByEffector_ and an active effector with useOneWay. A contact outside
// the surface arc, or a body moving up through the platform, is let through.
bool PhysicsWorld::oneWayRejects(b2Contact& c, Collider2D& a, Collider2D& b) const {
  b2WorldManifold wm;
  c.GetWorldManifold(&wm);
  // Without points the world manifold is left unfilled, so neither the normal nor the first point
  // may be read.
  if (c.GetManifold()->pointCount == 0) return false;
  for (int side = 0; side < 2; ++side) {
    Collider2D& platform = side == 0 ? a : b;
    if (!platform.usedByEffector_) continue;
    auto* e = platform.gameObject().getComponent<PlatformEffector2D>();
    if (!e || !e->isActiveAndEnabled() || !e->useOneWay) continue;
    const Transform& t = e->transform();
    Vec2 up = (t.rotation() * Vec3{0, 1, 0}).xy().normalized();
    up = rotate(up, e->rotationalOffset * kDegToRad);
    // Normal from the platform towards the other shape.
    Vec2 n = toVec(wm.normal);
    // Box2D's normal runs from fixture A to fixture B, so it is turned round when B is the
    // platform.
    if (side == 1) n = -n;
    const float cosHalf = std::cos(std::clamp(e->surfaceArc, 0.0f, 360.0f) * 0.5f * kDegToRad);
    // With an arc of 180 the half angle is 90 and its cosine 0: a body on top gives a dot product
    // of 1 and is held, while one at the side gives 0 and passes. The small margin puts contacts
    // right on the border among those that pass.
    if (Vec2::dot(n, up) <= cosHalf + 1e-3f) return true;
    // Moving up through it from below counts as coming from below.
    b2Body* pb = side == 0 ? c.GetFixtureA()->GetBody() : c.GetFixtureB()->GetBody();
    b2Body* ob = side == 0 ? c.GetFixtureB()->GetBody() : c.GetFixtureA()->GetBody();
    const b2Vec2 at = wm.points[0];
    const Vec2 rel = toVec(ob->GetLinearVelocityFromWorldPoint(at) - pb->GetLinearVelocityFromWorldPoint(at));
    // The velocity is relative to the platform, so a platform sinking past a resting body lets it
    // through too. The 0.01 keeps solver jitter from counting as upward motion.
    if (Vec2::dot(rel, up) > 0.01f) return true;
  }
  return false;
}

// ---- life ----

PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsSettings::load(PhysicsSettings::defaultPath())) {}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)),
      world_(std::make_unique<b2World>(toB2(settings_.gravity))),
      impl_(std::make_unique<Impl>(*this)) {
  // Box2D keeps these as raw pointers and does not own them, so impl_ has to stay alive for as
  // long as the world may call back.
  world_->SetContactListener(impl_.get());
  world_->SetContactFilter(impl_.get());
  world_->SetAllowSleeping(true);
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left by now; cut any that has not loose.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Bodies made for colliders without a Rigidbody2D carry no user data, so they skip this part
    // and only their fixtures are visited.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) {
      rb->body_ = nullptr;
      rb->world_ = nullptr;
      rb->colliders_.clear();
    }
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = colliderOf(f)) {
        c->fixtures_.clear();
        c->staticBody_ = nullptr;
        c->body_ = nullptr;
        c->world_ = nullptr;
        c->inSim_ = false;
      }
  }
  // A collider still waiting for its first sync has no fixture yet, so the walk over the bodies
  // does not reach it.
  for (Collider2D* c : dirty_) c->world_ = nullptr;
  world_->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::get() { return Runtime::current().system<PhysicsWorld>(); }

Vec2 PhysicsWorld::gravity() const { return toVec(world_->GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) {
  settings_.gravity = g;
  world_->SetGravity(toB2(g));
  // A sleeping body is not moved by gravity, so it would hang where it is until something else
  // woke it.
  for (Rigidbody2D* b : bodies_)
    if (b->body_) b->body_->SetAwake(true);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  settings_.setLayersCollide(a, b, collide);
  // Contacts that already exist are not checked against the filter again by themselves; Refilter
  // flags them, and the next step applies the new matrix.
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

// ---- colliders entering and leaving ----

void PhysicsWorld::colliderEntered(Collider2D& c) {
  c.inSim_ = true;
  // The stored copy is what the contact filter and the queries read. No fixture is made here; that
  // waits for the next sync().
  c.layer_ = c.gameObject().layer();
  c.needsRebuild_ = true;
  markDirty(c);
}

// Takes a collider out of the simulation; calling it for one that has already left does nothing.
// The exit events are left to the next dispatch(), unless colliderDestroyed delivers them at once.
void PhysicsWorld::colliderLeft(Collider2D& c) {
  if (!c.inSim_) return;
  // Has to come before destroyFixtures: removing fixtures makes Box2D report contact ends, and
  // those must no longer find a live pair.
  endPairsOf(c);
  destroyFixtures(c);
  if (c.body_) {
    auto& list = c.body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    markMassDirty(*c.body_);
    c.body_ = nullptr;
  }
  if (c.dirty_) {
    // sync() follows the raw pointers in this list, so a collider that is going away must not stay
    // in it.
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &c), dirty_.end());
    c.dirty_ = false;
  }
  c.inSim_ = false;
}

void PhysicsWorld::colliderDestroyed(Collider2D& c) {
  colliderLeft(c);
  // The other sides hear of it now, while the collider can still be named.
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = *pairs_[i];
    if ((p.a != &c && p.b != &c) || p.exitDone) continue;
    p.exitDone = true;
    // A touch whose enter was never delivered gets no exit either.
    if (!p.entered) continue;
    Collider2D& other = p.a == &c ? *p.b : *p.a;
    deliverSide(p, other, c, kExit);
  }
}

void PhysicsWorld::objectDestroyed(GameObject& go) {
  // Colliders report their own removal; nothing of this object may stay listed.
  for (auto& p : pairs_) {
    // Checked before a and b are followed: a pair with its exit done may name a collider that no
    // longer exists.
    if (p->exitDone) continue;
    if (&p->a->gameObject() == &go || &p->b->gameObject() == &go) {
      p->ended = true;
      p->exitDone = true;
      impl_->live.erase({p->a, p->b});
    }
  }
}

// Marks the collider's pairs as over without calling anyone. Pairs already entered get their exit
// at the next dispatch(); the others are just dropped there.
void PhysicsWorld::endPairsOf(const Collider2D& c) {
  for (auto& p : pairs_) {
    if (p->ended || (p->a != &c && p->b != &c)) continue;
    p->ended = true;
    impl_->live.erase({p->a, p->b});
  }
}

void PhysicsWorld::markDirty(Collider2D& c) {
  // The flag keeps a collider in the list at most once, however many changes come before the next
  // sync().
  if (c.dirty_) return;
  c.dirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::refilter(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// ---- bodies ----

void PhysicsWorld::bodyEntered(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  b2BodyDef def;
  def.type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
  const Vec2 pos = t.position().xy();
  def.position = toB2(pos);
  def.angle = angleOf(t);
  def.linearVelocity = toB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_;
  def.linearDamping = rb.linearDamping_;
  def.angularDamping = rb.angularDamping_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation();
  def.bullet = rb.continuous_;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.lastPos_ = pos;
  rb.lastAngle_ = def.angle;
  rb.depth_ = 0;
  // The number of ancestors decides the order in which writeBack() moves the transforms.
  for (GameObject* g = rb.gameObject().parent(); g; g = g->parent()) ++rb.depth_;
  bodies_.push_back(&rb);
  bodyOrderDirty_ = true;
  applyMass(rb);
  // Colliders below may now belong to it.
  for (Collider2D* c : rb.gameObject().getComponentsInChildren<Collider2D>())
    if (c->inSim_) markDirty(*c);
}

void PhysicsWorld::bodyLeft(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // Saved in the component so that a body entering again goes on with the speed it had.
  rb.velocity_ = toVec(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity();
  // Its colliders fall back to the next body above, or become static.
  std::vector<Collider2D*> attached;
  // The list is emptied first, so the loop works on its own copy while the colliders are detached.
  attached.swap(rb.colliders_);
  for (Collider2D* c : attached) {
    // Has to precede DestroyBody, which frees the body's fixtures and would leave the pointers in
    // fixtures_ dangling.
    destroyFixtures(*c);
    c->body_ = nullptr;
    c->needsRebuild_ = true;
    if (c->inSim_) markDirty(*c);
  }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
}

// Carries a transform change over to the body as a jump, without giving it velocity. The body must
// exist. The depth is counted again first, since a new parent can change it without changing the
// pose.
void PhysicsWorld::bodyMoved(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  int depth = 0;
  for (GameObject* g = rb.gameObject().parent(); g; g = g->parent()) ++depth;
  if (depth != rb.depth_) {
    rb.depth_ = depth;
    bodyOrderDirty_ = true;
  }
  const Vec2 pos = t.position().xy();
  const float angle = angleOf(t);
  const b2Vec2 cur = rb.body_->GetPosition();
  // An equal pose is left alone, so that a sleeping body is not woken for nothing.
  if (cur.x == pos.x && cur.y == pos.y && rb.body_->GetAngle() == angle) return;
  rb.body_->SetTransform(toB2(pos), angle);
  rb.body_->SetAwake(true);
  // Remembered as already written, so writeBack() does not take this pose for movement made by the
  // solver.
  rb.lastPos_ = pos;
  rb.lastAngle_ = angle;
  rb.frozenAt_ = pos;
}

void PhysicsWorld::bodySimulated(Rigidbody2D& rb, bool on) {
  if (!on)
    for (Collider2D* c : rb.colliders_) endPairsOf(*c);
  rb.body_->SetEnabled(on);
  if (on) rb.body_->SetAwake(true);
}

// Gives a dynamic body exactly the mass set on its component, while the attached shapes decide the
// centre of mass and the inertia. Other body types have no use for mass and return early.
void PhysicsWorld::applyMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // Shapes give the centre and the spread; the mass is the body's own.
  float computed = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData fm;
    f->GetMassData(&fm);
    computed += fm.mass;
  }
  if (computed > 0) {
    // Inertia grows in step with mass. Shapes of density 1 with a total area of 2 weigh 2, so a
    // mass of 6 triples the inertia.
    md.I *= rb.mass_ / computed;
  } else {
    // With no solid shape there is nothing to spread the mass over: it sits at the body's origin,
    // and zero inertia means that contacts do not spin the body.
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = rb.mass_;
  b->SetMassData(&md);
}

// ---- building shapes ----

namespace {

// Places a collider's shapes on a Box2D body through a 2D affine frame:
// x' = m[0] x + m[2] y + m[4], y' = m[1] x + m[3] y + m[5].
class FixtureSink : public ShapeSink {
 public:
  // Keeps references to the body, the matrix and the output list, so a sink must not outlive the
  // call that made it.
  FixtureSink(b2Body& body, const float* m, b2FixtureDef def, std::vector<b2Fixture*>& out)
      : body_(body), m_(m), def_(def), out_(out) {}

  b2Vec2 map(Vec2 p) const { return {m_[0] * p.x + m_[2] * p.y + m_[4], m_[1] * p.x + m_[3] * p.y + m_[5]}; }
  float scale() const {
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2, 1)
    // becomes a circle of radius 1.
    return std::max(std::hypot(m_[0], m_[1]), std::hypot(m_[2], m_[3]));
  }

  void polygon(const Vec2* points, int count) override {
    // Box2D takes a limited number of corners per polygon; shapes outside the range are dropped,
    // not split.
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const b2Vec2 p = map(points[i]);
      bool near = false;
      for (int k = 0; k < n; ++k)
        if (b2Distance(p, v[k]) < kMinExtent) near = true;
      if (!near) v[n++] = p;
    }
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
    // The sum of cross products is twice the area, and its sign depends on the winding. The
    // absolute value is needed because a mirrored transform reverses the winding.
    if (std::fabs(area) * 0.5f < kMinArea) return;
    b2PolygonShape s;
    s.Set(v, n);
    add(s);
  }
  void circle(Vec2 center, float radius) override {
    const float r = std::fabs(radius) * scale();
    if (r < kMinExtent * 0.5f) return;
    b2CircleShape s;
    s.m_p = map(center);
    s.m_radius = r;
    add(s);
  }
  void edge(Vec2 a, Vec2 b) override {
    const b2Vec2 pa = map(a), pb = map(b);
    if (b2Distance(pa, pb) < kMinExtent) return;
    b2EdgeShape s;
    s.SetTwoSided(pa, pb);
    add(s);
  }

 private:
  void add(const b2Shape& s) {
    // The shape lives on the caller's stack. CreateFixture copies it, so the pointer only has to
    // hold during the call.
    def_.shape = &s;
    out_.push_back(body_.CreateFixture(&def_));
  }
  b2Body& body_;
  const float* m_;
  b2FixtureDef def_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace

// Removes all shapes of a collider and asks for a rebuild. A static body belongs to this collider
// alone and goes too; on a rigid body only the fixtures go. The pair is not closed, so a rebuild
// before the next step need not cause an exit and a new enter.
void PhysicsWorld::destroyFixtures(Collider2D& c) {
  if (c.staticBody_) {
    world_->DestroyBody(c.staticBody_);  // with its fixtures
    c.staticBody_ = nullptr;
  } else {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  }
  c.fixtures_.clear();
  c.needsRebuild_ = true;
}

void PhysicsWorld::buildFixtures(Collider2D& c, b2Body& target, const float* affine) {
  b2FixtureDef def;
  PhysicsMaterial2D mat;
  // The collider's own material comes first, then that of its body, then the defaults.
  if (c.material_) mat = *c.material_;
  else if (c.body_ && c.body_->material_) mat = *c.body_->material_;
  def.friction = mat.friction;
  def.restitution = mat.bounciness;
  def.isSensor = c.isTrigger_;
  // Triggers do not move the centre of mass; the body's mass is set apart anyway.
  def.density = c.isTrigger_ ? 0.0f : 1.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  FixtureSink sink(target, affine, def, c.fixtures_);
  c.buildShapes(sink);
  // Remembers the frame the shapes were built in; syncCollider compares against it to see whether
  // they still fit.
  std::copy(affine, affine + 6, c.pose_);
  c.needsRebuild_ = false;
  target.SetAwake(true);
  // A sleeping body would not notice a static shape that appears where it lies, so those nearby
  // are woken.
  if (target.GetType() == b2_staticBody) wakeOverlapping(c);
}

void PhysicsWorld::wakeOverlapping(Collider2D& c) {
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f : c.fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    world_->QueryAABB(&waker, box);
  }
}

// Brings one collider's shapes in line with its transform and with the body it belongs to. It
// takes the cheapest way that will do: nothing, moving the static body, or a full rebuild.
void PhysicsWorld::syncCollider(Collider2D& c) {
  if (!c.inSim_) return;
  GameObject& go = c.gameObject();
  // The nearest body on this object or above that is in the simulation.
  Rigidbody2D* want = nullptr;
  for (GameObject* g = &go; g && !want; g = g->parent()) {
    auto* rb = g->getComponent<Rigidbody2D>();
    if (rb && rb->body_) want = rb;
  }
  // The frame the shapes are placed in: the body's pose, or the collider's own.
  const Transform& frameT = want ? want->transform() : go.transform();
  const Vec2 framePos = frameT.position().xy();
  const float frameAngle = angleOf(frameT);
  float m[6];
  {
    const Transform& t = go.transform();
    const Vec3 o = t.transformPoint({0, 0, 0});
    const Vec3 ex = t.transformPoint({1, 0, 0}) - o;
    const Vec3 ey = t.transformPoint({0, 1, 0}) - o;
    // Only the frame's rotation is taken out. Scale, and any turn relative to the body, stay in
    // the matrix, so m does not change while body and collider move together and no rebuild is
    // needed.
    const Vec2 c0 = rotate(ex.xy(), -frameAngle), c1 = rotate(ey.xy(), -frameAngle);
    // For a body at (2, 1) turned by 90 degrees and a collider at (3, 1), the offset (1, 0)
    // becomes (0, -1) in the body's frame. Without a body the frame sits on the collider itself,
    // so the offset is zero.
    const Vec2 tr = want ? rotate(o.xy() - framePos, -frameAngle) : Vec2{};
    m[0] = c0.x;
    m[1] = c0.y;
    m[2] = c1.x;
    m[3] = c1.y;
    m[4] = tr.x;
    m[5] = tr.y;
  }
  // Shapes can be kept only if the owner is unchanged and, without a rigid body, the static body
  // already exists.
  bool same = !c.needsRebuild_ && want == c.body_ && (want || c.staticBody_);
  for (int i = 0; same && i < 6; ++i) same = std::fabs(m[i] - c.pose_[i]) <= kPoseTolerance;
  if (same) {
    if (!want) {
      const b2Vec2 p = c.staticBody_->GetPosition();
      if (p.x != framePos.x || p.y != framePos.y || c.staticBody_->GetAngle() != frameAngle) {
        // An object without a rigid body that was only moved or turned keeps its shapes; its
        // static body is moved instead.
        c.staticBody_->SetTransform(toB2(framePos), frameAngle);
        wakeOverlapping(c);
      }
    }
    return;
  }
  destroyFixtures(c);
  if (c.body_ != want) {
    if (c.body_) {
      auto& list = c.body_->colliders_;
      list.erase(std::remove(list.begin(), list.end(), &c), list.end());
      // The old body has lost shapes, so its centre and inertia must be worked out again, like
      // those of the new one below.
      markMassDirty(*c.body_);
    }
    c.body_ = want;
    if (want) want->colliders_.push_back(&c);
  }
  if (want) {
    buildFixtures(c, *want->body_, m);
    markMassDirty(*want);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(framePos);
    def.angle = frameAngle;
    c.staticBody_ = world_->CreateBody(&def);
    buildFixtures(c, *c.staticBody_, m);
  }
}

// The flag on the body says which one needs work; the flag on the world lets sync() skip the
// search when none does.
void PhysicsWorld::markMassDirty(Rigidbody2D& b) {
  b.massDirty_ = true;
  anyMassDirty_ = true;
}

// Applies all waiting collider changes, then recomputes masses, which needs the final set of
// fixtures. During a step it does nothing, because Box2D does not allow fixtures or bodies to
// change then.
void PhysicsWorld::sync() {
  if (stepping_ || (dirty_.empty() && !anyMassDirty_)) return;
  for (size_t i = 0; i < dirty_.size(); ++i) {
    Collider2D* c = dirty_[i];
    // Cleared before the work, so a collider marked again while being synced is appended; the loop
    // reads the size anew each time and reaches it.
    c->dirty_ = false;
    syncCollider(*c);
  }
  dirty_.clear();
  if (anyMassDirty_) {
    anyMassDirty_ = false;
    for (Rigidbody2D* b : bodies_)
      if (b->massDirty_) applyMass(*b);
  }
}

// Joins the boxes of the shapes as they were last built, without calling sync(). A collider that
// has no shapes gives an empty box at its object's position.
Bounds2D PhysicsWorld::boundsOf(const Collider2D& c) const {
  Bounds2D out{c.transform().position().xy(), c.transform().position().xy()};
  bool first = true;
  for (b2Fixture* f : c.fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    if (first) out = {toVec(box.lowerBound), toVec(box.upperBound)};
    else out = {{std::min(out.min.x, box.lowerBound.x), std::min(out.min.y, box.lowerBound.y)},
                {std::max(out.max.x, box.upperBound.x), std::max(out.max.y, box.upperBound.y)}};
    first = false;
  }
  return out;
}

// Edges enclose no area, so Box2D's point test fails for them and a collider made only of edges
// contains no point.
bool PhysicsWorld::containsPoint(const Collider2D& c, Vec2 p) const {
  for (b2Fixture* f : c.fixtures_)
    if (f->TestPoint(toB2(p))) return true;
  return false;
}

// ---- stepping ----

void PhysicsWorld::holdFrozen(bool afterStep) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->bodyType_ != RigidbodyType2D::Dynamic) continue;
    const bool fx = hasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = hasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (!fx && !fy) continue;
    b2Body* b = rb->body_;
    b2Vec2 v = b->GetLinearVelocity();
    if (fx) v.x = 0;
    if (fy) v.y = 0;
    b->SetLinearVelocity(v);
    if (!afterStep) {
      rb->frozenAt_ = toVec(b->GetPosition());
      continue;
    }
    b2Vec2 p = b->GetPosition();
    const b2Vec2 held{fx ? rb->frozenAt_.x : p.x, fy ? rb->frozenAt_.y : p.y};
    if (held.x != p.x || held.y != p.y) b->SetTransform(held, b->GetAngle());
  }
}

void PhysicsWorld::findKinematicOverlaps() {
  // The solver makes no contacts between two bodies of which none is dynamic; a trigger
  // there still reports, so look for those overlaps here.
  struct Finder : b2QueryCallback {
    PhysicsWorld* w;
    b2Fixture* self;
    Collider2D* selfC;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* ob = f->GetBody();
      // Dynamic bodies already get solver contacts, and counting them here as well would track the
      // same touch twice.
      if (ob == self->GetBody() || ob->GetType() == b2_dynamicBody) return true;
      if (!self->IsSensor() && !f->IsSensor()) return true;
      Collider2D* oc = colliderOf(f);
      if (!oc || oc == selfC) return true;
      // Two kinematic bodies: test each pair once.
      if (ob->GetType() == b2_kinematicBody && oc->serial() < selfC->serial()) return true;
      if (!w->settings_.layersCollide(selfC->layer_, oc->layer_)) return true;
      // The tree query compares enlarged boxes, so it also reports shapes that are merely near;
      // this is the exact test.
      if (!b2TestOverlap(self->GetShape(), 0, f->GetShape(), 0, self->GetBody()->GetTransform(), ob->GetTransform()))
        return true;
      Pair* p = w->findPair(selfC, oc, true);
      // Only the first sighting of a new overlap sets the impact, not further shapes in the same
      // step or a pair already entered.
      if (p->manualStep != w->steps_ && p->count == 0 && !p->entered) {
        Vec2 rel = toVec(ob->GetLinearVelocity() - self->GetBody()->GetLinearVelocity());
        p->impact = p->a == selfC ? rel : -rel;
      }
      // The stamp counts for this step alone. If the next step does not renew it, dispatch() sees
      // the touch as over.
      p->manualStep = w->steps_;
      return true;
    }
  } finder;
  finder.w = this;
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->bodyType_ != RigidbodyType2D::Kinematic || !rb->body_->IsEnabled()) continue;
    for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
      finder.self = f;
      finder.selfC = colliderOf(f);
      if (!finder.selfC) continue;
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, rb->body_->GetTransform(), 0);
      world_->QueryAABB(&finder, box);
    }
  }
}

void PhysicsWorld::writeBack() {
  if (bodyOrderDirty_) {
    // Deepest first, so that a body moving its parent carries the ones below along.
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ > b->depth_; });
    bodyOrderDirty_ = false;
  }
  // Copies solver poses to the transforms of awake, enabled bodies that are not static. Nothing is
  // written when the pose equals the last one handled, so resting objects cause no transform
  // changes.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i];
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    const Vec2 pos = toVec(b->GetPosition());
    const float angle = b->GetAngle();
    const bool moved = pos != rb->lastPos_;
    const bool turned = !b->IsFixedRotation() && angle != rb->lastAngle_;
    if (!moved && !turned) continue;
    rb->lastPos_ = pos;
    rb->lastAngle_ = angle;
    Transform& t = rb->transform();
    // Up only while this function changes the transform, which sets these changes apart from moves
    // made elsewhere.
    rb->writing_ = true;
    // The solver works in two dimensions, so z is kept from the transform, as are the x and y
    // angles below.
    if (moved) t.setPosition({pos.x, pos.y, t.position().z});
    if (turned) {
      const Vec3 e = t.eulerAngles();
      t.setRotation(Quat::euler({e.x, e.y, angle / kDegToRad}));
    }
    rb->writing_ = false;
  }
}

// Turns requested moves of kinematic bodies into the velocity that covers the way in one step, so
// that the solver sees real motion instead of a jump. The body's own velocity is set aside for
// endMoves().
bool PhysicsWorld::startMoves(float dt) {
  if (!anyMoves_) return false;
  anyMoves_ = false;
  bool any = false;
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->moveTo_ && !rb->turnTo_) continue;
    b2Body* b = rb->body_;
    const std::optional<Vec2> to = rb->moveTo_;
    const std::optional<float> turn = rb->turnTo_;
    // Cleared before the check below, so a request that lapses is not carried out at some later
    // step.
    rb->moveTo_.reset();
    rb->turnTo_.reset();
    // A body that stopped being a simulated kinematic one since the call: the move lapses.
    if (!b || b->GetType() != b2_kinematicBody || !b->IsEnabled()) continue;
    rb->moving_ = any = true;
    rb->heldVelocity_ = toVec(b->GetLinearVelocity());
    rb->heldAngular_ = b->GetAngularVelocity();
    // Going from x = 1 to x = 1.5 with a step of 0.02 needs 25 units per second.
    if (to) b->SetLinearVelocity(toB2((*to - toVec(b->GetPosition())) * (1.0f / dt)));
    // The remainder picks the shorter way round: from 170 to -170 degrees it turns by 20, not by
    // -340.
    if (turn) b->SetAngularVelocity(std::remainder(*turn - b->GetAngle(), 2 * kPi) / dt);
    b->SetAwake(true);
  }
  return any;
}

void PhysicsWorld::endMoves() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->moving_) continue;
    rb->moving_ = false;
    // A kinematic body keeps its velocity until told otherwise, so without this it would go on
    // past its target in the next step.
    rb->body_->SetLinearVelocity(toB2(rb->heldVelocity_));
    rb->body_->SetAngularVelocity(rb->heldAngular_);
  }
}

void PhysicsWorld::fixedStep(float dt) {
  // Written this way so that NaN is refused along with zero and negative steps; startMoves divides
  // by dt.
  if (!(dt > 0)) return;
  // Counted up before anything else, because the overlap search and dispatch() both compare
  // against this step's number.
  ++steps_;
  sync();
  holdFrozen(false);
  const bool moves = startMoves(dt);
  stepping_ = true;
  // The order around the solver matters: pending shapes go in before it, moves end and frozen axes
  // are restored before poses reach the transforms, and handlers run last, when they may change
  // the world freely.
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  stepping_ = false;
  if (moves) endMoves();
  holdFrozen(true);
  findKinematicOverlaps();
  writeBack();
  dispatch();
}

// ---- delivering contacts ----

void PhysicsWorld::dispatch() {
  auto& exits = impl_->exits;
  auto& enters = impl_->enters;
  auto& stays = impl_->stays;
  exits.clear();
  enters.clear();
  stays.clear();
  for (auto& up : pairs_) {
    Pair* p = up.get();
    if (p->ended) {
      if (p->entered && !p->exitDone) exits.push_back({p});
      continue;
    }
    // A touch is known either from solver contacts or from the overlap search of this same step.
    const bool touching = p->count > 0 || p->manualStep == steps_;
    if (!touching) {
      p->ended = true;
      impl_->live.erase({p->a, p->b});
      if (p->entered) exits.push_back({p});
    } else if (!p->entered) {
      enters.push_back({p});
    } else {
      stays.push_back({p});
    }
  }
  for (Event& e : exits) {
    Pair& p = *e.pair;
    // An earlier handler may have destroyed one of the colliders, in which case this exit is
    // already settled.
    if (p.exitDone) continue;
    p.exitDone = true;
    deliverSide(p, *p.a, *p.b, kExit);
    deliverSide(p, *p.b, *p.a, kExit);
  }
  for (Event& e : enters) {
    Pair& p = *e.pair;
    if (p.ended) continue;
    // Set before the calls, so that a pair ended by one of its own enter handlers still gets its
    // exit at the next dispatch.
    p.entered = true;
    deliverSide(p, *p.a, *p.b, kEnter);
    deliverSide(p, *p.b, *p.a, kEnter);
  }
  for (Event& e : stays) {
    Pair& p = *e.pair;
    if (p.ended) continue;
    deliverSide(p, *p.a, *p.b, kStay);
    deliverSide(p, *p.b, *p.a, kStay);
  }
  // Done after all deliveries, because the event lists point into these pairs. A pair ended by a
  // handler just now stays until its exit has been sent.
  std::erase_if(pairs_, [](const std::unique_ptr<Pair>& p) { return p->ended && (p->exitDone || !p->entered); });
}

// Tells one side of a pair about the other. The behaviours on the collider's own object hear it
// first, then those on its body's object if that is a different one.
void PhysicsWorld::deliverSide(Pair& p, Collider2D& self, Collider2D& other, int kind) {
  GameObject* receivers[2] = {&self.gameObject(), nullptr};
  Rigidbody2D* body = self.body_;
  if (!body && !self.inSim_) {
    // A collider that left still reports its exit to the body it belonged to.
    for (GameObject* g = &self.gameObject(); g && !body; g = g->parent()) {
      auto* rb = g->getComponent<Rigidbody2D>();
      if (rb && rb->body_) body = rb;
    }
  }
  if (body && &body->gameObject() != receivers[0]) receivers[1] = &body->gameObject();
  Collision2D col;
  if (!p.trigger) {
    col.collider = &other;
    col.ownCollider = &self;
    // Copied as they are now: on an exit, a collider that has left the world has no body any more.
    col.rigidbody = other.body_;
    col.ownRigidbody = self.body_;
    col.world_ = this;
    col.exit_ = kind == kExit;
    if (kind == kEnter) {
      // impact is b minus a, and the receiver expects the other minus itself; it fits as it stands
      // when self is a and is negated for b.
      col.relativeVelocity = &self == p.a ? p.impact : -p.impact;
    } else {
      const Vec2 vo = other.body_ && other.body_->body_ ? other.body_->velocity() : Vec2{};
      const Vec2 vs = self.body_ && self.body_->body_ ? self.body_->velocity() : Vec2{};
      col.relativeVelocity = vo - vs;
    }
  }
  for (GameObject* go : receivers) {
    if (!go || go->isBeingDestroyed() || !go->activeInHierarchy()) continue;
    const auto& comps = go->components();
    // Indexed, with the size read each time, because a handler may add components to this object
    // during the loop.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      // Whether the behaviour is enabled is not checked here; a handler that cares does it itself,
      // as TriggerCall does.
      if (!c->alive() || !c->isBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c);
      if (p.trigger) {
        if (kind == kEnter) b->onTriggerEnter2D(other);
        else if (kind == kStay) b->onTriggerStay2D(other);
        else b->onTriggerExit2D(other);
      } else {
        if (kind == kEnter) b->onCollisionEnter2D(col);
        else if (kind == kStay) b->onCollisionStay2D(col);
        else b->onCollisionExit2D(col);
      }
      // A handler may have destroyed or switched off the object, and the rest of its behaviours
      // then hear nothing.
      if (go->isBeingDestroyed() || !go->activeInHierarchy()) break;
    }
  }
}

// Fills in the contact points from the contacts Box2D holds at this moment. The list stays empty
// for an exit, or if either collider has left the simulation since the event.
void PhysicsWorld::gatherContacts(const Collision2D& col) const {
  col.points_.clear();
  col.gathered_ = true;
  if (col.exit_ || !col.ownCollider || !col.collider) return;
  const Collider2D& self = *col.ownCollider;
  const Collider2D& other = *col.collider;
  if (self.fixtures_.empty() || !self.inSim_ || !other.inSim_) return;
  // All shapes of a collider sit on one body, so the first fixture is enough to find it.
  b2Body* body = self.fixtures_.front()->GetBody();
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    if (!k->IsTouching() || !k->IsEnabled()) continue;
    const Collider2D* ca = colliderOf(k->GetFixtureA());
    const Collider2D* cb = colliderOf(k->GetFixtureB());
    bool selfIsA;
    if (ca == &self && cb == &other) selfIsA = true;
    else if (cb == &self && ca == &other) selfIsA = false;
    else continue;
    const int n = k->GetManifold()->pointCount;
    if (n == 0) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    // Box2D's normal points from A to B; turn it towards the receiver.
    const Vec2 normal = selfIsA ? -toVec(wm.normal) : toVec(wm.normal);
    for (int i = 0; i < n; ++i) col.points_.push_back({toVec(wm.points[i]), normal, wm.separations[i]});
  }
}

// ---- Collision2D and hits ----

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

// Points are gathered on the first call and then kept, so later calls on the same object return
// the same list even if the world has moved on.
const std::vector<ContactPoint2D>& Collision2D::contacts() const {
  if (!gathered_) {
    if (world_) world_->gatherContacts(*this);
    gathered_ = true;
  }
  return points_;
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- queries ----

bool PhysicsWorld::queryAccepts(const b2Fixture& f, int layerMask) const {
  const Collider2D* c = colliderOf(&f);
  if (!c || !c->inSim_) return false;
  if (!LayerMask(layerMask).contains(c->layer_)) return false;
  if (f.IsSensor() && !queriesHitTriggers) return false;
  return true;
}

namespace {

// The value returned steers Box2D's ray: -1 ignores the fixture, 1 goes on at full length, and the
// hit's fraction shortens the ray to that point. With all unset each new hit is therefore nearer
// than the last and replaces it. With all set, hits arrive in no particular order.
struct RayCollector : b2RayCastCallback {
  std::function<bool(const b2Fixture&)> accept;
  bool all = false;
  struct Hit {
    b2Fixture* f;
    b2Vec2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!accept(*f)) return -1.0f;
    if (all) {
      hits.push_back({f, point, normal, fraction});
      return 1.0f;
    }
    hits.assign(1, {f, point, normal, fraction});
    return fraction;
  }
};

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return raycastAll(origin, direction, distance, layerMask,
                    queriesStartInColliders ? StartInside::Report : StartInside::Skip);
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                   StartInside startInside) {
  const bool reportInside = startInside == StartInside::Report;
  std::vector<RaycastHit2D> out;
  sync();
  const float len = direction.magnitude();
  // Refuses a direction too short to normalise; the negated comparisons catch NaN as well. The
  // same check guards raycast.
  if (!(len > 1e-9f) || !(distance > 0)) return out;
  const Vec2 d = direction / len;
  // An infinite distance is cut to a finite one, which keeps the end point usable for Box2D.
  const float dist = std::min(distance, kMaxCast);
  const b2Vec2 p1 = toB2(origin), p2 = toB2(origin + d * dist);

  // A collider made of several shapes must not be hit from inside through an inner seam.
  auto inside = [&](const Collider2D& c) {
    for (b2Fixture* f : c.fixtures_)
      if (f->TestPoint(p1)) return true;
    return false;
  };
  RayCollector rc;
  rc.all = true;
  rc.accept = [&](const b2Fixture& f) {
    if (!queryAccepts(f, layerMask)) return false;
    const Collider2D* c = colliderOf(&f);
    // Box2D reports no hit for a ray that starts inside a single shape, so only colliders of
    // several shapes need the test.
    return c->fixtures_.size() == 1 || !inside(*c);
  };
  world_->RayCast(&rc, p1, p2);
  std::sort(rc.hits.begin(), rc.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  // Hits are sorted by now, so keeping the first one per collider keeps the nearest. Colliders
  // around the origin are entered before them and are not listed twice.
  std::unordered_set<const Collider2D*> seen;
  if (reportInside) {
    struct PointQuery : b2QueryCallback {
      std::vector<b2Fixture*> found;
      b2Vec2 p;
      bool ReportFixture(b2Fixture* f) override {
        if (f->TestPoint(p)) found.push_back(f);
        return true;
      }
    } pq;
    pq.p = p1;
    world_->QueryAABB(&pq, b2AABB{p1, p1});
    for (b2Fixture* f : pq.found) {
      if (!queryAccepts(*f, layerMask)) continue;
      Collider2D* c = colliderOf(f);
      if (!seen.insert(c).second) continue;
      RaycastHit2D h;
      h.collider = c;
      h.point = origin;
      h.normal = -d;
      out.push_back(h);
    }
  }
  for (const auto& hit : rc.hits) {
    Collider2D* c = colliderOf(hit.f);
    if (!seen.insert(c).second) continue;
    RaycastHit2D h;
    h.collider = c;
    h.point = toVec(hit.point);
    h.normal = toVec(hit.normal);
    h.fraction = hit.fraction;
    // Fractions refer to the shortened ray: direction (3, 4) and distance 10 give an end at (6,
    // 8), and a hit at fraction 0.25 is 2.5 units away.
    h.distance = hit.fraction * dist;
    out.push_back(h);
  }
  if (reportInside) {
    // Keep the fractions meaning the same for both kinds.
    for (auto& h : out) h.fraction = h.distance / dist;
  }
  return out;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return raycast(origin, direction, distance, layerMask,
                 queriesStartInColliders ? StartInside::Report : StartInside::Skip);
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                   StartInside startInside) {
  if (startInside == StartInside::Report) {
    auto all = raycastAll(origin, direction, distance, layerMask, startInside);
    // Colliders around the origin come first in that list, then the others by distance, so the
    // front is the answer. The path below avoids collecting all hits when none are wanted from
    // inside.
    return all.empty() ? RaycastHit2D{} : all.front();
  }
  sync();
  const float len = direction.magnitude();
  if (!(len > 1e-9f) || !(distance > 0)) return {};
  const Vec2 d = direction / len;
  const float dist = std::min(distance, kMaxCast);
  const b2Vec2 p1 = toB2(origin), p2 = toB2(origin + d * dist);
  RayCollector rc;
  rc.accept = [&](const b2Fixture& f) {
    if (!queryAccepts(f, layerMask)) return false;
    const Collider2D* c = colliderOf(&f);
    if (c->fixtures_.size() == 1) return true;
    // The same seam rule as in raycastAll: a collider of several shapes that holds the origin is
    // left out altogether.
    for (b2Fixture* g : c->fixtures_)
      if (g->TestPoint(p1)) return false;
    return true;
  };
  world_->RayCast(&rc, p1, p2);
  if (rc.hits.empty()) return {};
  const auto& hit = rc.hits.front();
  RaycastHit2D h;
  h.collider = colliderOf(hit.f);
  h.point = toVec(hit.point);
  h.normal = toVec(hit.normal);
  h.fraction = hit.fraction;
  h.distance = hit.fraction * dist;
  return h;
}

RaycastHit2D PhysicsWorld::linecast(Vec2 start, Vec2 end, int layerMask) {
  return linecast(start, end, layerMask, queriesStartInColliders ? StartInside::Report : StartInside::Skip);
}

RaycastHit2D PhysicsWorld::linecast(Vec2 start, Vec2 end, int layerMask, StartInside startInside) {
  const Vec2 d = end - start;
  const float len = d.magnitude();
  if (!(len > 1e-9f)) return {};
  // raycast normalises the direction, so the unscaled difference will do; its length limits the
  // ray to the segment.
  return raycast(start, d, len, layerMask, startInside);
}

namespace {

// Collects colliders that truly overlap a shape given in world coordinates, hence the identity
// transform in the test. Each collider is listed once, whatever its number of shapes. With first
// set, the search stops at whichever the tree yields first, which need not be the nearest.
struct OverlapCollector : b2QueryCallback {
  const b2Shape* shape;
  std::function<bool(const b2Fixture&)> accept;
  bool first = false;
  std::vector<Collider2D*> found;
  bool ReportFixture(b2Fixture* f) override {
    if (!accept(*f)) return true;
    Collider2D* c = colliderOf(f);
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    if (!b2TestOverlap(shape, 0, f->GetShape(), 0, b2Transform(b2Vec2_zero, b2Rot(0)), f->GetBody()->GetTransform()))
      return true;
    found.push_back(c);
    return !first;
  }
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, int layerMask) {
  sync();
  // Negative and NaN radii find nothing, while zero is allowed and tests the centre.
  if (!(radius >= 0)) return {};
  b2CircleShape circle;
  circle.m_p = toB2(center);
  circle.m_radius = radius;
  OverlapCollector oc;
  oc.shape = &circle;
  oc.accept = [&](const b2Fixture& f) { return queryAccepts(f, layerMask); };
  b2AABB box{toB2(center - Vec2{radius, radius}), toB2(center + Vec2{radius, radius})};
  world_->QueryAABB(&oc, box);
  return oc.found;
}

Collider2D* PhysicsWorld::overlapCircle(Vec2 center, float radius, int layerMask) {
  sync();
  if (!(radius >= 0)) return nullptr;
  b2CircleShape circle;
  circle.m_p = toB2(center);
  circle.m_radius = radius;
  OverlapCollector oc;
  oc.shape = &circle;
  oc.first = true;
  oc.accept = [&](const b2Fixture& f) { return queryAccepts(f, layerMask); };
  b2AABB box{toB2(center - Vec2{radius, radius}), toB2(center + Vec2{radius, radius})};
  world_->QueryAABB(&oc, box);
  return oc.found.empty() ? nullptr : oc.found.front();
}

Collider2D* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees, int layerMask) {
  sync();
  const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // The limit applies to half the size, so a box narrower than 0.012 units on either side finds
  // nothing.
  if (hx < kMinExtent || hy < kMinExtent) return nullptr;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, toB2(center), angleDegrees * kDegToRad);
  OverlapCollector oc;
  oc.shape = &box;
  oc.first = true;
  oc.accept = [&](const b2Fixture& f) { return queryAccepts(f, layerMask); };
  b2AABB aabb;
  // Taken from the finished shape, so the search area also covers a rotated box.
  box.ComputeAABB(&aabb, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
  world_->QueryAABB(&oc, aabb);
  return oc.found.empty() ? nullptr : oc.found.front();
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point, int layerMask) {
  sync();
  struct PointQuery : b2QueryCallback {
    const PhysicsWorld* w;
    int mask;
    b2Vec2 p;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!w->queryAccepts(*f, mask) || !f->TestPoint(p)) return true;
      found = colliderOf(f);
      // Ends the query at the first match; with several colliders over the point, which one is
      // returned depends on the tree's order.
      return false;
    }
  } pq;
  pq.w = this;
  pq.mask = layerMask;
  pq.p = toB2(point);
  world_->QueryAABB(&pq, b2AABB{pq.p, pq.p});
  return pq.found;
}

}  // namespace eng
