#pragma once
// The play scene's game controller: the game state, the player's numbers, the
// equipment and skill flags, the inventory, the progress lists, the text lists of
// the current language, the dialogue box and the scene's HUD, menu and map objects.
// Every other component reaches it through `instance` and reads and writes its
// fields directly.
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class AudioController;
class AchievementController;
class Hud;
class CameraShake;
class PlayerController;

class _GameController : public eng::Behaviour {
  ENG_TYPE(_GameController)

  // ---- identity and links ----
  // The play scene's controller, published at its creation.
  static eng::Ref<_GameController> instance;
  eng::Ref<eng::Behaviour> PlayerController;  // the player avatar, found by type at start-up
  eng::Ref<::AudioController> AudioController;
  eng::Ref<::Hud> Hud;
  eng::Ref<::CameraShake> CameraShake;  // on the object "shake_att"
  eng::Ref<eng::Behaviour> mapTransissao;  // the plane-walk controller (the first behaviour on its object)
  eng::Ref<eng::GameObject> vibrationController;  // console rumble object; unused here
  eng::Ref<eng::Animator> Fade;  // screen fade: "fadeIN", "fadeOut"
  bool NaoDestroi = false;  // keep the controller's object across scene loads
  bool mobile = false;      // running on a handheld platform
  bool debugCutscene = false;  // a new game skips the opening scene
  eng::Ref<eng::GameObject> cutsceneIntro;
  std::string idioma;

  // ---- game state and flags ----
  GameState CurrentState = GameState::STATUS;
  bool pauseState = false;
  bool invensivel = false;  // the player takes no damage
  bool finalBoss = false;   // the final fight is running
  std::string funcaoMorte;  // the boss fight to reset on death ("chefe1")
  bool terremoto = false;   // earthquake: the camera shake runs on
  float timerespaw = 1.0f;  // seconds before the final boss returns after a death
  bool m_isAxisInUse = false;
  eng::Vec2 movementInput;
  float Hpad = 0;  // on-screen pad
  float Vpad = 0;
  eng::Ref<eng::GameObject> paneltouch;

  // ---- the player's numbers ----
  int level = 1;
  int HpMin = 0;  // life points, two per heart
  int HpMax = 0;
  float Mpmin = 0;
  float Mpmax = 20.0f;
  float XpMin = 0;
  float XpMax = 0;
  float xpPorcentagem = 0;
  int gold = 0;
  int STR = 0;
  int INT = 0;
  int DROP = 1;
  int atributoPoints = 0;
  int bonusStr = 0;
  int bonusGold = 0;
  int bonusXP = 0;
  int bonusDROP = 0;
  int danoMinimoStatus = 0;
  int danoMaximoStatus = 0;
  int danoMinimo = 0;
  eng::Color CorDoHit{0, 0, 0, 0};
  float skillPower = 0;
  float tempodejogo = 0;  // play time in seconds
  std::string timeText;
  int quantidadeDeAlimentos = 0;
  int passagensSecretas = 0;
  int QuantidadeVelhos = 0;

  // ---- equipment (item tables are indexed by item index; row 0 is "nothing") ----
  int id = 0;  // equipped weapon
  std::string WeaponName;
  eng::Ref<eng::GameObject> weaponEquped;  // its inventory entry
  int EscudoId = 0;  // equipped shield
  std::string EscudoName;
  eng::Ref<eng::GameObject> EscudoEqupedo;
  int shieldPontoMin = 0;
  int shieldPontoMax = 0;
  std::vector<int> danoMin;
  std::vector<int> danoMax;
  std::vector<int> EscudoPontos;
  std::vector<std::string> spriteDoItem;  // sprites by name
  std::vector<std::string> spriteArma;
  std::vector<std::string> spriteEscudo1;
  std::vector<std::string> spriteEscudo2;
  std::vector<eng::Color> corDoCorte;
  std::vector<eng::Ref<eng::GameObject>> espadafx1;
  std::vector<eng::Ref<eng::GameObject>> espadafx2;
  std::vector<eng::Ref<eng::GameObject>> ArmaEquipada;    // [0]: weapon sprite holder
  std::vector<eng::Ref<eng::GameObject>> EscudoEquipado;  // [0] front, [1] back
  std::vector<std::string> swordsName;
  eng::Ref<eng::render::SpriteRenderer> novoEfeitoDaArma;  // tinted with the slash colour
  eng::Ref<eng::render::SpriteRenderer> novoEfeitoDaArma2;
  eng::Ref<eng::render::SpriteRenderer> novoEfeitoDaArma3;
  bool botas = false;
  bool luvas = false;
  bool capacete = false;
  bool peito = false;
  bool capa = false;
  bool colar = false;
  bool anel = false;
  bool brinco = false;

