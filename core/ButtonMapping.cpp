/*
 * Runs a rebind from the request to the stored text. startRebind turns the action off and starts a
 * listening operation, and rebindingComplete either restores the old override and listens again,
 * or commits, clears duplicates and saves. The static functions need just an asset, so bindings
 * load and save without a screen instance, and both halves use isRefused. Rows are addressed by
 * index: kActionNames, kLayouts columns, slot() and the StartRebinding methods share one order.
 * open() has to fill the action pointers before slot() can return an action; previousOverride_ has
 * meaning only while rebindingOperation is set.
 */
#include "core/ButtonMapping.h"

#include <algorithm>

#include "core/joybutton.h"
#include "core/options.h"
#include "engine/log/drop_errors.h"
#include "engine/store/store.h"

namespace {

constexpr const char* kActionsAsset = "InputController";
constexpr const char* kDamagedSuffix = ".damaged";
// Stored texts depend on both separators, so changing either makes existing saves unreadable.
constexpr char kItemSeparator = ';';
constexpr char kIdSeparator = ':';
constexpr float kBetterMatchWait = 0.1f;  // seconds a rebind waits for a stronger control
constexpr const char* kRefusedLog = "Tecla excluída foi pressionada. Rebinding será reiniciado.";

eng::KeyValueStore& sharedStore() { return eng::KeyValueStore::shared(); }

}  // namespace

const std::array<const char*, ButtonMapping::kActionCount> ButtonMapping::kActionNames = {
    "pular", "atacar", "back", "agarrao", "menu", "map", "repair", "atributos"};

// Rows follow the Layout enum, because applyLayout casts it straight to a row index, and columns
// follow kActionNames. For example, kLayouts[Xbox][2] is the control for "back",
// "<XInputController>/buttonEast", while the Dual row has "<Gamepad>/buttonNorth" there.
const std::array<std::array<const char*, ButtonMapping::kActionCount>, 3> ButtonMapping::kLayouts = {{
    // pular, atacar, back, agarrao, menu, map, repair, atributos
    {"<HID::QIXIONG Wire PS4 Controller>/button3", "<HID::QIXIONG Wire PS4 Controller>/button4",
     "<HID::QIXIONG Wire PS4 Controller>/button2", "<Joystick>/trigger",
     "<HID::QIXIONG Wire PS4 Controller>/button10", "<HID::QIXIONG Wire PS4 Controller>/button9",
     "<HID::QIXIONG Wire PS4 Controller>/button6", "<HID::QIXIONG Wire PS4 Controller>/button5"},
    {"<Gamepad>/buttonSouth", "<Gamepad>/buttonWest", "<Gamepad>/buttonNorth", "<Gamepad>/buttonEast",
     "<Gamepad>/start", "<Gamepad>/select", "<Gamepad>/rightShoulder", "<Gamepad>/leftShoulder"},
    {"<XInputController>/buttonSouth", "<XInputController>/buttonWest", "<XInputController>/buttonEast",
     "<XInputController>/buttonNorth", "<Gamepad>/start", "<Gamepad>/select", "<XInputController>/leftShoulder",
     "<XInputController>/rightShoulder"},
}};

const std::vector<std::string>& ButtonMapping::refusedPaths() {
  // Built on the first call and kept, so the returned reference stays valid. The list holds 45
  // paths: nine groups of four directions and nine keys.
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    // Matching is on whole text, so each direction needs its own entry: the base "<Gamepad>/dpad"
    // becomes "<Gamepad>/dpad/up", "/down", "/left" and "/right".
    auto directions = [&p](const std::string& base) {
      for (const char* d : {"up", "down", "left", "right"}) p.push_back(base + "/" + d);
    };
    directions("<HID::QIXIONG Wire PS4 Controller>/hat");
    directions("<Joystick>/stick");
    directions("<Joystick>/leftStick");
    directions("<NPad>/dpad");
    directions("<NPad>/leftStick");
    directions("<SwitchProControllerHID>/dpad");
    for (const char* k : {"upArrow", "downArrow", "leftArrow", "rightArrow", "w", "a", "s", "d", "anyKey"})
      p.push_back(std::string("<Keyboard>/") + k);
    directions("<Gamepad>/dpad");
    directions("<Gamepad>/leftStick");
    directions("<Gamepad>/rightStick");
    return p;
  }();
  return paths;
}

