/*
 * Builds object trees from parsed scene or template data, and copies existing trees. A
 * SceneBuilder is used in the order read, resolve, commit: reading creates objects under inactive
 * roots and queues references as fixups, resolve runs the fixups once the whole file's names
 * exist, and commit switches the roots on. The first error is kept as the message, and discard, or
 * the destructor of an uncommitted builder, removes what was built. Entries that name a template
 * go through cloneTree, which instantiate uses too.
 */
#include "engine/scene/scene_data.h"

#include <unordered_map>

#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/res/json_tree.h"
#include "engine/time/runtime.h"

namespace eng {

namespace {
// The scene handle of template objects, used in place of whatever handle the builder's caller
// passes.
constexpr int kKeptHandle = -1;

// An object path for a message: its last part when long, the most telling one.
std::string quotedPath(const std::string& path) {
  constexpr size_t kShown = 80;
  if (path.size() <= kShown) return quoteText(path);
  // For a path of 200 bytes this starts at byte 120. The loop below then steps over UTF-8
  // continuation bytes (10xxxxxx), so that the text does not begin inside a character; slightly
  // fewer than 80 bytes may be left.
  size_t from = path.size() - kShown;
  while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
  return "'..." + excerpt(std::string_view(path).substr(from), kShown) + "'";
}

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (key == k) return true;
  return false;
}

// Scene data is read from a Json tree or from a JsonTree through the same code: a
// Json value seen as a JsonTree::Value is seen.
class JsonRef {
 public:
  // A default JsonRef means "no such member" and tests false. The other accessors dereference j_,
  // so test a result of find before asking it anything.
  JsonRef() = default;
  // Keeps a pointer, not a copy: the Json must outlive this view and every string_view taken from
  // it with str().
  explicit JsonRef(const Json& j) : j_(&j) {}
  explicit operator bool() const { return j_ != nullptr; }
  bool isObject() const { return j_->is_object(); }
  bool isArray() const { return j_->is_array(); }
  bool isString() const { return j_->is_string(); }
  bool isBoolean() const { return j_->is_boolean(); }
  bool isInteger() const { return j_->is_number_integer(); }
  bool isPrimitive() const { return j_->is_primitive(); }
  // This and the getters below throw on a value of another kind, so callers check isString,
  // isBoolean or isInteger first.
  std::string_view str() const { return j_->get_ref<const std::string&>(); }
  bool boolean() const { return j_->get<bool>(); }
  long long integer() const { return j_->get<long long>(); }
  size_t size() const { return j_->size(); }
  bool empty() const { return j_->empty(); }
  JsonRef operator[](size_t i) const { return JsonRef((*j_)[i]); }
  JsonRef find(std::string_view name) const {
    if (!j_->is_object()) return {};
    auto it = j_->find(name);
    return it == j_->end() ? JsonRef() : JsonRef(*it);
  }
  bool contains(std::string_view name) const { return static_cast<bool>(find(name)); }
  const Json& toJson() const { return *j_; }
  std::string kindName() const { return jsonKindName(*j_); }
  // f(key, value) for each member, in the order of the names, while it returns true.
  template <class F>
  bool eachMember(F&& f) const {
    for (auto it = j_->begin(); it != j_->end(); ++it)
      if (!f(std::string_view(it.key()), JsonRef(*it))) return false;
    return true;
  }

 private:
  const Json* j_ = nullptr;
};

// Both overloads stop at the first member for which f returns false and then return false; an
// empty object gives true. They let the reading templates below walk either kind of value with one
// call.
template <class F>
bool eachMember(const JsonRef& v, F&& f) {
  return v.eachMember(std::forward<F>(f));
}
template <class F>
bool eachMember(const JsonTree::Value& v, F&& f) {
  for (size_t i = 0; i < v.size(); ++i)
    if (!f(v.key(i), v.member(i))) return false;
  return true;
}
// The items of a list.
template <class V, class F>
bool eachItem(const V& v, F&& f) {
  for (size_t i = 0; i < v.size(); ++i)
    if (!f(v[i])) return false;
  return true;
}
}  // namespace

