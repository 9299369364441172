#pragma once
// A small XML reader on pugixml: elements, attributes and flattened inner text.
//
//   Parsed<XmlElement> doc = loadXmlResource("lang/EN");
//   if (!doc) { logWarning(doc.error()); return; }
//   for (const XmlElement& group : doc->children) { ... group.attribute("name") ... }
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/res/parsed.h"

namespace eng {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlElement> children;                             // child elements, in order
  // The text of every descendant in document order, markup flattened
  // ("a <b>bold</b> word" gives "a bold word"). Whitespace-only runs between
  // elements are not kept.
  std::string text;

  // The attribute's value, or none.
  const std::string* attribute(std::string_view attr) const;
  // The first child element of that name, or none.
  const XmlElement* child(std::string_view childName) const;
};

// Elements nest at most this deep.
constexpr int kMaxXmlDepth = 512;

// The document element of the text; malformed text, a document without an element or
// one nested deeper than kMaxXmlDepth is a failure naming where it went wrong
// ("<label>: line 3, column 7: ...").
Parsed<XmlElement> parseXml(std::string_view text, std::string_view label = "XML");
// The same for a text resource under the assets folder (see Resources::text).
Parsed<XmlElement> loadXmlResource(std::string_view path);
// The same for a file anywhere.
Parsed<XmlElement> loadXmlFile(const std::string& file);

}  // namespace eng
