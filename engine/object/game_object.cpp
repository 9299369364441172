/*
 * Keeps a tree of objects, each owning one transform and a list of components, and carries changes
 * down that tree. A change of active state goes through refreshActive to each component's
 * refreshOn, which compares the wanted state with the current one and calls awake, onEnable or
 * onDisable. A change of local pose drops the kept world poses of the whole subtree before
 * components are told; the getters work them out again on demand from the parents. Callbacks can
 * alter the tree in the middle of a call, so the activation loops use indexes and message delivery
 * checks a life token.
 */
#include "engine/object/game_object.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/behaviour/behaviour.h"
#include "engine/log/log.h"
#include "engine/time/runtime.h"

namespace eng {

// ---- class slots ----

namespace component_detail {
namespace {
// A function-local static is built on first use, so slots can be asked for during the static
// initialisation of other files.
std::unordered_map<std::type_index, int>& slots() {
  static std::unordered_map<std::type_index, int> s;
  return s;
}
}  // namespace

// Gives each dynamic type a small dense number in order of first request: the first type gets 0,
// the next 1. The size is read before the insertion, and a type already present keeps its number.
int classSlotOf(const std::type_info& dynamicType) {
  auto& s = slots();
  return s.try_emplace(std::type_index(dynamicType), static_cast<int>(s.size())).first->second;
}

int classSlotCount() { return static_cast<int>(slots().size()); }
}  // namespace component_detail

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshOn();
}

// Brings on_ in line with the enabled flag and the active state of the object and its ancestors.
// Calling it again with nothing changed does nothing, so callers need not know whether the state
// really differs.
void Component::refreshOn() {
  if (destroyed_) return;
  const bool shouldBeOn = enabled_ && object_->activeInHierarchy();
  if (shouldBeOn == on_) return;
  if (shouldBeOn) {
    // on_ stays false here, so a later refreshOn still sees the difference and does the waking.
    if (object_->runtime().building()) {
      object_->runtime().deferWake(object_);
      return;
    }
    // Set before any callback: if awake() or onEnable() disables the component, the nested
    // refreshOn must find on_ true in order to take the switch-off branch.
    on_ = true;
    object_->runtime().noteOn(this);
    if (!awoken_) {
      // Set before the call so that switching off and on again inside awake() cannot run awake()
      // twice.
      awoken_ = true;
      awake();
      // awake may have switched it off again.
      if (!on_ || destroyed_) return;
    }
    onEnable();
    // onEnable() may also have switched it off, and a component that has already started is not
    // queued again.
    if (on_ && !started_) object_->runtime().queueStart(this);
  } else {
    on_ = false;
    object_->runtime().noteOn(this);
    if (awoken_) onDisable();
  }
}

// ---- Transform ----

Transform* Transform::parent() const {
  return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}

namespace {
// One counter for all transforms, so two transforms never share a version number, nor does one
// transform get the same number twice.
unsigned long long g_poseVersions = 0;
}  // namespace

// Clearing the bits is enough: the old world values stay in their fields but are not read until
// worked out again.
void Transform::forgetPose() {
  known_ = 0;
  poseVersion_ = ++g_poseVersions;
}

// Multiplies scales axis by axis and ignores rotations: a local scale of (3, 1, 1) under a parent
// of (2, 2, 2) gives (6, 2, 2).
Vec3 Transform::lossyScale() const {
  if (known_ & kScale) return worldScale_;
  Vec3 s = localScale_;
  for (GameObject* p = object_->parent_; p; p = p->parent_) s = Vec3::scale(s, p->transform_.localScale_);
  worldScale_ = s;
  known_ |= kScale;
  return s;
}

Quat Transform::rotation() const {
  if (known_ & kRot) return worldRotation_;
  Quat q = localRotation_;
  // Each ancestor goes on the left, because the right-hand rotation is applied first: the result
  // is root * ... * parent * local.
  for (GameObject* p = object_->parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
  worldRotation_ = q;
  known_ |= kRot;
  return q;
}

Vec3 Transform::eulerAngles() const {
  if (known_ & kEuler) return worldEuler_;
  worldEuler_ = rotation().eulerAngles();
  known_ |= kEuler;
  return worldEuler_;
}

// Applies scale, then rotation, then translation at each level up to the root. With no parent or
// rotation, position (5, 0, 0) and scale 2 take the point (1, 0, 0) to (7, 0, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent())
    p = t->localPosition_ + t->localRotation_ * Vec3::scale(t->localScale_, p);
  return p;
}

