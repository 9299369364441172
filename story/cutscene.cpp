/*
 * Directs one scripted scene from its trigger to the hand-back of the game. A contact, Autostart
 * or an outside call leads to chamaChat(), which picks the opening by funcao; page requests then
 * enter through nextdiag(), and chat() either schedules the next line or starts the closing
 * routine. The game controller is the shared ground: it owns the state, the dialogue box, the
 * texts, the current scene and the list of played ids. ativo marks a scene as running, timeclic
 * spaces the pages, and held_ remembers that this scene put the game on hold.
 */
#include "story/cutscene.h"

#include <algorithm>
#include <cmath>

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "core/_GameController.h"
#include "engine/anim/armature.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {

constexpr float kBoxOpeningDelay = 0.7f;  // added to the click delay when the box opens
constexpr float kPageDelay = 0.4f;        // added by each accepted page
constexpr float kCollisionDelay = 0.1f;   // contact to opening
constexpr float kLineDelay = 0.1f;        // page to the line shown
constexpr float kCloseDelay = 0.1f;       // last page to the hand-back
constexpr float kClearDelay = 0.1f;       // hand-back to no current scene ("fechachat")
// Keep this above kClearDelay: Newfechachat() runs on the object being removed and has to clear
// the current scene before the object goes.
constexpr float kRemovalDelay = 0.11f;    // hand-back to the removal (destroiAposConversa)
constexpr float kMirrorDelay = 0.1f;      // a turn to the facing flag
constexpr int kFireBossLine = 80;         // the page that powers the fire boss up
constexpr int kArmourTrack = 9;           // "armorbota"
constexpr int kMarionetteTrack = 20;      // "chefao"
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kPlayerTag = "Player";
constexpr const char* kEndCallClears = "fechachat";
constexpr const char* kRetryFight = "chefe1";

// Parts of later subsystems, reached by their registered type names.
constexpr const char* kPersistenceType = "persist";
constexpr const char* kFireBossType = "fireBoss";

void show(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

// A component of that type name on the object or below it (inactive ones too).
eng::Component* componentInTree(eng::GameObject& go, std::string_view typeName) {
  // Depth first, the object itself before its children, so the first match on the way down wins;
  // null when the whole tree has none.
  if (eng::Component* c = go.getComponent(typeName)) return c;
  for (eng::GameObject* child : go.children())
    if (eng::Component* c = componentInTree(*child, typeName)) return c;
  return nullptr;
}

}  // namespace

