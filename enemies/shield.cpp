/*
 * Answers a blow with independent reactions, each skipped when its part is missing, so a shield
 * without sound still pushes the player back. The two controllers are looked up once at start and
 * only read afterwards.
 */
#include "enemies/shield.h"

#include "core/AudioController.h"
#include "player/PlayerController.h"

namespace {
constexpr int kPlayerAttackLayer = 9;
constexpr const char* kPlayerName = "player";
constexpr int kBlockSound = 8;  // SoundFX entry
}  // namespace

ENG_REFLECT(shield) { r.field("hiteffect", &shield::hiteffect); }

void shield::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

void shield::onTriggerEnter2D(eng::Collider2D& other) {
  const eng::GameObject& o = other.gameObject();
  if (o.layer() != kPlayerAttackLayer || !o.parent() || o.parent()->name != kPlayerName) return;
  if (PlayerController && PlayerController->playeranimation) PlayerController->playeranimation->setTrigger("empurrado");
  if (AudioController && AudioController->sFX) {
    const std::string clip = AudioController->soundFX(kBlockSound);
    if (!clip.empty()) {
      AudioController->sFX->setClip(clip);
      AudioController->sFX->play();
    }
  }
  if (hiteffect) {
    // Off and on again, so that an effect still active from the last blow is enabled anew.
    hiteffect->setActive(false);
    hiteffect->setActive(true);
  }
}