// Undoes transformPoint from the root down, taking off translation, rotation and scale in that
// order: (7, 0, 0) in the example there comes back as (1, 0, 0).
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent() ? parent()->inverseTransformPoint(world) : world;
  p = localRotation_.inverse() * (p - localPosition_);
  // An axis scaled to zero has no inverse; its coordinate becomes 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vec3 Transform::position() const {
  if (known_ & kPos) return worldPosition_;
  Transform* p = parent();
  // The parent's transformPoint is used, not this one's, since an object's own rotation and scale
  // do not move its origin.
  worldPosition_ = p ? p->transformPoint(localPosition_) : localPosition_;
  known_ |= kPos;
  return worldPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  changed();
}

void Transform::setLocalPosition(Vec3 pos) {
  localPosition_ = pos;
  changed();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

void Transform::setRotation(Quat q) {
  Transform* p = parent();
  // Cancels the parent's world rotation, so that rotation(), which puts it back on the left,
  // yields q.
  localRotation_ = p ? p->rotation().inverse() * q : q;
  changed();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q;
  changed();
}

// The local form turns d by the world rotation but does not scale it, so a move of length 1 covers
// 1 world unit whatever the scales are.
void Transform::translate(Vec3 d, bool worldSpace) {
  if (worldSpace)
    setPosition(position() + d);
  else
    setPosition(position() + rotation() * d);
}

// The new turn goes on the right, so it is about the object's own axes, not those of its parent.
void Transform::rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }

void Transform::setParent(Transform* p, bool keepWorldPosition) {
  object_->setParent(p ? &p->gameObject() : nullptr, keepWorldPosition);
}

int Transform::childCount() const { return static_cast<int>(object_->children_.size()); }

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &object_->children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::find(std::string_view n) const {
  GameObject* c = object_->findChild(n);
  return c ? &c->transform_ : nullptr;
}

void Transform::changed() { object_->notifyTransformChanged(); }

// ---- GameObject ----

GameObject::GameObject(Runtime& rt, std::string n) : name(std::move(n)), runtime_(&rt) {
  // The transform reaches its parent, children and components through this pointer, so it has to
  // be set before any other use.
  transform_.object_ = this;
  transform_.forgetPose();
}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logError("layer ", layer, " out of range for '", name, "'");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  for (auto& c : components_)
    if (!c->destroyed_) c->onLayerChanged();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

bool GameObject::leaving() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g->leaving_ || g->destroying_) return true;
  return false;
}

// Under an inactive ancestor only the object's own flag changes and no component is told; the flag
// takes effect when that ancestor is switched on.
void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  if (before != activeInHierarchy()) refreshActive();
}

void GameObject::refreshActive() {
  const bool activeNow = activeInHierarchy();
  // Indexing: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->refreshOn();
    // Done for disabled components too, whose on_ did not change and for which refreshOn did
    // nothing.
    if (!activeNow && c->isBehaviour()) static_cast<Behaviour*>(c)->stopAllRoutines();
  }
  // A child switched off by itself is inactive both before and after, and so is all below it, so
  // that branch is skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->refreshActive();
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

void GameObject::setParent(GameObject* p, bool keepWorldPosition) {
  if (p == parent_) return;
  if (p && !p->alive()) {
    logWarning("'", name, "' not put under '", p->name, "': that object was removed");
    return;
  }
  // Starts at p itself, so it also refuses making an object its own parent. A cycle would make
  // every walk up the parents endless.
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) {
      logError("cannot parent '", name, "' under its own descendant");
      return;
    }
  // Active state and world pose have to be read before the relinking below, as they depend on the
  // old chain of parents.
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  noteStructureChange();
  if (p) {
    p->children_.push_back(this);
    sceneHandle_ = p->sceneHandle_;
  }
  // Local values are written straight to the fields, so listeners hear of one change, not three.
  // World scale 6 under a parent of scale 2 becomes local scale 3. Without keepWorldPosition the
  // local values stay and the object takes its place relative to the new parent.
  if (keepWorldPosition) {
    Transform* pt = p ? &p->transform_ : nullptr;
    transform_.localRotation_ = pt ? pt->rotation().inverse() * worldRot : worldRot;
    Vec3 ps = pt ? pt->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    transform_.localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                              safeDiv(worldScale.z, ps.z)};
    transform_.localPosition_ = pt ? pt->inverseTransformPoint(worldPos) : worldPos;
  }
  notifyTransformChanged();
  // Comes last, so that components woken or switched off by the move already see the new parent
  // and pose.
  if (wasActive != activeInHierarchy()) refreshActive();
}

