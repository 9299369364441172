#pragma once
// A slot of the pause menu's skills tab. It counts as owned when its own image's alpha
// is above 200 (the pause menu gives owned slots 255). Selecting it moves the pointer
// to it, describes it (`id` indexes `dialogos`) and shows its legend, only when owned;
// its click (`equipskill`, bound to the button) makes its skill the equipped one, when
// it is owned and names a skill (`skillNome`; the armour slots name none). Each frame
// the equipped-skill marker stands on the slot of the equipped skill.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;
class skills;

class slotSelect : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(slotSelect)

  eng::Ref<eng::Transform> dedo;  // the pointer
  int id = 0;                     // dialogos: the slot's description
  eng::Ref<eng::ui::Text> texto;  // the description label (optional)
  eng::Ref<::_GameController> _GameController;  // found by type at start-up
  eng::Ref<::AudioController> AudioController;  // found by type at start-up
  eng::Ref<::skills> skills;                    // found by type at start-up
  std::string skillNome;  // "bumerangue", "bat", "pig", "bomba"; empty on armour slots
  eng::Ref<eng::Transform> iconEquipado;  // the equipped-skill marker (optional)
  std::vector<eng::Ref<eng::GameObject>> legTemp;  // every slot's legend
  eng::Ref<eng::GameObject> leg;                   // this slot's legend (optional)

  void start() override;
  void update() override;
  void onSelect() override;
  void equipskill();

  bool owned() const;

 private:
  ::_GameController* controller();
  void beep();
};
