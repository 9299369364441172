#pragma once
// The save record: the game controller's numbers, flags, names and progress lists as
// one plain record, stored in a slot ("savegame1" to "savegame3") as compact JSON
// with its 53 members in this order. A language record ("lang") sets only `idioma`.
//
// Unset strings are written as "" and unset lists as []; floats in the shortest form
// that reads back to the same value. Reading takes the record's defaults for what
// the text leaves out; malformed text, a member of the wrong kind or a number out of
// its member's range is refused as a whole (see read()).
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/json_record.h"

struct PlayerData {
  int passagensSecretas = 0;
  int quantidadeDeAlimentos = 0;
  float XpMin = 0;
  float XpMax = 0;
  int level = 0;
  int HpMin = 0;
  int HpMax = 0;
  float Mpmax = 0;
  float Mpmin = 0;
  int EscudoId = 0;
  int id = 0;
  std::string WeaponName;  // never written, never read
  std::vector<std::string> itensInventario;  // the inventory, by template name
  std::string escudoequipadoname;  // the equipped shield's template, or ""
  std::string armaequipadoname;    // the equipped weapon's template, or ""
  int gold = 0;
  float skillPower = 0;
  int danoMinimoStatus = 0;
  int danoMaximoStatus = 0;
  int bonusStr = 0;
  int bonusGold = 0;
  int bonusXP = 0;
  int STR = 0;
  int INT = 0;
  int DROP = 0;
  int atributoPoints = 0;
  bool botas = false;
  bool luvas = false;
  bool capacete = false;
  bool peito = false;
  bool capa = false;
  bool colar = false;
  bool anel = false;
  bool brinco = false;
  std::string spriteNamedoPlayer;  // the player's skin sheet
  std::string timeText;
  float tempodejogo = 0;
  std::vector<float> savePosition;  // x, y, z of the last bed
  std::vector<std::string> persist;
  std::vector<std::string> salasEncontradas;
  std::vector<bool> orientacao;
  std::vector<std::string> skillname;
  int skillId = 0;
  std::string skillEquipado;
  bool bumerangue = false;
  bool bat = false;
  bool pig = false;
  bool bomba = false;
  std::vector<bool> quests;
  std::vector<std::string> portal;
  int quantidadeVelhos = 0;
  std::string idioma;  // empty in slots; the language label in "lang"
  int shieldPontoMin = 0;

  // The record as stored.
  std::string toText() const;
  // A record from stored text, or why it cannot be one.
  static eng::Parsed<PlayerData> read(std::string_view text);
};

ENG_RECORD(PlayerData, passagensSecretas, quantidadeDeAlimentos, XpMin, XpMax, level, HpMin, HpMax, Mpmax, Mpmin,
           EscudoId, id, WeaponName, itensInventario, escudoequipadoname, armaequipadoname, gold, skillPower,
           danoMinimoStatus, danoMaximoStatus, bonusStr, bonusGold, bonusXP, STR, INT, DROP, atributoPoints, botas,
           luvas, capacete, peito, capa, colar, anel, brinco, spriteNamedoPlayer, timeText, tempodejogo, savePosition,
           persist, salasEncontradas, orientacao, skillname, skillId, skillEquipado, bumerangue, bat, pig, bomba,
           quests, portal, quantidadeVelhos, idioma, shieldPontoMin)
