// The save record reader, as the slots and the language record use it: whatever it
// accepts writes and reads back to the very same text, and the fitting that follows
// leaves the indexed arrays at their sizes.
#include "core/saveLoad.h"
#include "fuzz/fuzz_common.h"

namespace {

eng::StoredValue good(std::string text) { return {eng::StoredValue::State::Good, std::move(text)}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  PlayerData record;
  if (!saveLoad::readRecord(good(std::string(fuzz::text(data, size))), record).empty()) return 0;
  const std::string once = record.toText();
  PlayerData back;
  FUZZ_CHECK(saveLoad::readRecord(good(once), back).empty());
  FUZZ_CHECK(back.toText() == once);

  saveLoad::fitArrays(record, "savegame1", {3.0f, 0.75f, -1.1f}, 2, 1);
  FUZZ_CHECK(record.savePosition.size() == 3);
  FUZZ_CHECK(record.quests.size() >= 2);
  FUZZ_CHECK(record.orientacao.size() >= 1);
  if (saveLoad::isPlayerSheet(record.spriteNamedoPlayer)) FUZZ_CHECK(record.spriteNamedoPlayer.rfind("char", 0) == 0);
  return 0;
}
