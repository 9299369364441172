// The stored rebinding overrides of one action ("<binding id>:<override path>" items
// joined by ";", split at the first ":"), read as the options screen reads them at
// start: only bindings of that action get an override, never a refused control, every
// item kept applies, and what is applied writes back to a value that reads the same.
#include "core/ButtonMapping.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static eng::Runtime* rt = new eng::Runtime();  // lives for the whole run
  (void)rt;
  static std::shared_ptr<eng::InputActionAsset> asset = eng::InputActionAsset::load("InputController");
  eng::InputAction* action = asset->findAction("pular");
  FUZZ_CHECK(action != nullptr);
  const std::string_view text = fuzz::text(data, size);
  const ButtonMapping::StoredOverrides read = ButtonMapping::readOverrides(*action, text);
  FUZZ_CHECK(read.skipped == 0 || !read.firstProblem.empty());
  for (const auto& [index, path] : read.items) {
    FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < action->bindings().size());
    FUZZ_CHECK(!ButtonMapping::isRefused(path));
    FUZZ_CHECK(action->applyBindingOverride(index, path));
    FUZZ_CHECK(action->bindings()[static_cast<size_t>(index)].overridePath == path);
  }
  const std::string written = ButtonMapping::overridesText(*action);
  if (!written.empty()) {
    const ButtonMapping::StoredOverrides again = ButtonMapping::readOverrides(*action, written);
    FUZZ_CHECK(again.skipped == 0);
    FUZZ_CHECK(ButtonMapping::overridesText(*action) == written);
  }
  action->removeAllBindingOverrides();
  return 0;
}
