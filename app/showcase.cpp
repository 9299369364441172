/*
 * Builds a demonstration scene in code: a small world of sprites, a camera that follows a walking
 * figure, and a canvas with a menu. buildShowcase creates it all inside one build scope with the
 * help of sprite, label and button, and selects the first menu entry once that scope has closed.
 * ShowcaseWalker moves the figure the camera follows, and ShowcaseLanguages changes the text
 * language when the language button is clicked. Keyboard control of the menu is added only on
 * request.
 */
#include "app/showcase.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_events.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using eng::Vec2;
using eng::Vec3;
namespace render = eng::render;
namespace ui = eng::ui;

// Runs parallel to kGreeting: index 1 is "ptBR" here and "Bem-vindo, viajante" there. A new
// language needs an entry at the same place in both, and the count in ShowcaseLanguages::next has
// to follow.
constexpr const char* kLanguages[] = {"EN", "ptBR", "ES", "ALE", "FRAN", "RU", "JAP", "COR", "CHI", "CHI-SIMP"};
constexpr const char* kGreeting[] = {"Welcome, traveller",  "Bem-vindo, viajante",
                                     "Bienvenido, viajero", "Willkommen, Reisender",
                                     "Bienvenue, voyageur", "Добро пожаловать, путник",
                                     "ようこそ、旅人よ",    "환영합니다, 여행자여",
                                     "歡迎，旅人",          "欢迎，旅人"};

// Walks back and forth and turns at the ends: the player stand-in.
class ShowcaseWalker : public eng::Behaviour {
  ENG_TYPE(ShowcaseWalker)
 public:
  float speed = 1.5f;
  float range = 5.0f;
  void update() override {
    Vec3 p = transform().position();
    p.x += speed * eng::Time::deltaTime;
    // Past either end the speed changes sign, and the x scale with it, so the sprite is mirrored
    // whenever the direction turns. At 60 frames a second a step is 1.5 / 60 = 0.025 units.
    if (std::fabs(p.x) > range) {
      speed = -speed;
      Vec3 s = transform().localScale();
      transform().setLocalScale({-s.x, s.y, s.z});
    }
    // The height is worked out from base_ each time and not added up, so the bobbing cannot drift.
    // With the figure placed at -1.75 it stays between -1.83 and -1.67.
    p.y = base_ + 0.08f * std::sin(eng::Time::time * 8.0f);
    transform().setPosition(p);
  }
  // Takes the height the object was given while the scene was built, so the position has to be set
  // before the component starts.
  void start() override { base_ = transform().position().y; }

 private:
  float base_ = 0;
};

// Cycles the text language; the greeting follows it.
class ShowcaseLanguages : public eng::Behaviour {
  ENG_TYPE(ShowcaseLanguages)
 public:
  eng::Ref<ui::Text> greeting;
  int index = 0;
  void next() {
    // Wraps round after the last language: from 9, (9 + 1) % 10 gives 0, which is English again.
    index = (index + 1) % 10;
    render::setTextLanguage(kLanguages[index]);
    if (greeting) greeting->text = kGreeting[index];
  }
};

}  // namespace

ENG_REFLECT(ShowcaseWalker) {
  r.field("speed", &ShowcaseWalker::speed);
  r.field("range", &ShowcaseWalker::range);
}
ENG_REFLECT(ShowcaseLanguages) { r.method("next", &ShowcaseLanguages::next); }

