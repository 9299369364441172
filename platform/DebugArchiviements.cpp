/*
 * Drives the achievement test panel from the two button lists in the header. The same lists
 * generate the reflection, the lookup table and the button methods, so a new row reaches all of
 * them. A button method passes its own name to press(), which finds the row and hands it to
 * count() or push(); both end in Achievement::SetStat. Resetconquistas() walks the same table to
 * zero the counters.
 */
#include "platform/DebugArchiviements.h"

#include <algorithm>
#include <string>

#include "platform/Achievement.h"

namespace {
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kResetAction = "conquista";
constexpr float kLayoutDelay = 0.2f;
}  // namespace

ENG_REFLECT(DebugArchiviements) {
  using D = DebugArchiviements;
// Button and counter names may differ: the row for Tipo_peixe_fora_dagua registers that method,
// but the fields _Chegou_no_mar and tx_Chegou_no_mar.
#define DEBUG_ARCHIVIEMENTS_REFLECT(button, counter, key, step, cap) \
  r.field("_" #counter, &D::_##counter);                              \
  r.field("tx_" #counter, &D::tx_##counter);                          \
  r.method(#button, &D::button);
  DEBUG_ARCHIVIEMENTS_COUNTING(DEBUG_ARCHIVIEMENTS_REFLECT)
#undef DEBUG_ARCHIVIEMENTS_REFLECT
#define DEBUG_ARCHIVIEMENTS_REFLECT_FIXED(button, key, value) r.method(#button, &D::button);
  DEBUG_ARCHIVIEMENTS_FIXED(DEBUG_ARCHIVIEMENTS_REFLECT_FIXED)
#undef DEBUG_ARCHIVIEMENTS_REFLECT_FIXED
  r.field("tx_statistic", &D::tx_statistic);
  r.field("horizontalLayoutGroup", &D::horizontalLayoutGroup);
  r.method("Resetconquistas", &D::Resetconquistas);
  r.method("ajusteHorizontal", &D::ajusteHorizontal);
}

const std::vector<DebugArchiviements::Entry>& DebugArchiviements::buttons() {
  using D = DebugArchiviements;
  // Built once, at the first call. The rows hold pointers to members rather than to objects, so
  // one table serves every panel.
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
#define DEBUG_ARCHIVIEMENTS_ROW(button, counter, key, step, cap) \
  t.push_back({#button, #counter, key, step, cap, 0, &D::_##counter, &D::tx_##counter});
    DEBUG_ARCHIVIEMENTS_COUNTING(DEBUG_ARCHIVIEMENTS_ROW)
#undef DEBUG_ARCHIVIEMENTS_ROW
#define DEBUG_ARCHIVIEMENTS_ROW_FIXED(button, key, value) t.push_back({#button, "", key, 0, 0, value, nullptr, nullptr});
    DEBUG_ARCHIVIEMENTS_FIXED(DEBUG_ARCHIVIEMENTS_ROW_FIXED)
#undef DEBUG_ARCHIVIEMENTS_ROW_FIXED
    return t;
  }();
  return table;
}

// The `...` takes up the remaining columns, so one macro fits both lists despite their different
// widths.
#define DEBUG_ARCHIVIEMENTS_BODY(button, ...) \
  void DebugArchiviements::button() { press(#button); }
DEBUG_ARCHIVIEMENTS_COUNTING(DEBUG_ARCHIVIEMENTS_BODY)
DEBUG_ARCHIVIEMENTS_FIXED(DEBUG_ARCHIVIEMENTS_BODY)
#undef DEBUG_ARCHIVIEMENTS_BODY

bool DebugArchiviements::press(std::string_view button) {
  for (const Entry& e : buttons())
    if (button == e.button) {
      if (e.counting()) count(e);
      else push(e);
      return true;
    }
  return false;
}

void DebugArchiviements::count(const Entry& e) {
  std::int32_t& c = this->*e.count;
  // Gold_Rush steps by 200 up to 1000, so a sixth press stays at 1000. O_Fardun_e_meu reaches 100
  // after ten presses, and the eleventh turns 110 into 102.
  c = std::clamp(c + e.step, 0, e.cap);
  // Sent before the labels are touched, so a missing label does not hold back the statistic; at
  // the cap the same value is sent again.
  Achievement::SetStat(e.key, c);
  if (eng::ui::Text* label = (this->*e.label).get()) label->text = std::to_string(c);
  else
    eng::warnOnce(std::string("DebugArchiviements.tx_") + e.counter,
                  std::string("DebugArchiviements: no label tx_") + e.counter + "; its counter is not shown");
  if (tx_statistic) tx_statistic->text = e.key;
  else eng::warnOnce("DebugArchiviements.tx_statistic", "DebugArchiviements: no label tx_statistic");
}

void DebugArchiviements::push(const Entry& e) { Achievement::SetStat(e.key, e.value); }

void DebugArchiviements::start() {
  // Looked up by name, so the method must stay registered above. Scheduled first, because the
  // return below would otherwise skip it.
  invoke("ajusteHorizontal", kLayoutDelay);
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  removeconquista = inputActions->findAction(kResetAction);
  if (!removeconquista) {
    eng::warnOnce("DebugArchiviements.conquista", "DebugArchiviements: no action \"conquista\"; only enabling resets");
    return;
  }
  removeconquista->enable();
  releaseHandler_ = removeconquista->onCancelled(this, [this](const eng::InputCallbackContext&) { Resetconquistas(); });
}

void DebugArchiviements::onEnable() { Resetconquistas(); }

void DebugArchiviements::Resetconquistas() {
  eng::logDebug("Resetconquistas acionado");
  if (tx_statistic) tx_statistic->text.clear();
  Achievement::ResetAchievement();
  for (const Entry& e : buttons()) {
    // Fixed rows have null member pointers, which must not be followed.
    if (!e.counting()) continue;
    this->*e.count = 0;
    if (eng::ui::Text* label = (this->*e.label).get()) label->text = "0";
  }
}

void DebugArchiviements::ajusteHorizontal() {
  for (const eng::Ref<eng::ui::HorizontalLayoutGroup>& g : horizontalLayoutGroup) {
    if (!g) {
      // One key for all groups, so several missing ones give a single warning.
      eng::warnOnce("DebugArchiviements.layout", "DebugArchiviements: a layout group is missing; it is not adjusted");
      continue;
    }
    g->childForceExpandWidth = true;
    g->childForceExpandHeight = true;
  }
}