SceneBuilder::SceneBuilder(Runtime& rt, std::string label, int sceneHandle, bool forTemplate)
    : rt_(rt), label_(std::move(label)), sceneHandle_(forTemplate ? kKeptHandle : sceneHandle),
      forTemplate_(forTemplate) {
  // ctx_ now points at this builder, so the builder must stay at its address while fixups are
  // pending; the class forbids copying.
  ctx_.resolver = this;
}

SceneBuilder::~SceneBuilder() {
  if (!committed_) discard();
}

bool SceneBuilder::fail(const std::string& objectPath, const std::string& what) {
  // Later errors do not replace the first, which is the one closest to the cause. The result is
  // false in either case, so that callers can return fail(...) directly.
  if (error_.empty()) {
    error_ = label_ + ": ";
    if (!objectPath.empty()) error_ += "object " + quotedPath(objectPath) + ": ";
    error_ += what;
  }
  return false;
}

bool SceneBuilder::readScene(const Json& doc) { return readSceneFrom(JsonRef(doc)); }
bool SceneBuilder::readScene(const JsonTree& doc) { return readSceneFrom(doc.root()); }

template <class V>
bool SceneBuilder::readSceneFrom(const V& doc) {
  if (!doc.isObject()) return fail({}, "expected an object with a list \"objects\", found " + doc.kindName());
  std::string_view unknown;
  // The key is stored before it is tested, so when the walk stops, unknown holds the name that was
  // refused. readObject and readComponents use the same pattern.
  if (!eachMember(doc, [&](std::string_view key, const V&) {
        unknown = key;
        return key == "objects";
      }))
    return fail({}, "unknown member " + quoteText(unknown));
  auto objects = doc.find("objects");
  if (!objects) return true;  // an empty scene
  if (!objects.isArray()) return fail({}, "\"objects\" must be a list, found " + objects.kindName());
  return eachItem(objects, [&](const V& e) { return readObject(e, nullptr, {}, "GameObject") != nullptr; });
}

GameObject* SceneBuilder::readRoot(const Json& entry, const std::string& defaultName) {
  return readObject(JsonRef(entry), nullptr, {}, defaultName);
}
GameObject* SceneBuilder::readRoot(const JsonTree& entry, const std::string& defaultName) {
  return readObject(entry.root(), nullptr, {}, defaultName);
}

