/*
 * Runs the destination panel and the timed pig ride that follows a choice. checkbutton() opens the
 * panel; then back() closes it, or a teleport method passes through choose(), which stores the
 * destination and starts porcorun(). The ride copies the static porco_teleport into station_,
 * remembers the pig's position, scale and speed, and gives them back through restorePig(). riding_
 * blocks further choices meanwhile, and tells handBack() whether a ride was cut short when the
 * controller goes off.
 */
#include "world/teleports/portal.h"

#include "core/_GameController.h"
#include "enemies/Bullet.h"
#include "player/PlayerController.h"
#include "world/planes/mapTransissao.h"
#include "world/teleports/porco_teleport.h"

namespace {
constexpr double kBackDelay = 0.1;
constexpr double kSetOff = 1.1;
constexpr double kFirstRun = 0.4;
constexpr double kSecondRun = 0.4;
constexpr double kThirdRun = 0.4;
constexpr double kFourthRun = 0.2;
constexpr double kLastRun = 3.0;
constexpr double kFadeIn = 2.0;
constexpr double kShown = 0.1;
constexpr double kFadeOut = 2.0;
constexpr double kArrive = 1.3;
constexpr double kJumpOut = 1.3;
constexpr float kFrontZ = -13.1f;
constexpr int kSlots = 4;

// A static member outlives the controller object, so clearing it is registered separately here.
eng::StaticReset g_resetStation([] { portal::porco_teleport.reset(); });
}  // namespace

eng::Ref<porco_teleport> portal::porco_teleport;

ENG_REFLECT(portal) {
  r.field("newPlayerPosition", &portal::newPlayerPosition);
  r.field("newPorcoPosition", &portal::newPorcoPosition);
  r.field("slot", &portal::slot);
  r.field("novoLado", &portal::novoLado);
  r.field("novaVelocidade", &portal::novaVelocidade);
  r.field("fade", &portal::fade);
  r.field("panel", &portal::panel);
  r.field("buttonselect", &portal::buttonselect);
  r.field("buttonselect2", &portal::buttonselect2);
  r.field("poeira", &portal::poeira);
  r.field("capinha", &portal::capinha);
  r.method("teleport0", &portal::teleport0);
  r.method("teleport1", &portal::teleport1);
  r.method("teleport2", &portal::teleport2);
  r.method("teleport3", &portal::teleport3);
  r.method("back", &portal::back);
  r.method("checkbutton", &portal::checkbutton);
  r.method("porcorun", &portal::porcorun);
  r.method("delay", &portal::delay);
}

void portal::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  mapTransissao = eng::rt().findObjectOfType<::mapTransissao>(true);
  if (!PlayerController) eng::logWarning("portal: no player controller in the scene; rides take nobody");
}

// ---------------------------------------------------------------- panel

void portal::checkbutton() {
  if (panel) panel->setActive(true);
  // Tried in this order, and a button counts only if select() succeeds as well, so a refused
  // selection falls through to the next candidate.
  for (eng::ui::Button* b : {buttonselect.get(), buttonselect2.get()})
    if (b && b->isInteractable() && b->select()) return;
  // Neither can be chosen (hidden, or the station's own): the panel's back button.
  if (panel) {
    for (eng::ui::Button* b : panel->getComponentsInChildren<eng::ui::Button>()) {
      // The button is recognised by the method its click calls, not by its name or place in the
      // panel.
      for (const eng::ui::UICall& call : b->onClick)
        if (call.method == "back" && b->isInteractable() && b->select()) return;
    }
  }
  eng::logWarning("portal: no button of the destination panel can be selected");
}

// The arguments are the index into both destination lists, the pig's x scale on arrival and its
// mover's speed there. Scale and speed share a sign, and teleport2() is the one that uses the
// positive pair.
void portal::teleport0() { choose(0, -1, -3); }
void portal::teleport1() { choose(1, -1, -3); }
void portal::teleport2() { choose(2, 1, 3); }
void portal::teleport3() { choose(3, -1, -3); }

