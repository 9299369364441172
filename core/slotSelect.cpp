/*
 * Runs one skill slot of the pause menu through three entries: selection rewrites the description
 * and legends shared with the other slots, a click stores the skill's name in the controller, and
 * the frame update compares that name with its own. No slot keeps an equipped flag, so the marker
 * follows the controller's skillEquipado whoever changes it.
 */
#include "core/slotSelect.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "player/skills.h"

namespace {
constexpr float kOwnedAlpha = 200.0f;  // the image's alpha above this: owned
constexpr int kSlotSound = 10;         // SoundFX
}  // namespace

ENG_REFLECT(slotSelect) {
  r.field("dedo", &slotSelect::dedo);
  r.field("id", &slotSelect::id);
  r.field("texto", &slotSelect::texto);
  r.field("skillNome", &slotSelect::skillNome);
  r.field("iconEquipado", &slotSelect::iconEquipado);
  r.field("legTemp", &slotSelect::legTemp);
  r.field("leg", &slotSelect::leg);
  r.method("equipskill", &slotSelect::equipskill);
}

void slotSelect::start() {
  // The members bear the names of their classes, so the leading :: is needed to reach the type.
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  skills = eng::rt().findObjectOfType<::skills>(true);
}

::_GameController* slotSelect::controller() {
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!_GameController) eng::warnOnce("slotSelect.gc", "slotSelect: no game controller");
  return _GameController.get();
}

bool slotSelect::owned() const {
  const auto* image = gameObject().getComponent<eng::ui::Image>();
  return image && image->color.a > kOwnedAlpha;
}

void slotSelect::update() {
  // An empty skillNome must stop here: it would equal an empty skillEquipado and draw the marker
  // to a slot without a skill.
  if (skillNome.empty() || !iconEquipado || !_GameController) return;
  if (_GameController->skillEquipado == skillNome) iconEquipado->setPosition(transform().position());
}

void slotSelect::beep() {
  if (!AudioController && _GameController) AudioController = _GameController->AudioController;
  if (!AudioController) return;
  if (AudioController->SoundFX.size() <= static_cast<size_t>(kSlotSound)) {
    eng::warnOnce("slotSelect.SoundFX", "slotSelect: the audio controller has no SoundFX[10]; the slot is silent");
    return;
  }
  ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->soundFX(kSlotSound));
}

void slotSelect::onSelect() {
  if (dedo) dedo->setPosition(transform().position());
  eng::logDebug(gameObject().name, " was selected");
  ::_GameController* gc = controller();
  const bool mine = owned();
  if (texto) {
    if (!gc) texto->text.clear();
    else if (id >= 0 && static_cast<size_t>(id) < gc->dialogos.size()) texto->text = gc->dialogos[static_cast<size_t>(id)];
    else {
      eng::warnOnce("slotSelect.dialogos", eng::str("slotSelect: no dialogos text ", id, " for '", gameObject().name, "'"));
      texto->text.clear();
    }
  }
  // The listed legends go off before this slot's own goes on; leg may be in legTemp too, and the
  // reverse order would hide it.
  for (const auto& legend : legTemp)
    if (legend) legend->setActive(false);
  if (leg) leg->setActive(true);
  beep();
  // An unowned slot takes back the text and legend set above, but it has still moved the pointer
  // and played the sound.
  if (!mine) {
    if (texto) texto->text.clear();
    if (leg) leg->setActive(false);
  }
}

void slotSelect::equipskill() {
  ::_GameController* gc = controller();
  if (gc && owned() && !skillNome.empty()) {
    gc->skillEquipado = skillNome;
    if (!skills) skills = eng::rt().findObjectOfType<::skills>(true);
    if (skills) skills->checkskill();
    else eng::warnOnce("slotSelect.skills", "slotSelect: no skill trigger (skills) in the scene; the HUD icon stays as it is");
  }
  // The sound also answers a click that equipped nothing.
  beep();
}
