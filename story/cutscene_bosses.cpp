// The boss-encounter scenes: the first boss's encounter and its return after a death
// (they fill the retry data), the grab-stage talk's end, the marionette's wake-up and
// the fire boss's start and defeat. The marionette and the fire boss are reached by
// their type names ("chefao", "fireBoss"); a boss, slot or object that is missing skips
// its piece with one warning, and every scene still hands the game back.
#include <algorithm>
#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/chefe1/chefe1.h"
#include "engine/scene/prefab.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace {

// The first boss.
constexpr int kFightTrack = 4;  // the encounter's music, and the fire boss's
constexpr int kBattleTrack = 5;  // the fight's music
// The five encounter waits add up to 12 seconds before the dialogue box opens; the return scene
// takes 5.
constexpr double kEncounterArrival = 4;
constexpr double kEncounterProp = 3;
constexpr double kEncounterShown = 3;
constexpr double kEncounterRoar = 1;
constexpr double kEncounterSpawned = 1;
constexpr double kReturnArrival = 4;
constexpr double kReturnProp = 1;
const eng::Vec3 kPropPoint{66.93f, -24.62f, -0.834f};  // in the arena's frame
const eng::Vec3 kPropTurn{0, -90, 0};
const eng::Vec3 kShownPoint{71.8f, -24.72f, -1};  // in the arena's frame
constexpr int kArenaSound = 5, kShownSound = 6, kRoarSound = 3;
// One more than the highest index below, kRetryScene at 4. The scenes here leave index 2
// untouched.
constexpr size_t kRetrySlots = 5;
constexpr size_t kRetryBoss = 0, kRetryProp = 1, kRetryArena = 3, kRetryScene = 4;

// The marionette.
constexpr const char* kMarionetteType = "chefao";
constexpr double kMarionetteWakes = 3;
constexpr double kMarionetteHand = 1;
constexpr double kMarionetteRises = 1;
constexpr double kMarionetteUp = 4;
constexpr double kMarionetteGo = 0.1;
// Counted from the destroy call in chefaoend2, which comes after that routine's own 0.1 second
// wait.
constexpr float kMarionetteRemoval = 0.11f;

// The fire boss.
constexpr const char* kFireBossType = "fireBoss";
// Goes to spawnSlot as it stands, unlike the first boss's points, which pass through
// chefe1::arenaPoint.
const eng::Vec3 kFireBossPoint{289, -20.03f, -1.1f};
constexpr double kFireArrives = 0.4;
constexpr double kFireShown = 2;
constexpr double kFireBeaten = 2;
constexpr double kFireDies = 9;
constexpr double kFireFanfare = 2;
constexpr double kFirePose = 5;
constexpr int kFireFanfareSound = 0;
constexpr const char* kFireDoorCollider = "door_colisor(Clone)";
constexpr const char* kFireEffect = "fogo_chefe_fire(Clone)";
constexpr const char* kFireDoor = "porta_chefe_fire(Clone)";

