#pragma once
// A breakable decoration (a lamp, a vase, the lamp inside a carriable box). A player
// blow (a collider on the attack layer 9 or the lamp-breaker layer 20, other than the
// grab hitbox "pegaNoBalao") breaks it while `destroiComSoco` is set; "destroiluminaria"
// breaks it from anywhere (boss 1, a carriable box that breaks).
//
// Breaking, once (`noloop`; later calls do nothing): its state plays, `destroiFX` goes,
// the broken sprite shows and the object moves to the broken layer 12, the hit effect
// (1.04 s), the debris (each 4 s, scattered by up to 0.2 sideways), an item drop for a
// draw of 10 or less in [0, 100) or always with `dropFull` (one of the first six
// `itemDrop` templates present, 4 s), the root to layer 12, the object itself gone
// 1 s later, the sound, and `colisao` and `destroialgo` go.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class AudioController;

class luminarias : public eng::Behaviour {
  ENG_TYPE(luminarias)

  bool destroiComSoco = false;  // player blows break it
  bool noloop = false;          // already broken
  bool dropFull = false;        // always drops an item
  std::vector<eng::Ref<eng::Prefab>> dropDestroi;  // debris
  std::vector<eng::Ref<eng::Prefab>> itemDrop;     // item drops; the first six count
  eng::Ref<eng::GameObject> destroiFX;
  eng::Ref<eng::Prefab> effectDamage;  // hit effect
  std::string novaImagem;              // the broken sprite
  std::string AnimationName;           // state played on breaking (empty: none)
  eng::Ref<eng::Animator> objAnimation;  // its own, taken at creation
  eng::Ref<eng::GameObject> colisao;
  eng::Ref<eng::GameObject> destroialgo;
  eng::Ref<eng::audio::AudioSource> sFX;
  std::string som;  // clip
  eng::Ref<::AudioController> AudioController;  // found by type at creation

  // Random sources: an integer in [min, max) and a float in [min, max]. The
  // process-wide one unless replaced (tests script them).
  std::function<int(int, int)> randomRange;
  std::function<float(float, float)> randomFloat;

  luminarias();
  void awake() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  void destroiluminaria();

 private:
  void warn(const std::string& what) const;
};
