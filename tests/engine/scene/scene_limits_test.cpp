// Scene data at the edges: integer and float fields at and past their ranges, and
// objects nested at and past the depth limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"

namespace {

// Tries scene data at the limits of number fields and of nesting. A table feeds one value at a
// time to readField on a bare RangeProbe and compares what the field writes back. The fixture's
// tests then load whole files, to see that the same range errors arrive with file, object and
// field, and that nesting is accepted up to kMaxObjectDepth and refused beyond it.
enum class Small : std::uint8_t { A = 0, B = 1 };

// The defaults are 7 and B rather than zero, so a failed read that cleared its field would be
// noticed.
class RangeProbe : public eng::Behaviour {
  ENG_TYPE(RangeProbe)
  int i = 7;
  unsigned u = 7;
  std::int64_t i64 = 7;
  std::uint64_t u64 = 7;
  std::int16_t i16 = 7;
  float f = 7;
  Small kind = Small::B;
};

}  // namespace

ENG_REFLECT(RangeProbe) {
  r.field("i", &RangeProbe::i);
  r.field("u", &RangeProbe::u);
  r.field("i64", &RangeProbe::i64);
  r.field("u64", &RangeProbe::u64);
  r.field("i16", &RangeProbe::i16);
  r.field("f", &RangeProbe::f);
  r.field("kind", &RangeProbe::kind);
}

namespace {

// Several values are picked because a plain conversion would hide the error: 4294967297 is 2 to
// the 32nd plus 1 and would wrap to 1 in 32 bits. The float 1.8446744073709552e19 reads as 2 to
// the 64th, one past the largest 64-bit value.
TEST(SceneFieldRanges, EachKindReadsUpToItsLimitsAndFailsPastThemKeepingTheDefault) {
  struct Case {
    const char* field;
    const char* json;
    const char* value;  // as the field writes it back; none for an error
  } cases[] = {
      {"i", "2147483647", "2147483647"},
      {"i", "2147483646", "2147483646"},
      {"i", "2147483648", nullptr},
      {"i", "-2147483648", "-2147483648"},
      {"i", "-2147483649", nullptr},
      {"i", "4294967297", nullptr},
      {"u", "4294967295", "4294967295"},
      {"u", "0", "0"},
      {"u", "4294967296", nullptr},
      {"u", "4294967297", nullptr},
      {"u", "-1", nullptr},
      {"i16", "32767", "32767"},
      {"i16", "-32768", "-32768"},
      {"i16", "32768", nullptr},
      {"i16", "-32769", nullptr},
      {"i64", "9223372036854775807", "9223372036854775807"},
      {"i64", "-9223372036854775808", "-9223372036854775808"},
      {"i64", "9223372036854775808", nullptr},
      {"i64", "-9223372036854775809", nullptr},
      {"u64", "18446744073709551615", "18446744073709551615"},
      {"u64", "18446744073709551616", nullptr},
      {"u64", "-1", nullptr},
      // floats into integers
      {"i", "2147483647.0", "2147483647"},
      {"i", "2147483648.0", nullptr},
      {"i", "-2147483648.0", "-2147483648"},
      {"i", "-2147483649.0", nullptr},
      {"i", "1e300", nullptr},
      {"i", "-1e300", nullptr},
      {"u", "4294967295.0", "4294967295"},
      {"u", "4294967296.0", nullptr},
      {"u", "-1.0", nullptr},
      {"i64", "9223372036854775808.0", nullptr},
      {"u64", "1.8446744073709552e19", nullptr},
      // an enum of one byte
      {"kind", "255", "255"},
      {"kind", "256", nullptr},
      {"kind", "-1", nullptr},
      // float
      {"f", "3.4028234663852886e38", "3.4028234663852886e+38"},
      {"f", "3.5e38", nullptr},
      {"f", "-1e300", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    // A new probe for each case, so no value carries over from the one before.
    RangeProbe probe;
    eng::LoadContext ctx;
    // An empty string means success.
    const std::string err = eng::readField(probe, c.field, eng::Json::parse(c.json), ctx);
    // Writing the field back as text lets one comparison serve all types. An enum comes back as
    // its number, so 255 passes for Small although no enumerator has that value: the limit is that
    // of the byte underneath.
    const std::string got = probe.type().findField(c.field)->write(probe).dump();
    if (c.value) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(got, c.value);
    } else {
      EXPECT_NE(err.find("field '" + std::string(c.field) + "' of RangeProbe"), std::string::npos) << err;
      EXPECT_NE(err.find("out of range"), std::string::npos) << err;
      // A second probe supplies the default for whichever field the case names, so the table need
      // not repeat it.
      RangeProbe untouched;
      EXPECT_EQ(got, untouched.type().findField(c.field)->write(untouched).dump()) << "the default is kept";
    }
  }
}

class SceneLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { scenes().setBuildList({"bad", "deep"}); }
  eng::SceneManager& scenes() { return rt.system<eng::SceneManager>(); }