// Accepts null, so the result of slot() can be passed straight in.
void show(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

// ---------------------------------------------------------------- helpers

eng::GameObject* cutscene::spawnSlot(int index, eng::Vec3 at) {
  // The slot's object serves as a template: the copy takes the given position and this scene's
  // local rotation, and is switched on explicitly so that an inactive template still gives a
  // visible copy. An empty slot returns null, which callers must test.
  eng::GameObject* original = slot(obj, index, "obj");
  if (!original) return nullptr;
  eng::GameObject* copy = eng::instantiate(*original, at, transform().localRotation());
  if (copy) copy->setActive(true);
  return copy;
}

// Stores a spawned object where a later step of the scene will look for it. The list grows when
// needed: with one entry, index 1 resizes it to two. A null go overwrites the old entry, and index
// must not be negative.
void cutscene::keepSlot(int index, eng::GameObject* go) {
  const size_t i = static_cast<size_t>(index);
  if (i >= obj.size()) obj.resize(i + 1);
  obj[i] = go;
}

// Fills one entry of the game controller's retry data. A list that is too short grows to five
// entries before the write, so index must stay below kRetrySlots; a longer list keeps its size. A
// null go is stored as well and replaces what was there.
void cutscene::retryObject(size_t index, eng::GameObject* go) {
  ::_GameController* g = gc();
  if (!g) return;
  if (g->restauraObjetos.size() < kRetrySlots) {
    eng::warnOnce("cutscene.restauraObjetos",
                  eng::str("cutscene '", gameObject().name, "': the game controller's restauraObjetos has ",
                           g->restauraObjetos.size(), " entries; it grows to ", kRetrySlots, " for the boss retry"));
    g->restauraObjetos.resize(kRetrySlots);
  }
  g->restauraObjetos[index] = go;
}

// Changes only the loop flag; switching the music is trackSwitch's job. The flag list must reach
// the track, so track 4 needs at least five flags. Otherwise nothing changes, and the warning's
// key gives each track its own single warning.
void cutscene::setTrackLoop(int track, bool on) {
  if (!AudioController) return;
  std::vector<bool>& loops = AudioController->loop;
  if (track >= 0 && static_cast<size_t>(track) < loops.size()) loops[static_cast<size_t>(track)] = on;
  else eng::warnOnce(eng::str("cutscene.loop:", track), eng::str("cutscene: the audio controller has no loop flag ", track));
}

void cutscene::effect(int index) {
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(index));
}

void cutscene::fadeMusic() {
  if (AudioController) AudioController->gameObject().sendMessage("audiofade", eng::SendMode::Required);
  else eng::logError("cutscene '", gameObject().name, "': no audio controller to fade the music");
}

// Finds the boss's component by its type name, so callers work through reflection and not through
// the boss's class. Null means either no boss or no such component; the warning tells the two
// apart, and the caller skips its step.
eng::Component* cutscene::bossComponent(eng::GameObject* boss, const char* type, const char* forWhat) {
  eng::Component* c = boss ? boss->getComponent(type) : nullptr;
  if (!c)
    eng::logWarning("cutscene '", gameObject().name, "': no ", type, " on ", boss ? "'" + boss->name + "'" : "no boss",
                    " for ", forWhat, "; that step is skipped");
  return c;
}

// ---------------------------------------------------------------- the first boss

eng::Routine cutscene::chefe() {
  // Runs in timed steps that fill the retry entries as each object appears, then opens the
  // dialogue. The boss comes last and stays in obj[1], where chefe1start looks for it.
  setTrackLoop(kFightTrack, false);
  trackSwitch(kFightTrack);
  // The retry entry takes obj[8] here, while chefevolta enters its own object.
  retryObject(kRetryScene, slot(obj, 8, "obj"));
  setTrackLoop(kFightTrack, true);
  switchOffBoxCollider(&gameObject(), "its own");
  co_await eng::wait(kEncounterArrival);

  eng::GameObject* arena = slot(obj, 5, "obj");
  show(arena, true);
  effect(kArenaSound);
  retryObject(kRetryArena, arena);
  // The prop's template is obj[9] in this scene but obj[8] in chefevolta, so the two slot layouts
  // are not interchangeable.
  if (eng::GameObject* prop = spawnSlot(9, chefe1::arenaPoint(kPropPoint))) {
    prop->transform().setEulerAngles(kPropTurn);
    retryObject(kRetryProp, prop);
  }
  co_await eng::wait(kEncounterProp);

  // Held as a Ref because four seconds of waiting follow; if the copy is gone by then, the test
  // before the destroy skips it.
  eng::Ref<eng::GameObject> shown = spawnSlot(3, chefe1::arenaPoint(kShownPoint));
  effect(kShownSound);
  co_await eng::wait(kEncounterShown);

  effect(kRoarSound);
  co_await eng::wait(kEncounterRoar);

  if (shown) eng::destroy(shown.get());
  // The boss appears at the position of obj[7]. Without that marker no boss is spawned and its
  // retry entry keeps its old value, yet the dialogue still opens.
  if (eng::GameObject* marker = slot(obj, 7, "obj")) {
    eng::GameObject* boss = spawnSlot(6, marker->transform().position());
    keepSlot(1, boss);
    retryObject(kRetryBoss, boss);
  }
  co_await eng::wait(kEncounterSpawned);

  boxOpening();
}

