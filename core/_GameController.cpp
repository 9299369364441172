/*
 * Holds the play scene's central numbers, equipment ids and progress lists and keeps the HUD in
 * step with them. start wires the input, loads the texts, then begins either a continued or a new
 * game, and leaves the equipment and the shield panel to routines that finish a little later. Each
 * frame update advances the play time and its label. Input callbacks become messages, menu calls
 * or dialogue pages. Values that depend on an equipped id are looked up in scene-data tables
 * through entry(), which tolerates a bad index, and running rumbles are recorded by pad so that
 * several places can stop them.
 */
#include "core/_GameController.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/lang.h"
#include "core/saveLoad.h"
#include "engine/input/input_system.h"
#include "engine/log/drop_errors.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "story/LanguageFile.h"
#include "world/camera/CameraShake.h"
#include "world/doors/icecave.h"

namespace {

constexpr int kGoldCap = 99999;
constexpr float kLevelUpEffectSeconds = 3.0f;
constexpr float kWeaponDelaySeconds = 1.0f;
constexpr float kManaRefreshSeconds = 0.2f;
constexpr float kShieldPanelSeconds = 2.8f;
constexpr float kSaveIconSeconds = 3.0f;
constexpr float kShieldFxSeconds = 3.0f;
constexpr float kStageNameSeconds = 6.0f;
constexpr double kSecondsPerDay = 86400.0;
constexpr int kTargetFrameRate = 60;
constexpr int kPlayTimeLabel = 54;  // menu entry before the play time
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kNoGamepad = "Nenhum controle de Xbox conectado!";
constexpr const char* kCameraShakeObject = "shake_att";
constexpr float kEarthquakeSeconds = 999.0f;  // rewritten every frame while it lasts
// Every pending stop is started under this one name, so the single stopRoutine call in lateUpdate
// reaches them all.
constexpr const char* kRumbleStop = "vibracao";

// Empties the static reference for each new runtime, so that no controller of an earlier run is
// reached through it.
eng::StaticReset g_resetInstance([] { _GameController::instance.reset(); });

// An entry of a scene-data table, or the type's default (with one warning per table)
// when the index lies outside it.
template <class T>
T entry(const std::vector<T>& table, int index, const char* tableName) {
  // The sign is tested before the cast, because a negative index turned into size_t would become a
  // huge number. A bad index yields T{}: 0 for a number, an empty name for a sprite, so an unknown
  // item shows nothing rather than reading past the table.
  if (index >= 0 && static_cast<size_t>(index) < table.size()) return table[static_cast<size_t>(index)];
  eng::warnOnce(eng::str("_GameController.", tableName),
                eng::str("_GameController: index ", index, " is outside ", tableName, " (",
                         table.size(), " entries)"));
  return T{};
}

// An unset or removed object is skipped, so callers can pass scene references without testing them
// first.
void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

// The sprite shown by a holder object's sprite renderer.
void showSprite(const std::vector<eng::Ref<eng::GameObject>>& holders, size_t index, const std::string& sprite) {
  // A list that is too short, an unset holder and a holder without a sprite renderer all leave the
  // picture as it was.
  if (index >= holders.size() || !holders[index]) return;
  if (auto* r = holders[index]->getComponent<eng::render::SpriteRenderer>()) r->sprite = sprite;
}

// A sprite's own name: the frame part of "sheet/frame".
std::string_view spriteName(std::string_view sprite) {
  // For "icons/fire" this gives "fire", and a name without a slash comes back whole. The result is
  // a view into the argument, so it must not outlive that string.
  size_t slash = sprite.rfind('/');
  return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}

// Runs a handler, dropping whatever it throws: a broken menu reference ends only
// that one call.
// The first component of a registered type on an active scene object, or none. Used
// for the parts of other subsystems that this controller reaches by name.
eng::Component* findByTypeName(std::string_view typeName, bool includeInactive = false) {
  // A type that was never registered can have no component, so the walk over the objects is
  // spared.
  if (!eng::TypeRegistry::find(typeName)) return nullptr;
  for (const auto& go : eng::rt().objects()) {
    // Templates and objects on their way out are passed over even when inactive ones are asked
    // for. start does not ask for them, so a player that is inactive at that moment reads as none.
    if (go->isBeingDestroyed() || go->isTemplate() || (!includeInactive && !go->activeInHierarchy()))
      continue;
    if (eng::Component* c = go->getComponent(typeName)) return c;
  }
  return nullptr;
}

// Calls a plain method declared by a component's type; false when it has none.
bool callByName(eng::Component* c, std::string_view method) {
  if (!c) return false;
  const eng::MethodInfo* m = c->type().findMethod(method);
  // A routine has to be started on its component rather than called, so it is refused here just
  // like an unknown name. The callers in this file ignore the false they get, which makes a
  // component without the method a silent no-op.
  if (!m || m->isRoutine) return false;
  m->call(*c, nullptr);
  return true;
}

}  // namespace

eng::Ref<_GameController> _GameController::instance;