// The registered strings are separate from the C++ identifiers: renaming a member here does not
// rename what is registered.
ENG_REFLECT(ButtonMapping) {
  using B = ButtonMapping;
  r.field("currentJumpKeyText", &B::currentJumpKeyText);
  r.field("currentAttackKeyText", &B::currentAttackKeyText);
  r.field("currentBackKeyText", &B::currentBackKeyText);
  r.field("currentAgarraoKeyText", &B::currentAgarraoKeyText);
  r.field("currentMenuKeyText", &B::currentMenuKeyText);
  r.field("currentMapKeyText", &B::currentMapKeyText);
  r.field("currentRepairKeyText", &B::currentRepairKeyText);
  r.field("currentAtributoKeyText", &B::currentAtributoKeyText);
  r.field("checkJoystickIcon", &B::checkJoystickIcon);
  r.field("canvasGroup", &B::canvasGroup);
  r.field("panelPress", &B::panelPress);
  r.field("JoyIcon", &B::JoyIcon);
  r.method("open", &B::open);
  r.method("StartRebindingJump", &B::StartRebindingJump);
  r.method("StartRebindingAttack", &B::StartRebindingAttack);
  r.method("StartRebindingBack", &B::StartRebindingBack);
  r.method("StartRebindingAgarrao", &B::StartRebindingAgarrao);
  r.method("StartRebindingMenu", &B::StartRebindingMenu);
  r.method("StartRebindingMap", &B::StartRebindingMap);
  r.method("StartRebindingRepair", &B::StartRebindingRepair);
  r.method("StartRebindingatributos", &B::StartRebindingatributos);
  r.method("DefaultPs4", &B::DefaultPs4);
  r.method("DefaultDual", &B::DefaultDual);
  r.method("DefaultXbox", &B::DefaultXbox);
  r.method("OnDefaultPerformed", &B::OnDefaultPerformed);
  r.method("SaveRebindings", &B::SaveRebindings);
}

// ---------------------------------------------------------------- the stored form

bool ButtonMapping::isRefused(std::string_view path) {
  if (path.find(kItemSeparator) != std::string_view::npos) return true;  // would split its item
  const auto& refused = refusedPaths();
  return std::find(refused.begin(), refused.end(), path) != refused.end();
}

// Loading and saving both build their key here. Renaming a map or an action changes the key, and
// overrides stored under the old name are then no longer found.
std::string ButtonMapping::storeKey(const eng::InputAction& action) {
  return action.actionMap().name() + "." + action.name();
}

std::string ButtonMapping::overridesText(const eng::InputAction& action) {
  std::string text;
  for (const eng::InputBinding& b : action.bindings()) {
    if (!b.hasOverride()) continue;
    // The separator goes in front of each item after the first. A trailing ";" would make
    // readOverrides see one more, empty item and count it as skipped.
    if (!text.empty()) text += kItemSeparator;
    // Lower-case ids keep the text the same for the same overrides, which matters because
    // saveOverrides compares it with the stored text.
    text += eng::toLowerAscii(b.id) + kIdSeparator + b.overridePath;
  }
  return text;
}

