/*
 * Checks how JSON reaches component fields by name, how components are made from a type name, and
 * how a reference is read back by field name. readField stores plain values at once and returns an
 * empty string on success or an error text. References only queue a fix-up in the LoadContext;
 * these run afterwards against a resolver that turns paths into objects. Only what the ENG_REFLECT
 * block registers can be reached this way.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/engine.h"

namespace {
enum class Mode { A = 0, B = 1, C = 2 };

class Everything : public eng::Behaviour {
  ENG_TYPE(Everything)
  int HpMax = 0;
  float velocidade = 0;
  bool ligado = false;
  std::string nome;
  // Read from its number in the data, so 2 arrives as C.
  Mode mode = Mode::A;
  eng::Vec2 v2;
  eng::Vec3 v3;
  eng::Color cor;
  // An object reference and, below it, a component reference. Both are given as an object's path;
  // the second resolves to the component of that type on the object.
  eng::Ref<eng::GameObject> alvo;
  eng::Ref<Everything> outro;
  std::vector<int> lista;
  std::array<float, 3> fixos{};
  std::vector<eng::Ref<eng::GameObject>> objetos;
};

// Resolves paths against object names, as scene data does.
struct NameResolver : eng::RefResolver {
  // Borrowed pointers: the objects belong to the runtime.
  std::map<std::string, eng::GameObject*> byPath;
  // Null for an unknown path is what makes the fix-up report an error.
  eng::GameObject* findObject(const std::string& path) override {
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
  }
};
}  // namespace

ENG_REFLECT(Everything) {
  r.field("HpMax", &Everything::HpMax);
  r.field("velocidade", &Everything::velocidade);
  r.field("ligado", &Everything::ligado);
  r.field("nome", &Everything::nome);
  r.field("mode", &Everything::mode);
  r.field("v2", &Everything::v2);
  r.field("v3", &Everything::v3);
  r.field("cor", &Everything::cor);
  r.field("alvo", &Everything::alvo);
  r.field("outro", &Everything::outro);
  r.field("lista", &Everything::lista);
  r.field("fixos", &Everything::fixos);
  r.field("objetos", &Everything::objetos);
}

TEST(Reflection, EveryFieldKindArrives) {
  eng::Runtime rt;
  auto* go = rt.createObject("a");
  auto* e = go->addComponent<Everything>();
  auto* other = rt.createObject("b");
  auto* oe = other->addComponent<Everything>();
  NameResolver res;
  res.byPath = {{"a", go}, {"b", other}};
  eng::LoadContext ctx;
  // Some values are deliberately partial: v3 has no y, which reads as 0, fixos gives two of its
  // three numbers, and objetos holds a null, which becomes an empty reference rather than being
  // dropped.
  const eng::Json data = eng::Json::parse(R"({
    "HpMax": 20, "velocidade": 4.5, "ligado": true, "nome": "ção", "mode": 2,
    "v2": [1, 2], "v3": {"x": 1, "z": 3}, "cor": [255, 0, 0, 255],
    "alvo": "b", "outro": "b", "lista": [1, 2, 3], "fixos": [0.5, 1.5], "objetos": ["a", null]
  })");
  for (auto it = data.begin(); it != data.end(); ++it)
    EXPECT_EQ(eng::readField(*e, it.key(), *it, ctx), "") << it.key();
  // Runs after the fields are read; until then alvo, outro and the entries of objetos point at
  // nothing.
  for (auto& fix : ctx.fixups) EXPECT_EQ(fix(res), "");
  EXPECT_EQ(e->HpMax, 20);
  EXPECT_FLOAT_EQ(e->velocidade, 4.5f);
  EXPECT_TRUE(e->ligado);
  EXPECT_EQ(e->nome, "ção");
  EXPECT_EQ(e->mode, Mode::C);
  EXPECT_EQ(e->v2, (eng::Vec2{1, 2}));
  EXPECT_EQ(e->v3, (eng::Vec3{1, 0, 3}));
  EXPECT_FLOAT_EQ(e->cor.a, 255.0f) << "colour components are not clamped";
  EXPECT_EQ(e->alvo, other);
  EXPECT_EQ(e->outro, oe);
  EXPECT_EQ(e->lista, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(e->fixos[1], 1.5f);
  ASSERT_EQ(e->objetos.size(), 2u);
  EXPECT_EQ(e->objetos[0], go);
  EXPECT_FALSE(e->objetos[1]);
}

TEST(Reflection, BadValuesAreClearErrors) {
  struct Case {
    const char* field;
    const char* json;
    const char* expected;
  };
  // Each expected text is only a part of the message. For lista it begins with [1], the index of
  // the element that failed; fixos fails for having four values where three fit.
  const Case cases[] = {
      {"HpMax", "1.5", "expected an integer"},
      {"ligado", "1", "expected a boolean"},
      {"nome", "3", "expected a string"},
      {"v2", "[1]", "expected 2 to 2 numbers"},
      {"fixos", "[1, 2, 3, 4]", "at most 3"},
      {"lista", "[1, \"x\"]", "[1]: expected an integer"},
      {"naoExiste", "1", "unknown field 'naoExiste'"},
  };
  eng::Runtime rt;
  auto* e = rt.createObject("a")->addComponent<Everything>();
  for (const auto& c : cases) {
    // A new context for each case, so no fix-up carries over to the next one.
    eng::LoadContext ctx;
    std::string err = eng::readField(*e, c.field, eng::Json::parse(c.json), ctx);
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.field << ": " << err;
  }
  // A dangling reference fails at fix-up time.
  eng::LoadContext ctx;
  // Succeeds although no such object exists, because the path is only looked up when the fix-up
  // runs.
  EXPECT_EQ(eng::readField(*e, "alvo", eng::Json("nowhere"), ctx), "");
  NameResolver res;
  ASSERT_EQ(ctx.fixups.size(), 1u);
  EXPECT_NE(ctx.fixups[0](res).find("nowhere"), std::string::npos);
}

TEST(Reflection, RegistryMakesComponentsByName) {
  eng::Runtime rt;
  auto* go = rt.createObject("a");
  // The cast confirms that the name produced the real class and not just some component.
  EXPECT_NE(dynamic_cast<Everything*>(go->addComponent("Everything")), nullptr);
  eng::LogCapture log;
  EXPECT_EQ(go->addComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(log.contains("NoSuchType"));
  // The type is found, but it registers fields only, so a method look-up gives null.
  EXPECT_EQ(eng::TypeRegistry::find("Everything")->findMethod("anything"), nullptr);
}

// Code that knows a component only by its type's name still reaches what its reference
// fields point at; anything else, and a removed target, reads as none.
TEST(Reflection, ReferencedObjectByFieldName) {
  eng::Runtime rt;
  auto* e = rt.createObject("a")->addComponent<Everything>();
  eng::GameObject* target = rt.createObject("alvo");
  auto* other = rt.createObject("outro")->addComponent<Everything>();
  e->alvo = target;
  e->outro = other;
  EXPECT_EQ(eng::referencedObject(*e, "alvo"), target);
  // A component reference is answered with the object that carries the component.
  EXPECT_EQ(eng::referencedObject(*e, "outro"), &other->gameObject());
  // Two plain values, a list of references and an unknown name: only a single reference field
  // gives an object.
  for (const char* none : {"HpMax", "nome", "objetos", "nope"}) EXPECT_EQ(eng::referencedObject(*e, none), nullptr) << none;
  eng::destroy(target);
  // The target stays until the end of the frame, so the reference goes empty only after this step.
  rt.step(1.0f / 60);
  EXPECT_EQ(eng::referencedObject(*e, "alvo"), nullptr);
}
