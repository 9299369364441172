// Sprite-sheet skins: the player's swapper follows its sheet only while the player
// controller runs, beds and portraits follow the player's sheet, a sword takes its
// weapon's sheet, and names that are no sheet or no frame leave the sprites alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "player/reSkin.h"
#include "player/reSkinUI.h"
#include "player/skinCama.h"
#include "player/skin_telepor.h"
#include "player/skin_ui.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

using eng::render::SpriteLibrary;
using eng::render::SpriteRenderer;

// Steps a small game world frame by frame and checks which sheet each sprite ends up on. A sprite
// is named "sheet/frame", and a swap replaces the sheet half while the frame half stays. The
// player's sheet name starts in gc->spriteNamedoPlayer; a keeper component copies or maps it into
// the spriteName of the skin on its own object, and the skin then rewrites the sprite on a later
// frame. A test therefore sets the controller first, switches the holder on second and steps
// frames last.
std::string sheetOf(const std::string& sprite) { return std::string(SpriteLibrary::sheetOf(sprite)); }

struct SkinTest : testing::Test, PlayerRig {
  reSkin* skin = nullptr;
  SpriteRenderer* sr = nullptr;
  // The link from gc to the player controller has to be there before frames run, because a world
  // skin does not swap without one.
  SkinTest() {
    gc->PlayerController = pc;
    sr = player->getComponent<SpriteRenderer>();
    skin = player->addComponent<reSkin>();
    settle();
  }
  std::string shown() const { return sr->sprite; }
  // A holder on its own object, switched off until the test is ready.
  template <class Keeper>
  eng::GameObject* holder(const char* name, const std::string& sprite, const std::string& sheet) {
    eng::GameObject* go = rt.createObject(name);
    // Going inactive before the components are added means the sprite, the sheet name and the
    // keeper are all in place when setActive(true) lets the keeper act.
    go->setActive(false);
    go->addComponent<SpriteRenderer>()->sprite = sprite;
    go->addComponent<reSkin>()->spriteName = sheet;
    go->addComponent<Keeper>();
    return go;
  }
};

TEST_F(SkinTest, ThePlayersSheetShowsOnlyWhileThePlayerControllerIsEnabled) {
  skin->spriteName = "char_full";
  frames(1);
  EXPECT_EQ(skin->spriteAtual, "char_full");
  EXPECT_EQ(sheetOf(shown()), "char_full");
  // Taken while swapped: from "char_full/x" this keeps "x", so the check after the switch-off
  // proves that the frame survives and only the sheet goes back.
  const std::string frame(SpriteLibrary::frameOf(shown()));

  pc->setEnabled(false);  // a scripted scene holds the player
  frames(1);
  EXPECT_EQ(shown(), "char/" + frame) << "the animation's own sprite";
  frames(3);
  EXPECT_EQ(sheetOf(shown()), "char");

  pc->setEnabled(true);
  frames(1);
  EXPECT_EQ(sheetOf(shown()), "char_full") << "back on the next frame";

  // A new spriteName needs no explicit reload on a skin like this one; the next frame picks it up,
  // and spriteAtual then reports it.
  skin->spriteName = "char_c";
  frames(1);
  EXPECT_EQ(skin->spriteAtual, "char_c");
  EXPECT_EQ(sheetOf(shown()), "char_c");
}

TEST_F(SkinTest, ANameThatIsNoSheetLoadsEmptyAndALooseSpriteIsKept) {
  skin->spriteName = "sem_folha";
  // Three frames against one expected warning show that a failed load is not repeated each frame;
  // spriteAtual takes the missing name all the same.
  frames(3);
  EXPECT_EQ(skin->spriteAtual, "sem_folha");
  EXPECT_EQ(sheetOf(shown()), "char") << "every lookup misses";
  EXPECT_EQ(log.count("sem_folha"), 1) << "one warning, no stand-in";

  // A sprite that is no frame of a sheet has nothing to be swapped for.
  eng::GameObject* prop = rt.createObject("prop");
  prop->addComponent<SpriteRenderer>()->sprite = "coin";
  // This sheet does exist, so the sprite's own name is the one thing that can prevent the swap.
  prop->addComponent<reSkin>()->spriteName = "char_b";
  frames(2);
  EXPECT_EQ(prop->getComponent<SpriteRenderer>()->sprite, "coin");
}