// Parses without touching the action. loadOverrides applies the resulting items, while
// saveOverrides looks just at the skipped count to decide whether the old text is worth keeping.
ButtonMapping::StoredOverrides ButtonMapping::readOverrides(const eng::InputAction& action, std::string_view text) {
  StoredOverrides out;
  auto skip = [&out](std::string why) {
    // The old count is tested before the increment takes effect, so the first reason is kept and
    // later ones just raise the count.
    if (out.skipped++ == 0) out.firstProblem = std::move(why);
  };
  // An empty value counts as a problem because saveOverrides removes the key of an action without
  // overrides instead of storing an empty text.
  if (text.empty()) {
    skip("it is empty");
    return out;
  }
  std::string_view rest = text;
  while (true) {
    // For "a:x;b:y" the first pass takes "a:x" and leaves "b:y". The second finds no ";", so semi
    // is npos, substr takes the whole remainder and the loop ends after handling it.
    const size_t semi = rest.find(kItemSeparator);
    const std::string_view item = rest.substr(0, semi);
    const size_t colon = item.find(kIdSeparator);
    if (colon == std::string_view::npos) {
      skip(eng::str("the item ", eng::quoteText(item), " has no \":\""));
    } else {
      const std::string_view id = item.substr(0, colon), path = item.substr(colon + 1);
      // A malformed id gets -1 without a lookup. The checks below depend on their order: the cast
      // to size_t in the composite test is reached only once the index is known to be
      // non-negative.
      const int index = eng::isBindingId(id) ? action.bindingIndexById(id) : -1;
      eng::ControlPath parsed;
      std::string why;
      if (!eng::isBindingId(id)) {
        skip(eng::str(eng::quoteText(id), " is no binding id"));
      } else if (index < 0) {
        skip(eng::str("no binding of \"", action.name(), "\" has the id ", id));
      } else if (action.bindings()[static_cast<size_t>(index)].isComposite) {
        skip(eng::str("the binding ", id, " is a composite"));
      } else if (!eng::ControlPath::parse(path, parsed, &why)) {
        // The same refusal as in a live rebind, so a stored text cannot bring back a direction or
        // the any-key.
        skip(eng::str(eng::quoteText(path), " is no control path (", why, ")"));
      } else if (isRefused(path)) {
        skip(eng::str(eng::quoteText(path), " is a refused control"));
      } else {
        // The path is copied because the view points into the caller's text, which the result may
        // outlive.
        out.items.emplace_back(index, std::string(path));
      }
    }
    if (semi == std::string_view::npos) break;
    rest = rest.substr(semi + 1);
  }
  return out;
}

// Covers all maps and actions of the asset, not just the eight shown on the screen.
int ButtonMapping::loadOverrides(eng::InputActionAsset& asset) {
  int applied = 0;
  const eng::KeyValueStore& store = sharedStore();
  for (const auto& map : asset.maps()) {
    for (const auto& action : map->actions()) {
      const std::string key = storeKey(*action);
      const eng::StoredValue value = store.read(key);
      // Clearing comes before the check for a missing key, so an action with nothing stored ends
      // on its defaults even if the asset already carried overrides. Moved below the continue, old
      // overrides would survive a load.
      action->removeAllBindingOverrides();
      if (value.missing()) continue;
      // A value that fails the store's own check is not parsed at all, unlike a readable text with
      // bad items, whose good items still apply.
      if (value.damaged()) {
        eng::logWarning("ButtonMapping: the bindings stored under '", key,
                        "' fail the store's check; \"", action->name(), "\" keeps its default bindings");
        continue;
      }
      const StoredOverrides read = readOverrides(*action, value.text);
      // Items apply in text order, so if an id appears twice the later path is applied last.
      for (const auto& [index, path] : read.items)
        if (action->applyBindingOverride(index, path)) ++applied;
      if (read.skipped > 0)
        eng::logWarning("ButtonMapping: the bindings stored under '", key, "' are damaged: ", read.skipped,
                        " item(s) skipped (", read.firstProblem, "); ", read.items.size(),
                        " applied, the other bindings keep their defaults");
    }
  }
  return applied;
}

bool ButtonMapping::saveOverrides(eng::InputActionAsset& asset) {
  eng::KeyValueStore& store = sharedStore();
  for (const auto& map : asset.maps()) {
    for (const auto& action : map->actions()) {
      const std::string key = storeKey(*action);
      const std::string text = overridesText(*action);
      // A damaged text is kept beside the key before it is rewritten, never lost unseen.
      const eng::StoredValue before = store.read(key);
      // A copy is made when the key exists, its text is about to change and it is damaged as a
      // whole or in part. With "junk" stored and no overrides now, "junk" has no ":" and counts as
      // skipped, so it moves to the ".damaged" key and the original key is removed.
      if (!before.missing() && before.text != text &&
          (before.damaged() || readOverrides(*action, before.text).skipped > 0)) {
        store.set(key + kDamagedSuffix, before.text);
        eng::logWarning("ButtonMapping: the damaged bindings under '", key, "' are kept under '", key,
                        kDamagedSuffix, "'");
      }
      // A stored empty text would be reported as damaged on the next load, so the key goes
      // instead. Otherwise it is written when the text differs or the stored value is not good; an
      // unchanged good value costs no write.
      if (text.empty()) store.remove(key);
      else if (before.text != text || !before.good()) store.set(key, text);
    }
  }
  // The flush follows the loops, so one result stands for the whole save.
  if (!store.flush()) {
    eng::logError("ButtonMapping: the bindings were not saved: the store could not write them");
    return false;
  }
  eng::logDebug("ButtonMapping: bindings saved");
  return true;
}

