// Records from JSON text, shaped like the save record: whatever reads must write
// and read back to the very same record.
#include "engine/res/json_record.h"
#include "fuzz/fuzz_common.h"

namespace {

// The fixed underlying type lets this hold any int, including 1 or 2, which no enumerator names.
enum class Kind : int { None, Sword = 3 };

struct Item {
  std::string name;
  int quantidade = 1;
};
ENG_RECORD(Item, name, quantidade)

struct SaveLike {
  int level = 1;
  unsigned gold = 0;
  long long playtime = 0;
  unsigned long long seed = 0;
  unsigned char small = 0;
  short narrow = 0;
  float XpMax = 100;
  double precise = 0;
  bool flag = false;
  std::string timeText;
  std::string idioma;
  Kind kind = Kind::None;
  eng::Vec2 at;
  eng::Vec3 where;
  std::vector<std::string> persist;
  std::vector<int> itensInventario;
  // std::vector<bool> yields proxy objects instead of bool references, so generic element code
  // meets a special case here.
  std::vector<bool> quests;
  std::vector<float> floats;
  std::array<int, 4> slots{};
  Item equipped;
  std::vector<Item> items;
};
ENG_RECORD(SaveLike, level, gold, playtime, seed, small, narrow, XpMax, precise, flag, timeText, idioma, kind, at, where,
           persist, itensInventario, quests, floats, slots, equipped, items)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  eng::Parsed<SaveLike> r = eng::fromJson<SaveLike>(fuzz::text(data, size));
  if (!r) return 0;
  // The first write is the reference, not the input, whose spacing or key order may differ for the
  // same record.
  const std::string once = eng::toJson(r.value());
  eng::Parsed<SaveLike> back = eng::fromJson<SaveLike>(once);
  FUZZ_CHECK(back.ok());
  // Comparing texts needs no operator== on the structs, and one comparison covers everything
  // toJson writes, nested items included.
  FUZZ_CHECK(eng::toJson(back.value()) == once);
  return 0;
}
