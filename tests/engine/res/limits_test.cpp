// Outside data at the edges: numbers at and past their member's range, nesting at and
// past the depth limit, and messages that quote bad input only in short, escaped form.
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/res/json_record.h"
#include "engine/res/xml.h"

namespace {

// Every member starts at 7, a value none of the cases below reads, so a member that a failed read
// had set to zero or to its limit would show.
struct Ranges {
  int i = 7;
  unsigned u = 7;
  long long ll = 7;
  unsigned long long ull = 7;
  unsigned char small = 7;
  float f = 7;
};
// These names serve twice below: as the keys of the JSON text and as the member names looked for
// in the messages.
ENG_RECORD(Ranges, i, u, ll, ull, small, f)

TEST(RecordRanges, EachKindReadsUpToItsLimitsAndFailsPastThemKeepingTheDefault) {
  // Each limit is tried together with its neighbours. 4294967297 is there because cutting it to 32
  // bits would give 1, a harmless looking value. A number in float form is taken for a 64-bit
  // integer only below 2^53, so 1e19 fails for ull although it is less than 18446744073709551615.
  struct Case {
    const char* member;
    const char* text;
    bool ok;
    const char* expect;  // the value as written back, when ok
  } cases[] = {
      // int
      {"i", "2147483647", true, "2147483647"},
      {"i", "2147483646", true, "2147483646"},
      {"i", "2147483648", false, nullptr},
      {"i", "-2147483648", true, "-2147483648"},
      {"i", "-2147483647", true, "-2147483647"},
      {"i", "-2147483649", false, nullptr},
      // unsigned
      {"u", "4294967295", true, "4294967295"},
      {"u", "0", true, "0"},
      {"u", "4294967296", false, nullptr},
      {"u", "4294967297", false, nullptr},
      {"u", "-1", false, nullptr},
      {"small", "255", true, "255"},
      {"small", "256", false, nullptr},
      // 64-bit
      {"ll", "9223372036854775807", true, "9223372036854775807"},
      {"ll", "9223372036854775808", false, nullptr},
      {"ll", "-9223372036854775808", true, "-9223372036854775808"},
      {"ll", "-9223372036854775809", false, nullptr},
      {"ull", "18446744073709551615", true, "18446744073709551615"},
      {"ull", "18446744073709551614", true, "18446744073709551614"},
      {"ull", "18446744073709551616", false, nullptr},
      {"ull", "-1", false, nullptr},
      // floats into integers
      {"i", "2147483647.0", true, "2147483647"},
      {"i", "2147483648.0", false, nullptr},
      {"i", "-2147483648.0", true, "-2147483648"},
      {"i", "-2147483649.0", false, nullptr},
      {"i", "1e300", false, nullptr},
      {"i", "-0.0", true, "0"},
      {"u", "4294967295.0", true, "4294967295"},
      {"u", "4294967296.0", false, nullptr},
      {"u", "-1.0", false, nullptr},
      {"ll", "9223372036854775808.0", false, nullptr},
      {"ll", "9007199254740992.0", false, nullptr},  // 2^53: no longer exact as a float
      {"ll", "9007199254740991.0", true, "9007199254740991"},
      {"ull", "18446744073709551616.0", false, nullptr},
      {"ull", "1e19", false, nullptr},
      // float
      {"f", "3.4028235e38", true, "3.4028235e+38"},
      {"f", "-3.4028235e38", true, "-3.4028235e+38"},
      {"f", "3.5e38", false, nullptr},
      {"f", "1e300", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.text);
    // The number is pasted in as text, so its spelling reaches the reader unchanged: 2147483647.0
    // stays a float and is not turned into an integer on the way.
    const std::string text = std::string("{\"") + c.member + "\": " + c.text + "}";
    eng::Parsed<Ranges> r = eng::fromJson<Ranges>(text);
    if (c.ok) {
      ASSERT_TRUE(r) << r.error();
      // Writing the record back lets one text comparison serve all six member types without a
      // branch for each.
      const std::string back = eng::toJson(r.value());
      EXPECT_NE(back.find(std::string("\"") + c.member + "\":" + c.expect), std::string::npos) << back;
    } else {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error().find(std::string("member '") + c.member + "'"), std::string::npos) << r.error();
      EXPECT_NE(r.error().find("out of range"), std::string::npos) << r.error();
      // Read over a record, the failing member keeps what it had.
      Ranges kept;
      // fromJson hands out no record on failure, so the kept value is checked through readJson,
      // which fills a record given to it and returns the error text, empty on success. The whole
      // record is compared, so the other members must be untouched too.
      EXPECT_FALSE(eng::readJson(eng::Json::parse(text), kept).empty());
      EXPECT_EQ(eng::toJson(kept), eng::toJson(Ranges{}));
    }
  }
}

