/*
 * Turns a language code into filled text lists: load builds and checks the path, reads the file
 * and hands its text to parse, which walks the groups and sorts their entries through
 * TextLists::list. Failures come back as a Parsed value carrying the message, so lists filled
 * before a bad group are dropped with it. Callers read single entries through textAt, which
 * tolerates a bad index.
 */
#include "story/LanguageFile.h"

#include "engine/log/log.h"
#include "engine/res/resources.h"
#include "engine/res/xml.h"

namespace {
constexpr const char* kFolder = "lang/";
constexpr const char* kDocumentElement = "dialogos";
constexpr const char* kGroupName = "name";
constexpr const char* kEntries = "falas";
}  // namespace

std::vector<std::string>* TextLists::list(std::string_view groupName) {
  if (groupName == "menu") return &menu;
  if (groupName == "dialogos") return &dialogos;
  if (groupName == "dialoQuemFala") return &dialoQuemFala;
  if (groupName == "itensName") return &itensName;
  if (groupName == "itensdescricao") return &itensdescricao;
  return nullptr;
}

namespace LanguageFile {

std::string resourcePath(std::string_view code) { return eng::str(kFolder, code); }

eng::Parsed<TextLists> load(std::string_view code) {
  const std::string path = resourcePath(code);
  std::string why;
  // Tested before the search, so a code that cannot form a path gets its own message instead of a
  // plain "not found".
  if (!eng::Resources::checkPath(path, &why))
    return eng::Parsed<TextLists>::failure(
        eng::str("language file for the code ", eng::quoteText(code), ": the code names no file (", why, ")"));
  auto file = eng::Resources::locate(path, {}, {".xml"});
  if (!file) return eng::Parsed<TextLists>::failure(eng::str("language file '", path, ".xml' not found"));
  auto text = eng::Resources::readFile(*file);
  if (!text) return eng::Parsed<TextLists>::failure(eng::str("language file '", path, ".xml' could not be read"));
  return parse(*text, path + ".xml");
}

eng::Parsed<TextLists> parse(std::string_view text, std::string_view label) {
  eng::Parsed<eng::XmlElement> doc = eng::parseXml(text, label);
  if (!doc) return eng::Parsed<TextLists>::failure("language file " + doc.error());
  if (doc->name != kDocumentElement)
    return eng::Parsed<TextLists>::failure(eng::str("language file ", label, ": the document element is ",
                                                    eng::quoteText(doc->name), ", not '", kDocumentElement, "'"));
  TextLists lists;
  int groupNumber = 0;
  for (const eng::XmlElement& group : doc->children) {
    ++groupNumber;
    const std::string* name = group.attribute(kGroupName);
    const eng::XmlElement* falas = group.child(kEntries);
    if (!name || !falas)
      return eng::Parsed<TextLists>::failure(eng::str("language file ", label, ": group ", groupNumber, " (<",
                                                      eng::excerpt(group.name), ">) has no ",
                                                      !name ? "attribute 'name'" : "element 'falas'"));
    lists.groups.push_back(*name);
    std::vector<std::string>* list = lists.list(*name);
    // An unknown name is dropped only after the checks above, so such a group still needs its
    // "name" and "falas", or the whole file fails.
    if (!list) continue;
    // The position becomes the index textAt uses: two "menu" groups with 3 and 2 entries fill 0 to
    // 2 and 3 to 4. An entry with empty text still takes its place.
    for (const eng::XmlElement& entry : falas->children) list->push_back(entry.text);
  }
  return eng::Parsed<TextLists>::success(std::move(lists));
}

}  // namespace LanguageFile

const std::string& textAt(const std::vector<std::string>& list, int index, std::string_view listName) {
  // The sign is tested before the cast, which would turn -1 into a huge value. With 3 entries, 0
  // to 2 pass and 3 does not.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
  // Static because a reference to it is returned; a plain local would be gone by then.
  static const std::string kNone;
  eng::errorOnce(eng::str("text:", listName, "[", index, "]"),
                 eng::str("text ", listName, "[", index, "] is missing (the list has ", list.size(),
                          " entries); an empty text is shown"));
  return kNone;
}
