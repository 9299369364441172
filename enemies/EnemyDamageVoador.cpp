/*
 * Turns contacts with the player's attack colliders into damage on the flier. onTriggerEnter2D
 * filters the contact, then runs one blow in a fixed order: message to the hitter, sound, hit
 * trigger, immunity flash, damageEffect and lifecheck. damageEffect lowers life and derives
 * percVida from it, and lifecheck reads both to decide on death. The imune flag links the contact
 * handler, which sets it, to the imunestatus routine, which clears it. start has to run before the
 * first blow, because it fills life and finds the controller and the player.
 */
#include "enemies/EnemyDamageVoador.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "enemies/patrulha.h"
#include "engine/platform/random.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kKnock = "knock";
constexpr const char* kTakenTags[] = {"playerSoco", "playerHitespada", "playerHitsoco", kKnock};
constexpr float kEffectLife = 1.04f;
constexpr float kPopupLife = 1.0f;
// The immune flash: four short steps, then a rest.
constexpr double kFlashStep = 0.04;
constexpr double kFlashRest = 0.5;
}  // namespace

ENG_REFLECT(EnemyDamageVoador) {
  using V = EnemyDamageVoador;
  r.field("patrulha", &V::patrulha);
  r.field("life", &V::life);
  r.field("MaximumLife", &V::MaximumLife);
  r.field("percVida", &V::percVida);
  r.field("AnimationHit", &V::AnimationHit);
  r.field("AnimationDeath", &V::AnimationDeath);
  r.field("TempoParaDestruir", &V::TempoParaDestruir);
  r.field("destroiQuandoMorre", &V::destroiQuandoMorre);
  r.field("knockDeath", &V::knockDeath);
  r.field("XP", &V::XP);
  r.field("imune", &V::imune);
  r.field("inunerable", &V::inunerable);
  r.field("danotomado", &V::danotomado);
  r.field("danocalculado", &V::danocalculado);
  r.field("enemyColor", &V::enemyColor);
  r.field("armatureComponent", &V::armatureComponent);
  r.field("xpPrefab", &V::xpPrefab);
  r.field("effectDamage", &V::effectDamage);
  r.field("danoTxt", &V::danoTxt);
  r.field("somobj", &V::somobj);
  r.field("FxDeath", &V::FxDeath);
  r.field("FxHitEspada", &V::FxHitEspada);
  r.method("invulOn", &V::invulOn);
  r.method("invulOff", &V::invulOff);
  r.method("destroiArmature", &V::destroiArmature);
  r.method("animacaoArmature", &V::animacaoArmature);
  r.method("FxEspada", &V::FxEspada);
  // Registered under the same name that onTriggerEnter2D passes to startRoutine, so the two
  // strings have to change together.
  r.method("imunestatus", &V::imunestatus);
}

EnemyDamageVoador::EnemyDamageVoador() : randomRange([](int lo, int hi) { return eng::Random::range(lo, hi); }) {}

// Overwrites any life set in scene data with MaximumLife. sRender is fetched before tint(0), which
// draws through it.
void EnemyDamageVoador::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  enyanimator = gameObject().getComponent<eng::Animator>();
  sRender = gameObject().getComponent<eng::render::SpriteRenderer>();
  tint(0);
  life = MaximumLife;
}

// In any game state.
void EnemyDamageVoador::onTriggerEnter2D(eng::Collider2D& other) {
  if (!enabled()) return;  // switched off: no blow lands
  eng::logDebug("levei dano");
  const std::string& tag = other.gameObject().tag;
  if (std::none_of(std::begin(kTakenTags), std::end(kTakenTags), [&](const char* t) { return tag == t; })) return;
  // The life test also covers the delay between death and removal: the object still exists then,
  // and a further contact would pay the reward a second time.
  if (imune || inunerable || life <= 0) return;
  if (!_GameController || !PlayerController) {
    warnMissing(eng::str(_GameController ? "the player" : "the game controller", " (a blow is not taken)"));
    return;
  }
  // Life is only zeroed here; the rest of the blow still runs. With a roll of 12, damageEffect
  // takes life to -12 and lifecheck then handles the death.
  if (tag == kKnock && knockDeath) life = 0;
  if (eng::GameObject* root = other.gameObject().root()) root->sendMessage("mensagemDoInimigo");
  eng::logDebug(other.gameObject().name);
  FxEspada();
  PlayerController->comboAtivo = true;
  if (enyanimator) enyanimator->setTrigger(AnimationHit);
  // Set before the routine starts, since imunestatus is what clears it again.
  imune = true;
  startRoutine("imunestatus");
  // damageEffect comes first because lifecheck judges the life and percVida it leaves behind.
  damageEffect();
  lifecheck();
}

