// The pause menu: opening and closing, the back step by state, the tab row, the
// inventory list, the item panels, equipping and destroying, and the status page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/slotInventario.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_system.h"
#include "player/item.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The two settings differ from 1 and from each other, so a source given the wrong one is noticed.
// Dimmed music is 0.3 * 0.8 = 0.24.
constexpr float kMusic = 0.8f;
constexpr float kEffects = 0.6f;
const eng::Color kTrue{1, 0.8f, 0.2f, 1};
const eng::Color kFalse{0.5f, 0.5f, 0.5f, 1};

// A play scene's pause menu built in code: the controller, its audio, the menu's
// panels, tab icons (with the tab animator), slot buttons and labels, and inventory
// entries standing for item templates.
struct MenuRig {
  // Declared first and so destroyed last; the raw pointers below refer to objects made through it.
  // Tables build a new rig per row, so no menu state carries over.
  eng::Runtime rt;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  eng::GameObject* canvas = nullptr;
  std::vector<eng::GameObject*> slots;

  // The slot count can be set below the number of entries to test a list that does not fit.
  explicit MenuRig(int slotCount = 4) {
    AudioController::volumeMaximoMusica = kMusic;
    AudioController::volumeMaximoFX = kEffects;
    auto* audioObject = rt.createObject("_AudioController");
    audio = audioObject->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sMusic = rt.createObject("sMusic", audioObject)->addComponent<eng::audio::AudioSource>();
    audio->sFX = rt.createObject("sFX", audioObject)->addComponent<eng::audio::AudioSource>();
    audio->sFX2 = rt.createObject("sFX2", audioObject)->addComponent<eng::audio::AudioSource>();
    // The clip names repeat the field names, so a test can tell from a source's clip() which sound
    // was last given to it.
    audio->clic = "clic";
    audio->buttonEquip = "buttonEquip";
    audio->buttonDestroi = "buttonDestroi";
    for (int i = 0; i <= 10; ++i) audio->SoundFX.push_back("SoundFX" + std::to_string(i));

    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    gc = rt.createObject("_GameController")->addComponent<_GameController>();
    // The menu root starts hidden and the menu's panels hang under it. Each panel also has its own
    // active flag, and that flag is what the tests read.
    gc->Pause = object("Pause", canvas, false);
    eng::GameObject* pause = gc->Pause.get();
    gc->inventory = object("inventory", pause, false);
    gc->skills = object("skills", pause, false);
    gc->unknowpanel = object("unknowpanel", pause, false);
    gc->descricao = object("descricao", pause, false);
    gc->itemconfirm = object("itemconfirm", pause, false);
    gc->itemconfirm2 = object("itemconfirm2", pause, false);
    gc->itemconfirmEspada = object("itemconfirmEspada", pause, false);
    gc->panelDestroi = object("panelDestroi", pause, false);
    gc->panelconfirmaHome = object("panelconfirmaHome", pause, false);
    // A child of the canvas and not of the menu root, so it can be seen in play while the menu is
    // hidden.
    gc->panelShield = object("panelShield", canvas, false);
    gc->dedo = &object("dedo", pause)->transform();
    // Three different x positions, so comparing the position of dedo with an icon shows which tab
    // it stands on.
    gc->iconInventory = icon("iconInventory", {-100, 250});
    gc->iconSkill = icon("iconSkill", {0, 250});
    gc->iconUnknow = icon("iconUnknow", {100, 250});
    gc->colorTrue = kTrue;
    gc->colorFalse = kFalse;

    for (int i = 0; i < slotCount; ++i) {
      eng::GameObject* s = object("slot" + std::to_string(i), gc->inventory.get());
      // Slots stand 80 units apart from x = 150: 150, 230, 310, 390. The panel placement and
      // marker checks depend on these being different.
      s->transform().setPosition({150.0f + 80.0f * static_cast<float>(i), 100, 0});
      s->addComponent<eng::ui::Image>();
      auto* b = s->addComponent<eng::ui::Button>();
      // Slots start shut; loading the inventory list opens those that hold an entry.
      b->interactable = false;
      b->onClick.push_back(eng::ui::UICall{{}, false, "usarItem", {}});
      s->addComponent<slotInventario>()->idSlot = i;
      auto* image = object("icone", s)->addComponent<eng::ui::Image>();
      // slot, slotImage, textItemquantidade and slots run in parallel: index i is the same slot in
      // each, and equals that slot's idSlot.
      gc->slot.emplace_back(b);
      gc->slotImage.emplace_back(image);
      gc->textItemquantidade.emplace_back(label("quantidade", s));
      slots.push_back(s);
    }
    // A rig built with no slots has no slot 0 to refer to.
    if (!slots.empty()) gc->inventoryBT = gc->slot[0];
    gc->primeirobotaoskill = button("skill0", gc->skills.get(), {-300, 100});
    gc->primeirobotaoconfig = button("voltarTitulo", gc->unknowpanel.get(), {-160, 100});
    gc->primeirobotaoconfigCONFIRMA = button("nao", gc->panelconfirmaHome.get(), {100, -50});
    // Three item panels, each with its own first button: one to equip, one for the equipped shield
    // and one for the equipped sword. The destroy button belongs to the first alone.
    gc->fistPainelItemInfo = button("equipar", gc->itemconfirm.get(), {-100, 40});
    gc->botaoDestroi = button("destruir", gc->itemconfirm.get(), {-100, 0});
    gc->fistPainelItemInfo2 = button("desequipar", gc->itemconfirm2.get(), {-100, 20});
    gc->fistPainelItemInfo3 = button("desequipar", gc->itemconfirmEspada.get(), {-100, 20});
    gc->buttondestroi = button("destruir", gc->panelDestroi.get(), {0, -75});
    // The calls scene data binds to the panels' buttons.
    bind(gc->fistPainelItemInfo, "equipar");
    bind(gc->botaoDestroi, "openpaneldestroi");
    bind(gc->fistPainelItemInfo2, "desequiparEscudo");
    bind(gc->fistPainelItemInfo3, "desequipar");
    bind(gc->buttondestroi, "destruir");
    bind(gc->primeirobotaoconfig, "OpenConfirmHome");
    gc->textName = label("textName", gc->descricao.get());
    gc->txtdamage = label("txtdamage", gc->descricao.get());
    gc->txtATT = label("txtATT", gc->inventory.get());
    gc->txtLevel = label("txtLevel", gc->inventory.get());
    gc->txtMagia = label("txtMagia", gc->inventory.get());
    gc->NomeItem = label("NomeItem", gc->panelDestroi.get());
    gc->txtquantidadeDestroir = label("quantidade", gc->panelDestroi.get());
    gc->iconitemdestroi = object("icone", gc->panelDestroi.get())->addComponent<eng::ui::Image>();
    gc->hpbar = object("hpbar", gc->inventory.get())->addComponent<eng::ui::Image>();
    gc->mpbar = object("mpbar", gc->inventory.get())->addComponent<eng::ui::Image>();
    gc->xpbar = &object("xpbar", gc->inventory.get())->transform();
    gc->iconequip = object("iconequip", gc->inventory.get(), false);
    gc->iconequipeescudo = object("iconequipeescudo", gc->inventory.get(), false);
    gc->slotweaponCor1 = object("slotweaponCor1", gc->inventory.get());
    gc->slotweaponCor2 = object("slotweaponCor2", gc->inventory.get(), false);
    for (int i = 0; i < 8; ++i) {
      gc->slotsDoInventario.emplace_back(object("armadura", gc->inventory.get())->addComponent<eng::ui::Image>());
      // A sprite to start from, so a test can tell an armour slot that was left alone from one
      // that was given an icon.
      gc->slotsDoInventario.back()->sprite = "vazio";
      gc->NovoSlotsDoInventario.push_back("armadura" + std::to_string(i));
    }
    for (int i = 0; i < 12; ++i) {
      auto* img = object("habilidade", gc->skills.get())->addComponent<eng::ui::Image>();
      // An alpha other than 255 and unequal colour channels let a test see that marking a skill
      // changes the alpha and keeps the colour.
      img->color = {0.2f, 0.4f, 0.6f, 0.3f};
      gc->skillSlots.emplace_back(img);
      gc->skillMenuIcons.push_back("habilidade" + std::to_string(i));
    }

    // Indexed by item id, 0 to 12. Id 1 is a sword of 3 to 6, id 3 does no damage, id 6 is a
    // shield of 10 points and id 12 a sword of 11 to 18.
    gc->danoMin = {1, 3, 4, 0, 0, 0, 1, 1, 1, 1, 1, 9, 11};
    gc->danoMax = {2, 6, 7, 0, 0, 0, 2, 2, 2, 2, 2, 15, 18};
    gc->EscudoPontos = {0, 0, 0, 0, 0, 0, 10, 15, 20, 25, 30, 0, 0};
    gc->corDoCorte.assign(13, eng::Color{1, 1, 1, 1});
    // Names, texts and icons have thirteen entries like the tables above, so an id such as 40 is
    // past the end of each.
    for (int i = 0; i < 13; ++i) {
      gc->spriteDoItem.push_back("icone" + std::to_string(i));
      gc->itensName.push_back("nome" + std::to_string(i));
      gc->itensdescricao.push_back("descricao" + std::to_string(i));
    }
    gc->menu.assign(55, "");
    // This word has no colon, while dialogos[140] below brings its own: the descriptions come out
    // as "Dano: 3-6" and "Escudo: 10".
    gc->menu[51] = "Dano";
    gc->dialogos.assign(141, "");
    gc->dialogos[96] = "Botas";
    gc->dialogos[140] = "Escudo: ";
    // The menu opens from this state alone, so a test that needs another one sets it after
    // construction.
    gc->CurrentState = GameState::GAMEPLAY;
    gc->XpMax = 100;
    // Stepped last, so the components start with their references and tables already filled.
    rt.stepFrames(1, kFrame);
  }