namespace {

// Places the sprite in world coordinates. A negative x scale mirrors it, as the bat in
// buildShowcase does.
eng::GameObject* sprite(eng::Runtime& rt, const std::string& name, const std::string& spriteName, Vec3 at,
                        const std::string& layer = "Default", int order = 0, Vec3 scale = {1, 1, 1}) {
  auto* go = rt.createObject(name);
  go->transform().setPosition(at);
  go->transform().setLocalScale(scale);
  auto* r = go->addComponent<render::SpriteRenderer>();
  r->sprite = spriteName;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return go;
}

// The position is relative to the parent, while the size is the box within which the text is
// aligned.
ui::Text* label(eng::Runtime& rt, eng::GameObject* parent, const std::string& text, Vec2 at, Vec2 size, float fontSize,
                ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  auto* go = rt.createObject("label", parent);
  go->transform().setLocalPosition(at);
  auto* t = go->addComponent<ui::Text>();
  t->text = text;
  t->size = size;
  t->fontSize = fontSize;
  t->alignment = align;
  return t;
}

ui::Button* button(eng::Runtime& rt, eng::GameObject* parent, const std::string& name, const std::string& caption,
                   Vec2 at) {
  auto* go = rt.createObject(name, parent);
  go->transform().setLocalPosition(at);
  auto* img = go->addComponent<ui::Image>();
  img->sprite = "button";
  img->size = {300, 56};
  auto* b = go->addComponent<ui::Button>();
  // The caption is a child with the same size as the button's image, so its centred text sits in
  // the middle and moves along with the button.
  label(rt, go, caption, {0, 0}, {300, 56}, 28);
  return b;
}

}  // namespace

