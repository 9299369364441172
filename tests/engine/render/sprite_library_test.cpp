#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include "tests/engine/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/time/runtime.h"
#include "engine/render/placeholder_art.h"

namespace {

using eng::render::ArtKind;
using eng::render::SpriteLibrary;

TEST(SpriteLibrary, EveryNameResolvesAndUnknownNamesWarnOnce) {
  eng::Runtime rt;  // a new run: each stand-in warns once again
  SpriteLibrary::defineSheet("test_hero", ArtKind::Player);
  eng::LogCapture log;
  const auto& frame = SpriteLibrary::get("test_hero/run_3");
  EXPECT_EQ(frame.sheet, "test_hero");
  EXPECT_EQ(frame.frame, "run_3");
  EXPECT_EQ(frame.kind, ArtKind::Player);
  // A defined sheet accepts whatever frame name it is asked for, without a warning.
  EXPECT_TRUE(SpriteLibrary::known("test_hero/any_frame_at_all"));
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);

  const auto& a = SpriteLibrary::get("test_mob_never_listed");
  const auto& b = SpriteLibrary::get("test_mob_never_listed");
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(a.standIn);
  EXPECT_EQ(a.kind, ArtKind::Enemy);  // guessed from "mob"
  EXPECT_GT(a.width, 0);
  // One entry for each pixel, row length times height.
  EXPECT_EQ(a.pixels.size(), static_cast<size_t>(a.width * a.height));
  EXPECT_EQ(log.count("test_mob_never_listed"), 1);

  // An unknown sheet is made up once, with one warning, and serves every frame.
  SpriteLibrary::get("test_nosheet/a");
  SpriteLibrary::get("test_nosheet/b");
  EXPECT_EQ(log.count("test_nosheet"), 1);
  // The made-up sheet serves its frames but does not count as defined, so code can still ask
  // whether a sheet is really there.
  EXPECT_EQ(SpriteLibrary::findSheet("test_nosheet"), nullptr);
  EXPECT_EQ(SpriteLibrary::find(""), nullptr);
}

// Changing the outfit keeps the frame: "idle_0" is cut from the current name and put behind the
// other sheet's name, so the animation goes on at the same pose.
TEST(SpriteLibrary, SkinsSwapByFrameName) {
  // The last argument is the only difference in how the two sheets are defined, and so what makes
  // their pixels differ.
  SpriteLibrary::defineSheet("test_char", ArtKind::Player, 2);
  SpriteLibrary::defineSheet("test_char_full", ArtKind::Player, 3);
  std::string current = "test_char/idle_0";
  const auto& sheet = SpriteLibrary::sheet("test_char_full");
  std::string swapped = sheet.spriteName(SpriteLibrary::frameOf(current));
  EXPECT_EQ(swapped, "test_char_full/idle_0");
  // Same shape, other accent: a player can see the armour change.
  const auto& before = SpriteLibrary::get(current);
  const auto& after = SpriteLibrary::get(swapped);
  EXPECT_EQ(before.width, after.width);
  EXPECT_NE(before.pixels, after.pixels);
}

TEST(PlaceholderArt, KindsLookDifferent) {
  // The main colour of each kind a player must tell apart differs from the others'.
  ArtKind kinds[] = {ArtKind::Player, ArtKind::Enemy,    ArtKind::Coin,  ArtKind::Item,
                     ArtKind::Door,   ArtKind::Platform, ArtKind::Heart, ArtKind::Boss};
  // A set drops duplicates, so its size matches the number of kinds only if no two share a colour.
  std::set<std::tuple<int, int, int>> colours;
  for (ArtKind k : kinds) {
    auto c = eng::render::kindColour(k);
    colours.insert({c.r, c.g, c.b});
    auto img = eng::render::generatePlaceholder(k, "", "");
    int opaque = 0, outline = 0;
    for (const auto& p : img.pixels) {
      opaque += p.a > 0;
      // Counts fully opaque pixels that are nearly black. Each comparison adds 0 or 1.
      outline += p.a == 255 && p.r < 40 && p.g < 40 && p.b < 40;
    }
    // More than a fifth of the picture must be filled, so that a kind is not drawn as an almost
    // empty image.
    EXPECT_GT(opaque, static_cast<int>(img.pixels.size()) / 5) << eng::render::artKindName(k);
    EXPECT_GT(outline, 0) << eng::render::artKindName(k) << " has no outline";
  }
  EXPECT_EQ(colours.size(), std::size(kinds));
  struct Guess {
    const char* name;
    ArtKind kind;
  } guesses[] = {{"char_full", ArtKind::Player}, {"allcama_b", ArtKind::Bed},        {"moeda", ArtKind::Coin},
                 {"porta_gelo", ArtKind::Door},  {"plataforma2", ArtKind::Platform}, {"zzz", ArtKind::Prop}};
  // The kind is guessed from parts of the name, also in the middle or before a digit; a name with
  // no hint becomes a Prop.
  for (const auto& g : guesses) EXPECT_EQ(eng::render::guessArtKind(g.name), g.kind) << g.name;
}

// A bad entry makes the load return false but does not stop the good ones beside it from being
// taken in.
TEST(SpriteLibrary, CataloguesAreReadAndBadEntriesReported) {
  testutil::TempDir dir;
  std::string path = (dir / "sprite_catalogue.json").string();
  {
    // The inner block closes the stream, so the text is on disk before the catalogue is read.
    std::ofstream f(path);
    f << R"({"sheets": {"test_cat_sheet": "door", "test_bad_sheet": "spaceship"},
             "sprites": {"test_cat_sign": {"kind": "prop", "size": [48, 20]},
                         "test_cat_huge": {"kind": "prop", "size": [100000, 1]}}})";
  }
  eng::LogCapture log;
  EXPECT_FALSE(SpriteLibrary::loadCatalogue(path));  // two bad entries
  EXPECT_TRUE(log.contains("test_bad_sheet"));
  EXPECT_TRUE(log.contains("test_cat_huge"));
  ASSERT_NE(SpriteLibrary::findSheet("test_cat_sheet"), nullptr);
  EXPECT_EQ(SpriteLibrary::findSheet("test_cat_sheet")->kind(), ArtKind::Door);
  const auto& sign = SpriteLibrary::get("test_cat_sign");
  EXPECT_EQ(sign.width, 48);
  EXPECT_EQ(sign.height, 20);
  // A sprite listed in a catalogue is known, even though its picture has the size given there and
  // no artwork file.
  EXPECT_FALSE(sign.standIn);

  // The temporary stream is closed at the end of this statement, and opening it has emptied the
  // old file.
  std::ofstream(path) << "{ not json";
  EXPECT_FALSE(SpriteLibrary::loadCatalogue(path));
  EXPECT_FALSE(SpriteLibrary::loadCatalogue(path + ".missing"));
  std::remove(path.c_str());
}

}  // namespace
