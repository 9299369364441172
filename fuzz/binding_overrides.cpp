// Stored rebinding overrides: items "<binding id>:<override path>" joined by ";" (an
// item splits at its first ":", since paths may hold ":"), applied to the shipped
// actions asset. A path that is refused leaves the binding as it was.
#include "engine/engine.h"
#include "engine/input/input.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static eng::Runtime* rt = new eng::Runtime();  // lives for the whole run
  (void)rt;
  static std::shared_ptr<eng::InputActionAsset> asset = eng::InputActionAsset::load("InputController");
  std::string_view rest = fuzz::text(data, size);
  while (!rest.empty()) {
    const size_t semi = rest.find(';');
    std::string_view item = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view id = item.substr(0, colon), path = item.substr(colon + 1);
    eng::ControlPath parsed;
    const bool valid = eng::ControlPath::parse(path, parsed);
    if (valid) (void)eng::controlPathToText(path, false);
    eng::InputActionAsset::BindingRef b = asset->findBinding(id);
    if (!b) continue;
    const std::string before = b.binding().effectivePath();
    const bool applied = b.action->applyBindingOverride(b.index, path);
    if (!applied) FUZZ_CHECK(b.binding().effectivePath() == before);
    (void)b.action->bindingDisplayString(b.index);
  }
  asset->removeAllBindingOverrides();
  return 0;
}
