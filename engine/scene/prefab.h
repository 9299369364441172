#pragma once
// Templates: object trees read from assets/templates/<path>.json, instantiated by
// copying.
//
//   Prefab* bullet = Prefab::load("bullet");                 // shared for the whole run
//   GameObject* b = instantiate(*bullet, pos, Quat::identity());   // "bullet(Clone)"
//   Bullet* c = instantiate<Bullet>(*bullet, pos, rot, parent);
//
// A template keeps its own objects, which never wake and are outside every scene and
// search: its components are real and mutable (an item template's fields keep their
// changes across scene loads, and the same path gives the same components, so they
// can be compared by identity). A copy takes the template's current reflected field
// values; references inside the template point at the copy's own objects, references
// outside it stay as they are. Everything else in a component starts from its
// type's defaults.
//
// Scene data names a template by its path ("drops/espada"); a Ref<Prefab> field reads
// such a name (or null).
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/reflect.h"
#include "engine/object/game_object.h"
#include "engine/res/resources.h"

namespace eng {

class Prefab : public Resource {
 public:
  ~Prefab() override;

  // The template at that path under assets/templates (".json" may be left out), or
  // none with a warning; a broken template file logs its error and gives none.
  static Prefab* load(std::string_view path);
  // The names of the templates shipped in a folder under assets/templates ("drops"
  // gives "espada", ...), sorted; none for a folder that is absent or whose path is
  // refused. For names from outside data: look them up here, never join them into a path.
  static std::vector<std::string> namesIn(std::string_view folder);
  static std::unique_ptr<Prefab> loadResource(std::string_view path, std::string& error);

  // The template's root object's name: copies are named "<name>(Clone)".
  const std::string& name() const;
  // The template's own objects (dormant). None once the runtime that held them is gone.
  GameObject* root() const { return root_.get(); }
  // Whether copies start active.
  bool rootActive() const { return rootActive_; }
  // A component of the template's root.
  template <class T>
  T* get() const {
    GameObject* r = root();
    return r ? r->getComponent<T>() : nullptr;
  }

 private:
  friend class SceneBuilder;
  Ref<GameObject> root_;
  bool rootActive_ = true;
  std::string name_;
};

// Copies of a template or of a live object. Creation, awake and enable of every
// copied component run inside the call (at the end of an enclosing build scope when
// there is one); start runs before the copy's first frame step. The copy belongs to
// the active scene, or to its parent's scene. Position and rotation are in world space.
GameObject* instantiate(const Prefab& original, GameObject* parent = nullptr);
GameObject* instantiate(const Prefab& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* instantiate(GameObject& original, GameObject* parent = nullptr);
GameObject* instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
// Through a handle: none (with a warning) when it is none.
GameObject* instantiate(const Ref<Prefab>& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

// The copy's component of type T (on its root), or none.
template <class T, class Original, class... A>
T* instantiate(Original&& original, A&&... args) {
  GameObject* go = instantiate(std::forward<Original>(original), std::forward<A>(args)...);
  return go ? go->getComponent<T>() : nullptr;
}

// A template reference in scene data: its path, or null.
template <>
struct FieldCodec<Ref<Prefab>, void> {
  static std::string read(const Json& j, Ref<Prefab>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return {};
    }
    if (!j.is_string()) return "expected a template name or null, found " + jsonKindName(j);
    std::string name = j.get<std::string>();
    Ref<Prefab>* field = &v;
    ctx.fixups.push_back([field, name](RefResolver& r) -> std::string {
      Prefab* p = r.findTemplate(name);
      if (!p) return "no template '" + name + "'";
      *field = p;
      return {};
    });
    return {};
  }
  static Json write(const Ref<Prefab>& v) {
    if (!v) return nullptr;
    return v->resourcePath();
  }
};

}  // namespace eng
