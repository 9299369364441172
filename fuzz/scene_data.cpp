// Scene data as the scene loader reads it: parsed, checked, built, its references
// resolved, then thrown away unwoken. The flat document reader takes what the Json
// reader takes (or leaves it to it), to the same values, and building from either
// ends the same way.
#include "engine/engine.h"
#include "engine/res/json.h"
#include "engine/res/json_tree.h"
#include "engine/scene/scene_data.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static eng::Runtime* rt = new eng::Runtime();  // lives for the whole run
  const std::string_view text = fuzz::text(data, size);
  eng::Parsed<eng::Json> doc = eng::parseJson(text);
  std::optional<eng::JsonTree> tree = eng::JsonTree::parse(std::string(text));
  FUZZ_CHECK(!tree || doc);
  if (!doc) return 0;
  if (tree) FUZZ_CHECK(tree->root().toJson() == doc.value() && tree->root().toJson().dump() == doc.value().dump());
  std::string checked;
  if (doc->is_object() && doc->contains("objects"))
    checked = eng::SceneBuilder::precheck(doc.value()["objects"], "fuzz.json");
  if (tree) FUZZ_CHECK(eng::SceneBuilder::precheck(*tree, "fuzz.json") == checked);
  {
    eng::SceneBuilder b(*rt, "fuzz.json", 1);
    const bool built = b.readScene(doc.value()) && b.resolve();
    if (tree) {
      eng::SceneBuilder bt(*rt, "fuzz.json", 1);
      const bool builtFromTree = bt.readScene(*tree) && bt.resolve();
      FUZZ_CHECK(built == builtFromTree && b.error() == bt.error() && b.roots().size() == bt.roots().size());
    }
    // A template entry is read the same way.
    eng::SceneBuilder t(*rt, "fuzz-template.json", 0, true);
    (void)t.readRoot(doc.value());
  }
  rt->flushRemovals();
  // Only the templates it loaded stay (kept inactive, as every load keeps them).
  for (const auto& go : rt->objects()) FUZZ_CHECK(go->isTemplate() && !go->activeInHierarchy());
  return 0;
}
