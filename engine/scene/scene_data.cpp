#include "engine/scene/scene_data.h"

#include <unordered_map>

#include "engine/behaviour/reflect.h"
#include "engine/log/log.h"
#include "engine/time/runtime.h"

namespace eng {

namespace {
constexpr int kKeptHandle = -1;

// An object path for a message: its last part when long, the most telling one.
std::string quotedPath(const std::string& path) {
  constexpr size_t kShown = 80;
  if (path.size() <= kShown) return quoteText(path);
  size_t from = path.size() - kShown;
  while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
  return "'..." + excerpt(std::string_view(path).substr(from), kShown) + "'";
}

bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}
}  // namespace

SceneBuilder::SceneBuilder(Runtime& rt, std::string label, int sceneHandle, bool forTemplate)
    : rt_(rt), label_(std::move(label)), sceneHandle_(forTemplate ? kKeptHandle : sceneHandle),
      forTemplate_(forTemplate) {
  ctx_.resolver = this;
}

SceneBuilder::~SceneBuilder() {
  if (!committed_) discard();
}

bool SceneBuilder::fail(const std::string& objectPath, const std::string& what) {
  if (error_.empty()) {
    error_ = label_ + ": ";
    if (!objectPath.empty()) error_ += "object " + quotedPath(objectPath) + ": ";
    error_ += what;
  }
  return false;
}

bool SceneBuilder::readScene(const Json& doc) {
  if (!doc.is_object()) return fail({}, "expected an object with a list \"objects\", found " + jsonKindName(doc));
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") return fail({}, "unknown member " + quoteText(it.key()));
  auto objects = doc.find("objects");
  if (objects == doc.end()) return true;  // an empty scene
  if (!objects->is_array()) return fail({}, "\"objects\" must be a list, found " + jsonKindName(*objects));
  for (const Json& e : *objects)
    if (!readObject(e, nullptr, {}, "GameObject")) return false;
  return true;
}

GameObject* SceneBuilder::readRoot(const Json& entry, const std::string& defaultName) {
  return readObject(entry, nullptr, {}, defaultName);
}