  eng::GameObject* object(const std::string& name, eng::GameObject* parent, bool active = true) {
    eng::GameObject* go = rt.createObject(name, parent);
    go->setActive(active);
    return go;
  }
  eng::ui::Text* label(const std::string& name, eng::GameObject* parent) {
    return object(name, parent)->addComponent<eng::ui::Text>();
  }
  eng::ui::Button* button(const std::string& name, eng::GameObject* parent, eng::Vec2 at) {
    eng::GameObject* go = object(name, parent);
    go->transform().setPosition({at.x, at.y, 0});
    go->addComponent<eng::ui::Image>();
    return go->addComponent<eng::ui::Button>();
  }
  // The click finds the controller's method by its name, as scene data does, so a test that clicks
  // also checks that the name leads to the method.
  void bind(const eng::Ref<eng::ui::Button>& b, const char* method) {
    b->onClick.push_back(eng::ui::UICall{&gc->gameObject(), true, method, {}});
  }
  eng::GameObject* icon(const std::string& name, eng::Vec2 at) {
    eng::GameObject* go = object(name, gc->Pause.get());
    go->transform().setPosition({at.x, at.y, 0});
    go->addComponent<eng::ui::Image>();
    auto* a = go->addComponent<eng::Animator>();
    a->controller = "aba";
    // Time scale is 0 while the menu is open. An animator on game time would stand still and never
    // leave its first state.
    a->updateMode = eng::Animator::UpdateMode::UnscaledTime;
    a->setController("aba");
    return go;
  }

  // An inventory entry: an object carrying the item component, as a template does.
  eng::GameObject* entry(const std::string& name, const char* type, int idItem, int amount = 1) {
    // Entries are appended in call order, which is also slot order. Nothing is drawn here: the
    // slots show an entry when the list is next loaded, so tests add entries before opening the
    // menu.
    eng::GameObject* go = rt.createObject(name);
    auto* it = go->addComponent<item>();
    it->tipoDoItem = type;
    it->idItem = idItem;
    it->quantidade = amount;
    gc->itemInventory.emplace_back(go);
    return go;
  }
  // Takes the entry itself, not an index, so it can still read a stack that has left the inventory
  // list.
  static int amountOf(const eng::Ref<eng::GameObject>& e) { return e->getComponent<item>()->quantidade; }
  slotInventario* slotOf(int i) const { return slots[static_cast<size_t>(i)]->getComponent<slotInventario>(); }

  void frames(int n) { rt.stepFrames(n, kFrame); }
  // One push of the menu direction, released again.
  void push(int direction) {
    // Both halves run without a frame between them: one call is one step, and the direction is
    // back at rest before the next.
    gc->OnMovementPerformed({static_cast<float>(direction), 0});
    gc->OnMovementCanceled();
  }
  // The button's click, as the confirm key or a touch gives it.
  static void click(const eng::Ref<eng::ui::Button>& b) { b->click(); }
  void clickSlot(int i) { slots[static_cast<size_t>(i)]->getComponent<eng::ui::Button>()->click(); }

  // The same input also closes or steps back, so a second call undoes the first when the tab row
  // has the focus.
  void open() { gc->OnMenuPerformed(); }
  // Open the menu and go to a state the way a player does.
  void reach(GameState s) {
    // Expects a closed menu in free play. Paths through the inventory need at least one entry, or
    // the confirm release stays on the tab row.
    if (s == GameState::GAMEPLAY) return;
    open();
    switch (s) {
      case GameState::INVENTORY: gc->OnJumpCanceled(); break;
      case GameState::SKILL: push(1); gc->OnJumpCanceled(); break;
      case GameState::CONFIG: push(1); push(1); gc->OnJumpCanceled(); break;
      case GameState::ITEMINFO: gc->OnJumpCanceled(); clickSlot(0); break;
      // Goes through the panel of slot 0, so the first entry must be unequipped and of a kind that
      // can be destroyed.
      case GameState::DESTROI: gc->OnJumpCanceled(); clickSlot(0); click(gc->botaoDestroi); break;
      case GameState::CONFIGCONFIRM: push(1); push(1); gc->OnJumpCanceled(); gc->OpenConfirmHome(); break;
      default: break;
    }
    // A fatal check in a helper returns from the helper alone. The calling test goes on, so
    // further failures after this one may be its consequence.
    ASSERT_EQ(gc->CurrentState, s);
  }