// The shorter scene after a death. Unlike chefe, it spawns the boss before the first wait and has
// no shown object or sounds.
eng::Routine cutscene::chefevolta() {
  trackSwitch(kFightTrack);
  retryObject(kRetryScene, &gameObject());
  if (eng::GameObject* marker = slot(obj, 7, "obj")) {
    eng::GameObject* boss = spawnSlot(6, marker->transform().position());
    keepSlot(1, boss);
    retryObject(kRetryBoss, boss);
  }
  switchOffBoxCollider(&gameObject(), "its own");
  co_await eng::wait(kReturnArrival);

  eng::GameObject* arena = slot(obj, 5, "obj");
  show(arena, true);
  retryObject(kRetryArena, arena);
  if (eng::GameObject* prop = spawnSlot(8, chefe1::arenaPoint(kPropPoint))) {
    prop->transform().setEulerAngles(kPropTurn);
    retryObject(kRetryProp, prop);
  }
  co_await eng::wait(kReturnProp);

  boxOpening();
}

// Starts the fight with the boss that chefe or chefevolta left in obj[1]. Without a boss the scene
// still switches itself off and the music still changes.
void cutscene::chefe1start() {
  if (eng::GameObject* boss = slot(obj, 1, "obj")) {
    boss->sendMessage("lifestart", eng::SendMode::Required);
    boss->sendMessage("vidacheck");
  }
  gameObject().setActive(false);
  trackSwitch(kBattleTrack);
}

void cutscene::chefe1upend() {
  if (eng::GameObject* boss = slot(obj, 0, "obj")) boss->sendMessage("upstage");
  gameObject().setActive(false);
}

// ---------------------------------------------------------------- the marionette

eng::Routine cutscene::chefao() {
  co_await eng::wait(kMarionetteWakes);
  setTrackLoop(kFightTrack, true);
  boxOpening();
}

// Wakes the marionette in steps: the hand animation after one second, the boss component and its
// rise one second later, and the dialogue after four more. The component is only enabled here;
// chefaoend2 starts the fight.
eng::Routine cutscene::chefaoend() {
  eng::logDebug("chefaoend");
  fadeMusic();
  hold();
  if (::_GameController* g = gc()) show(g->hudchat, false);
  co_await eng::wait(kMarionetteHand);

  play(slot(objAnimations, 1, "objAnimations"), "mao");
  co_await eng::wait(kMarionetteRises);

  if (eng::Component* boss = bossComponent(slot(obj, 0, "obj"), kMarionetteType, "its wake-up")) boss->setEnabled(true);
  play(slot(objAnimations, 2, "objAnimations"), "chefap_sobe");
  co_await eng::wait(kMarionetteUp);

  // Set before the box opens, so that closing this dialogue leads to chefaoend2.
  funcaoEndchat = "chefaoend2";
  boxOpening();
}

eng::Routine cutscene::chefaoend2() {
  co_await eng::wait(kMarionetteGo);
  handBack();
  if (::_GameController* g = gc()) {
    show(g->hudchat, false);
    // The controller drops its pointer to this scene before the scene is destroyed below.
    g->cutscene = nullptr;
  }
  if (eng::Component* boss = bossComponent(slot(obj, 0, "obj"), kMarionetteType, "its fight")) {
    // checa is looked up by name and may be a routine or a plain method. A routine has to be
    // started on the boss, which also keeps it independent of this scene's removal; a plain method
    // is called directly.
    const eng::MethodInfo* checa = boss->type().findMethod("checa");
    if (!checa) {
      eng::logWarning("cutscene '", gameObject().name, "': the marionette has no checa; its fight does not start");
    } else if (checa->isRoutine) {
      if (boss->isBehaviour()) static_cast<eng::Behaviour*>(boss)->startRoutine("checa");
    } else if (checa->call) {
      checa->call(*boss, nullptr);
    }
  }
  eng::destroy(&gameObject(), kMarionetteRemoval);
  setTrackLoop(kFightTrack, false);
  trackSwitch(kBattleTrack);
}

