#pragma once
// Reading scene data: objects with name, tag, layer, active flag, transform,
// components (field values by their reflected names) and children, or copies of
// templates. The form, for scene files ({"objects": [entry, ...]}) and template files
// (one entry):
//
//   {"name": "door", "tag": "porta", "layer": 10, "active": true,
//    "transform": {"position": [1, 2, -1.1], "rotation": [0, 0, 90], "scale": [1, 1, 1]},
//    "components": [{"type": "Door", "enabled": true, "fields": {"destino": "room2/spawn"}}],
//    "children": [ ... ]}
//   {"template": "drops/espada", "name": "sword", "transform": {...},
//    "components": [{"type": "item", "fields": {"quantidade": 2}}]}   // fields set on the copy
//
// Positions and rotations (Euler degrees) are local to the parent. References to
// objects and components are paths of names from a root of the same file
// ("room2/spawn"); template references are template paths.
//
// Nothing wakes while a file is read: objects are built inactive, every field is set
// and every reference resolved, and only then do they all wake together (awake and
// enable for every object before any start). Any error (an unknown component type or
// field, a value of the wrong kind, a dangling reference, an unknown template) stops
// the read with a message naming the file, the object and the field, and everything
// read so far is removed unwoken. Numbers outside a field's range are such errors, and
// so are objects nested deeper than kMaxObjectDepth (a root is at depth 1).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/object/game_object.h"
#include "engine/scene/prefab.h"

namespace eng {

class JsonTree;
class Runtime;

constexpr int kMaxObjectDepth = 200;

class SceneBuilder : public RefResolver {
 public:
  // label names the file in messages; roots get sceneHandle. A template builder's
  // objects are template objects and stay inactive.
  SceneBuilder(Runtime& rt, std::string label, int sceneHandle, bool forTemplate = false);
  ~SceneBuilder() override;
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // {"objects": [...]}; false on error (see error()).
  bool readScene(const Json& doc);
  bool readScene(const JsonTree& doc);
  // One object entry as a root; defaultName when the entry has no name.
  GameObject* readRoot(const Json& entry, const std::string& defaultName = "GameObject");
  GameObject* readRoot(const JsonTree& entry, const std::string& defaultName = "GameObject");
  // Resolves every reference read so far.
  bool resolve();
  // Gives each root the active flag its data asked for; wrap in a Runtime::BuildScope
  // so they wake together.
  void commit();
  // Removes everything built (at the runtime's next removals; nothing has woken).
  void discard();

  const std::string& error() const { return error_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  bool rootActive(size_t i) const { return rootActive_[i]; }

  GameObject* findObject(const std::string& path) override;
  Prefab* findTemplate(const std::string& name) override;

  // The first error in a list of object entries that can be found without building:
  // unknown component types, and templates that do not load. Loads those templates.
  static std::string precheck(const Json& objects, const std::string& label, const std::string& parentPath = {},
                              int depth = 1);
  // The same for the list "objects" of a scene document (nothing when it has none).
  static std::string precheck(const JsonTree& doc, const std::string& label);

 private:
  // V: a Json value or a JsonTree value, seen the same way.
  template <class V>
  bool readSceneFrom(const V& doc);
  template <class V>
  GameObject* readObject(const V& e, GameObject* parent, const std::string& parentPath,
                         const std::string& defaultName, int depth = 1);
  template <class V>
  bool readComponents(const V& list, GameObject& go, const std::string& path, bool onCopy);
  bool fail(const std::string& objectPath, const std::string& what);

  Runtime& rt_;
  std::string label_;
  int sceneHandle_;
  bool forTemplate_;
  LoadContext ctx_;
  std::vector<GameObject*> roots_;
  std::vector<bool> rootActive_;
  // Roots by name, in the order they were read: paths start with a root's name.
  std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
  std::string error_;
  bool committed_ = false;
};

namespace scene_detail {
struct CloneOptions {
  GameObject* parent = nullptr;
  bool asTemplate = false;
  int sceneHandle = 0;  // for a copy without a parent
  bool rootActive = true;
  bool holdInactive = false;  // leave the root inactive for the caller to switch on
  const Vec3* position = nullptr;  // world; else the original's local values
  const Quat* rotation = nullptr;
};
// Copies an object tree (see instantiate); the caller holds the build scope.
GameObject* cloneTree(Runtime& rt, GameObject& original, const CloneOptions& o);
}  // namespace scene_detail

}  // namespace eng