// Each bracket pair is one level: depth 3 gives [[[]]].
std::string nestedJson(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Everything is on one line, so a column in an error follows from the depth: nestedXml(2) is
// <a><a>x</a></a>.
std::string nestedXml(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<a>";
  s += "x";
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

// The messages spell out 512, so a change of either depth constant needs the matching text changed
// here. In the string case the escaped quote does not end the string, so the bracket after it must
// not count as a level either.
TEST(Nesting, JsonAndXmlLoadAtTheLimitAndFailOnePastItWithoutOverflowing) {
  EXPECT_TRUE(eng::parseJson(nestedJson(eng::kMaxJsonDepth)));
  eng::Parsed<eng::Json> past = eng::parseJson(nestedJson(eng::kMaxJsonDepth + 1));
  ASSERT_FALSE(past);
  EXPECT_NE(past.error().find("nested deeper than 512 levels"), std::string::npos) << past.error();
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(eng::parseJson("[\"" + std::string(2000, '[') + "\\\"[\"]"));
  // Far past the limit, where a reader that calls itself for each level could run out of stack,
  // the result must still be an ordinary failure.
  EXPECT_FALSE(eng::parseJson(nestedJson(100000)));
  EXPECT_FALSE(eng::fromJson<Ranges>("{\"i\": " + nestedJson(100000) + "}"));

  eng::Parsed<eng::XmlElement> at = eng::parseXml(nestedXml(eng::kMaxXmlDepth), "lang/deep.xml");
  ASSERT_TRUE(at) << at.error();
  // The x stands only in the innermost element, yet the outermost one reports it: text includes
  // that of the elements inside.
  EXPECT_EQ(at->text, "x");
  eng::Parsed<eng::XmlElement> over = eng::parseXml(nestedXml(eng::kMaxXmlDepth + 1), "lang/deep.xml");
  ASSERT_FALSE(over);
  // Each <a> is three characters, so 512 of them fill columns 1 to 1536. The one too many opens at
  // column 1537, and the error points at its name, column 1538.
  EXPECT_NE(over.error().find("lang/deep.xml: line 1, column 1538: elements nested deeper than 512 levels"),
            std::string::npos)
      << over.error();
  EXPECT_FALSE(eng::parseXml(nestedXml(100000)));
  // Wide is fine: many siblings at the same depth.
  std::string wide = "<r>";
  // This makes 10000 elements that are never more than three deep. A depth count that failed to go
  // down at </a> or at <b/> would soon pass 512.
  for (int i = 0; i < 5000; ++i) wide += "<a><b/>t</a>";
  EXPECT_TRUE(eng::parseXml(wide + "</r>"));
}

// Whole UTF-8 characters are kept as they are. Control bytes and bytes that form no valid
// character are escaped one by one, so \xe4\xb8, the first two of a three-byte character, gives
// two escapes.
TEST(Messages, QuoteAtMost80CharactersWithControlAndBadBytesEscaped) {
  EXPECT_EQ(eng::excerpt("plain ümlaut 中文"), "plain ümlaut 中文");
  EXPECT_EQ(eng::excerpt("a\nb\tc\x1b[31m\x7f"), "a\\nb\\tc\\x1b[31m\\x7f");
  EXPECT_EQ(eng::excerpt("bad \xff\xfe and cut \xe4\xb8"), "bad \\xff\\xfe and cut \\xe4\\xb8");
  EXPECT_EQ(eng::excerpt("\xed\xa0\x80 \xc0\xaf"), "\\xed\\xa0\\x80 \\xc0\\xaf") << "surrogates and overlongs";
  EXPECT_EQ(eng::excerpt(std::string(80, 'x')), std::string(80, 'x'));
  // The dots come on top of the 80 characters, and only when something was cut: exactly 80
  // characters pass unchanged.
  EXPECT_EQ(eng::excerpt(std::string(5000000, 'x')), std::string(80, 'x') + "...");
  // The limit counts characters, not bytes: two of these are six bytes.
  EXPECT_EQ(eng::quoteText("中文中文", 2), "'中文...'") << "cut at whole characters";

  eng::LogCapture log;
  // The capture still gets the line while stderr is off. The switch outlives this test, so it has
  // to be turned on again.
  eng::setStderrEnabled(false);
  eng::logError(std::string(100000, 'y'));
  eng::setStderrEnabled(true);
  ASSERT_EQ(log.entries().size(), 1u);
  // The 40 bytes leave room for the note about what was cut. Of 100000 bytes 4096 are kept, which
  // leaves the 95904 named in it.
  EXPECT_LT(log.entries()[0].text.size(), eng::kMaxLogLine + 40);
  EXPECT_NE(log.entries()[0].text.find("(95904 more bytes)"), std::string::npos);
}

// Lines logged once per key: warnings and errors share the keys, the level is kept.
TEST(Messages, OnceLinesKeepTheirLevelAndShareTheirKeys) {
  eng::LogCapture log;
  eng::setStderrEnabled(false);
  // Nine calls leave two entries. The order in the loop matters: the error comes first for
  // menu[300], so the later warning with that key is dropped although its text and level differ.
  for (int i = 0; i < 3; ++i) {
    eng::errorOnce("menu[300]", "menu[300] is missing");
    eng::warnOnce("menu[301]", "menu[301] is missing");
    eng::warnOnce("menu[300]", "said again as a warning");
  }
  eng::setStderrEnabled(true);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(log.entries()[1].level, eng::LogLevel::Warning);
  EXPECT_EQ(log.count("said again"), 0);
}

}  // namespace