GameObject* GameObject::findChild(std::string_view childName) const {
  for (GameObject* c : children_)
    if (c->name == childName && !c->destroying_) return c;
  return nullptr;
}

// Takes one name per step: "a/b" looks for child "a", then for "b" under it. An empty path gives
// this object, and a missing step ends the walk with null.
GameObject* GameObject::findPath(std::string_view path) const {
  const GameObject* g = this;
  while (g && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    g = g->findChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(g);
}

Component* GameObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::find(typeName);
  if (!t) {
    logError("unknown component type '", typeName, "' on '", name, "'");
    return nullptr;
  }
  return addComponent(*t);
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (destroying_) return nullptr;
  if (!type.create) {
    logError("component type '", type.name, "' cannot be added to '", name, "': it is only a base");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // The owner must be set before refreshOn, which reads the active state through it. refreshOn may
  // run awake() and onEnable() before the caller gets the pointer; components_ keeps ownership.
  raw->object_ = this;
  raw->classSlot_ = component_detail::classSlotOf(typeid(*raw));
  components_.push_back(std::move(c));
  noteStructureChange();
  runtime_->registerComponent(raw);
  raw->refreshOn();
  return raw;
}

Component* GameObject::getComponent(std::string_view typeName, int index) const {
  // index drops only on a live component of that name, since && stops earlier otherwise: index 1
  // passes over the first match and returns the second.
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type().name == typeName && index-- == 0) return c.get();
  return nullptr;
}

bool GameObject::sendMessage(std::string_view method, SendMode mode, const std::any& arg) {
  bool received = false;
  if (activeInHierarchy() && !destroying_) {
    // The receivers are the components there when it was sent; a receiver that
    // switches the object off or asks for its removal does not stop the others.
    const std::shared_ptr<LifeToken> life = lifeToken();
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
      // The token is held by its own shared pointer and tested first, because destroying_ may be
      // read only while the object exists.
      if (!life->alive || destroying_) break;  // the object has gone
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      const MethodInfo* m = c->type().findMethod(method);
      if (!m) continue;
      received = true;
      if (m->isRoutine) {
        // Routines run only on active objects.
        if (c->isBehaviour() && activeInHierarchy())
          static_cast<Behaviour*>(c)->startRoutine(m->make(*c, arg.has_value() ? &arg : nullptr),
                                                   method);
      } else {
        m->call(*c, arg.has_value() ? &arg : nullptr);
      }
    }
    // The lines below read name, a member, so a destroyed object has to return here.
    if (!life->alive) return received;
  }
  if (!received && mode == SendMode::Required)
    logError("message '", method, "' has no receiver on '", name, "'");
  return received;
}

// Unlike sendMessage there is no test of the active state up front; only routines need it, and it
// is asked afresh for each one as an earlier receiver may have changed it.
bool GameObject::callMethod(std::string_view method, const std::any& arg) {
  if (destroying_) return false;
  bool received = false;
  const std::shared_ptr<LifeToken> life = lifeToken();
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!life->alive || destroying_) break;  // the object has gone
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    const MethodInfo* m = c->type().findMethod(method);
    if (!m) continue;
    received = true;
    if (!m->isRoutine) {
      m->call(*c, arg.has_value() ? &arg : nullptr);
    } else if (c->isBehaviour() && activeInHierarchy()) {
      static_cast<Behaviour*>(c)->startRoutine(m->make(*c, arg.has_value() ? &arg : nullptr), method);
    } else {
      logWarning("routine '", method, "' not started: '", name, "' is inactive");
    }
  }
  return received;
}

// Appends to out without clearing it, each parent before its descendants.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (GameObject* c : children_) c->collectSubtree(out);
}

// Walks the subtree twice. With a single walk, a callback on a parent could read a child's
// outdated world position.
void GameObject::notifyTransformChanged() {
  // Every kept pose below goes before anyone hears of the change.
  forgetPoses();
  tellTransformChanged();
}

void GameObject::tellTransformChanged() {
  for (auto& c : components_)
    if (c->wantsTransformEvents_ && !c->destroyed_) c->onTransformChanged();
  for (GameObject* ch : children_) ch->tellTransformChanged();
}

void GameObject::forgetPoses() {
  transform_.forgetPose();
  for (GameObject* ch : children_) ch->forgetPoses();
}

}  // namespace eng
