// The equipped-skill trigger: the "back" action (or the on-screen skill button) casts
// the equipped skill only in free play, with the player free, with mana left and the
// skill listed; only the four casts, once per press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/prefab.h"
#include "player/skills.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

constexpr const char* kSkillKey = "<Keyboard>/j";

struct SkillRig : PlayerRig {
  skills* trigger = nullptr;
  SkillRig() {
    gc->Mpmin = 1;
    gc->skillname = {"bumerangue", "bat", "pig", "bomba"};
    gc->skillEquipado = "bumerangue";
    pc->Bumerangue = eng::Prefab::load("player/bumerangue");
    pc->petArco = eng::Prefab::load("player/pet");
    pc->trampolimPresente = eng::Prefab::load("player/presente");
    pc->trampolimObj = eng::Prefab::load("player/trampolim");
    pc->bombaObj = eng::Prefab::load("player/bomba");
    trigger = player->addComponent<skills>();
  }
  void use() {
    press(kSkillKey);
    release(kSkillKey, 2);
    frames(2);
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects())
      if (go->name == name && !go->isBeingDestroyed()) ++n;
    return n;
  }
};

// State x stop x mana {0, 1} x listed: the boomerang flies only in free play, with the
// player free, mana left and the skill listed.
TEST(SkillTrigger, CastsOnlyWhenEverythingAllows) {
  for (GameState state : {GameState::GAMEPLAY, GameState::PAUSE, GameState::CUTSCENE}) {
    for (bool stopped : {false, true}) {
      for (float mana : {0.0f, 1.0f}) {
        for (bool listed : {true, false}) {
          SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state) << (stopped ? ", stopped" : "")
                                          << ", mana " << mana << (listed ? "" : ", not listed"));
          SkillRig t;
          t.settle();
          t.gc->CurrentState = state;
          t.pc->stop = stopped;
          t.gc->Mpmin = mana;
          if (!listed) t.gc->skillname = {"bat"};
          t.use();
          const bool casts = state == GameState::GAMEPLAY && !stopped && mana > 0 && listed;
          EXPECT_EQ(t.count("bumerangue(Clone)"), casts ? 1 : 0);
          EXPECT_FLOAT_EQ(t.gc->Mpmin, casts ? mana - 1 : mana);
        }
      }
    }
  }
}

TEST(SkillTrigger, EachEquippedSkillRunsItsOwnCast) {
  for (const char* skill : {"bumerangue", "bat", "pig", "bomba"}) {
    SCOPED_TRACE(skill);
    SkillRig t;
    t.settle();
    t.gc->skillEquipado = skill;
    t.use();
    EXPECT_FLOAT_EQ(t.gc->Mpmin, 0);
    EXPECT_EQ(t.count("bumerangue(Clone)") + t.count("pet(Clone)") + t.count("presente(Clone)") +
                  (t.pc->bombaAtiva ? 1 : 0),
              1);
  }
}

// "bat" at mana 1 with a live pet: nothing, and mana stays; once the pet is gone the
// same press summons one.
TEST(SkillTrigger, ThePetOnlyAfterTheLastIsGone) {
  SkillRig t;
  t.gc->skillEquipado = "bat";
  t.gc->Mpmin = 2;
  t.settle();
  t.use();
  ASSERT_EQ(t.count("pet(Clone)"), 1);
  ASSERT_FLOAT_EQ(t.gc->Mpmin, 1);
  t.use();
  EXPECT_EQ(t.count("pet(Clone)"), 1);
  EXPECT_FLOAT_EQ(t.gc->Mpmin, 1);
  t.frames(9 * 60 + 10);  // 8 s alive, 1 s leaving
  ASSERT_EQ(t.count("pet(Clone)"), 0);
  t.use();
  EXPECT_EQ(t.count("pet(Clone)"), 1);
  EXPECT_FLOAT_EQ(t.gc->Mpmin, 0);
}

// The list and the equipped name come from the save: a player routine that is no skill
// never starts, and a name listed twice casts once.
TEST(SkillTrigger, OnlyTheFourCastsAndOncePerPress) {
  {
    SkillRig t;
    t.settle();
    t.gc->skillname = {"levanta", "tronco"};
    t.gc->skillEquipado = "levanta";
    t.use();
    t.use();
    EXPECT_EQ(t.pc->routineCount("levanta"), 0);
    EXPECT_FLOAT_EQ(t.gc->Mpmin, 1);
    EXPECT_EQ(t.log.count("'levanta' is no skill"), 1);
  }
  {
    SkillRig t;
    t.gc->Mpmin = 3;
    t.settle();
    t.gc->skillname = {"bumerangue", "bumerangue"};
    t.use();
    EXPECT_EQ(t.count("bumerangue(Clone)"), 1);
    EXPECT_FLOAT_EQ(t.gc->Mpmin, 2);
  }
}

TEST(SkillTrigger, TheOnScreenButtonGoesThroughTheSameGate) {
  SkillRig t;
  t.settle();
  t.gc->CurrentState = GameState::PAUSE;
  t.trigger->OnUseSkill();
  EXPECT_EQ(t.count("bumerangue(Clone)"), 0);
  t.gc->CurrentState = GameState::GAMEPLAY;
  t.player->sendMessage("OnUseSkill");
  EXPECT_EQ(t.count("bumerangue(Clone)"), 1);
}

TEST(SkillTrigger, TheHudIconFollowsTheEquippedSkill) {
  SkillRig t;
  t.gc->skillIcon = {"ui/bumerangue", "ui/bat", "ui/pig", "ui/bomba"};
  t.trigger->checkskill();  // no icon: one warning, nothing else
  t.trigger->checkskill();
  EXPECT_EQ(t.log.count("skillIconEquipado"), 1);
  eng::GameObject* icon = t.rt.createObject("skillIconEquipado");
  t.gc->skillIconEquipado = icon->addComponent<eng::ui::Image>();
  t.gc->skillEquipado = "pig";
  t.trigger->checkskill();
  EXPECT_EQ(t.gc->skillIconEquipado->sprite, "ui/pig");
}

}  // namespace
}  // namespace player_test