void EnemyDamageVoador::damageEffect() {
  const eng::Vec3 at = transform().position();
  const eng::Quat rotation = transform().localRotation();
  enemyFx::spawn(effectDamage, at, rotation, kEffectLife, gameObject(), "effectDamage");
  ::_GameController* gc = _GameController.get();
  // Leaves life and percVida untouched when there is no controller to give the damage range. The
  // contact handler has already checked this, so it matters for direct calls.
  if (!gc) return warnMissing("the game controller");
  // With limits 10 and 15 the roll gives 10 to 14; a roll of 12 on a life of 20 leaves 8.
  const int roll = randomRange(gc->danoMinimoStatus, gc->danoMaximoStatus);
  danotomado = roll;
  danocalculado = static_cast<float>(roll);
  life -= danocalculado;
  percVida = enemyFx::lifeShare(life, MaximumLife, gameObject());
  enemyFx::popup(danoTxt, at, rotation, kPopupLife, enemyFx::wholeNumber(danocalculado), gameObject(), "danoTxt");
}

void EnemyDamageVoador::lifecheck() {
  // Life may end below zero, so the share is clamped before anything else reads it.
  if (percVida < 0) percVida = 0;
  if (life > 0) return;
  if (patrulha) patrulha->Velocidade = 0;
  for (auto& o : destroiQuandoMorre)
    if (o) eng::destroy(o.get());
  enemyFx::popup(xpPrefab, transform().position(), transform().localRotation(), kPopupLife, eng::str(XP, " exp"),
                 gameObject(), "xpPrefab");
  // The experience is added before levelUP runs, so that the call works with the new total.
  if (::_GameController* gc = _GameController.get()) {
    gc->XpMin += static_cast<float>(XP);
    gc->levelUP();
  }
  enemyFx::soundObject(somobj, transform().position(), FxDeath, gameObject());
  if (enyanimator) enyanimator->play(AnimationDeath);
  // Removal is delayed by TempoParaDestruir, which gives the death state time to show and lets the
  // "dropa" message below reach an object that still exists.
  eng::destroy(&gameObject(), TempoParaDestruir);
  gameObject().sendMessage("dropa");
}

// Immunity ends after two steps, 0.08 s after the start, while the tint goes on alternating for
// two more steps. The routine finishes on the normal tint and then rests 0.5 s.
eng::Routine EnemyDamageVoador::imunestatus() {
  tint(0);
  co_await eng::wait(kFlashStep);
  tint(1);
  co_await eng::wait(kFlashStep);
  imune = false;
  tint(0);
  co_await eng::wait(kFlashStep);
  tint(1);
  co_await eng::wait(kFlashStep);
  tint(0);
  co_await eng::wait(kFlashRest);
}

void EnemyDamageVoador::destroiArmature() {
  if (armatureComponent) eng::destroy(&armatureComponent->gameObject());
}

void EnemyDamageVoador::animacaoArmature() {
  if (!armatureComponent || !enyanimator) return warnMissing("armature or animator (the armature clip is not played)");
  m_CurrentClipInfo = enyanimator->currentClipName();
  armatureComponent->play(m_CurrentClipInfo, 1);
}

void EnemyDamageVoador::FxEspada() { enemyFx::soundObject(somobj, transform().position(), FxHitEspada, gameObject()); }

void EnemyDamageVoador::tint(int index) { enemyFx::tint(sRender, enemyColor, index, gameObject()); }

// The key joins the object's serial and the text, so each flier warns once for each thing it
// lacks.
void EnemyDamageVoador::warnMissing(const std::string& what) const {
  eng::warnOnce(eng::str("EnemyDamageVoador:", gameObject().serial(), ":", what),
                eng::str("EnemyDamageVoador on '", gameObject().name, "': missing ", what));
}
