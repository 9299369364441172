/*
 * Turns a call of interacao into a granted power-up, a stopped-time presentation and the return to
 * play. interacao looks funcao up in a table and calls the matching effect, which starts one of
 * four named routines; each awaits hold with its own kind. hold shows the panel, raises hearts or
 * mana where due, stops time and waits. endHold then restores time, sound and game state and,
 * except for the ice crystal, records id in persist. HoldEnd calls endHold when a routine is cut
 * short, so both ways out share it.
 */
#include "player/PickupHeath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/log/drop_errors.h"
#include "engine/render/sprite_renderer.h"
#include "platform/AchievementController.h"
#include "player/AutoMove.h"
#include "player/PlayerController.h"
#include "player/dropPanel.h"
#include "player/pickups.h"
#include "story/LanguageFile.h"

namespace {
constexpr double kHoldSeconds = 4.0;  // real time
constexpr int kPickupSound = 13;      // in SoundFX
constexpr int kHeartSubtitle = 36;    // menu entry under the heart's name
constexpr int kManaName = 139;        // dialogos entry naming the mana crystal
constexpr const char* kManaSubtitle = "MP";
constexpr int kHeartsGained = 2;      // life points of one heart
constexpr int kFirstHearts = 4;       // life points before any heart power-up
// A new maximum of 3 therefore means one crystal found.
constexpr int kCrystalsAtStart = 2;   // the new maximum mana minus this is the crystals found
constexpr int kCrankQuest = 1;
// Rumble of a pickup: the low amplitude and the time are what the rumble uses.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleLowFrequency = 100;
constexpr float kRumbleHighFrequency = 200;
constexpr float kRumbleSeconds = 0.5f;

using Effect = void (PickupHeath::*)();
struct FuncaoEffect {
  std::string_view funcao;
  Effect effect;
};
// The one list of valid funcao values. Matching is exact and case-sensitive, and a new kind of
// pickup needs a row here before interacao can take it.
constexpr FuncaoEffect kEffects[] = {
    {"heath", &PickupHeath::heath},           {"mana", &PickupHeath::mana},
    {"gelo", &PickupHeath::gelo},             {"bumerangue", &PickupHeath::bumerangue},
    {"bat", &PickupHeath::bat},               {"pig", &PickupHeath::pig},
    {"bomba", &PickupHeath::bomba},           {"manivela", &PickupHeath::manivela},
};

Effect effectFor(const std::string& funcao) {
  for (const FuncaoEffect& e : kEffects)
    if (e.funcao == funcao) return e.effect;
  // Null marks an unknown name; interacao and knownFuncao both rely on it.
  return nullptr;
}

// A sprite's own name: the frame part of "sheet/frame".
std::string_view spriteName(std::string_view sprite) {
  const size_t slash = sprite.rfind('/');
  // "skills/bat" gives "bat", and a name without a slash comes back whole. The result is a view
  // into the argument, so it must not outlive that string.
  return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}
}  // namespace

// Hands the game back when a hold ends before its time (the pickup switched off or
// removed meanwhile), so that no stopped time or held state outlives it.
struct PickupHeath::HoldEnd {
  PickupHeath* self;
  Hold kind;
  // Set just before the normal endHold call, so the destructor does not end the same hold a second
  // time.
  bool done = false;
  ~HoldEnd() {
    if (!done) self->endHold(kind, false);
  }
};