// Reads one entry and, through its children, the whole tree below it. The object is created or
// cloned first, then registered or given its flag, and only then do tag, layer, transform,
// components and children apply, so on a template copy they override what was copied. Null means
// that fail has recorded the reason.
template <class V>
GameObject* SceneBuilder::readObject(const V& e, GameObject* parent, const std::string& parentPath,
                                     const std::string& defaultName, int depth) {
  auto childPath = [&](const std::string& n) { return parentPath.empty() ? n : parentPath + "/" + n; };
  if (!e.isObject()) {
    // The name is not known yet, so "?" takes its place, as in "room2/?".
    fail(childPath("?"), "an object entry must be a JSON object, found " + e.kindName());
    return nullptr;
  }
  std::string name = defaultName;
  if (auto it = e.find("name")) {
    if (!it.isString()) {
      fail(childPath("?"), "\"name\" must be a string, found " + it.kindName());
      return nullptr;
    }
    name = std::string(it.str());
  }
  std::string path = childPath(name);
  std::string_view unknown;
  if (!eachMember(e, [&](std::string_view key, const V&) {
        unknown = key;
        return isOneOf(key, {"name", "tag", "layer", "active", "transform", "components", "children", "template"});
      })) {
    fail(path, "unknown member " + quoteText(unknown));
    return nullptr;
  }
  // Keeps a missing "active" apart from false: a template copy without the member takes the
  // template's own flag, a plain object defaults to true.
  std::optional<bool> active;
  if (auto it = e.find("active")) {
    if (!it.isBoolean()) {
      fail(path, "\"active\" must be true or false, found " + it.kindName());
      return nullptr;
    }
    active = it.boolean();
  }

  GameObject* go = nullptr;
  bool wantActive = active.value_or(true);
  const V t = e.find("template");
  if (t) {
    if (!t.isString()) {
      fail(path, "\"template\" must be a template name, found " + t.kindName());
      return nullptr;
    }
    const std::string tname(t.str());
    Prefab* p = findTemplate(tname);
    if (!p) {
      fail(path, "no template " + quoteText(tname));
      return nullptr;
    }
    // The root is set only after a template's file is completely built. An entry inside that file,
    // or in another template it copies, which names it again finds the unfinished Prefab here, and
    // the read ends with an error instead of recursing.
    if (!p->root()) {
      fail(path, "template " + quoteText(tname) + " contains a copy of itself");
      return nullptr;
    }
    wantActive = active.value_or(p->rootActive());
    scene_detail::CloneOptions o;
    o.parent = parent;
    o.asTemplate = forTemplate_;
    o.sceneHandle = sceneHandle_;
    // The wanted flag is applied below, by the same code as for a plain object.
    o.holdInactive = true;
    go = scene_detail::cloneTree(rt_, *p->root(), o);
    // Without a name of its own the copy bears the name of the template's root. path was built
    // from defaultName, so it is rebuilt for the messages and child paths that follow.
    if (e.contains("name")) go->name = name;
    else path = childPath(go->name);
  } else {
    go = rt_.createObject(name, parent);
    if (forTemplate_) go->setTemplate(true);
  }
  // Nothing may wake while the file is read: roots stay inactive until commit.
  if (!parent) {
    go->setActive(false);
    go->setSceneHandle(sceneHandle_);
    // Done before the remaining members are read, so that discard can find the object when one of
    // them fails. Children need no entry, since they go with their root.
    roots_.push_back(go);
    rootActive_.push_back(wantActive);
    // Indexed by the object's actual name, which for a template copy can differ from the local
    // variable name.
    rootsByName_[go->name].push_back(go);
  } else {
    // A child can take its flag at once, because the inactive root above it keeps it from waking.
    go->setActive(wantActive);
  }

  if (auto it = e.find("tag")) {
    if (!it.isString()) {
      fail(path, "\"tag\" must be a string, found " + it.kindName());
      return nullptr;
    }
    go->tag = std::string(it.str());
  }
  if (auto it = e.find("layer")) {
    if (!it.isInteger() || it.integer() < 0 || it.integer() > 31) {
      // A wrong number is shown as written, such as 32 or 3.5; a list or object is shown by its
      // kind, as its text could be long.
      fail(path, "\"layer\" must be an integer from 0 to 31, found " +
                     (it.isPrimitive() ? excerpt(it.toJson().dump()) : it.kindName()));
      return nullptr;
    }
    go->setLayer(static_cast<int>(it.integer()));
  }
  if (auto it = e.find("transform")) {
    if (!it.isObject()) {
      fail(path, "\"transform\" must be an object, found " + it.kindName());
      return nullptr;
    }
    Transform& tr = go->transform();
    // Only the members present are set, so a template copy that gives just "position" keeps the
    // rotation and scale it was copied with.
    const bool ok = eachMember(it, [&](std::string_view key, const V& m) {
      Vec3 v;
      if (!isOneOf(key, {"position", "rotation", "scale"})) {
        fail(path, "unknown member " + quoteText(key) + " of \"transform\"");
        return false;
      }
      std::string err = FieldCodec<Vec3>::read(m.toJson(), v, ctx_);
      if (!err.empty()) {
        fail(path, "transform " + std::string(key) + ": " + err);
        return false;
      }
      if (key == "position") tr.setLocalPosition(v);
      else if (key == "rotation") tr.setLocalEulerAngles(v);
      else tr.setLocalScale(v);
      return true;
    });
    if (!ok) return nullptr;
  }
  if (auto it = e.find("components"))
    if (!readComponents(it, *go, path, static_cast<bool>(t))) return nullptr;
  if (auto it = e.find("children")) {
    if (!it.isArray()) {
      fail(path, "\"children\" must be a list, found " + it.kindName());
      return nullptr;
    }
    // An object at depth 200 may have an empty list, but an item in it would be at depth 201. The
    // check comes before the recursive call, so it also bounds the recursion.
    if (!it.empty() && depth >= kMaxObjectDepth) {
      fail(path, str("objects nested deeper than ", kMaxObjectDepth, " levels"));
      return nullptr;
    }
    // On a template copy these objects are added beside the children that came from the template.
    if (!eachItem(it, [&](const V& c) { return readObject(c, go, path, "GameObject", depth + 1) != nullptr; }))
      return nullptr;
  }
  return go;
}