  // Reads the object's own flag, not its parents': a panel left on under a hidden menu root still
  // counts as shown. An empty reference counts as hidden.
  bool shown(const eng::Ref<eng::GameObject>& go) const { return go && go->activeSelf(); }
  eng::ui::Image* imageOf(const eng::Ref<eng::GameObject>& go) const { return go->getComponent<eng::ui::Image>(); }
  float music() const { return audio->sMusic->volume(); }
  float fx() const { return audio->sFX->volume(); }
  float fx2() const { return audio->sFX2->volume(); }
};

enum class Action { MenuRelease, Cancel, ConfirmRelease, Right, Left };

const char* actionName(Action a) {
  // Indexed by the value of Action, so the names must stay in the order of the enumerators.
  static const char* const names[] = {"menu released", "cancel", "confirm released", "+1", "-1"};
  return names[static_cast<int>(a)];
}

// Every menu state under every menu input: the state that follows, whether time is
// stopped, and the sound with it (music at 0.3 of its setting and effects silent while
// stopped; both back to their settings when the menu closes).
TEST(PauseMenu, StateByActionTable) {
  using S = GameState;
  using A = Action;
  struct Case {
    S from;
    A action;
    S to;
    bool stopped;
  };
  // Eight states by five inputs, forty rows. Back goes up one level, except that DESTROI returns
  // straight to INVENTORY and not to ITEMINFO. CONFIGCONFIRM ignores these five inputs altogether,
  // and GAMEPLAY answers to the menu release alone.
  const Case cases[] = {
      {S::GAMEPLAY, A::MenuRelease, S::PAUSE, true},   {S::GAMEPLAY, A::Cancel, S::GAMEPLAY, false},
      {S::GAMEPLAY, A::ConfirmRelease, S::GAMEPLAY, false}, {S::GAMEPLAY, A::Right, S::GAMEPLAY, false},
      {S::GAMEPLAY, A::Left, S::GAMEPLAY, false},

      {S::PAUSE, A::MenuRelease, S::GAMEPLAY, false},  {S::PAUSE, A::Cancel, S::GAMEPLAY, false},
      {S::PAUSE, A::ConfirmRelease, S::INVENTORY, true}, {S::PAUSE, A::Right, S::PAUSE, true},
      {S::PAUSE, A::Left, S::PAUSE, true},

      {S::INVENTORY, A::MenuRelease, S::PAUSE, true},  {S::INVENTORY, A::Cancel, S::PAUSE, true},
      {S::INVENTORY, A::ConfirmRelease, S::INVENTORY, true}, {S::INVENTORY, A::Right, S::INVENTORY, true},
      {S::INVENTORY, A::Left, S::INVENTORY, true},

      {S::SKILL, A::MenuRelease, S::PAUSE, true},      {S::SKILL, A::Cancel, S::PAUSE, true},
      {S::SKILL, A::ConfirmRelease, S::SKILL, true},   {S::SKILL, A::Right, S::SKILL, true},
      {S::SKILL, A::Left, S::SKILL, true},

      {S::CONFIG, A::MenuRelease, S::PAUSE, true},     {S::CONFIG, A::Cancel, S::PAUSE, true},
      {S::CONFIG, A::ConfirmRelease, S::CONFIG, true}, {S::CONFIG, A::Right, S::CONFIG, true},
      {S::CONFIG, A::Left, S::CONFIG, true},

      {S::ITEMINFO, A::MenuRelease, S::INVENTORY, true}, {S::ITEMINFO, A::Cancel, S::INVENTORY, true},
      {S::ITEMINFO, A::ConfirmRelease, S::ITEMINFO, true}, {S::ITEMINFO, A::Right, S::ITEMINFO, true},
      {S::ITEMINFO, A::Left, S::ITEMINFO, true},

      {S::DESTROI, A::MenuRelease, S::INVENTORY, true}, {S::DESTROI, A::Cancel, S::INVENTORY, true},
      {S::DESTROI, A::ConfirmRelease, S::DESTROI, true}, {S::DESTROI, A::Right, S::DESTROI, true},
      {S::DESTROI, A::Left, S::DESTROI, true},

      {S::CONFIGCONFIRM, A::MenuRelease, S::CONFIGCONFIRM, true}, {S::CONFIGCONFIRM, A::Cancel, S::CONFIGCONFIRM, true},
      {S::CONFIGCONFIRM, A::ConfirmRelease, S::CONFIGCONFIRM, true},
      {S::CONFIGCONFIRM, A::Right, S::CONFIGCONFIRM, true}, {S::CONFIGCONFIRM, A::Left, S::CONFIGCONFIRM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(gameStateName(c.from)) + ", " + actionName(c.action));
    MenuRig t;
    // Three pieces leave room for the +1 in the destroy panel to move the amount from 1 to 2.
    t.entry("espada", "espada", 1, 3);
    t.reach(c.from);
    // Read after reach, because getting to SKILL or CONFIG has already moved the tab.
    const int tab = t.gc->iconAba;
    switch (c.action) {
      case A::MenuRelease: t.gc->OnMenuPerformed(); break;
      case A::Cancel: t.gc->OnBackpPerformed(); break;
      case A::ConfirmRelease: t.gc->OnJumpCanceled(); break;
      case A::Right: t.push(1); break;
      case A::Left: t.push(-1); break;
    }
    // One side is made a std::string so that the texts are compared and not two pointers; a
    // failure then prints the state names.
    EXPECT_EQ(gameStateName(t.gc->CurrentState), std::string(gameStateName(c.to)));
    if (c.stopped) {
      EXPECT_EQ(eng::Time::timeScale, 0.0f);
      EXPECT_FLOAT_EQ(t.music(), 0.3f * kMusic);
      EXPECT_FLOAT_EQ(t.fx(), 0.0f);
      EXPECT_TRUE(t.shown(t.gc->Pause));
    } else {
      EXPECT_EQ(eng::Time::timeScale, 1.0f);
      // Starting in GAMEPLAY and staying there, the menu was never open, so there is no restored
      // sound to check.
      if (c.from != S::GAMEPLAY) {
        EXPECT_FLOAT_EQ(t.music(), kMusic);
        EXPECT_FLOAT_EQ(t.fx(), kEffects);
        EXPECT_FLOAT_EQ(t.fx2(), kEffects);
      }
      EXPECT_FALSE(t.shown(t.gc->Pause));
      EXPECT_FALSE(t.gc->pauseState);
    }
    if (c.from == S::PAUSE && c.action == A::Right) {
      EXPECT_EQ(t.gc->iconAba, 1);
    }
    // Leaves out the cases where the tab may change: input on the tab row itself, the steps back,
    // and rows that end in play.
    if (c.from != S::PAUSE && c.to != S::GAMEPLAY && c.action != A::MenuRelease && c.action != A::Cancel) {
      EXPECT_EQ(t.gc->iconAba, tab) << "the tab row steps only while it has the focus";
    }
    if (c.from == S::DESTROI) {
      // The amount starts at 1. Right makes it 2, shown as "2/3"; left is held at the lower bound,
      // and the confirm release leaves it alone.
      const int amount = c.action == A::Right ? 2 : 1;
      if (c.to == S::DESTROI) {
        EXPECT_EQ(t.gc->quantidadeDestroi, amount);
        EXPECT_EQ(t.gc->txtquantidadeDestroir->text, std::to_string(amount) + "/3");
      } else {
        EXPECT_FALSE(t.shown(t.gc->panelDestroi));
      }
    }
    if (c.to == S::PAUSE && c.from != S::GAMEPLAY) {
      EXPECT_EQ(eng::ui::selected(), nullptr) << "the tab row has focus";
    }
  }
}

