/*
 * Applies a zone's settings to the scene when a collider tagged "cantras" enters its trigger.
 * start looks up the audio controller, the game controller, the camera animator and the shake
 * once, and aplicaZona then runs the sway, music, earthquake and achievement steps. No step uses
 * another's result, so one that lacks its target returns without holding up the rest. The music
 * step passes its settings through the audio controller's own fields, which are filled before that
 * controller's routine starts.
 */
#include "world/zones/somlevel.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/physics/physics3d.h"
#include "platform/AchievementController.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kProbeTag = "cantras";
constexpr const char* kCameraRig = "CamController";
constexpr const char* kShakeObject = "shake_att";
constexpr const char* kSwayState = "camera_boat";
constexpr const char* kStillState = "New State";
constexpr float kEarthquakeRunOut = 0.5f;  // seconds the shake still runs once an earthquake ends

using Hook = void (AchievementController::*)();
// The zone achievements by conquista; entry 0 is none.
constexpr Hook kZoneHooks[] = {
    nullptr,
    &AchievementController::Tipo_peixe_fora_dagua,
    &AchievementController::Sala_dos_Sabios,
    &AchievementController::Dungeon_Explorer,
    &AchievementController::Cuide_do_mundo,
    &AchievementController::Kasdo,
    &AchievementController::Revolucao_industrial,
    &AchievementController::Lerigou,
    &AchievementController::Highway_to_hell,
    &AchievementController::as_vezes_no_silencio,
};
// Derived from the table, so an entry added at its end widens the accepted range by itself; the
// ten entries here let 1 to 9 through.
constexpr int kZoneHookCount = static_cast<int>(sizeof(kZoneHooks) / sizeof(kZoneHooks[0]));
}  // namespace

ENG_REFLECT(somlevel) {
  r.field("conquista", &somlevel::conquista);
  r.field("turnoDaMusica", &somlevel::turnoDaMusica);
  r.field("stageArray", &somlevel::stageArray);
  r.field("mostrarNome", &somlevel::mostrarNome);
  r.field("time", &somlevel::time);
  r.field("tocaInstantaneo", &somlevel::tocaInstantaneo);
  r.field("balancar", &somlevel::balancar);
  r.field("terremoto", &somlevel::terremoto);
  r.method("aplicaZona", &somlevel::aplicaZona);
}

void somlevel::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  eng::GameObject* rig = eng::rt().find(kCameraRig);
  canAnimation = rig ? rig->getComponent<eng::Animator>() : nullptr;
  eng::GameObject* att = eng::rt().find(kShakeObject);
  CameraShake = att ? att->getComponent<::CameraShake>() : nullptr;
}

void somlevel::onTriggerEnter(eng::Collider3D& other) {
  if (other.gameObject().compareTag(kProbeTag)) aplicaZona();
}

void somlevel::aplicaZona() {
  balanca();
  trocaMusica();
  aplicaTerremoto();
  conquistaZona();
}

void somlevel::balanca() {
  if (!canAnimation) {
    eng::warnOnce(eng::str("somlevel-rig:", gameObject().serial()),
                  eng::str("somlevel on '", gameObject().name, "': no animator on \"", kCameraRig, "\" to sway"));
    return;
  }
  if (balancar) {
    // The animator may have been switched off in the meantime, as tremenavio does with the one it
    // is given, so it is enabled before the sway starts.
    canAnimation->setEnabled(true);
    canAnimation->play(kSwayState);
  } else {
    canAnimation->play(kStillState);
  }
}

void somlevel::trocaMusica() {
  ::AudioController* audio = AudioController.get();
  if (!audio) {
    eng::warnOnce(eng::str("somlevel-audio:", gameObject().serial()),
                  eng::str("somlevel on '", gameObject().name, "': no audio controller; the music stays"));
    return;
  }
  // When the track is already current, nothing below runs, so this zone's banner, stage index and
  // fade time are not handed over either.
  if (audio->turnodaMusica == turnoDaMusica) return;
  eng::logDebug("mudou de musica");
  audio->mostrarNome = mostrarNome;
  audio->time = time;
  audio->turnoDaMusicaTemp = turnoDaMusica;
  audio->stageArray = stageArray;
  // Stops every routine on the audio controller, so that an earlier track change cannot run on
  // beside the new one.
  audio->stopAllRoutines();
  audio->startRoutine("trocamusica");
  if (tocaInstantaneo) {
    // The routine started just above is stopped again, which leaves the change to the direct
    // trackSwitch call.
    audio->stopAllRoutines();
    audio->trackSwitch(turnoDaMusica);
  }
}

void somlevel::aplicaTerremoto() {
  ::_GameController* gc = _GameController.get();
  if (gc) gc->terremoto = terremoto;
  // Only a zone without an earthquake goes on to shorten the shake: a value of 3 drops to 0.5,
  // while 0.2 stays 0.2.
  if (terremoto) return;
  // The shake of an earthquake runs out; a shorter shake already under way is left as it is.
  if (CameraShake && CameraShake->ShakeElapsedTime > kEarthquakeRunOut)
    CameraShake->ShakeElapsedTime = kEarthquakeRunOut;
}

void somlevel::conquistaZona() {
  // Keeps the index inside the table and off its null entry: -1, 0 and 10 return here, and 9 is
  // the last value that passes.
  if (conquista < 1 || conquista >= kZoneHookCount) return;
  AchievementController::call(kZoneHooks[conquista]);
}
