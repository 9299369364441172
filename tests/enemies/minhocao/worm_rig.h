#pragma once
// The worm's fight in a small scene: a game controller that only holds data (free play,
// damage 5 to 9, INT 3, two quest flags), an audio controller with its tracks and
// effect table, the achievement hooks, the camera shake on "shake_att", "fxhit2", a
// player that only holds data (its animator), and a worm built as its template is:
// a root with the body animator, a child "corpo" with `minhocao`, its flash and
// dissolve effects, a spike animator, explosions, parts, glow, five sound objects and
// its own sound object. Rolls come from a scripted list.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/minhocao/minhocaStart.h"
#include "enemies/minhocao/minhocao.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "platform/AchievementController.h"
#include "player/AutoMove.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "tests/enemies/enemy_rig.h"
#include "world/camera/CameraShake.h"
#include "tests/dormant.h"

namespace worm_test {

using enemy_test::Scripted;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHitLayer = 9;

inline constexpr const char* kBodyController = R"({
  "states": [ { "name": "idle" }, { "name": "minhoca1" }, { "name": "minhoca2" },
              { "name": "minhoca3" }, { "name": "minhoca4" } ],
  "defaultState": "idle" })";

inline constexpr const char* kPlayerController = R"({
  "states": [ { "name": "idle" }, { "name": "vitory" } ], "defaultState": "idle" })";

using testutil::dormant;

struct WormRig {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  CameraShake* shake = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::Animator* playerAnim = nullptr;
  eng::GameObject* fxhit2 = nullptr;
  Scripted<int> rolls;

  // The worm (made by makeWorm).
  eng::GameObject* root = nullptr;
  eng::Animator* body = nullptr;
  minhocao* worm = nullptr;
  eng::render::SpriteFlash* flash = nullptr;
  eng::render::SpriteDissolve* dissolve = nullptr;
  eng::Animator* spikes = nullptr;

  WormRig() {
    AudioController::volumeMaximoFX = 0.8f;
    AudioController::volumeMaximoMusica = 0.7f;
    rt.createObject("AchievementController")->addComponent<AchievementController>();
    shake = rt.createObject("shake_att")->addComponent<CameraShake>();

    gc = dormant<_GameController>(rt.createObject("_GameController"));
    _GameController::instance = gc;
    gc->CurrentState = GameState::GAMEPLAY;
    gc->HpMin = gc->HpMax = 6;
    gc->danoMinimoStatus = 5;
    gc->danoMaximoStatus = 10;
    gc->INT = 3;
    gc->quests = {false, false};

    eng::GameObject* a = rt.createObject("_AudioController");
    audio = dormant<AudioController>(a);
    audio->sMusic = rt.createObject("sMusic", a)->addComponent<eng::audio::AudioSource>();
    audio->sFX = rt.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
    for (int i = 0; i < 12; ++i) audio->Musica.push_back("musica" + std::to_string(i));
    for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));

    fxhit2 = rt.createObject("fxhit2");
    fxhit2->transform().setPosition({1, 3, -1.1f});

    player = rt.createObject("player");
    player->tag = "Player";
    player->transform().setPosition({5, 0.7f, -1.1f});
    player->transform().setLocalScale({-1, 1, 1});
    playerAnim = player->addComponent<eng::Animator>();
    playerAnim->setController(eng::AnimatorController::fromJson(kPlayerController, "worm_player_test"));
    pc = dormant<PlayerController>(player);
    PlayerController::instance = pc;
    pc->playeranimation = playerAnim;
  }

  eng::GameObject* child(eng::GameObject* parent, const std::string& name, bool active = true) {
    eng::GameObject* go = rt.createObject(name, parent);
    go->setActive(active);
    return go;
  }

  // The worm as its template makes it; `configure` runs before it starts, as scene data
  // would set its fields.
  void makeWorm(const std::function<void(WormRig&)>& configure = {}) {
    root = rt.createObject("minhocao");
    root->setActive(false);
    body = root->addComponent<eng::Animator>();
    body->setController(eng::AnimatorController::fromJson(kBodyController, "worm_test"));
    eng::GameObject* corpo = child(root, "corpo");
    corpo->addComponent<eng::render::SpriteRenderer>()->sprite = "mob/idle_0";
    auto* box = corpo->addComponent<eng::BoxCollider2D>();
    box->setSize({2, 4});
    box->setTrigger(true);
    flash = corpo->addComponent<eng::render::SpriteFlash>();
    flash->setEnabled(false);
    dissolve = corpo->addComponent<eng::render::SpriteDissolve>();
    dissolve->setEnabled(false);
    worm = corpo->addComponent<minhocao>();
    worm->id = "minhocao_id";
    worm->chefe = root;
    worm->vida = 200;
    worm->fxhit = eng::Prefab::load("enemies/effectDamage");
    worm->danoTxt = eng::Prefab::load("enemies/danoTxt");
    worm->colorFlashEffects = {flash};
    worm->dissolveEffects = {dissolve};
    worm->MinhocaAnimation = body;
    spikes = child(corpo, "espinhos")->addComponent<eng::Animator>();
    spikes->setController(eng::AnimatorController::fromJson(kBodyController, "spikes_test"));
    worm->aninEspinhos = {spikes};
    worm->explosoes = {child(corpo, "explosao0", false), child(corpo, "explosao1", false)};
    worm->explosoesNoLoop = {child(corpo, "explosaoNoLoop", false)};
    worm->miscs = {child(corpo, "misc0"), child(corpo, "misc1")};
    worm->brilho = child(corpo, "brilho", false);
    for (int i = 0; i < 5; ++i) worm->audios.emplace_back(child(corpo, "audios" + std::to_string(i), i >= 2));
    worm->audio = child(corpo, "audio");
    worm->lagastas = eng::Prefab::load("enemies/somobj");
    worm->largastasPositions = {{-3, 0.5f, -1.1f}, {3, 0.5f, -1.1f}};
    worm->randomRange = rolls.source();
    if (configure) configure(*this);
    root->setActive(true);
    frames(1);
  }

  // A hit collider of the player's (layer 9 unless said), parked away from the worm;
  // `skill` gives it a skill record.
  eng::Collider2D* hitter(bool skill = false, int layer = kHitLayer) {
    eng::GameObject* go = rt.createObject("golpe");
    go->setLayer(layer);
    go->transform().setPosition({0, 50, -1.1f});
    go->transform().setLocalRotation(eng::Quat::euler({0, 0, 30}));
    auto* c = go->addComponent<eng::BoxCollider2D>();
    c->setTrigger(true);
    if (skill) go->addComponent<classeSkill>()->skill = true;
    return c;
  }
  // A hit with its damage roll scripted.
  void strike(eng::Collider2D* h, int damage) {
    rolls.values.push_back(damage);
    worm->onTriggerEnter2D(*h);
  }

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  eng::GameObject* live(const std::string& name) const {
    for (const auto& go : rt.objects())
      if (go->name == name && !go->isBeingDestroyed() && !go->isTemplate()) return go.get();
    return nullptr;
  }
  float facing() const { return root->transform().localScale().x; }
};

}  // namespace worm_test