ENG_REFLECT(cutscene) {
  r.field("TelaDeCarregamento", &cutscene::TelaDeCarregamento);
  r.field("id", &cutscene::id);
  r.field("destroiAposConversa", &cutscene::destroiAposConversa);
  r.field("CameraShake", &cutscene::CameraShake);
  r.field("PlayerController", &cutscene::PlayerController);
  r.field("_GameController", &cutscene::_GameController);
  r.field("AudioController", &cutscene::AudioController);
  r.field("Musica", &cutscene::Musica);
  r.field("trilha", &cutscene::trilha);
  r.field("moverplayer", &cutscene::moverplayer);
  r.field("movendoPlayer", &cutscene::movendoPlayer);
  r.field("pox", &cutscene::pox);
  r.field("userDirection", &cutscene::userDirection);
  r.field("ativo", &cutscene::ativo);
  r.field("linhaDoTexto", &cutscene::linhaDoTexto);
  r.field("linhaLimit", &cutscene::linhaLimit);
  r.field("timeclic", &cutscene::timeclic);
  r.field("touchbutton", &cutscene::touchbutton);
  r.field("funcao", &cutscene::funcao);
  r.field("funcaoEndchat", &cutscene::funcaoEndchat);
  r.field("obj", &cutscene::obj);
  r.field("objAnimations", &cutscene::objAnimations);
  r.field("Autostart", &cutscene::Autostart);
  r.field("loop", &cutscene::loop);
  r.field("NewArmorItem", &cutscene::NewArmorItem);
  r.field("ArmorItem", &cutscene::ArmorItem);
  r.field("newArmorCorpo", &cutscene::newArmorCorpo);
  r.field("ArmorCorpo", &cutscene::ArmorCorpo);

  // Routines and end calls are reached by these strings, so a renamed entry must be renamed in
  // chamaChat(), in the startRoutine() calls and in any scene data that names it as funcaoEndchat.
  r.method("chamaChat", &cutscene::chamaChat);
  r.method("semColisao", &cutscene::semColisao);
  r.method("nextdiag", &cutscene::nextdiag);
  r.method("chat", &cutscene::chat);
  r.method("eventodestroi", &cutscene::eventodestroi);
  r.method("chamaGuardas", &cutscene::chamaGuardas);

  r.method("colidiu", &cutscene::colidiu);
  r.method("proximoTexto", &cutscene::proximoTexto);
  r.method("fechachat", &cutscene::fechachat);
  r.method("Newfechachat", &cutscene::Newfechachat);
  r.method("finalreuniao2", &cutscene::finalreuniao2);
  r.method("mirror1", &cutscene::mirror1);
  r.method("mirror2", &cutscene::mirror2);

  r.method("stage1", &cutscene::stage1);
  r.method("start1", &cutscene::start1);
  r.method("reuniao", &cutscene::reuniao);
  r.method("meninaend", &cutscene::meninaend);
  r.method("guardaorc", &cutscene::guardaorc);
  r.method("intro1", &cutscene::intro1);

  r.method("armadurabota", &cutscene::armadurabota);
  r.method("armaduracapacete", &cutscene::armaduracapacete);
  r.method("armadurapeito", &cutscene::armadurapeito);
  r.method("armaduraluva", &cutscene::armaduraluva);
  r.method("armaduracapa", &cutscene::armaduracapa);
  r.method("armadurabrinco", &cutscene::armadurabrinco);
  r.method("armaduracolar", &cutscene::armaduracolar);
  r.method("armaduraanel", &cutscene::armaduraanel);
  r.method("armadurabota2", &cutscene::armadurabota2);
  r.method("armaduracapacete2", &cutscene::armaduracapacete2);
  r.method("armadurapeito2", &cutscene::armadurapeito2);
  r.method("armaduraluva2", &cutscene::armaduraluva2);
  r.method("armaduracapa2", &cutscene::armaduracapa2);
  r.method("joiafinal", &cutscene::joiafinal);
  r.method("endarmor", &cutscene::endarmor);
  r.method("endarmor2", &cutscene::endarmor2);

  r.method("chefe", &cutscene::chefe);
  r.method("chefevolta", &cutscene::chefevolta);
  r.method("chefe1start", &cutscene::chefe1start);
  r.method("chefe1upend", &cutscene::chefe1upend);
  r.method("chefao", &cutscene::chefao);
  r.method("chefaoend", &cutscene::chefaoend);
  r.method("chefaoend2", &cutscene::chefaoend2);
  r.method("bossStart", &cutscene::bossStart);
  r.method("firego", &cutscene::firego);
  r.method("chefefire1", &cutscene::chefefire1);
  r.method("firedestroi", &cutscene::firedestroi);
}

// ---------------------------------------------------------------- life

void cutscene::start() {
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  findParts();
  // The parts have to be found by now, because an opening reads the game controller, the player
  // and the audio controller at once.
  if (Autostart) chamaChat();
  if (inputActions) {
    confirm = inputActions->findAction("confirm");
    confirmMobile = inputActions->findAction("mouseClick");
    for (eng::InputAction* a : {confirm, confirmMobile})
      if (a) a->enable();
  }
}

void cutscene::findParts() {
  // Overwrites whatever the reflected fields brought along, so the parts used are the ones found
  // in the running scene, or none.
  TelaDeCarregamento = eng::rt().findObjectOfType<::TelaDeCarregamento>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  CameraShake = eng::rt().findObjectOfType<::CameraShake>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!_GameController)
    eng::warnOnce("cutscene.gc", eng::str("cutscene on '", gameObject().name,
                                          "': no game controller; its scene can neither hold the game nor talk"));
  if (!PlayerController)
    eng::warnOnce("cutscene.player", eng::str("cutscene on '", gameObject().name, "': no player in the scene"));
}

void cutscene::update() {
  // The last subtraction may end slightly below zero: 0.010 s left minus a frame of 0.016 s gives
  // -0.006, and the next page then leaves 0.394 s instead of 0.4.
  if (timeclic > 0) timeclic -= eng::Time::deltaTime;
}

