// Plain records as JSON: declaration order, shortest floats, defaults for what is
// missing, failures (never exceptions) for what is broken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/res/json_record.h"

namespace {

// The defaults differ from zero and the empty string, so a member that kept its default can be
// told from one that was only cleared: reading {"b": "z"} must leave a at 1.
struct Inner {
  int a = 1;
  std::string b = "x";
};
// The order of names here is the order of members in the written text, and a member left out of
// the list is not part of the JSON.
ENG_RECORD(Inner, a, b)

enum class Kind { None, Sword = 3 };

// One member for each kind of value a record can hold. The names are deliberately out of
// alphabetical order in effect: zeta comes before alpha in the expected text, which a writer that
// sorts its keys would get wrong.
struct Save {
  int zeta = 0;
  float alpha = 0;
  std::string name;
  std::vector<std::string> items;
  bool flag = false;
  std::vector<float> position;
  std::vector<bool> quests;
  double big = 0;
  Kind kind = Kind::None;
  eng::Vec3 where;
  Inner inner;
  std::vector<Inner> more;
  unsigned char small = 0;
};
// A member added here changes the text of every Save, so both full strings in the first test have
// to gain it at the same place.
ENG_RECORD(Save, zeta, alpha, name, items, flag, position, quests, big, kind, where, inner, more, small)

TEST(JsonRecord, WritesCompactlyInDeclarationOrder) {
  Save s;
  EXPECT_EQ(eng::toJson(s),
            R"({"zeta":0,"alpha":0,"name":"","items":[],"flag":false,"position":[],"quests":[],"big":0,)"
            R"("kind":0,"where":{"x":0,"y":0,"z":0},"inner":{"a":1,"b":"x"},"more":[],"small":0})");
  // From here every kind but big and inner gets a value of its own, and those two show that
  // defaults are written out, not skipped.
  s.zeta = -3;
  s.alpha = 12.5f;
  // Chinese characters go out as they are, while the quotes, the backslash and the line break must
  // be escaped.
  s.name = "中文 (简体) \"q\" \\ \n";
  s.items = {"espada", "escudo"};
  s.flag = true;
  s.position = {1.5f, -2, 0.1f};
  s.quests = {true, false};
  // An enum travels as its number, so Sword is written as 3 and renumbering the enum would change
  // what stored text means.
  s.kind = Kind::Sword;
  s.where = {1, 2, 3};
  s.more = {Inner{2, "y"}};
  // The largest unsigned char has to appear as the number 255, not as a character.
  s.small = 255;
  EXPECT_EQ(eng::toJson(s),
            "{\"zeta\":-3,\"alpha\":12.5,\"name\":\"中文 (简体) \\\"q\\\" \\\\ \\n\",\"items\":[\"espada\",\"escudo\"],"
            "\"flag\":true,\"position\":[1.5,-2,0.1],\"quests\":[true,false],\"big\":0,\"kind\":3,"
            "\"where\":{\"x\":1,\"y\":2,\"z\":3},\"inner\":{\"a\":1,\"b\":\"x\"},\"more\":[{\"a\":2,\"b\":\"y\"}],"
            "\"small\":255}");
}

// A whole float drops its fraction, so 5.0 gives 5, but negative zero keeps it as -0.0: an integer
// has no negative zero, and the sign would be lost on reading.
TEST(JsonRecord, FloatsTakeTheShortestFormThatReadsBackExactly) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},           {100.5f, "100.5"}, {1e-7f, "1e-07"}, {33.33334f, "33.33334"},
      {1.0f / 3, "0.33333334"}, {-0.0f, "-0.0"},     {5.0f, "5"},     {16777216.0f, "16777216"},
  };
  for (auto& c : cases) EXPECT_EQ(eng::formatFloat(c.value), c.text);
  // Every one of these reads back to the very same float, through a whole record too.
  const float extra[] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(), 3.14159274f, 0.3f, 1e10f, 123456.789f};
  // The values of the table and the extra ones go through one list member. The extra ones include
  // the largest float and the smallest normal and subnormal ones, and only their round trip is
  // checked, not their text.
  std::vector<float> all;
  for (auto& c : cases) all.push_back(c.value);
  for (float f : extra) all.push_back(f);
  Save s;
  s.position = all;
  auto back = eng::fromJson<Save>(eng::toJson(s));
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ(back->position.size(), all.size());
  // Bytes are compared because == takes 0.0 and -0.0 for equal and would miss a lost sign.
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(std::memcmp(&back->position[i], &all[i], sizeof(float)), 0) << eng::formatFloat(all[i]);
}