TEST(PauseMenu, OpeningStopsTimeAndDimsTheSoundAndClosingRestoresBoth) {
  MenuRig t;
  t.gc->gold = 321;
  t.gc->GoldTxt = t.label("GoldTxt", t.canvas);
  // Set before opening, which works out the damage: weapon 1 gives 3 to 6, and strength 2 plus
  // bonus 1 lift the upper end to 6 + 2 + 1 = 9. The lower end stays 3.
  t.gc->STR = 2;
  t.gc->bonusStr = 1;
  t.gc->id = 1;
  t.open();
  EXPECT_EQ(t.gc->CurrentState, GameState::PAUSE);
  EXPECT_TRUE(t.gc->pauseState);
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
  EXPECT_FLOAT_EQ(t.music(), 0.3f * kMusic);
  EXPECT_FLOAT_EQ(t.fx(), 0.0f);
  EXPECT_FLOAT_EQ(t.fx2(), kEffects) << "the tab's beep plays at the effect volume";
  EXPECT_EQ(t.gc->GoldTxt->text, "321");
  EXPECT_EQ(t.gc->danoMinimoStatus, 3);
  EXPECT_EQ(t.gc->danoMaximoStatus, 9) << "strength and its bonus raise the upper end";
  EXPECT_EQ(t.gc->txtATT->text, "3-9");
  EXPECT_TRUE(t.shown(t.gc->inventory));
  EXPECT_TRUE(t.shown(t.gc->descricao));
  EXPECT_EQ(t.gc->dedo->position(), t.gc->iconInventory->transform().position());

  // Assigned directly while the menu is open, without the equip path, so that the shield panel
  // checked at the end is switched on by the closing.
  t.gc->EscudoEqupedo = t.entry("escudo", "escudo", 6);
  t.frames(30);  // real time passes in the menu, game time does not
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
  t.gc->OnMenuPerformed();
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(t.music(), kMusic);
  EXPECT_FLOAT_EQ(t.fx(), kEffects);
  EXPECT_FLOAT_EQ(t.fx2(), kEffects);
  EXPECT_EQ(t.gc->iconAba, 0);
  // Closing must clear the flag of each of these panels, since hiding the menu root alone would
  // leave them set.
  for (auto* p : {&t.gc->inventory, &t.gc->skills, &t.gc->itemconfirm, &t.gc->descricao, &t.gc->unknowpanel})
    EXPECT_FALSE(t.shown(*p));
  EXPECT_TRUE(t.shown(t.gc->panelShield)) << "a shield is equipped";
}

TEST(PauseMenu, StaysShutOutsideFreePlayAtNormalSpeed) {
  struct Case {
    GameState state;
    float scale;
  };
  // The first two rows are in free play at a speed other than 1; the other four run at normal
  // speed in another state. Either one alone must keep the menu shut.
  const Case cases[] = {{GameState::GAMEPLAY, 0.2f}, {GameState::GAMEPLAY, 0.0f}, {GameState::CUTSCENE, 1.0f},
                        {GameState::MORTO, 1.0f}, {GameState::SHOP, 1.0f}, {GameState::MAP, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(gameStateName(c.state)) + " at " + std::to_string(c.scale));
    MenuRig t;
    // Set after construction, because the rig ends in GAMEPLAY.
    t.gc->CurrentState = c.state;
    eng::Time::timeScale = c.scale;
    // If both calls got through, the first would open and the second close the menu, leaving
    // GAMEPLAY at scale 1. No row expects that pair, so one call cannot hide the other.
    t.gc->OnMenuPerformed();
    t.gc->OpenMenu();  // a touch button or the gamepad-loss pause goes through the same gate
    EXPECT_FALSE(t.shown(t.gc->Pause));
    EXPECT_EQ(t.gc->CurrentState, c.state);
    EXPECT_EQ(eng::Time::timeScale, c.scale);
  }
}

TEST(PauseMenu, TheTabRowStepsWithinItsThreeTabs) {
  MenuRig t;
  t.open();
  eng::LogCapture log;
  t.push(-1);
  EXPECT_EQ(t.gc->iconAba, 0) << "no tab left of the first";
  struct Step {
    int direction, tab;
    // Pointers to members let the table name a panel and an icon before there is an object to take
    // them from; they are applied to t.gc in the loop.
    eng::Ref<eng::GameObject> _GameController::*panel;
    eng::Ref<eng::GameObject> _GameController::*icon;
  };
  // The third step pushes right on the last tab, so its row repeats the second: tab 2 stays.
  const Step steps[] = {{1, 1, &_GameController::skills, &_GameController::iconSkill},
                        {1, 2, &_GameController::unknowpanel, &_GameController::iconUnknow},
                        {1, 2, &_GameController::unknowpanel, &_GameController::iconUnknow},
                        {-1, 1, &_GameController::skills, &_GameController::iconSkill},
                        {-1, 0, &_GameController::inventory, &_GameController::iconInventory}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tab);
    t.push(s.direction);
    t.frames(2);  // the icons animate in real time while time stands still
    EXPECT_EQ(t.gc->iconAba, s.tab);
    EXPECT_TRUE(t.shown(t.gc->*s.panel));
    // The description panel goes with the inventory tab and is hidden on the other two.
    EXPECT_EQ(t.gc->descricao->activeSelf(), s.tab == 0);
    // Looks at the three icons after each step, so an icon that keeps its highlight after the tab
    // has moved on is caught.
    for (auto icon : {&_GameController::iconInventory, &_GameController::iconSkill, &_GameController::iconUnknow}) {
      const bool chosen = icon == s.icon;
      EXPECT_EQ(t.imageOf(t.gc->*icon)->color, chosen ? kTrue : kFalse);
      EXPECT_EQ((t.gc->*icon)->getComponent<eng::Animator>()->currentStateName(), chosen ? "move" : "idle");
    }
    EXPECT_EQ(t.gc->dedo->position(), (t.gc->*s.icon)->transform().position());
  }
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
}