// The strings given here are the names by which scene data fills the fields and by which
// startRoutine and sendMessage reach the methods, as with "weapondelay" or "OpenMenu". Renaming
// one means changing those strings too, since the compiler does not check them.
ENG_REFLECT(_GameController) {
  using G = _GameController;
  // Brings this start ahead of others, the heart bar's included; parts that start later can then
  // rely on the texts and a continued slot being in place.
  r.startPriority(-1000);

  r.field("NaoDestroi", &G::NaoDestroi);
  r.field("mobile", &G::mobile);
  r.field("debugCutscene", &G::debugCutscene);
  r.field("cutsceneIntro", &G::cutsceneIntro);
  r.field("idioma", &G::idioma);
  r.field("mapTransissao", &G::mapTransissao);
  r.field("vibrationController", &G::vibrationController);
  r.field("Fade", &G::Fade);

  r.field("CurrentState", &G::CurrentState);
  r.field("pauseState", &G::pauseState);
  r.field("invensivel", &G::invensivel);
  r.field("finalBoss", &G::finalBoss);
  r.field("funcaoMorte", &G::funcaoMorte);
  r.field("terremoto", &G::terremoto);
  r.field("timerespaw", &G::timerespaw);
  r.field("Hpad", &G::Hpad);
  r.field("Vpad", &G::Vpad);
  r.field("paneltouch", &G::paneltouch);

  r.field("level", &G::level);
  r.field("HpMin", &G::HpMin);
  r.field("HpMax", &G::HpMax);
  r.field("Mpmin", &G::Mpmin);
  r.field("Mpmax", &G::Mpmax);
  r.field("XpMin", &G::XpMin);
  r.field("XpMax", &G::XpMax);
  r.field("gold", &G::gold);
  r.field("STR", &G::STR);
  r.field("INT", &G::INT);
  r.field("DROP", &G::DROP);
  r.field("atributoPoints", &G::atributoPoints);
  r.field("bonusStr", &G::bonusStr);
  r.field("bonusGold", &G::bonusGold);
  r.field("bonusXP", &G::bonusXP);
  r.field("bonusDROP", &G::bonusDROP);
  r.field("skillPower", &G::skillPower);
  r.field("tempodejogo", &G::tempodejogo);
  r.field("quantidadeDeAlimentos", &G::quantidadeDeAlimentos);
  r.field("passagensSecretas", &G::passagensSecretas);
  r.field("QuantidadeVelhos", &G::QuantidadeVelhos);

  r.field("id", &G::id);
  r.field("EscudoId", &G::EscudoId);
  r.field("EscudoEqupedo", &G::EscudoEqupedo);
  r.field("shieldPontoMin", &G::shieldPontoMin);
  r.field("danoMin", &G::danoMin);
  r.field("danoMax", &G::danoMax);
  r.field("EscudoPontos", &G::EscudoPontos);
  r.field("spriteDoItem", &G::spriteDoItem);
  r.field("spriteArma", &G::spriteArma);
  r.field("spriteEscudo1", &G::spriteEscudo1);
  r.field("spriteEscudo2", &G::spriteEscudo2);
  r.field("corDoCorte", &G::corDoCorte);
  r.field("espadafx1", &G::espadafx1);
  r.field("espadafx2", &G::espadafx2);
  r.field("ArmaEquipada", &G::ArmaEquipada);
  r.field("EscudoEquipado", &G::EscudoEquipado);
  r.field("swordsName", &G::swordsName);
  r.field("novoEfeitoDaArma", &G::novoEfeitoDaArma);
  r.field("novoEfeitoDaArma2", &G::novoEfeitoDaArma2);
  r.field("novoEfeitoDaArma3", &G::novoEfeitoDaArma3);
  r.field("botas", &G::botas);
  r.field("luvas", &G::luvas);
  r.field("capacete", &G::capacete);
  r.field("peito", &G::peito);
  r.field("capa", &G::capa);
  r.field("colar", &G::colar);
  r.field("anel", &G::anel);
  r.field("brinco", &G::brinco);

  r.field("bumerangue", &G::bumerangue);
  r.field("bat", &G::bat);
  r.field("pig", &G::pig);
  r.field("bomba", &G::bomba);
  r.field("skillname", &G::skillname);
  r.field("skillId", &G::skillId);
  r.field("skillEquipado", &G::skillEquipado);
  r.field("skillIcon", &G::skillIcon);
  r.field("skillMenuIcons", &G::skillMenuIcons);
  r.field("skillIconEquipado", &G::skillIconEquipado);
  r.field("panelskillicon", &G::panelskillicon);
  r.field("spriteNamedoPlayer", &G::spriteNamedoPlayer);
  r.field("capaObj", &G::capaObj);

  r.field("itemInventory", &G::itemInventory);
  r.field("itensInventario", &G::itensInventario);

  r.field("persist", &G::persist);
  r.field("salasEncontradas", &G::salasEncontradas);
  r.field("portal", &G::portal);
  r.field("quests", &G::quests);
  r.field("orientacao", &G::orientacao);
  r.field("savePosition", &G::savePosition);
  r.field("restauraObjetos", &G::restauraObjetos);
  r.field("salas", &G::salas);
  r.field("portalBotoes", &G::portalBotoes);

  r.field("textoIndividual", &G::textoIndividual);
  r.field("hudchat", &G::hudchat);
  r.field("hudchatAnimation", &G::hudchatAnimation);
  r.field("textNick", &G::textNick);
  r.field("textchat", &G::textchat);
  r.field("CurrentAvatar", &G::CurrentAvatar);
  r.field("avatar", &G::avatar);

  r.field("GoldTxt", &G::GoldTxt);
  r.field("mphud", &G::mphud);
  r.field("txtLevelhud", &G::txtLevelhud);
  r.field("hpbar", &G::hpbar);
  r.field("mpbar", &G::mpbar);
  r.field("xpbar", &G::xpbar);
  r.field("txtLevel", &G::txtLevel);
  r.field("txtATT", &G::txtATT);
  r.field("txtMagia", &G::txtMagia);
  r.field("txtTime", &G::txtTime);
  r.field("panelHud", &G::panelHud);
  r.field("panelShield", &G::panelShield);
  r.field("shieldText", &G::shieldText);
  r.field("shieldText2", &G::shieldText2);
  r.field("shiltextAnimation", &G::shiltextAnimation);
  r.field("shieldObj", &G::shieldObj);
  r.field("panelDropHud", &G::panelDropHud);
  r.field("panelPickupHud", &G::panelPickupHud);
  r.field("panelSalvando", &G::panelSalvando);
  r.field("panelSave", &G::panelSave);
  r.field("panelfasename", &G::panelfasename);
  r.field("faseAtual", &G::faseAtual);
  r.field("stagenameObj", &G::stagenameObj);
  r.field("camaanimation", &G::camaanimation);
  r.field("buttonAtributo", &G::buttonAtributo);
  r.field("btnAtributoMobile", &G::btnAtributoMobile);

  r.field("canvasMap", &G::canvasMap);
  r.field("panelMap", &G::panelMap);
  r.field("mapAnimation", &G::mapAnimation);
  r.field("minimapsTras", &G::minimapsTras);
  r.field("minimapsFrente", &G::minimapsFrente);
  r.field("tilemaps", &G::tilemaps);

  r.field("panelFinal_cutscene", &G::panelFinal_cutscene);
  r.field("zeramento", &G::zeramento);
  r.field("mulherfinal", &G::mulherfinal);

  r.field("Pause", &G::Pause);
  r.field("inventory", &G::inventory);
  r.field("skills", &G::skills);
  r.field("unknowpanel", &G::unknowpanel);
  r.field("descricao", &G::descricao);
  r.field("panelDestroi", &G::panelDestroi);
  r.field("panelconfirmaHome", &G::panelconfirmaHome);
  r.field("panelatributos", &G::panelatributos);
  r.field("dedo", &G::dedo);
  r.field("dedoAtributos", &G::dedoAtributos);
  r.field("iconInventory", &G::iconInventory);
  r.field("iconSkill", &G::iconSkill);
  r.field("iconUnknow", &G::iconUnknow);
  r.field("colorTrue", &G::colorTrue);
  r.field("colorFalse", &G::colorFalse);
  r.field("primeirobotaoconfig", &G::primeirobotaoconfig);
  r.field("primeirobotaoconfigCONFIRMA", &G::primeirobotaoconfigCONFIRMA);
  r.field("primeirobotaoskill", &G::primeirobotaoskill);
  r.field("inventoryBT", &G::inventoryBT);
  r.field("fistPainelItemInfo", &G::fistPainelItemInfo);
  r.field("fistPainelItemInfo2", &G::fistPainelItemInfo2);
  r.field("fistPainelItemInfo3", &G::fistPainelItemInfo3);
  r.field("slot", &G::slot);
  r.field("slotImage", &G::slotImage);
  r.field("textItemquantidade", &G::textItemquantidade);
  r.field("slotsDoInventario", &G::slotsDoInventario);
  r.field("NovoSlotsDoInventario", &G::NovoSlotsDoInventario);
  r.field("textName", &G::textName);
  r.field("txtdamage", &G::txtdamage);
  r.field("iconequip", &G::iconequip);
  r.field("iconequipeescudo", &G::iconequipeescudo);
  r.field("itemconfirm", &G::itemconfirm);
  r.field("itemconfirm2", &G::itemconfirm2);
  r.field("itemconfirmEspada", &G::itemconfirmEspada);
  r.field("buttondestroi", &G::buttondestroi);
  r.field("botaoDestroi", &G::botaoDestroi);
  r.field("NomeItem", &G::NomeItem);
  r.field("txtquantidadeDestroir", &G::txtquantidadeDestroir);
  r.field("iconitemdestroi", &G::iconitemdestroi);
  r.field("slotweaponCor1", &G::slotweaponCor1);
  r.field("slotweaponCor2", &G::slotweaponCor2);
  r.field("textSTR", &G::textSTR);
  r.field("textINT", &G::textINT);
  r.field("textMEN", &G::textMEN);
  r.field("textSTR2", &G::textSTR2);
  r.field("textINT2", &G::textINT2);
  r.field("textMEN2", &G::textMEN2);
  r.field("textPoints", &G::textPoints);
  r.field("textAtributoDescricao", &G::textAtributoDescricao);
  r.field("atributoDescricao", &G::atributoDescricao);
  r.field("atributoBT1", &G::atributoBT1);
  r.field("atributoBT2", &G::atributoBT2);
  r.field("atributoBT3", &G::atributoBT3);
  r.field("atributonone", &G::atributonone);
  r.field("skillSlots", &G::skillSlots);

  r.method("levelUP", &G::levelUP);
  r.method("UpdateWeapon", &G::UpdateWeapon);
  r.method("updateMana", &G::updateMana);
  r.method("updategoldtxt", &G::updategoldtxt);
  r.method("shieldbar", &G::shieldbar);
  r.method("atualinaTempo", &G::atualinaTempo);
  r.method("desativaSalas", &G::desativaSalas);
  r.method("minimap", &G::minimap);
  r.method("minimap1", &G::minimap1);
  r.method("capacetecolisao", &G::capacetecolisao);
  r.method("EndVibration", &G::EndVibration);
  r.method("PararVibracao", &G::PararVibracao);
  r.method("changestate", &G::changestate);
  r.method("mapcheck", &G::mapcheck);
  r.method("H_touch", &G::H_touch);
  r.method("V_touch", &G::V_touch);
  r.method("touchinterage", &G::touchinterage);
  r.method("Save", &G::Save);
  r.method("skilliconCheck", &G::skilliconCheck);
  r.method("OnMenuPerformed", &G::OnMenuPerformed);
  r.method("OnMapPerformed", &G::OnMapPerformed);
  r.method("OnMovementCanceled", &G::OnMovementCanceled);
  r.method("OnJumpCanceled", &G::OnJumpCanceled);
  r.method("OnBackpPerformed", &G::OnBackpPerformed);

  r.method("OpenMenu", &G::OpenMenu);
  r.method("shieldiconsheck", &G::shieldiconsheck);
  r.method("selecticon", &G::selecticon);
  r.method("opensinventory", &G::opensinventory);
  r.method("openskills", &G::openskills);
  r.method("openUnknow", &G::openUnknow);
  r.method("openInventario", &G::openInventario);
  r.method("openSkill", &G::openSkill);
  r.method("openConfig", &G::openConfig);
  r.method("toquefrente", &G::toquefrente);
  r.method("toquetras", &G::toquetras);
  r.method("carregarInventario", &G::carregarInventario);
  r.method("IconAtualiza", &G::IconAtualiza);
  r.method("openitemInfo", &G::openitemInfo);
  r.method("closeItemInfo", &G::closeItemInfo);
  r.method("equipar", &G::equipar);
  r.method("desequipar", &G::desequipar);
  r.method("desequiparEscudo", &G::desequiparEscudo);
  r.method("openpaneldestroi", &G::openpaneldestroi);
  r.method("destruir", &G::destruir);
  r.method("removeItem", &G::removeItem);
  r.method("atualizaStatus", &G::atualizaStatus);
  r.method("xp", &G::xp);
  r.method("audiobip", &G::audiobip);
  r.method("sombeep", &G::sombeep);
  r.method("OpenConfirmHome", &G::OpenConfirmHome);
  r.method("confirmHome", &G::confirmHome);
  r.method("CancelHome", &G::CancelHome);
  r.method("delaySlotsInventory", &G::delaySlotsInventory);

  r.field("slotDoAtributo", &G::slotDoAtributo);
  r.method("openAtributos", &G::openAtributos);
  r.method("exitAtributosMobile", &G::exitAtributosMobile);
  r.method("atributoExit", &G::atributoExit);
  r.method("atributoSlot", &G::atributoSlot);
  r.method("aplicaAtributo", &G::aplicaAtributo);
  r.method("addSTR", &G::addSTR);
  r.method("addINT", &G::addINT);
  r.method("addDROP", &G::addDROP);
  r.method("textAtributo", &G::textAtributo);
  r.method("checkAtributoBtn", &G::checkAtributoBtn);
  r.method("abrirMapa", &G::abrirMapa);

  // This is the routine with the level-up display. levelUP, registered above and different only in
  // case, is the plain method that changes the numbers and starts this one by name.
  r.method("levelup", &G::levelup);
  r.method("weapondelay", &G::weapondelay);
  r.method("shieldstart", &G::shieldstart);
  r.method("saveicon", &G::saveicon);
  r.method("shieldfx", &G::shieldfx);
  r.method("escodenomedafae", &G::escodenomedafae);
  r.method("playerdeath", &G::playerdeath);
  r.method("final", &G::final);
}

