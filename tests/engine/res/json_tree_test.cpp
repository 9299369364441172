// The flat document reader against the Json reader: whatever it takes it reads to the
// same values of the same kinds, and what the Json reader refuses it refuses too.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/res/json.h"
#include "engine/res/json_tree.h"

namespace {

// Equal values of equal kinds all the way down (Json's own == takes 1 for 1.0).
bool same(const eng::Json& a, const eng::Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !same(*ia, *ib)) return false;
    return true;
  }
  if (a.is_number_float()) return a.get<double>() == b.get<double>() || (a.dump() == b.dump());
  return a == b;
}

TEST(JsonTree, ReadsWhatTheJsonReaderReadsToTheSameValues) {
  const char* texts[] = {
      R"({"objects": [{"name": "a", "children": []}], "x": null})",
      R"([true, false, null, "", "plain", [], {}])",
      // numbers: unsigned, signed, too large for either, floats, negative zero
      "[0, 7, -7, -0, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[0.5, -1.25, 1e3, 1E-3, 2.5e+2, 1.7976931348623157e308, 4.9e-324, 0.1, 3.4028235e38]",
      // names in order, the last of a repeated name kept
      R"({"b": 1, "a": 2, "b": 3, "": 4, "B": 5, "ä": 6})",
      // escapes, surrogate pairs, raw UTF-8 of each length
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00e9\u20ac\ud83d\ude00", "é€😀", "\u0000x"])",
      "\xEF\xBB\xBF{\"bom\": 1}",
      " \t\r\n[1 , 2 ]\n ",
      "\"alone\"",
      "12",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    eng::Parsed<eng::Json> j = eng::parseJson(text);
    ASSERT_TRUE(j.ok()) << j.error();
    std::optional<eng::JsonTree> t = eng::JsonTree::parse(text);
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(same(t->root().toJson(), j.value())) << t->root().toJson().dump() << " vs " << j.value().dump();
    EXPECT_EQ(t->root().kindName(), eng::jsonKindName(j.value()));
  }
}

TEST(JsonTree, RefusesWhatTheJsonReaderRefusesAndHandsTheTextBack) {
  const std::string texts[] = {
      "", " ", "{", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}", "{a:1}", "[01]", "[1.]", "[.5]", "[-]", "[1e]",
      "[+1]", "[tru]", "[nul]", "[1] x", "[\"open]", "[\"bad \\x escape\"]", "[\"\\u12\"]",
      "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]", std::string("[\"a\x01\"]"), "[\"\xC0\xAF\"]",
      "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\x80\"]", "[\"\xE2\x82\"]", "\xEF\xBB{}", "[1e400]",
      "// no comments\n[]", std::string(600, '[') + std::string(600, ']'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(eng::excerpt(text));
    EXPECT_FALSE(eng::parseJson(text).ok());
    std::string back;
    EXPECT_FALSE(eng::JsonTree::parse(text, &back).has_value());
    EXPECT_EQ(back, text);
  }
  // Text the Json reader takes in its own way (a zero byte ends it; a number too
  // small for a double) is left to it.
  for (const std::string& text : {std::string("[1]\0", 4), std::string("[1e-400]")}) {
    SCOPED_TRACE(eng::excerpt(text));
    std::string back;
    EXPECT_FALSE(eng::JsonTree::parse(text, &back).has_value());
    EXPECT_EQ(back, text);
  }
}

TEST(JsonTree, FindsMembersByNameAndWalksListsAndMembersInOrder) {
  std::optional<eng::JsonTree> t = eng::JsonTree::parse(R"({"list": [1, "two", {"k": true}], "z": 0, "a": -1})");
  ASSERT_TRUE(t.has_value());
  const eng::JsonTree::Value root = t->root();
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root.key(0), "a");
  EXPECT_EQ(root.key(1), "list");
  EXPECT_EQ(root.key(2), "z");
  EXPECT_EQ(root.member(0).integer(), -1);
  EXPECT_FALSE(root.find("missing"));
  EXPECT_FALSE(root.find("list").find("k"));  // a list has no members
  const eng::JsonTree::Value list = root.find("list");
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].str(), "two");
  EXPECT_TRUE(list[2].find("k").boolean());
  EXPECT_TRUE(list[0].isInteger());
  EXPECT_TRUE(list[0].isPrimitive());
  // Moving the tree keeps its values, strings included.
  eng::JsonTree moved = std::move(*t);
  EXPECT_EQ(moved.root().find("list")[1].str(), "two");
}

}  // namespace
