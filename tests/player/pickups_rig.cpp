#include "tests/player/pickups_rig.h"
#include "tests/dormant.h"

namespace pickups_test {
namespace {
using testutil::dormant;

eng::ui::Text* label(eng::Runtime& rt, const char* name, eng::GameObject* parent) {
  return rt.createObject(name, parent)->addComponent<eng::ui::Text>();
}

// A hidden panel with a countdown and labels.
eng::GameObject* panel(eng::Runtime& rt, const char* name, eng::GameObject* canvas) {
  eng::GameObject* p = rt.createObject(name, canvas);
  p->setActive(false);
  return p;
}
}  // namespace

PickupsRig::PickupsRig() {
  script.attach();
  AudioController::volumeMaximoMusica = kMusicVolume;
  AudioController::volumeMaximoFX = kEffectVolume;

  rt.createObject("AchievementController")->addComponent<AchievementController>();

  eng::GameObject* g = rt.createObject("_GameController");
  gc = dormant<_GameController>(g);
  _GameController::instance = gc;
  gc->CurrentState = GameState::GAMEPLAY;
  gc->HpMin = gc->HpMax = 6;
  gc->Mpmin = gc->Mpmax = 20;
  gc->quests = {false, false};
  for (int i = 0; i < 60; ++i) gc->menu.push_back("menu" + std::to_string(i));
  for (int i = 0; i < 140; ++i) gc->dialogos.push_back("dialogo" + std::to_string(i));
  for (int i = 0; i < 20; ++i) gc->itensName.push_back("item" + std::to_string(i));
  hud = dormant<Hud>(rt.createObject("Hud", g));

  eng::GameObject* a = rt.createObject("_AudioController");
  audio = dormant<AudioController>(a);
  audio->sFX = rt.createObject("sFX", a)->addComponent<eng::audio::AudioSource>();
  audio->sFX2 = rt.createObject("sFX2", a)->addComponent<eng::audio::AudioSource>();
  audio->coins = "coins";
  audio->vida = "vida";
  audio->buttonEquip = "buttonEquip";
  for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));

  player = rt.createObject("player");
  player->transform().setPosition({0, 0.7f, -1.1f});
  player->addComponent<eng::render::SpriteRenderer>()->sprite = "char/idle_0";
  pc = dormant<PlayerController>(player);
  PlayerController::instance = pc;
  eng::GameObject* fxdash = rt.createObject("fxdash", player);
  fxdash->setActive(false);
  pc->fxdash = fxdash;

  eng::GameObject* canvas = rt.createObject("hud");
  canvas->addComponent<eng::ui::Canvas>();
  dropHud = panel(rt, "panelDropHud", canvas);
  dropCountdown = dropHud->addComponent<dropPanel>();
  dropName = label(rt, "nome", dropHud);
  dropCountdown->textName = {dropName};
  pickupHud = panel(rt, "panelPickupHud", canvas);
  pickupCountdown = pickupHud->addComponent<dropPanel>();
  pickupName = label(rt, "nome", pickupHud);
  pickupSubtitle = label(rt, "subtitulo", pickupHud);
  pickupCountdown->textName = {pickupName, pickupSubtitle};
  gc->panelDropHud = dropHud;
  gc->panelPickupHud = pickupHud;
}

int PickupsRig::count(const std::string& name) const {
  int n = 0;
  for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
  return n;
}

}  // namespace pickups_test
