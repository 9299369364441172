/*
 * Drives the UI selection through a small menu of buttons under one canvas: moves by direction,
 * selection events, submit, pointer and touch clicks, and calls by name read from scene data. The
 * fixture holds the runtime and gives each button an image, a probe that counts its selection
 * events and a Button. A test adds its buttons, sets them up, lets their starts run and then moves
 * the selection. It reads the outcome back through selectedName, the probes and click counters.
 * The selected object belongs to the UI system, not to the fixture. The last test takes the longer
 * path, from scripted key presses through the input module.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/assets/asset_file.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/input_module.h"
#include "engine/ui/ui_system.h"

#include <filesystem>

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::MoveDirection;

// Counts the selection events its object hears.
class SelectionProbe : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(SelectionProbe)
 public:
  int selects = 0;
  int deselects = 0;
  void onSelect() override { ++selects; }
  void onDeselect() override { ++deselects; }
};

// A menu controller whose methods buttons call by name.
class MenuReceiver : public eng::Behaviour {
  ENG_TYPE(MenuReceiver)
 public:
  std::vector<std::string> calls;
  void openMenu() { calls.push_back("OpenMenu"); }
  void setTab(int tab) { calls.push_back("setTab " + std::to_string(tab)); }
};

}  // namespace

// No method is registered, since the probe is reached through SelectHandler and its counters are
// read directly; the cast only silences the unused parameter.
ENG_REFLECT(SelectionProbe) { (void)r; }
ENG_REFLECT(MenuReceiver) {
  // The registered name differs in case from the C++ method: callers must write "OpenMenu", and
  // openMenu records that same spelling in `calls`.
  r.method("OpenMenu", &MenuReceiver::openMenu);
  r.method("setTab", &MenuReceiver::setTab);
}

namespace {

class Menu : public ::testing::Test {
 protected:
  // The objects behind the pointers below are created by this runtime. googletest builds a new
  // fixture for each test, so one test's buttons do not reach the next.
  eng::Runtime rt;
  GameObject* canvas = nullptr;
  // Keyed by the object's name. Adding a second button under a used name would replace the entry,
  // though the first object would still be on the canvas.
  std::map<std::string, GameObject*> buttons;

  void SetUp() override {
    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
  }

  // The position is local to the parent, which is the canvas unless one is given. The Button is
  // handed back so that a test can change its settings or add listeners before the starts run.
  Button* add(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    auto* go = rt.createObject(name, parent ? parent : canvas);
    go->transform().setLocalPosition(at);
    go->addComponent<eng::ui::Image>()->size = {120, 40};
    go->addComponent<SelectionProbe>();
    buttons[name] = go;
    return go->addComponent<Button>();
  }
  // Works only for names that went through add(): an unknown name makes at() throw, and the
  // component pointer is dereferenced unchecked.
  SelectionProbe& probe(const std::string& name) { return *buttons.at(name)->getComponent<SelectionProbe>(); }
  // An empty selection reads as "none", so no button here may carry that name.
  std::string selectedName() const {
    GameObject* s = eng::ui::selected();
    return s ? s->name : "none";
  }
};

// Columns are 200 apart and rows 100, with y growing upwards: b00 sits at (-200, 100), b11 at (0,
// 0) and b22 at (200, -100).
TEST_F(Menu, NavigatesAGridByPosition) {
  // b<row><column>, row 0 at the top.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      add("b" + std::to_string(row) + std::to_string(col), {(col - 1) * 200.0f, (1 - row) * 100.0f});
  // No frame is stepped in this test, so the pending starts have to be run by hand before the
  // selection is used.
  rt.flushStarts();
  struct Case {
    const char* from;
    MoveDirection dir;
    const char* expect;  // the same as `from`: no move
  } cases[] = {
      {"b11", MoveDirection::Up, "b01"},    {"b11", MoveDirection::Down, "b21"},  {"b11", MoveDirection::Left, "b10"},
      {"b11", MoveDirection::Right, "b12"}, {"b00", MoveDirection::Up, "b00"},    {"b00", MoveDirection::Left, "b00"},
      {"b22", MoveDirection::Down, "b22"},  {"b22", MoveDirection::Right, "b22"}, {"b20", MoveDirection::Right, "b21"},
      {"b02", MoveDirection::Down, "b12"},
  };
  for (const Case& c : cases) {
    // An assertion rather than an expectation: if this failed, navigation would set out from
    // wherever the previous case ended.
    ASSERT_TRUE(eng::ui::setSelected(buttons.at(c.from)));
    bool moved = eng::ui::navigate(c.dir);
    EXPECT_EQ(selectedName(), c.expect) << "from " << c.from << " dir " << static_cast<int>(c.dir);
    // The return value is derived from the table: b20 Right expects b21, so navigate must return
    // true; b00 Up expects b00, so it must return false.
    EXPECT_EQ(moved, std::string(c.from) != c.expect) << "from " << c.from;
  }
}

TEST_F(Menu, NavigationSkipsWhatCannotBeSelected) {
  add("top", {0, 100});
  // Lies nearest below "top", so a search by distance alone would stop here.
  add("middle", {0, 0})->interactable = false;
  add("bottom", {0, -100});
  // At -50 this one is also nearer than "bottom", but it is switched off below. Down from 100 must
  // therefore pass 0 and -50 and land at -100.
  add("hidden", {0, -50});
  buttons["hidden"]->setActive(false);
  rt.flushStarts();
  eng::ui::setSelected(buttons["top"]);
  EXPECT_TRUE(eng::ui::navigate(MoveDirection::Down));
  EXPECT_EQ(selectedName(), "bottom");
  EXPECT_TRUE(eng::ui::navigate(MoveDirection::Up));
  EXPECT_EQ(selectedName(), "top");
  // With nothing selected navigation does nothing.
  eng::ui::setSelected(nullptr);
  EXPECT_FALSE(eng::ui::navigate(MoveDirection::Down));
  EXPECT_EQ(selectedName(), "none");
}

TEST_F(Menu, ExplicitNavigationGoesWhereItIsTold) {
  Button* a = add("a", {0, 0});
  add("b", {0, -100});
  // Placed up and to the right, where a search by position going down from "a" would not look; "b"
  // lies straight below and would be the natural find. Reaching "far" thus shows that the explicit
  // link decides.
  add("far", {500, 300});
  a->navigation = eng::ui::NavigationMode::Explicit;
  a->selectOnDown = buttons["far"];
  rt.flushStarts();
  eng::ui::setSelected(buttons["a"]);
  EXPECT_TRUE(eng::ui::navigate(MoveDirection::Down));
  EXPECT_EQ(selectedName(), "far");
  eng::ui::setSelected(buttons["a"]);
  EXPECT_FALSE(eng::ui::navigate(MoveDirection::Left));  // nothing set that way
  EXPECT_EQ(selectedName(), "a");
}

TEST_F(Menu, SelectionEventsFireOnlyOnChange) {
  add("a", {0, 0});
  add("b", {0, -100});
  rt.flushStarts();
  ASSERT_TRUE(eng::ui::setSelected(buttons["a"]));
  EXPECT_EQ(probe("a").selects, 1);
  // Selecting the selected one again (as a focus keeper does every frame) raises nothing.
  for (int i = 0; i < 3; ++i) eng::ui::setSelected(buttons["a"]);
  EXPECT_EQ(probe("a").selects, 1);
  EXPECT_EQ(probe("a").deselects, 0);

  Button* b = buttons["b"]->getComponent<Button>();
  int signalled = 0;
  // Added while "a" is selected, so the signal counts just the change that follows.
  b->onSelected.add([&] { ++signalled; });
  // The button's own select() must have the same effects as setSelected: the old button hears its
  // deselect, the new one its select, and the signal fires once.
  EXPECT_TRUE(b->select());
  EXPECT_EQ(probe("a").deselects, 1);
  EXPECT_EQ(probe("b").selects, 1);
  EXPECT_EQ(signalled, 1);
  EXPECT_TRUE(b->isSelected());

  // Clearing the selection is a change too, so the button that loses it is told.
  eng::ui::setSelected(nullptr);
  EXPECT_EQ(probe("b").deselects, 1);
  EXPECT_EQ(selectedName(), "none");
}

TEST_F(Menu, NotInteractableCanBeNeitherSelectedNorSubmitted) {
  Button* a = add("a", {0, 0});
  Button* off = add("off", {0, -100});
  off->interactable = false;
  int clicks = 0;
  a->clicked.add([&] { ++clicks; });
  rt.flushStarts();

  eng::ui::setSelected(buttons["a"]);
  // A refused selection leaves the old one standing instead of clearing it, and the refused button
  // hears nothing.
  EXPECT_FALSE(eng::ui::setSelected(buttons["off"]));
  EXPECT_EQ(selectedName(), "a");
  EXPECT_EQ(probe("off").selects, 0);

  EXPECT_TRUE(eng::ui::submit());
  EXPECT_EQ(clicks, 1);
  // A button made non-interactable while selected stays selected but does not submit;
  // so does one under a canvas group that is not interactable.
  a->interactable = false;
  EXPECT_FALSE(eng::ui::submit());
  // Switched back on so that the next refusal can come only from the group.
  a->interactable = true;
  // The group sits on the canvas, the parent of "a", so the block has to be found by looking up
  // from the button.
  canvas->addComponent<eng::ui::CanvasGroup>()->interactable = false;
  EXPECT_FALSE(eng::ui::submit());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selectedName(), "a");
}

// Finds scene objects by name, as scene data's paths do.
class ByName : public eng::RefResolver {
 public:
  explicit ByName(eng::Runtime& rt) : rt_(rt) {}
  GameObject* findObject(const std::string& path) override { return rt_.find(path); }

 private:
  // Held by reference, so the resolver must not outlive the runtime it searches.
  eng::Runtime& rt_;
};

TEST_F(Menu, ClickCallsMethodsByNameFromSceneData) {
  Button* b = add("inventory", {0, 0});
  auto* controller = rt.createObject("_GameController");
  auto* receiver = controller->addComponent<MenuReceiver>();
  rt.flushStarts();

  ByName resolver(rt);
  eng::LoadContext ctx;
  ctx.resolver = &resolver;
  std::string err =
      eng::readField(*b, "onClick", eng::Json::parse(R"([{"target": "_GameController", "method": "OpenMenu"},
                                                        {"target": "_GameController", "method": "setTab", "argument": 2}])"),
                     ctx);
  ASSERT_EQ(err, "");
  // Reading the field leaves its targets as names; each fixup gathered in the context looks one up
  // through the resolver and reports its own error. This has to happen before the submit below,
  // which needs the objects.
  for (auto& fix : ctx.fixups) ASSERT_EQ(fix(resolver), "");

  eng::ui::setSelected(buttons["inventory"]);
  EXPECT_TRUE(eng::ui::submit());
  // The calls run in list order, and the JSON number arrives as the int parameter: argument 2 is
  // recorded as "setTab 2".
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OpenMenu", "setTab 2"}));

  // A method nobody declares is reported; a target that is gone is skipped.
  eng::LogCapture log;
  // Replaces the list read above, so this click makes only the unknown call.
  b->onClick = {{eng::Ref<GameObject>(controller), true, "noSuchMethod", {}}};
  b->click();
  EXPECT_TRUE(log.contains("noSuchMethod"));
  eng::destroy(controller);
  // A frame is stepped after destroy so that the controller is really gone when the button is
  // clicked.
  rt.step(1.0f / 60);
  b->click();
  EXPECT_TRUE(log.contains("its target is gone"));
}

TEST_F(Menu, SelectingCallsTheMethodsOfItsSelectList) {
  add("forca", {0, 0});
  Button* b = add("sorte", {0, 100});
  auto* controller = rt.createObject("_GameController");
  auto* receiver = controller->addComponent<MenuReceiver>();
  rt.flushStarts();
  ByName resolver(rt);
  eng::LoadContext ctx;
  ctx.resolver = &resolver;
  ASSERT_EQ(eng::readField(*b, "onSelect",
                           eng::Json::parse(R"([{"target": "_GameController", "method": "setTab", "argument": 2}])"), ctx),
            "");
  for (auto& fix : ctx.fixups) ASSERT_EQ(fix(resolver), "");
  eng::ui::setSelected(buttons["sorte"]);
  eng::ui::setSelected(buttons["sorte"]);  // no change, no call
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"setTab 2"}));
  // "forca" has no call list and adds nothing, but it takes the selection away, so coming back to
  // "sorte" is a new change and makes the call a second time.
  eng::ui::setSelected(buttons["forca"]);
  eng::ui::setSelected(buttons["sorte"]);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"setTab 2", "setTab 2"}));
  EXPECT_EQ(probe("sorte").selects, 2);
}

// A confirmation's "yes" closes its own panel and brings back what it covered.
TEST_F(Menu, ASetActiveCallSwitchesItsTargetEvenWhenItIsOff) {
  auto* panel = rt.createObject("confirm", canvas);
  // The button is a child of the panel it closes, so its own click switches it off.
  Button* yes = add("yes", {0, 0}, panel);
  auto* hud = rt.createObject("hud", canvas);
  // Off before the click: the call must reach a target that is inactive.
  hud->setActive(false);
  auto* controller = rt.createObject("_GameController");
  auto* receiver = controller->addComponent<MenuReceiver>();
  rt.flushStarts();
  // The order matters to the test: the second call switches off the panel that holds the clicked
  // button, and the third must still run after it.
  yes->onClick = {{eng::Ref<GameObject>(controller), true, "OpenMenu", {}},
                  {eng::Ref<GameObject>(panel), true, "SetActive", false},
                  {eng::Ref<GameObject>(hud), true, "SetActive", true}};
  eng::LogCapture log;
  yes->click();
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OpenMenu"}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);

  // Without its flag it switches nothing and says why.
  yes->onClick = {{eng::Ref<GameObject>(hud), true, "SetActive", 1}};
  // The first click switched the panel off and "yes" with it, so it must be on again before the
  // next click.
  panel->setActive(true);
  yes->click();
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(log.contains("needs true or false"));
}

TEST_F(Menu, MalformedCallsInSceneDataAreRejected) {
  Button* b = add("b", {0, 0});
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"([{"target": "x"}])", "names no method"},
      {R"([{"method": 3}])", "not a name"},
      {R"([{"method": "m", "argument": [1]}])", "number, a string or a boolean"},
      {R"([{"method": "m", "extra": 1}])", "unknown member"},
      {R"(["OpenMenu"])", "expected a call"},
      {R"([{"method": "SetActive"}])", "needs true or false"},
      {R"([{"method": "SetActive", "argument": "no"}])", "needs true or false"},
  };
  // Each list is refused while it is read, before a fixup could run, which is why no resolver is
  // set. Errors are matched by a fragment, so the text around it may change; the context is new
  // for each case, so nothing carries over.
  for (const Case& c : cases) {
    eng::LoadContext ctx;
    std::string err = eng::readField(*b, "onClick", eng::Json::parse(c.json), ctx);
    EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " -> " << err;
  }
}

TEST_F(Menu, PressAndReleaseOnTheSameButtonClicks) {
  Button* a = add("a", {0, 0});
  // The images are 40 high, so with 200 between them the centre of one button cannot fall inside
  // the other.
  add("b", {0, -200});
  int clicks = 0;
  a->clicked.add([&] { ++clicks; });
  rt.flushStarts();
  Vec2 onA = a->screenCenter();
  Vec2 onB = buttons["b"]->getComponent<Button>()->screenCenter();
  // Makes sure the point really hits "a" before it is used for presses; otherwise the missing
  // click below would prove nothing.
  EXPECT_EQ(eng::ui::topmostAt(onA), buttons["a"]);

  eng::ui::system().pointerDown(onA);
  eng::ui::system().pointerUp(onB);  // slid off: no click
  EXPECT_EQ(clicks, 0);
  eng::ui::system().pointerDown(onA);
  eng::ui::system().pointerUp(onA);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selectedName(), "a");
}

// On a touch screen the first finger is the pointer: a tap clicks, a finger that slides
// off does not, and a second finger down meanwhile is no pointer at all.
TEST_F(Menu, TheFirstFingerTapsButtons) {
  Button* a = add("a", {0, 0});
  Button* b = add("b", {0, -200});
  int clicksA = 0, clicksB = 0;
  a->clicked.add([&] { ++clicksA; });
  b->clicked.add([&] { ++clicksB; });
  rt.flushStarts();
  auto& input = eng::InputSystem::get();
  // Queues one touch event and steps one frame, so that each phase is seen in a frame of its own.
  // Unlike direct pointerDown calls, this goes through the input system.
  auto touch = [&](int finger, eng::TouchPhase phase, Button* on) {
    input.queueTouch(finger, phase, on->screenCenter());
    rt.step(1.0f / 60.0f);
  };
  touch(1, eng::TouchPhase::Down, a);
  touch(1, eng::TouchPhase::Up, a);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(selectedName(), "a");
  touch(1, eng::TouchPhase::Down, a);
  touch(1, eng::TouchPhase::Move, b);
  touch(1, eng::TouchPhase::Up, b);
  // Still 1 from the first tap: neither the button left nor the button reached may count a click.
  EXPECT_EQ(clicksA + clicksB, 1) << "slid off";
  touch(1, eng::TouchPhase::Down, a);
  // The second finger makes a full tap on "b" while the first still holds "a". Its release must
  // not end the first finger's press, which then clicks "a" for the second time.
  touch(2, eng::TouchPhase::Down, b);
  touch(2, eng::TouchPhase::Up, b);
  touch(1, eng::TouchPhase::Up, a);
  EXPECT_EQ(clicksB, 0) << "the second finger";
  EXPECT_EQ(clicksA, 2);
  EXPECT_FALSE(input.multiTouchEnabled());
}

}  // namespace

// The move action steps the selection once per push, repeats while held (in real
// time, also when the game is paused) and the submit action clicks.
TEST_F(Menu, InputActionsDriveNavigationAndSubmit) {
  // Goes up from this source file's folder to the one above and into input/data, so the source
  // tree must still be where it was compiled.
  eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "input" / "data").string());
  add("first", {0, 100});
  add("second", {0, 0});
  Button* third = add("third", {0, -100});
  int clicks = 0;
  third->clicked.add([&clicks] { ++clicks; });
  auto* module = rt.createObject("EventSystem")->addComponent<eng::ui::InputModule>();
  module->actionsAsset = "test_actions";
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  // The leading number is the frame: the first push is held from 2 to 40, the second lasts a
  // single frame, and space follows at 60.
  ASSERT_TRUE(script.parse("2 press <Keyboard>/downArrow\n"
                           "40 release <Keyboard>/downArrow\n"
                           "50 press <Keyboard>/downArrow\n"
                           "51 release <Keyboard>/downArrow\n"
                           "60 press <Keyboard>/space\n",
                           errors));
  script.attach();
  // Stops game time, so the repeat below can only come from real time.
  eng::Time::timeScale = 0.0f;
  rt.step(1.0f / 60);
  // Done after the first frame and before the press at 2, so the push has a button to start from.
  eng::ui::setSelected(buttons["first"]);
  rt.stepFrames(20);
  // After 21 frames the key has been down for about 19, a third of a second, which is too short
  // for a repeat.
  EXPECT_EQ(selectedName(), "second") << "one push, one step";
  rt.stepFrames(20);  // held past the repeat delay
  EXPECT_EQ(selectedName(), "third");
  // Covers the second push, at 50, which finds no button further down and must not wrap round to
  // "first".
  rt.stepFrames(15);
  EXPECT_EQ(selectedName(), "third") << "nothing below the last one";
  rt.stepFrames(10);
  EXPECT_EQ(clicks, 1);
}
