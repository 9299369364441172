// The input file format of headless runs, and the scripted source applying it.
#include <gtest/gtest.h>

#include "tests/engine/input/input_fixture.h"

using input_test::InputFixture;

// Besides one line of each kind, the script holds surrounding spaces, a \r\n ending, a last line
// with no newline, a layout name with spaces and frames that go backwards (62, then 10). None of
// these may cost an event or raise an error.
TEST(ScriptedInput, ParsesEveryKindOfLine) {
  eng::Runtime rt;
  eng::ScriptedInput s;
  std::vector<std::string> errors;
  EXPECT_TRUE(s.parse("# a comment\n"
                      "\n"
                      "30 press <Keyboard>/space\n"
                      "45 release <Keyboard>/space\n"
                      "  60 axis <Gamepad>/leftStick 0.5 0  \n"
                      "61 axis <Gamepad>/rightTrigger 0.8\n"
                      "62 press <Gamepad>/leftTrigger 0.25\n"
                      "10 connect XInputController\n"
                      "11 connect DualShockGamepad \"Wireless Controller\"\n"
                      "12 connect HID::QIXIONG Wire PS4 Controller\n"
                      "13 connect <HID::Arcade Stick> Arcade\n"
                      "90 disconnect XInputController\n"
                      "80 touch 1 down 100 200\r\n"
                      "81 touch 1 move 110.5 200\n"
                      "82 touch 1 up 110.5 200",
                      errors))
      << (errors.empty() ? "" : errors.front());
  // Thirteen lines carry an event; the comment and the blank line parse but queue nothing.
  EXPECT_EQ(s.pending(), 13u);
}

// A script is taken whole or not at all. Each case puts a good line in front of the bad one, so a
// parser that queued lines as it read them would leave one event pending.
TEST(ScriptedInput, ReportsEveryBadLineAndAddsNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"press <Keyboard>/space", "line 1: expected a frame number, found 'press'"},
      {"-3 press <Keyboard>/space", "line 1: expected a frame number, found '-3'"},
      {"10 jump <Keyboard>/space", "line 1: unknown event 'jump'"},
      {"10", "line 1: expected an event after the frame"},
      {"10 press Keyboard/space", "line 1: 'Keyboard/space' is not a control path"},
      {"10 press <Keybored>/space", "line 1: unknown layout 'Keybored'"},
      {"10 press <Gamepad>/buttonSuoth", "line 1: 'Gamepad' has no control 'buttonSuoth'"},
      {"10 press <Keyboard>/space 2", "line 1: a press value lies in 0..1"},
      {"10 release <Keyboard>/space 1", "line 1: release takes no value"},
      {"10 axis <Gamepad>/leftStick 0.5", "line 1: axis on a 2D control takes X and Y"},
      {"10 axis <Gamepad>/rightTrigger 0.5 1", "line 1: axis on a single control takes one value"},
      {"10 axis <Gamepad>/leftStick x 0", "line 1: 'x' is not a number"},
      {"10 axis <Gamepad>/leftStick nan 0", "line 1: 'nan' is not a number"},
      {"10 connect SteamController", "line 1: unknown device layout 'SteamController'"},
      {"10 connect", "line 1: expected a device layout"},
      {"10 disconnect XInputController extra", "line 1: disconnect takes only a layout"},
      {"10 touch one down 1 2", "line 1: expected a finger number, found 'one'"},
      {"10 touch 1 press 1 2", "line 1: expected down, move or up, found 'press'"},
      {"10 touch 1 down 1", "line 1: touch takes a screen position X Y"},
  };
  eng::Runtime rt;
  for (const auto& [line, error] : cases) {
    SCOPED_TRACE(line);
    eng::ScriptedInput s;
    std::vector<std::string> errors;
    EXPECT_FALSE(s.parse(eng::str("5 press <Keyboard>/a\n", line), errors));
    // Stops here on a wrong count, as errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u);
    // The bad line is line 2.
    EXPECT_EQ(errors[0].rfind(eng::str("line 2", std::string_view(error).substr(6)), 0), 0u) << errors[0];
    EXPECT_EQ(s.pending(), 0u);
  }
  // Parsing goes on past a bad line: "x" and "y" are both reported although a good line stands
  // between them.
  eng::ScriptedInput s;
  std::vector<std::string> errors;
  EXPECT_FALSE(s.parse("x\n1 press <Keyboard>/a\ny", errors));
  EXPECT_EQ(errors.size(), 2u);
  // The list is passed in again with its old errors, so back() is used to look at the message of
  // the latest call. A folder gets a message of its own instead of "cannot open".
  EXPECT_FALSE(s.loadFile("/no/such/input/file", errors));
  EXPECT_NE(errors.back().find("cannot open"), std::string::npos);
  EXPECT_FALSE(s.loadFile(input_test::dataDir(), errors));
  EXPECT_NE(errors.back().find("is a folder, not a file"), std::string::npos);
}

