/*
 * Parses XML with pugixml and copies the result into plain XmlElement values, so nothing refers to
 * the pugi document once parsing returns. Both loaders only fetch text and hand it to parseXml,
 * which parses, measures the nesting depth and then converts recursively.
 */
#include "engine/res/xml.h"

#include <pugixml.hpp>

#include "engine/log/log.h"
#include "engine/res/resources.h"

namespace eng {

const std::string* XmlElement::attribute(std::string_view attr) const {
  for (const auto& [k, v] : attributes)
    if (k == attr) return &v;
  return nullptr;
}

const XmlElement* XmlElement::child(std::string_view childName) const {
  for (const auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

namespace {

// Builds the element and appends its text to every enclosing element's text.
void convert(const pugi::xml_node& node, XmlElement& out) {
  out.name = node.name();
  for (const pugi::xml_attribute& a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  for (const pugi::xml_node& c : node.children()) {
    switch (c.type()) {
      case pugi::node_element: {
        // The reference stays good during the recursion, which grows child.children and not this
        // vector.
        XmlElement& child = out.children.emplace_back();
        convert(c, child);
        out.text += child.text;
        break;
      }
      case pugi::node_pcdata:
      case pugi::node_cdata: out.text += c.value(); break;
      default: break;
    }
  }
}

std::string position(std::string_view text, ptrdiff_t offset) {
  int line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return str("line ", line, ", column ", column);
}

}  // namespace

Parsed<XmlElement> parseXml(std::string_view text, std::string_view label) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  if (!r) {
    return Parsed<XmlElement>::failure(
        str(label, ": ", position(text, r.offset), ": ", r.description()));
  }
  pugi::xml_node root = doc.document_element();
  if (!root) return Parsed<XmlElement>::failure(str(label, ": no document element"));
  // Walked without recursion: the depth is not known to be safe yet.
  int depth = 1;
  // Goes down to the first child, else across to a sibling, else up; convert recurses once per
  // level, so this check has to come before it.
  for (pugi::xml_node n = root;;) {
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      // The root is level 1, so an element at level 513 fails; text nodes raise the count too but
      // are not refused.
      if (++depth > kMaxXmlDepth && n.type() == pugi::node_element)
        return Parsed<XmlElement>::failure(str(label, ": ", position(text, n.offset_debug()),
                                               ": elements nested deeper than ", kMaxXmlDepth, " levels"));
      continue;
    }
    // Climbs out of finished parents, undoing one level each; stopping at the root keeps the walk
    // away from the nodes beside it.
    while (n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == root) break;
    n = n.next_sibling();
  }
  XmlElement e;
  convert(root, e);
  return Parsed<XmlElement>::success(std::move(e));
}

Parsed<XmlElement> loadXmlResource(std::string_view path) {
  TextAsset* t = Resources::text(path);
  if (!t) return Parsed<XmlElement>::failure(str("XML resource '", path, "' not found"));
  return parseXml(t->text, path);
}

// The name is used as given, without the assets root or the cache, so each call reads the disk
// again.
Parsed<XmlElement> loadXmlFile(const std::string& file) {
  auto text = Resources::readFile(file);
  if (!text) return Parsed<XmlElement>::failure(str("cannot read '", file, "'"));
  return parseXml(*text, file);
}

}  // namespace eng
