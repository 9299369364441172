/*
 * Ends the boss fight when a tagged ball enters the trigger, and swaps the live boss for a
 * separate death scene. start caches the controller and the two camera objects, and onTriggerEnter
 * does the rest in one pass. The cheap refusals come first and change nothing, so an unsuitable
 * contact leaves the trigger armed. The boss goes last because its position is needed to place the
 * death scene. habilita is a small switch on the cannon that the trigger calls on the way.
 */
#include "enemies/chefe1/deathcolision.h"

#include "core/_GameController.h"
#include "platform/AchievementController.h"

namespace {

constexpr const char* kBallTag = "knock";
constexpr const char* kGateCopy = "portao_chefe1(Clone)";
constexpr const char* kCannon = "canhao";
constexpr const char* kDeathScene = "chefe1Death";
constexpr const char* kMainCamera = "Main Camera";
constexpr const char* kCameraRig = "CamController";
constexpr size_t kSlots = 6;
constexpr size_t kDeathSlot = 0;
constexpr size_t kBossSlot = 1;
constexpr size_t kCannonSlot = 5;
constexpr float kBossRemoval = 0.001f;

// Accepts null, so callers can pass references that were not found.
void show(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

ENG_REFLECT(deathcolision) {
  r.field("Obj", &deathcolision::Obj);
  r.field("_GameController", &deathcolision::_GameController);
  r.field("Camera", &deathcolision::Camera);
  r.field("CamController", &deathcolision::CamController);
}

ENG_REFLECT(habilita) {
  r.field("Objeto", &habilita::Objeto);
  r.method("ativa", &habilita::ativa);
}

void deathcolision::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  Camera = eng::rt().find(kMainCamera);
  CamController = eng::rt().find(kCameraRig);
}

void deathcolision::onTriggerEnter(eng::Collider3D& other) {
  if (fired_ || !other.gameObject().compareTag(kBallTag)) return;
  ::_GameController* gc = _GameController ? _GameController.get() : ::_GameController::instance.get();
  // HpMin is read as the player's remaining life: at zero or below, the ball no longer counts as a
  // win. A missing controller is treated the same way.
  if (!gc || gc->HpMin <= 0) return;
  // Slots 0, 1 and 5 are indexed directly below, so a short list is padded with null entries
  // first.
  if (Obj.size() < kSlots) Obj.resize(kSlots);
  eng::GameObject* boss = Obj[kBossSlot].get();
  if (!boss || boss->leaving()) return;  // the boss has gone: nothing left to finish
  // Set only after every refusal above, so a ball that arrives too early does not use up the
  // single shot. A second collider of the same ball then stops at the first test.
  fired_ = true;

  AchievementController::call(&AchievementController::O_Comandante);
  eng::logDebug("bola colidiu com chefe");
  if (eng::GameObject* gate = eng::rt().find(kGateCopy)) eng::destroy(gate);
  // The root is switched off, so a hit from a child collider takes the whole ball away.
  show(other.gameObject().root(), false);
  Obj[kCannonSlot] = eng::rt().find(kCannon);
  if (eng::GameObject* cannon = Obj[kCannonSlot].get()) {
    if (auto* h = cannon->getComponent<habilita>()) h->ativa();
    else eng::logWarning("deathcolision: the cannon '", kCannon, "' has no habilita to switch the death scene on");
  } else {
    eng::logWarning("deathcolision: no cannon '", kCannon, "'");
  }
  // The death scene is looked up only after the cannon's habilita has had its turn to switch it
  // on.
  Obj[kDeathSlot] = eng::rt().find(kDeathScene);
  eng::GameObject* death = Obj[kDeathSlot].get();
  if (!death) {
    eng::logError("deathcolision: no death scene '", kDeathScene, "'; the cameras and the boss stay");
    // Leaving here, before the cameras go off, keeps a view on screen when there is no scene to
    // replace it.
    return;
  }
  death->setActive(true);
  const eng::Vec3 at = death->transform().position();
  // Only x comes from the boss: with the boss at x 42 and the scene at (0, 3, 1), the scene moves
  // to (42, 3, 1) and keeps its own height and depth.
  death->transform().setPosition({boss->transform().position().x, at.y, at.z});
  show(Camera.get(), false);
  show(CamController.get(), false);
  eng::destroy(boss, kBossRemoval);
}

void habilita::ativa() {
  // An empty list and a null first entry both end in the warning. Entries after the first are not
  // touched.
  if (!Objeto.empty() && Objeto[0]) Objeto[0]->setActive(true);
  else eng::logWarning("habilita on '", gameObject().name, "': no Objeto[0] to switch on");
}
