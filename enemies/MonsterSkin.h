#pragma once
// Monster variants on an armature: at start each entry of `slotsToChange` sets the
// display index of its slot ("Slot Name" entries and slots the armature lacks are
// skipped; -1 hides a slot; an index past the slot's pictures shows nothing).
//
// The scene editor's operations are plain methods: Config takes the armature,
// GetAllSlotsEditor lists every slot of it at -1, ChangeSlotEditor shows one picture,
// ChangeArmorEditor applies the whole list; a slot the armature lacks is the warning
// "Slot <name> não foi encontrado".
//
// Scene data: "slotsToChange": [ { "slotName": "head", "displayIndex": 1 } ].
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"

// One slot's picture for a variant.
struct SlotSkin {
  std::string slotName = "Slot Name";  // "Slot Name": not set
  int displayIndex = -1;
  bool operator==(const SlotSkin&) const = default;
};

namespace eng {
template <>
struct FieldCodec<SlotSkin> {
  static std::string read(const Json& j, SlotSkin& v, LoadContext& ctx);
  static Json write(const SlotSkin& v);
};
}  // namespace eng

class MonsterSkin : public eng::Behaviour {
  ENG_TYPE(MonsterSkin)

  std::vector<SlotSkin> slotsToChange;
  eng::Ref<eng::Armature> _armatureComp;  // of its own object, taken at start

  void start() override;

  // ---- editor operations ----
  void Config(eng::Armature* armature);
  void GetAllSlotsEditor();
  void ChangeSlotEditor(const std::string& slotName, int displayIndex);
  void ChangeArmorEditor();

 private:
  bool hasArmature() const;
};