  // ---- skills ----
  bool bumerangue = false;
  bool bat = false;
  bool pig = false;
  bool bomba = false;
  std::vector<std::string> skillname;
  int skillId = 0;
  std::string skillEquipado;
  std::vector<std::string> skillIcon;  // sprites, each named by its skill
  eng::Ref<eng::ui::Image> skillIconEquipado;  // the HUD icon of the equipped skill
  std::vector<std::string> skillMenuIcons;
  eng::Ref<eng::GameObject> panelskillicon;
  std::string spriteNamedoPlayer = "char";
  eng::Ref<eng::GameObject> capaObj;

  // ---- inventory ----
  std::vector<eng::Ref<eng::GameObject>> itemInventory;
  std::vector<std::string> itensInventario;
  std::string armaequipadoname;
  std::string escudoequipadoname;

  // ---- progress ----
  std::vector<std::string> persist;
  std::vector<std::string> salasEncontradas;
  std::vector<std::string> portal;
  std::vector<bool> quests;
  std::vector<bool> orientacao;
  std::vector<float> savePosition;
  std::vector<eng::Ref<eng::GameObject>> ObjetosTemporarios;
  std::vector<eng::Ref<eng::GameObject>> restauraObjetos;
  std::vector<eng::Ref<eng::GameObject>> salas;
  std::vector<eng::Ref<eng::GameObject>> portalBotoes;

  // ---- texts of the current language ----
  std::string NomeDoXml;
  std::vector<std::string> menu;
  std::vector<std::string> itensName;
  std::vector<std::string> itensdescricao;
  std::vector<std::string> dialogos;
  std::vector<std::string> dialoQuemFala;
  std::vector<eng::Ref<eng::ui::Text>> textoIndividual;  // one label per menu entry

  // ---- dialogue box ----
  eng::Ref<eng::GameObject> hudchat;
  eng::Ref<eng::Animator> hudchatAnimation;
  eng::Ref<eng::ui::Text> textNick;  // speaker
  eng::Ref<eng::ui::Text> textchat;  // line
  eng::Ref<eng::ui::Image> CurrentAvatar;
  std::vector<std::string> avatar;  // portraits
  eng::Ref<eng::Behaviour> cutscene;  // the scene speaking now

  // ---- HUD ----
  eng::Ref<eng::ui::Text> GoldTxt;
  eng::Ref<eng::ui::Text> mphud;
  eng::Ref<eng::ui::Text> txtLevelhud;
  eng::Ref<eng::ui::Image> hpbar;  // fill: maximum life
  eng::Ref<eng::ui::Image> mpbar;  // fill: maximum mana
  eng::Ref<eng::Transform> xpbar;  // scaled by the experience fraction
  eng::Ref<eng::ui::Text> txtLevel;
  eng::Ref<eng::ui::Text> txtATT;
  eng::Ref<eng::ui::Text> txtMagia;
  eng::Ref<eng::ui::Text> txtTime;
  eng::Ref<eng::GameObject> panelHud;
  eng::Ref<eng::GameObject> panelShield;
  eng::Ref<eng::ui::Text> shieldText;
  eng::Ref<eng::ui::Text> shieldText2;
  eng::Ref<eng::Animator> shiltextAnimation;
  eng::Ref<eng::GameObject> shieldObj;
  eng::Ref<eng::GameObject> panelDropHud;
  eng::Ref<eng::GameObject> panelPickupHud;
  eng::Ref<eng::GameObject> panelSalvando;
  eng::Ref<eng::GameObject> panelSave;
  eng::Ref<eng::GameObject> panelfasename;
  eng::Ref<eng::GameObject> faseAtual;
  std::vector<eng::Ref<eng::GameObject>> stagenameObj;
  eng::Ref<eng::Animator> camaanimation;  // the last bed
  eng::Ref<eng::GameObject> buttonAtributo;
  eng::Ref<eng::GameObject> btnAtributoMobile;