void cutscene::fixedUpdate() {
  // loop is a latch: the played-before check runs on the first physics step and is not repeated.
  if (!loop) {
    loop = true;
    dropWhenPlayed();
  }
  if (!movendoPlayer) return;
  if (!PlayerController) {
    movendoPlayer = false;
    return;
  }
  eng::Transform& t = PlayerController->transform();
  // Only x decides the arrival, and the player may pass pox by up to one step. With a velocity of
  // 1 and steps of 0.02 s, a walk from x 2 to x 3 takes about 50 steps of 0.02 units.
  if (t.position().x < pox) {
    eng::logDebug("movendo");
    const eng::Vec2 step = userDirection * eng::Time::deltaTime;
    t.translate({step.x, step.y, 0}, true);
  } else {
    eng::logDebug("nao movendo");
    endWalk();
  }
}

// A scene already played removes itself. One that opened at its own start before this
// check hands back what it took first, so that its removal leaves no game on hold.
void cutscene::dropWhenPlayed() {
  ::_GameController* g = _GameController.get();
  // Without a game controller there is no list to ask, so the scene counts as not played and
  // stays.
  if (!g || std::find(g->persist.begin(), g->persist.end(), id) == g->persist.end()) return;
  if (ativo) {
    eng::logWarning("cutscene '", gameObject().name, "' opened and was played before (id ", id,
                    "): it hands the game back and goes");
    // Both conditions matter: held_ tells that this scene set the state, and the comparison leaves
    // alone a state that something else has set since.
    if (held_ && g->CurrentState == GameState::CUTSCENE) g->CurrentState = GameState::GAMEPLAY;
    // The box is hidden only while this scene is still the current one; otherwise it may be
    // showing another scene's dialogue.
    if (g->cutscene.get() == this) {
      show(g->hudchat, false);
      g->cutscene = nullptr;
    }
    if (movendoPlayer) endWalk();
  }
  eng::destroy(&gameObject());
}

// The walk stops with the director's physics steps: the player gets its controls back.
void cutscene::onDisable() {
  if (movendoPlayer) endWalk();
}

void cutscene::endWalk() {
  // Cleared before the player is looked at, so the walk also ends when the player is gone, and a
  // later onDisable() does not end it twice.
  movendoPlayer = false;
  if (!PlayerController) return;
  if (PlayerController->playeranimation) PlayerController->playeranimation->play("idle");
  PlayerController->setEnabled(true);
}

void cutscene::onCollisionEnter2D(const eng::Collision2D& c) {
  // A second contact while the first waits out its delay opens nothing more.
  if (ativo || routineCount("colidiu") > 0 || !c.gameObject().compareTag(kPlayerTag)) return;
  // Started by name because the guard above counts running routines under that same name.
  if (gameObject().activeInHierarchy()) startRoutine("colidiu");
}

eng::Routine cutscene::colidiu() {
  eng::logDebug("colidiu cutscene");
  co_await eng::wait(kCollisionDelay);
  chamaChat();
  if (!PlayerController) co_return;
  // The walk is set up after the opening, since most openings play "idle" and would replace the
  // walking clip. The player component is disabled so that its own control does not compete with
  // fixedUpdate(), which moves it until endWalk() enables it again.
  if (moverplayer) {
    PlayerController->setEnabled(false);
    if (PlayerController->playeranimation) PlayerController->playeranimation->play("Walk 0");
    movendoPlayer = true;
    // A player already at or past pox needs no rightward speed, because the next physics step ends
    // the walk. Only a target still ahead, such as x 2 with pox 5 and a velocity of -1, is
    // reported.
    if (userDirection.x <= 0 && PlayerController->transform().position().x < pox)
      eng::logError("cutscene '", gameObject().name, "': the walk to x ", pox, " does not go rightwards (",
                    userDirection.x, "); the player stays held until it gets there");
  }
  PlayerController->dashEnd();
}

// ---------------------------------------------------------------- openings

void cutscene::semColisao() { chamaChat(); }