// With onCopy an entry adjusts a component the template copy already has, and naming one it lacks
// is an error. Otherwise each entry adds a new component, so the type must be registered and have
// a create function.
template <class V>
bool SceneBuilder::readComponents(const V& list, GameObject& go, const std::string& path, bool onCopy) {
  if (!list.isArray()) return fail(path, "\"components\" must be a list, found " + list.kindName());
  return eachItem(list, [&](const V& ce) {
    if (!ce.isObject()) return fail(path, "a component entry must be an object, found " + ce.kindName());
    std::string_view unknown;
    if (!eachMember(ce, [&](std::string_view key, const V&) {
          unknown = key;
          return isOneOf(key, {"type", "enabled", "fields"});
        }))
      return fail(path, "unknown member " + quoteText(unknown) + " of a component entry");
    auto t = ce.find("type");
    if (!t || !t.isString()) return fail(path, "a component entry needs a \"type\" name");
    const std::string typeName(t.str());
    Component* c = nullptr;
    if (onCopy) {
      c = go.getComponent(typeName);
      if (!c) return fail(path, "the template copy has no " + excerpt(typeName) + " to set fields on");
    } else {
      const TypeInfo* type = TypeRegistry::find(typeName);
      if (!type) return fail(path, "unknown component type " + quoteText(typeName));
      if (!type->create) return fail(path, "component type " + quoteText(typeName) + " cannot be placed");
      c = go.addComponent(*type);
      if (!c) return fail(path, "component " + typeName + " could not be added");
    }
    if (auto en = ce.find("enabled")) {
      if (!en.isBoolean()) return fail(path, typeName + " \"enabled\" must be true or false");
      c->setEnabled(en.boolean());
    }
    auto fields = ce.find("fields");
    if (!fields) return true;
    if (!fields.isObject())
      return fail(path, typeName + " \"fields\" must be an object, found " + fields.kindName());
    return eachMember(fields, [&](std::string_view key, const V& value) {
      // Fixups from this index on were queued by this one field. With 3 before the call and 4
      // after it, only index 3 is wrapped below, and earlier ones keep their own location text.
      const size_t before = ctx_.fixups.size();
      const std::string field(key);
      std::string err = readField(*c, field, value.toJson(), ctx_);
      if (!err.empty()) return fail(path, err);
      // References resolve later; their errors must still name the object and field.
      if (ctx_.fixups.size() == before) return true;
      const std::string where = "object " + quotedPath(path) + ": field " + quoteText(field) + " of " + typeName;
      for (size_t i = before; i < ctx_.fixups.size(); ++i) {
        // The old function moves into the wrapper that takes its slot. The wrapper runs it and
        // puts the location before a message, leaving an empty result, which means success, as it
        // is.
        auto inner = std::move(ctx_.fixups[i]);
        ctx_.fixups[i] = [inner = std::move(inner), where](RefResolver& r) -> std::string {
          std::string e = inner(r);
          return e.empty() ? e : where + ": " + e;
        };
      }
      return true;
    });
  });
}

bool SceneBuilder::resolve() {
  // After a failed read no fixup runs, and the read's message is kept.
  if (!error_.empty()) return false;
  // Resolving may load templates, which read files of their own.
  std::vector<std::function<std::string(RefResolver&)>> fixups;
  // The swap also empties the context's list, so a second call runs only the fixups queued since.
  // After a failure the remaining ones are dropped unrun.
  fixups.swap(ctx_.fixups);
  for (auto& f : fixups) {
    std::string err = f(*this);
    if (!err.empty()) {
      error_ = label_ + ": " + err;
      return false;
    }
  }
  return true;
}

void SceneBuilder::commit() {
  // Set for templates too, or the destructor would remove the objects that the Prefab now holds.
  // Their roots stay inactive, and rootActive() still tells which flag the file asked for.
  committed_ = true;
  if (forTemplate_) return;
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->alive()) roots_[i]->setActive(rootActive_[i]);
}

