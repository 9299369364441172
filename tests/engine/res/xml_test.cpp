// The XML reader: elements, attributes, flattened inner text; failures with a place.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/res/xml.h"
#include "tests/engine/temp_dir.h"

namespace {

// Feeds small documents to the XML reader and checks the tree it returns and the message it gives
// for bad input. The first test parses one literal and walks the result through its children,
// attributes and text. The second runs a table of broken texts, then reads files through the
// resource and file loaders from a temporary asset folder.
TEST(Xml, ReadsElementsAttributesAndFlattenedText) {
  auto doc = eng::parseXml(R"(<?xml version="1.0" encoding="utf-8"?>
<dialogos>
  <grupo name="menu" extra="1">
    <falas>
      <f>Novo jogo</f>
      <f>Um <b>texto</b> com <i>marcas <u>dentro</u></i>!</f>
      <f><![CDATA[a < b]]> &amp; c</f>
      <f/>
    </falas>
  </grupo>
  <grupo name="dialogos"><falas><f>中文</f></falas></grupo>
</dialogos>)");
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->name, "dialogos");
  ASSERT_EQ(doc->children.size(), 2u);
  const eng::XmlElement& g = doc->children[0];
  // A missing attribute comes back as a null pointer, so this must hold before the dereferences
  // below.
  ASSERT_NE(g.attribute("name"), nullptr);
  EXPECT_EQ(*g.attribute("name"), "menu");
  EXPECT_EQ(*g.attribute("extra"), "1");
  EXPECT_EQ(g.attribute("missing"), nullptr);
  const eng::XmlElement* falas = g.child("falas");
  ASSERT_NE(falas, nullptr);
  ASSERT_EQ(falas->children.size(), 4u);
  EXPECT_EQ(falas->children[0].text, "Novo jogo");
  EXPECT_EQ(falas->children[1].text, "Um texto com marcas dentro!");
  EXPECT_EQ(falas->children[2].text, "a < b & c");
  EXPECT_EQ(falas->children[3].text, "");
  EXPECT_EQ(doc->children[1].child("falas")->children[0].text, "中文");
  EXPECT_EQ(g.child("nope"), nullptr);
}

TEST(Xml, MissingOrMalformedIsAFailureNamingWhere) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"unclosed", "<dialogos>\n  <grupo name=\"menu\">\n</dialogos>", "EN: line 3"},
      {"no element", "<?xml version=\"1.0\"?>", "document element"},
      {"empty", "", "EN: "},
      {"bad attribute", "<a b=c/>", "line 1"},
  };
  for (auto& c : cases) {
    auto r = eng::parseXml(c.text, "EN");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << c.what << ": " << r.error();
  }
  // Declared before the runtime, so the folder is destroyed after it.
  testutil::TempAssets assets;
  eng::Runtime rt;
  assets.write("lang/RU.xml", "<dialogos><x>ok</x></dialogos>");
  EXPECT_TRUE(eng::loadXmlResource("lang/RU"));
  auto missing = eng::loadXmlResource("lang/XX");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("lang/XX"), std::string::npos);
  EXPECT_FALSE(eng::loadXmlFile((assets / "nope.xml").string()));
}

}  // namespace
