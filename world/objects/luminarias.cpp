/*
 * Breaks a decoration in a single pass, reached either through a filtered trigger contact or by
 * calling destroiluminaria directly. Only the contact path rumbles, and it obeys destroiComSoco,
 * which the direct path ignores. Once noloop is up the rest runs straight through, and a missing
 * piece is skipped without stopping the steps after it. The random choices go through two
 * replaceable functions, so the order of the draws matters to whoever replaces them.
 */
#include "world/objects/luminarias.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/platform/random.h"
#include "engine/render/sprite_renderer.h"

namespace {
constexpr int kPlayerAttackLayer = 9;
constexpr int kLampBreakerLayer = 20;
constexpr int kBrokenLayer = 12;
constexpr const char* kGrabHitbox = "pegaNoBalao";
constexpr float kEffectLife = 1.04f;
constexpr float kDebrisLife = 4.0f;
constexpr float kDebrisSpread = 0.2f;  // sideways, either way
constexpr float kDropLife = 4.0f;
constexpr int kDrawBound = 100;      // the drop draw in [0, 100)
constexpr int kDropAtMost = 10;      // a draw of 10 or less drops (11 in 100)
constexpr size_t kDropKinds = 6;     // only the first six templates count
constexpr float kSelfLife = 1.0f;
// The enemy-hit rumble: motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.05f;
constexpr float kRumbleFrequency = 180.0f;
constexpr float kRumbleTime = 0.2f;
}  // namespace

ENG_REFLECT(luminarias) {
  using L = luminarias;
  r.field("destroiComSoco", &L::destroiComSoco);
  r.field("noloop", &L::noloop);
  r.field("dropFull", &L::dropFull);
  r.field("dropDestroi", &L::dropDestroi);
  r.field("itemDrop", &L::itemDrop);
  r.field("destroiFX", &L::destroiFX);
  r.field("effectDamage", &L::effectDamage);
  r.field("novaImagem", &L::novaImagem);
  r.field("AnimationName", &L::AnimationName);
  r.field("objAnimation", &L::objAnimation);
  r.field("colisao", &L::colisao);
  r.field("destroialgo", &L::destroialgo);
  r.field("sFX", &L::sFX);
  r.field("som", &L::som);
  r.method("destroiluminaria", &L::destroiluminaria);
}

// Both sources need a default here, since calling an empty std::function throws.
luminarias::luminarias()
    : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }),
      randomFloat([](float lo, float hi) { return eng::Random::range(lo, hi); }) {}

void luminarias::awake() {
  objAnimation = gameObject().getComponent<eng::Animator>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

void luminarias::onTriggerEnter2D(eng::Collider2D& other) {
  const eng::GameObject& o = other.gameObject();
  const int layer = o.layer();
  if (layer != kPlayerAttackLayer && layer != kLampBreakerLayer) return;
  // noloop is tested here as well as in destroiluminaria, because otherwise a blow on a lamp
  // already broken would still rumble.
  if (o.name == kGrabHitbox || !destroiComSoco || noloop) return;
  destroiluminaria();
  eng::logDebug("colidiu com luminaria");
  if (::_GameController* gc = ::_GameController::instance.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
}

// Breaks once: a second call (another box on the same frame, boss 1 again) would repeat
// the debris, the drop roll and the sound.
void luminarias::destroiluminaria() {
  if (noloop) return;
  if (!AnimationName.empty()) {
    if (objAnimation) objAnimation->play(AnimationName);
    else warn("its animator (objAnimation); the state '" + AnimationName + "' is not played");
  }
  // Raised before anything is destroyed or spawned, so a call that comes back in during the steps
  // below returns at the top.
  noloop = true;
  if (destroiFX) eng::destroy(destroiFX.get());

  if (auto* sprite = gameObject().getComponent<eng::render::SpriteRenderer>()) sprite->sprite = novaImagem;
  gameObject().setLayer(kBrokenLayer);

  const eng::Vec3 at = transform().position();
  if (effectDamage) {
    if (eng::GameObject* fx = eng::instantiate(effectDamage, at, transform().rotation())) eng::destroy(fx, kEffectLife);
  }

  bool gap = false;
  for (const auto& debris : dropDestroi) {
    if (!debris) {
      gap = true;
      continue;
    }
    const float dx = randomFloat(-kDebrisSpread, kDebrisSpread);
    if (eng::GameObject* d = eng::instantiate(debris, {at.x + dx, at.y, at.z}, eng::Quat::identity()))
      eng::destroy(d, kDebrisLife);
  }
  // Reported once after the loop, however many entries are empty.
  if (gap) warn("an empty entry of dropDestroi; that piece is skipped");

  // Drawn even when dropFull makes the result irrelevant, so a replaced randomRange sees this call
  // first and the template pick second. A draw of 10 drops an item, 11 does not.
  const int draw = randomRange(0, kDrawBound);
  if (dropFull || draw <= kDropAtMost) {
    // The draw picks among the templates present (at most the first six).
    std::vector<const eng::Ref<eng::Prefab>*> present;
    // Gaps are squeezed out before the pick, so each template present has the same chance. With
    // eight entries and slot 2 empty, present holds slots 0, 1, 3, 4 and 5; the pick is then 0 to
    // 4, and a 2 gives slot 3.
    for (size_t i = 0; i < std::min(kDropKinds, itemDrop.size()); ++i)
      if (itemDrop[i]) present.push_back(&itemDrop[i]);
    if (present.size() < kDropKinds) warn("fewer than six item drops (itemDrop); the draw picks among those present");
    if (!present.empty()) {
      const int k = randomRange(0, static_cast<int>(present.size()));
      if (eng::GameObject* item = eng::instantiate(*present[static_cast<size_t>(k)], at, eng::Quat::identity()))
        eng::destroy(item, kDropLife);
    }
  }

  if (eng::GameObject* root = gameObject().root()) root->setLayer(kBrokenLayer);
  // The delay keeps the object alive for the steps below and leaves the broken sprite on view for
  // a second.
  eng::destroy(&gameObject(), kSelfLife);

  if (!som.empty()) {
    if (sFX) ::AudioController::playEffect(sFX.get(), som);
    else warn("its sound source (sFX); the breaking is silent");
  }
  if (colisao) eng::destroy(colisao.get());
  if (destroialgo) eng::destroy(destroialgo.get());
}

void luminarias::warn(const std::string& what) const {
  // The key joins the object's serial and the text, so two different gaps on one lamp are both
  // reported.
  eng::warnOnce(eng::str("luminarias:", gameObject().serial(), ":", what),
                eng::str("luminarias on '", gameObject().name, "': ", what));
}