void SceneBuilder::discard() {
  // Fixups can hold pointers to fields of the components about to be destroyed, so they go first.
  ctx_.fixups.clear();
  for (GameObject* r : roots_)
    if (r->alive()) rt_.destroy(r);
  roots_.clear();
  rootActive_.clear();
  rootsByName_.clear();
  // Nothing is left to remove, so the destructor need not call this again. error_ is not cleared
  // and can still be read afterwards.
  committed_ = true;
}

// For "room2/spawn" the roots named "room2" are looked up and each is asked for "spawn"; a path
// without a slash gives the root itself.
GameObject* SceneBuilder::findObject(const std::string& path) {
  const size_t slash = path.find('/');
  auto named = rootsByName_.find(path.substr(0, slash));
  if (named == rootsByName_.end()) return nullptr;
  // Roots may share a name. They are tried in the order they were read, and one that lacks the
  // rest of the path does not end the search.
  for (GameObject* r : named->second) {
    if (!r->alive()) continue;
    if (slash == std::string::npos) return r;
    if (GameObject* g = r->findPath(std::string_view(path).substr(slash + 1))) return g;
  }
  return nullptr;
}

Prefab* SceneBuilder::findTemplate(const std::string& name) { return Prefab::load(name); }

namespace {
// The names from the top down to an object, joined into its path only for a message.
std::string joinedPath(const std::vector<std::string_view>& trail) {
  std::string path;
  for (std::string_view n : trail) {
    if (!path.empty()) path += '/';
    path += n;
  }
  return path;
}

// Looks for names that do not resolve and for excess depth. Values of the wrong kind are passed
// over here and reported by the actual read. trail holds views into the document, so walking costs
// no string building until an error needs a path.
template <class V>
std::string precheckList(const V& objects, const std::string& label, std::vector<std::string_view>& trail,
                         int depth) {
  if (!objects.isArray()) return {};
  // depth is that of the items in this list, one more than their parent's, hence > where
  // readObject, which tests the parent's depth, has >=. Both refuse a first item at depth 201.
  if (depth > kMaxObjectDepth && !objects.empty())
    return str(label, ": object ", quotedPath(joinedPath(trail)), ": objects nested deeper than ", kMaxObjectDepth,
               " levels");
  for (size_t i = 0; i < objects.size(); ++i) {
    const V e = objects[i];
    if (!e.isObject()) continue;
    const V nameIt = e.find("name");
    trail.push_back(nameIt && nameIt.isString() ? nameIt.str() : std::string_view("GameObject"));
    // An entry with a template skips the component type check, because its components name ones
    // that the copy should already have.
    if (const V t = e.find("template"); t && t.isString()) {
      const std::string_view tname = t.str();
      if (!Prefab::load(tname))
        return label + ": object " + quotedPath(joinedPath(trail)) + ": no template " + quoteText(tname);
    } else if (const V cs = e.find("components"); cs && cs.isArray()) {
      for (size_t k = 0; k < cs.size(); ++k) {
        const V c = cs[k];
        if (!c.isObject()) continue;
        const V type = c.find("type");
        if (!type || !type.isString()) continue;
        const std::string_view tname = type.str();
        if (!TypeRegistry::find(tname))
          return label + ": object " + quotedPath(joinedPath(trail)) + ": unknown component type " + quoteText(tname);
      }
    }
    if (const V ch = e.find("children")) {
      std::string err = precheckList(ch, label, trail, depth + 1);
      // The trail is left unpopped on an error, which does no harm: the message is already built
      // and the walk ends.
      if (!err.empty()) return err;
    }
    trail.pop_back();
  }
  return {};
}
}  // namespace

std::string SceneBuilder::precheck(const Json& objects, const std::string& label, const std::string& parentPath,
                                   int depth) {
  std::vector<std::string_view> trail;
  // The parent path goes in as a single element even when it contains slashes; joinedPath gives
  // the same text either way.
  if (!parentPath.empty()) trail.push_back(parentPath);
  return precheckList(JsonRef(objects), label, trail, depth);
}

