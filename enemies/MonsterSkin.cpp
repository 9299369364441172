/*
 * Puts the slot pictures listed in scene data onto an armature, at start or on demand from the
 * editor. Both paths walk the same list, but start passes over unknown slots silently while the
 * editor path logs each one. The armature must be set first, by start or Config; until then every
 * operation ends at hasArmature and changes nothing.
 */
#include "enemies/MonsterSkin.h"

namespace {
constexpr const char* kUnset = "Slot Name";
}  // namespace

namespace eng {
// Fills a local copy and assigns it only at the end, so an error leaves `v` as it was. A missing
// key keeps its default: {"slotName": "head"} reads as head at -1. An empty return string means
// success.
std::string FieldCodec<SlotSkin>::read(const Json& j, SlotSkin& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected an object with slotName and displayIndex, found " + jsonKindName(j);
  SlotSkin s;
  if (j.contains("slotName"))
    if (std::string err = FieldCodec<std::string>::read(j["slotName"], s.slotName, ctx); !err.empty())
      return "slotName: " + err;
  if (j.contains("displayIndex"))
    if (std::string err = FieldCodec<int>::read(j["displayIndex"], s.displayIndex, ctx); !err.empty())
      return "displayIndex: " + err;
  v = s;
  return {};
}

Json FieldCodec<SlotSkin>::write(const SlotSkin& v) {
  Json j = Json::object();
  j["slotName"] = v.slotName;
  j["displayIndex"] = v.displayIndex;
  return j;
}
}  // namespace eng

ENG_REFLECT(MonsterSkin) {
  r.field("slotsToChange", &MonsterSkin::slotsToChange);
  r.method("GetAllSlotsEditor", &MonsterSkin::GetAllSlotsEditor);
  r.method("ChangeArmorEditor", &MonsterSkin::ChangeArmorEditor);
}

void MonsterSkin::start() {
  _armatureComp = gameObject().getComponent<eng::Armature>();
  if (!hasArmature()) return;
  for (const SlotSkin& s : slotsToChange) {
    if (s.slotName == kUnset || !_armatureComp->slot(s.slotName)) continue;
    _armatureComp->setSlotDisplayIndex(s.slotName, s.displayIndex);
  }
}

void MonsterSkin::Config(eng::Armature* armature) { _armatureComp = armature; }

void MonsterSkin::GetAllSlotsEditor() {
  if (!hasArmature()) return;
  slotsToChange.clear();
  // The old list is already gone here, and applying the new one unedited would hide every slot.
  for (const std::string& name : _armatureComp->slotNames()) slotsToChange.push_back({name, -1});
}

void MonsterSkin::ChangeSlotEditor(const std::string& slotName, int displayIndex) {
  if (slotName == kUnset || !hasArmature()) return;
  if (!_armatureComp->slot(slotName)) {
    eng::logWarning("Slot ", slotName, " não foi encontrado");
    return;
  }
  _armatureComp->setSlotDisplayIndex(slotName, displayIndex);
}

void MonsterSkin::ChangeArmorEditor() {
  for (const SlotSkin& s : slotsToChange) ChangeSlotEditor(s.slotName, s.displayIndex);
}

bool MonsterSkin::hasArmature() const {
  if (_armatureComp) return true;
  // Keyed by the object's serial, so each object warns for itself.
  eng::warnOnce(eng::str("MonsterSkin:", gameObject().serial()),
                eng::str("monster skin on '", gameObject().name, "': no armature; its slots stay as they are"));
  return false;
}