TEST_F(SkinTest, ABedFollowsThePlayersSheetWhenSwitchedOnAndKeepsItsOwnForTheDefault) {
  struct Case {
    const char* player;
    const char* bed;
  };
  // The suffix carries over, so "char_d" gives "allcama_d". The plain "char" and the unknown
  // "boss" have no bed sheet and leave "cama_own" untouched.
  const Case cases[] = {{"char_b", "allcama_b"},       {"char_c", "allcama_c"}, {"char_d", "allcama_d"},
                        {"char_full", "allcama_full"}, {"char", "cama_own"},    {"boss", "cama_own"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    gc->spriteNamedoPlayer = c.player;
    eng::GameObject* bed = holder<skinCama>("cama", "allcama_b/0", "cama_own");
    // No frame is stepped before the check: the keeper has to choose the sheet during this call.
    bed->setActive(true);
    EXPECT_EQ(bed->getComponent<reSkin>()->spriteName, c.bed);
    eng::destroy(bed);
  }
  // Switched on again after the player's sheet changed.
  gc->spriteNamedoPlayer = "char";
  eng::GameObject* bed = holder<skinCama>("cama", "allcama_b/0", "allcama_b");
  bed->setActive(true);
  gc->spriteNamedoPlayer = "char_d";
  // Changing the controller's name is not enough for a bed that is already on; the off and on pair
  // makes it choose again, from "allcama_b" to "allcama_d".
  bed->setActive(false);
  bed->setActive(true);
  EXPECT_EQ(bed->getComponent<reSkin>()->spriteName, "allcama_d");
}

TEST_F(SkinTest, TheTeleportFigureAndThePortraitTakeThePlayersSheet) {
  gc->spriteNamedoPlayer = "char_c";
  eng::GameObject* figure = holder<skin_telepor>("teleport_player", "char/idle_0", "char");
  figure->setActive(true);
  EXPECT_EQ(figure->getComponent<reSkin>()->spriteName, "char_c");

  eng::GameObject* portrait = rt.createObject("retrato");
  // The same inactive set-up as holder(), written out because a portrait pairs an Image with
  // reSkinUI instead of a SpriteRenderer with reSkin.
  portrait->setActive(false);
  portrait->addComponent<eng::ui::Image>()->sprite = "char/idle_0";
  auto* ui = portrait->addComponent<reSkinUI>();
  ui->spriteName = "char";
  portrait->addComponent<skin_ui>();
  portrait->setActive(true);
  EXPECT_EQ(ui->spriteName, "char_c");
  frames(2);
  EXPECT_EQ(portrait->getComponent<eng::ui::Image>()->sprite, "char_c/idle_0");
  // No switching off and on here, unlike the bed: a single frame must both copy the name and turn
  // "char_c/idle_0" into "char_full/idle_0".
  gc->spriteNamedoPlayer = "char_full";
  frames(1);
  EXPECT_EQ(portrait->getComponent<eng::ui::Image>()->sprite, "char_full/idle_0") << "follows every frame";
}

TEST_F(SkinTest, ASwordShowsTheSheetOfTheWeaponEquippedAtItsLastReload) {
  SpriteLibrary::defineSheet("espada_ferro", eng::render::ArtKind::Item);
  SpriteLibrary::defineSheet("espada_gelo", eng::render::ArtKind::Item);
  gc->swordsName = {"espada_ferro", "espada_gelo"};
  // An index into swordsName, so 0 selects "espada_ferro" and 1 selects "espada_gelo".
  gc->id = 0;
  eng::GameObject* sword = rt.createObject("espada", player);
  sword->addComponent<SpriteRenderer>()->sprite = "espada_base/golpe_1";
  auto* s = sword->addComponent<reSkin>();
  // With this flag the skin takes its sheet from swordsName[id]; spriteName is left unset on
  // purpose of the check. It must be set before the first frame loads a sheet.
  s->sword = true;
  frames(1);
  EXPECT_EQ(s->spriteAtual, "espada_ferro");
  EXPECT_EQ(sword->getComponent<SpriteRenderer>()->sprite, "espada_ferro/golpe_1");

  gc->id = 1;
  frames(2);
  EXPECT_EQ(s->spriteAtual, "espada_ferro") << "until the sheet is reloaded";
  s->LoadSpritesheet();
  frames(1);
  EXPECT_EQ(sword->getComponent<SpriteRenderer>()->sprite, "espada_gelo/golpe_1");

  // Emptied so that the count below sees only the message from the out-of-range reload.
  log.clear();
  gc->id = 5;  // past swordsName
  s->LoadSpritesheet();
  frames(1);
  EXPECT_EQ(s->spriteAtual, "espada_gelo") << "the sheet stays";
  EXPECT_EQ(sword->getComponent<SpriteRenderer>()->sprite, "espada_gelo/golpe_1");
  EXPECT_EQ(log.count("swordsName"), 1);
}

// A runtime with no game controller at all: the keepers have no name to copy and must leave
// spriteName as it was set. The two skins then differ, since reSkinUI swaps regardless while
// reSkin waits for a player controller.
TEST(SkinWithoutGameController, APortraitKeepsItsOwnSheetAndAWorldSkinDoesNotSwap) {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::GameObject* portrait = rt.createObject("retrato");
  portrait->addComponent<eng::ui::Image>()->sprite = "char/idle_0";
  auto* ui = portrait->addComponent<reSkinUI>();
  ui->spriteName = "char_b";
  portrait->addComponent<skin_ui>();
  eng::GameObject* bed = rt.createObject("cama");
  bed->addComponent<SpriteRenderer>()->sprite = "allcama_b/0";
  bed->addComponent<reSkin>()->spriteName = "allcama_c";
  bed->addComponent<skinCama>();
  rt.stepFrames(2);
  EXPECT_EQ(ui->spriteName, "char_b");
  EXPECT_EQ(portrait->getComponent<eng::ui::Image>()->sprite, "char_b/idle_0");
  EXPECT_EQ(bed->getComponent<reSkin>()->spriteName, "allcama_c");
  EXPECT_EQ(bed->getComponent<SpriteRenderer>()->sprite, "allcama_b/0") << "no player controller to swap under";
}

}  // namespace
}  // namespace player_test