  // ---- map ----
  std::vector<eng::Ref<eng::GameObject>> canvasMap;
  eng::Ref<eng::GameObject> panelMap;
  eng::Ref<eng::Animator> mapAnimation;  // "iconMap", "iconMap2"
  std::vector<eng::Ref<eng::GameObject>> minimapsTras;
  std::vector<eng::Ref<eng::GameObject>> minimapsFrente;
  std::vector<eng::Ref<eng::GameObject>> tilemaps;

  // ---- ending ----
  eng::Ref<eng::GameObject> panelFinal_cutscene;
  eng::Ref<eng::GameObject> zeramento;
  eng::Ref<eng::Prefab> mulherfinal;  // template of the final boss

  // ---- menus ----
  eng::Ref<eng::GameObject> Pause;  // the pause menu's root
  eng::Ref<eng::GameObject> inventory;
  eng::Ref<eng::GameObject> skills;
  eng::Ref<eng::GameObject> unknowpanel;  // the options tab
  eng::Ref<eng::GameObject> descricao;
  eng::Ref<eng::GameObject> panelDestroi;
  eng::Ref<eng::GameObject> panelconfirmaHome;
  eng::Ref<eng::GameObject> panelatributos;
  eng::Ref<eng::Transform> dedo;  // menu pointer
  eng::Ref<eng::Transform> dedoAtributos;
  eng::Ref<eng::GameObject> iconInventory;  // tab icons: an image and an animator
  eng::Ref<eng::GameObject> iconSkill;
  eng::Ref<eng::GameObject> iconUnknow;
  int iconAba = 0;  // selected tab: 0 inventory, 1 skills, 2 options
  eng::Color colorTrue;
  eng::Color colorFalse;
  eng::Ref<eng::ui::Button> primeirobotaoconfig;
  eng::Ref<eng::ui::Button> primeirobotaoconfigCONFIRMA;
  eng::Ref<eng::ui::Button> primeirobotaoskill;
  eng::Ref<eng::ui::Button> inventoryBT;
  eng::Ref<eng::ui::Button> fistPainelItemInfo;
  eng::Ref<eng::ui::Button> fistPainelItemInfo2;
  eng::Ref<eng::ui::Button> fistPainelItemInfo3;
  std::vector<eng::Ref<eng::ui::Button>> slot;  // inventory slot buttons
  std::vector<eng::Ref<eng::ui::Image>> slotImage;
  std::vector<eng::Ref<eng::ui::Text>> textItemquantidade;
  std::vector<eng::Ref<eng::ui::Image>> slotsDoInventario;  // 8 armour icons
  std::vector<std::string> NovoSlotsDoInventario;            // their owned sprites
  eng::Ref<eng::ui::Button> tempbuttonselect;
  int idSlot = 0;
  eng::Ref<eng::GameObject> objetoSlot;
  eng::Ref<eng::ui::Text> textName;
  eng::Ref<eng::ui::Text> txtdamage;
  eng::Ref<eng::GameObject> iconequip;
  eng::Ref<eng::GameObject> iconequipeescudo;
  eng::Ref<eng::GameObject> itemconfirm;
  eng::Ref<eng::GameObject> itemconfirm2;
  eng::Ref<eng::GameObject> itemconfirmEspada;
  eng::Ref<eng::ui::Button> buttondestroi;
  eng::Ref<eng::ui::Button> botaoDestroi;
  eng::Ref<eng::ui::Text> NomeItem;
  eng::Ref<eng::ui::Text> txtquantidadeDestroir;
  int quantidadeDestroi = 0;
  int quantidade = 0;
  eng::Ref<eng::ui::Image> iconitemdestroi;
  eng::Ref<eng::GameObject> slotweaponCor1;
  eng::Ref<eng::GameObject> slotweaponCor2;
  std::string weaponsprite;  // sprites of the equipped weapon and shield
  std::string escudosprite;
  std::string spriteArmastatus;
  std::string spriteEscudostatus;
  eng::Ref<eng::ui::Text> textSTR;
  eng::Ref<eng::ui::Text> textINT;
  eng::Ref<eng::ui::Text> textMEN;
  eng::Ref<eng::ui::Text> textSTR2;
  eng::Ref<eng::ui::Text> textINT2;
  eng::Ref<eng::ui::Text> textMEN2;
  eng::Ref<eng::ui::Text> textPoints;
  eng::Ref<eng::ui::Text> textAtributoDescricao;
  std::string atributoDescricao;
  eng::Ref<eng::ui::Button> atributoBT1;
  eng::Ref<eng::ui::Button> atributoBT2;
  eng::Ref<eng::ui::Button> atributoBT3;
  eng::Ref<eng::Animator> atributonone;  // state "atributono"
  int slotDoAtributo = 0;  // 0 strength, 1 intelligence, 2 luck
  std::vector<eng::Ref<eng::ui::Image>> skillSlots;  // 12 icons of the skills tab

