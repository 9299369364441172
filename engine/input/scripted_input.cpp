/*
 * Plays back a list of input events, each tied to a frame number. Events come from the builder
 * calls or from script text, and both ways keep events_ sorted by frame from next_ on, where next_
 * is the first event not yet delivered. Once attached, the input system polls the script at the
 * start of its step, and poll hands over the events that are due. Most become queued device
 * events, while connect and disconnect act on the system directly. Paths in script text are
 * checked while parsing; those given to the builder calls are reported only on delivery.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/assets/asset_file.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace eng {
namespace {

constexpr std::string_view kHid = "HID::";

// The casts matter: std::isspace is undefined for negative char values, which bytes above 127 can
// be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Takes the next word, or a "<...>" layout with what follows it up to the next space.
std::string_view nextToken(std::string_view& rest) {
  rest = trim(rest);
  if (rest.empty()) return {};
  size_t end = 0;
  // A layout may contain spaces, so the search for the token's end starts at the '>'. From
  // "<HID::My Stick>/trigger 1" this takes "<HID::My Stick>/trigger" and leaves " 1". Without a
  // '>' the whole rest becomes the token.
  if (rest.front() == '<') {
    size_t close = rest.find('>');
    end = close == std::string_view::npos ? rest.size() : close;
  }
  while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
  std::string_view tok = rest.substr(0, end);
  rest.remove_prefix(end);
  return tok;
}

template <class T>
bool number(std::string_view s, T& out) {
  if (s.empty()) return false;
  // std::from_chars does not accept a leading plus sign, so it is dropped here.
  if (s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up, so "12a" is refused. For floating-point types the next check
  // also refuses "inf" and "nan", which from_chars would accept.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

std::string unquote(std::string_view s) {
  s = trim(s);
  // The size test keeps a lone quote mark from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Checks a control path against the layouts and controls this host knows.
bool checkControl(std::string_view text, ControlPath& p, std::string& why) {
  if (!ControlPath::parse(text, p, &why)) return false;
  DeviceKind kind;
  // "pointer" is checked as a mouse, in step with deviceFor, which sends such paths to the mouse.
  if (p.layoutKey == "pointer") kind = DeviceKind::Mouse;
  else if (!layoutKind(p.layout, kind)) {
    why = "unknown layout " + quoteText(p.layout);
    return false;
  }
  if (!kindHasControl(kind, p.controlKey)) {
    why = quoteText(p.layout) + " has no control " + quoteText(p.control);
    return false;
  }
  return true;
}

// Decides whether a control is driven by queueVec2 or by queueButton. The names are compared in
// lower case, so pass controlKey, not the control as written.
bool isTwoD(std::string_view key) {
  return key == "leftstick" || key == "rightstick" || key == "stick" || key == "dpad" || key == "hat" ||
         key == "position";
}

}  // namespace

// Detaching here keeps a living system from polling a destroyed script.
ScriptedInput::~ScriptedInput() { detach(); }

// Detaches first, so a script is registered with one system at a time. Its position in the list is
// kept: events already delivered are not played again.
void ScriptedInput::attach(InputSystem& system) {
  detach();
  system_ = &system;
  system.addSource(this);
}

void ScriptedInput::detach() {
  if (!system_) return;
  // Only while that system still lives (it belongs to the current runtime).
  if (Runtime* rt = Runtime::currentOrNull())
    if (rt->findSystem<InputSystem>() == system_) system_->removeSource(this);
  system_ = nullptr;
}

// The search begins at next_ because earlier entries are already delivered. An event for a past
// frame therefore lands at or after next_ and goes out at the next poll instead of being lost.
void ScriptedInput::add(Event e) {
  // Keep frame order; events of one frame stay in the order given.
  auto pos = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), e.frame,
                              [](long long f, const Event& ev) { return f < ev.frame; });
  events_.insert(pos, std::move(e));
}

ScriptedInput& ScriptedInput::press(long long frame, std::string_view path, float value) {
  Event e;
  e.kind = Event::Kind::Press;
  e.frame = frame;
  e.target = std::string(path);
  e.x = value;
  add(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::release(long long frame, std::string_view path) {
  Event e;
  e.kind = Event::Kind::Release;
  e.frame = frame;
  e.target = std::string(path);
  add(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::axis(long long frame, std::string_view path, float x, float y) {
  Event e;
  e.kind = Event::Kind::Axis;
  e.frame = frame;
  e.target = std::string(path);
  e.x = x;
  e.y = y;
  ControlPath p;
  // A path that does not parse counts as one value here, and the error is logged when the event is
  // delivered.
  e.values = ControlPath::parse(path, p) && isTwoD(p.controlKey) ? 2 : 1;
  add(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::connect(long long frame, std::string_view layout, std::string_view name) {
  Event e;
  e.kind = Event::Kind::Connect;
  e.frame = frame;
  e.target = std::string(layout);
  e.name = std::string(name);
  add(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::disconnect(long long frame, std::string_view layout) {
  Event e;
  e.kind = Event::Kind::Disconnect;
  e.frame = frame;
  e.target = std::string(layout);
  add(std::move(e));
  return *this;
}

ScriptedInput& ScriptedInput::touch(long long frame, int finger, TouchPhase phase, float x, float y) {
  Event e;
  e.kind = Event::Kind::Touch;
  e.frame = frame;
  e.finger = finger;
  e.phase = phase;
  e.x = x;
  e.y = y;
  add(std::move(e));
  return *this;
}

// Takes the script whole or not at all: each bad line adds one error and is skipped, and a single
// error leaves events_ as it was.
bool ScriptedInput::parse(std::string_view text, std::vector<std::string>& errors) {
  std::vector<Event> parsed;
  const size_t errorsBefore = errors.size();
  int lineNo = 0;
  size_t pos = 0;
  // The bound is inclusive and the last line sets pos to size + 1, which ends the loop. Text that
  // ends in a newline gives one more empty line, which is skipped.
  while (pos <= text.size()) {
    ++lineNo;
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& why) { errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
    std::string_view rest = line;
    std::string_view frameTok = nextToken(rest);
    std::string_view verb = nextToken(rest);
    Event e;
    e.line = lineNo;
    if (!number(frameTok, e.frame) || e.frame < 0) {
      fail("expected a frame number, found " + quoteText(frameTok));
      continue;
    }
    // Reads number tokens until the line is used up, so nothing is left for the check for trailing
    // text. It reports its own error, and the caller only has to skip the line.
    auto numbers = [&](std::vector<float>& out) {
      for (std::string_view t = nextToken(rest); !t.empty(); t = nextToken(rest)) {
        float v;
        if (!number(t, v)) {
          fail(quoteText(t) + " is not a number");
          return false;
        }
        out.push_back(v);
      }
      return true;
    };
    std::string why;
    ControlPath p;
    if (verb == "press" || verb == "release" || verb == "axis") {
      std::string_view path = nextToken(rest);
      if (!checkControl(path, p, why)) {
        fail(path.empty() ? "expected a control path" : why);
        continue;
      }
      e.target = std::string(path);
      std::vector<float> v;
      if (!numbers(v)) continue;
      if (verb == "press") {
        e.kind = Event::Kind::Press;
        if (v.size() > 1) {
          fail("press takes at most one value");
          continue;
        }
        e.x = v.empty() ? 1.0f : v[0];
        if (e.x < 0 || e.x > 1) {
          fail("a press value lies in 0..1");
          continue;
        }
      } else if (verb == "release") {
        e.kind = Event::Kind::Release;
        if (!v.empty()) {
          fail("release takes no value");
          continue;
        }
      } else {
        e.kind = Event::Kind::Axis;
        const bool twoD = isTwoD(p.controlKey);
        // The count must fit the control exactly: a stick takes two values such as "0.5 -1", a
        // trigger one.
        if (v.size() != (twoD ? 2u : 1u)) {
          fail(twoD ? "axis on a 2D control takes X and Y" : "axis on a single control takes one value");
          continue;
        }
        e.x = v[0];
        e.y = twoD ? v[1] : 0;
        e.values = static_cast<int>(v.size());
      }
    } else if (verb == "connect" || verb == "disconnect") {
      std::string_view layout = nextToken(rest);
      if (!layout.empty() && layout.front() == '<') {
        if (layout.back() != '>') {
          fail("a layout in <> must end with '>'");
          continue;
        }
        layout = layout.substr(1, layout.size() - 2);
      } else if (layout.substr(0, kHid.size()) == kHid) {
        // HID::<product name>: the product name runs to the end of the line.
        layout = trim(line.substr(static_cast<size_t>(layout.data() - line.data())));
        rest = {};
      }
      DeviceKind kind;
      if (layout.empty() || !layoutKind(layout, kind)) {
        fail(layout.empty() ? "expected a device layout" : "unknown device layout " + quoteText(layout));
        continue;
      }
      e.target = std::string(layout);
      e.kind = verb == "connect" ? Event::Kind::Connect : Event::Kind::Disconnect;
      // The name is all the remaining text, so it may hold spaces with or without quotes. rest is
      // then emptied so that the check for trailing text passes.
      e.name = unquote(rest);
      rest = {};
      if (e.kind == Event::Kind::Disconnect && !e.name.empty()) {
        fail("disconnect takes only a layout");
        continue;
      }
    } else if (verb == "touch") {
      std::string_view fingerTok = nextToken(rest);
      std::string_view phaseTok = nextToken(rest);
      if (!number(fingerTok, e.finger) || e.finger < 0) {
        fail("expected a finger number, found " + quoteText(fingerTok));
        continue;
      }
      if (phaseTok == "down") e.phase = TouchPhase::Down;
      else if (phaseTok == "move") e.phase = TouchPhase::Move;
      else if (phaseTok == "up") e.phase = TouchPhase::Up;
      else {
        fail("expected down, move or up, found " + quoteText(phaseTok));
        continue;
      }
      std::vector<float> v;
      if (!numbers(v)) continue;
      if (v.size() != 2) {
        fail("touch takes a screen position X Y");
        continue;
      }
      e.kind = Event::Kind::Touch;
      e.x = v[0];
      e.y = v[1];
    } else {
      fail(verb.empty() ? "expected an event after the frame"
                        : "unknown event " + quoteText(verb) + " (press, release, axis, connect, disconnect, touch)");
      continue;
    }
    if (!trim(rest).empty()) {
      fail("unexpected " + quoteText(trim(rest)) + " at the end");
      continue;
    }
    parsed.push_back(std::move(e));
  }
  // Compared with the count at entry, since the caller's list may already hold errors from
  // elsewhere.
  if (errors.size() > errorsBefore) return false;
  // Sorted once (a file may list its lines in any order), then merged with what is
  // queued; both sorts keep the given order within a frame.
  auto byFrame = [](const Event& a, const Event& b) { return a.frame < b.frame; };
  std::stable_sort(parsed.begin(), parsed.end(), byFrame);
  // Kept as an index because the insert may reallocate and invalidate iterators.
  const auto mid = static_cast<std::ptrdiff_t>(events_.size());
  events_.insert(events_.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
  // On equal frames the events queued earlier go first. With frames 3 and 7 waiting and 3 and 5
  // parsed, the order becomes the waiting 3, the parsed 3, 5, 7.
  std::inplace_merge(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.begin() + mid, events_.end(),
                     byFrame);
  return true;
}

bool ScriptedInput::loadFile(const std::string& path, std::vector<std::string>& errors) {
  std::string text, why;
  if (!assetfile::readFile(path, text, why)) {
    errors.push_back(why);
    return false;
  }
  return parse(text, errors);
}

InputDevice* ScriptedInput::deviceFor(InputSystem& system, const ControlPath& p) const {
  // The current gamepad wins when it fits the path, so with several pads connected a general
  // gamepad path follows the one used or connected last, not the first in the list.
  if (InputDevice* pad = system.currentGamepad(); pad && pad->isA(p.layoutKey)) return pad;
  if (p.layoutKey == "pointer") return system.mouse();
  return system.findDevice(p.layout);
}

void ScriptedInput::apply(InputSystem& system, const Event& e) {
  auto where = [&] { return e.line ? str("input script line ", e.line, ": ") : std::string("input script: "); };
  switch (e.kind) {
    case Event::Kind::Press:
    case Event::Kind::Release:
    case Event::Kind::Axis: {
      ControlPath p;
      std::string why;
      if (!ControlPath::parse(e.target, p, &why)) {
        logError(where(), why);
        return;
      }
      // The device is looked up at delivery, so a script can press controls of a device that one
      // of its own earlier events connects.
      InputDevice* dev = deviceFor(system, p);
      if (!dev) {
        logError(where(), "no connected device for ", e.target, " at frame ", Time::frameCount);
        return;
      }
      if (e.kind == Event::Kind::Press) system.queueButton(dev->id(), p.controlKey, e.x);
      else if (e.kind == Event::Kind::Release) {
        // A two-dimensional control is released by setting both axes to zero.
        if (isTwoD(p.controlKey)) system.queueVec2(dev->id(), p.controlKey, {});
        else system.queueButton(dev->id(), p.controlKey, 0);
      } else if (e.values == 2) system.queueVec2(dev->id(), p.controlKey, {e.x, e.y});
      else system.queueButton(dev->id(), p.controlKey, e.x);
      return;
    }
    case Event::Kind::Connect: {
      std::string name = e.name;
      // Without a given name, the part after the prefix is used: "HID::Flight Stick" is added
      // under the name "Flight Stick". The size test leaves a bare prefix without a name.
      if (name.empty() && e.target.size() > kHid.size() && equalsIgnoreCase(e.target.substr(0, kHid.size()), kHid))
        name = e.target.substr(kHid.size());
      system.addDevice(e.target, name);
      return;
    }
    case Event::Kind::Disconnect:
      if (InputDevice* dev = system.findDevice(e.target)) system.disconnectDevice(dev->id());
      else logError(where(), "no connected ", e.target, " to disconnect at frame ", Time::frameCount);
      return;
    case Event::Kind::Touch:
      system.queueTouch(e.finger, e.phase, {e.x, e.y});
      return;
  }
}

void ScriptedInput::poll(InputSystem& system) {
  // Comparing with <= also delivers events whose frame passed without a poll, for example before
  // the script was attached.
  while (next_ < events_.size() && events_[next_].frame <= Time::frameCount) {
    // The event is copied and next_ moved on before apply runs, so events added during that call
    // may reallocate events_ and still sort in after this one.
    Event e = events_[next_++];
    apply(system, e);
  }
}

}  // namespace eng