ENG_REFLECT(PickupHeath) {
  r.field("funcao", &PickupHeath::funcao);
  r.field("id", &PickupHeath::id);
  r.field("ativo", &PickupHeath::ativo);
  r.field("idItem", &PickupHeath::idItem);
  r.field("nametittle", &PickupHeath::nametittle);
  r.field("fx", &PickupHeath::fx);
  r.field("obj", &PickupHeath::obj);
  r.field("posicaoObj", &PickupHeath::posicaoObj);
  r.method("interacao", &PickupHeath::interacao);
  r.method("heath", &PickupHeath::heath);
  r.method("mana", &PickupHeath::mana);
  r.method("gelo", &PickupHeath::gelo);
  r.method("bumerangue", &PickupHeath::bumerangue);
  r.method("bat", &PickupHeath::bat);
  r.method("pig", &PickupHeath::pig);
  r.method("bomba", &PickupHeath::bomba);
  r.method("manivela", &PickupHeath::manivela);
  r.method("checkskill", &PickupHeath::checkskill);
  r.method("checkdash", &PickupHeath::checkdash);
  // The effects start their holds by the names ativa, addmana, ativa2 and ativa3, so a rename has
  // to be made in both places.
  r.method("ativa", &PickupHeath::ativa);
  r.method("addmana", &PickupHeath::addmana);
  r.method("ativa2", &PickupHeath::ativa2);
  r.method("ativa3", &PickupHeath::ativa3);
}

// A hold still pending ends here, while this component is whole.
PickupHeath::~PickupHeath() { stopAllRoutines(); }

void PickupHeath::start() {
  // Looked up once. Only a missing game controller is reported here, since without it interacao
  // refuses the pickup; the other references are tested where they are used.
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  Hud = eng::rt().findObjectOfType<::Hud>();
  if (!_GameController) eng::warnOnce("PickupHeath:gc", "PickupHeath: no game controller; power-ups cannot be taken");

  inputActions_ = eng::InputActionAsset::load("InputController");
  attackAction_ = inputActions_ ? inputActions_->findAction("atacar") : nullptr;
  if (!attackAction_) {
    eng::warnOnce("PickupHeath:atacar", "PickupHeath: no input action 'atacar'; a held dash charge is dropped");
    // attackAction_ stays null on this path, which tells onDestroy that there are no callbacks to
    // remove.
    return;
  }
  attackAction_->enable();
  using Ctx = eng::InputCallbackContext;
  performedId_ = attackAction_->onPerformed(
      this, [this](const Ctx& c) { eng::dropErrors("PickupHeath.atacar", [&] { OnAttackPerformed(c); }); });
  cancelledId_ = attackAction_->onCancelled(
      this, [this](const Ctx& c) { eng::dropErrors("PickupHeath.atacar", [&] { OnAttackCanceled(c); }); });
}

void PickupHeath::onDestroy() {
  if (!attackAction_) return;
  // Both callbacks capture this, so they must be gone before the component is.
  attackAction_->removeCallback(performedId_);
  attackAction_->removeCallback(cancelledId_);
  attackAction_ = nullptr;
}

// atacando follows the attack button between these two callbacks; checkdash reads it when a hold
// ends.
void PickupHeath::OnAttackPerformed(const eng::InputCallbackContext&) { atacando = true; }
void PickupHeath::OnAttackCanceled(const eng::InputCallbackContext&) { atacando = false; }

void PickupHeath::fixedUpdate() {
  ::_GameController* gc = _GameController.get();
  // Removes a pickup whose id is already recorded as taken. It also clears away one whose hold was
  // interrupted, because endHold records the id but does not destroy the object then. Pickups
  // sharing an id disappear together.
  if (gc && std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end())
    eng::destroy(&gameObject());
}

// Uses the same table as interacao, so a name accepted here is one that has an effect there.
bool PickupHeath::knownFuncao(const std::string& f) { return effectFor(f) != nullptr; }

// ---------------------------------------------------------------- taking it

