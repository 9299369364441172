// The input-actions asset: any text gives an asset (empty or partial) with errors,
// and every binding it kept reads and shows.
#include "engine/input/input.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::vector<std::string> errors;
  auto asset = eng::InputActionAsset::fromJson(fuzz::text(data, size), "fuzz", &errors);
  FUZZ_CHECK(asset != nullptr);
  for (const auto& map : asset->maps())
    for (const auto& action : map->actions()) {
      FUZZ_CHECK(asset->findAction(map->name() + "/" + action->name()) != nullptr);
      for (size_t i = 0; i < action->bindings().size(); ++i) {
        (void)action->bindingDisplayString(static_cast<int>(i));
        FUZZ_CHECK(asset->findBinding(action->bindings()[i].id));
      }
    }
  asset.reset();
  (void)eng::InputActionAsset::liveAssets();  // lets go of the registry's entry of it
  return 0;
}