bool ButtonMapping::onlyLayoutOverrides(const eng::InputActionAsset& asset) {
  std::vector<const eng::InputAction*> actions;
  // Missing actions stay in the list as null so that position i still matches column i of the
  // layouts.
  for (const char* name : kActionNames) actions.push_back(asset.findAction(name));
  bool any = false;
  for (const eng::InputAction* a : actions)
    if (a)
      for (const eng::InputBinding& b : a->bindings()) any = any || b.hasOverride();
  if (!any) return true;
  // applyLayout writes one path to all bindings of an action, so a layout matches when each
  // binding of each found action carries exactly that path. From a full Dual layout, moving just
  // "atacar" to "<Gamepad>/buttonNorth" matches none of the three rows and gives false.
  for (const auto& layout : kLayouts) {
    bool matches = true;
    for (size_t i = 0; i < actions.size() && matches; ++i) {
      if (!actions[i]) continue;
      for (const eng::InputBinding& b : actions[i]->bindings())
        if (b.overridePath != layout[i]) matches = false;
    }
    if (matches) return true;
  }
  return false;
}

// ---------------------------------------------------------------- the screen

void ButtonMapping::start() {
  // The order matters: refreshAll reads the pointers that open() fills, and rows with a null
  // action are left as they are.
  open();
  refreshAll();
}

void ButtonMapping::open() {
  if (!inputActions) inputActions = eng::InputActionAsset::load(kActionsAsset);
  // Addresses of the members, so one loop can fill them; the order must be that of kActionNames
  // and of the arrays in slot().
  eng::InputAction** fields[kActionCount] = {&jumpAction, &attackAction, &backAction, &agarraoAction,
                                             &menuAction, &mapAction,    &repairAction, &atributoAction};
  for (int i = 0; i < kActionCount; ++i) {
    eng::InputAction* a = inputActions ? inputActions->findAction(kActionNames[static_cast<size_t>(i)]) : nullptr;
    *fields[i] = a;
    // A missing action leaves its pointer null, which the users of slot() test for, so the other
    // rows keep working.
    if (a) a->enable();
    else
      eng::warnOnce(eng::str("ButtonMapping.action:", kActionNames[static_cast<size_t>(i)]),
                    eng::str("ButtonMapping: no action \"", kActionNames[static_cast<size_t>(i)], "\" in '",
                             kActionsAsset, "'; it cannot be rebound"));
  }
}

ButtonMapping::Slot ButtonMapping::slot(int index) const {
  eng::InputAction* actions[kActionCount] = {jumpAction, attackAction, backAction, agarraoAction,
                                             menuAction, mapAction,    repairAction, atributoAction};
  const eng::Ref<eng::ui::Text>* labels[kActionCount] = {
      &currentJumpKeyText, &currentAttackKeyText, &currentBackKeyText, &currentAgarraoKeyText,
      &currentMenuKeyText, &currentMapKeyText,    &currentRepairKeyText, &currentAtributoKeyText};
  // An index outside 0 to 7 gives an all-null slot. JoyIcon may be shorter than eight entries; the
  // rows beyond its end just have no icon.
  if (index < 0 || index >= kActionCount) return {nullptr, nullptr, nullptr};
  const size_t i = static_cast<size_t>(index);
  return {actions[i], labels[i]->get(), i < JoyIcon.size() ? JoyIcon[i].get() : nullptr};
}

void ButtonMapping::refreshAll() {
  for (int i = 0; i < kActionCount; ++i) {
    const Slot s = slot(i);
    UpdateCurrentKeyText(s.action, s.label, "", s.icon);
  }
}

