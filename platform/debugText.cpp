/*
 * Lists a loader's texts on screen through one routine, which waits, checks its three references,
 * then walks four lists in a fixed order and makes one label per entry. A missing reference or a
 * template without a label ends the routine with a warning.
 */
#include "platform/debugText.h"

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "story/loadXML.h"

namespace {
constexpr float kDumpDelay = 1.0f;
}

ENG_REFLECT(debugText) {
  r.field("debugXML", &debugText::debugXML);
  r.field("txPrefab", &debugText::txPrefab);
  r.field("content", &debugText::content);
  r.method("dump", &debugText::dump);
}

void debugText::start() { startRoutine(dump(), "dump"); }

eng::Routine debugText::dump() {
  co_await eng::wait(kDumpDelay);
  loadXML* texts = debugXML.get();
  if (!texts || !txPrefab || !content) {
    eng::warnOnce("debugText." + gameObject().name, "debugText on '" + gameObject().name +
                                                        "': needs debugXML, txPrefab and content; nothing is listed");
    co_return;
  }
  // Pairs each prefix with a pointer to the loader's own list, so no texts are copied here.
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"[MENU ", &texts->menu}, {"[DIAG ", &texts->dialogos}, {"[ITEM ", &texts->itensName}, {"[DESC ", &texts->itensdescricao}};
  for (const auto& [prefix, list] : lists) {
    for (size_t i = 0; i < list->size(); ++i) {
      // Tested for every line because both are dereferenced just below.
      if (!txPrefab || !content) co_return;
      eng::GameObject* line = eng::instantiate(*txPrefab, &content->gameObject());
      eng::ui::Text* label = line ? line->getComponentInChildren<eng::ui::Text>() : nullptr;
      if (!label) {
        eng::warnOnce("debugText.label", "debugText: the line template has no text label; nothing is listed");
        co_return;
      }
      // Numbering restarts at 0 in each list: the fourth item name begins with "[ITEM 3] ".
      label->text = std::string(prefix) + std::to_string(i) + "] " + (*list)[i];
    }
  }
}