  // ---- input ----
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* movmentAction = nullptr;
  eng::InputAction* cancelAction = nullptr;
  eng::InputAction* menuAction = nullptr;
  eng::InputAction* mapAction = nullptr;
  eng::InputAction* confirm = nullptr;
  eng::InputAction* attackAction = nullptr;  // never set
  eng::InputAction* agarraoAction = nullptr;  // never set

  // ---- life ----
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  // ---- operations other components call ----
  void levelUP();
  void UpdateWeapon();
  void updateMana();
  void updategoldtxt();
  void shieldbar();
  void atualinaTempo();
  void desativaSalas();
  void minimap();
  void minimap1();
  void capacetecolisao();
  void StartVibration(float amplitudeLow, float frequencyLow, float amplitudeHigh,
                      float frequencyHigh, float time);
  void EndVibration() {}
  void PararVibracao();
  void changestate(int newstate);
  void mapcheck() {}

  // ---- bound to interface buttons ----
  void H_touch(int valor);
  void V_touch(int valor);
  void touchinterage();
  void Save();
  void skilliconCheck();

  // ---- input handlers ----
  void OnMenuPerformed();
  void OnMapPerformed();
  void OnMovementPerformed(eng::Vec2 value);
  void OnMovementCanceled();
  void OnJumpCanceled();
  void OnBackpPerformed();

  // ---- routines ----
  eng::Routine levelup();
  eng::Routine weapondelay();
  eng::Routine shieldstart();
  eng::Routine saveicon();
  eng::Routine shieldfx();
  eng::Routine escodenomedafae();
  // The death and respawn sequence, and the ending (core/_GameController_death.cpp).
  eng::Routine playerdeath();
  eng::Routine final();

