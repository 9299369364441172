#pragma once
// The smallest room the level-mechanics tests need: the player's body, collider and
// animator with a player controller that only holds data (so nothing but the mechanic
// under test moves the body), a game controller in free play and an audio controller
// with an effect table.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"
#include "player/PlayerController.h"
#include "tests/dormant.h"

namespace mechanics_test {

constexpr float kFrame = 1.0f / 60.0f;

using testutil::dormant;

struct MechanicsRig {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::Animator* anim = nullptr;

  MechanicsRig() {
    gc = dormant<_GameController>(rt.createObject("_GameController"));
    gc->CurrentState = GameState::GAMEPLAY;
    _GameController::instance = gc;

    eng::GameObject* a = rt.createObject("_AudioController");
    audio = dormant<AudioController>(a);
    audio->sFX = rt.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
    for (int i = 0; i < 18; ++i) {
      audio->SoundFX.push_back("fx" + std::to_string(i));
      eng::audio::ClipLibrary::define(audio->SoundFX.back(), eng::audio::SoundKind::Tone, 0.5f);
    }

    player = rt.createObject("player");
    player->tag = "Player";
    player->transform().setPosition({0, 0, -1.1f});
    body = player->addComponent<eng::Rigidbody2D>();
    body->setFreezeRotation(true);
    body->setMaterial({0, 0});
    player->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 1});
    anim = player->addComponent<eng::Animator>();
    anim->setController("player");
    anim->setFloat("velocity", 5);  // rising, as the real controller would tell it: "Jump_up" holds
    pc = dormant<PlayerController>(player);
    pc->playerRb = body;
    pc->playeranimation = anim;
    PlayerController::instance = pc;
  }

  // A solid box, static unless given a body by the test.
  eng::GameObject* box(const char* name, eng::Vec3 at, eng::Vec2 size, bool trigger = false) {
    eng::GameObject* go = rt.createObject(name);
    go->transform().setPosition(at);
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return go;
  }

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Frames until `done` holds, at most `limit`; whether it did.
  template <class F>
  bool until(F done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  float px() const { return player->transform().position().x; }
  float py() const { return player->transform().position().y; }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() ? 1 : 0;
    return n;
  }
};

}  // namespace mechanics_test