std::string SceneBuilder::precheck(const JsonTree& doc, const std::string& label) {
  const JsonTree::Value root = doc.root();
  const JsonTree::Value objects = root.find("objects");
  if (!objects) return {};
  std::vector<std::string_view> trail;
  return precheckList(objects, label, trail, 1);
}

// ---- copies ----

namespace scene_detail {
namespace {

// Translates pointers from the original tree to its copy. A pointer that is not in the maps, null
// included, comes back unchanged, which is how references to objects outside the tree stay as they
// are.
struct TreeMap : CloneMap {
  std::unordered_map<GameObject*, GameObject*> objects;
  std::unordered_map<Component*, Component*> components;
  GameObject* map(GameObject* g) const override {
    auto it = objects.find(g);
    return it == objects.end() ? g : it->second;
  }
  Component* map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// Copies objects, their flags and local transforms, but no components; cloneTree adds those from
// pairs. Each object enters pairs before its children, so the root's pair comes first.
GameObject* copyObjects(Runtime& rt, GameObject& src, GameObject* parent, bool isRoot, const CloneOptions& o,
                        std::vector<std::pair<GameObject*, GameObject*>>& pairs, TreeMap& m) {
  GameObject* dst = rt.createObject(src.name, parent);
  if (isRoot) {
    // With the root inactive, the objects below can carry their own flags from the start without
    // waking.
    dst->setActive(false);
    if (!parent) dst->setSceneHandle(o.sceneHandle);
  } else {
    dst->setActive(src.activeSelf());
  }
  // Applies to every object of the tree and replaces the handle set above, so a template built
  // from another template stays outside the scenes as a whole.
  if (o.asTemplate) {
    dst->setTemplate(true);
    dst->setSceneHandle(kKeptHandle);
  }
  dst->tag = src.tag;
  dst->setLayer(src.layer());
  Transform& t = dst->transform();
  t.setLocalPosition(src.transform().localPosition());
  t.setLocalRotation(src.transform().localRotation());
  t.setLocalScale(src.transform().localScale());
  pairs.emplace_back(&src, dst);
  m.objects[&src] = dst;
  // Indexing: the list is only read, but stay safe against growth.
  for (size_t i = 0; i < src.children().size(); ++i) {
    GameObject* c = src.children()[i];
    // Objects already on their way out are left out together with everything below them.
    if (c->alive() && !c->isBeingDestroyed()) copyObjects(rt, *c, dst, false, o, pairs, m);
  }
  return dst;
}

}  // namespace

// Works in passes: objects, world placement, components, fields, then the root's active flag. The
// order matters, since each pass relies on the ones before it.
GameObject* cloneTree(Runtime& rt, GameObject& original, const CloneOptions& o) {
  TreeMap m;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  GameObject* root = copyObjects(rt, original, o.parent, true, o, pairs, m);
  // World values replace the local ones just copied. Without them the root keeps the original's
  // local position and rotation; its scale is the original's local scale in both cases.
  if (o.position) root->transform().setPosition(*o.position);
  if (o.rotation) root->transform().setRotation(*o.rotation);
  // Components first, so that references between them can be mapped.
  std::vector<std::pair<Component*, Component*>> comps;
  for (auto& [src, dst] : pairs) {
    for (size_t i = 0; i < src->components().size(); ++i) {
      Component* c = src->components()[i].get();
      // A type without a create function cannot be made here, so the copy goes without that
      // component.
      if (!c->alive() || !c->type().create) continue;
      Component* copy = dst->addComponent(c->type());
      if (!copy) continue;
      copy->setEnabled(c->enabled());
      m.components[c] = copy;
      comps.emplace_back(c, copy);
    }
  }
  // Runs only after every component exists. If component A refers to B and B comes later in the
  // tree, a single pass would not find B in the map, and A's copy would keep pointing at the
  // original B. Fields without a copy function keep the value their new component started with.
  for (auto& [src, copy] : comps)
    for (const FieldInfo& f : src->type().fields)
      if (f.copy) f.copy(*copy, *src, m);
  // The last step, so that the root is not switched on before its fields are set. With
  // holdInactive the caller does it, as readObject and commit do.
  if (!o.holdInactive) root->setActive(o.rootActive);
  return root;
}

}  // namespace scene_detail

}  // namespace eng
