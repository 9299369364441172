/*
 * Runs the worm boss from its phases to its removal. lifecheck picks a combat routine by life, and
 * that routine plays a fixed script of clips, turns and caterpillar waves before it calls
 * lifecheck again. Hits come in beside the script through onTriggerEnter2D and takeHit and do not
 * interrupt it; they lower vida and set piscaTime, which shuts out further hits until pisca has
 * used it up. The blow that empties vida calls defeat, which stops all routines and hands over to
 * desaparece1, the timed ending that gives the game back and destroys the worm.
 */
#include "enemies/minhocao/minhocao.h"

#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kHitPlace = "fxhit2";
constexpr const char* kShakeObject = "shake_att";
constexpr const char* kArenaWalls = "colisorminhocasala";
constexpr const char* kCreatedWalls = "colisor_minhocaSala(Clone)";
constexpr int kPlayerAttackLayer = 9;

// The phase thresholds of lifecheck.
constexpr float kPhase1Above = 120;
// lifecheck compares strictly, so a life of exactly 120 runs combat2 and exactly 60 runs combat3.
constexpr float kPhase2Above = 60;

constexpr float kFacing = 1.37f;  // the worm's scale; its sign is the side it faces
constexpr float kRight = 1;
constexpr float kLeft = -1;

constexpr int kSpawnPoints = 2;          // pox is 0 or 1
constexpr double kSpawnInterval = 0.5;   // seconds between caterpillars of a wave

// A hit.
constexpr float kPopupLife = 0.6f;
constexpr float kHitEffectLife = 2.0f;
constexpr int kHitSound = 11;         // SoundFX entry
// Used up at 0.05 per flash of 0.15 s, so 0.1 gives two flashes and shuts out hits for 0.3 s.
constexpr float kInvulnerable = 0.1f;  // piscaTime after a hit
constexpr double kFlashOn = 0.1;
constexpr double kFlashOff = 0.05;
constexpr float kFlashStep = 0.05f;   // piscaTime used up per flash
constexpr float kHitShake = 0.05f;

// The defeat.
constexpr float kDeathShake = 6.0f;
constexpr double kDeathShakePause = 0.04;  // the camera shake's own switch-off
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200.0f;
constexpr float kRumbleTime = 6.0f;
constexpr float kDissolveStep = 0.05f;
constexpr double kDissolveWait = 0.1;
constexpr int kJingle = 0;        // SoundFX entry played on the music source
constexpr int kJingleTrack = 4;   // turnodaMusica while it plays
constexpr int kFreeTrack = 10;    // the music once the arena opens
constexpr size_t kVictoryAudios = 5;
}  // namespace

// Static, so all worms share one list; begin adds a name for each routine it starts, and the reset
// below empties it.
std::vector<std::string> minhocao::rotinas;
static const eng::StaticReset resetRotinas([] { minhocao::rotinas.clear(); });

ENG_REFLECT(minhocao) {
  using M = minhocao;
  r.field("id", &M::id);
  r.field("chefe", &M::chefe);
  r.field("vida", &M::vida);
  r.field("danotomado", &M::danotomado);
  r.field("fxhit", &M::fxhit);
  r.field("hitposition", &M::hitposition);
  r.field("danoTxt", &M::danoTxt);
  r.field("colorFlashEffects", &M::colorFlashEffects);
  r.field("piscaTime", &M::piscaTime);
  r.field("MinhocaAnimation", &M::MinhocaAnimation);
  r.field("aninEspinhos", &M::aninEspinhos);
  r.field("explosoes", &M::explosoes);
  r.field("explosoesNoLoop", &M::explosoesNoLoop);
  r.field("dissolveEffects", &M::dissolveEffects);
  r.field("miscs", &M::miscs);
  r.field("brilho", &M::brilho);
  r.field("audios", &M::audios);
  r.field("audio", &M::audio);
  r.field("lagastas", &M::lagastas);
  r.field("largastasPositions", &M::largastasPositions);
  r.field("lagartasQuantidade", &M::lagartasQuantidade);
  r.field("pox", &M::pox);
  r.method("lifecheck", &M::lifecheck);
  r.method("combat1", &M::combat1);
  r.method("combat2", &M::combat2);
  r.method("combat3", &M::combat3);
  r.method("largatinhas", &M::largatinhas);
  r.method("pisca", &M::pisca);
  r.method("shake", &M::shake);
  r.method("shakedeath", &M::shakedeath);
  r.method("desaparece", &M::desaparece);
  r.method("desaparece1", &M::desaparece1);
}

minhocao::minhocao() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

