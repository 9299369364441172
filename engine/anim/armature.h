#pragma once
// A skeletal armature: named slots, each showing one of its displays by index, and named
// clips that change display indices over time, played once, n times or looping.
// Loaded from assets/armatures/<name>.json:
//
//   { "slots": [ { "name": "head", "displays": ["head_a", "head_b"], "displayIndex": 0,
//                  "x": 0, "y": 0.8, "rotation": 0, "scaleX": 1, "scaleY": 1 } ],
//     "clips": [ { "name": "walk", "length": 0.5, "loop": true,
//                  "keys": [ { "time": 0.25, "slot": "head", "displayIndex": 1 } ] } ] }
//
// A display index of -1 hides the slot. Armatures advance in the animation step in
// scaled time (times timeScale). An unknown slot or clip is a warning line.
//
// Drawing: an armature is a renderer (renderer.h). In the world pass it draws each
// slot's current display, a sprite by name, at the slot's place: its offset ("x",
// "y", world units), turn ("rotation", degrees counter-clockwise) and scale in the
// armature object's own frame, so the object's position, turn and scale (a negative
// x scale faces it the other way) carry every slot. The slots draw in list order,
// the first one farthest back, all together at the armature's sorting layer and
// order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/render/renderer.h"

namespace eng {

class Armature : public render::Renderer {
  ENG_TYPE(Armature)

  struct Slot {
    std::string name;
    std::vector<std::string> displays;
    int displayIndex = 0;
    // Its place in the armature object's frame.
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    // The display shown, or none when hidden or out of range.
    const std::string* currentDisplay() const;
  };
  struct SlotKey {
    float time = 0;
    int slot = -1;
    int displayIndex = 0;
  };
  struct Clip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<SlotKey> keys;  // by time
  };

  // Scene data.
  std::string armatureName;   // assets/armatures/<name>.json, loaded at awake
  std::string animationName;  // played at start when set
  int playTimes = -1;         // for animationName: see play
  float timeScale = 1;

  // Slots.
  const std::vector<Slot>& slots() const { return slots_; }
  std::vector<std::string> slotNames() const;
  Slot* slot(std::string_view name);
  bool setSlotDisplayIndex(std::string_view slot, int index);
  std::optional<int> slotDisplayIndex(std::string_view slot) const;

  // Clips. playTimes: 0 loops forever, n plays n times, -1 takes the clip's own looping.
  bool play(std::string_view clip, int playTimes = -1);
  void stop();
  bool hasClip(std::string_view clip) const;
  bool isPlaying() const { return playing_; }
  // A clip played a set number of times has ended.
  bool isCompleted() const { return completed_; }
  const std::string& currentClip() const { return current_ < 0 ? empty_ : clips_[static_cast<size_t>(current_)].name; }
  float currentTime() const { return static_cast<float>(time_); }

  // Building in code (and by the loader).
  Slot& addSlot(std::string name, std::vector<std::string> displays, int displayIndex = 0);
  void addClip(Clip clip);
  // Reads the JSON form above; errors are logged and returned.
  bool loadJson(std::string_view json, std::vector<std::string>* errors = nullptr);

  // Advances by dt seconds now (the animation step calls it).
  void update(float dt);

  void awake() override;
  void start() override;
  bool hasContent() const override;
  void draw(const render::WorldItem& item, render::DrawContext& ctx) const override;

 private:
  void warn(const std::string& key, const std::string& text) const;
  void applyKeys(double lo, double hi, bool inclusive);

  std::vector<Slot> slots_;
  std::vector<Clip> clips_;
  int current_ = -1;
  int times_ = 0;  // 0: forever
  double time_ = 0;
  bool playing_ = false;
  bool completed_ = false;
  bool entering_ = false;
  bool registered_ = false;
  static inline const std::string empty_;
};

}  // namespace eng
