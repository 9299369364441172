// The language file reader: what a file gives, and what a file that cannot be read gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "story/LanguageFile.h"
#include "tests/engine/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Wraps groups in the root element that the parser insists on; the "root" case below builds its
// text by hand to get round this.
std::string doc(const std::string& groups) { return "<dialogos>" + groups + "</dialogos>"; }
// Pastes entries in unescaped, so a case can pass markup, entities, CDATA or empty elements
// exactly as they would stand in a file.
std::string group(const std::string& name, const std::string& entries) {
  return "<grupo name=\"" + name + "\"><falas>" + entries + "</falas></grupo>";
}

// Each case parses one text and compares a single list, looked up by its group name. Between them
// the cases fix that groups of one name append, that unknown names drop out, and that inner tags
// vanish while their text stays.
TEST(LanguageFile, ReadsEveryGroupIntoItsListInDocumentOrder) {
  struct Case {
    const char* what;
    std::string text;
    const char* list;
    Texts expected;
  };
  const Case cases[] = {
      {"two menu groups append", doc(group("menu", "<f>a</f><f>b</f><f>c</f>") + group("itensName", "<f>i</f>") +
                                     group("menu", "<f>d</f><f>e</f>")),
       "menu", {"a", "b", "c", "d", "e"}},
      {"an unknown group is dropped", doc(group("outro", "<f>x</f>") + group("dialogos", "<f>oi</f>")), "dialogos",
       {"oi"}},
      {"nested markup is flattened", doc(group("dialogos", "<f>a <b>bold <i>and</i></b> word</f>")), "dialogos",
       {"a bold and word"}},
      {"entities", doc(group("menu", "<f>&lt;&amp;&gt; &#233;&#x4E2D;</f>")), "menu", {"<&> \xC3\xA9\xE4\xB8\xAD"}},
      {"CDATA", doc(group("menu", "<f><![CDATA[<#0CCB8C>F12</color>]]></f>")), "menu", {"<#0CCB8C>F12</color>"}},
      {"a byte order mark", "\xEF\xBB\xBF" + doc(group("menu", "<f>ok</f>")), "menu", {"ok"}},
      {"CJK and Cyrillic bytes", doc(group("dialoQuemFala", "<f>中文 (简体)</f><f>русский</f><f>한국어</f>")),
       "dialoQuemFala", {"中文 (简体)", "русский", "한국어"}},
      {"tags of groups and entries are not read", "<dialogos><x name='itensdescricao'><falas><y>1</y><z>2</z></falas></x></dialogos>",
       "itensdescricao", {"1", "2"}},
      {"an empty entry is an entry", doc(group("menu", "<f/><f>b</f>")), "menu", {"", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Parsed<TextLists> read = LanguageFile::parse(c.text, "lang/XX.xml");
    // ASSERT stops the test here on failure, because the next line dereferences the result, which
    // holds lists only after a successful parse.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read->list(c.list), c.expected);
  }
  // Relies on the two-menu case staying first in the table: its first group fills menu[0] to
  // menu[2], so "d" lands at index 3.
  eng::Parsed<TextLists> two = LanguageFile::parse(cases[0].text, "lang/XX.xml");
  EXPECT_EQ(two->menu[3], "d") << "the second group starts at 3";
  // The group names are kept one per group in document order, so a repeated name appears again
  // instead of being merged.
  EXPECT_EQ(two->groups, (Texts{"menu", "itensName", "menu"}));
  EXPECT_TRUE(two->dialogos.empty());
}

// Failure is all or nothing: in two cases a sound first group comes before the broken one, and the
// result still holds an error and no lists. Groups are counted from 1 in the messages.
TEST(LanguageFile, AFileThatBreaksTheFormatGivesNoListsAndSaysWhy) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // The truncated case keeps 40 characters: 10 for the root tag, 19 for the group tag, 7 for the
  // falas tag and 4 for "<f>a". It thus ends inside an entry with every element still open.
  const Case cases[] = {
      {"root", "<textos>" + group("menu", "<f>a</f>") + "</textos>",
       "lang/XX.xml: the document element is 'textos', not 'dialogos'"},
      {"no name", doc(group("menu", "<f>a</f>") + "<grupo><falas><f>b</f></falas></grupo>"),
       "lang/XX.xml: group 2 (<grupo>) has no attribute 'name'"},
      {"no falas", doc(group("menu", "<f>a</f>") + "<grupo name='menu'><f>b</f></grupo>"),
       "lang/XX.xml: group 2 (<grupo>) has no element 'falas'"},
      {"truncated", doc(group("menu", "<f>a</f>")).substr(0, 40), "lang/XX.xml: line 1"},
      {"empty", "", "lang/XX.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Parsed<TextLists> read = LanguageFile::parse(c.text, "lang/XX.xml");
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.message), std::string::npos) << read.error();
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // the prefix.
    EXPECT_EQ(read.error().rfind("language file ", 0), 0u) << read.error();
  }
}

TEST(LanguageFile, LoadsTheFileOfACodeAndRefusesCodesThatNameNoFile) {
  testutil::TempAssets assets;
  assets.write("lang/XX.xml", doc(group("menu", "<f>x</f>")));
  eng::Parsed<TextLists> xx = LanguageFile::load("XX");
  ASSERT_TRUE(xx) << xx.error();
  EXPECT_EQ(xx->menu, Texts{"x"});
  // No YY file was written, so the error names the path that load built from the code.
  EXPECT_EQ(LanguageFile::load("YY").error(), "language file 'lang/YY.xml' not found");
  eng::LogCapture log;
  // This code would step out of the lang folder; it is refused for its form, with a different
  // message from that of a file that is absent.
  eng::Parsed<TextLists> up = LanguageFile::load("../XX");
  ASSERT_FALSE(up);
  EXPECT_NE(up.error().find("the code names no file"), std::string::npos) << up.error();
  EXPECT_EQ(log.entries().size(), 0u) << "the reader itself logs nothing";
  // A file changed on disk is read anew.
  assets.write("lang/XX.xml", doc(group("menu", "<f>y</f>")));
  EXPECT_EQ(LanguageFile::load("XX")->menu, Texts{"y"});
}

// Errors are kept apart by list name and index together. The same vector is passed as "menu" and
// as "dialogos", so the name given by the caller counts, not the vector.
TEST(TextAt, PastTheEndIsAnEmptyTextWithOneErrorPerListAndIndex) {
  eng::Runtime rt;
  eng::LogCapture log;
  const Texts menu = {"a", "b"};
  EXPECT_EQ(textAt(menu, 1, "menu"), "b");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(textAt(menu, 2, "menu"), "");
    EXPECT_EQ(textAt(menu, -1, "menu"), "");
    EXPECT_EQ(textAt(menu, 2, "dialogos"), "");
  }
  // Nine lookups miss, but they use three distinct pairs: menu at 2, menu at -1 and dialogos at 2.
  // Each pair logs once, in the first round.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 3);
  EXPECT_EQ(log.count("text menu[2] is missing (the list has 2 entries)"), 1);
}

}  // namespace
