#include "tests/enemies/hurt_rig.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"

namespace hurt_test {

ENG_REFLECT(BoxProbe) { r.method("outpickup", &BoxProbe::outpickup); }

std::function<int(int, int)> ScriptedRolls::source() {
  return [this](int lo, int hi) {
    asked.emplace_back(lo, hi);
    if (values.empty()) return lo;
    const int v = values.front();
    values.pop_front();
    return v;
  };
}

HurtRig::HurtRig() {
  AudioController::volumeMaximoMusica = kMusicVolume;
  shake = gc->gameObject().addComponent<CameraShake>();
  audio = rt.findObjectOfType<AudioController>();
  eng::GameObject& a = audio->gameObject();
  audio->sMusic = rt.createObject("sMusic", &a)->addComponent<eng::audio::AudioSource>();
  audio->sFX = rt.createObject("sFX", &a)->addComponent<eng::audio::AudioSource>();
  audio->sFX2 = rt.createObject("sFX2", &a)->addComponent<eng::audio::AudioSource>();
  audio->Musica = {"Musica0", "Musica1", "Musica2", "Musica3", "Musica4", "Musica5"};
  audio->loop = {true, false, false, true, true, true};
  audio->death = "death";
  gc->AudioController = audio;
  gc->PlayerController = pc;
  gc->HpMax = 6;
  gc->Mpmax = 20;
  gc->Mpmin = 20;

  pc->effectDamage = eng::Prefab::load("player/dano_fx");
  eng::GameObject* at = rt.createObject("effectPosition", player);
  at->transform().setLocalPosition({0, 0.3f, 0});
  pc->effectPosition = &at->transform();
  pc->coins = {eng::Prefab::load("pickups/moeda"), eng::Prefab::load("pickups/moeda_prata")};
  eng::GameObject* fxdash = rt.createObject("fxdash", player);
  fxdash->setActive(false);
  pc->fxdash = fxdash;

  // The room of salas holds the floor and the bed; the player wakes beside the bed.
  room = rt.createObject("sala");
  floor->setParent(room);
  eng::GameObject* cama = rt.createObject("cama", room);
  cama->transform().setPosition({-3, 0.3f, -1.1f});
  cama->addComponent<eng::render::SpriteRenderer>()->sprite = "bed";
  bed = cama->addComponent<eng::Animator>();
  bed->setController("cama");
  gc->camaanimation = bed;
  gc->salas = {room};
  gc->savePosition = {-2, 0.75f, -1.1f};

  eng::GameObject* canvas = rt.createObject("fadeCanvas");
  canvas->addComponent<eng::ui::Canvas>();
  eng::GameObject* overlay = rt.createObject("Fade", canvas);
  overlay->addComponent<eng::ui::Image>()->raycastTarget = false;
  overlay->addComponent<eng::ui::CanvasGroup>()->alpha = 0;
  fade = overlay->addComponent<eng::Animator>();
  fade->setController("fade");
  gc->Fade = fade;
}

DanoSimples* HurtRig::makeHitbox(const std::string& name, eng::Vec3 at, eng::Vec2 size, int dano) {
  eng::GameObject* go = rt.createObject(name);
  go->setLayer(kHitboxLayer);
  go->transform().setPosition(at);
  auto* box = go->addComponent<eng::BoxCollider2D>();
  box->setSize(size);
  box->setTrigger(true);
  auto* hit = go->addComponent<DanoSimples>();
  hit->dano = dano;
  hit->randomRange = rolls.source();
  frames(1);
  return hit;
}

bool HurtRig::started(const eng::Behaviour& b, const std::string& routine) const {
  return b.routineCount(routine) > 0 ||
         log.contains("no routine '" + routine + "' on " + std::string(b.type().name));
}

int HurtRig::count(const std::string& name) const {
  int n = 0;
  for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
  return n;
}

}  // namespace hurt_test
