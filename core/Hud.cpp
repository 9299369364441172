/*
 * Draws the player's life and heart containers from the game controller's HpMin and HpMax, read
 * anew on each call. updatelifebar first makes the given hearts visible and full, then hides or
 * halves what the life does not cover, so no earlier drawing carries over. slotcheck switches
 * containers on and never off, and pisca blinks one heart without touching its sprite.
 */
#include "core/Hud.h"

#include "core/_GameController.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kFullLife = 20;  // ten full hearts
constexpr int kFewestContainers = 6;
constexpr const char* kPlayScene = "game";
// Four blinks of 0.2 s off and 0.4 s on take 2.4 s in all.
constexpr int kBlinks = 4;
constexpr double kBlinkOff = 0.2;
constexpr double kBlinkOn = 0.4;

}  // namespace

ENG_REFLECT(Hud) {
  r.field("hpBar", &Hud::hpBar);
  r.field("half", &Hud::half);
  r.field("full", &Hud::full);
  r.field("heaths", &Hud::heaths);
  r.field("pervida", &Hud::pervida);
  r.method("updatelifebar", &Hud::updatelifebar);
  r.method("slotcheck", &Hud::slotcheck);
  r.method("updatempbar", &Hud::updatempbar);
  r.method("pisca", &Hud::pisca);
}

// The scene's name is taken as early as the bar exists, for the same reason.
void Hud::awake() { sceneName = eng::SceneManager::get().activeSceneName(); }

void Hud::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  updatelifebar();
}

::_GameController* Hud::controller() {
  if (!_GameController) _GameController = eng::rt().findObjectOfType<::_GameController>();
  return _GameController.get();
}

void Hud::updatelifebar() {
  for (auto& heart : hpBar) {
    if (!heart) continue;
    heart->setEnabled(true);
    heart->sprite = full;
  }
  if (!controller()) {
    eng::warnOnce("Hud.gc", "Hud: no game controller; the hearts show full");
    return;
  }
  const int life = _GameController->HpMin;
  // From 20 up the reset above is already the right picture. Below that, life 7 gives drawn = 4:
  // the hearts from index 4 on go off and heart 3 gets the half sprite.
  if (life >= kFullLife) return;
  // Hearts from ceil(life / 2) on are not drawn; an odd life halves the last one.
  const int drawn = life <= 0 ? 0 : (life + 1) / 2;
  for (size_t i = static_cast<size_t>(drawn); i < hpBar.size(); ++i)
    if (hpBar[i]) hpBar[i]->setEnabled(false);
  if (life > 0 && life % 2 == 1) {
    size_t halfHeart = static_cast<size_t>(life / 2);
    if (halfHeart < hpBar.size() && hpBar[halfHeart]) hpBar[halfHeart]->sprite = half;
  }
}

void Hud::slotcheck() {
  if (sceneName != kPlayScene || !controller()) return;
  const int most = _GameController->HpMax;
  // Takes even maxima from 6 to 20 and ignores the rest; 8 shows containers 2 and 3.
  if (most < kFewestContainers || most > kFullLife || most % 2 != 0) return;
  // The first two containers are always shown by the scene.
  for (int i = 2; i <= most / 2 - 1; ++i) {
    if (static_cast<size_t>(i) >= heaths.size()) {
      eng::warnOnce("Hud.heaths", eng::str("Hud: no heart container ", i, " (", heaths.size(), " given)"));
      return;
    }
    if (heaths[static_cast<size_t>(i)]) heaths[static_cast<size_t>(i)]->setActive(true);
  }
}

eng::Routine Hud::pisca() {
  const int most = controller() ? _GameController->HpMax : 0;
  // HpMax 8 gives index 3, the fourth heart; a maximum below 2 has no such heart and ends the
  // routine.
  const int k = (most - 2) / 2;  // the newest heart
  if (most < 2 || static_cast<size_t>(k) >= hpBar.size() || !hpBar[static_cast<size_t>(k)]) co_return;
  eng::logDebug("recebi ", k);
  // Held as a Ref over the waits, so a heart removed meanwhile is skipped.
  eng::Ref<eng::ui::Image> heart = hpBar[static_cast<size_t>(k)];
  for (int i = 0; i < kBlinks; ++i) {
    if (heart) heart->setEnabled(false);
    co_await eng::waitRealtime(kBlinkOff);
    if (heart) heart->setEnabled(true);
    co_await eng::waitRealtime(kBlinkOn);
  }
}
