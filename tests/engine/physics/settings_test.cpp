// Physics settings from their file: defaults, damaged entries, layer masks in scene data.
#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

TEST(PhysicsSettings, TheShippedFileReadsCleanly) {
  // Has to exist before the load, since it can only count messages logged during its lifetime.
  LogCapture capture;
  PhysicsSettings s = PhysicsSettings::load(PhysicsSettings::defaultPath());
  EXPECT_EQ(capture.count(LogLevel::Error), 0);
  EXPECT_EQ(capture.count(LogLevel::Warning), 0);
  EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
  EXPECT_EQ(s.velocityIterations, 8);
  EXPECT_EQ(s.positionIterations, 3);
  EXPECT_EQ(s.layerNames[0], "Default");
  EXPECT_EQ(s.layerByName("PlayerAttack"), 9);
  EXPECT_EQ(s.layerByName("Wall"), 10);
  EXPECT_TRUE(s.layersCollide(9, 10));
}

TEST(PhysicsSettings, DamagedPartsFallBack) {
  // One character for each of the 32 layers: in row i, a '0' at column j says that layer i ignores
  // layer j.
  const std::string row1 = std::string(32, '1');
  std::string row0 = row1;
  row0[9] = '0';  // layer 0 ignores layer 9 ...
  std::string row9 = row1;
  row9[0] = '0';  // ... and layer 9 ignores layer 0
  std::string asym = row1;
  asym[5] = '0';  // only one side says so
  // Rows other than 0 and 9 are all ones. Passing asym as row 0 therefore leaves row 5 still
  // accepting layer 0, which makes the disagreement.
  auto matrix = [&](const std::string& r0, const std::string& r9) {
    Json rows = Json::array();
    for (int i = 0; i < 32; ++i) rows.push_back(i == 0 ? r0 : i == 9 ? r9 : row1);
    return rows;
  };
  struct Case {
    const char* what;
    std::string text;
    int errors, warnings;
    float gravityY;
    bool zeroMeetsNine, zeroMeetsFive;
  };
  // A damaged entry logs one error and the defaults checked here stay in place: gravity -9.81 and
  // colliding layers. Two rows that disagree give a warning instead, and the pair then collides in
  // neither direction.
  const Case cases[] = {
      {"not JSON", "{ gravity: ", 1, 0, -9.81f, true, true},
      {"not an object", "[1, 2]", 1, 0, -9.81f, true, true},
      {"gravity of the wrong shape keeps the rest", R"({"gravity": [1], "velocityIterations": 4})", 1, 0, -9.81f, true, true},
      {"good gravity", R"({"gravity": [0, -20]})", 0, 0, -20, true, true},
      {"iterations out of range", R"({"positionIterations": 0})", 1, 0, -9.81f, true, true},
      {"too few layer names", R"({"layers": ["a"]})", 1, 0, -9.81f, true, true},
      {"a matrix row too short", R"({"collisionMatrix": ["1"]})", 1, 0, -9.81f, true, true},
      {"a symmetric matrix", Json{{"collisionMatrix", matrix(row0, row9)}}.dump(), 0, 0, -9.81f, false, true},
      {"an asymmetric matrix: both sides must agree", Json{{"collisionMatrix", matrix(asym, row1)}}.dump(), 0, 1,
       -9.81f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the counts do not add up over the table.
    LogCapture capture;
    PhysicsSettings s = PhysicsSettings::parse(c.text, "test");
    EXPECT_EQ(capture.count(LogLevel::Error), c.errors);
    EXPECT_EQ(capture.count(LogLevel::Warning), c.warnings);
    EXPECT_FLOAT_EQ(s.gravity.y, c.gravityY);
    EXPECT_EQ(s.layersCollide(0, 9), c.zeroMeetsNine);
    // Asked both ways round, as the answer must not depend on which layer is named first.
    EXPECT_EQ(s.layersCollide(9, 0), c.zeroMeetsNine);
    EXPECT_EQ(s.layersCollide(0, 5), c.zeroMeetsFive);
    EXPECT_EQ(s.layersCollide(5, 0), c.zeroMeetsFive);
  }
  LogCapture capture;
  // A file that cannot be read still yields usable settings, with layers that collide, besides the
  // logged message.
  PhysicsSettings missing = PhysicsSettings::load("/nonexistent/physics.json");
  EXPECT_TRUE(capture.contains("cannot be read"));
  EXPECT_TRUE(missing.layersCollide(3, 4));
}

TEST(PhysicsSettings, LayerMasksInSceneData) {
  struct Case {
    Json value;
    int mask;
    bool ok;
  };
  Scene scene;  // names come from the running world's settings
  // A number is taken as the mask itself, while entries of an array are layers, by name or index.
  // "Ground" is layer 1, so with 3 the mask is 2 + 8 = 10. Layer indices end at 31, so 32 is
  // refused. A bare name outside an array is refused too.
  const Case cases[] = {
      {10, 10, true},
      {Json::array({"Ground", 3}), 10, true},
      {Json::array({"PlayerAttack"}), 1 << 9, true},
      {Json::array({"NoSuchLayer"}), 0, false},
      {Json::array({32}), 0, false},
      {"Ground", 0, false},
      {-1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    LayerMask m(0);
    LoadContext ctx;
    // An empty string means success; otherwise it holds the error text. The mask is checked only
    // after a success.
    const std::string err = FieldCodec<LayerMask>::read(c.value, m, ctx);
    EXPECT_EQ(err.empty(), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(m.value, c.mask);
    }
  }
  // 10 is binary 1010, so bits 1 and 3 are set and bits 0 and 2 are not.
  EXPECT_TRUE(LayerMask(10).contains(1));
  EXPECT_TRUE(LayerMask(10).contains(3));
  EXPECT_FALSE(LayerMask(10).contains(2));
  EXPECT_FALSE(LayerMask(10).contains(0));
}
