/*
 * Prepares an enemy's colliders once, at start. collect flattens the object's hierarchy into
 * children, and one pass over that list sets the layer and looks for the damage collider. The
 * weapon is attached last, because it needs the collider found in that pass.
 */
#include "enemies/colisor_dmg.h"

namespace {
constexpr int kArmatureLayer = 12;
constexpr const char* kColliderName = "colisor";
}  // namespace

ENG_REFLECT(colisor_dmg) {
  r.field("colisordmg", &colisor_dmg::colisordmg);
  r.field("colisorarma", &colisor_dmg::colisorarma);
}

void colisor_dmg::collect(eng::GameObject& go) {
  // A parent is added before its children, so when several share the collider's name, the first in
  // this depth-first order wins.
  children.push_back(&go.transform());
  for (eng::GameObject* c : go.children()) collect(*c);
}

void colisor_dmg::start() {
  armature = gameObject().getComponent<eng::Armature>();
  children.clear();
  collect(gameObject());
  for (const eng::Ref<eng::Transform>& t : children) {
    t->gameObject().setLayer(kArmatureLayer);
    // A colisordmg set in the scene data is kept, and the search by name only fills an empty one.
    if (!colisordmg && t->gameObject().name == kColliderName) colisordmg = &t->gameObject();
  }
  if (!colisorarma) return;
  if (!colisordmg) {
    eng::logWarning("armature enemy '", gameObject().name, "': no child \"", kColliderName,
                    "\"; its weapon collider stays where it is");
    return;
  }
  // The list was gathered before this move, so a weapon brought in from outside the hierarchy
  // keeps its own layer.
  colisorarma->setParent(colisordmg.get());
}
