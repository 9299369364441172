#pragma once
// The orc that falls into the marionette's arena ("orc_cai"). It waits switched off,
// its body kinematic and its object active (the dying marionette finds it by name),
// until the marionette switches it on, frees its body and tells it "grito". At its
// start it shows `chao`[2]; while falling it screams; each frame until it has landed
// it probes for ground (radius 0.06 around `groundCheck`), and on the first frame
// with ground it throws up dust, switches the arena pieces and runs `end1`: the fade
// over `chao`[8], the audio controller's routines stopped and track 16, then the
// pieces that hand control back (scene data).
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class AudioController;

class orccaindo : public eng::Behaviour {
  ENG_TYPE(orccaindo)

  eng::Ref<eng::Prefab> fxground;  // landing dust, 2 s
  bool ground = false;
  eng::LayerMask wathIsGround;
  eng::Ref<eng::Transform> groundCheck;
  bool loop = false;  // landed
  std::vector<eng::Ref<eng::GameObject>> chao;  // the arena pieces the landing switches (11)
  eng::Ref<eng::GameObject> gritando;           // the scream shown while falling
  eng::Ref<::AudioController> AudioController;  // found by type at start
  eng::Vec3 fxgroundPosition{192.138f, 18.264f, -1.078f};  // where the dust shows (scene data)

  void start() override;
  void update() override;

  eng::Routine grito();
  eng::Routine end1();

 private:
  void land();
  void show(size_t index, bool on);
  eng::GameObject* piece(size_t index) const;
  void fade(size_t index, const char* state);
  void warn(const std::string& what) const;
};
