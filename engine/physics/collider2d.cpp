/*
 * Keeps 2D colliders in step with the physics world and turns the fields of each kind into
 * polygons, circles and edges. A setter stores its value and, where the shape or surface is
 * affected, goes through shapeChanged, which flags a rebuild and queues a simulated collider with
 * the world; no geometry is made at that moment. buildShapes later emits the shapes in the
 * object's own frame. Queries that depend on simulation state sync the world first, so that
 * pending changes count. Polygon outlines pass through convexPieces, because a sink takes convex
 * pieces of 3 to 8 points.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world.h"

namespace eng {

// ---- the base ----

const TypeInfo& Collider2D::staticType() {
  // Not registered: scene data places the concrete kinds only.
  static const TypeInfo& t = Reflector<Collider2D>::build("Collider2D");
  return t;
}

void Collider2D::reflect(Reflector<Collider2D>& r) { reflectCommon(r); }

// Shared by the concrete kinds so that the base fields are listed once; the reflector is typed by
// the concrete class, hence the template.
template <class T>
void Collider2D::reflectCommon(Reflector<T>& r) {
  r.field("offset", &Collider2D::offset_, &Collider2D::setOffset);
  r.field("isTrigger", &Collider2D::isTrigger_, &Collider2D::setTrigger);
  r.field("usedByEffector", &Collider2D::usedByEffector_, &Collider2D::setUsedByEffector);
  r.field("sharedMaterial", &Collider2D::material_);
}

Collider2D::Collider2D() { wantsTransformEvents_ = true; }
Collider2D::~Collider2D() = default;

void Collider2D::onEnable() {
  world_ = &gameObject().runtime().system<PhysicsWorld>();
  world_->colliderEntered(*this);
}

void Collider2D::onDisable() {
  // A collider that was never enabled has no world to leave.
  if (world_) world_->colliderLeft(*this);
}

void Collider2D::onDestroy() {
  if (world_) world_->colliderDestroyed(*this);
}

void Collider2D::onTransformChanged() {
  // The code relies on inSim_ being set only while world_ is, so the call below has no null check
  // of its own.
  if (!inSim_) return;
  // A body writing its own pose back does not move its colliders relative to it.
  if (body_ && body_->writing_) return;
  world_->markDirty(*this);
}

void Collider2D::onLayerChanged() {
  // The copy is refreshed outside the simulation too; refiltering is asked for only while the
  // world holds the collider.
  layer_ = gameObject().layer();
  if (inSim_) world_->refilter(*this);
}

int Collider2D::layer() const { return gameObject().layer(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // The world settles which body a collider belongs to, so a pending change is worked off before
  // body_ is read.
  if (dirty_ && world_) world_->sync();
  return body_;
}

void Collider2D::shapeChanged() {
  // Set outside the simulation as well, so that a change made while disabled is not lost.
  needsRebuild_ = true;
  if (inSim_) world_->markDirty(*this);
}

void Collider2D::setTrigger(bool on) {
  // Setting the same value again must not break off contacts that are running.
  if (on == isTrigger_) return;
  isTrigger_ = on;
  if (inSim_) world_->endPairsOf(*this);
  shapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
  if (o == offset_) return;
  offset_ = o;
  shapeChanged();
}

void Collider2D::setUsedByEffector(bool on) { usedByEffector_ = on; }

void Collider2D::setMaterial(PhysicsMaterial2D m) {
  material_ = m;
  shapeChanged();
}

void Collider2D::clearMaterial() {
  material_.reset();
  shapeChanged();
}

Bounds2D Collider2D::bounds() const {
  // Syncing comes before inSim_ is read. Without a simulated shape the result is a box of no size
  // at the object's position, offset left out: at (3, 2) both min and max are (3, 2).
  if (world_) world_->sync();
  return world_ && inSim_ ? world_->boundsOf(*this)
                          : Bounds2D{transform().position().xy(), transform().position().xy()};
}

bool Collider2D::overlapPoint(Vec2 p) const {
  if (!world_ || !inSim_) return false;
  world_->sync();
  return world_->containsPoint(*this, p);
}

// ---- box ----

ENG_REFLECT(BoxCollider2D) {
  reflectCommon(r);
  r.field("size", &BoxCollider2D::size_, &BoxCollider2D::setSize);
}

void BoxCollider2D::setSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  shapeChanged();
}

void BoxCollider2D::buildShapes(ShapeSink& out) const {
  // For a positive size the corners run counter-clockwise from the lower left. Size (2, 1) with
  // offset (1, 0) gives h = (1, 0.5) and the corners (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
  const Vec2 h = size_ * 0.5f, o = offset();
  const Vec2 pts[4] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
  out.polygon(pts, 4);
}

// ---- circle ----

ENG_REFLECT(CircleCollider2D) {
  reflectCommon(r);
  r.field("radius", &CircleCollider2D::radius_, &CircleCollider2D::setRadius);
}

void CircleCollider2D::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CircleCollider2D::buildShapes(ShapeSink& out) const { out.circle(offset(), radius_); }

// ---- capsule ----

ENG_REFLECT(CapsuleCollider2D) {
  reflectCommon(r);
  r.field("size", &CapsuleCollider2D::size_, &CapsuleCollider2D::setSize);
  r.field("direction", &CapsuleCollider2D::direction_, &CapsuleCollider2D::setDirection);
}

void CapsuleCollider2D::setSize(Vec2 s) {
  if (s == size_) return;
  size_ = s;
  shapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection2D d) {
  if (d == direction_) return;
  direction_ = d;
  shapeChanged();
}

void CapsuleCollider2D::buildShapes(ShapeSink& out) const {
  // Built along y, then turned for a horizontal capsule. When the length is no more
  // than the width the capsule is a circle of that width.
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  // Absolute values make a negative size give the same capsule as a positive one.
  const float width = std::fabs(vertical ? size_.x : size_.y);
  const float length = std::fabs(vertical ? size_.y : size_.x);
  const float r = width * 0.5f;
  // Half the straight part between the round ends. Size (0.5, 1) upright gives r = 0.25 and half =
  // 0.25; lying down, the width is 1 and the length 0.5, so half is clamped from -0.25 to 0 and
  // one circle of radius 0.5 is left.
  const float half = std::max(length * 0.5f - r, 0.0f);
  // Swapping x and y mirrors across the diagonal, so the corners of a horizontal capsule run
  // clockwise and those of a vertical one counter-clockwise.
  auto place = [&](Vec2 p) { return offset() + (vertical ? p : Vec2{p.y, p.x}); };
  if (half <= 0.0f) {
    out.circle(offset(), r);
    return;
  }
  const Vec2 pts[4] = {place({-r, -half}), place({r, -half}), place({r, half}), place({-r, half})};
  // The rectangle covers the straight part, and a full circle is centred on each of its short
  // sides, so a capsule is three overlapping shapes.
  out.polygon(pts, 4);
  out.circle(place({0, half}), r);
  out.circle(place({0, -half}), r);
}

// ---- polygon ----

ENG_REFLECT(PolygonCollider2D) {
  reflectCommon(r);
  r.field("points", &PolygonCollider2D::points_, &PolygonCollider2D::setPoints);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  shapeChanged();
}

void PolygonCollider2D::buildShapes(ShapeSink& out) const {
  // The offset goes into a copy; points_ keeps the outline as it was set.
  std::vector<Vec2> outline = points_;
  for (Vec2& p : outline) p += offset();
  auto pieces = convexPieces(outline);
  // An empty outline quietly gives no shapes; one with points that yields no piece is reported,
  // under a key of its own for each collider.
  if (pieces.empty() && !points_.empty())
    warnOnce("polygon:" + std::to_string(serial()),
             str("polygon collider on '", gameObject().name, "' has no usable outline"));
  for (const auto& piece : pieces) out.polygon(piece.data(), static_cast<int>(piece.size()));
}

// ---- edge and chain ----

ENG_REFLECT(EdgeCollider2D) {
  reflectCommon(r);
  r.field("points", &EdgeCollider2D::points_, &EdgeCollider2D::setPoints);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> p) {
  points_ = std::move(p);
  shapeChanged();
}

void EdgeCollider2D::buildShapes(ShapeSink& out) const {
  // Starting at 1 means that zero or one point gives no edge; N points give N - 1.
  for (size_t i = 1; i < points_.size(); ++i) out.edge(points_[i - 1] + offset(), points_[i] + offset());
}

ENG_REFLECT(ChainCollider2D) {
  reflectCommon(r);
  r.field("points", &ChainCollider2D::points_, &ChainCollider2D::setPoints);
}

void ChainCollider2D::buildShapes(ShapeSink& out) const {
  EdgeCollider2D::buildShapes(out);
  // With two points the closing edge would lie on the first one again, so it takes three. A
  // triangle gets two edges from the base class and its third here.
  if (points_.size() >= 3) out.edge(points_.back() + offset(), points_.front() + offset());
}

// ---- convex decomposition ----

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, negative for a right
// turn, near zero in line. (0, 0), (1, 0), (1, 1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: 1 for a unit square listed counter-clockwise, -1 for the same square listed
// clockwise.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Accepts straight corners within a small slack, since merging can produce them. It looks at the
// turns alone, so it relies on a ring that does not cross itself.
bool convexCCW(const std::vector<int>& idx, const std::vector<Vec2>& p) {
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i)
    if (cross(p[idx[i]], p[idx[(i + 1) % n]], p[idx[(i + 2) % n]]) < -1e-6f) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a triangle that
// touches another corner is no ear.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

// Cleans the outline, makes it counter-clockwise, cuts it into triangles and joins these again.
// From the triangles on, polygons are lists of indices into p, so shared corners can be compared
// exactly.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline) {
  // Drop repeated and collinear points.
  std::vector<Vec2> p;
  for (const Vec2& v : outline)
    if (p.empty() || Vec2::distance(p.back(), v) > 1e-5f) p.push_back(v);
  while (p.size() > 1 && Vec2::distance(p.front(), p.back()) <= 1e-5f) p.pop_back();
  // Each removal gives the neighbours new angles, so the search starts over. In (0, 0), (1, 0),
  // (2, 0), (2, 2) the second point has a cross product of 0 and goes.
  for (bool removed = true; removed && p.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Vec2& a = p[(i + p.size() - 1) % p.size()];
      const Vec2& c = p[(i + 1) % p.size()];
      if (std::fabs(cross(a, p[i], c)) <= 1e-7f) {
        p.erase(p.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  if (p.size() < 3) return {};
  // The tests below read a positive cross product as a convex corner, so a clockwise outline is
  // turned round first.
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());

  std::vector<int> all(p.size());
  for (size_t i = 0; i < p.size(); ++i) all[i] = static_cast<int>(i);
  // A convex outline of more than 8 points goes on to be cut up, to keep within the limit.
  if (convexCCW(all, p) && p.size() <= 8) return {p};

  // Ear clipping into triangles.
  std::vector<std::vector<int>> polys;
  std::vector<int> ring = all;
  // Each round cuts off one ear, a convex corner whose triangle holds no other point of the ring,
  // so a ring of 5 needs two rounds.
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      const int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      if (cross(p[ia], p[ib], p[ic]) <= 1e-7f) continue;  // reflex corner
      bool empty = true;
      for (int k : ring)
        if (k != ia && k != ib && k != ic && insideTriangle(p[k], p[ia], p[ib], p[ic])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      polys.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    // A simple polygon has an ear, so finding none points to a crossing outline. Without the break
    // the loop would not end; the triangles cut so far are kept.
    if (!clipped) {
      logWarning("polygon outline crosses itself; part of it is left out");
      break;
    }
  }
  // After a break the ring still has more than 3 points, so this adds the last triangle only when
  // the clipping ran to its end.
  if (ring.size() == 3 && cross(p[ring[0]], p[ring[1]], p[ring[2]]) > 1e-7f) polys.push_back(ring);

  // Merge neighbours while the result stays convex and within 8 points.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < polys.size() && !merged; ++a)
      for (size_t b = a + 1; b < polys.size() && !merged; ++b) {
        const auto& A = polys[a];
        const auto& B = polys[b];
        // The two corners of the shared edge are counted once: two triangles make 3 + 3 - 2 = 4.
        if (A.size() + B.size() - 2 > 8) continue;
        for (size_t i = 0; i < A.size() && !merged; ++i) {
          const int u = A[i], v = A[(i + 1) % A.size()];
          for (size_t k = 0; k < B.size(); ++k) {
            // Both polygons run counter-clockwise, so an edge that goes from u to v in A goes from
            // v to u in B.
            if (B[k] != v || B[(k + 1) % B.size()] != u) continue;
            std::vector<int> m;
            for (size_t s = 0; s < A.size(); ++s) m.push_back(A[(i + 1 + s) % A.size()]);  // v .. u
            // B's corners without v and u. A = {0, 1, 2} and B = {0, 2, 3} share the edge 2-0: i =
            // 2 and k = 0 give 0, 1, 2 from A and 3 from B.
            for (size_t s = 2; s < B.size(); ++s) m.push_back(B[(k + s) % B.size()]);
            if (convexCCW(m, p)) {
              polys[a] = std::move(m);
              // As a < b, erasing b leaves a in place. The scan then starts afresh, since the
              // grown piece may fit others.
              polys.erase(polys.begin() + static_cast<long>(b));
              merged = true;
            }
            break;
          }
        }
      }
  }

  std::vector<std::vector<Vec2>> out;
  for (const auto& poly : polys) {
    std::vector<Vec2> piece;
    for (int i : poly) piece.push_back(p[i]);
    out.push_back(std::move(piece));
  }
  return out;
}

// ---- materials in scene data ----

std::string FieldCodec<std::optional<PhysicsMaterial2D>>::read(const Json& j, std::optional<PhysicsMaterial2D>& v,
                                                             LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return {};
  }
  if (!j.is_object()) return "expected a material {friction, bounciness} or null, found " + jsonKindName(j);
  // Filled on the side and stored at the end, so a failed read leaves v as it was. Members left
  // out keep their defaults: {"bounciness": 0.5} has friction 0.4.
  PhysicsMaterial2D m;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_number()) return "material member '" + it.key() + "' is not a number";
    if (it.key() == "friction") m.friction = it->get<float>();
    else if (it.key() == "bounciness") m.bounciness = it->get<float>();
    else return "unknown material member '" + it.key() + "'";
  }
  if (m.friction < 0 || m.bounciness < 0) return "material values must not be negative";
  v = m;
  return {};
}

Json FieldCodec<std::optional<PhysicsMaterial2D>>::write(const std::optional<PhysicsMaterial2D>& v) {
  // Null is what read turns back into no material.
  if (!v) return nullptr;
  return Json{{"friction", v->friction}, {"bounciness", v->bounciness}};
}

}  // namespace eng