void portal::choose(int s, float side, float speed) {
  if (riding_) return;
  const size_t i = static_cast<size_t>(s);
  // Both lists must reach the index: slot 3 needs at least four player points and four pig points.
  // A negative slot would become a huge index in the cast, but the s < 0 test refuses it first.
  if (s < 0 || s >= kSlots || i >= newPlayerPosition.size() || i >= newPorcoPosition.size()) {
    eng::logWarning("portal: destination ", s, " has no point (", newPlayerPosition.size(), " player and ",
                    newPorcoPosition.size(), " pig points); the ride is refused");
    return;
  }
  if (!porco_teleport) {
    eng::logWarning("portal: destination ", s, " chosen with no station in use; the ride is refused");
    return;
  }
  // Stored before the routine starts, because porcorun() reads these fields rather than taking
  // arguments.
  slot = s;
  novoLado = side;
  novaVelocidade = speed;
  startRoutine("porcorun");
}

void portal::back() {
  // Going back during a ride would return the game to GAMEPLAY while the player is still hidden.
  if (riding_) return;
  if (panel) panel->setActive(false);
  if (porco_teleport) porco_teleport->ativo = false;
  startRoutine("delay");
}

eng::Routine portal::delay() {
  co_await eng::wait(kBackDelay);
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
}

// ---------------------------------------------------------------- ride

::Bullet* portal::mover() const {
  // Looked up anew at each call, so a station or pig that goes away during one of the ride's waits
  // gives null instead of a stale pointer.
  const ::porco_teleport* s = station_.get();
  return s && s->porcoAnimation ? s->porcoAnimation->gameObject().getComponent<::Bullet>() : nullptr;
}

eng::Transform* portal::pig() const {
  const ::porco_teleport* s = station_.get();
  return s && s->porcoAnimation ? &s->porcoAnimation->gameObject().transform() : nullptr;
}

void portal::setPigScale(float x) {
  if (eng::Transform* t = pig()) t->setLocalScale({x, 1, 1});
}

// Reverses speed and scale together so that the pig faces the way it runs: scale 1 with speed -3
// becomes -1 with 3. x is a reference, so the caller's next turn starts from the new sign.
void portal::turn(float& x) {
  x = -x;
  if (::Bullet* b = mover()) b->Velocidade = -b->Velocidade;
  setPigScale(x);
}

void portal::showAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool on) {
  for (const auto& go : list)
    if (go) go->setActive(on);
}