GameObject* SceneBuilder::readObject(const Json& e, GameObject* parent, const std::string& parentPath,
                                     const std::string& defaultName, int depth) {
  auto childPath = [&](const std::string& n) { return parentPath.empty() ? n : parentPath + "/" + n; };
  if (!e.is_object()) {
    fail(childPath("?"), "an object entry must be a JSON object, found " + jsonKindName(e));
    return nullptr;
  }
  std::string name = defaultName;
  if (auto it = e.find("name"); it != e.end()) {
    if (!it->is_string()) {
      fail(childPath("?"), "\"name\" must be a string, found " + jsonKindName(*it));
      return nullptr;
    }
    name = it->get<std::string>();
  }
  std::string path = childPath(name);
  for (auto it = e.begin(); it != e.end(); ++it)
    if (!isOneOf(it.key(), {"name", "tag", "layer", "active", "transform", "components", "children", "template"})) {
      fail(path, "unknown member " + quoteText(it.key()));
      return nullptr;
    }
  std::optional<bool> active;
  if (auto it = e.find("active"); it != e.end()) {
    if (!it->is_boolean()) {
      fail(path, "\"active\" must be true or false, found " + jsonKindName(*it));
      return nullptr;
    }
    active = it->get<bool>();
  }

  GameObject* go = nullptr;
  bool wantActive = active.value_or(true);
  if (auto t = e.find("template"); t != e.end()) {
    if (!t->is_string()) {
      fail(path, "\"template\" must be a template name, found " + jsonKindName(*t));
      return nullptr;
    }
    const std::string tname = t->get<std::string>();
    Prefab* p = findTemplate(tname);
    if (!p) {
      fail(path, "no template " + quoteText(tname));
      return nullptr;
    }
    if (!p->root()) {
      fail(path, "template " + quoteText(tname) + " contains a copy of itself");
      return nullptr;
    }
    wantActive = active.value_or(p->rootActive());
    scene_detail::CloneOptions o;
    o.parent = parent;
    o.asTemplate = forTemplate_;
    o.sceneHandle = sceneHandle_;
    o.holdInactive = true;
    go = scene_detail::cloneTree(rt_, *p->root(), o);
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
    roots_.push_back(go);
    rootActive_.push_back(wantActive);
  } else {
    go->setActive(wantActive);
  }

  if (auto it = e.find("tag"); it != e.end()) {
    if (!it->is_string()) {
      fail(path, "\"tag\" must be a string, found " + jsonKindName(*it));
      return nullptr;
    }
    go->tag = it->get<std::string>();
  }
  if (auto it = e.find("layer"); it != e.end()) {
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31) {
      fail(path, "\"layer\" must be an integer from 0 to 31, found " +
                     (it->is_primitive() ? excerpt(it->dump()) : jsonKindName(*it)));
      return nullptr;
    }
    go->setLayer(it->get<int>());
  }
  if (auto it = e.find("transform"); it != e.end()) {
    if (!it->is_object()) {
      fail(path, "\"transform\" must be an object, found " + jsonKindName(*it));
      return nullptr;
    }
    Transform& tr = go->transform();
    for (auto m = it->begin(); m != it->end(); ++m) {
      Vec3 v;
      const std::string& key = m.key();
      if (!isOneOf(key, {"position", "rotation", "scale"})) {
        fail(path, "unknown member " + quoteText(key) + " of \"transform\"");
        return nullptr;
      }
      std::string err = FieldCodec<Vec3>::read(*m, v, ctx_);
      if (!err.empty()) {
        fail(path, "transform " + key + ": " + err);
        return nullptr;
      }
      if (key == "position") tr.setLocalPosition(v);
      else if (key == "rotation") tr.setLocalEulerAngles(v);
      else tr.setLocalScale(v);
    }
  }
  if (auto it = e.find("components"); it != e.end())
    if (!readComponents(*it, *go, path, e.contains("template"))) return nullptr;
  if (auto it = e.find("children"); it != e.end()) {
    if (!it->is_array()) {
      fail(path, "\"children\" must be a list, found " + jsonKindName(*it));
      return nullptr;
    }
    if (!it->empty() && depth >= kMaxObjectDepth) {
      fail(path, str("objects nested deeper than ", kMaxObjectDepth, " levels"));
      return nullptr;
    }
    for (const Json& c : *it)
      if (!readObject(c, go, path, "GameObject", depth + 1)) return nullptr;
  }
  return go;
}

bool SceneBuilder::readComponents(const Json& list, GameObject& go, const std::string& path, bool onCopy) {
  if (!list.is_array()) return fail(path, "\"components\" must be a list, found " + jsonKindName(list));
  for (const Json& ce : list) {
    if (!ce.is_object()) return fail(path, "a component entry must be an object, found " + jsonKindName(ce));
    for (auto it = ce.begin(); it != ce.end(); ++it)
      if (!isOneOf(it.key(), {"type", "enabled", "fields"}))
        return fail(path, "unknown member " + quoteText(it.key()) + " of a component entry");
    auto t = ce.find("type");
    if (t == ce.end() || !t->is_string()) return fail(path, "a component entry needs a \"type\" name");
    const std::string typeName = t->get<std::string>();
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
    if (auto en = ce.find("enabled"); en != ce.end()) {
      if (!en->is_boolean()) return fail(path, typeName + " \"enabled\" must be true or false");
      c->setEnabled(en->get<bool>());
    }
    auto fields = ce.find("fields");
    if (fields == ce.end()) continue;
    if (!fields->is_object()) return fail(path, typeName + " \"fields\" must be an object, found " + jsonKindName(*fields));
    for (auto f = fields->begin(); f != fields->end(); ++f) {
      const size_t before = ctx_.fixups.size();
      std::string err = readField(*c, f.key(), *f, ctx_);
      if (!err.empty()) return fail(path, err);
      // References resolve later; their errors must still name the object and field.
      if (ctx_.fixups.size() == before) continue;
      const std::string where = "object " + quotedPath(path) + ": field " + quoteText(f.key()) + " of " + typeName;
      for (size_t i = before; i < ctx_.fixups.size(); ++i) {
        auto inner = std::move(ctx_.fixups[i]);
        ctx_.fixups[i] = [inner = std::move(inner), where](RefResolver& r) -> std::string {
          std::string e = inner(r);
          return e.empty() ? e : where + ": " + e;
        };
      }
    }
  }
  return true;
}

