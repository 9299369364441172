// The skills tab's slots: what selecting and clicking an owned or unowned slot, with or
// without a skill name, does to the description, the legends, the equipped skill, the
// HUD icon and the equipped-skill marker.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/slotSelect.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "player/skills.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Three slots with the controller, audio and UI objects they touch. The runtime is the first
// member and so is destroyed last; the raw pointers refer to objects it holds and own nothing.
struct TabRig {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  eng::GameObject* tab = nullptr;
  eng::Transform* pointer = nullptr;
  eng::Transform* marker = nullptr;
  eng::ui::Text* texto = nullptr;
  std::vector<slotSelect*> slots;
  std::vector<eng::GameObject*> legends;

  TabRig() {
    auto* audioObject = rt.createObject("_AudioController");
    audio = audioObject->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sFX2 = rt.createObject("sFX2", audioObject)->addComponent<eng::audio::AudioSource>();
    // Thirteen names whose number equals their index, so a clip called SoundFX10 shows that entry
    // 10 was played.
    for (int i = 0; i <= 12; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));
    eng::GameObject* gcObject = rt.createObject("_GameController");
    // The controller is added to an inactive object and disabled before that object is activated.
    // Its shared instance pointer and the fields the slots read are then set by hand.
    gcObject->setActive(false);
    gc = gcObject->addComponent<_GameController>();
    gc->setEnabled(false);
    gcObject->setActive(true);
    _GameController::instance = gc;
    gc->CurrentState = GameState::SKILL;
    // The slot ids index this list, so it must reach past the highest one, 107. Entries 96 and 104
    // get a text; 107 stays empty.
    gc->dialogos.assign(110, "");
    gc->dialogos[96] = "Botas";
    gc->dialogos[104] = "Bumerangue";
    gc->skillIcon = {"ui/bumerangue", "ui/bat", "ui/pig", "ui/bomba"};
    gc->skillEquipado = "bat";

    rt.createObject("Canvas")->addComponent<eng::ui::Canvas>();
    tab = rt.createObject("skills", rt.find("Canvas"));
    gc->skillIconEquipado = rt.createObject("skillIconEquipado", tab)->addComponent<eng::ui::Image>();
    pointer = &rt.createObject("dedo", tab)->transform();
    marker = &rt.createObject("iconEquipado", tab)->transform();
    texto = rt.createObject("texto", tab)->addComponent<eng::ui::Text>();
    rt.createObject("player")->addComponent<skills>();
    // Slot 0: armour (no skill name); slot 1: the boomerang; slot 2: the bat, equipped.
    const char* names[] = {"", "bumerangue", "bat"};
    const int ids[] = {96, 104, 107};
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* go = rt.createObject("skill" + std::to_string(i), tab);
      // The x position identifies the slot: 0, 100 and 200 for slots 0, 1 and 2. The pointer and
      // marker checks read it back.
      go->transform().setPosition({100.0f * static_cast<float>(i), 50, 0});
      go->addComponent<eng::ui::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
      auto* button = go->addComponent<eng::ui::Button>();
      // Gives click() a call to run; without it a click would not reach the equip step.
      button->onClick.push_back(eng::ui::UICall{{}, false, "equipskill", {}});
      legends.push_back(rt.createObject("legenda", go));
      legends.back()->setActive(false);
      auto* s = go->addComponent<slotSelect>();
      s->id = ids[i];
      s->skillNome = names[i];
      s->dedo = pointer;
      s->texto = texto;
      s->iconEquipado = marker;
      s->leg = legends.back();
      slots.push_back(s);
    }
    // A second pass, because every slot lists all three legends, its own included, and they must
    // exist first.
    for (slotSelect* s : slots)
      for (eng::GameObject* l : legends) s->legTemp.emplace_back(l);
    // Lets the components start before a test selects or clicks anything.
    rt.stepFrames(1, kFrame);
  }
  // The image's alpha marks ownership: the table uses 255 for an owned slot and 1 for one that is
  // not. The rig starts all slots at 1.
  void own(int i, float alpha) { slots[static_cast<size_t>(i)]->gameObject().getComponent<eng::ui::Image>()->color.a = alpha; }
  // Selection goes through the UI system and the click through the Button, so the slot is reached
  // by its event handlers.
  void select(int i) { eng::ui::setSelected(&slots[static_cast<size_t>(i)]->gameObject()); }
  void click(int i) { slots[static_cast<size_t>(i)]->gameObject().getComponent<eng::ui::Button>()->click(); }
};

// Alpha {255, 1} x skill name {set, unset}: the description and legend on selection,
// the equipped skill and its HUD icon on the click, and the marker that follows.
TEST(SkillsTab, OwnedAndNamedSlotsByTable) {
  struct Case {
    float alpha;
    bool named;
    bool described;
    bool equips;
  };
  const Case cases[] = {{255, true, true, true}, {255, false, true, false}, {1, true, false, false}, {1, false, false, false}};
  // Each row gets a fresh rig, because a click that equips changes the controller for whatever
  // comes after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << (c.named ? ", named" : ", unnamed"));
    TabRig t;
    // The named rows use slot 1, the boomerang, and the unnamed ones slot 0, the armour.
    const int slotIndex = c.named ? 1 : 0;
    t.legends[2]->setActive(true);  // another slot's legend, left from before
    t.own(slotIndex, c.alpha);
    t.select(slotIndex);
    EXPECT_EQ(t.pointer->position().x, 100.0f * static_cast<float>(slotIndex)) << "the pointer moves in any case";
    // With alpha 255, slot 0 has id 96 and shows "Botas", and slot 1 has id 104 and shows
    // "Bumerangue". With alpha 1 the text stays empty.
    EXPECT_EQ(t.texto->text, c.described ? (c.named ? "Bumerangue" : "Botas") : "");
    EXPECT_EQ(t.legends[static_cast<size_t>(slotIndex)]->activeSelf(), c.described);
    EXPECT_FALSE(t.legends[2]->activeSelf()) << "the other legends hide";
    EXPECT_EQ(t.audio->sFX2->clip(), "SoundFX10");
    t.click(slotIndex);
    EXPECT_EQ(t.gc->skillEquipado, c.equips ? "bumerangue" : "bat");
    // The HUD image starts without a sprite, so an empty name means the click left it alone.
    // Likewise "bat" above is the skill the rig equipped.
    EXPECT_EQ(t.gc->skillIconEquipado->sprite, c.equips ? "ui/bumerangue" : "");
    t.rt.stepFrames(1, kFrame);
    // 100 is slot 1, the boomerang just equipped; 200 is slot 2, the bat that was equipped from
    // the start. The frame before this check lets the marker follow.
    EXPECT_EQ(t.marker->position().x, c.equips ? 100.0f : 200.0f) << "the marker stands on the equipped skill's slot";
  }
}

TEST(SkillsTab, WithoutASkillTriggerTheSkillIsStillEquippedWithOneWarning) {
  TabRig t;
  eng::destroy(t.rt.find("player"));
  t.rt.stepFrames(1, kFrame);
  // The slots also drop the reference they hold, so none of them still points at the removed
  // player's component.
  for (slotSelect* s : t.slots) s->skills.reset();
  t.own(1, 255);
  t.click(1);
  t.click(1);
  // Two clicks but one warning: the message must not repeat with each click, and the missing
  // trigger must not stop the equipping.
  EXPECT_EQ(t.gc->skillEquipado, "bumerangue");
  EXPECT_EQ(t.log.count("no skill trigger"), 1);
}

}  // namespace