// Every branch sets ativo, directly or through claim(), before it returns. From then on new
// contacts are turned away and nextdiag() accepts pages as soon as timeclic has run down.
void cutscene::chamaChat() {
  const std::string& f = funcao;
  if (f == "intro") {
    claim();
    hold();
    boxOpening();
  } else if (f == "reuniao" || f == "icecave") {
    claim();
    idle();
    hold();
    boxOpening();
  } else if (f == "teleporte") {
    recordId();
    claim();
    idle();
    hold();
    boxOpening();
  } else if (f == "chatchefe1") {
    claim();
    boxOpening();
  } else if (f == "reuniao2") {
    // slot() gives null for an empty or absent entry after logging it, and the helpers called on
    // its result accept null, so these calls nest without further checks.
    recordPersistenceIdOf(slot(obj, 2, "obj"));
    ativo = true;
    switchOffBoxCollider(slot(obj, 1, "obj"), "obj[1]");
    if (::_GameController* g = gc())
      for (int i : {0, 1})
        if (eng::GameObject* go = slot(obj, i, "obj")) g->ObjetosTemporarios.push_back(go);
    makeCurrent();
    idle();
    loopSkeleton(slot(obj, 0, "obj"), "idle2");
    hold();
    boxOpening();
    faceLeft(PlayerController ? &PlayerController->gameObject() : nullptr);
  } else if (f == "menina1") {
    recordId();
    // This routine belongs to the audio controller, so the fade does not depend on how long this
    // scene's object lives.
    if (AudioController) AudioController->startRoutine("audiofade");
    if (eng::Animator* a = slot(objAnimations, 0, "objAnimations")) a->gameObject().setActive(true);
    claim();
    idle();
    hold();
    boxOpening();
    eng::GameObject* player = findNamed("player", "the turn to the left");
    setSlot(obj, 0, player, "obj");
    // The turn uses the object just found rather than obj[0], so it happens even when the list has
    // no slot to keep it.
    faceLeft(player);
  } else if (f == "icecapitao") {
    ativo = true;
    recordId();
    makeCurrent();
    idle();
    hold();
    boxOpening();
    faceRight(findNamed("player", "the turn to the right"));
  } else if (f == "guardavsorc") {
    recordId();
    claim();
    idle();
    hold();
    switchOffBoxCollider(&gameObject(), "its own");
    show(slot(obj, 0, "obj"), true);
    eng::GameObject* orc = findNamed("Orc_fighiter1(Clone)", "the guards' fight");
    setSlot(obj, 1, orc, "obj");
    show(orc, false);
    startRoutine("guardaorc");
  } else if (f == "armorbota") {
    eng::logDebug("armorbota");
    ativo = true;
    if (::_GameController* g = gc()) show(g->panelMap, false);
    trackSwitch(kArmourTrack);
    switchOffBoxCollider(&gameObject(), "its own");
    makeCurrent();
    idle();
    hold();
    boxOpening();
  } else if (f == "stage1") {
    ativo = true;
    startRoutine("stage1");
    show(slot(obj, 4, "obj"), true);
  } else if (f == "chefe1" || f == "chefe1retorna") {
    eng::logDebug("chefe1");
    ativo = true;
    if (::_GameController* g = gc()) g->funcaoMorte = kRetryFight;
    makeCurrent();
    idle();
    hold();
    startRoutine(f == "chefe1" ? "chefe" : "chefevolta");
    // Sets the picture ahead of the box. Text and speaker stay as they are and timeclic is not
    // raised, unlike in boxOpening().
    portraitOnly();
  } else if (f == "chefao") {
    ativo = true;
    eng::GameObject* boss = findNamed("chefao", "the marionette's scene");
    // Stored even when nothing was found: the slot is then emptied, so no older actor stays in it.
    setSlot(obj, 0, boss, "obj");
    if (boss) {
      eng::GameObject* sprite = nullptr;  // the last direct child of that name
      // The loop has no early exit on purpose of its result: with two children of that name, the
      // later one is kept.
      for (eng::GameObject* child : boss->children())
        if (child->name == "spritechefao") sprite = child;
      if (!sprite)
        eng::logError("cutscene '", gameObject().name, "': 'chefao' has no child 'spritechefao'");
      else
        setSlot(objAnimations, 1, sprite->getComponent<eng::Animator>(), "objAnimations");
      setSlot(objAnimations, 2, boss->getComponent<eng::Animator>(), "objAnimations");
    }
    makeCurrent();
    idle();
    hold();
    dropDashCharge();
    startRoutine("chefao");
    if (eng::GameObject* wall = findNamed("paredeFecha", "the closing wall")) {
      if (auto* a = wall->getComponent<eng::Animator>()) a->play("chefao_parede_fecha");
      else eng::logError("cutscene '", gameObject().name, "': 'paredeFecha' has no animator");
    }
    if (AudioController) {
      std::vector<bool>& loops = AudioController->loop;
      // Track 20 needs a list of at least 21 flags. The flag is cleared before the switch below,
      // so the track already counts as not looping when it is asked for.
      if (static_cast<size_t>(kMarionetteTrack) < loops.size()) loops[kMarionetteTrack] = false;
      else eng::logError("cutscene '", gameObject().name, "': the audio controller has no loop flag ", kMarionetteTrack);
    }
    trackSwitch(kMarionetteTrack);
  } else if (f == "bossStart" || f == "chefefogo" || f == "firedestroi" || f == "firego") {
    claim();
    // Three of the four openings share their name with their routine; only "chefefogo" is
    // translated, to "chefefire1".
    startRoutine(f == "chefefogo" ? std::string("chefefire1") : f);
  }
}