void PickupHeath::interacao() {
  if (ativo) return;
  const Effect effect = effectFor(funcao);
  if (!effect) {
    eng::warnOnce(eng::str("PickupHeath:funcao:", gameObject().name),
                  eng::str("PickupHeath '", gameObject().name, "': unknown funcao '", funcao, "'; it is not taken"));
    return;
  }
  ::_GameController* gc = _GameController.get();
  // Like the unknown-name case, this leaves before ativo is set, so the pickup can still be taken
  // later.
  if (!gc) return;

  // Set before anything else changes, so a second call during the hold cannot grant the effect
  // twice.
  ativo = true;
  gc->CurrentState = GameState::CUTSCENE;
  gameObject().setParent(nullptr, true);
  ::AudioController* audio = AudioController.get();
  // Silences the ordinary effects source while the pickup sound plays on sFX2; endHold gives both
  // sources their full volume back.
  if (audio && audio->sFX) audio->sFX->setVolume(0);
  gc->StartVibration(kRumbleAmplitude, kRumbleLowFrequency, kRumbleAmplitude, kRumbleHighFrequency, kRumbleSeconds);
  if (audio) {
    const std::string clip = audio->soundFX(kPickupSound);
    if (!clip.empty()) ::AudioController::playEffect(audio->sFX2.get(), clip);
  }
  (this->*effect)();
}

// ---------------------------------------------------------------- effects

void PickupHeath::heath() {
  startPlayerGlow("heath");
  if (fx) fx->setActive(true);
  // Only the sprite is hidden: switching the whole object off would end the routine started next
  // and cut the hold short.
  hideSprite();
  startRoutine("ativa");  // its hook follows the hold
}

void PickupHeath::mana() {
  startPlayerGlow("manaadd");
  hideSprite();
  startRoutine("addmana");  // the new maximum is in place from here on
  if (::_GameController* gc = _GameController.get()) {
    const double whole = std::trunc(static_cast<double>(gc->Mpmax));
    // The count handed to the achievement hook drops any fraction: Mpmax 5.5 gives 5 - 2 = 3. The
    // lower clamp bound is INT_MIN + 2 so that subtracting the 2 starting crystals cannot
    // overflow.
    const int crystals = static_cast<int>(std::clamp<double>(whole, INT_MIN + 2.0, INT_MAX)) - kCrystalsAtStart;
    AchievementController::call(&AchievementController::diamentes, crystals);
  }
}

void PickupHeath::gelo() {
  ::_GameController* gc = _GameController.get();
  if (obj) {
    // The spawned object takes the player's rotation, or none when there is no player.
    const eng::Quat rot = PlayerController ? PlayerController->transform().localRotation() : eng::Quat::identity();
    if (eng::GameObject* crystal = eng::instantiate(obj, posicaoObj, rot); crystal && gc)
      gc->ObjetosTemporarios.emplace_back(crystal);
  } else {
    eng::warnOnce("PickupHeath:obj", "PickupHeath: the ice crystal has no object to spawn (obj)");
  }
  // The walk outlasts the hold: endHold sets GAMEPLAY, but a walker in the scene sets CUTSCENE
  // again in each physics step until the switch is cleared.
  startScriptedWalk();
  startRoutine("ativa3");
  AchievementController::call(&AchievementController::cristalGelo);
}

void PickupHeath::bumerangue() {
  if (::_GameController* gc = _GameController.get()) {
    gc->bumerangue = true;
    if (gc->panelskillicon) gc->panelskillicon->setActive(true);
    gc->skillname.push_back("bumerangue");
    // Unlike the skills that go through learnSkill, the boomerang is also equipped at once, so
    // checkskill must come after this line to show its icon.
    gc->skillEquipado = "bumerangue";
    checkskill();
  }
  startRoutine("ativa2");
  AchievementController::call(&AchievementController::obtembumerangue);
}

void PickupHeath::bat() {
  if (::_GameController* gc = _GameController.get()) learnSkill(gc->bat, "bat");
  startRoutine("ativa2");
  AchievementController::call(&AchievementController::Peludo_e_Perigoso);
}

void PickupHeath::pig() {
  if (::_GameController* gc = _GameController.get()) learnSkill(gc->pig, "pig");
  startRoutine("ativa2");
  AchievementController::call(&AchievementController::Quando_os_porcos_voarem);
}