// ---------------------------------------------------------------- life

void _GameController::awake() { instance = this; }

void _GameController::start() {
  wireInput();
  loadTexts();
  mobile = eng::Platform::isHandheld();
  eng::Time::targetFrameRate = kTargetFrameRate;
  // Without this object CameraShake stays empty and update leaves the earthquake out.
  eng::GameObject* shakeObject = eng::rt().find(kCameraShakeObject);
  CameraShake = shakeObject ? shakeObject->getComponent<::CameraShake>() : nullptr;
  // Has to come before the HUD lines below: a continue fills the fields at once, so the level,
  // gold and mana written next are those of the slot and not the scene's starting values.
  continueOrNewGame();

  AudioController = eng::rt().findObjectOfType<::AudioController>();
  eng::Component* player = findByTypeName("PlayerController");
  // The search returns a plain component, so isBehaviour is asked before the static_cast; anything
  // else leaves the reference empty.
  PlayerController = player && player->isBehaviour() ? static_cast<eng::Behaviour*>(player) : nullptr;

  updateMana();
  setText(txtLevelhud, std::to_string(level));
  Hud = eng::rt().findObjectOfType<::Hud>();
  setText(GoldTxt, std::to_string(gold));

  startRoutine("weapondelay");
  if (Hud) Hud->slotcheck();
  startRoutine("shieldstart");
  // Needs the player reference found above, and the helmet flag that a continued slot may have
  // set.
  capacetecolisao();
  if (NaoDestroi) eng::SceneManager::keepAcrossLoads(gameObject());
  if (bumerangue) setActive(panelskillicon, true);
  // Compares just the frame part, so the icon "sheet/fire" matches the equipped skill "fire". When
  // none matches, the icon keeps the sprite it had.
  for (const std::string& icon : skillIcon)
    if (skillIconEquipado && spriteName(icon) == skillEquipado) skillIconEquipado->sprite = icon;
}