void minhocao::start() {
  // A scene object of this name takes the place of a hitposition set through the field; without it
  // the field stays as it was.
  if (eng::GameObject* at = eng::rt().find(kHitPlace)) hitposition = &at->transform();
  eng::GameObject* shakeObject = eng::rt().find(kShakeObject);
  CameraShake = shakeObject ? shakeObject->getComponent<::CameraShake>() : nullptr;
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!_GameController) warn("gc", "no game controller: the worm takes no hit");
  if (largastasPositions.size() < kSpawnPoints)
    warn("points", eng::str("largastasPositions holds ", largastasPositions.size(),
                            " of 2 spawn points: caterpillars for a missing point are left out"));
  if (audios.size() < kVictoryAudios)
    warn("audios", eng::str("audios holds ", audios.size(), " of 5 sound objects: the missing ones are left out"));
}

// ---------------------------------------------------------------- the phases

void minhocao::lifecheck() {
  // Called again at the end of each combat routine, so a threshold crossed midway takes effect
  // only then: with life falling to 120 early in combat1, combat2 can be almost 25 s away.
  if (vida > kPhase1Above) {
    eng::logDebug("vida > 60 chamando combat1");
    begin("combat1");
  } else if (vida > kPhase2Above) {
    eng::logDebug("vida > 40 chamando combat2");
    begin("combat2");
  } else if (vida > 0) {
    eng::logDebug("vida > 0 chamando combat3");
    begin("combat3");
  }
}

void minhocao::begin(const char* routine) {
  rotinas.emplace_back(routine);
  startRoutine(routine);
}

eng::Routine minhocao::combat1() {
  co_await eng::wait(5);
  eng::logDebug("combat1 1");
  face(kRight);
  playBody("minhoca2");
  co_await eng::wait(5);
  eng::logDebug("combat1 2");
  playBody("minhoca3");
  co_await eng::wait(5);
  eng::logDebug("combat1 3");
  face(kLeft);
  playBody("minhoca2");
  co_await eng::wait(5);
  eng::logDebug("combat1 4");
  playBody("minhoca1");
  co_await eng::wait(5);
  lifecheck();
}

eng::Routine minhocao::combat2() {
  co_await eng::wait(5);
  eng::logDebug("combat2 1");
  wave(1, 7);
  playBody("minhoca1");
  co_await eng::wait(5);
  eng::logDebug("combat2 2");
  face(kLeft);
  playBody("minhoca2");
  co_await eng::wait(5);
  eng::logDebug("combat2 3");
  // This wave starts 10 s after the first. Seven caterpillars need 3.5 s, so the first wave has
  // run out before lagartasQuantidade is set anew.
  wave(1, 7);
  co_await eng::wait(3);
  eng::logDebug("combat2 3");
  playBody("minhoca1");
  co_await eng::wait(5);
  lifecheck();
}

eng::Routine minhocao::combat3() {
  co_await eng::wait(5);
  eng::logDebug("combat3 1");
  wave(1, 9);
  co_await eng::wait(5);
  eng::logDebug("combat3 2");
  face(kRight);
  playBody("minhoca4");
  co_await eng::wait(10);
  eng::logDebug("combat3 3");
  playBody("minhoca3");
  co_await eng::wait(5);
  eng::logDebug("combat3 4");
  wave(1, 9);
  co_await eng::wait(7);
  eng::logDebug("combat3 5");
  face(kLeft);
  playBody("minhoca1");
  // minhoca1 gets only 0.1 s before minhoca3 takes the body over.
  co_await eng::wait(0.1);
  playBody("minhoca3");
  co_await eng::wait(5);
  eng::logDebug("combat3 6");
  playBody("minhoca2");
  co_await eng::wait(5);
  lifecheck();
}

void minhocao::face(float side) {
  eng::GameObject* root = gameObject().root();
  if (!root) root = &gameObject();
  // Turns the whole worm by scaling its root, and replaces any scale the root had: left gives
  // (-1.37, 1.37, 1.37).
  root->transform().setLocalScale({side * kFacing, kFacing, kFacing});
}

void minhocao::playBody(const char* state) {
  if (MinhocaAnimation) MinhocaAnimation->play(state);
  else warn("body", "no MinhocaAnimation: the body clips do not play");
}

// ---------------------------------------------------------------- caterpillars

void minhocao::wave(int least, int most) {
  // randomRange leaves out its upper bound, so the added 1 makes most reachable: wave(1, 7) brings
  // 1 to 7. The count is a field that largatinhas runs down, so waves must not overlap.
  lagartasQuantidade = randomRange(least, most + 1);
  startRoutine("largatinhas");
}