void ButtonMapping::UpdateCurrentKeyText(eng::InputAction* action, eng::ui::Text* label, const std::string& prefix,
                                         eng::ui::Image* icon) {
  // Without an action or binding the label keeps its present text. Otherwise binding 0 is shown,
  // the same one startRebind changes.
  if (!action || action->bindings().empty()) return;
  if (label) label->text = prefix + action->bindingDisplayString(0, true);
  joybutton::check(icon, action, label, nullptr);
}

// The numbers in these eight methods are positions in kActionNames, so reordering that array means
// changing them too.
void ButtonMapping::StartRebindingJump() { startRebind(0); }
void ButtonMapping::StartRebindingAttack() { startRebind(1); }
void ButtonMapping::StartRebindingBack() { startRebind(2); }
void ButtonMapping::StartRebindingAgarrao() { startRebind(3); }
void ButtonMapping::StartRebindingMenu() { startRebind(4); }
void ButtonMapping::StartRebindingMap() { startRebind(5); }
void ButtonMapping::StartRebindingRepair() { startRebind(6); }
void ButtonMapping::StartRebindingatributos() { startRebind(7); }

void ButtonMapping::StartRebinding(eng::InputAction* action, eng::ui::Text* label, const std::string& prefix,
                                   eng::ui::Image* icon) {
  (void)label, (void)prefix, (void)icon;  // each action has its own label and icon
  // The null test keeps a null argument from matching a row whose action was not found.
  for (int i = 0; i < kActionCount; ++i)
    if (action && slot(i).action == action) return startRebind(i);
  eng::logWarning("ButtonMapping: ", action ? eng::quoteText(action->name()) : std::string("(none)"),
                  " is not one of the rebindable actions");
}

void ButtonMapping::setWaiting(bool waiting) {
  if (panelPress) panelPress->setActive(waiting);
  if (canvasGroup) canvasGroup->interactable = !waiting;
}

void ButtonMapping::startRebind(int index) {
  const Slot s = slot(index);
  // Tested before anything is cancelled, so a request that cannot start leaves another action's
  // running rebind alone. The clamp in the log keeps the name lookup inside the array for a bad
  // index.
  if (!s.action || s.action->bindings().empty()) {
    eng::logWarning("ButtonMapping: \"", kActionNames[static_cast<size_t>(std::clamp(index, 0, kActionCount - 1))],
                    "\" has no binding to rebind");
    return;
  }
  // A rebind of another action still waiting gives its action back first.
  if (rebindingOperation && rebindIndex_ != index) cancelRebind();
  // An operation still present here belongs to the same action: a restart after a refusal, or a
  // second request. It is replaced, and previousOverride_ keeps the value from before the first
  // attempt.
  if (rebindingOperation) {
    rebindingOperation->dispose();
    rebindingOperation.reset();
  } else {
    // Read before the new operation can write to binding 0, because this is what a refusal or a
    // cancel puts back.
    previousOverride_ = s.action->bindings()[0].overridePath;
  }
  rebindIndex_ = index;
  setWaiting(true);
  // Off while listening, so the press being captured does not also trigger the action.
  // rebindingComplete or cancelRebind turns it on again.
  s.action->disable();
  rebindingOperation = eng::RebindingOperation::create(*s.action, 0);
  // The callback goes through a Ref and does nothing when get() returns null, so it does not rely
  // on a captured this.
  eng::Ref<ButtonMapping> self(this);
  rebindingOperation->onMatchWaitForAnother(kBetterMatchWait)
      .onComplete([self, index](eng::RebindingOperation& op) {
        if (ButtonMapping* m = self.get()) m->rebindingComplete(index, op);
      })
      .start();
}

