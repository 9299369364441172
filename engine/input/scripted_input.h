#pragma once
// A scripted input source: presses, releases, axis moves, pad connections and touches at
// given frames, for tests and headless runs. Each event is applied in the input step of
// its frame (Time::frameCount; the first frame is 1), in the order given.
//
// The input file format (`game --headless --input FILE`) has one event per line:
//
//   FRAME press <Layout>/control [VALUE]     30 press <Keyboard>/space
//   FRAME release <Layout>/control           45 release <Keyboard>/space
//   FRAME axis <Layout>/control X [Y]        60 axis <Gamepad>/leftStick 0.5 0
//                                            61 axis <Gamepad>/rightTrigger 0.8
//   FRAME connect LAYOUT [NAME]              10 connect XInputController
//                                            11 connect DualShockGamepad Wireless Controller
//                                            12 connect HID::QIXIONG Wire PS4 Controller
//   FRAME disconnect LAYOUT                  90 disconnect XInputController
//   FRAME touch FINGER down|move|up X Y      80 touch 1 down 100 200
//
// Blank lines and lines starting with "#" are skipped. A control goes to the first
// connected device of its layout or family (for a family of gamepads, the current
// gamepad when it belongs to it); the keyboard and the mouse are always there. A device
// NAME defaults to the layout (for HID::<name>, to the name). Touch positions are screen
// pixels from the bottom-left corner, y up, as the interface reads them (a point seen
// at y pixels from the top of a 720-pixel screenshot is 720 - y). Any malformed line is
// an error naming its line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_system.h"

namespace eng {

class ScriptedInput : public InputSource {
 public:
  ScriptedInput() = default;
  ~ScriptedInput() override;
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Feeds the system from now on (the current runtime's when none is given).
  void attach(InputSystem& system);
  void attach() { attach(InputSystem::get()); }
  void detach();

  ScriptedInput& press(long long frame, std::string_view path, float value = 1);
  ScriptedInput& release(long long frame, std::string_view path);
  ScriptedInput& axis(long long frame, std::string_view path, float x, float y = 0);
  ScriptedInput& connect(long long frame, std::string_view layout, std::string_view name = {});
  ScriptedInput& disconnect(long long frame, std::string_view layout);
  ScriptedInput& touch(long long frame, int finger, TouchPhase phase, float x, float y);

  // Adds the events of an input file's text; false when any line is bad (each error
  // names its line, and nothing of the text is added then).
  bool parse(std::string_view text, std::vector<std::string>& errors);
  bool loadFile(const std::string& path, std::vector<std::string>& errors);

  size_t pending() const { return events_.size() - next_; }
  size_t applied() const { return next_; }

  void poll(InputSystem& system) override;

 private:
  struct Event {
    enum class Kind { Press, Release, Axis, Connect, Disconnect, Touch } kind = Kind::Press;
    long long frame = 0;
    std::string target;  // control path or layout
    std::string name;
    float x = 1, y = 0;
    int values = 0;  // numbers given to axis
    int finger = 0;
    TouchPhase phase = TouchPhase::Down;
    int line = 0;
  };
  void add(Event e);
  void apply(InputSystem& system, const Event& e);
  InputDevice* deviceFor(InputSystem& system, const ControlPath& p) const;

  std::vector<Event> events_;
  size_t next_ = 0;
  InputSystem* system_ = nullptr;
};

}  // namespace eng
