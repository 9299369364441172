/*
 * Plays the game for a set number of frames without a window and reports the result as one line on
 * stdout. runHeadless applies the launch settings, loads the input script if one is named and
 * passes both to runScene, which loads the scene, steps it and then calls the print helpers in
 * turn. Each helper writes fragments that begin with a space, so they join into one line, and
 * printInputSummary has to come last because it ends that line. Much of the report reads the
 * _GameController singleton and is left out when the scene has none. The exit code is 0 for a
 * finished run, 1 when the scene or screenshot fails and 2 when the input script cannot be loaded.
 */
#include "app/headless.h"

#include <algorithm>
#include <cstdio>

#include "app/fights.h"
#include "app/scene_start.h"
#include "app/showcase.h"
#include "app/view.h"
#include "core/AudioController.h"
#include "core/ButtonMapping.h"
#include "core/_GameController.h"
#include "core/lang.h"
#include "core/roomProgress.h"
#include "core/saveLoad.h"
#include "enemies/BossFight.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/mulherchefe/mulherchefe.h"
#include "enemies/minhocao/minhocao.h"
#include "enemies/patrulha.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/res/data_dir.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "platform/Achievement.h"
#include "platform/DebugArchiviements.h"
#include "platform/fps.h"
#include "player/PlayerController.h"
#include "player/item.h"
#include "story/cutscene.h"
#include "story/abertura1.h"
#include "story/abertura2.h"