void ButtonMapping::rebindingComplete(int index, eng::RebindingOperation& op) {
  // The action and a copy of the path are taken from op first, because both outcomes below release
  // the operation.
  eng::InputAction* action = op.action();
  const std::string newPath = action->bindings()[0].effectivePath();
  eng::logDebug("newBindingPath ", newPath);
  if (options* o = options::instance.get(); o && o->buttomDebug) o->buttomDebug->text = newPath;
  if (isRefused(newPath)) {
    eng::logDebug(kRefusedLog);
    // Pressing "<Keyboard>/w", for instance, ends here: the old override returns, then startRebind
    // sees the same index and swaps in a new operation. The action stays off and the panel stays
    // up.
    action->applyBindingOverride(0, previousOverride_);
    startRebind(index);
    return;
  }
  rebindingOperation->dispose();
  rebindingOperation.reset();
  rebindIndex_ = -1;
  action->enable();
  // Runs before SaveRebindings so that overrides taken from other actions are stored in the same
  // save as the new one.
  RemoveDuplicateBindings(action, newPath);
  const Slot s = slot(index);
  UpdateCurrentKeyText(s.action, s.label, "", s.icon);
  SaveRebindings();
  setWaiting(false);
}

void ButtonMapping::cancelRebind() {
  // Makes the call harmless when nothing is waiting, so onDisable, the layouts and the reset can
  // call it unconditionally.
  if (!rebindingOperation) return;
  rebindingOperation->dispose();
  rebindingOperation.reset();
  // The slot is read before the index is cleared; slot(-1) has no action, and the real one would
  // stay disabled.
  const Slot s = slot(rebindIndex_);
  rebindIndex_ = -1;
  if (s.action) {
    s.action->applyBindingOverride(0, previousOverride_);
    s.action->enable();
  }
  setWaiting(false);
}

void ButtonMapping::onDisable() { cancelRebind(); }

void ButtonMapping::RemoveDuplicateBindings(eng::InputAction* current, const std::string& newPath) {
  if (!inputActions) return;
  for (const auto& map : inputActions->maps()) {
    for (const auto& action : map->actions()) {
      // The rebound action is skipped whole, so its own other bindings may share the control.
      if (action.get() == current) continue;
      for (size_t i = 0; i < action->bindings().size(); ++i) {
        // Just overrides are removed; a default that equals the new path stays. If "atacar" was
        // overridden to "<Keyboard>/k" and "pular" now takes that key, "atacar" falls back to its
        // asset default.
        if (action->bindings()[i].effectivePath() != newPath || !action->bindings()[i].hasOverride()) continue;
        action->removeBindingOverride(static_cast<int>(i));
        // The asset may hold actions without a row here, so the label is refreshed only when a
        // slot has this action.
        for (int k = 0; k < kActionCount; ++k)
          if (const Slot s = slot(k); s.action == action.get()) UpdateCurrentKeyText(s.action, s.label, "", s.icon);
      }
    }
  }
}

// ---------------------------------------------------------------- layouts and reset

void ButtonMapping::applyLayout(Layout layout) {
  // Both pointers null is taken as open() not having run yet.
  if (!jumpAction && !attackAction) open();
  // Cancelling comes first because it writes previousOverride_ back to binding 0; done after the
  // loop, it would undo part of the layout.
  cancelRebind();
  for (int i = 0; i < kActionCount; ++i) {
    eng::InputAction* a = slot(i).action;
    if (!a) continue;
    // All bindings of the action get the same path, the pattern onlyLayoutOverrides looks for.
    for (size_t b = 0; b < a->bindings().size(); ++b)
      a->applyBindingOverride(static_cast<int>(b), kLayouts[static_cast<size_t>(layout)][static_cast<size_t>(i)]);
  }
  refreshAll();
  SaveRebindings();
}

void ButtonMapping::DefaultPs4() { applyLayout(Ps4); }
void ButtonMapping::DefaultDual() { applyLayout(Dual); }
void ButtonMapping::DefaultXbox() { applyLayout(Xbox); }

void ButtonMapping::OnDefaultPerformed() {
  if (!jumpAction && !attackAction) open();
  cancelRebind();
  // Other actions of the asset keep their overrides. For these eight the save then finds empty
  // texts and deletes their keys.
  for (int i = 0; i < kActionCount; ++i)
    if (eng::InputAction* a = slot(i).action) a->removeAllBindingOverrides();
  refreshAll();
  SaveRebindings();
}

bool ButtonMapping::SaveRebindings() {
  if (!inputActions) inputActions = eng::InputActionAsset::load(kActionsAsset);
  // Without an asset nothing is written and the result is false.
  return inputActions && saveOverrides(*inputActions);
}