// ---------------------------------------------------------------- paging

void cutscene::nextdiag() {
  if (ativo && timeclic <= 0) {
    ++linhaDoTexto;
    chat();
  }
  if (linhaDoTexto == kFireBossLine) powerUpFireBoss();
}

void cutscene::chat() {
  eng::logDebug("clic chat");
  // Applies to the closing page as well. The 0.4 s must stay longer than kLineDelay, so that a
  // line appears before the next page can be accepted.
  timeclic += kPageDelay;
  ::_GameController* g = gc();
  if (linhaDoTexto < linhaLimit) {
    startRoutine("proximoTexto");
    if (g && g->hudchat)
      if (auto* a = g->hudchat->getComponent<eng::Animator>()) a->play("chat_clic");
    return;
  }
  eng::GameObject* current = g && g->cutscene ? &g->cutscene->gameObject() : nullptr;
  eng::logDebug("finalizou texto ", gameObject().name, " / ", current ? current->name : std::string("none"));
  startRoutine("fechachat");
}

eng::Routine cutscene::proximoTexto() {
  co_await eng::wait(kLineDelay);
  // Reads the line after the wait, not when the routine was started, so it shows whichever line is
  // current by then.
  showLine(linhaDoTexto);
}

eng::Routine cutscene::fechachat() {
  eng::logDebug("fechachat ", gameObject().name);
  co_await eng::wait(kCloseDelay);
  ::_GameController* g = gc();
  if (g) {
    // The game is handed back before the end call goes out, so an end method that changes the
    // state or opens the box again has the last word.
    g->CurrentState = GameState::GAMEPLAY;
    show(g->hudchat, false);
  }
  held_ = false;
  eng::logDebug("funcaoEndchat1: ", funcaoEndchat);
  if (!funcaoEndchat.empty()) {
    eng::logDebug("funcaoEndchat2: ", funcaoEndchat);
    // This value is not sent as a message: "fechachat" is also the registered name of this
    // routine, which would start itself over instead of clearing the current scene.
    if (funcaoEndchat == kEndCallClears) startRoutine("Newfechachat");
    else gameObject().sendMessage(funcaoEndchat);
  }
  if (destroiAposConversa) eng::destroy(&gameObject(), kRemovalDelay);
}

eng::Routine cutscene::Newfechachat() {
  eng::logDebug("new fechachat ", gameObject().name);
  co_await eng::wait(kClearDelay);
  closeWith(true);
}

eng::Routine cutscene::finalreuniao2() {
  co_await eng::wait(kClearDelay);
  // Sets the state and hides the box once more, then does what fechachat() leaves undone: it takes
  // the scene out of the game controller.
  closeWith(true);
}

void cutscene::closeWith(bool clearCurrent) {
  // Dropped before the game controller is checked, so the hold is forgotten even when there is
  // nobody to hand back to.
  held_ = false;
  ::_GameController* g = gc();
  if (!g) return;
  g->CurrentState = GameState::GAMEPLAY;
  show(g->hudchat, false);
  if (clearCurrent) g->cutscene = nullptr;
}

// The fire boss's scene reaches this line as it shows the boss gathering its power.
void cutscene::powerUpFireBoss() {
  eng::GameObject* boss = slot(obj, 1, "obj");
  if (!boss) return;
  if (auto* a = boss->getComponentInChildren<eng::Animator>(true)) a->play("energia_bossFire");
  else eng::logError("cutscene '", gameObject().name, "': '", boss->name, "' has no animator to power up");
  eng::Component* fire = componentInTree(*boss, kFireBossType);
  // The boss is reached through reflection, without its class: component by type name, field by
  // name, then the object the field refers to. A gap anywhere in that chain yields null and ends
  // in the single error below.
  const eng::FieldInfo* aura = fire ? fire->type().findField("chamas") : nullptr;
  eng::GameObject* flames = aura && aura->object ? aura->object(*fire) : nullptr;
  if (flames) flames->setActive(true);
  else eng::logError("cutscene '", gameObject().name, "': '", boss->name, "' has no fire boss with its flames (chamas)");
}

