#include "world/mechanics/plataformCai.h"

#include "player/PlayerController.h"

namespace {
constexpr float kStandMargin = 0.2f;  // the platform lies this far below the player at least
constexpr float kBeforeFall = 0.5f;
constexpr float kFallFor = 5.0f;
}  // namespace

ENG_REFLECT(plataformCai) {
  r.field("colisao", &plataformCai::colisao);
  r.method("cai", &plataformCai::cai);
}

void plataformCai::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) eng::logWarning("plataformCai on '", gameObject().name, "': no player controller");
}

void plataformCai::onCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.gameObject().compareTag("Player") || !PlayerController || !colisao || !colisao->enabled()) return;
  if (!PlayerController->ground) return;
  if (transform().position().y >= PlayerController->transform().position().y - kStandMargin) return;
  // Landing again on it while it falls must not start a second fall: that one would take
  // the fallen spot for home and add a second body.
  if (routineCount("cai") > 0) return;
  startRoutine("cai");
}

eng::Routine plataformCai::cai() {
  home_ = transform().position();
  co_await eng::wait(kBeforeFall);
  body_ = gameObject().addComponent<eng::Rigidbody2D>();
  co_await eng::wait(kFallFor);
  endFall();
}

void plataformCai::endFall() {
  if (body_) eng::destroy(body_.get());
  body_.reset();
  transform().setPosition(home_);
  transform().setEulerAngles({0, 0, 0});
}

// Its routine ends with its object: the fall must end with it, or the added body
// stays and the platform never comes back.
void plataformCai::onDisable() {
  if (routineCount("cai") == 0) return;
  stopRoutine("cai");
  endFall();
}
