/*
 * Turns the first attack contact into a single break and makes it last through the id in the game
 * controller's list. The contact leads to breakOpen, which either lists the id at once or leaves
 * that to a delayed routine. From then on fixedUpdate finds the id and applies the broken state or
 * removes the wall, which is also how a reloaded scene learns of an earlier break. Two flags keep
 * the break and its delayed listing from happening twice.
 */
#include "world/persistence/paredeQuebra.h"

#include "core/_GameController.h"
#include "engine/scene/prefab.h"
#include "platform/AchievementController.h"

namespace {
constexpr int kAttackLayer = 9;  // the player's hit colliders
constexpr float kWallRemovalSeconds = 2.0f;
constexpr double kListIdSeconds = 1.0;
// The rumble of a wall breaking: both motors at half strength for 0.2 s.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200.0f;
constexpr float kRumbleSeconds = 0.2f;
}  // namespace

ENG_REFLECT(paredeQuebra) {
  r.field("id", &paredeQuebra::id);
  r.field("Obj", &paredeQuebra::Obj);
  r.field("spawnPosition", &paredeQuebra::spawnPosition);
  r.field("soplay", &paredeQuebra::soplay);
  r.field("Animation", &paredeQuebra::Animation);
  r.field("animationName", &paredeQuebra::animationName);
  r.field("animationNamefinal", &paredeQuebra::animationNamefinal);
  r.method("addpersiste", &paredeQuebra::addpersiste);
}

::_GameController* paredeQuebra::gc() {
  if (!_GameController) eng::warnOnce("paredeQuebra.gc", "paredeQuebra: no game controller in the scene");
  return _GameController.get();
}

void paredeQuebra::start() { _GameController = eng::rt().findObjectOfType<::_GameController>(true); }

void paredeQuebra::fixedUpdate() {
  ::_GameController* g = _GameController.get();
  // This also sees a listing made during play: in secret-passage mode addpersiste lists the id
  // after 1 s, and the next physics step then asks for the wall's removal itself.
  if (!g || !persistIds::listed(g->persist, id)) return;
  if (soplay) playBroken();
  else eng::destroy(&gameObject());
}

void paredeQuebra::playBroken() {
  if (Animation) Animation->play(animationNamefinal);
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
}

void paredeQuebra::onTriggerEnter2D(eng::Collider2D& other) {
  // The flag is tested and set before any other work, so a second hit collider in the same step
  // returns here and the passage is counted once.
  if (broken_ || other.gameObject().layer() != kAttackLayer) return;
  broken_ = true;
  breakOpen();
}

void paredeQuebra::breakOpen() {
  ::_GameController* g = gc();
  if (soplay) {
    eng::destroy(&gameObject());
    if (Animation) Animation->play(animationName);
    else eng::logWarning("paredeQuebra on '", gameObject().name, "': no animator (Animation) to play the break on");
    // The id is listed at once; a delayed listing would end with the wall.
    if (g) g->persist.push_back(id);
    return;
  }

  if (g) {
    // Raised before the call, so the achievement gets the total with this wall in it: a count of 2
    // is passed on as 3.
    ++g->passagensSecretas;
    AchievementController::call(&AchievementController::passagemsecreta, g->passagensSecretas);
  }
  if (Obj.size() < 3 || spawnPosition.empty())
    eng::logWarning("paredeQuebra on '", gameObject().name, "': Obj needs 3 entries and spawnPosition 1 (",
                    Obj.size(), " and ", spawnPosition.size(), "); the missing parts are left out");
  eng::GameObject* model = !Obj.empty() ? Obj[0].get() : nullptr;
  eng::Transform* at = !spawnPosition.empty() ? spawnPosition[0].get() : nullptr;
  if (model && at) {
    if (eng::GameObject* rubble = eng::instantiate(*model, at->position(), transform().localRotation())) {
      rubble->setActive(true);
      if (g) g->ObjetosTemporarios.emplace_back(rubble);
    }
  }
  // Size and reference are checked for each entry by itself, so a short list loses just the parts
  // it lacks.
  if (Obj.size() > 1 && Obj[1]) Obj[1]->setActive(true);
  if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  if (Obj.size() > 2 && Obj[2]) eng::destroy(Obj[2].get());
  eng::destroy(&gameObject(), kWallRemovalSeconds);
  // Marks the listing as still owed. Either the routine or onDisable settles it, whichever comes
  // first.
  idPending_ = true;
  startRoutine("addpersiste");
  if (g) g->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleSeconds);
}

eng::Routine paredeQuebra::addpersiste() {
  co_await eng::wait(kListIdSeconds);
  listId();
}

void paredeQuebra::listId() {
  if (!idPending_) return;
  // Cleared before the id is added, so the later of the two callers finds nothing to do. A wall
  // switched off after 0.4 s is listed then, and a further call adds no second entry.
  idPending_ = false;
  if (::_GameController* g = gc()) g->persist.push_back(id);
}

// The routine ends with the wall's object switched off: the id is listed now.
void paredeQuebra::onDisable() { listId(); }