  // ---- pause menu, inventory and item panels (_GameController_pause.cpp) ----
  // A toggle: opens only in free play at normal speed; closing restores time and sound.
  void OpenMenu();
  void shieldiconsheck();
  void selecticon();  // shows the tab iconAba
  void opensinventory();
  void openskills();
  void openUnknow();
  void openInventario();  // touch tab buttons; they leave iconAba as it is
  void openSkill();
  void openConfig();
  void toquefrente();  // one menu step right / left (tab row, destroy amount)
  void toquetras();
  void carregarInventario();
  void IconAtualiza();
  void openitemInfo();
  void closeItemInfo();
  void equipar();
  void desequipar();
  void desequiparEscudo();
  void openpaneldestroi();
  void destruir();
  void removeItem(int slotIndex);
  void atualizaStatus();
  void xp();
  void audiobip();
  void sombeep();
  void OpenConfirmHome();
  void confirmHome();
  void CancelHome();
  // Keeps a button that a confirm release has just shown from taking that release.
  eng::Routine delaySlotsInventory(eng::Ref<eng::ui::Button> button);

  // ---- attribute screen and map screen (_GameController_screens.cpp) ----
  // The attribute screen opens only from free play and stops time; every close brings
  // time back to 1 and free play, and lets the "atributos" action open it again.
  void openAtributos();
  void exitAtributosMobile();   // the on-screen close, at once
  eng::Routine atributoExit();  // the close 0.1 s of real time later; one at a time
  void atributoSlot(int slot);  // the attribute the next point goes to
  void aplicaAtributo();
  void addSTR();
  void addINT();
  void addDROP();
  void textAtributo();
  void checkAtributoBtn();  // on handheld devices, the on-screen button while points are left
  // Free play <-> MAP; time stops while the map is shown. Without a map panel the map
  // never opens.
  void abrirMapa();

  // ---- text forms ----
  // A number in its shortest general decimal form: 20 -> "20", 12.5 -> "12.5".
  static std::string numberText(float value);
  // Hours, minutes and seconds of a play time as "HH:MM:SS"; whole days are not shown.
  static std::string playTimeText(double seconds);
  // The whole second of the day that playTimeText shows.
  static double playTimeSecond(double seconds);

  // The player wakes in a room. When no room trigger took it in at the bed (every room
  // is still off), the room holding the bed is switched on or, when the bed lies in none
  // of them, the rooms that were on before (`roomsOn`), so that it never wakes in the void.
  void wakeBedRoom(const std::vector<eng::Ref<eng::GameObject>>& roomsOn);

 private:
  ::PlayerController* player() const;
  void wireInput();
  void stopRumble();
  eng::Routine stopRumbleAfter(float seconds);
  void continueOrNewGame();
  void removeOpenedIceCaveDoor();
  void loadTexts();
  static void setText(const eng::Ref<eng::ui::Text>& label, const std::string& text);
  void writeMenuLabel(int index, const std::string& text);
  void takeWrittenPlayTime();
  // Pieces of the death sequence.
  void fallDead(::PlayerController& p);
  void wakeAtSavePosition(::PlayerController& p);
  bool placeAtSavePosition(::PlayerController& p);
  void bossRetry();
  void playFade(const char* state);
  void playBed(const char* state);
  eng::GameObject* arenaRoom() const;
  // Pause menu helpers (_GameController_pause.cpp).
  void menuBack(bool menuAction);  // "menu" released or "cancel" inside the menu
  void enterTab();                 // confirm released on the tab row
  void openPause();
  void closePause();
  void showTab(int tab);
  void menuStep(int direction);
  void backToTabRow();
  void placePointer(const eng::GameObject* target, float left = 0);
  void writeDestroyAmount();
  eng::Routine watchTitleLoad();
  // Attribute screen helpers (_GameController_screens.cpp).
  void closeAtributos();
  bool spendPoint(int& attribute, void (::AchievementController::*hook)(int));
  bool atributoExitPending_ = false;

  // Play time is summed in double precision; tempodejogo carries its float value.
  double playTime_ = 0;
  float playTimeWritten_ = 0;
  // What atualinaTempo wrote last, to write again only when the second or label changes.
  double shownSecond_ = -1;
  const eng::ui::Text* shownOn_ = nullptr;
  bool shownLabelled_ = false;
  std::string shownLabel_, shownTime_, shownText_;
  // Gamepads this controller set rumbling, stopped with it.
  std::vector<int> rumblePads_;
};
