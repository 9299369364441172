// The armour-unlock scenes: one sequence over the table of the eight pieces. The
// opening dialogue's end call starts the piece's first routine, which claims the piece,
// plays the learning pose and shows the first dialogue; its end call starts the second
// routine (the second dialogue), whose end call clears the scene away. The game stays in
// CUTSCENE from the first step to the last close: each routine holds the game again in
// the step that the previous dialogue's close handed it back.
#include <array>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "platform/AchievementController.h"
#include "player/reSkin.h"
#include "story/cutscene.h"

namespace {

constexpr float kLearnPose = 4.0f;   // the jingle and pose to the idle
constexpr float kIdleToLine = 1.0f;  // the idle to the first dialogue
constexpr float kSecondLine = 0.1f;  // the second routine's wait
constexpr float kBoxOpeningDelay = 0.7f;
constexpr int kIdleTrack = 9;
constexpr int kLearnSound = 1;       // SoundFX
constexpr float kItemRemoval = 200.0f;  // seconds until the armour item goes
constexpr int kJewelBonus = 4;

struct Piece {
  const char* name;
  bool _GameController::*flag;
  const char* sheet;  // none: the piece does not show on the body
  int learnTrack;
  int firstFrom, firstTo;
  const char* second;
  int secondFrom, secondTo;
  void (AchievementController::*hook)();
  bool hookWithFirst;  // the jewels; the others call it with the second dialogue
  const char* end;
};

const std::array<Piece, 8> kPieces{{
    {"boots", &_GameController::botas, "char_b", 7, 38, 39, "armadurabota2", 40, 41,
     &AchievementController::Rei_de_Varnholt_City, false, "endarmor"},
    {"helmet", &_GameController::capacete, "char_full", 7, 113, 113, "armaduracapacete2", 114, 115,
     &AchievementController::Detona_Yrlen, false, "endarmor2"},
    {"breastplate", &_GameController::peito, "char_c", 0, 124, 124, "armadurapeito2", 125, 126,
     &AchievementController::Tovrek_Esmaga, false, "endarmor2"},
    {"gauntlets", &_GameController::luvas, "char_d", 7, 130, 130, "armaduraluva2", 131, 132,
     &AchievementController::Liberou_as_manoplas_de_arrancada, false, "endarmor2"},
    {"cape", &_GameController::capa, nullptr, 7, 118, 118, "armaduracapa2", 119, 120,
     &AchievementController::Pulo_Duplo, false, "endarmor2"},
    {"earrings", &_GameController::brinco, nullptr, 7, 135, 135, "joiafinal", 136, 136,
     &AchievementController::Voce_achou_os_brincos, true, "endarmor2"},
    {"necklace", &_GameController::colar, nullptr, 7, 135, 135, "joiafinal", 136, 136,
     &AchievementController::Toque_de_Midas, true, "endarmor2"},
    {"ring", &_GameController::anel, nullptr, 7, 135, 135, "joiafinal", 136, 136,
     &AchievementController::Anel_precioso, true, "endarmor2"},
}};

void callHook(const Piece& p) { AchievementController::call(p.hook); }

}  // namespace

eng::Routine cutscene::armourFirst(int k) {
  const Piece& p = kPieces.at(static_cast<size_t>(k));
  ::_GameController* g = gc();
  recordPersistenceIdOf(slot(obj, 0, "obj"));
  hold();
  if (ArmorItem) {
    if (static_cast<size_t>(k) < NewArmorItem.size()) ArmorItem->sprite = NewArmorItem[static_cast<size_t>(k)];
    else eng::logError("cutscene '", gameObject().name, "': no NewArmorItem[", k, "] (", NewArmorItem.size(), " entries)");
  }
  if (ArmorCorpo) ArmorCorpo->sprite = newArmorCorpo;
  if (g) {
    g->*p.flag = true;
    if (k == 1) g->capacetecolisao();
    if (k == 4) {
      if (g->capaObj) g->capaObj->setActive(true);
      else eng::logError("cutscene '", gameObject().name, "': the game controller has no cape object (capaObj)");
    }
    if (k == 5) g->STR += kJewelBonus;
    if (k == 7) g->DROP += kJewelBonus;
  }
  play(slot(objAnimations, 0, "objAnimations"), "learn");
  if (p.sheet) {
    if (g) g->spriteNamedoPlayer = p.sheet;
    if (eng::GameObject* holder = slot(obj, 2, "obj")) {
      if (auto* skin = holder->getComponent<::reSkin>()) {
        skin->spriteName = p.sheet;
        skin->LoadSpritesheet();
      } else {
        eng::logError("cutscene '", gameObject().name, "': '", holder->name, "' has no reSkin to show the ", p.name);
      }
    }
  }
  trackSwitch(p.learnTrack);
  if (AudioController) AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(kLearnSound));
  co_await eng::wait(kLearnPose);

  trackSwitch(kIdleTrack);
  play(slot(objAnimations, 0, "objAnimations"), "idle");
  co_await eng::wait(kIdleToLine);

  // Paging reaches only the current scene; an opening that did not claim it would leave
  // the game held behind a dialogue nobody can close.
  makeCurrent();
  if (::_GameController* g2 = gc()) {
    if (g2->hudchat) g2->hudchat->setActive(true);
  }
  funcaoEndchat = p.second;
  linhaDoTexto = p.firstFrom;
  linhaLimit = p.firstTo + 1;
  timeclic += kBoxOpeningDelay;
  showLine(linhaDoTexto);
  if (p.hookWithFirst) callHook(p);
}

eng::Routine cutscene::armourSecond(int k) {
  const Piece& p = kPieces.at(static_cast<size_t>(k));
  hold();
  play(slot(objAnimations, 0, "objAnimations"), "idle");
  co_await eng::wait(kSecondLine);

  if (eng::GameObject* o = slot(obj, 1, "obj")) o->setActive(true);
  if (k != 0)
    if (eng::GameObject* o = slot(obj, 3, "obj")) o->setActive(true);
  makeCurrent();
  if (::_GameController* g = gc())
    if (g->hudchat) g->hudchat->setActive(true);
  funcaoEndchat = p.end;
  linhaDoTexto = p.secondFrom;
  linhaLimit = p.secondTo + 1;
  timeclic += kBoxOpeningDelay;
  showLine(linhaDoTexto);
  if (!p.hookWithFirst) callHook(p);
}

void cutscene::armourEnd(bool keepObj3) {
  if (!obj.empty() && obj[0]) eng::destroy(obj[0].get(), kItemRemoval);
  else eng::logError("cutscene '", gameObject().name, "': no obj[0] (the armour item) to remove");
  if (eng::GameObject* o = slot(obj, 1, "obj")) o->setActive(false);
  if (eng::GameObject* o = slot(obj, 3, "obj")) {
    if (keepObj3) o->setActive(true);
    else eng::destroy(o);
  }
  if (AudioController) {
    AudioController->turnodaMusica = trilha;
    const bool listed = trilha >= 0 && static_cast<size_t>(trilha) < AudioController->Musica.size();
    if (!listed)
      eng::logError("cutscene '", gameObject().name, "': the audio controller has no track ", trilha, " (",
                    AudioController->Musica.size(), " tracks); the music stays");
    else if (AudioController->sMusic) {
      AudioController->sMusic->setClip(AudioController->Musica[static_cast<size_t>(trilha)]);
      AudioController->sMusic->setVolume(0);
      AudioController->sMusic->play();
    }
    AudioController->startRoutine("audioaumenta");
  }
  eng::destroy(&gameObject());
}