// Returns what addSdlEventHook gives for the keyboard hook, or 0 when keys is false and no hook is
// added.
int buildShowcase(eng::Runtime& rt, bool keys) {
  eng::Time::targetFrameRate = 60;  // as the game sets it
  ui::Button* first = nullptr;
  {
    // Objects made while this scope lives do not wake until it ends, so fields set after
    // addComponent, and references between objects, are in place by then.
    eng::Runtime::BuildScope scope(rt);

    auto* cam = rt.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 1, -20});
    cam->addComponent<render::Camera>()->backgroundColor = {0.16f, 0.2f, 0.32f, 1};

    sprite(rt, "backdrop", "background", {0, 1.5f, 20}, "Background", 0, {6.0f, 2.4f, 1});
    // Fifteen tiles, 2 units apart, cover x from -14 to 14.
    for (int i = -7; i <= 7; ++i) sprite(rt, "ground", "ground", {i * 2.0f, -3.5f, -1.1f}, "Default", 0);
    sprite(rt, "platform", "platform", {3.5f, 0.4f, -1.1f}, "plataforma");
    sprite(rt, "platform", "platform", {-4.5f, 1.2f, -1.1f}, "plataforma");
    sprite(rt, "door", "door", {-8, -1.5f, -1.1f});
    sprite(rt, "chest", "chest", {1.5f, -2.1f, -1.1f});
    sprite(rt, "bed", "allcama_b/idle", {-1.8f, -2.1f, -1.1f});
    for (int i = 0; i < 4; ++i) sprite(rt, "coin", "coin", {2.6f + i * 0.6f, 1.2f, -1.1f}, "Default", 2);
    sprite(rt, "item", "item", {-4.5f, 2.0f, -1.1f}, "Default", 2);
    sprite(rt, "slime", "mob/slime_0", {5.5f, -2.0f, -1.1f}, "Default", 4);
    sprite(rt, "bat", "mob/bat_0", {-2.5f, 2.5f, -1.1f}, "Default", 4, {-1, 1, 1});
    sprite(rt, "boss", "boss/idle_0", {9, -1.0f, -1.1f}, "Default", 3);
    // Stands on the front plane at z -13.1, while the platforms, items and enemies are at -1.1.
    auto* player = sprite(rt, "player", "char/idle_0", {0, -1.75f, -13.1f}, "frente", 5);
    player->addComponent<ShowcaseWalker>();

    auto* torch = rt.createObject("torch");
    torch->transform().setPosition({-6, -1.5f, -1.1f});
    auto* sparks = torch->addComponent<render::ParticleSystem>();
    sparks->direction = 90;
    sparks->spread = 50;
    sparks->startSpeed = 1.5f;
    sparks->emissionRate = 25;
    sparks->gravity = -0.5f;
    sparks->startColor = {1, 0.8f, 0.3f, 1};
    // The end colour has alpha 0, so each spark fades out over its life.
    sparks->endColor = {1, 0.2f, 0, 0};
    torch->addComponent<render::Light>()->color = {1, 0.7f, 0.35f, 1};

    auto* rig = rt.createObject("CamController");
    auto* follow = rig->addComponent<render::FollowCamera>();
    // Needs the player's transform, so the rig is created after the player.
    follow->follow = &player->transform();
    follow->offset = {0, 3, 0};
    follow->damping = 0.4f;
    rig->addComponent<render::CameraNoise>();

    // The interface: hearts, a title, a menu and the language names in their own scripts.
    auto* canvasGo = rt.createObject("Canvas");
    canvasGo->addComponent<ui::Canvas>();
    for (int i = 0; i < 5; ++i) {
      auto* h = rt.createObject("heart", canvasGo);
      h->transform().setLocalPosition({-600.0f + i * 40.0f, 320, 0});
      auto* img = h->addComponent<ui::Image>();
      img->sprite = i < 4 ? "heart_full" : "heart_half";
      img->size = i < 4 ? Vec2{32, 32} : Vec2{16, 32};
      // The half heart is 16 wide instead of 32. With its pivot on the right edge it spans x -456
      // to -440, the left half of the place a full heart would take.
      if (i == 4) img->pivot = {1.0f, 0.5f};
    }
    auto* coins = label(rt, canvasGo, "<#F5C828>●</color> 120", {520, 320}, {200, 40}, 28, ui::TextAnchor::MiddleRight);
    (void)coins;
    label(rt, canvasGo, "Adventure", {0, 200}, {900, 90}, 72);
    auto* greeting = label(rt, canvasGo, kGreeting[0], {0, 130}, {900, 50}, 34);
    greeting->color = {0.85f, 0.9f, 1, 1};

    auto* menu = rt.createObject("menu", canvasGo);
    menu->transform().setLocalPosition({0, -20, 0});
    auto* area = menu->addComponent<ui::Area>();
    // Three buttons of 56 with two gaps of 12 need 192, which fits the height of 200. The layout
    // group arranges them, so they are created without positions of their own.
    area->size = {320, 200};
    auto* layout = menu->addComponent<ui::VerticalLayoutGroup>();
    layout->spacing = 12;
    layout->childForceExpandHeight = false;
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    first = button(rt, menu, "new game", "Novo jogo", {});
    button(rt, menu, "continue", "Continuar", {});
    auto* lang = button(rt, menu, "languages", "<#FFD75A>Idioma</color> / Language", {});
    auto* cycler = canvasGo->addComponent<ShowcaseLanguages>();
    cycler->greeting = greeting;
    // The handler holds a Ref and not a bare pointer, and tests it on each click, so a click after
    // the component is gone does nothing.
    lang->clicked.add([cycler = eng::Ref<ShowcaseLanguages>(cycler)] {
      if (cycler) cycler->next();
    });

    auto* sliderGo = rt.createObject("volume", canvasGo);
    sliderGo->transform().setLocalPosition({0, -170, 0});
    sliderGo->addComponent<ui::Area>()->size = {300, 14};
    auto* slider = sliderGo->addComponent<ui::Slider>();
    // Sets the value without telling listeners. The slider is for display only, as it is made
    // non-interactable next.
    slider->setValueWithoutNotify(0.7f);
    slider->interactable = false;

    label(rt, canvasGo,
          "português · english · español · deutsch · français · 中文 · 中文 (简体) · 한국어 · 日本語 · русский",
          {0, -250}, {1200, 40}, 26);
    label(rt, canvasGo, "<#9FE870>←↑↓→</color> choose   <#9FE870>Enter</color> press", {0, -310}, {1200, 34}, 22);

  }  // everything wakes here
  // Done after the scope has closed, when the button is awake.
  ui::setSelected(&first->gameObject());

  if (!keys) return 0;
  return eng::addSdlEventHook([](const SDL_Event& e) {
    // Key repeats are ignored, so holding an arrow key moves the selection by one entry and
    // holding Enter or Space presses the button once.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
      case SDLK_UP: ui::navigate(ui::MoveDirection::Up); break;
      case SDLK_DOWN: ui::navigate(ui::MoveDirection::Down); break;
      case SDLK_LEFT: ui::navigate(ui::MoveDirection::Left); break;
      case SDLK_RIGHT: ui::navigate(ui::MoveDirection::Right); break;
      case SDLK_RETURN:
      case SDLK_SPACE: ui::submit(); break;
      default: break;
    }
  });
}

}  // namespace app