TEST(PauseMenu, TouchTabButtonsShowTheirTabAndLeaveTheChosenTab) {
  MenuRig t;
  t.open();
  t.gc->openConfig();
  // The tab index stays 0 while another panel is shown: touch changes what is seen, not where the
  // tab row stands.
  EXPECT_EQ(t.gc->iconAba, 0);
  EXPECT_TRUE(t.shown(t.gc->unknowpanel));
  EXPECT_FALSE(t.shown(t.gc->inventory));
  EXPECT_EQ(t.imageOf(t.gc->iconUnknow)->color, kTrue);
  EXPECT_EQ(t.imageOf(t.gc->iconInventory)->color, kFalse);
  t.gc->openSkill();
  EXPECT_TRUE(t.shown(t.gc->skills));
  t.gc->openInventario();
  EXPECT_TRUE(t.shown(t.gc->inventory));
  EXPECT_EQ(t.gc->iconAba, 0);
}

// Entering a tab: the inventory only when it holds something; each tab's first button
// is chosen; the skills tab describes the boots when they are owned.
TEST(PauseMenu, ConfirmEntersTheChosenTab) {
  {
    // Nothing is added to the inventory here, so there is no slot to choose on entering.
    MenuRig t;
    t.open();
    t.gc->OnJumpCanceled();
    EXPECT_EQ(t.gc->CurrentState, GameState::PAUSE) << "an empty inventory keeps the tab row";
  }
  {
    MenuRig t;
    t.entry("espada", "espada", 1);
    t.open();
    eng::LogCapture log;
    t.gc->OnJumpCanceled();
    EXPECT_EQ(t.gc->CurrentState, GameState::INVENTORY);
    EXPECT_EQ(eng::ui::selected(), t.slots[0]);
    EXPECT_TRUE(log.contains("abriu inventario"));
    EXPECT_EQ(t.gc->textName->text, "nome1") << "the chosen slot describes its entry";
  }
  {
    MenuRig t;
    // Owned boots make the skills tab fill the description from dialogos[96].
    t.gc->botas = true;
    t.open();
    t.push(1);
    t.gc->OnJumpCanceled();
    EXPECT_EQ(t.gc->CurrentState, GameState::SKILL);
    EXPECT_EQ(eng::ui::selected(), &t.gc->primeirobotaoskill->gameObject());
    EXPECT_TRUE(t.shown(t.gc->descricao));
    EXPECT_EQ(t.gc->txtdamage->text, "Botas");
  }
  {
    MenuRig t;
    t.open();
    t.push(1);
    t.push(1);
    t.gc->OnJumpCanceled();
    EXPECT_EQ(t.gc->CurrentState, GameState::CONFIG);
    EXPECT_EQ(eng::ui::selected(), &t.gc->primeirobotaoconfig->gameObject());
    // On this tab dedo stands 20 units left of the button instead of on it: a button at x = -160
    // puts it at -180.
    const eng::Vec3 at = t.gc->primeirobotaoconfig->transform().position();
    EXPECT_EQ(t.gc->dedo->position(), (eng::Vec3{at.x - 20, at.y, at.z}));
  }
}

// The confirm release that enters a tab must not also press the button it has just
// chosen, though something submits on that release too; 0.02 s of real time later, with
// time still stopped, the button takes presses again.
TEST(PauseMenu, TheEnteringReleaseDoesNotPressTheFirstButton) {
  for (int tab : {0, 1, 2}) {
    SCOPED_TRACE(tab);
    MenuRig t;
    t.entry("espada", "espada", 1);
    int skillPresses = 0, configPresses = 0;
    // The presses on the skill and config buttons are counted here. For the inventory slot the
    // state tells, as its press opens the item panel.
    t.gc->primeirobotaoskill->clicked.add([&] { ++skillPresses; });
    t.gc->primeirobotaoconfig->clicked.add([&] { ++configPresses; });
    // Declared after the rig, so it is destroyed before the runtime it feeds.
    eng::ScriptedInput script;
    script.attach();
    ASSERT_NE(t.gc->confirm, nullptr);
    bool submitted = false;
    // A second listener on the same release tries to submit whatever is chosen at that moment. The
    // result is kept so the test can demand that nothing took it.
    t.gc->confirm->onCancelled(t.gc, [&](const eng::InputCallbackContext&) { submitted = eng::ui::submit(); });
    // Scripted events carry absolute frame numbers. A press on the next frame and a release one
    // later need two steps; the third leaves a frame to settle.
    auto next = [] { return eng::Time::frameCount + 1; };
    script.press(next(), "<Keyboard>/enter").release(next() + 1, "<Keyboard>/enter");
    t.frames(3);
    ASSERT_EQ(t.gc->CurrentState, GameState::PAUSE);
    for (int i = 0; i < tab; ++i) {
      script.press(next(), "<Keyboard>/rightArrow").release(next() + 1, "<Keyboard>/rightArrow");
      t.frames(3);
    }
    ASSERT_EQ(t.gc->iconAba, tab);
    script.press(next(), "<Keyboard>/space").release(next() + 1, "<Keyboard>/space");
    // Two frames and no more: the second brings the release, so the checks run before the waiting
    // time can pass.
    t.frames(2);
    const GameState inTab[] = {GameState::INVENTORY, GameState::SKILL, GameState::CONFIG};
    EXPECT_EQ(t.gc->CurrentState, inTab[tab]);
    EXPECT_FALSE(submitted);
    EXPECT_EQ(skillPresses + configPresses, 0);
    // A single frame would be about 0.017 s, still short of the 0.02 s wait.
    t.frames(2);  // 0.033 s of real time at time scale 0
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    ASSERT_TRUE(eng::ui::submit());
    if (tab == 0) {
      EXPECT_EQ(t.gc->CurrentState, GameState::ITEMINFO) << "now the slot opens its panel";
    }
    if (tab == 1) {
      EXPECT_EQ(skillPresses, 1);
    }
    if (tab == 2) {
      EXPECT_EQ(configPresses, 1);
    }
  }
}

