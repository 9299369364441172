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
#include "engine/engine.h"
#include "engine/input/input_actions.h"

class AudioController;
class Hud;
class CameraShake;

class _GameController : public eng::Behaviour {
  ENG_TYPE(_GameController)

  // ---- identity and links ----
  // The play scene's controller, published at its creation.
  static eng::Ref<_GameController> instance;
  eng::Ref<eng::Behaviour> PlayerController;  // the player avatar, found by type at start-up
  eng::Ref<::AudioController> AudioController;
  eng::Ref<::Hud> Hud;
  eng::Ref<::CameraShake> CameraShake;  // on the object "shake_att"
  eng::Ref<eng::Behaviour> mapTransissao;  // the plane-walk controller
  eng::Ref<eng::GameObject> vibrationController;  // console rumble object; unused here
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

  // ---- dialogue box ----
  eng::Ref<eng::GameObject> hudchat;
  std::vector<std::string> avatar;  // portraits
  eng::Ref<eng::Behaviour> cutscene;  // the scene speaking now

  // ---- HUD ----
  eng::Ref<eng::GameObject> panelHud;
  eng::Ref<eng::GameObject> panelShield;
  eng::Ref<eng::GameObject> shieldObj;
  eng::Ref<eng::GameObject> panelDropHud;
  eng::Ref<eng::GameObject> panelPickupHud;
  eng::Ref<eng::GameObject> panelSalvando;
  eng::Ref<eng::GameObject> panelSave;
  eng::Ref<eng::GameObject> panelfasename;
  eng::Ref<eng::GameObject> faseAtual;
  std::vector<eng::Ref<eng::GameObject>> stagenameObj;
  eng::Ref<eng::GameObject> buttonAtributo;
  eng::Ref<eng::GameObject> btnAtributoMobile;

  // ---- map ----
  std::vector<eng::Ref<eng::GameObject>> canvasMap;
  eng::Ref<eng::GameObject> panelMap;
  std::vector<eng::Ref<eng::GameObject>> minimapsTras;
  std::vector<eng::Ref<eng::GameObject>> minimapsFrente;
  std::vector<eng::Ref<eng::GameObject>> tilemaps;

  // ---- ending ----
  eng::Ref<eng::GameObject> panelFinal_cutscene;
  eng::Ref<eng::GameObject> zeramento;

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

  // ---- text forms ----
  // A number in its shortest general decimal form: 20 -> "20", 12.5 -> "12.5".
  static std::string numberText(float value);
  // Hours, minutes and seconds of a play time as "HH:MM:SS"; whole days are not shown.
  static std::string playTimeText(double seconds);

 private:
  void wireInput();
  void stopRumble();
  eng::Routine stopRumbleAfter(float seconds);
  void continueOrNewGame();
  void removeOpenedIceCaveDoor();
  void loadTexts();
  void writeMenuLabel(int index, const std::string& text);

  // Play time is summed in double precision; tempodejogo carries its float value.
  double playTime_ = 0;
  float playTimeWritten_ = 0;
  // Gamepads this controller set rumbling, stopped with it.
  std::vector<int> rumblePads_;
};
