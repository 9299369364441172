#pragma once
// What both enemy damage receivers share: short-lived copies of their effect, popup and
// sound templates, the popups' world text, whole-number texts and the tints.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

namespace enemyFx {

// A copy of `what` at `at` with `rotation`, removed `life` seconds later (kept with a
// negative life); none when the template is missing (said once per owner and field).
eng::GameObject* spawn(const eng::Ref<eng::Prefab>& what, eng::Vec3 at, eng::Quat rotation, float life,
                       const eng::GameObject& owner, std::string_view field);

// A popup: a copy that shows `text` on the world text on or below its root.
void popup(const eng::Ref<eng::Prefab>& what, eng::Vec3 at, eng::Quat rotation, float life,
           const std::string& text, const eng::GameObject& owner, std::string_view field);

// The one-shot sound: a copy of `somobj` at `at` with an audio source of its own that
// plays `clip` at the effect volume; removed 1 s later.
void soundObject(const eng::Ref<eng::Prefab>& somobj, eng::Vec3 at, const std::string& clip,
                 const eng::GameObject& owner);

// A number as a whole number ("16", "-3").
std::string wholeNumber(double value);

// Tints the sprite with colours[index]; nothing without a sprite, a missing entry is
// said once.
void tint(const eng::Ref<eng::render::SpriteRenderer>& sprite, const std::vector<eng::Color>& colours, int index,
          const eng::GameObject& owner);

// life / maximum, or, for a maximum that is no positive number, 1 while alive and 0
// once dead (said once).
float lifeShare(float life, float maximum, const eng::GameObject& owner);

}  // namespace enemyFx