eng::Routine minhocao::largatinhas() {
  for (;;) {
    // Drawn before the count is tested, so a wave of 3 draws four times, the last draw spawning
    // nothing. The caterpillars come at 0, 0.5 and 1.0 s, and the routine ends at 1.5 s.
    pox = randomRange(0, kSpawnPoints);
    eng::logDebug("pox = ", pox);
    if (lagartasQuantidade <= 0) co_return;
    spawnCaterpillar();
    co_await eng::wait(kSpawnInterval);
    --lagartasQuantidade;
  }
}

void minhocao::spawnCaterpillar() {
  // A missing point costs the wave one caterpillar: the caller still counts it down.
  if (pox < 0 || static_cast<size_t>(pox) >= largastasPositions.size()) return;  // said at start
  if (!lagastas) return warn("lagastas", "no caterpillar template (lagastas): the waves bring none");
  const eng::Quat rotation = PlayerController ? PlayerController->transform().localRotation() : eng::Quat{};
  eng::GameObject* c = eng::instantiate(lagastas, largastasPositions[static_cast<size_t>(pox)], rotation);
  if (!c) return;
  // Registered twice: with the game controller's temporary objects, and in lagartas so that defeat
  // can remove those still alive.
  if (_GameController) _GameController->ObjetosTemporarios.emplace_back(c);
  lagartas.emplace_back(c);
}

// ---------------------------------------------------------------- hits

void minhocao::onTriggerEnter2D(eng::Collider2D& other) {
  if (other.gameObject().layer() != kPlayerAttackLayer) return;
  // A hit during the flash is dropped, not stored for later; with no life left, further contacts
  // cannot start the defeat again.
  if (piscaTime > 0 || vida <= 0) return;
  if (!_GameController) return;  // said at start
  takeHit(other);
}

void minhocao::takeHit(eng::Collider2D& other) {
  ::_GameController& gc = *_GameController;
  int damage = randomRange(gc.danoMinimoStatus, gc.danoMaximoStatus);
  const ::classeSkill* record = other.gameObject().getComponent<::classeSkill>();
  // INT counts only when the hitter's record has its skill flag set; carrying the component is not
  // enough. A roll of 6 with INT 5 gives 11, taking life from 125 to 114.
  if (record && record->skill) damage += gc.INT;
  danotomado = damage;
  vida -= static_cast<float>(danotomado);

  const eng::Quat playerTurn = PlayerController ? PlayerController->transform().localRotation() : eng::Quat{};
  if (hitposition) {
    enemyFx::popup(danoTxt, hitposition->position(), playerTurn, kPopupLife, std::to_string(danotomado), gameObject(),
                   "danoTxt");
  } else {
    warn("fxhit2", "no scene object \"fxhit2\": hits show no popup and no effect");
  }

  // Set before pisca starts, because its loop ends at once when it finds 0.
  piscaTime = kInvulnerable;
  startRoutine("pisca");
  startRoutine("shake");

  if (hitposition)
    enemyFx::spawn(fxhit, hitposition->position(), other.transform().localRotation(), kHitEffectLife, gameObject(),
                   "fxhit");
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(kHitSound));

  // Comes last, because defeat stops all routines and removes parts of the worm; the popup, effect
  // and sound of the final blow are already under way by then.
  if (vida <= 0) defeat();
}

eng::Routine minhocao::pisca() {
  while (piscaTime > 0) {
    setFlash(true);
    co_await eng::wait(kFlashOn);
    setFlash(false);
    co_await eng::wait(kFlashOff);
    piscaTime -= kFlashStep;
  }
}

eng::Routine minhocao::shake() {
  if (CameraShake) CameraShake->hitShake(kHitShake);
  else warn("shake", "no camera shake on \"shake_att\": hits do not shake the camera");
  co_return;
}

void minhocao::setFlash(bool on) {
  if (colorFlashEffects.empty()) return warn("flash", "no colour-flash effects: hits do not flash");
  for (auto& f : colorFlashEffects)
    if (f) f->setEnabled(on);
}

// ---------------------------------------------------------------- the defeat

void minhocao::defeat() {
  AchievementController::call(&AchievementController::O_Guardiao);
  ::_GameController& gc = *_GameController;
  if (gc.quests.empty()) {
    warn("quests", "the game controller's quests hold no flag 0: it is added");
    gc.quests.resize(1, false);
  }
  gc.quests[0] = true;
  gc.persist.push_back(id);
  // Ends the combat script, a running wave and the flash. It has to come before shakedeath and
  // desaparece1 are started, or it would stop them too.
  stopAllRoutines();

  // Held until desaparece1 gives GAMEPLAY back 17.8 s later.
  gc.CurrentState = GameState::CUTSCENE;
  if (brilho) brilho->setActive(true);
  startRoutine("shakedeath");
  if (MinhocaAnimation) MinhocaAnimation->setEnabled(false);
  begin("desaparece1");
  // Only switched on here; its amount starts to rise 5 s later, in desaparece.
  if (!dissolveEffects.empty() && dissolveEffects[0]) dissolveEffects[0]->setEnabled(true);
  setSpikes(false);
  for (auto& e : explosoes)
    if (e) e->setActive(true);
  for (auto& m : miscs)
    if (m) eng::destroy(m.get());
  // The victory holds the game in a scene the player cannot act in: caterpillars left
  // alive would go on biting a player who cannot answer, to death. They go with the worm.
  for (auto& c : lagartas)
    if (c) eng::destroy(c.get());
  lagartas.clear();
}