// Owned armour shows its icon; owned armour and skills mark their skills-tab slots with
// alpha 255 (keeping their colour), the marker the skills tab reads.
TEST(PauseMenu, OwnedIconsAreMarked) {
  MenuRig t;
  t.gc->botas = true;
  t.gc->capa = true;
  t.gc->brinco = true;
  t.gc->bumerangue = true;
  t.gc->bat = true;
  t.open();
  // Indexes 0, 4 and 7 lie within the eight armour slots and must be marked in both lists. 8 and
  // 11 exist among the twelve skill slots alone.
  const std::vector<int> owned = {0, 4, 7, 8, 11};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const eng::ui::Image& skill = *t.gc->skillSlots[static_cast<size_t>(i)];
    const bool has = std::find(owned.begin(), owned.end(), i) != owned.end();
    // The other colours here stay between 0 and 1, so an alpha of 255 cannot be mistaken for an
    // ordinary one. Unowned slots keep the rig's 0.3.
    EXPECT_FLOAT_EQ(skill.color.a, has ? 255.0f : 0.3f);
    EXPECT_FLOAT_EQ(skill.color.g, 0.4f);
    EXPECT_EQ(skill.sprite, has ? "habilidade" + std::to_string(i) : "");
    if (i < 8) {
      EXPECT_EQ(t.gc->slotsDoInventario[static_cast<size_t>(i)]->sprite, has ? "armadura" + std::to_string(i) : "vazio");
    }
  }
}

// The list: one slot per entry in order, with its icon and amount; the rest shut.
TEST(PauseMenu, TheInventoryListFillsTheSlotsInOrder) {
  MenuRig t;
  t.entry("espada", "espada", 1, 1);
  t.entry("pocao", "outro", 3, 7);
  // Called with the menu closed: loading the list does not depend on the menu being open.
  t.gc->carregarInventario();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool filled = i < 2;
    EXPECT_EQ(t.gc->slot[static_cast<size_t>(i)]->interactable, filled);
    EXPECT_EQ(t.gc->slotImage[static_cast<size_t>(i)]->enabled(), filled);
    EXPECT_EQ(t.slotOf(i)->objetoSlot.get(), filled ? t.gc->itemInventory[static_cast<size_t>(i)].get() : nullptr);
  }
  EXPECT_EQ(t.gc->slotImage[1]->sprite, "icone3");
  EXPECT_EQ(t.gc->textItemquantidade[1]->text, "7");
  EXPECT_EQ(t.gc->textItemquantidade[2]->text, "");
  EXPECT_EQ(t.slotOf(1)->idDoItem, 3);
  EXPECT_EQ(t.slotOf(1)->tipoDoItem, "outro");
}

TEST(PauseMenu, AnInventoryLongerThanTheSlotsListsWhatFitsWithOneWarning) {
  // Two slots for five entries, the fifth an empty reference. The first two are listed, and
  // loading twice must still warn once.
  MenuRig t(2);
  for (int i = 0; i < 4; ++i) t.entry("item" + std::to_string(i), "espada", 1);
  t.gc->itemInventory.emplace_back();  // an entry whose template is gone
  eng::LogCapture log;
  t.gc->carregarInventario();
  t.gc->carregarInventario();
  EXPECT_EQ(log.count("slot buttons; it lists those that fit"), 1);
  EXPECT_EQ(t.slotOf(1)->objetoSlot.get(), t.gc->itemInventory[1].get());
}