void cutscene::eventodestroi() { eng::destroy(&gameObject()); }

void cutscene::chamaGuardas() {
  for (size_t i = 0; i < obj.size(); ++i) {
    // An empty entry is reported and passed over, so the objects after it are still switched on.
    if (obj[i]) obj[i]->setActive(true);
    else eng::logError("cutscene '", gameObject().name, "': obj[", i, "] is none");
  }
}

eng::Routine cutscene::mirror1() {
  co_await eng::wait(kMirrorDelay);
  // Checked after the wait, because the player may have gone in the meantime. The scale was
  // already turned by faceLeft(); this flag follows it.
  if (PlayerController) PlayerController->mirror = true;
}

eng::Routine cutscene::mirror2() {
  co_await eng::wait(kMirrorDelay);
  if (PlayerController) PlayerController->mirror = false;
}

// ---------------------------------------------------------------- steps

void cutscene::showLine(int line) {
  ::_GameController* g = gc();
  if (!g) return;
  std::string missing;
  auto at = [&](const std::vector<std::string>& list, const char* name) -> std::string {
    if (line >= 0 && static_cast<size_t>(line) < list.size()) return list[static_cast<size_t>(line)];
    missing += missing.empty() ? name : eng::str(", ", name);
    return {};
  };
  const std::string text = at(g->dialogos, "dialogos");
  const std::string speaker = at(g->dialoQuemFala, "dialoQuemFala");
  const std::string portrait = at(g->avatar, "avatar");
  if (!missing.empty())
    eng::logError("cutscene '", gameObject().name, "': line ", line, " is outside ", missing, "; shown empty");
  if (g->textchat) g->textchat->text = text;
  if (g->textNick) g->textNick->text = speaker;
  if (g->CurrentAvatar) g->CurrentAvatar->sprite = portrait;
}

void cutscene::boxOpening() {
  if (::_GameController* g = gc()) show(g->hudchat, true);
  // Added to what is left, not set: a scene that opens with 0.5 s still running takes its first
  // page after 1.2 s, one that has long been waiting after about 0.7 s.
  timeclic += kBoxOpeningDelay;
  showLine(linhaDoTexto);
}

void cutscene::portraitOnly() {
  ::_GameController* g = gc();
  if (!g || !g->CurrentAvatar) return;
  if (linhaDoTexto >= 0 && static_cast<size_t>(linhaDoTexto) < g->avatar.size()) {
    g->CurrentAvatar->sprite = g->avatar[static_cast<size_t>(linhaDoTexto)];
    return;
  }
  eng::logError("cutscene '", gameObject().name, "': line ", linhaDoTexto, " is outside avatar; no portrait");
  // Emptied so that the portrait of an earlier speaker does not stay on screen.
  g->CurrentAvatar->sprite.clear();
}

void cutscene::claim() {
  ativo = true;
  // Looks the director up on its own object, while makeCurrent() stores this one directly; the two
  // agree as long as the object carries a single director.
  if (::_GameController* g = gc()) g->cutscene = gameObject().getComponent<::cutscene>();
}

void cutscene::makeCurrent() {
  if (::_GameController* g = gc()) g->cutscene = this;
}

void cutscene::idle() {
  if (PlayerController && PlayerController->playeranimation) PlayerController->playeranimation->play("idle");
}

void cutscene::hold() {
  if (::_GameController* g = gc()) {
    g->CurrentState = GameState::CUTSCENE;
    // Set only when the state was really changed, since dropWhenPlayed() relies on it to decide
    // whether there is something to give back.
    held_ = true;
  }
}

void cutscene::recordId() {
  if (::_GameController* g = gc()) g->persist.push_back(id);
}

void cutscene::trackSwitch(int track) {
  if (AudioController) AudioController->trackSwitch(track);
}