void PickupHeath::bomba() {
  if (::_GameController* gc = _GameController.get()) learnSkill(gc->bomba, "bomba");
  startRoutine("ativa2");
  AchievementController::call(&AchievementController::Olha_a_explosao);
}

void PickupHeath::manivela() {
  if (::_GameController* gc = _GameController.get()) {
    // Index 1 needs at least two flags. A list of one grows to two, keeping its first flag and
    // adding false, before the crank's flag is set.
    if (gc->quests.size() <= static_cast<size_t>(kCrankQuest)) {
      eng::warnOnce("PickupHeath:quests", eng::str("PickupHeath: quests has ", gc->quests.size(),
                                                   " flags; it is lengthened to hold the crank's"));
      gc->quests.resize(kCrankQuest + 1, false);
    }
    gc->quests[kCrankQuest] = true;
    checkskill();
  }
  startRoutine("ativa2");
  AchievementController::call(&AchievementController::The_Key);
}

// owned is the controller's own flag for the skill, passed by reference. The callers have already
// checked that the controller exists, so it is used here without a test. The equipped skill stays
// as it was.
void PickupHeath::learnSkill(bool& owned, const char* name) {
  owned = true;
  _GameController->skillname.push_back(name);
  checkskill();
}

void PickupHeath::checkskill() {
  ::_GameController* gc = _GameController.get();
  if (!gc || !gc->skillIconEquipado) return;
  // Compares the frame part of each icon with the equipped skill's name. Without a match the shown
  // icon stays; with several, the last one wins.
  for (const std::string& icon : gc->skillIcon)
    if (spriteName(icon) == gc->skillEquipado) gc->skillIconEquipado->sprite = icon;
}

void PickupHeath::checkdash() {
  ::PlayerController* p = PlayerController.get();
  if (!p) return;
  // The charge's end time is compared with the charge's length, so a held attack
  // keeps the effect on whatever is left of the charge.
  if (atacando && p->dashTime > p->dashTimeTotal) {
    if (p->fxdash) p->fxdash->setActive(true);
  } else {
    if (p->fxdash) p->fxdash->setActive(false);
    p->dashTime = 0;
  }
}

void PickupHeath::hideSprite() {
  // A pickup without a sprite renderer is left as it is.
  if (auto* sprite = pickups::onOrBelow<eng::render::SpriteRenderer>(gameObject())) sprite->setEnabled(false);
}

void PickupHeath::startPlayerGlow(const char* routine) {
  pickups::startNamed(PlayerController.get(), routine, "PickupHeath");
}

// The ice crystal's walk: the scripted walker's switch. A scene without a walker has
// nothing to hold the game with, which is worth a word.
void PickupHeath::startScriptedWalk() {
  // Switched on even when no walker is found; the static flag is then simply waiting for one.
  AutoMove::move = true;
  if (!eng::rt().findObjectOfType<AutoMove>())
    eng::warnOnce("PickupHeath:AutoMove", "PickupHeath: no scripted walk (AutoMove) in the scene for the ice crystal");
}

// ---------------------------------------------------------------- holds

eng::Routine PickupHeath::ativa() { co_await hold(Hold::Hearts); }
eng::Routine PickupHeath::addmana() { co_await hold(Hold::Mana); }
eng::Routine PickupHeath::ativa2() { co_await hold(Hold::Skill); }
eng::Routine PickupHeath::ativa3() { co_await hold(Hold::Crystal); }

std::string PickupHeath::menuText(int index) const {
  // Dereferences the controller without a test, so call it only where one is known to exist, as
  // hold does.
  return textAt(_GameController->menu, index, "menu");
}

