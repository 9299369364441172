#pragma once
// The texts of one language: the language file lang/<code>.xml and the five text
// lists read from it.
//
//   <dialogos>                                  the document element
//     <grupo name="menu">                       a group: its tag is not read, its "name"
//       <falas><fala>Play</fala> ...</falas>    picks the list; every child of "falas"
//     </grupo>                                  is one entry, its text flattened
//   </dialogos>
//
// Groups of one name append to the same list in document order; a group of any other
// name is read and dropped. A file is taken whole or not at all: a missing file, text
// that is not XML, another document element, or a group without "name" or "falas" is
// an error naming the file and the reason, and no list is given.
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/parsed.h"

struct TextLists {
  std::vector<std::string> menu;
  std::vector<std::string> dialogos;
  std::vector<std::string> dialoQuemFala;
  std::vector<std::string> itensName;
  std::vector<std::string> itensdescricao;
  // The "name" of every group, in document order (dropped ones too).
  std::vector<std::string> groups;

  // The list a group's name selects, or none.
  std::vector<std::string>* list(std::string_view groupName);
};

namespace LanguageFile {

// The code of the language every build has; a first load that fails falls back to it.
inline constexpr const char* kFallback = "EN";

// The resource path of a language's file: "lang/" + code.
std::string resourcePath(std::string_view code);
// The file of that language code, read whole.
eng::Parsed<TextLists> load(std::string_view code);
// The same for a text; `label` names it in messages.
eng::Parsed<TextLists> parse(std::string_view text, std::string_view label);

}  // namespace LanguageFile

// An entry of a text list; past its end (or below 0) an empty text, with one error
// line per list and index for the whole run.
const std::string& textAt(const std::vector<std::string>& list, int index, std::string_view listName);
