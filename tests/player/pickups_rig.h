#pragma once
// The smallest play scene the pickup tests need: a game controller that only holds data
// (free play, life 6 of 6, mana 20 of 20, text lists whose entries name themselves),
// an audio controller with its two effect sources, the achievement hooks, a player that
// only holds data, and the drop and power-up panels with their countdowns and labels.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/dropPanel.h"

namespace pickups_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMusicVolume = 0.4f;
constexpr float kEffectVolume = 0.8f;
constexpr const char* kAttackKey = "<Keyboard>/h";

struct PickupsRig {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  _GameController* gc = nullptr;
  Hud* hud = nullptr;
  AudioController* audio = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::GameObject* dropHud = nullptr;
  dropPanel* dropCountdown = nullptr;
  eng::ui::Text* dropName = nullptr;
  eng::GameObject* pickupHud = nullptr;
  dropPanel* pickupCountdown = nullptr;
  eng::ui::Text* pickupName = nullptr;
  eng::ui::Text* pickupSubtitle = nullptr;

  PickupsRig();

  // An object at `at` with a component of type T, started by the next frame.
  template <class T>
  T* make(const std::string& name, eng::Vec3 at = {0, 0, -1.1f}, eng::GameObject* parent = nullptr) {
    eng::GameObject* go = rt.createObject(name, parent);
    go->transform().setPosition(at);
    return go->addComponent<T>();
  }

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  void press(const char* path) { script.press(eng::Time::frameCount + 1, path); }
  void release(const char* path) { script.release(eng::Time::frameCount + 1, path); }
  // Live objects (not being removed) of that name.
  int count(const std::string& name) const;
  // Whether the hook's line was written.
  bool hooked(const std::string& key) const { return log.contains("salvando conquista: " + key); }
};

}  // namespace pickups_test
