/*
 * Builds a small world around a runtime and supplies the helpers a boss test drives it with. The
 * game and player controllers are made as switched-off components and put in their static instance
 * pointers, so the code under test can read them while they do nothing by themselves. A fight's
 * rig derives from this one, so this scene stands before its boss is created. Damage rolls pass
 * through two shared lists: tests queue results in one and read the requested ranges from the
 * other.
 */
#include "tests/enemies/bosses/boss_rig.h"

#include "platform/AchievementController.h"
#include "player/classeSkill.h"

namespace boss_test {

BossRig::BossRig() {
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

  eng::GameObject* a = rt.createObject("_AudioController");
  audio = dormant<AudioController>(a);
  audio->sFX = rt.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
  audio->sMusic = rt.createObject("sMusic", a)->addComponent<eng::audio::AudioSource>();
  // Each name ends in its index, so a clip read back tells which entry was chosen: "Musica16" is
  // entry 16.
  for (int i = 0; i < 21; ++i) {
    audio->SoundFX.push_back("SoundFX" + std::to_string(i));
    audio->Musica.push_back("Musica" + std::to_string(i));
  }

  eng::GameObject* floor = rt.createObject("floor");
  floor->setLayer(kGroundLayer);
  floor->transform().setPosition({0, -0.5f, -1.1f});
  floor->addComponent<eng::BoxCollider2D>()->setSize({80, 1});

  player = rt.createObject("player");
  player->tag = "Player";
  player->transform().setPosition({3, 0.7f, -1.1f});
  pc = dormant<PlayerController>(player);
  PlayerController::instance = pc;
}

eng::Animator* BossRig::animator(eng::GameObject* go, const std::vector<std::string>& states,
                                 const std::vector<std::string>& bools, const std::vector<std::string>& triggers) {
  nlohmann::json j;
  j["parameters"] = nlohmann::json::array();
  for (const auto& b : bools) j["parameters"].push_back({{"name", b}, {"type", "bool"}});
  for (const auto& t : triggers) j["parameters"].push_back({{"name", t}, {"type", "trigger"}});
  j["states"] = nlohmann::json::array();
  for (const auto& s : states) j["states"].push_back({{"name", s}});
  // The list must hold at least one state, and the first one is where the animator begins.
  j["defaultState"] = states.front();
  auto* a = go->addComponent<eng::Animator>();
  a->setController(eng::AnimatorController::fromJson(j.dump(), go->name + "_test"));
  return a;
}

eng::Collider2D* BossRig::hitter(const std::string& name, bool skill, int layer) {
  eng::GameObject* go = rt.createObject(name);
  go->setLayer(layer);
  go->transform().setPosition({0, 50, -1.1f});
  auto* c = go->addComponent<eng::BoxCollider2D>();
  c->setSize({0.6f, 0.6f});
  c->setTrigger(true);
  if (skill) go->addComponent<classeSkill>()->skill = true;
  return c;
}

std::function<int(int, int)> BossRig::rollSource() {
  return [this](int lo, int hi) {
    // Logged before the queue is looked at, so an unscripted roll leaves its range here too.
    asked.emplace_back(lo, hi);
    // Under the constructor's range of 5 to 10, an unscripted roll gives 5.
    if (rolls.empty()) return lo;
    const int v = rolls.front();
    rolls.pop_front();
    return v;
  };
}

int BossRig::count(const std::string& name) const {
  int n = 0;
  for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
  return n;
}

}  // namespace boss_test