namespace app {
namespace {

constexpr const char* kFirstScene = "Titulo";
constexpr const char* kShowcase = "showcase";  // the placeholder art, built in code

// The depth plane at a z: "back" at -1.1, "front" at -13.1, "between" during a walk.
const char* planeName(float z) {
  // The match is exact: a z that is off by even a rounding error, say -1.1001, reads as "between".
  if (z == -1.1f) return "back";
  if (z == -13.1f) return "front";
  return "between";
}

// Has to run before the runtime is built, as runHeadless does. The seed is passed on even when
// none was given, while an empty data directory leaves the engine's own choice untouched.
void applyLaunchSettings(const Options& options) {
  eng::Random::setLaunchSeed(options.seed);
  eng::PlatformSettings platform;
  platform.handheld = options.handheld;
  eng::Platform::configure(platform);
  if (!options.dataDir.empty()) eng::setDataDirectory(options.dataDir);
}

void printInputSummary(const Options& options, const eng::ScriptedInput& script) {
  // The total is the applied steps plus those still pending, so a script of 5 steps cut off after
  // 3 prints "input=3/5". The newline is printed with or without a script, since it closes the
  // summary line.
  if (!options.input.empty()) std::printf(" input=%zu/%zu", script.applied(), script.applied() + script.pending());
  std::printf("\n");
}

// The save slots held in the store: " slots=savegame1,savegame3", a damaged one
// that cannot be read as a record marked "(damaged)", or " slots=none".
void printStoredSlots() {
  const eng::KeyValueStore& store = eng::KeyValueStore::shared();
  std::string slots;
  for (const char* key : {"savegame1", "savegame2", "savegame3"}) {
    // A key that is missing is skipped, while one that holds something unreadable is still listed,
    // so with a good first slot and a broken second one the result is
    // "savegame1,savegame2(damaged)".
    const eng::StoredValue v = store.read(key);
    if (v.missing()) continue;
    if (!slots.empty()) slots += ',';
    slots += key;
    PlayerData record;
    // readRecord answers with a text that is empty on success. Only that emptiness matters here;
    // the record it fills is thrown away.
    if (!saveLoad::readRecord(v, record).empty()) slots += "(damaged)";
  }
  std::printf(" slots=%s", slots.empty() ? "none" : slots.c_str());
}

// The scene the dialogue box belongs to and its line: " cutscene=guarda line=21
// box=shown", or " cutscene=none".
void printSpeakingScene(const _GameController& gc) {
  // The cast gives null both when no cutscene is set and when the object is of another type, so
  // both cases print "none".
  const auto* scene = dynamic_cast<const cutscene*>(gc.cutscene.get());
  if (!scene) {
    std::printf(" cutscene=none");
    return;
  }
  // Tests the whole hierarchy: a box that is switched on under a parent that is off counts as
  // hidden.
  const bool shown = gc.hudchat && gc.hudchat->activeInHierarchy();
  std::printf(" cutscene=%s line=%d box=%s", scene->gameObject().name.c_str(), scene->linhaDoTexto,
              shown ? "shown" : "hidden");
}

// The equipped weapon and shield (item ids and entries) and the inventory, entry by
// entry with its amount: " weapon=1:espada shield=0:- inventory=2 items=espada:1,escudo:3".
void printEquipment(const _GameController& gc) {
  // Empty references become "-", so the entry names can be printed without a null check at each
  // use.
  auto entryName = [](const eng::Ref<eng::GameObject>& e) { return e ? e->name : std::string("-"); };
  std::printf(" weapon=%d:%s shield=%d:%s inventory=%zu items=", gc.id, entryName(gc.weaponEquped).c_str(),
              gc.EscudoId, entryName(gc.EscudoEqupedo).c_str(), gc.itemInventory.size());
  if (gc.itemInventory.empty()) std::printf("-");
  for (size_t i = 0; i < gc.itemInventory.size(); ++i) {
    const eng::Ref<eng::GameObject>& e = gc.itemInventory[i];
    // An empty entry, or one without an item component, keeps its place in the list with the
    // amount 0, so the number of listed entries matches the printed inventory size.
    const item* it = e ? e->getComponent<item>() : nullptr;
    std::printf("%s%s:%d", i ? "," : "", entryName(e).c_str(), it ? it->quantidade : 0);
  }
}

// The armour worn and the bosses beaten, by the marks their wins leave in `persist`:
// " roompct=12 armour=capacete,capa,... beaten=brute,fire,..." ("-" for none).
void printProgress(const _GameController& gc) {
  // Worn pieces are listed in this fixed order, whatever order they were obtained in.
  const std::pair<const char*, bool> pieces[] = {{"capacete", gc.capacete}, {"capa", gc.capa}, {"botas", gc.botas},
                                                 {"luvas", gc.luvas},       {"peito", gc.peito}, {"colar", gc.colar},
                                                 {"anel", gc.anel}};
  std::string worn;
  for (const auto& [name, on] : pieces)
    if (on) worn += eng::str(worn.empty() ? "" : ",", name);
  // Each pair holds the name to print and the id looked for in `persist`. The id must equal the
  // stored string exactly; if the two drift apart, the boss silently drops out of the list.
  static constexpr std::pair<const char*, const char*> marks[] = {{"brute", "portao_chefe1_sala2"},
                                                                  {"marionette", "marionete_chefao"},
                                                                  {"fire", "chefe_fogo_gabon_2v7n"},
                                                                  {"worm", "minhocao_gelo_4e81b2c9d07a"},
                                                                  {"icecave", "sala_alta_caverna_gelo"}};
  std::string beaten;
  for (const auto& [boss, id] : marks)
    if (std::find(gc.persist.begin(), gc.persist.end(), id) != gc.persist.end())
      beaten += eng::str(beaten.empty() ? "" : ",", boss);
  std::printf(" roompct=%d armour=%s beaten=%s", roomProgress::percentage(gc.salasEncontradas), worn.empty() ? "-" : worn.c_str(), beaten.empty() ? "-" : beaten.c_str());
}

// The skills and the attributes: " skills=bumerangue,bat skillEquipado=bat STR=1 INT=0
// DROP=1 points=0" ("-" for none), and the companions out now (" companions=pet,...").
void printSkills(const eng::Runtime& runtime, const _GameController& gc) {
  std::string owned;
  for (const std::string& s : gc.skillname) owned += (owned.empty() ? "" : ",") + s;
  std::printf(" skills=%s skillEquipado=%s STR=%d INT=%d DROP=%d points=%d", owned.empty() ? "-" : owned.c_str(),
              gc.skillEquipado.empty() ? "-" : gc.skillEquipado.c_str(), gc.STR, gc.INT, gc.DROP, gc.atributoPoints);
  std::string out;
  // The outer loop goes over the names, so companions come out grouped in this order and not in
  // creation order. Two bombs out at once are listed as "bomba,bomba".
  for (const char* name : {"bumerangue(Clone)", "pet(Clone)", "presente(Clone)", "trampolim(Clone)", "bomba(Clone)"})
    for (const auto& go : runtime.objects())
      if (go->name == name && !go->isTemplate() && !go->isBeingDestroyed())
        out += eng::str(out.empty() ? "" : ",", std::string_view(name).substr(0, std::string_view(name).find('(')));
  if (!out.empty()) std::printf(" companions=%s", out.c_str());
}

// The language, the two volumes and the first binding of each rebindable action:
// " lang=EN music=1 fx=0.9 keys=pular:<Keyboard>/space,atacar:<Keyboard>/h,...".
void printSettings() {
  std::printf(" lang=%s music=%g fx=%g keys=", lang::xml.c_str(), static_cast<double>(AudioController::volumeMaximoMusica),
              static_cast<double>(AudioController::volumeMaximoFX));
  // The asset, the action and its list of bindings are each checked, and a gap in any of them
  // prints "-" for that action, so every name in kActionNames still appears.
  const auto asset = eng::InputActionAsset::load("InputController");
  bool first = true;
  for (const char* name : ButtonMapping::kActionNames) {
    const eng::InputAction* a = asset ? asset->findAction(name) : nullptr;
    const std::string path = a && !a->bindings().empty() ? a->bindings()[0].effectivePath() : std::string("-");
    std::printf("%s%s:%s", first ? "" : ",", name, path.c_str());
    first = false;
  }
}

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case. The
// "?" after it covers values outside the named ones.
const char* enemyStateName(EnemyState s) {
  switch (s) {
    case EnemyState::SUAVE: return "SUAVE";
    case EnemyState::COMBATE: return "COMBATE";
    case EnemyState::MORTO: return "MORTO";
    case EnemyState::SEGUINDO: return "SEGUINDO";
    case EnemyState::ATACOU: return "ATACOU";
    case EnemyState::STOP: return "STOP";
  }
  return "?";
}

// Gives x and y with two decimals and drops z, as in "22.00,1.10". snprintf keeps within the
// buffer, so extremely large coordinates would be cut short instead of overrunning it.
std::string place(eng::Vec3 at) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f,%.2f", static_cast<double>(at.x), static_cast<double>(at.y));
  return buf;
}

// The walking enemies and the patrols' movers still there, also those of rooms switched
// off: " walkers=orc@22.00,1.10:SUAVE,..." and " patrols=morcego@30.00,2.40" (each list
// left out when empty).
void printEnemies(const eng::Runtime& runtime) {
  std::string walkers;
  for (const InteligenciaArtificial* w : runtime.findObjectsOfType<InteligenciaArtificial>(true)) {
    walkers += eng::str(walkers.empty() ? "" : ",", w->gameObject().name, "@", place(w->transform().position()), ":",
                        enemyStateName(w->Estado));
  }
  if (!walkers.empty()) std::printf(" walkers=%s", walkers.c_str());
  std::string patrols;
  for (const patrulha* p : runtime.findObjectsOfType<patrulha>(true)) {
    // A patrol may move an object other than its own. When ObjRoot is set, both the name and the
    // position come from it; otherwise the component's own object is used.
    const eng::GameObject& root = p->ObjRoot ? *p->ObjRoot : p->gameObject();
    patrols += eng::str(patrols.empty() ? "" : ",", root.name, "@", place(root.transform().position()));
  }
  if (!patrols.empty()) std::printf(" patrols=%s", patrols.c_str());
}

// The boss fight the bosses reported, when there was one: " boss=chefe1@70.00,-0.55 life=60/60
// bossstate=ATAQUE1 phases=stage1,stage4 funcaoMorte=chefe1 persistids=a,b".
void printBossFight() {
  // An empty boss name means that no fight was reported, and the whole section is left out,
  // including the persistence ids and the shell below.
  const BossFight& f = BossFight::current();
  if (f.boss.empty()) return;
  std::printf(" boss=%s@%.2f,%.2f life=%s/%s bossstate=%s phases=%s", f.boss.c_str(), static_cast<double>(f.x),
              static_cast<double>(f.y), _GameController::numberText(f.life).c_str(),
              _GameController::numberText(f.lifeMax).c_str(), f.state.c_str(), f.phaseList().c_str());
  if (const _GameController* gc = _GameController::instance.get()) {
    std::string ids;
    for (const std::string& id : gc->persist) ids += (ids.empty() ? "" : ",") + id;
    std::printf(" funcaoMorte=%s persistids=%s", gc->funcaoMorte.c_str(), ids.c_str());
  }
  // Looked up by its clone name, so this part appears just while a spawned shell is found.
  if (const eng::GameObject* shell = eng::rt().find("casco(Clone)")) {
    const eng::Vec3 at = shell->transform().position();
    std::printf(" shell=%.2f,%.2f", static_cast<double>(at.x), static_cast<double>(at.y));
  }
}

// Follows the same pattern as enemyStateName: a new state needs a case here or it prints as "?".
const char* mulherStateName(mulher s) {
  switch (s) {
    case mulher::PARADO: return "PARADO";
    case mulher::SEGUINDO: return "SEGUINDO";
    case mulher::FUGINDO: return "FUGINDO";
    case mulher::ATAQUE1: return "ATAQUE1";
    case mulher::SHORYUKEN: return "SHORYUKEN";
  }
  return "?";
}

// The final fight: the sorceress now (" mulher=100@190.00,18.27:SEGUINDO/walk", her
// life, place, state and animation state) and the
// turns started so far, with "final" once she fell (" turns=fighter1,fighter2,final");
// " ending=shown" once the ending shows its end panel.
void printFinalFight(const eng::Runtime& runtime) {
  // Checked apart from the sorceress and the turns, so the ending is reported even when no
  // sorceress is found any more.
  if (const _GameController* gc = _GameController::instance.get())
    if (gc->zeramento && gc->zeramento->activeInHierarchy()) std::printf(" ending=shown");
  for (const mulherchefe* m : runtime.findObjectsOfType<mulherchefe>())
    std::printf(" mulher=%d@%s:%s/%s", m->vida, place(m->transform().position()).c_str(),
                mulherStateName(m->CurrentState),
                m->enyAnimation ? m->enyAnimation->currentStateName().c_str() : "-");
  std::string turns;
  // The turns are read from the class and not from an instance, so they can still be printed when
  // the loop above finds no sorceress.
  for (const std::string& t : mulherchefe::fightRecord()) turns += (turns.empty() ? "" : ",") + t;
  if (!turns.empty()) std::printf(" turns=%s", turns.c_str());
}

// What the story changed: the boots flag and the player's sheet (" botas=1
// spriteNamedoPlayer=char_b"), and the music track (" track=8").
void printStory(const eng::Runtime& runtime) {
  if (const _GameController* gc = _GameController::instance.get())
    std::printf(" botas=%d spriteNamedoPlayer=%s", gc->botas ? 1 : 0, gc->spriteNamedoPlayer.c_str());
  if (const AudioController* audio = runtime.findObjectOfType<AudioController>())
    std::printf(" track=%d", audio->turnodaMusica);
}

// The worm's fight, once it has begun: its routines in the order they ran, a routine
// that ran again at once shown once, the worm's life while it is there and the quest
// flags: " fight=combat1,combat2 worm=96 quests=0,0".
void printFight(const eng::Runtime& runtime, const _GameController* gc) {
  // The list of routines belongs to the class, so the order of the fight can be printed after the
  // worm itself is gone; an empty list means the fight has not begun.
  if (minhocao::rotinas.empty()) return;
  std::string fight;
  // Compares the routine with the last one written, which is the text after the final comma.
  // Without a comma, rfind gives npos and adding 1 wraps to 0, so the whole text is compared. The
  // run combat1, combat1, combat2 becomes "combat1,combat2".
  for (const std::string& r : minhocao::rotinas)
    if (fight.empty() || fight.substr(fight.rfind(',') + 1) != r) fight += (fight.empty() ? "" : ",") + r;
  std::printf(" fight=%s", fight.c_str());
  if (const minhocao* worm = runtime.findObjectOfType<minhocao>())
    std::printf(" worm=%s", _GameController::numberText(worm->vida).c_str());
  // The controller may be null here, unlike in the helpers that take it by reference; the routines
  // and the worm's life are printed before it is needed.
  if (!gc) return;
  std::string quests;
  for (bool q : gc->quests) quests += std::string(quests.empty() ? "" : ",") + (q ? "1" : "0");
  std::printf(" quests=%s", quests.empty() ? "-" : quests.c_str());
}

// The developer scene's tools and the intro slideshows: " statistic=1kgold
// setstats=allcollectcheck:1,1kgold:200 fps=60.0 fpswindow=10,10" and " slideshow=abertura1 skipped=1".
void printDevTools(const eng::Runtime& runtime) {
  if (const DebugArchiviements* panel = runtime.findObjectOfType<DebugArchiviements>(true)) {
    // The quoted text is a temporary, but it lives until the printf call has finished, so the
    // pointer handed over stays valid for the call. A panel without a text, or with an empty one,
    // prints "-".
    std::printf(" statistic=%s", panel->tx_statistic && !panel->tx_statistic->text.empty()
                                     ? ("'" + panel->tx_statistic->text + "'").c_str()
                                     : "-");
    std::string stats;
    for (const Achievement::StatCall& c : Achievement::statCalls())
      stats += eng::str(stats.empty() ? "" : ",", "'", c.key, "':", c.value);
    std::printf(" setstats=%s", stats.empty() ? "none" : stats.c_str());
  }
  if (const fps* meter = runtime.findObjectOfType<fps>(true))
    std::printf(" fps='%s' fpswindow=%.0f,%.0f", meter->sFPS.c_str(), static_cast<double>(meter->startRect.x),
                static_cast<double>(meter->startRect.y));
  if (const abertura1* a = abertura1::instance.get()) std::printf(" slideshow=abertura1 skipped=%d", a->cordado ? 1 : 0);
  if (const abertura2* a = abertura2::instance.get()) std::printf(" slideshow=abertura2 skipped=%d", a->cordado ? 1 : 0);
}

// Runs assets/scenes/<name>.json (the title unless named), which must be in the build list.
int runScene(eng::Runtime& runtime, const Options& options, const eng::ScriptedInput& script) {
  auto& scenes = eng::SceneManager::get();
  // The view is set up before the scene is loaded or built.
  app::setupHeadlessView(runtime, options);
  const std::string scene = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  // The showcase name is caught before the scene manager sees it, because that scene is built in
  // code. It is built without its keyboard hook here.
  if (scene == kShowcase) {
    buildShowcase(runtime, false);
  } else if (!scenes.loadSceneNow(scene)) {
    std::fprintf(stderr, "game: scene '%s' could not be loaded\n", scene.c_str());
    return 1;
  }
  // Must come after the load and before the first step, since the options affect only a game
  // controller that has not started yet.
  applySceneOptions(options);
  placePlayer(options);
  FightWatch fights;
  // A quit request from the game ends the run early, so fewer frames than asked for may be played;
  // with 0 frames the scene is loaded and reported without a single step.
  for (int i = 0; i < options.frames && !eng::Platform::quitRequested(); ++i) {
    // Every step has the same fixed length, whatever the speed of the machine: the default 600
    // frames ask for 10 seconds of play.
    runtime.step(1.0f / 60.0f);
    // The watch sees only what is running at the moment of sampling, so it has to look after every
    // step to get the phases and their order.
    fights.sample(runtime);
    app::syncHeadlessResolution(runtime);
    // Repeated because a step may have brought in a new scene with a fresh controller, which must
    // get the options before it starts. For a controller that has already started the call does
    // nothing.
    applySceneOptions(options);
  }
  // A failed screenshot ends the run with code 1 before any part of the summary is printed.
  if (!app::writeScreenshot(runtime, options)) return 1;
  // Scene name and frame count come from the engine and not from the options, so they show where
  // the game ended up after scene changes or an early quit.
  std::printf("scene=%s frames=%lld time=%.3f timescale=%g objects=%lld slot=%s", scenes.activeSceneName().c_str(),
              eng::Time::frameCount, static_cast<double>(eng::Time::time), static_cast<double>(eng::Time::timeScale),
              runtime.objectCount(), saveLoad::slot.c_str());
  // The singleton is fetched again for each section, and a scene without a controller, such as a
  // bare test scene, simply leaves those fields out.
  if (const _GameController* gc = _GameController::instance.get())
    std::printf(" state=%s level=%d life=%d/%d mana=%s/%s gold=%d playtime=%s", gameStateName(gc->CurrentState),
                gc->level, gc->HpMin, gc->HpMax, _GameController::numberText(gc->Mpmin).c_str(),
                _GameController::numberText(gc->Mpmax).c_str(), gc->gold, gc->timeText.c_str());
  if (const _GameController* gc = _GameController::instance.get()) {
    std::printf(" xp=%s/%s", _GameController::numberText(gc->XpMin).c_str(),
                _GameController::numberText(gc->XpMax).c_str());
    printEquipment(*gc);
    std::printf(" shieldpoints=%d/%d velhos=%d", gc->shieldPontoMin, gc->shieldPontoMax, gc->QuantidadeVelhos);
    printSpeakingScene(*gc);
    printSkills(runtime, *gc);
  }
  if (const _GameController* gc = _GameController::instance.get())
    std::printf(" rooms=%zu persist=%zu", gc->salasEncontradas.size(), gc->persist.size());
  if (const PlayerController* p = PlayerController::instance.get()) std::printf(" plane=%s", planeName(p->transform().position().z));
  if (const PlayerController* p = PlayerController::instance.get()) {
    const eng::Vec3 at = p->transform().position();
    std::printf(" player=%.2f,%.2f,%.2f facing=%s ground=%d anim=%s", static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(at.z), p->facingRight() ? "right" : "left",
                p->ground ? 1 : 0, p->playeranimation ? p->playeranimation->currentStateName().c_str() : "-");
    std::printf(" carrying=%s", p->slotEquipado ? p->slotEquipado->name.c_str() : "-");
  }
  if (const _GameController* gc = _GameController::instance.get()) {
    std::printf(" portal=");  // the unlocked teleport destinations
    if (gc->portal.empty()) std::printf("none");
    for (size_t i = 0; i < gc->portal.size(); ++i) std::printf("%s%s", i ? "," : "", gc->portal[i].c_str());
  }
  if (const _GameController* gc = _GameController::instance.get()) printProgress(*gc);
  printEnemies(runtime);
  printBossFight();
  printFinalFight(runtime);
  printStory(runtime);
  printFight(runtime, _GameController::instance.get());
  // Printed only when the watch saw a fight begin, as its summary is empty otherwise.
  if (const std::string f = fights.summary(); !f.empty()) std::printf(" fight=%s", f.c_str());
  printDevTools(runtime);
  printStoredSlots();
  printSettings();
  printInputSummary(options, script);
  // Closed only after printStoredSlots has read from the store.
  eng::KeyValueStore::closeShared();
  return 0;
}

}  // namespace

int runHeadless(const Options& options) {
  applyLaunchSettings(options);
  eng::Runtime runtime;
  // The script is a local here so that it outlives the whole run after being attached to the input
  // system. Without an input file it stays empty and unattached, yet runScene can still take it by
  // reference.
  eng::ScriptedInput script;
  if (!options.input.empty()) {
    std::vector<std::string> errors;
    if (!script.loadFile(options.input, errors)) {
      // Every problem found in the script is reported with the file's name before giving up, so
      // they can all be corrected in one go.
      for (const auto& e : errors) std::fprintf(stderr, "game: %s: %s\n", options.input.c_str(), e.c_str());
      return 2;
    }
    script.attach(eng::InputSystem::get());
  }
  return runScene(runtime, options, script);
}

}  // namespace app
