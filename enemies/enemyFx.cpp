/*
 * Makes the short-lived objects enemies show when hit, and works out the numbers and colours that
 * go with them. spawn is the base: popup and soundObject build on it and stop quietly when it
 * returns null, since it has already warned. The remaining functions keep no state and turn odd
 * input into a usable result.
 */
#include "enemies/enemyFx.h"

#include <cmath>
#include <cstdio>

#include "core/AudioController.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "player/pickups.h"

namespace enemyFx {
namespace {
constexpr float kSoundLife = 1.0f;
}  // namespace

eng::GameObject* spawn(const eng::Ref<eng::Prefab>& what, eng::Vec3 at, eng::Quat rotation, float life,
                       const eng::GameObject& owner, std::string_view field) {
  if (!what) {
    eng::warnOnce(eng::str("enemy:template:", owner.serial(), ":", field),
                  eng::str("enemy '", owner.name, "': no ", field, " template; it is skipped"));
    return nullptr;
  }
  eng::GameObject* go = eng::instantiate(what, at, rotation);
  // A life of 0 still schedules removal, and only a negative one keeps the copy. The caller gets
  // the pointer either way and may go on setting it up.
  if (go && life >= 0) eng::destroy(go, life);
  return go;
}

void popup(const eng::Ref<eng::Prefab>& what, eng::Vec3 at, eng::Quat rotation, float life,
           const std::string& text, const eng::GameObject& owner, std::string_view field) {
  eng::GameObject* go = spawn(what, at, rotation, life, owner, field);
  if (!go) return;
  if (auto* label = pickups::onOrBelow<eng::ui::Text>(*go)) label->text = text;
  else
    eng::warnOnce(eng::str("enemy:text:", field),
                  eng::str("enemy '", owner.name, "': the ", field, " template has no text; the popup shows nothing"));
}

void soundObject(const eng::Ref<eng::Prefab>& somobj, eng::Vec3 at, const std::string& clip,
                 const eng::GameObject& owner) {
  eng::GameObject* go = spawn(somobj, at, eng::Quat::identity(), kSoundLife, owner, "somobj");
  if (!go) return;
  // The source belongs to the copy and is removed with it after kSoundLife.
  auto* source = go->addComponent<eng::audio::AudioSource>();
  AudioController::playEffect(source, clip);
}

std::string wholeNumber(double value) {
  // NaN and infinities would print as words, so they become "0".
  if (!std::isfinite(value)) return "0";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f", value);
  // A small negative such as -0.4 rounds to "-0", which is shown as "0", while 15.6 gives "16".
  return std::string(buf) == "-0" ? "0" : buf;
}

void tint(const eng::Ref<eng::render::SpriteRenderer>& sprite, const std::vector<eng::Color>& colours, int index,
          const eng::GameObject& owner) {
  if (!sprite) return;
  if (const eng::Color* c = pickups::entryOf(colours, index, owner.name, "enemyColor")) sprite->color = *c;
}

float lifeShare(float life, float maximum, const eng::GameObject& owner) {
  // The share is not clamped: 30 of 120 gives 0.25, but 150 of 120 gives 1.25 and a negative life
  // gives a negative share. A NaN maximum fails this test and takes the fallback.
  if (maximum > 0) return life / maximum;
  eng::warnOnce(eng::str("enemy:MaximumLife:", owner.serial()),
                eng::str("enemy '", owner.name, "': MaximumLife ", maximum, " is no positive number"));
  return life > 0 ? 1.0f : 0.0f;
}

}  // namespace enemyFx
