/*
 * Turns contacts on a button into animator triggers for a lift. An entry presses and an exit
 * releases, after which colisao() switches the button's collider off and on again. releasing_ is
 * true only while that routine holds the collider off, which lets onDisable() finish the job if
 * the routine is cut short.
 */
#include "world/lifts/caixaElevador.h"

#include "engine/physics/physics.h"
#include "platform/AchievementController.h"

namespace {
constexpr double kReleaseSeconds = 0.001;  // in practice the next frame
constexpr const char* kPlayerTag = "Player";
constexpr const char* kBoxTag = "box";

bool presses(const eng::GameObject& go) { return go.compareTag(kPlayerTag) || go.compareTag(kBoxTag); }
}  // namespace

ENG_REFLECT(caixaElevador) {
  r.field("buttonAnimation", &caixaElevador::buttonAnimation);
  r.field("Elevador", &caixaElevador::Elevador);
  r.method("colisao", &caixaElevador::colisao);
}

void caixaElevador::onTriggerEnter2D(eng::Collider2D& other) {
  if (!presses(other.gameObject())) return;
  // A second body on a pressed button does not send the lift again. Without a buttonAnimation
  // there is no pressed state to read, so each entry drives the lift.
  if (!buttonAnimation || !buttonAnimation->isCurrentState("button_down")) {
    if (buttonAnimation) buttonAnimation->play("button_down");
    if (Elevador) {
      Elevador->setTrigger("up");
      // Drops a "down" still pending from an earlier release, so that only the latest request
      // stands.
      Elevador->resetTrigger("down");
    }
  }
  if (other.gameObject().compareTag(kBoxTag)) AchievementController::call(&AchievementController::ativaplataformacombarriu);
}

void caixaElevador::onTriggerExit2D(eng::Collider2D& other) {
  if (!presses(other.gameObject())) return;
  if (buttonAnimation) buttonAnimation->play("button_up");
  if (Elevador) {
    Elevador->setTrigger("down");
    Elevador->resetTrigger("up");
  }
  if (gameObject().activeInHierarchy()) startRoutine("colisao");
}

eng::Routine caixaElevador::colisao() {
  eng::Collider2D* own = gameObject().getComponent<eng::Collider2D>();
  if (!own) co_return;
  own->setEnabled(false);
  releasing_ = true;
  co_await eng::wait(kReleaseSeconds);
  releasing_ = false;
  own->setEnabled(true);
}

// Switched off in that frame, the button would come back with its collider off for good.
void caixaElevador::onDisable() {
  // Undoes only what colisao() did: a collider switched off for another reason stays off.
  if (!releasing_) return;
  releasing_ = false;
  if (eng::Collider2D* own = gameObject().getComponent<eng::Collider2D>()) own->setEnabled(true);
}