void cutscene::faceLeft(eng::GameObject* who) {
  if (!who) return;
  eng::Vec3 s = who->transform().localScale();
  // Taking the absolute value first makes the result independent of the current side: 1.5 and -1.5
  // both become -1.5, where a plain sign change would turn a left-facing actor to the right.
  s.x = -std::fabs(s.x);
  who->transform().setLocalScale(s);
  // The routine sets the flag of PlayerController whoever was turned here, so pass the player's
  // object.
  startRoutine("mirror1");
}

void cutscene::faceRight(eng::GameObject* who) {
  if (!who) return;
  eng::Vec3 s = who->transform().localScale();
  s.x = std::fabs(s.x);
  who->transform().setLocalScale(s);
  startRoutine("mirror2");
}

// ---------------------------------------------------------------- helpers

::_GameController* cutscene::gc() {
  // The warning appears once, but null comes back each time, so every caller has to test the
  // result.
  if (!_GameController)
    eng::warnOnce("cutscene.gc.step", eng::str("cutscene on '", gameObject().name,
                                               "': no game controller; its steps on the game and the box are skipped"));
  return _GameController.get();
}

eng::GameObject* cutscene::slot(const std::vector<eng::Ref<eng::GameObject>>& list, int index, const char* listName) {
  // The range is tested before the entry is read, so a negative or too large index and an empty
  // entry all end in the same error and null.
  if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
    return list[static_cast<size_t>(index)].get();
  eng::logError("cutscene '", gameObject().name, "': no ", listName, "[", index, "] (", list.size(),
                " entries); that step is skipped");
  return nullptr;
}

eng::Animator* cutscene::slot(const std::vector<eng::Ref<eng::Animator>>& list, int index, const char* listName) {
  if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
    return list[static_cast<size_t>(index)].get();
  eng::logError("cutscene '", gameObject().name, "': no ", listName, "[", index, "] (", list.size(),
                " entries); that step is skipped");
  return nullptr;
}

// Replaces an existing entry and does not grow the list; a null value empties the slot. An index
// outside leaves the list untouched and returns false.
template <class T>
bool cutscene::setSlot(std::vector<eng::Ref<T>>& list, int index, T* value, const char* listName) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) {
    list[static_cast<size_t>(index)] = value;
    return true;
  }
  eng::logError("cutscene '", gameObject().name, "': ", listName, " has no slot ", index, " (", list.size(),
                " entries) to keep what was found");
  return false;
}

eng::GameObject* cutscene::findNamed(const char* name, const char* forWhat) {
  eng::GameObject* go = eng::rt().find(name);
  if (!go) eng::logError("cutscene '", gameObject().name, "': no object '", name, "' for ", forWhat, "; that step is skipped");
  return go;
}

void cutscene::switchOffBoxCollider(eng::GameObject* go, const char* whose) {
  // Null is accepted silently here because slot(), where such a null comes from, has already
  // reported it.
  if (!go) return;
  if (auto* box = go->getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
  else eng::logError("cutscene '", gameObject().name, "': ", whose, " box collider is missing on '", go->name, "'");
}

void cutscene::recordPersistenceIdOf(eng::GameObject* go) {
  if (!go) return;
  eng::Component* keeper = go->getComponent(kPersistenceType);
  const eng::FieldInfo* field = keeper ? keeper->type().findField("id") : nullptr;
  // The id is read by letting the field write itself out as JSON. A missing component or field
  // leaves an empty value, which is not a string and so takes the same error path as an id of
  // another type.
  const eng::Json value = field ? field->write(*keeper) : eng::Json();
  if (!value.is_string()) {
    eng::logError("cutscene '", gameObject().name, "': '", go->name, "' has no persistence id to record");
    return;
  }
  if (::_GameController* g = gc()) g->persist.push_back(value.get<std::string>());
}

void cutscene::dropDashCharge() {
  if (!PlayerController) return;
  // The charge and its visible effect are cleared together, so no glow is left over while the
  // scene holds the player.
  PlayerController->dashTime = 0;
  if (PlayerController->fxdash) PlayerController->fxdash->setActive(false);
}

void cutscene::loopSkeleton(eng::GameObject* go, const char* clip) {
  if (!go) return;
  // The 0 is the play count and stands for looping without end.
  if (auto* skeleton = go->getComponentInChildren<eng::Armature>(true)) skeleton->play(clip, 0);
  else eng::logError("cutscene '", gameObject().name, "': '", go->name, "' has no skeleton to play '", clip, "'");
}