void minhocao::setSpikes(bool on) {
  for (auto& a : aninEspinhos)
    if (a) a->setEnabled(on);
}

eng::Routine minhocao::shakedeath() {
  if (CameraShake) CameraShake->hitShake(kDeathShake);
  else warn("shake", "no camera shake on \"shake_att\": hits do not shake the camera");
  co_await eng::wait(kDeathShakePause);
  if (_GameController)
    _GameController->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency,
                                    kRumbleTime);
}

eng::Routine minhocao::desaparece() {
  if (dissolveEffects.empty() || !dissolveEffects[0]) {
    warn("dissolve", "no dissolve effect: the worm does not dissolve");
    co_return;
  }
  // The first effect is the clock for all: the others rise with it but are not tested. From 0, at
  // 0.05 per 0.1 s, the dissolve takes about 2 s. The pointer is tested again on each turn, as the
  // effect can go during the wait.
  while (dissolveEffects[0] && dissolveEffects[0]->dissolveAmount < 1.0f) {
    for (auto& d : dissolveEffects) {
      if (!d) continue;
      d->setEnabled(true);
      d->dissolveAmount = d->dissolveAmount + kDissolveStep;
    }
    co_await eng::wait(kDissolveWait);
  }
}

// The ending runs on one timeline: dissolve at 5 s, burst at 6.4, the explosions begun in defeat
// off at 6.8, jingle at 10.8, the player's pose at 12.8, free play at 17.8.
eng::Routine minhocao::desaparece1() {
  showAudio(0, true);
  for (size_t i : {2u, 3u, 4u}) showAudio(i, false);
  if (AudioController) AudioController->gameObject().sendMessage("audiofade", eng::SendMode::Required);
  co_await eng::wait(5);

  startRoutine("desaparece");
  co_await eng::wait(1.4);

  showAudio(1, true);
  for (auto& e : explosoesNoLoop)
    if (e) e->setActive(true);
  co_await eng::wait(0.4);

  showAudio(0, false);
  for (auto& e : explosoes)
    if (e) e->setActive(false);
  co_await eng::wait(4);

  if (AudioController) {
    AudioController->turnodaMusica = kJingleTrack;
    playMusicClip(AudioController->soundFX(kJingle));
  }
  co_await eng::wait(2);

  eng::Animator* playerAnim = PlayerController ? PlayerController->playeranimation.get() : nullptr;
  if (playerAnim) playerAnim->play("vitory");
  co_await eng::wait(5);

  if (playerAnim) playerAnim->play("idle");
  if (_GameController) _GameController->CurrentState = GameState::GAMEPLAY;
  if (AudioController) AudioController->trackSwitch(kFreeTrack);
  // The walls are looked up under two names, the second with the "(Clone)" suffix; a name that is
  // not found is passed over.
  if (eng::GameObject* walls = eng::rt().find(kArenaWalls)) eng::destroy(walls);
  if (eng::GameObject* walls = eng::rt().find(kCreatedWalls)) eng::destroy(walls);
  if (chefe) {
    // The removal is the last act, since it can take this component and its routine with it.
    eng::destroy(chefe.get());
  } else {
    warn("chefe", "no chefe: the worm's whole object is removed instead");
    eng::destroy(gameObject().root() ? gameObject().root() : &gameObject());
  }
}

void minhocao::showAudio(size_t index, bool on) {
  if (index < audios.size() && audios[index]) audios[index]->setActive(on);
}

void minhocao::playMusicClip(const std::string& clip) {
  eng::audio::AudioSource* music = AudioController ? AudioController->sMusic.get() : nullptr;
  if (!music) return;
  music->setClip(clip);
  // Set anew so that the jingle does not depend on the level the source was left at.
  music->setVolume(::AudioController::volumeMaximoMusica);
  music->play();
}

void minhocao::warn(const char* key, const std::string& what) const {
  // The key is made of the topic and the object's name, so shake and shakedeath share one message,
  // as do worms of the same name.
  eng::warnOnce(eng::str("minhocao:", key, ":", gameObject().name), eng::str("minhocao on '", gameObject().name, "': ", what));
}
