#pragma once
// The zone trigger at a zone border. When the player's zone probe (tagged "cantras")
// enters it, the zone's settings are put on the whole scene: the camera sway, the
// music (only when the zone's track is not already playing), the earthquake flag of
// the game controller and the zone's achievement. It keeps no state: every entry
// applies the zone again.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class AudioController;
class _GameController;
class CameraShake;

class somlevel : public eng::Behaviour {
  ENG_TYPE(somlevel)

  int conquista = 0;       // zone achievement 1..9; any other value awards none
  int turnoDaMusica = 0;   // the zone's track in the audio controller's Musica
  int stageArray = 0;      // the stage-name banner of the zone
  bool mostrarNome = false;  // show the banner with the track change
  float time = 3;          // the track change's fade-out time
  bool tocaInstantaneo = false;  // switch the track at once, without the fade
  bool balancar = false;   // the camera sways (a ship)
  bool terremoto = false;  // the zone has an earthquake

  eng::Ref<eng::Animator> canAnimation;  // the camera rig's, on "CamController"
  eng::Ref<::AudioController> AudioController;
  eng::Ref<::_GameController> _GameController;
  eng::Ref<::CameraShake> CameraShake;  // on "shake_att"

  void start() override;
  void onTriggerEnter(eng::Collider3D& other) override;

  // What an entry does, in order.
  void aplicaZona();

 private:
  void balanca();
  void trocaMusica();
  void aplicaTerremoto();
  void conquistaZona();
};
