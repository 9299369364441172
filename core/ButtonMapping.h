#pragma once
// The controls screen: rebinds eight player actions of "InputController" by the next
// key or button pressed, refuses directions and the any-key, takes the new control away
// from every other action's override, applies the three pad layouts, resets to the
// asset's defaults and stores every override.
//
// Stored form (the platform's key-value store, one flush per save): one key per action
// with overridden bindings, "<map>.<action>" ("jogador.pular"); its value is one item
// "<binding id>:<override path>" per overridden binding, in binding order, joined by
// ";". An item splits at its first ":" (paths may hold ":"). The key of an action
// without overrides is deleted.
//
// Reading it back is lenient per item: an item without ":", an id that is no binding
// of the action, a path that is no control path or is a refused control is skipped;
// one warning names the key, the good items apply and the action's other bindings keep
// their defaults. The next save first keeps such a damaged text under
// "<key>.damaged".
//
// A rebind: the panel asks for a control, the screen stops taking input and the action
// is off until a control is taken. A refused control is taken back at once (the
// binding's previous override returns) and the wait starts again. Leaving the screen
// during the wait cancels it the same way and gives the action and the screen back.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/input/rebinding.h"
#include "engine/ui/canvas.h"

class joybutton;

class ButtonMapping : public eng::Behaviour {
  ENG_TYPE(ButtonMapping)

  static constexpr int kActionCount = 8;
  // The rebindable actions in their screen order (also the order of JoyIcon).
  static const std::array<const char*, kActionCount> kActionNames;
  // The three pad layouts, by action in the order above.
  enum Layout { Ps4 = 0, Dual = 1, Xbox = 2 };
  static const std::array<std::array<const char*, kActionCount>, 3> kLayouts;
  // The controls a rebind refuses, compared as exact text.
  static const std::vector<std::string>& refusedPaths();

  // ---- scene data ----
  eng::Ref<eng::ui::Text> currentJumpKeyText;
  eng::Ref<eng::ui::Text> currentAttackKeyText;
  eng::Ref<eng::ui::Text> currentBackKeyText;
  eng::Ref<eng::ui::Text> currentAgarraoKeyText;
  eng::Ref<eng::ui::Text> currentMenuKeyText;
  eng::Ref<eng::ui::Text> currentMapKeyText;
  eng::Ref<eng::ui::Text> currentRepairKeyText;
  eng::Ref<eng::ui::Text> currentAtributoKeyText;
  eng::Ref<::joybutton> checkJoystickIcon;
  eng::Ref<eng::ui::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> panelPress;
  std::vector<eng::Ref<eng::ui::Image>> JoyIcon;

  // ---- found by open() ----
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* jumpAction = nullptr;
  eng::InputAction* attackAction = nullptr;
  eng::InputAction* backAction = nullptr;
  eng::InputAction* agarraoAction = nullptr;
  eng::InputAction* menuAction = nullptr;
  eng::InputAction* mapAction = nullptr;
  eng::InputAction* repairAction = nullptr;
  eng::InputAction* atributoAction = nullptr;
  std::shared_ptr<eng::RebindingOperation> rebindingOperation;

  void start() override;
  void onDisable() override;

  // Looks up and enables the eight actions.
  void open();
  void StartRebindingJump();
  void StartRebindingAttack();
  void StartRebindingBack();
  void StartRebindingAgarrao();
  void StartRebindingMenu();
  void StartRebindingMap();
  void StartRebindingRepair();
  void StartRebindingatributos();
  void DefaultPs4();
  void DefaultDual();
  void DefaultXbox();
  // Removes every override of the eight actions and saves.
  void OnDefaultPerformed();
  // Writes every action's overrides; false (with an error) when the store could not.
  bool SaveRebindings();

  void UpdateCurrentKeyText(eng::InputAction* action, eng::ui::Text* label, const std::string& prefix,
                            eng::ui::Image* icon);
  void StartRebinding(eng::InputAction* action, eng::ui::Text* label, const std::string& prefix, eng::ui::Image* icon);
  void RemoveDuplicateBindings(eng::InputAction* current, const std::string& newPath);
  bool rebinding() const { return rebindingOperation != nullptr; }

  // ---- the stored form, shared with the options screen and the fuzz target ----
  static bool isRefused(std::string_view path);
  static std::string storeKey(const eng::InputAction& action);
  // The value stored for the action's overrides; empty when it has none.
  static std::string overridesText(const eng::InputAction& action);
  struct StoredOverrides {
    std::vector<std::pair<int, std::string>> items;  // binding index, override path
    int skipped = 0;
    std::string firstProblem;  // why the first skipped item was skipped
  };
  static StoredOverrides readOverrides(const eng::InputAction& action, std::string_view text);
  // Every action's stored overrides onto the asset; an action without a key keeps its
  // defaults. Returns the number of overrides applied.
  static int loadOverrides(eng::InputActionAsset& asset);
  static bool saveOverrides(eng::InputActionAsset& asset);
  // Whether the eight actions carry no override, or exactly one of the layouts (so a
  // layout may replace them without losing the player's own bindings).
  static bool onlyLayoutOverrides(const eng::InputActionAsset& asset);

 private:
  struct Slot {
    eng::InputAction* action;
    eng::ui::Text* label;
    eng::ui::Image* icon;
  };
  Slot slot(int index) const;
  void refreshAll();
  void applyLayout(Layout layout);
  void startRebind(int index);
  void rebindingComplete(int index, eng::RebindingOperation& op);
  // Cancels a running rebind: the previous override back, the action on, the panel
  // hidden, the screen interactive.
  void cancelRebind();
  void setWaiting(bool waiting);

  int rebindIndex_ = -1;
  std::string previousOverride_;  // of the binding being rebound
};
