/*
 * Turns template files into dormant object trees and makes live copies of them. loadResource
 * parses a file, has a SceneBuilder build its tree, and gives the root to a Prefab, which owns it
 * until its destructor runs. The instantiate overloads lead to copyOf, which clones a tree inside
 * a build scope. While a file is being read, its unfinished Prefab sits in a static map, so that a
 * nested load of the same path gets that object instead of starting another read.
 */
#include "engine/scene/prefab.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/res/json.h"
#include "engine/res/json_tree.h"
#include "engine/scene/scene_data.h"
#include "engine/time/runtime.h"

namespace eng {
namespace {

// Templates being read right now, so that a template may name itself (or one that
// names it back) without reading forever.
std::map<std::string, Prefab*, std::less<>>& loading() {
  static std::map<std::string, Prefab*, std::less<>> m;
  return m;
}

// Makes "bullet" and "bullet.json" one key, for loading() as well as for Resources. The size test
// is strict, so a bare ".json" stays as it is.
std::string normalized(std::string_view path) {
  std::string p(path);
  if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
  return p;
}

GameObject* copyOf(GameObject& src, bool rootActive, const std::string& name, GameObject* parent,
                   const Vec3* position, const Quat* rotation) {
  Runtime& rt = src.runtime();
  // The scope has to outlast the rename below: copied components wake when it ends at the
  // earliest, so their awake code already sees the "(Clone)" name.
  Runtime::BuildScope scope(rt);
  scene_detail::CloneOptions o;
  o.parent = parent;
  o.sceneHandle = rt.activeSceneHandle;
  o.rootActive = rootActive;
  o.position = position;
  o.rotation = rotation;
  GameObject* go = scene_detail::cloneTree(rt, src, o);
  go->name = name + "(Clone)";
  return go;
}

}  // namespace

Prefab::~Prefab() {
  // root_ is empty when the runtime has gone, and also when loading failed before it was set;
  // there is nothing to destroy then.
  if (GameObject* r = root_.get()) r->runtime().destroy(r);
}

const std::string& Prefab::name() const {
  GameObject* r = root_.get();
  return r ? r->name : name_;
}

Prefab* Prefab::load(std::string_view path) {
  std::string p = normalized(path);
  // A template still being read comes back unfinished, with root() null. That is enough for a
  // Ref<Prefab> field, which stores just the pointer, while readObject takes the null root as the
  // sign of a template that contains itself.
  if (auto it = loading().find(p); it != loading().end()) return it->second;
  return Resources::load<Prefab>(p);
}

std::vector<std::string> Prefab::namesIn(std::string_view folder) {
  std::vector<std::string> names;
  std::string why;
  if (!Resources::checkPath(folder, &why)) {
    logWarning("template folder '", excerpt(folder), "' refused: ", why);
    return names;
  }
  std::error_code ec;
  const std::filesystem::path dir = Resources::root() / "templates" / std::string(folder);
  // An absent folder sets ec, so the loop body does not run and the list stays empty.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() == ".json" && it->is_regular_file(ec)) names.push_back(file.stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<Prefab> Prefab::loadResource(std::string_view path, std::string& error) {
  const std::string key = normalized(path);
  auto file = Resources::locate(key, "templates", {".json"});
  if (!file) {
    error = "template '" + key + "' not found";
    return nullptr;
  }
  const std::string label = "templates/" + key + ".json";
  auto text = Resources::readFile(*file);
  if (!text) {
    error = label + ": cannot be read";
    return nullptr;
  }
  std::string unread;
  std::optional<JsonTree> tree = JsonTree::parse(std::move(*text), &unread);
  // Text the tree does not read: the Json reader says what is wrong with it.
  Parsed<Json> doc = tree ? Parsed<Json>::success(Json()) : parseJson(unread);
  if (!doc) {
    error = label + ": " + doc.error();
    return nullptr;
  }
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) {
    error = label + ": no runtime to hold the template";
    return nullptr;
  }
  auto prefab = std::make_unique<Prefab>();
  // Registered before the build, because readRoot and resolve can both load templates that lead
  // back to this key. It is erased on success and failure alike: after a failure the pointer would
  // dangle.
  loading()[key] = prefab.get();
  // Without a slash rfind gives npos, and npos + 1 is 0, so the whole key is the name;
  // "drops/espada" gives "espada".
  std::string defaultName = key.substr(key.rfind('/') + 1);
  bool ok;
  {
    SceneBuilder b(*rt, label, -1, true);
    GameObject* root = tree ? b.readRoot(*tree, defaultName) : b.readRoot(doc.value(), defaultName);
    ok = root && b.resolve();
    if (ok) {
      b.commit();
      prefab->root_ = root;
      // The builder leaves a template's root inactive, so the flag its file asked for is kept
      // apart and passed to each copy.
      prefab->rootActive_ = b.rootActive(0);
      prefab->name_ = root->name;
    } else {
      error = b.error();
      b.discard();
    }
  }
  loading().erase(key);
  if (!ok) return nullptr;
  return prefab;
}

GameObject* instantiate(const Prefab& original, GameObject* parent) {
  GameObject* r = original.root();
  if (!r) {
    logWarning("template '", original.resourcePath(), "' is gone; nothing instantiated");
    return nullptr;
  }
  return copyOf(*r, original.rootActive(), original.name(), parent, nullptr, nullptr);
}

GameObject* instantiate(const Prefab& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* r = original.root();
  if (!r) {
    logWarning("template '", original.resourcePath(), "' is gone; nothing instantiated");
    return nullptr;
  }
  return copyOf(*r, original.rootActive(), original.name(), parent, &position, &rotation);
}

GameObject* instantiate(GameObject& original, GameObject* parent) {
  // No position is passed, so the copy keeps the original's local values and stands relative to
  // the new parent.
  if (parent) return copyOf(original, original.activeSelf(), original.name, parent, nullptr, nullptr);
  // Without a parent the copy stands where the original stands.
  Vec3 p = original.transform().position();
  Quat q = original.transform().rotation();
  return copyOf(original, original.activeSelf(), original.name, nullptr, &p, &q);
}

GameObject* instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  return copyOf(original, original.activeSelf(), original.name, parent, &position, &rotation);
}

GameObject* instantiate(const Ref<Prefab>& original, Vec3 position, Quat rotation, GameObject* parent) {
  if (!original) {
    logWarning("instantiate: no template given");
    return nullptr;
  }
  return instantiate(*original, position, rotation, parent);
}

}  // namespace eng
