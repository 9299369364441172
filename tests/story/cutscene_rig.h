#pragma once
// A room for the scene director: the player on a floor, a game controller in free play
// with its dialogue box and text lists ("linha i" said by "quem i" with portrait
// "rosto i", for i below kLines), and directors made to order.
#include <functional>
#include <string>

#include "engine/ui/canvas.h"
#include "story/cutscene.h"
#include "tests/player/player_rig.h"

namespace story_test {

constexpr int kLines = 100;
constexpr float kFrame = 1.0f / 60.0f;
// Frames after which a new director has started and had its first physics step.
constexpr int kSettleFrames = 2;

struct CutsceneRig : player_test::PlayerRig {
  eng::GameObject* box = nullptr;
  eng::ui::Text* line = nullptr;
  eng::ui::Text* nick = nullptr;
  eng::ui::Image* portrait = nullptr;

  CutsceneRig();

  // A director on a new object, set up before it starts; it starts in the next frame.
  cutscene* director(const std::string& name, const std::function<void(cutscene&)>& setup = {});
  // A director past its start and its first physics step, its click delay already out
  // (as a scene in the world long enough), opened with semColisao.
  cutscene* opened(const std::string& name, const std::function<void(cutscene&)>& setup = {});

  bool boxShown() const { return box->activeSelf(); }
  GameState state() const { return gc->CurrentState; }
  double now() const { return eng::Time::time; }
  // Steps frames until `seconds` of game time have passed since `from`.
  void until(double from, double seconds);
};

}  // namespace story_test