  testutil::TempAssets assets;
  eng::Runtime rt;
};

TEST_F(SceneLimitsTest, ANumberPastItsFieldNamesFileObjectAndField) {
  // Wrapped to 32 bits these would become 1 and 4294967295, both usable masks, so only a range
  // check can catch them.
  for (const char* mask : {"4294967297", "-1"}) {
    SCOPED_TRACE(mask);
    assets.write("scenes/bad.json", std::string(R"({"objects": [{"name": "rig", "children": [{"name": "cam",
        "components": [{"type": "Camera", "fields": {"cullingMask": )") + mask + "}}]}]}]}");
    eng::LogCapture log;
    EXPECT_FALSE(scenes().loadSceneNow("bad"));
    EXPECT_TRUE(log.contains("scenes/bad.json: object 'rig/cam': field 'cullingMask' of Camera: " + std::string(mask) +
                             " is out of range (0 to 4294967295)"))
        << (log.entries().empty() ? "" : log.entries()[0].text);
  }
  assets.write("scenes/bad.json", R"({"objects": [{"name": "cam",
      "components": [{"type": "Camera", "fields": {"cullingMask": 4294967295}}]}]})");
  ASSERT_TRUE(scenes().loadSceneNow("bad"));
  // The upper limit itself is valid and sets all 32 bits.
  EXPECT_EQ(rt.find("cam")->getComponent<eng::render::Camera>()->cullingMask, 0xFFFFFFFFu);
}

// Objects nested this deep, each named "o".
std::string nestedScene(int depth) {
  std::string s = R"({"objects": [)";
  // Each level but the innermost opens a child list. For depth 2 the result is {"objects":
  // [{"name": "o", "children": [{"name": "o"}]}]}.
  for (int i = 0; i < depth; ++i) s += i + 1 < depth ? R"({"name": "o", "children": [)" : R"({"name": "o"})";
  // Starts at 1 because the innermost object is already closed, which leaves depth minus one lists
  // to end.
  for (int i = 1; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST_F(SceneLimitsTest, ObjectsNestedAtTheLimitLoadAndOnePastFailsWithTheMessage) {
  assets.write("scenes/deep.json", nestedScene(eng::kMaxObjectDepth));
  ASSERT_TRUE(scenes().loadSceneNow("deep"));
  int depth = 0;
  // Each object has at most one child, so following the first one visits every level. The count is
  // only right if the search by name returns the outermost "o".
  for (eng::GameObject* go = rt.find("o"); go; go = go->children().empty() ? nullptr : go->children()[0]) ++depth;
  EXPECT_EQ(depth, eng::kMaxObjectDepth);

  // The first value tests the boundary itself, and 20000 checks that a far deeper file ends in the
  // same error.
  for (int tooDeep : {eng::kMaxObjectDepth + 1, 20000}) {
    SCOPED_TRACE(tooDeep);
    assets.write("scenes/bad.json", nestedScene(tooDeep));
    eng::LogCapture log;
    EXPECT_FALSE(scenes().loadSceneNow("bad"));
    std::string all;
    for (auto& e : log.entries()) all += e.text + "\n";
    EXPECT_NE(all.find("scenes/bad.json"), std::string::npos) << all;
    EXPECT_NE(all.find("nested deeper than"), std::string::npos) << all;
    // Written out in full, a path of 20000 names "o" with slashes between them would take 39999
    // characters.
    EXPECT_LT(all.size(), 2000u) << "a deep path is shown short";
  }
  EXPECT_EQ(scenes().activeSceneName(), "deep");
}

}  // namespace
