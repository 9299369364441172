/*
 * Builds the small world the room and plane tests run in, on top of the player rig's own set-up.
 * The constructor adds what exists once, while room triggers and walk triggers are made per test
 * and reach back to the shared player, walker and game controller. Tests then step frames and use
 * the walk counter to wait for a plane change to finish.
 */
#include "tests/world/rooms/rooms_rig.h"

#include "engine/audio/clip_library.h"
#include "engine/render/sprite_renderer.h"

namespace rooms_test {

RoomsRig::RoomsRig() {
  // The base rig must already hold an AudioController, since the result is used unchecked.
  audio = rt.findObjectOfType<AudioController>(true);
  audio->sFX = rt.createObject("sFX", &audio->gameObject())->addComponent<eng::audio::AudioSource>();
  for (int i = 0; i < 4; ++i) {
    audio->SoundFX.push_back("fx" + std::to_string(i));
    eng::audio::ClipLibrary::define(audio->SoundFX.back(), eng::audio::SoundKind::Tone, 0.2f);
  }
  rt.createObject("AchievementController")->addComponent<AchievementController>();

  walkerObject = rt.createObject("mapTransissao", player);
  walker = walkerObject->addComponent<mapTransissao>();
  walker->Player = &player->transform();
  walker->ObjLayers = {player->getComponent<eng::render::SpriteRenderer>()};
  back = rt.createObject("mapaA");
  front = rt.createObject("mapaB");
  walker->MapColisor = {back, front};
  eng::GameObject* b = rt.createObject("degrau_tras", back);
  b->transform().setPosition({5, 3, kBackZ});
  backLedge = b->addComponent<eng::BoxCollider2D>();
  eng::GameObject* f = rt.createObject("degrau_frente", front);
  f->transform().setPosition({-5, 3, kFrontZ});
  frontLedge = f->addComponent<eng::BoxCollider2D>();
}

respawn* RoomsRig::room(const std::string& name, eng::Vec3 at) {
  eng::GameObject* r = rt.createObject(name);
  r->transform().setPosition(at);
  gc->salas.emplace_back(r);
  auto* c = rt.createObject("respawn", r)->addComponent<respawn>();
  c->Ativa_objetos = {r};
  return c;
}

mapGatilho* RoomsRig::walkTrigger(const std::string& name, float z, const char* hint) {
  eng::GameObject* go = rt.createObject(name);
  go->transform().setPosition({0.35f, 0.5f, z});
  auto* t = go->addComponent<mapGatilho>();
  t->CharObjSala = walkerObject;
  t->BalaoAnimation = balao->getComponent<eng::Animator>();
  t->BalaoAnimationName = hint;
  eng::GameObject* sensor = rt.createObject("sensor", go);
  sensor->setLayer(player_test::kInteractableLayer);
  // With the trigger's own y of 0.5 the sensor sits at y 0.7, so its box spans 0.6 to 0.8 in
  // height and -0.15 to 0.85 in x.
  sensor->transform().setLocalPosition({0, 0.2f, 0});
  auto* box = sensor->addComponent<eng::BoxCollider>();
  // Wide enough for the ray also once the walk has brought the player to its x.
  box->setSize({1.0f, 0.2f, 1});
  box->setTrigger(true);
  return t;
}

int RoomsRig::untilWalked() {
  // The check comes before the step, so 0 means no walk was running at the call. A timeout records
  // a failure but lets the test go on.
  for (int i = 0; i < 180; ++i) {
    if (!mapTransissao::walking()) return i;
    frames(1);
  }
  ADD_FAILURE() << "the plane walk never ended";
  return 180;
}

}  // namespace rooms_test