eng::Routine portal::porcorun() {
  // Copied so that the ride keeps its own station even if the static is changed or cleared later.
  station_ = porco_teleport;
  if (!station_) co_return;
  riding_ = true;
  placed_ = false;
  ::PlayerController* p = PlayerController.get();
  eng::GameObject* player = p ? &p->gameObject() : nullptr;

  // 1: into the pig.
  if (_GameController && _GameController->capa) showAll(capinha, true);
  if (panel) panel->setActive(false);
  if (eng::Transform* t = pig()) {
    // Recorded before the mover is enabled and before any flip, since restorePig() returns the pig
    // to exactly these values.
    oldPorcoPosition = t->position();
    oldPorcoLocalscale = t->localScale();
  }
  if (::Bullet* b = mover()) oldBulletVelocidade = b->Velocidade;
  if (player) player->setActive(false);
  station_->playPig(1);
  co_await eng::wait(kSetOff);

  // 2: off it runs.
  if (::Bullet* b = mover()) b->setEnabled(true);
  float x = pig() ? pig()->localScale().x : 1;
  // Only the scale is flipped here; the mover's speed keeps its sign.
  if (station_ && station_->mirror) {
    x = -x;
    setPigScale(x);
  }
  // The turns come 0.4, 0.8, 1.2 and 1.4 s into the run. Four reversals cancel out, so the pig
  // makes its final 3 s run in the direction it first took.
  co_await eng::wait(kFirstRun);
  turn(x);
  co_await eng::wait(kSecondRun);
  turn(x);
  co_await eng::wait(kThirdRun);
  turn(x);
  co_await eng::wait(kFourthRun);
  turn(x);
  co_await eng::wait(kLastRun);

  // 7: dark.
  if (fade) fade->play("fadeIN");
  co_await eng::wait(kFadeIn);

  // 8: the player at the destination.
  const size_t i = static_cast<size_t>(slot);
  if (player) {
    player->transform().setPosition(newPlayerPosition[i]);
    player->setActive(true);
  }
  // From here on handBack() leaves the player's position alone, as the destination is already set.
  placed_ = true;
  showAll(poeira, false);
  co_await eng::wait(kShown);

  // 9.
  if (player) player->setActive(false);
  if (fade) fade->play("fadeOut");
  co_await eng::wait(kFadeOut);

  // 10: the pig comes.
  if (eng::Transform* t = pig()) t->setPosition(newPorcoPosition[i]);
  if (::Bullet* b = mover()) b->Velocidade = novaVelocidade;
  setPigScale(novoLado);
  co_await eng::wait(kArrive);

  // 11: out jumps the player.
  showAll(poeira, true);
  // Turns the arriving pig round: a novaVelocidade of -3 becomes 3. The scale comes from the
  // station's own transform, not from novoLado.
  if (::Bullet* b = mover()) b->Velocidade = -b->Velocidade;
  setPigScale(station_ ? -station_->transform().localScale().x : -1);
  if (station_) station_->playPig(2);
  if (player && p) {
    player->setActive(true);
    eng::Vec3 at = player->transform().position();
    // Only x is taken from the pig; y and z stay those of the destination point, and that z picks
    // the plane below.
    if (eng::Transform* t = pig()) at.x = t->position().x;
    player->transform().setPosition(at);
    if (p->playeranimation) p->playeranimation->setTrigger("Jump");
    if (p->playerRb) {
      // Clears leftover vertical speed first, so the jump does not depend on how the player was
      // moving before.
      p->playerRb->setVelocityY(0);
      p->playerRb->addForce({0, p->jumpFoce});
    }
    if (mapTransissao) {
      // An exact comparison, so a destination meant for the front plane needs precisely this z.
      if (at.z == kFrontZ) {
        mapTransissao->renderfrente();
      } else {
        mapTransissao->rendertras();
      }
    }
  }
  co_await eng::wait(kJumpOut);

  // 12: free again.
  riding_ = false;
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  restorePig();
}

void portal::restorePig() {
  if (::Bullet* b = mover()) {
    b->setEnabled(false);
    b->Velocidade = oldBulletVelocidade;
  }
  if (eng::Transform* t = pig()) {
    t->setLocalScale(oldPorcoLocalscale);
    t->setPosition(oldPorcoPosition);
  }
  if (station_) {
    station_->playPig(0);
    station_->ativo = false;
  }
  // Released last, because mover() and pig() both reach the pig through station_.
  station_.reset();
}

void portal::handBack() {
  // Makes the call harmless outside a ride, and lets onDestroy() after onDisable() act only once.
  if (!riding_) return;
  riding_ = false;
  eng::logWarning("portal on '", gameObject().name, "': the ride ended with its controller; the player is handed back");
  if (::PlayerController* p = PlayerController.get()) {
    eng::GameObject& player = p->gameObject();
    // A ride cut short before the player was placed still ends at the chosen destination, not at
    // the station. The index is checked again before use.
    if (!placed_ && static_cast<size_t>(slot) < newPlayerPosition.size())
      player.transform().setPosition(newPlayerPosition[static_cast<size_t>(slot)]);
    player.setActive(true);
    // The controller's field and the animator's integer are reset together so that they agree.
    p->idAnimation = 0;
    if (p->playeranimation) p->playeranimation->setInteger("idAnimation", 0);
  }
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  restorePig();
}

void portal::onDisable() { handBack(); }
void portal::onDestroy() { handBack(); }