// A bad line of any length is quoted in short, with its control bytes escaped.
TEST(ScriptedInput, ABadLineIsQuotedShortAndEscaped) {
  eng::Runtime rt;
  eng::ScriptedInput s;
  std::vector<std::string> errors;
  // Each bad word is 5 MiB long, and the script holds two of them.
  const std::string huge(5 * 1024 * 1024, 'x');
  EXPECT_FALSE(s.parse("10 press <Keyboard>/space 1 " + huge + "\n\x1b[2J" + huge + " 1\n", errors));
  ASSERT_EQ(errors.size(), 2u);
  // The press line has a valid value, 1, and then the huge word; the complaint is about the word,
  // cut to its first 80 characters.
  EXPECT_EQ(errors[0], "line 1: '" + std::string(80, 'x') + "...' is not a number");
  // The limit of 80 counts bytes before escaping: the escape byte and "[2J" make 4, and 76 of the
  // x's follow. The escape byte then prints as the four characters \x1b, so the quoted text is
  // longer than 80.
  EXPECT_EQ(errors[1], "line 2: expected a frame number, found '\\x1b[2J" + std::string(76, 'x') + "...'");
}

// Events apply in the input step of their frame, in the order of their lines.
TEST_F(InputFixture, EventsApplyAtTheirFrames) {
  listen({"pular", "movimento"});
  // Frame 3 is given before frame 2 on purpose. Events added by the calls below join the same
  // queue as the parsed lines, which makes six in all.
  play("3 press <Keyboard>/space\n2 press <Keyboard>/d\n3 release <Keyboard>/d\n");
  script.press(4, "<Keyboard>/a").release(5, "<Keyboard>/a").release(5, "<Keyboard>/space");
  runTo(1);
  // Nothing is due at frame 1, so the queue must stay untouched; at frame 2 just the press of d is
  // taken.
  EXPECT_EQ(script.applied(), 0u);
  runTo(2);
  EXPECT_EQ(script.applied(), 1u);
  // One frame past the last event, so that a late or repeated callback would show up in the list.
  runTo(6);
  // Order within a frame follows the script: at frame 3 the space line comes before the release of
  // d, so pular starts before movimento is cancelled; at frame 5 a is released first. A cancel
  // carries the value (0,0) and the control that was let go.
  EXPECT_EQ(take(), (std::vector<std::string>{
                        "2 started movimento (1,0) <Keyboard>/d", "2 performed movimento (1,0) <Keyboard>/d",
                        "3 started pular (1,0) <Keyboard>/space", "3 performed pular (1,0) <Keyboard>/space",
                        "3 cancelled movimento (0,0) <Keyboard>/d", "4 started movimento (-1,0) <Keyboard>/a",
                        "4 performed movimento (-1,0) <Keyboard>/a", "5 cancelled movimento (0,0) <Keyboard>/a",
                        "5 cancelled pular (0,0) <Keyboard>/space"}));
  EXPECT_EQ(script.pending(), 0u);
}

// Lines in any order are sorted by frame once; within a frame, events keep the order
// they were given in, after what was queued before.
TEST_F(InputFixture, LinesInAnyOrderApplyByFrameKeepingTheirOrderWithinOne) {
  listen({"pular"});
  // Queued before the script is parsed, so it has to stay the first event of frame 2.
  script.press(2, "<Keyboard>/space");
  std::string lines;
  // Even frames press and odd ones release, written from 3000 down to 3, so each press is undone
  // one frame later.
  for (int f = 3000; f >= 3; --f) lines += std::to_string(f) + (f % 2 ? " release" : " press") + " <Keyboard>/space\n";
  lines += "2 release <Keyboard>/space\n2 press <Keyboard>/space\n";
  play(lines);
  // The loop gives 2998 lines, the two lines for frame 2 follow, and the press queued earlier
  // makes 3001.
  EXPECT_EQ(script.pending(), 3001u);
  runTo(4);
  // Frame 2 must run as press, release, press, which starts the action twice. A sort that swapped
  // equal frames could put the release first and lose one of the starts.
  EXPECT_EQ(take(), (std::vector<std::string>{
                        "2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
                        "2 cancelled pular (0,0) <Keyboard>/space", "2 started pular (1,0) <Keyboard>/space",
                        "2 performed pular (1,0) <Keyboard>/space", "3 cancelled pular (0,0) <Keyboard>/space",
                        "4 started pular (1,0) <Keyboard>/space", "4 performed pular (1,0) <Keyboard>/space"}));
  // Three events at frame 2 and one each at frames 3 and 4; the rest stay queued.
  EXPECT_EQ(script.applied(), 5u);
}

// The path is valid, so parsing succeeds with no pad present. The lack of a device shows only when
// the event falls due, and the log message still names the script line it came from.
TEST_F(InputFixture, AControlWithoutADeviceIsReported) {
  eng::LogCapture capture;
  play("2 press <Gamepad>/buttonSouth");
  runTo(2);
  EXPECT_TRUE(capture.contains("input script line 1: no connected device for <Gamepad>/buttonSouth at frame 2"));
}

// A family path goes to the current gamepad when it belongs to the family.
TEST_F(InputFixture, FamilyPathsGoToTheCurrentGamepad) {
  // The pad connected last is the current one when frame 3 runs, so the general <Gamepad> path
  // reaches the DualShock. At frame 4 that pad is not of the XInputController family, and the
  // press goes to the other one.
  play("1 connect XInputController\n2 connect DualShockGamepad\n3 press <Gamepad>/buttonSouth\n"
       "4 press <XInputController>/buttonWest\n");
  runTo(4);
  EXPECT_EQ(input().findDevice("DualShockGamepad")->read("buttonsouth"), 1.0f);
  // The general press went to one pad, not to both.
  EXPECT_EQ(input().findDevice("XInputController")->read("buttonsouth"), 0.0f);
  EXPECT_EQ(input().findDevice("XInputController")->read("buttonwest"), 1.0f);
}
