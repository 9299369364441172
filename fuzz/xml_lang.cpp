// XML and language files: the reader gives an element tree or an error naming where,
// and a language file's groups and entries are read as the game reads them.
#include "engine/res/xml.h"
#include "fuzz/fuzz_common.h"

namespace {
size_t countElements(const eng::XmlElement& e, int depth) {
  FUZZ_CHECK(depth <= eng::kMaxXmlDepth);
  size_t n = 1;
  for (const auto& c : e.children) n += countElements(c, depth + 1);
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  eng::Parsed<eng::XmlElement> doc = eng::parseXml(fuzz::text(data, size), "lang/fuzz.xml");
  if (!doc) {
    FUZZ_CHECK(doc.error().rfind("lang/fuzz.xml", 0) == 0);
    return 0;
  }
  (void)countElements(doc.value(), 1);
  if (doc->name != "dialogos") return 0;
  size_t entries = 0;
  for (const eng::XmlElement& group : doc->children) {
    const std::string* name = group.attribute("name");
    const eng::XmlElement* falas = group.child("falas");
    if (!name || !falas) continue;
    for (const eng::XmlElement& e : falas->children) entries += e.text.size() > 0;
  }
  (void)entries;
  return 0;
}
