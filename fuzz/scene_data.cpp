// Scene data as the scene loader reads it: parsed, checked, built, its references
// resolved, then thrown away unwoken.
#include "engine/engine.h"
#include "engine/res/json.h"
#include "engine/scene/scene_data.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static eng::Runtime* rt = new eng::Runtime();  // lives for the whole run
  eng::Parsed<eng::Json> doc = eng::parseJson(fuzz::text(data, size));
  if (!doc) return 0;
  if (doc->is_object() && doc->contains("objects"))
    (void)eng::SceneBuilder::precheck(doc.value()["objects"], "fuzz.json");
  {
    eng::SceneBuilder b(*rt, "fuzz.json", 1);
    if (b.readScene(doc.value())) (void)b.resolve();
    // A template entry is read the same way.
    eng::SceneBuilder t(*rt, "fuzz-template.json", 0, true);
    (void)t.readRoot(doc.value());
  }
  rt->flushRemovals();
  // Only the templates it loaded stay (kept inactive, as every load keeps them).
  for (const auto& go : rt->objects()) FUZZ_CHECK(go->isTemplate() && !go->activeInHierarchy());
  return 0;
}