// ---------------------------------------------------------------- the fire boss

eng::Routine cutscene::bossStart() {
  trackSwitch(kFightTrack);
  setTrackLoop(kFightTrack, false);
  hold();
  co_await eng::wait(kFireArrives);

  setTrackLoop(kFightTrack, true);
  if (eng::GameObject* boss = spawnSlot(0, kFireBossPoint)) {
    // The copy is also listed among the controller's temporary objects, while obj[1] keeps it for
    // firego.
    if (::_GameController* g = gc()) g->ObjetosTemporarios.push_back(boss);
    keepSlot(1, boss);
  }
  co_await eng::wait(kFireShown);

  funcaoEndchat = "firego";
  boxOpening();
}

eng::Routine cutscene::firego() {
  eng::GameObject* boss = slot(obj, 1, "obj");
  if (eng::Component* fire = bossComponent(boss, kFireBossType, "its flames")) {
    // The flames are read from the boss's field chamas through reflection. A missing field, one
    // that holds no object type, and an empty one all end in the same warning.
    const eng::FieldInfo* aura = fire->type().findField("chamas");
    eng::GameObject* flames = aura && aura->object ? aura->object(*fire) : nullptr;
    if (flames) flames->setActive(false);
    else eng::logWarning("cutscene '", gameObject().name, "': the fire boss has no flames (chamas)");
  }
  trackSwitch(kBattleTrack);
  // Cleared so that firego does not remain as the end call of a later dialogue.
  funcaoEndchat.clear();
  handBack();
  if (boss) boss->sendMessage("lifecheck", eng::SendMode::Required);
  // The door's collider is looked up one frame after the boss got lifecheck, and the game has
  // already been handed back by then.
  co_await eng::nextFrame();

  if (eng::GameObject* door = eng::rt().find(kFireDoorCollider)) eng::destroy(door);
  else eng::logWarning("cutscene '", gameObject().name, "': no '", kFireDoorCollider, "' to remove");
}

// Removes the boss in obj[1], then opens the defeat dialogue after two seconds; its end call is
// firedestroi.
eng::Routine cutscene::chefefire1() {
  hold();
  if (eng::GameObject* gone = slot(obj, 1, "obj")) eng::destroy(gone);
  co_await eng::wait(kFireBeaten);

  funcaoEndchat = "firedestroi";
  boxOpening();
}

// Plays out the defeat over 16 seconds: nine for the death animation, two for the fanfare and five
// for the player's pose. Only then does the door open and the game go back to the player.
eng::Routine cutscene::firedestroi() {
  if (eng::GameObject* fire = findNamed(kFireEffect, "the fire boss's defeat")) eng::destroy(fire);
  hold();
  play(slot(objAnimations, 0, "objAnimations"), "death2");
  fadeMusic();
  co_await eng::wait(kFireDies);

  if (AudioController) {
    // The fanfare plays through the music source, with the volume passed explicitly because the
    // fade was requested nine seconds earlier.
    AudioController->turnodaMusica = kFightTrack;
    ::AudioController::playEffect(AudioController->sMusic.get(), AudioController->soundFX(kFireFanfareSound),
                                  ::AudioController::volumeMaximoMusica);
  }
  co_await eng::wait(kFireFanfare);

  if (PlayerController && PlayerController->playeranimation) PlayerController->playeranimation->play("vitory");
  co_await eng::wait(kFirePose);

  // Both pointers are tested again, since the player may have gone during the five seconds of the
  // pose.
  if (PlayerController && PlayerController->playeranimation) PlayerController->playeranimation->play("idle");
  if (eng::GameObject* door = findNamed(kFireDoor, "the fire boss's door"))
    if (auto* a = door->getComponentInChildren<eng::Animator>(true)) a->play("portafire2");
  handBack();
  if (::_GameController* g = gc()) show(g->hudchat, false);
  trackSwitch(trilha);
  // obj[0] is the object whose death2 animation played above, so it goes last.
  if (eng::GameObject* gone = slot(obj, 0, "obj")) eng::destroy(gone);
}