// Null counts as missing, both for a member (items stays empty) and inside a list: [{}, null]
// gives two elements, each a default Inner.
TEST(JsonRecord, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  auto r = eng::fromJson<Save>(
      R"({"alpha": 2, "unknown": {"deep": [1, 2]}, "name": "\u4e2d\u6587 \ud83c\udfae", "inner": {"b": "z"},
          "items": null, "zeta": 4.0, "more": [{}, null]})");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->alpha, 2.0f);
  EXPECT_EQ(r->zeta, 4) << "a whole number written as 4.0 is still an integer";
  EXPECT_EQ(r->name, "中文 🎮") << "\\u escapes, surrogate pairs included";
  EXPECT_EQ(r->inner.a, 1);
  EXPECT_EQ(r->inner.b, "z");
  EXPECT_TRUE(r->items.empty());
  EXPECT_FALSE(r->flag);
  ASSERT_EQ(r->more.size(), 2u);
  EXPECT_EQ(r->more[1].b, "x");
  // NaN cannot be written as a number: it goes out as null and comes back as the default.
  Save s;
  s.alpha = std::nanf("");
  EXPECT_NE(eng::toJson(s).find("\"alpha\":null"), std::string::npos);
  EXPECT_EQ(eng::fromJson<Save>(eng::toJson(s))->alpha, 0.0f);
}

// The message names the way to the bad value from the outside in, with list positions counted from
// 0: in [true, 1] the fault is at [1], and a nested one reads member 'inner': member 'a'.
TEST(JsonRecord, BrokenTextIsAFailureWithAMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "parse error"},
      {"cut short", R"({"zeta": 1, "name": "ab)", "parse error"},
      {"trailing garbage", R"({"zeta": 1} x)", "parse error"},
      {"not an object", "[1, 2]", "expected an object"},
      {"wrong kind", R"({"name": 5})", "member 'name'"},
      {"fraction for an integer", R"({"zeta": 1.5})", "member 'zeta'"},
      {"integer too large", R"({"zeta": 3000000000})", "out of range"},
      {"unsigned below zero", R"({"small": -1})", "out of range"},
      {"float too large", R"({"alpha": 1e300})", "out of range"},
      {"wrong kind in a list", R"({"quests": [true, 1]})", "member 'quests': [1]"},
      {"wrong kind nested", R"({"inner": {"a": "one"}})", "member 'inner': member 'a'"},
      {"lone surrogate", R"({"name": "\ud800"})", "parse error"},
      {"bad UTF-8", std::string("{\"name\": \"\xff\xfe\"}"), "parse error"},
  };
  for (auto& c : cases) {
    // Starting from a failure gives the checks below an error text to read even if fromJson throws
    // and the assignment never happens.
    eng::Parsed<Save> r = eng::Parsed<Save>::failure("unset");
    EXPECT_NO_THROW(r = eng::fromJson<Save>(c.text)) << c.what;
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << c.what << ": " << r.error();
  }
}

// The byte 0xff cannot occur in UTF-8. It is written as U+FFFD, the three bytes EF BF BD, so the
// text stays readable as JSON but the original byte does not come back.
TEST(JsonRecord, TextThatIsNotUtf8IsWrittenAsReplacementNotAnError) {
  Save s;
  s.name = "ok\xff";
  std::string text;
  EXPECT_NO_THROW(text = eng::toJson(s));
  auto back = eng::fromJson<Save>(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->name, "ok\xEF\xBF\xBD");
}

}  // namespace