void _GameController::continueOrNewGame() {
  if (saveLoad::carregando) {
    // Cleared before anything else, also when no keeper is found: the flag is static and would
    // otherwise ask for a continue again at the next start of a controller.
    saveLoad::carregando = false;
    if (saveLoad* keeper = saveLoad::instance.get()) {
      // The keeper's bed load sequence runs as a routine of this controller; its first
      // step loads the slot into the fields at once.
      startRoutine(keeper->loadcutscene(), "loadcutscene");
      // Reads persist, so it must follow the start of the load routine, whose first step fills
      // that list.
      removeOpenedIceCaveDoor();
      return;
    }
    eng::logWarning("_GameController: a continue was asked for, but there is no save-slot keeper; a new game starts");
  }
  // Reached by a new game and by a continue that found no keeper; a real continue has returned
  // above and so skips the intro. debugCutscene suppresses it.
  if (!debugCutscene) setActive(cutsceneIntro, true);
}

// Removes the ice cave door when its id is listed in persist, so a door recorded there does not
// stand again after a load. Without a door in the scene the list is walked with no effect.
void _GameController::removeOpenedIceCaveDoor() {
  eng::Ref<icecave> door = icecave::instance;
  for (const std::string& p : persist)
    if (door && p == door->id) door->remove();
}

// Reads the current language's text file and appends its texts to the text lists
// (the controller loads once), logging each group's name as it goes and writing every
// "menu" entry into its label. A file that cannot be read changes nothing; the first
// choice failing, the English file is read instead.
void _GameController::loadTexts() {
  std::string code = lang::xml;
  eng::Parsed<TextLists> read = LanguageFile::load(code);
  // The second read is tried only when the first was for another language; if the English file
  // itself failed, reading it again would just fail twice.
  if (!read && code != LanguageFile::kFallback) {
    eng::logError("_GameController: ", read.error(), "; the texts of '", LanguageFile::kFallback,
                  "' are shown instead");
    code = LanguageFile::kFallback;
    read = LanguageFile::load(code);
  }
  if (!read) {
    eng::logError("_GameController: ", read.error(), "; no texts loaded");
    return;
  }
  // Names the file that was really read, which after the fallback differs from lang::xml.
  NomeDoXml = code;
  for (const std::string& group : read->groups) eng::logDebug(group);
  auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  // Texts are later fetched by their position in these lists. A second call would put the new
  // texts behind the old ones, and an index such as kPlayTimeLabel would go on finding the old
  // entry.
  append(menu, read->menu);
  append(itensName, read->itensName);
  append(itensdescricao, read->itensdescricao);
  append(dialogos, read->dialogos);
  append(dialoQuemFala, read->dialoQuemFala);
  // Walks the entries just read, not the whole menu list, so that entry i of the file goes to
  // label i.
  for (size_t i = 0; i < read->menu.size(); ++i) writeMenuLabel(static_cast<int>(i), read->menu[i]);
}

