// XML and language files: the reader gives an element tree or an error naming where, and
// the language file reader takes a file whole (every entry of the five lists, in order)
// or gives no lists and a message naming the file.
#include "engine/res/xml.h"
#include "fuzz/fuzz_common.h"
#include "story/LanguageFile.h"

namespace {
size_t countElements(const eng::XmlElement& e, int depth) {
  FUZZ_CHECK(depth <= eng::kMaxXmlDepth);
  size_t n = 1;
  for (const auto& c : e.children) n += countElements(c, depth + 1);
  return n;
}

// Whether the tree has the language file's form; the entries of the five lists counted.
bool wellFormed(const eng::XmlElement& doc, size_t& entries) {
  if (doc.name != "dialogos") return false;
  for (const eng::XmlElement& group : doc.children) {
    const std::string* name = group.attribute("name");
    const eng::XmlElement* falas = group.child("falas");
    if (!name || !falas) return false;
    TextLists probe;
    if (probe.list(*name)) entries += falas->children.size();
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::string_view input = fuzz::text(data, size);
  eng::Parsed<eng::XmlElement> doc = eng::parseXml(input, "lang/fuzz.xml");
  eng::Parsed<TextLists> lists = LanguageFile::parse(input, "lang/fuzz.xml");
  if (!doc) {
    FUZZ_CHECK(doc.error().rfind("lang/fuzz.xml", 0) == 0);
    FUZZ_CHECK(!lists);
    return 0;
  }
  (void)countElements(doc.value(), 1);
  size_t entries = 0;
  const bool good = wellFormed(doc.value(), entries);
  FUZZ_CHECK(good == lists.ok());
  if (!lists) {
    FUZZ_CHECK(lists.error().find("lang/fuzz.xml") != std::string::npos);
    return 0;
  }
  const TextLists& l = lists.value();
  FUZZ_CHECK(l.menu.size() + l.dialogos.size() + l.dialoQuemFala.size() + l.itensName.size() +
                 l.itensdescricao.size() == entries);
  FUZZ_CHECK(l.groups.size() == doc->children.size());
  return 0;
}
