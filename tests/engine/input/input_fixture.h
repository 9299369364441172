#pragma once
// Shared fixture of the input tests: a runtime, the scripted source and the small
// actions asset of tests/engine/input/data, plus a component that records callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_file.h"
#include "engine/engine.h"
#include "engine/input/input.h"

namespace input_test {

inline std::string dataDir() { return (std::filesystem::path(__FILE__).parent_path() / "data").string(); }

// Writes "3 performed pular (1,0) <Keyboard>/space" lines (frame first) for the actions it
// listens to.
class Recorder : public eng::Behaviour {
  ENG_TYPE(Recorder)
  std::vector<std::string>* log = nullptr;
  void listen(eng::InputAction& a);
};

std::string describe(const eng::InputCallbackContext& c);

// A runtime with the test asset loaded and the scripted source attached.
struct InputRig {
  eng::Runtime rt;
  eng::ScriptedInput script;
  std::shared_ptr<eng::InputActionAsset> asset;
  std::vector<std::string> log;

  InputRig() {
    eng::assetfile::setRoot(dataDir());
    asset = eng::InputActionAsset::load("test_actions");
    EXPECT_TRUE(asset->findAction("pular")) << "test asset not loaded";
    script.attach();
  }
  eng::InputAction& action(const char* name) { return *asset->findAction(name); }
  eng::InputSystem& input() { return eng::InputSystem::get(); }
  // A recorder listening to the named actions, which it enables.
  Recorder* listen(const std::vector<const char*>& names, const char* object = "listener") {
    auto* r = rt.createObject(object)->addComponent<Recorder>();
    r->log = &log;
    for (const char* n : names) {
      action(n).enable();
      r->listen(action(n));
    }
    return r;
  }
  void play(const std::string& lines) {
    std::vector<std::string> errors;
    EXPECT_TRUE(script.parse(lines, errors)) << (errors.empty() ? "" : errors.front());
  }
  // Steps to the end of frame f.
  void runTo(long long f) {
    while (eng::Time::frameCount < f) rt.step(1.0f / 60.0f);
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

struct InputFixture : testing::Test, InputRig {};

}  // namespace input_test