TEST(PauseMenu, ASlotDescribesItsEntry) {
  MenuRig t;
  t.entry("espada", "espada", 1);
  t.entry("escudo", "escudo", 6);
  t.entry("desconhecido", "espada", 40);  // past every table and text list
  t.reach(GameState::INVENTORY);
  t.frames(2);  // the first slot takes a selection again
  struct Case {
    int slot;
    const char* name;
    const char* detail;
  };
  // Entering has already chosen slot 0, so slot 1 comes first and each row is a real change of
  // selection. Shield 6 has 10 points and sword 1 does 3 to 6; id 40 is outside the tables and
  // gives an empty name and 0-0.
  const Case cases[] = {{1, "nome6", "Escudo: 10"}, {0, "nome1", "Dano: 3-6"}, {2, "", "Dano: 0-0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ASSERT_TRUE(t.slots[static_cast<size_t>(c.slot)]->getComponent<eng::ui::Button>()->select());
    EXPECT_EQ(t.gc->textName->text, c.name);
    EXPECT_EQ(t.gc->txtdamage->text, c.detail);
    EXPECT_EQ(t.gc->idSlot, c.slot);
    EXPECT_EQ(t.gc->objetoSlot.get(), t.gc->itemInventory[static_cast<size_t>(c.slot)].get());
    EXPECT_EQ(t.gc->dedo->position(), t.slots[static_cast<size_t>(c.slot)]->transform().position());
  }
}

// The item panel opens 75 units left of its slot; an equipped sword or shield gets its
// own panel, which has no destroy button; the one item that cannot be destroyed keeps
// the button shut.
TEST(PauseMenu, TheItemPanelFitsTheEntry) {
  MenuRig t;
  t.entry("espada", "espada", 1);
  t.entry("escudo", "escudo", 6);
  t.entry("chama", "espada", 12);
  t.reach(GameState::INVENTORY);
  t.clickSlot(1);
  EXPECT_EQ(t.gc->CurrentState, GameState::ITEMINFO);
  EXPECT_TRUE(t.shown(t.gc->itemconfirm));
  // Slot 1 stands at x = 230, so the panel belongs at x = 155, level with the slot.
  const eng::Vec3 slotAt = t.slots[1]->transform().position();
  EXPECT_EQ(t.gc->itemconfirm->transform().position(), (eng::Vec3{slotAt.x - 75, slotAt.y, slotAt.z}));
  EXPECT_EQ(eng::ui::selected(), &t.gc->fistPainelItemInfo->gameObject());
  EXPECT_FALSE(t.gc->dedo->gameObject().activeSelf());
  EXPECT_TRUE(t.gc->botaoDestroi->interactable);

  t.click(t.gc->fistPainelItemInfo);  // equip the shield
  // Equipping closed the panel and went back to the list, so the slot can be clicked again; now
  // its entry is the one equipped.
  t.clickSlot(1);
  EXPECT_FALSE(t.shown(t.gc->itemconfirm));
  EXPECT_TRUE(t.shown(t.gc->itemconfirm2));
  EXPECT_EQ(eng::ui::selected(), &t.gc->fistPainelItemInfo2->gameObject());
  // Closing gives the selection back to the slot the panel came from and shows dedo again, which
  // the open panel had hidden.
  t.gc->closeItemInfo();
  EXPECT_EQ(eng::ui::selected(), t.slots[1]);
  EXPECT_TRUE(t.gc->dedo->gameObject().activeSelf());

  t.clickSlot(2);
  EXPECT_FALSE(t.gc->botaoDestroi->interactable) << "item 12 cannot be destroyed";
  // Calls the method directly, past the shut button, so the refusal must be in the method as well.
  t.gc->openpaneldestroi();
  EXPECT_EQ(t.gc->CurrentState, GameState::ITEMINFO);
  t.click(t.gc->fistPainelItemInfo);  // equip the flame sword
  t.clickSlot(2);
  EXPECT_TRUE(t.shown(t.gc->itemconfirmEspada));
  EXPECT_FALSE(t.shown(t.gc->itemconfirm)) << "the equipped sword's panel has no destroy button";
  EXPECT_EQ(eng::ui::selected(), &t.gc->fistPainelItemInfo3->gameObject());
}

// Equipping and unequipping go by the entry itself: of two entries of the same sword,
// the marker stands on the one equipped.
TEST(PauseMenu, EquipAndUnequipMoveTheMarkersByIdentity) {
  MenuRig t;
  // Both swords have id 1, so gc->id is 1 whichever is equipped. Only the reference to the entry
  // tells them apart.
  t.entry("espada_a", "espada", 1);
  t.entry("espada_b", "espada", 1);
  t.entry("escudo", "escudo", 6);
  t.reach(GameState::INVENTORY);
  t.clickSlot(0);
  t.click(t.gc->fistPainelItemInfo);
  EXPECT_EQ(t.gc->CurrentState, GameState::INVENTORY);
  EXPECT_EQ(t.gc->id, 1);
  EXPECT_EQ(t.gc->weaponEquped.get(), t.gc->itemInventory[0].get());
  EXPECT_TRUE(t.shown(t.gc->iconequip));
  EXPECT_EQ(t.gc->iconequip->transform().position(), t.slots[0]->transform().position())
      << "on the entry equipped, not on the other of the same sword";
  // The two objects take turns: the first shows while no sword is equipped, the second while one
  // is.
  EXPECT_FALSE(t.shown(t.gc->slotweaponCor1));
  EXPECT_TRUE(t.shown(t.gc->slotweaponCor2));
  EXPECT_EQ(t.gc->danoMaximoStatus, 6);
  EXPECT_EQ(t.gc->txtATT->text, "3-6");
  EXPECT_EQ(t.audio->sFX2->clip(), "buttonEquip");

  // Far above the 10 points of shield 6, so a value left uncut would be seen.
  t.gc->shieldPontoMin = 99;
  t.clickSlot(2);
  t.click(t.gc->fistPainelItemInfo);
  EXPECT_EQ(t.gc->EscudoId, 6);
  EXPECT_EQ(t.gc->shieldPontoMin, 10) << "the equipment is applied: points above the shield's are cut";
  EXPECT_TRUE(t.shown(t.gc->iconequipeescudo));
  EXPECT_EQ(t.gc->iconequipeescudo->transform().position(), t.slots[2]->transform().position());

  t.clickSlot(1);
  EXPECT_TRUE(t.shown(t.gc->itemconfirm)) << "the other sword of that kind is not the one equipped";
  t.gc->closeItemInfo();
  t.clickSlot(0);
  ASSERT_TRUE(t.shown(t.gc->itemconfirmEspada));
  t.click(t.gc->fistPainelItemInfo3);
  // Id 0 stands for no sword; the reference to the entry must be emptied along with it.
  EXPECT_EQ(t.gc->id, 0);
  EXPECT_FALSE(t.gc->weaponEquped);
  EXPECT_FALSE(t.shown(t.gc->iconequip));
  EXPECT_TRUE(t.shown(t.gc->slotweaponCor1));
  EXPECT_FALSE(t.shown(t.gc->slotweaponCor2));
  // The shield has a reference, an id and a marker of its own, so taking off the sword has left it
  // on and its slot still opens the shield panel.
  t.clickSlot(2);
  ASSERT_TRUE(t.shown(t.gc->itemconfirm2));
  t.click(t.gc->fistPainelItemInfo2);
  EXPECT_EQ(t.gc->EscudoId, 0);
  EXPECT_FALSE(t.gc->EscudoEqupedo);
  EXPECT_FALSE(t.shown(t.gc->iconequipeescudo));
  EXPECT_EQ(t.gc->CurrentState, GameState::INVENTORY);
}

// Destroying an amount of a stack: the amount chosen stays within 1 and the amount
// carried; a whole stack leaves the list, which closes up, and its template counts
// from 1 again.
TEST(PauseMenu, DestroyTable) {
  struct Case {
    const char* what;
    int carried;
    // Pushes left or right, starting from an amount of 1.
    std::vector<int> steps;
    int chosen;
    int left;  // 0: the entry is gone
  };
  // With {-1, -1, 1, -1, -1} the amount goes 1, 1, 2, 1, 1, so one piece goes and 4 of 5 remain.
  // Seven pushes right would make 8 but are held at 5.
  const Case cases[] = {
      {"2 of 5", 5, {1}, 2, 3},
      {"5 of 5", 5, {1, 1, 1, 1}, 5, 0},
      {"never above the amount carried", 5, {1, 1, 1, 1, 1, 1, 1}, 5, 0},
      {"never below 1", 5, {-1, -1, 1, -1, -1}, 1, 4},
      {"a single piece", 1, {1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRig t;
    t.entry("espada", "espada", 1);
    // The stack stands between two other entries, so removing it has to move the shield from index
    // 2 to 1.
    t.entry("pedra", "outro", 3, c.carried);
    t.entry("escudo", "escudo", 6);
    t.reach(GameState::INVENTORY);
    ASSERT_TRUE(t.slots[1]->getComponent<eng::ui::Button>()->select());
    t.clickSlot(1);
    t.click(t.gc->botaoDestroi);
    ASSERT_EQ(t.gc->CurrentState, GameState::DESTROI);
    EXPECT_EQ(t.gc->NomeItem->text, "nome3");
    EXPECT_EQ(t.gc->iconitemdestroi->sprite, "icone3");
    EXPECT_EQ(eng::ui::selected(), &t.gc->buttondestroi->gameObject());
    for (int s : c.steps) t.push(s);
    EXPECT_EQ(t.gc->quantidadeDestroi, c.chosen);
    EXPECT_EQ(t.gc->txtquantidadeDestroir->text, std::to_string(c.chosen) + "/" + std::to_string(c.carried));
    // Copied before the destruction: afterwards index 1 may be the shield, and the amount of the
    // removed stack could not be read through the list.
    eng::Ref<eng::GameObject> stack = t.gc->itemInventory[1];
    t.click(t.gc->buttondestroi);
    EXPECT_EQ(t.gc->CurrentState, GameState::INVENTORY);
    EXPECT_FALSE(t.shown(t.gc->panelDestroi));
    EXPECT_EQ(t.audio->sFX->clip(), "buttonDestroi");
    if (c.left > 0) {
      ASSERT_EQ(t.gc->itemInventory.size(), 3u);
      EXPECT_EQ(MenuRig::amountOf(stack), c.left);
      EXPECT_EQ(t.gc->textItemquantidade[1]->text, std::to_string(c.left));
    } else {
      ASSERT_EQ(t.gc->itemInventory.size(), 2u);
      EXPECT_EQ(t.gc->itemInventory[1]->name, "escudo") << "the list closes up";
      EXPECT_EQ(t.slotOf(1)->objetoSlot.get(), t.gc->itemInventory[1].get());
      // Closing up frees the last filled slot, which must lose its entry and be shut, or it would
      // still offer the shield a second time.
      EXPECT_EQ(t.slotOf(2)->objetoSlot.get(), nullptr);
      EXPECT_FALSE(t.gc->slot[2]->interactable);
      EXPECT_EQ(MenuRig::amountOf(stack), 1) << "found anew, it counts from 1";
    }
  }
}

TEST(PauseMenu, DestroyingNeverUnequips) {
  MenuRig t;
  t.entry("espada", "espada", 1, 3);
  t.entry("pedra", "outro", 3, 2);
  t.reach(GameState::INVENTORY);
  t.clickSlot(0);
  t.click(t.gc->fistPainelItemInfo);
  t.clickSlot(1);
  t.click(t.gc->botaoDestroi);
  // Raises the amount to 2 of 2, so the whole stack goes and the list is rebuilt around the
  // equipped sword.
  t.push(1);
  t.click(t.gc->buttondestroi);
  EXPECT_EQ(t.gc->weaponEquped.get(), t.gc->itemInventory[0].get());
  EXPECT_EQ(t.gc->id, 1);
  EXPECT_TRUE(t.shown(t.gc->iconequip));
}

// The last entry destroyed leaves no slot to choose: the tab row takes the focus.
TEST(PauseMenu, DestroyingTheLastEntryReturnsToTheTabRow) {
  MenuRig t;
  t.entry("pedra", "outro", 3, 1);
  t.reach(GameState::DESTROI);
  t.click(t.gc->buttondestroi);
  EXPECT_TRUE(t.gc->itemInventory.empty());
  // The menu stays open on the tab row, with time still stopped.
  EXPECT_EQ(t.gc->CurrentState, GameState::PAUSE);
  EXPECT_EQ(eng::ui::selected(), nullptr);
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
}

// A slot touched while the destroy panel is up opens that slot's panel; the amount
// panel of the other entry goes, so its amounts cannot reach the new one.
TEST(PauseMenu, TouchingAnotherSlotWhileDestroyingDropsTheAmountPanel) {
  MenuRig t;
  t.entry("pedra", "outro", 3, 5);
  t.entry("espada", "espada", 1, 1);
  t.reach(GameState::DESTROI);
  // An amount of 2 is chosen before the touch, so if it still counted, the call to destruir below
  // would change one of the entries.
  t.push(1);
  t.clickSlot(1);
  EXPECT_EQ(t.gc->CurrentState, GameState::ITEMINFO);
  EXPECT_FALSE(t.shown(t.gc->panelDestroi));
  // Called directly in ITEMINFO, where it must do nothing: both entries stay and the stack keeps
  // its 5.
  t.gc->destruir();  // the destroy button is out of reach now
  EXPECT_EQ(t.gc->itemInventory.size(), 2u);
  EXPECT_EQ(MenuRig::amountOf(t.gc->itemInventory[0]), 5);
}

TEST(PauseMenu, StatusPage) {
  struct Case {
    int hpMax;
    float mpMax;
    float hpFill, mpFill;
  };
  // Health is shown as a part of 20 and magic as a part of 10: 6 gives 0.3 and 5 gives 0.5. Twice
  // the full value is capped at 1, and zero or negative maxima give an empty bar.
  const Case cases[] = {{20, 10, 1, 1}, {6, 5, 0.3f, 0.5f}, {40, 20, 1, 1}, {0, 0, 0, 0}, {-4, -1, 0, 0}};
  MenuRig t;
  t.gc->level = 7;
  t.gc->INT = 4;
  // Set by hand, since atualizaStatus prints this range and does not work it out from the equipped
  // weapon.
  t.gc->danoMinimoStatus = 3;
  t.gc->danoMaximoStatus = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpMax);
    t.gc->HpMax = c.hpMax;
    t.gc->Mpmax = c.mpMax;
    t.gc->atualizaStatus();
    EXPECT_FLOAT_EQ(t.gc->hpbar->fillAmount, c.hpFill);
    EXPECT_FLOAT_EQ(t.gc->mpbar->fillAmount, c.mpFill);
  }
  EXPECT_EQ(t.gc->txtATT->text, "3-11");
  EXPECT_EQ(t.gc->txtLevel->text, "7");
  // The magic shown is INT plus 1, so 4 gives 5.
  EXPECT_EQ(t.gc->txtMagia->text, "5");
  // The largest 32-bit int: adding 1 must happen in a wider type, or the sum would overflow.
  t.gc->INT = 2147483647;
  t.gc->atualizaStatus();
  EXPECT_EQ(t.gc->txtMagia->text, "2147483648");

  // 25 of the rig's 100 gives 0.25, which is also the horizontal scale of the bar.
  t.gc->XpMin = 25;
  t.gc->xp();
  EXPECT_FLOAT_EQ(t.gc->xpPorcentagem, 0.25f);
  EXPECT_FLOAT_EQ(t.gc->xpbar->localScale().x, 0.25f);
  t.gc->XpMax = 0;
  t.gc->xp();
  EXPECT_FLOAT_EQ(t.gc->xpPorcentagem, 0.0f) << "no threshold: an empty bar, not a division by zero";
}

// The menu closed from inside a panel (a touch button calls OpenMenu) brings none of
// its inner panels back with the next opening.
TEST(PauseMenu, ClosingFromInsideAPanelLeavesNothingBehind) {
  MenuRig t;
  t.entry("pedra", "outro", 3, 5);
  t.reach(GameState::DESTROI);
  // Unlike the menu release, which would go back to the inventory from here, this call closes the
  // whole menu in one step.
  t.gc->OpenMenu();
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(eng::ui::selected(), nullptr);
  t.open();
  // A panel whose own flag had stayed on would reappear with the menu root, so the flags are read
  // after the second opening.
  EXPECT_FALSE(t.shown(t.gc->panelDestroi));
  EXPECT_FALSE(t.shown(t.gc->itemconfirm));
  // The item panel had hidden dedo on the way to DESTROI, so it has to be switched on again.
  EXPECT_TRUE(t.gc->dedo->gameObject().activeSelf());
}

TEST(PauseMenu, WithoutAMenuRootTheGameDoesNotPause) {
  MenuRig t;
  // Empties the controller's reference alone; the object itself stays in the scene.
  t.gc->Pause.reset();
  eng::LogCapture log;
  // Opened twice to show that the message is logged once. Time must keep running, because without
  // a menu there would be nothing on screen to resume from.
  t.open();
  t.open();
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(log.count("no pause menu root"), 1);
}

}  // namespace