// Pairs entries and labels by position. An entry beyond the labels is not written anywhere but
// stays in menu, so code that reads it by index still finds it, as atualinaTempo does with the
// play-time caption.
void _GameController::writeMenuLabel(int index, const std::string& text) {
  if (index < 0 || static_cast<size_t>(index) >= textoIndividual.size()) {
    eng::warnOnce("_GameController.textoIndividual",
                  eng::str("_GameController: the language file has more menu entries than the ",
                           textoIndividual.size(), " labels of textoIndividual"));
    return;
  }
  setText(textoIndividual[static_cast<size_t>(index)], text);
}

void _GameController::setText(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void _GameController::update() {
  // Play time runs on in menus, in slow motion and while paused.
  takeWrittenPlayTime();
  // The running total is kept apart from tempodejogo, its narrower float copy. Beyond 524288 s a
  // float moves in steps of 1/16 s, and a frame of 1/60 s added straight to it would vanish.
  playTime_ += eng::Time::unscaledDeltaTime;
  tempodejogo = static_cast<float>(playTime_);
  // Must be set together with tempodejogo: takeWrittenPlayTime recognises a write from outside by
  // the two being different, and would otherwise take this frame's own value for one.
  playTimeWritten_ = tempodejogo;
  atualinaTempo();

  if (terremoto && CameraShake) {
    CameraShake->setEnabled(true);
    CameraShake->ShakeElapsedTime = kEarthquakeSeconds;
  }
}

// A rumble's stop waits in game time, which does not pass while time is stopped (a
// menu, the map): every motor stops at once then, and the stops still pending go.
void _GameController::lateUpdate() {
  // stopRumble empties the list, so during a long pause this runs once and not in every frame.
  if (eng::Time::timeScale == 0 && !rumblePads_.empty()) {
    stopRumble();
    stopRoutine(kRumbleStop);
  }
}

// A rumble never outlives the controller: its stop would die with it.
void _GameController::onDisable() { stopRumble(); }

void _GameController::onDestroy() {
  stopRumble();
  // awake overwrites instance without asking, so a newer controller may be registered by now; the
  // test keeps this one from wiping out that entry.
  if (instance.get() == this) instance.reset();
}

void _GameController::wireInput() {
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  if (!inputActions) return;
  auto find = [this](const char* name) {
    // A missing action comes back as null: its handler is left out below, while the other actions
    // are enabled and bound as usual.
    eng::InputAction* a = inputActions->findAction(name);
    if (a) a->enable();
    // An asset that did not load has said so already.
    else if (!inputActions->maps().empty())
      eng::logWarning("_GameController: no input action '", name, "' in ", kActionsAsset);
    return a;
  };
  movmentAction = find("movimento");
  cancelAction = find("cancel");
  menuAction = find("menu");
  mapAction = find("map");
  confirm = find("confirm");
  using Ctx = eng::InputCallbackContext;
  // Menu and confirm are bound to the cancelled event, the end of a press, but map and back to the
  // performed one. Moving a handler to the other event changes the moment in the press at which it
  // acts.
  if (menuAction) menuAction->onCancelled(this, [this](const Ctx&) { OnMenuPerformed(); });
  if (mapAction) mapAction->onPerformed(this, [this](const Ctx&) { OnMapPerformed(); });
  if (movmentAction) {
    // Movement needs both events: performed stores the value and may step the menu once, cancelled
    // zeroes it and allows the next step. Without the second, one step would be all the menu ever
    // got.
    movmentAction->onPerformed(this, [this](const Ctx& c) { OnMovementPerformed(c.readValueVec2()); });
    movmentAction->onCancelled(this, [this](const Ctx&) { OnMovementCanceled(); });
  }
  if (confirm) confirm->onCancelled(this, [this](const Ctx&) { OnJumpCanceled(); });
  if (cancelAction) cancelAction->onPerformed(this, [this](const Ctx&) { OnBackpPerformed(); });
}

// ---------------------------------------------------------------- level and equipment

void _GameController::levelUP() {
  // Written as a negated comparison so that a NaN in either value also returns here. One call
  // gives at most one level: 130 of 100 becomes level + 1 with XpMin 0 and XpMax 200.
  if (!(XpMin >= XpMax)) return;
  HpMin = HpMax;
  // The test keeps the counter from overflowing, which is undefined for a signed int; at the limit
  // the rest of the level-up still takes place.
  if (level < INT_MAX) ++level;
  XpMin = 0;  // experience beyond the threshold is dropped
  // The threshold grows by its whole part: 100 -> 200, 100.5 -> 200.5.
  if (!(std::fabs(XpMax) < 2147483648.0f))
    eng::warnOnce("_GameController.XpMax", eng::str("_GameController: XpMax ", XpMax,
                                                    " is beyond the whole-number range"));
  // Runs after the warning as well, which merely reports. A threshold between 0 and 1 has no whole
  // part and stays as it is.
  XpMax += std::trunc(XpMax);
  if (atributoPoints < INT_MAX) ++atributoPoints;
  Mpmin = Mpmax;
  // Started after life, level and mana have been set, because the routine's first step draws all
  // three.
  startRoutine("levelup");
  setActive(buttonAtributo, true);
  AchievementController::call(&AchievementController::Doce_quinzena, level);
}

// Works out again everything that follows from the equipped ids and strength: names, sprites,
// colours, shield points, damage range and effects. It copies values and does not watch them, so
// it has to be called after id, EscudoId, STR or bonusStr changes; until then the derived fields
// show the former equipment.
void _GameController::UpdateWeapon() {
  danoMinimo = entry(danoMin, id, "danoMin");
  CorDoHit = entry(corDoCorte, id, "corDoCorte");
  // Weapons and shields share one item numbering, so both ids index itensName, and spriteDoItem
  // further down. The names come from the language file, so loadTexts must have run; start calls
  // it before starting the routine that leads here.
  WeaponName = textAt(itensName, id, "itensName");
  EscudoName = textAt(itensName, EscudoId, "itensName");
  for (auto* fx : {&novoEfeitoDaArma, &novoEfeitoDaArma2, &novoEfeitoDaArma3})
    if (*fx) (*fx)->color = CorDoHit;
  showSprite(ArmaEquipada, 0, entry(spriteArma, id, "spriteArma"));
  // The shield is drawn by two holders, each with its own sprite table but the same EscudoId,
  // where the weapon has one.
  showSprite(EscudoEquipado, 0, entry(spriteEscudo1, EscudoId, "spriteEscudo1"));
  showSprite(EscudoEquipado, 1, entry(spriteEscudo2, EscudoId, "spriteEscudo2"));

  // A weaker shield lowers the points left; a stronger one does not raise them.
  shieldPontoMax = entry(EscudoPontos, EscudoId, "EscudoPontos");
  // With 40 points left, changing to a shield of 25 leaves 25, and changing on to one of 60 still
  // leaves 25. An EscudoId outside the table has a maximum of 0 and therefore takes all the points
  // away.
  if (shieldPontoMin > shieldPontoMax) shieldPontoMin = shieldPontoMax;

  weaponsprite = entry(spriteDoItem, id, "spriteDoItem");
  escudosprite = entry(spriteDoItem, EscudoId, "spriteDoItem");
  // Prints the points left and the maximum, so it has to follow the clamp above.
  shieldbar();
  IconAtualiza();  // the inventory's equipped markers

  // Strength raises only the upper end of the damage range.
  danoMinimoStatus = entry(danoMin, id, "danoMin");
  // A table value of 12 with bonusStr 3 and STR 5 gives 20, while the minimum stays at the table's
  // figure.
  danoMaximoStatus = entry(danoMax, id, "danoMax") + bonusStr + STR;
  spriteArmastatus = entry(spriteArma, id, "spriteArma");
  spriteEscudostatus = entry(spriteEscudo1, EscudoId, "spriteEscudo1");
  atualizaStatus();  // the status texts

  // Each list is switched off as a whole before one effect goes on, so the last weapon's effect
  // cannot remain. An id past the end of a list leaves that list dark without a warning, unlike
  // the tables read through entry().
  for (auto* fxList : {&espadafx1, &espadafx2}) {
    for (auto& fx : *fxList) setActive(fx, false);
    if (id >= 0 && static_cast<size_t>(id) < fxList->size()) setActive((*fxList)[static_cast<size_t>(id)], true);
  }
}

// ---------------------------------------------------------------- HUD texts

void _GameController::updateMana() { setText(mphud, numberText(Mpmin) + "/" + numberText(Mpmax)); }

// Caps the gold itself and not just the text: 120000 becomes 99999 for good. The cap takes effect
// when this is called, so an amount raised elsewhere can stand above it until then.
void _GameController::updategoldtxt() {
  if (gold > kGoldCap) gold = kGoldCap;
  setText(GoldTxt, std::to_string(gold));
}

// The reading is split over two labels, such as "12" and "/40". The animation is started on every
// call, even when neither number has changed; shieldstart writes the same labels without it.
void _GameController::shieldbar() {
  setText(shieldText2, std::to_string(shieldPontoMin));
  setText(shieldText, "/" + std::to_string(shieldPontoMax));
  if (shiltextAnimation) shiltextAnimation->play("shield_avatar");
}

// A value written from outside (a loaded slot) is taken over as the new base.
void _GameController::takeWrittenPlayTime() {
  // Exact comparison is right here, as playTimeWritten_ is a plain copy of the value last stored
  // and any difference means another writer. If a slot sets 3600.5, the total becomes 3600.5 and
  // counting goes on from there.
  if (tempodejogo != playTimeWritten_) {
    playTime_ = tempodejogo;
    playTimeWritten_ = tempodejogo;
  }
}

void _GameController::atualinaTempo() {
  // Repeated here because this method can also be called by name, between a write to tempodejogo
  // and the next update; the text would otherwise show the old total.
  takeWrittenPlayTime();
  // The text changes once a second: within the same second, with the same caption on the
  // same text object, all is as it was written last time.
  const double second = playTimeSecond(playTime_);
  const eng::ui::Text* target = txtTime.get();
  const bool captioned = static_cast<size_t>(kPlayTimeLabel) < menu.size();
  // The label is compared as well as the time, so a text that something else wrote into it, a
  // replaced label or a changed caption is put right at the next call. Without a label the second
  // and timeText decide alone once it is known to be missing.
  if (second == shownSecond_ && timeText == shownTime_ && target == shownOn_ &&
      (!target || (target->text == shownText_ && captioned == shownLabelled_ &&
                   (!captioned || menu[kPlayTimeLabel] == shownLabel_))))
    return;
  timeText = playTimeText(playTime_);
  shownSecond_ = second;
  shownTime_ = timeText;
  shownOn_ = target;
  // Comes after the time string has been stored, so timeText stays current even in a scene without
  // a time label.
  if (!txtTime) return;
  const std::string& caption = textAt(menu, kPlayTimeLabel, "menu");
  // An empty caption leaves the bare "01:02:03"; a caption "Time" gives "Time: 01:02:03".
  setText(txtTime, caption.empty() ? timeText : caption + ": " + timeText);
  shownLabelled_ = captioned;
  shownLabel_ = caption;
  // Read back from the label, so that the next comparison is with what the label really holds.
  shownText_ = txtTime->text;
}

// to_chars without a precision writes the shortest digits that read back as the same float and
// ignores the locale, so 100 becomes "100" and 12.5 becomes "12.5" with a point everywhere.
std::string _GameController::numberText(float value) {
  char buf[64];
  float magnitude = std::fabs(value);
  // Plain digits are used from 0.00001 up to just below 1e15, and an exponent outside that, so
  // 1e15 becomes "1E+15". Zero needs its own test, as its magnitude lies under the lower bound.
  // NaN fails all the comparisons and takes the second form.
  bool fixed = value == 0 || (magnitude >= 1e-5f && magnitude < 1e15f);
  auto res = std::to_chars(buf, buf + sizeof buf, value,
                           fixed ? std::chars_format::fixed : std::chars_format::scientific);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

double _GameController::playTimeSecond(double seconds) {
  // The negated comparison catches NaN as well as zero and negative times, and isfinite catches
  // infinity; all of them count as 0, because fmod of an infinite value would be NaN.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
  // The clock wraps after a day: 90061 s gives 3661. The total itself goes on growing and only
  // what is shown starts again.
  return std::fmod(std::floor(seconds), kSecondsPerDay);
}

std::string _GameController::playTimeText(double seconds) {
  // The value lies between 0 and 86399, so the cast cannot overflow, the hours stop at 23 and the
  // text fits buf with its eight characters. 3661 gives "01:01:01".
  int total = static_cast<int>(playTimeSecond(seconds));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

// ---------------------------------------------------------------- rooms and map

void _GameController::desativaSalas() {
  // Switches off every listed room and shows none, so the room to be seen has to be switched on
  // afterwards.
  for (auto& s : salas) setActive(s, false);
}

// Shows the minimapsTras set with tilemap 0 and hides the minimapsFrente set with tilemap 1;
// minimap1 is the reverse. The size tests allow for a scene that gives fewer than two tilemaps.
void _GameController::minimap() {
  for (auto& m : minimapsTras) setActive(m, true);
  for (auto& m : minimapsFrente) setActive(m, false);
  if (tilemaps.size() > 0) setActive(tilemaps[0], true);
  if (tilemaps.size() > 1) setActive(tilemaps[1], false);
}

void _GameController::minimap1() {
  // Unlike minimap, this changes nothing at all when the first tilemap is missing, not even the
  // two minimap sets.
  if (tilemaps.empty() || !tilemaps[0]) return;
  setActive(tilemaps[0], false);
  if (tilemaps.size() > 1) setActive(tilemaps[1], true);
  for (auto& m : minimapsFrente) setActive(m, true);
  for (auto& m : minimapsTras) setActive(m, false);
}

::PlayerController* _GameController::player() const {
  // The reference was found by type name and is held as a general behaviour, so the cast gives
  // null for a missing player and for one of another class alike. Callers have to test the result.
  return dynamic_cast<::PlayerController*>(PlayerController.get());
}

// The helmet collider is the player's; an owned helmet needs one in the scene.
void _GameController::capacetecolisao() {
  // The collider is only ever switched on here; without the helmet it keeps the state it already
  // had.
  if (!capacete) return;
  ::PlayerController* pc = player();
  if (!pc || !pc->capaceteColisao) {
    eng::warnOnce("_GameController.capaceteColisao",
                  "_GameController: the helmet is owned but the player has no helmet collider (capaceteColisao)");
    return;
  }
  pc->capaceteColisao->setActive(true);
}

// ---------------------------------------------------------------- rumble

// Both motors run at the low amplitude; the other values are the console API's.
void _GameController::StartVibration(float amplitudeLow, float frequencyLow, float amplitudeHigh,
                                     float frequencyHigh, float time) {
  (void)frequencyLow, (void)amplitudeHigh, (void)frequencyHigh;
  eng::InputSystem* input = eng::InputSystem::current();
  eng::InputDevice* pad = input ? input->currentGamepad() : nullptr;
  if (!pad) {
    eng::logWarning(kNoGamepad);
    return;
  }
  // With time stopped, or the controller switched off, the stop (timed in game time
  // on this controller) would never come: no rumble.
  if (eng::Time::timeScale == 0 || !gameObject().activeInHierarchy()) return;
  pad->setMotorSpeeds(amplitudeLow, amplitudeLow);
  // The id is kept rather than the pointer, because the pad may be unplugged, or another may be
  // the current one, by the time of the stop. Two rumbles on one pad list its id twice, which
  // merely sets its motors to zero twice.
  rumblePads_.push_back(pad->id());
  // Each rumble keeps its own stop: an earlier stop ends a later rumble early.
  startRoutine(stopRumbleAfter(time), kRumbleStop);
}

eng::Routine _GameController::stopRumbleAfter(float seconds) {
  // Suppose a rumble of 1 s is followed half a second later by one of 2 s: the stop at 1 s
  // silences both, and the one at 2.5 s finds the motors already at rest.
  co_await eng::wait(seconds);
  PararVibracao();
}

void _GameController::PararVibracao() {
  eng::InputSystem* input = eng::InputSystem::current();
  if (!input) return;
  // Stops the pad in use now even when no rumble of this controller is recorded for it; stopRumble
  // then sees to the recorded ones, which may be other pads.
  if (eng::InputDevice* pad = input->currentGamepad()) pad->setMotorSpeeds(0, 0);
  stopRumble();
}

void _GameController::stopRumble() {
  eng::InputSystem* input = eng::InputSystem::current();
  if (input)
    for (int id : rumblePads_)
      if (eng::InputDevice* pad = input->device(id)) pad->setMotorSpeeds(0, 0);
  // Emptied even if the input system or a pad has gone, since the list stands for rumbles still to
  // be stopped and lateUpdate acts for as long as it has entries.
  rumblePads_.clear();
}

// ---------------------------------------------------------------- state and touch

void _GameController::changestate(int newstate) {
  // Tested before the cast so that no value outside the enumeration reaches CurrentState: 0 to 15
  // are taken, while -1 or 16 is logged and leaves the state alone.
  if (newstate < 0 || newstate >= kGameStateCount) {
    eng::logWarning("_GameController: no game state ", newstate);
    return;
  }
  CurrentState = static_cast<GameState>(newstate);
}

void _GameController::H_touch(int valor) { Hpad = static_cast<float>(valor); }
void _GameController::V_touch(int valor) { Vpad = static_cast<float>(valor); }

// Touch pages as confirm does: only a dialogue that is on screen. A scene that holds
// its box back (a boss's entrance) takes no page until it shows it.
void _GameController::touchinterage() {
  eng::logDebug("touchinterage");
  if (hudchat && hudchat->activeInHierarchy() && cutscene) {
    eng::logDebug("nextdiag touch");
    // Called by name because cutscene may be any kind of component; one without a plain nextdiag
    // method is passed over in silence.
    callByName(cutscene.get(), "nextdiag");
  }
}

void _GameController::Save() {
  // The routine is started on the keeper and not on this controller, so it depends on the keeper's
  // life and goes on if this object is removed.
  if (saveLoad* keeper = saveLoad::instance.get()) keeper->startRoutine("savecutscene");
  else eng::logWarning("_GameController: no save-slot keeper to save with");
}

void _GameController::skilliconCheck() {
  // skillname and skillIcon are parallel lists: the icon at i belongs to the skill at i. If a name
  // is listed twice, the later entry decides. start finds the icon by the sprite's own name
  // instead and so does not need skillname.
  for (size_t i = 0; i < skillname.size(); ++i)
    if (skillname[i] == skillEquipado && skillIconEquipado)
      skillIconEquipado->sprite = entry(skillIcon, static_cast<int>(i), "skillIcon");
}

// ---------------------------------------------------------------- input

void _GameController::OnMenuPerformed() {
  // Whatever is thrown inside is dropped under this tag, so a broken menu reference costs one
  // press and does not reach the input code that called the handler.
  eng::dropErrors("_GameController.OnMenuPerformed", [&] {
    eng::logDebug("tentando abrir menu");
    // Both conditions are needed to open the menu. With time stopped or in slow motion the press
    // goes to menuBack, even if the state still says GAMEPLAY.
    if (CurrentState == GameState::GAMEPLAY && eng::Time::timeScale == 1.0f) gameObject().sendMessage("OpenMenu");
    else menuBack(true);
  });
}

void _GameController::OnMapPerformed() {
  eng::dropErrors("_GameController.OnMapPerformed", [&] { gameObject().sendMessage("abrirMapa"); });
}

void _GameController::OnJumpCanceled() {
  eng::dropErrors("_GameController.OnJumpCanceled", [&] {
    // Runs on each confirm, whether or not a dialogue is on screen. If it throws, the dialogue
    // below is not paged by that press.
    enterTab();
    if (hudchat && hudchat->activeInHierarchy() && cutscene) {
      callByName(cutscene.get(), "nextdiag");
      eng::logDebug("proximo texto");
    }
  });
}

void _GameController::OnBackpPerformed() {
  // Back has no way to open the menu; it passes false where the menu button passes true, which
  // lets menuBack tell the two apart.
  eng::dropErrors("_GameController.OnBackpPerformed", [&] { menuBack(false); });
}

void _GameController::OnMovementPerformed(eng::Vec2 value) {
  eng::dropErrors("_GameController.OnMovementPerformed", [&] {
    // Stored before the latch is tested, so movementInput goes on following the stick while
    // further menu steps are held back.
    movementInput = value;
    // The latch makes one push one step: values 0.6, 1.0, 0.9, 1.0 turn a single tab, at the first
    // 1.0, and the next step has to wait for OnMovementCanceled.
    if (m_isAxisInUse) return;
    // Only a full push steps the menus: a key, a d-pad or a stick at its end.
    if (value.x == 1.0f) {
      // Set before the message goes out, so the push counts as used even if its handler throws.
      m_isAxisInUse = true;
      gameObject().sendMessage("toquefrente");
    } else if (value.x == -1.0f) {
      m_isAxisInUse = true;
      gameObject().sendMessage("toquetras");
    }
  });
}

void _GameController::OnMovementCanceled() {
  m_isAxisInUse = false;
  movementInput = {0, 0};
}

// ---------------------------------------------------------------- routines

eng::Routine _GameController::levelup() {
  if (auto* hearts = gameObject().getComponentInChildren<::Hud>(true)) hearts->updatelifebar();
  updateMana();
  setText(txtLevelhud, std::to_string(level));
  // Held over the wait: the player may be gone by then.
  eng::Ref<eng::GameObject> effect;
  // With no player the reference stays empty and both setActive calls below do nothing; the
  // hearts, mana and level have been redrawn by then in either case.
  if (::PlayerController* pc = player()) effect = pc->levelupObj2;
  if (!effect) eng::warnOnce("_GameController.levelupObj2", "_GameController: the player has no level-up effect (levelupObj2)");
  setActive(effect, true);
  // Counted in game time, so opening a menu that stops time keeps the effect up until play goes
  // on.
  co_await eng::wait(kLevelUpEffectSeconds);
  setActive(effect, false);
}

eng::Routine _GameController::weapondelay() {
  // start leaves the equipment to this step, so for the first second of game time the damage,
  // names and sprites that follow from the ids may not be filled in yet.
  co_await eng::wait(kWeaponDelaySeconds);
  UpdateWeapon();
}

eng::Routine _GameController::shieldstart() {
  co_await eng::wait(kManaRefreshSeconds);
  // Writes the mana a second time, for a value that was set after start wrote the first.
  updateMana();
  // The two waits add up to 3 s, whereas weapondelay takes 1 s. Shortening them below that would
  // print the shield maximum before UpdateWeapon has looked it up.
  co_await eng::wait(kShieldPanelSeconds);
  // Only the panel depends on the flag; the texts are written regardless, so they are already
  // filled in if it is shown later.
  if (EscudoEqupedo) setActive(panelShield, true);
  setText(shieldText2, std::to_string(shieldPontoMin));
  setText(shieldText, "/" + std::to_string(shieldPontoMax));
  // levelUP shows this button at the moment of the level, so points that were left unspent in a
  // loaded slot need it shown again here.
  if (atributoPoints > 0) setActive(buttonAtributo, true);
  // The first two buttons are tied to fixed entries, the others to their object names. A new
  // station therefore needs a button at index 2 or later, named exactly like its entry in portal;
  // an entry without a button is passed over.
  for (const std::string& p : portal) {
    if (p == "text_map3" && portalBotoes.size() > 0) setActive(portalBotoes[0], true);
    if (p == "text_map4" && portalBotoes.size() > 1) setActive(portalBotoes[1], true);
    // Stations beyond the first two: the button named by the entry.
    for (size_t i = 2; i < portalBotoes.size(); ++i)
      if (portalBotoes[i] && portalBotoes[i]->name == p) setActive(portalBotoes[i], true);
  }
  if (capa) setActive(capaObj, true);
}

eng::Routine _GameController::saveicon() {
  // This is only the hiding half, so panelSave has to be on screen before the routine starts.
  co_await eng::wait(kSaveIconSeconds);
  setActive(panelSave, false);
}

eng::Routine _GameController::shieldfx() {
  setActive(shieldObj, true);
  co_await eng::wait(kShieldFxSeconds);
  setActive(shieldObj, false);
}

eng::Routine _GameController::escodenomedafae() {
  co_await eng::wait(kStageNameSeconds);
  // All the names are hidden, so the routine need not know which stage's name was up.
  for (auto& s : stagenameObj) setActive(s, false);
  setActive(panelfasename, false);
}