bool SceneBuilder::resolve() {
  if (!error_.empty()) return false;
  // Resolving may load templates, which read files of their own.
  std::vector<std::function<std::string(RefResolver&)>> fixups;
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
  committed_ = true;
  if (forTemplate_) return;
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->alive()) roots_[i]->setActive(rootActive_[i]);
}

void SceneBuilder::discard() {
  ctx_.fixups.clear();
  for (GameObject* r : roots_)
    if (r->alive()) rt_.destroy(r);
  roots_.clear();
  rootActive_.clear();
  committed_ = true;
}

GameObject* SceneBuilder::findObject(const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (!r->alive() || r->name != first) continue;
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

std::string precheckList(const Json& objects, const std::string& label, std::vector<std::string_view>& trail,
                         int depth) {
  if (!objects.is_array()) return {};
  if (depth > kMaxObjectDepth && !objects.empty())
    return str(label, ": object ", quotedPath(joinedPath(trail)), ": objects nested deeper than ", kMaxObjectDepth,
               " levels");
  for (const Json& e : objects) {
    if (!e.is_object()) continue;
    auto nameIt = e.find("name");
    trail.push_back(nameIt != e.end() && nameIt->is_string() ? std::string_view(nameIt->get_ref<const std::string&>())
                                                             : std::string_view("GameObject"));
    if (auto t = e.find("template"); t != e.end() && t->is_string()) {
      const std::string& tname = t->get_ref<const std::string&>();
      if (!Prefab::load(tname))
        return label + ": object " + quotedPath(joinedPath(trail)) + ": no template " + quoteText(tname);
    } else if (auto cs = e.find("components"); cs != e.end() && cs->is_array()) {
      for (const Json& c : *cs) {
        if (!c.is_object()) continue;
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) continue;
        const std::string& tname = type->get_ref<const std::string&>();
        if (!TypeRegistry::find(tname))
          return label + ": object " + quotedPath(joinedPath(trail)) + ": unknown component type " + quoteText(tname);
      }
    }
    if (auto ch = e.find("children"); ch != e.end()) {
      std::string err = precheckList(*ch, label, trail, depth + 1);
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
  if (!parentPath.empty()) trail.push_back(parentPath);
  return precheckList(objects, label, trail, depth);
}

// ---- copies ----

namespace scene_detail {
namespace {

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

GameObject* copyObjects(Runtime& rt, GameObject& src, GameObject* parent, bool isRoot, const CloneOptions& o,
                        std::vector<std::pair<GameObject*, GameObject*>>& pairs, TreeMap& m) {
  GameObject* dst = rt.createObject(src.name, parent);
  if (isRoot) {
    dst->setActive(false);
    if (!parent) dst->setSceneHandle(o.sceneHandle);
  } else {
    dst->setActive(src.activeSelf());
  }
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
    if (c->alive() && !c->isBeingDestroyed()) copyObjects(rt, *c, dst, false, o, pairs, m);
  }
  return dst;
}

}  // namespace

GameObject* cloneTree(Runtime& rt, GameObject& original, const CloneOptions& o) {
  TreeMap m;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  GameObject* root = copyObjects(rt, original, o.parent, true, o, pairs, m);
  if (o.position) root->transform().setPosition(*o.position);
  if (o.rotation) root->transform().setRotation(*o.rotation);
  // Components first, so that references between them can be mapped.
  std::vector<std::pair<Component*, Component*>> comps;
  for (auto& [src, dst] : pairs) {
    for (size_t i = 0; i < src->components().size(); ++i) {
      Component* c = src->components()[i].get();
      if (!c->alive() || !c->type().create) continue;
      Component* copy = dst->addComponent(c->type());
      if (!copy) continue;
      copy->setEnabled(c->enabled());
      m.components[c] = copy;
      comps.emplace_back(c, copy);
    }
  }
  for (auto& [src, copy] : comps)
    for (const FieldInfo& f : src->type().fields)
      if (f.copy) f.copy(*copy, *src, m);
  if (!o.holdInactive) root->setActive(o.rootActive);
  return root;
}

}  // namespace scene_detail

}  // namespace eng