eng::Routine PickupHeath::hold(Hold kind) {
  // Declared first so that it covers the whole routine: if the routine is destroyed while waiting,
  // this local's destructor runs endHold with normally false.
  HoldEnd end{this, kind};
  ::_GameController* gc = _GameController.get();
  if (gc) {
    switch (kind) {
      case Hold::Hearts: {
        showPanel(menuText(idItem), menuText(kHeartSubtitle));
        // The test comes before the addition so that a maximum near INT_MAX stops there instead of
        // overflowing. Normally 4 becomes 6, and the next line refills life to the new maximum.
        gc->HpMax = gc->HpMax <= INT_MAX - kHeartsGained ? gc->HpMax + kHeartsGained : INT_MAX;
        gc->HpMin = gc->HpMax;
        if (::Hud* hearts = Hud.get()) {
          // The heart display is refreshed only after both life values have changed, so it is
          // drawn from the new ones.
          hearts->slotcheck();
          hearts->updatelifebar();
          hearts->startRoutine("pisca");
        }
        break;
      }
      case Hold::Mana: {
        showPanel(textAt(gc->dialogos, kManaName, "dialogos"), kManaSubtitle);
        // One crystal adds one point and refills the mana. This runs before the wait, which is why
        // mana can count crystals right after starting the routine.
        gc->Mpmax += 1;
        gc->Mpmin = gc->Mpmax;
        gc->updateMana();
        break;
      }
      case Hold::Skill:
      // Nothing to raise here: the skill effects and the crystal's spawn are handled by the
      // methods that start these holds.
      case Hold::Crystal: showPanel(menuText(idItem), menuText(nametittle)); break;
    }
  }
  eng::Time::timeScale = 0;
  // Must be a real-time wait: with the time scale at 0, a wait on scaled time would never finish.
  co_await eng::waitRealtime(kHoldSeconds);
  end.done = true;
  endHold(kind, true);
}

// The shared end of every hold. normally is true after the full wait and false when the routine
// was cut short; in the second case the object is not destroyed here and the heart achievement is
// not reported.
void PickupHeath::endHold(Hold kind, bool normally) {
  eng::Time::timeScale = 1.0f;
  ::_GameController* gc = _GameController.get();
  // Recorded even after an interruption, because the power-up has been granted by then. The
  // crystal's id is left out, so this code does not mark it as taken.
  if (gc && kind != Hold::Crystal) gc->persist.push_back(id);
  if (normally) eng::destroy(&gameObject());
  if (gc) gc->CurrentState = GameState::GAMEPLAY;
  if (::AudioController* audio = AudioController.get()) {
    if (audio->sFX) audio->sFX->setVolume(::AudioController::volumeMaximoFX);
    if (audio->sFX2) audio->sFX2->setVolume(::AudioController::volumeMaximoFX);
  }
  checkdash();
  // Counts heart power-ups from the maximum that hold has already raised: 6 gives (6 - 4) / 2 = 1,
  // and 10 gives 3.
  if (normally && kind == Hold::Hearts && gc)
    AchievementController::call(&AchievementController::Apesar_de_tudo_ainda_e_voce, (gc->HpMax - kFirstHearts) / 2);
}

// Fills the pickup panel: textName entry 0 takes the name and entry 1 the subtitle. A missing
// panel or component only costs the text; hold still grants the power-up and stops time. The
// caller must have checked the game controller.
void PickupHeath::showPanel(const std::string& name, const std::string& subtitle) {
  ::_GameController* gc = _GameController.get();
  if (!gc->panelPickupHud) {
    eng::warnOnce("PickupHeath:panelPickupHud", "PickupHeath: the game controller has no panelPickupHud");
    return;
  }
  gc->panelPickupHud->setActive(true);
  dropPanel = gc->panelPickupHud->getComponent<::dropPanel>();
  if (!dropPanel) {
    eng::warnOnce("PickupHeath:dropPanel", "PickupHeath: panelPickupHud has no dropPanel");
    return;
  }
  if (const auto* label = pickups::entryOf(dropPanel->textName, 0, "PickupHeath", "textName"))
    pickups::setText(*label, name);
  if (const auto* label = pickups::entryOf(dropPanel->textName, 1, "PickupHeath", "textName"))
    pickups::setText(*label, subtitle);
}
