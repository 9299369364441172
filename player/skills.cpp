/*
 * Casts the equipped skill on the "back" action and keeps its HUD icon in step. The action reaches
 * OnUseSkill, which checks that the player may act; usaskill then checks the skill itself and
 * starts the player's routine of the same name. The controller and player are looked up again on
 * use if start did not find them.
 */
#include "player/skills.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/_GameController.h"
#include "engine/log/drop_errors.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kActionsAsset = "InputController";
// These names are also handed to the player's startRoutine, so an entry added here needs a player
// routine of exactly that name.
constexpr const char* kSkillNames[] = {"bumerangue", "bat", "pig", "bomba"};

// A sprite's own name: the frame part of "sheet/frame".
std::string_view spriteName(std::string_view sprite) {
  const size_t slash = sprite.rfind('/');
  // "hud/bat" gives "bat"; a name without a slash is returned whole.
  return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}
}  // namespace

ENG_REFLECT(skills) {
  r.method("OnUseSkill", &skills::OnUseSkill);
  r.method("usaskill", &skills::usaskill);
  r.method("checkskill", &skills::checkskill);
}

bool skills::isSkill(std::string_view name) {
  return std::find(std::begin(kSkillNames), std::end(kSkillNames), name) != std::end(kSkillNames);
}

void skills::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = gameObject().getComponent<::PlayerController>();
  if (!PlayerController)
    eng::warnOnce(eng::str("skills.player.", gameObject().serial()),
                  eng::str("skills on '", gameObject().name, "': no player controller on this object; no skill is cast"));
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  if (!inputActions) return;
  back = inputActions->findAction("back");
  if (!back) {
    // An asset with no maps at all is passed over quietly; the warning is for one that has maps
    // but lacks this action.
    if (!inputActions->maps().empty()) eng::logWarning("skills: no input action 'back' in ", kActionsAsset);
    return;
  }
  back->enable();
  back->onPerformed(this, [this](const eng::InputCallbackContext&) { OnUseSkill(); });
}

::_GameController* skills::controller() {
  // Falls back on the static instance, which lets a controller that appeared after start be picked
  // up at the next cast.
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!_GameController) eng::warnOnce("skills.gc", "skills: no game controller; no skill is cast");
  return _GameController.get();
}

::PlayerController* skills::player() {
  if (!PlayerController) PlayerController = gameObject().getComponent<::PlayerController>();
  return PlayerController.get();
}

void skills::OnUseSkill() {
  eng::dropErrors("skills.OnUseSkill", [&] {
    ::_GameController* gc = controller();
    ::PlayerController* pc = player();
    // Game state and `stop` are tested only here; calling usaskill directly skips both.
    if (!gc || !pc || gc->CurrentState != GameState::GAMEPLAY || pc->stop) return;
    usaskill();
  });
}

void skills::usaskill() {
  ::_GameController* gc = controller();
  ::PlayerController* pc = player();
  if (!gc || !pc) return;
  const std::string& equipped = gc->skillEquipado;
  if (equipped.empty()) return;
  // The skill must be in the player's own list as well as among the fixed names tested next.
  if (std::find(gc->skillname.begin(), gc->skillname.end(), equipped) == gc->skillname.end()) return;
  // The list and the equipped name come from the save: only a skill cast may start.
  if (!isSkill(equipped)) {
    eng::warnOnce(eng::str("skills.name.", equipped),
                  eng::str("skills: '", equipped, "' is no skill; nothing is cast"));
    return;
  }
  // Any amount above 0 is enough to start, and nothing is deducted here.
  if (gc->Mpmin > 0) pc->startRoutine(equipped);
}

void skills::checkskill() {
  ::_GameController* gc = controller();
  if (!gc) return;
  if (!gc->skillIconEquipado) {
    eng::warnOnce("skills.skillIconEquipado", "skills: no HUD icon of the equipped skill (skillIconEquipado)");
    return;
  }
  // The loop does not stop at a match, so the last matching icon wins; with no match the HUD keeps
  // its present one.
  for (const std::string& icon : gc->skillIcon)
    if (spriteName(icon) == gc->skillEquipado) gc->skillIconEquipado->sprite = icon;
}
