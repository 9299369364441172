// Cost of one frame's input dispatch and animation step at the game's scale: an asset of
// fourteen actions with twelve 2D composites, four events a frame; and a hundred
// animators with events, tracks and sprite keys.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace {

// Pads the number to twelve digits, so each id has 36 characters and fits the buffer with its
// terminator: 7 ends in 000000000007.
std::string id(int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", n);
  return buf;
}

std::string bigAsset() {
  int n = 0;
  std::string actions = R"({"name":"movimento","type":"Value","expectedControlType":"Vector2"})";
  std::string bindings;
  // Appends one binding with the next id. The extra text goes in raw before the closing brace, so
  // it must start with a comma.
  auto add = [&](const std::string& action, const std::string& path, const std::string& extra = "") {
    if (!bindings.empty()) bindings += ",";
    bindings += R"({"id":")" + id(++n) + R"(","path":")" + path + R"(","action":")" + action + "\"" + extra + "}";
  };
  // Twelve entries from ten layouts: two of them are listed twice, which adds composites without
  // new device names.
  const char* layouts[] = {"Keyboard", "Gamepad", "XInputController", "DualShockGamepad", "NPad", "Joystick",
                           "SwitchProControllerHID", "PS5DualSenseGamepad", "DualSenseGamepadHID",
                           "HID::QIXIONG Wire PS4 Controller", "Gamepad", "Keyboard"};
  for (const char* l : layouts) {
    // The four parts come right after their composite's entry: they don't name it, so only the
    // order ties them to it.
    add("movimento", "2DVector", R"(,"isComposite":true)");
    for (const char* part : {"up", "down", "left", "right"})
      add("movimento", std::string("<") + l + ">/dpad/" + part, std::string(R"(,"isPartOfComposite":true,"name":")") + part + "\"");
  }
  // Thirteen buttons with five bindings each make 65, which with the 60 of the composites gives
  // 125. The action list already holds one entry, so a leading comma fits each time.
  for (int a = 0; a < 13; ++a) {
    std::string name = "button" + std::to_string(a);
    actions += R"(,{"name":")" + name + R"(","type":"Button"})";
    for (const char* p : {"<Keyboard>/space", "<XInputController>/buttonSouth", "<HID::Pad>/button3",
                          "<NPad>/buttonSouth", "<DualShockGamepad>/buttonSouth"})
      add(name, p);
  }
  return R"({"maps":[{"name":"jogador","actions":[)" + actions + R"(],"bindings":[)" + bindings + "]}]}";
}

void BM_InputFrame(benchmark::State& state) {
  eng::Runtime rt;
  auto asset = eng::InputActionAsset::fromJson(bigAsset(), "bench");
  asset->enable();
  int calls = 0;
  // A callback on each action, so the measured frame includes calling listeners.
  for (const auto& a : asset->maps()[0]->actions()) a->onPerformed(nullptr, [&](const eng::InputCallbackContext&) { ++calls; });
  auto& in = eng::InputSystem::get();
  in.addDevice("XInputController");
  const int kb = in.keyboard()->id();
  bool down = false;
  for (auto _ : state) {
    // Flips the keys each frame, so the four events are real presses and releases and not repeats
    // of the same value. Each of the thirteen buttons has a binding to space; no binding path
    // names the other three keys.
    down = !down;
    in.queueButton(kb, "space", down ? 1.0f : 0.0f);
    in.queueButton(kb, "uparrow", down ? 1.0f : 0.0f);
    in.queueButton(kb, "w", down ? 1.0f : 0.0f);
    in.queueButton(kb, "h", down ? 1.0f : 0.0f);
    in.update();
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_InputFrame);

// What the clip acts on: its track writes dash and its events call hit, both found by name.
class Receiver : public eng::Behaviour {
  ENG_TYPE(Receiver)
  bool dash = false;
  int hits = 0;
  void hit() { ++hits; }
};

void BM_AnimationStep(benchmark::State& state) {
  eng::Runtime rt;
  // The trigger leads from s to t, and t goes back by its exit time alone, so the animators keep
  // changing state without further input.
  auto ctl = eng::AnimatorController::fromJson(R"({
    "parameters":[{"name":"go","type":"trigger"}],
    "clips":[{"name":"c","length":0.5,"loop":true,
              "events":[{"time":0.1,"function":"hit"},{"time":0.3,"function":"hit"}],
              "tracks":[{"component":"Receiver","field":"dash","keys":[{"time":0,"value":true},{"time":0.25,"value":false}]}],
              "sprites":[{"time":0,"sprite":"a"},{"time":0.25,"sprite":"b"}]}],
    "states":[{"name":"s","clip":"c","transitions":[{"to":"t","conditions":[{"param":"go"}]}]},
              {"name":"t","clip":"c","transitions":[{"to":"s","exitTime":1}]}]})",
                                               "bench");
  std::vector<eng::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = rt.createObject(eng::str("a", i));
    go->addComponent<Receiver>();
    auto* a = go->addComponent<eng::Animator>();
    a->setController(ctl);
    animators.push_back(a);
  }
  auto& sys = rt.system<eng::AnimatorSystem>();
  // The animation system is called directly, without a step of the runtime, so the frame time is
  // set by hand.
  eng::Time::deltaTime = 1.0f / 60.0f;
  int frame = 0;
  for (auto _ : state) {
    // Fires every 20 frames, a third of a second at this frame time, so transitions are part of
    // the average.
    if (++frame % 20 == 0)
      for (auto* a : animators) a->setTrigger("go");
    sys.animate();
  }
}
BENCHMARK(BM_AnimationStep)->Arg(100);

}  // namespace

// These names must match the component, field and function strings in the controller's JSON.
ENG_REFLECT(Receiver) {
  r.field("dash", &Receiver::dash);
  r.method("hit", &Receiver::hit);
}

// An input file of N lines listed from the last frame to the first: sorted once.
void BM_InputFileInReverseOrder(benchmark::State& state) {
  // Built before timing starts; for 1000 the lines run from frame 1000 down to frame 1.
  std::string text;
  for (long long f = state.range(0); f >= 1; --f) text += std::to_string(f) + " press <Keyboard>/space\n";
  for (auto _ : state) {
    // A new script each time, so that no lines pile up from earlier iterations.
    eng::ScriptedInput script;
    std::vector<std::string> errors;
    if (!script.parse(text, errors)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(script.pending());
  }
  // Counts lines, so the rates for 1000 and 100000 can be compared: a much lower rate for the
  // larger file means the cost grows faster than its length.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InputFileInReverseOrder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
