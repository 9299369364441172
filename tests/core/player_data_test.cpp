// The save record's stored form: compact JSON, members in their order, "" and [] when
// unset, floats in the shortest form that reads back the same.
#include "core/PlayerData.h"

#include <gtest/gtest.h>

#include <string>

#include "core/roomProgress.h"

namespace {

// Leaves some members unset on purpose, such as WeaponName, persist, portal and skillPower, so
// that the golden text covers the default of a string, a list and a number as well as set values.
// The floats 0.1f, -1.1f and 1234.567f have no exact binary form, so they show whether the writer
// picks the shortest digits.
PlayerData fixtureRecord() {
  PlayerData d;
  d.passagensSecretas = 2;
  d.quantidadeDeAlimentos = 5;
  d.XpMin = 0.1f;
  d.XpMax = 100.5f;
  d.level = 3;
  d.HpMin = 8;
  d.HpMax = 10;
  d.Mpmax = 20;
  d.Mpmin = 12.5f;
  d.EscudoId = 2;
  d.id = 1;
  d.itensInventario = {"espada", "escudo_madeira"};
  d.escudoequipadoname = "escudo_madeira";
  d.gold = 1234;
  d.danoMinimoStatus = 3;
  d.danoMaximoStatus = 9;
  d.bonusStr = 1;
  d.STR = 2;
  d.INT = 1;
  d.DROP = 1;
  d.botas = true;
  d.capa = true;
  d.spriteNamedoPlayer = "char_b";
  d.timeText = "01:02:03";
  d.tempodejogo = 1234.567f;
  d.savePosition = {3, 0.75f, -1.1f};
  d.salasEncontradas = {"mapa1sala_inicio"};
  d.orientacao = {true};
  d.skillname = {"bumerangue"};
  d.skillEquipado = "bumerangue";
  d.bumerangue = true;
  d.quests = {false, true};
  d.quantidadeVelhos = 4;
  d.idioma = "中文 (简体)";
  d.shieldPontoMin = 10;
  return d;
}

// The pieces join into one line with no space between them, because the writer's text is compared
// byte for byte. The last piece needs the ~ delimiter: the language name ends in a bracket
// followed by a quote, which would close a plain raw string early. A new member of the record has
// to be added here at its place in the order.
const char* const kGolden =
    R"({"passagensSecretas":2,"quantidadeDeAlimentos":5,"XpMin":0.1,"XpMax":100.5,"level":3,"HpMin":8,)"
    R"("HpMax":10,"Mpmax":20,"Mpmin":12.5,"EscudoId":2,"id":1,"WeaponName":"",)"
    R"("itensInventario":["espada","escudo_madeira"],"escudoequipadoname":"escudo_madeira","armaequipadoname":"",)"
    R"("gold":1234,"skillPower":0,"danoMinimoStatus":3,"danoMaximoStatus":9,"bonusStr":1,"bonusGold":0,)"
    R"("bonusXP":0,"STR":2,"INT":1,"DROP":1,"atributoPoints":0,"botas":true,"luvas":false,"capacete":false,)"
    R"("peito":false,"capa":true,"colar":false,"anel":false,"brinco":false,"spriteNamedoPlayer":"char_b",)"
    R"("timeText":"01:02:03","tempodejogo":1234.567,"savePosition":[3,0.75,-1.1],"persist":[],)"
    R"("salasEncontradas":["mapa1sala_inicio"],"orientacao":[true],"skillname":["bumerangue"],"skillId":0,)"
    R"("skillEquipado":"bumerangue","bumerangue":true,"bat":false,"pig":false,"bomba":false,)"
    R"~("quests":[false,true],"portal":[],"quantidadeVelhos":4,"idioma":"中文 (简体)","shieldPontoMin":10})~";

TEST(PlayerDataText, AFixtureRecordWritesItsGoldenTextAndReadsBackTheSame) {
  const PlayerData d = fixtureRecord();
  EXPECT_EQ(d.toText(), kGolden);
  eng::Parsed<PlayerData> back = PlayerData::read(kGolden);
  ASSERT_TRUE(back) << back.error();
  // Writing the parsed record again compares all stored members at once; the exact float checks
  // below show that no bit was lost on the way.
  EXPECT_EQ(back->toText(), kGolden);
  EXPECT_EQ(back->XpMin, 0.1f);
  EXPECT_EQ(back->tempodejogo, 1234.567f);
  EXPECT_EQ(back->idioma, "中文 (简体)");
}

TEST(PlayerDataText, MissingMembersTakeTheRecordsDefaultsAndBadTextIsRefused) {
  // The unknown member is skipped without an error, while the two known ones are taken.
  eng::Parsed<PlayerData> some = PlayerData::read(R"({"level":4,"persist":["a"],"somethingElse":1})");
  ASSERT_TRUE(some) << some.error();
  PlayerData expected;
  expected.level = 4;
  expected.persist = {"a"};
  EXPECT_EQ(some->toText(), expected.toText());
  EXPECT_EQ(PlayerData::read("{}")->toText(), PlayerData().toText());

  // Each row pairs a text with a piece of the error it must give. A value of the wrong kind or
  // range has to name its member, so a damaged record can be traced.
  struct Case {
    const char* text;
    const char* says;
  } bad[] = {
      {"", "syntax error"},
      {R"({"level":3,"HpMax":)", "syntax error"},
      {R"({"level":"x"})", "member 'level'"},
      {R"({"gold":1e12})", "member 'gold'"},
      {R"({"quests":[1]})", "member 'quests'"},
      {R"([1,2])", "expected an object"},
  };
  for (const Case& c : bad) {
    eng::Parsed<PlayerData> p = PlayerData::read(c.text);
    ASSERT_FALSE(p) << c.text;
    EXPECT_NE(p.error().find(c.says), std::string::npos) << c.text << " -> " << p.error();
  }
}

TEST(RoomProgress, FoundRoomsOverOnePointEightRoundedHalfToEvenPlusFour) {
  auto rooms = [](int n) {
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i) r.push_back("sala" + std::to_string(i));
    return r;
  };
  // Worked rows: 18 / 1.8 = 10, plus 4 is 14; 20 / 1.8 = 11.1, rounded to 11, gives 15; 172 / 1.8
  // = 95.6, rounded to 96, gives 100.
  const std::pair<int, int> table[] = {{0, 4}, {9, 9}, {18, 14}, {20, 15}, {172, 100}};
  for (auto [found, percent] : table) EXPECT_EQ(roomProgress::percentage(rooms(found)), percent) << found;
  // Three distinct rooms give 3 / 1.8 = 1.7, so 2 + 4 = 6. Counting all five entries would give 3
  // + 4 = 7, so the comparison notices a lost duplicate check.
  std::vector<std::string> twice = {"a", "b", "a", "c", "b"};
  EXPECT_EQ(roomProgress::percentage(twice), roomProgress::percentage({"a", "b", "c"})) << "duplicates once";
}

}  // namespace
