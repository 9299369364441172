// Pig teleports: opening the destination panel, what it selects, going back, the ride's
// timeline with the pig put back afterwards, the plane and the cape on arrival, refused
// destinations, the unlock list and the hand-backs when a ride or a panel loses its
// object.
#include <gtest/gtest.h>

#include "engine/anim/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "enemies/Bullet.h"
#include "tests/world/rooms/rooms_rig.h"
#include "world/teleports/porco_teleport.h"
#include "world/teleports/portal.h"
#include "world/teleports/unlokTeleport.h"

namespace rooms_test {
namespace {

// A cut-down pig controller holding what the station and the ride touch: the float Blend, which
// the station sets from its id, and the three states it plays by name.
constexpr const char* kPigStates =
    R"({"parameters":[{"name":"Blend","type":"float"}],
        "states":[{"name":"porco_idle"},{"name":"porco_sai"},{"name":"porco_chega"}]})";
// The overlay's states, by which the ride test tells how far the ride has got: clear until 5.5 s,
// fadeIN from then, fadeOut from 7.6 s.
constexpr const char* kFadeStates = R"({"states":[{"name":"clear"},{"name":"fadeIN"},{"name":"fadeOut"}]})";
// Where the station stands, and the pig with it; after a ride the tests compare the pig's x with
// this one to see that it was put back.
const eng::Vec3 kPigHome{0.35f, 0.5f, kBackZ};

// Wires a whole teleport by hand: a station with its pig, a shut panel with four destination
// buttons and a back button, and the ride's controller that those buttons call. Its pointers do
// not own what they point to; the objects are created through the rig's runtime.
struct TeleportRig : RoomsRig {
  eng::GameObject* canvas = nullptr;
  eng::GameObject* panel = nullptr;
  std::vector<eng::ui::Button*> buttons;  // teleport0 .. teleport3
  eng::ui::Button* backButton = nullptr;
  portal* ride = nullptr;
  eng::Animator* overlay = nullptr;
  eng::GameObject* dust = nullptr;
  eng::GameObject* cape = nullptr;
  porco_teleport* station = nullptr;
  eng::Animator* pig = nullptr;
  Bullet* mover = nullptr;
  eng::render::SpriteRenderer* sprite = nullptr;

  TeleportRig() {
    sprite = player->getComponent<eng::render::SpriteRenderer>();
    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    panel = rt.createObject("panel_teleport", canvas);
    eng::GameObject* rideObject = rt.createObject("portal");
    ride = rideObject->addComponent<portal>();
    // Names count from 1 but slots from 0: buttons[2] is text_map3, its click calls teleport2, and
    // that ride uses entry 2 of both position lists, so the player goes to x 40 and the pig to x
    // 41.
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* b = rt.createObject("text_map" + std::to_string(i + 1), panel);
      b->transform().setPosition({0, 40.0f * static_cast<float>(i), 0});
      b->addComponent<eng::ui::Image>();
      buttons.push_back(b->addComponent<eng::ui::Button>());
      buttons.back()->onClick.push_back({rideObject, true, "teleport" + std::to_string(i), {}});
    }
    eng::GameObject* back = rt.createObject("voltar", panel);
    back->addComponent<eng::ui::Image>();
    backButton = back->addComponent<eng::ui::Button>();
    backButton->onClick.push_back({rideObject, true, "back", {}});
    panel->setActive(false);
    ride->panel = panel;
    // The ride's first choice is the very button the station gives as its own below. Opening the
    // panel here therefore has to fall back on buttonselect2, and on the back button when that one
    // is hidden.
    ride->buttonselect = buttons[0];
    ride->buttonselect2 = buttons[1];
    // Entry i of this list and of the next belong to the same slot. The pig's points lie one unit
    // further right, so a check on x can tell the player's point from the pig's, and slot 1 is the
    // only one on the front plane.
    ride->newPlayerPosition = {{20, 3, kBackZ}, {30, 3, kFrontZ}, {40, 3, kBackZ}, {50, 3, kBackZ}};
    ride->newPorcoPosition = {{21, 0.5f, kBackZ}, {31, 0.5f, kFrontZ}, {41, 0.5f, kBackZ}, {51, 0.5f, kBackZ}};
    overlay = rt.createObject("fade")->addComponent<eng::Animator>();
    overlay->setController(eng::AnimatorController::fromJson(kFadeStates, "fade_test"));
    ride->fade = overlay;
    dust = rt.createObject("poeira");
    cape = rt.createObject("capinha");
    // Starts hidden, so that a ride with the cape owned is seen to switch it on.
    cape->setActive(false);
    ride->poeira = {dust};
    ride->capinha = {cape};

    eng::GameObject* s = rt.createObject("estacao_a");
    s->transform().setPosition(kPigHome);
    eng::GameObject* sensor = rt.createObject("sensor", s);
    sensor->setLayer(player_test::kInteractableLayer);
    sensor->transform().setLocalPosition({0, 0.2f, 0});
    auto* box = sensor->addComponent<eng::BoxCollider>();
    box->setSize({1.0f, 0.2f, 1});
    box->setTrigger(true);
    eng::GameObject* p = rt.createObject("porco", s);
    pig = p->addComponent<eng::Animator>();
    pig->setController(eng::AnimatorController::fromJson(kPigStates, "pig_test"));
    mover = p->addComponent<Bullet>();
    // Differs from the arrival speed of 3, so the check after a ride can tell the pig's own speed
    // restored from the ride's speed left behind.
    mover->Velocidade = 2;
    mover->setEnabled(false);
    station = s->addComponent<porco_teleport>();
    station->panel = panel;
    station->porcoAnimation = pig;
    // Expected back unchanged as the pig's Blend once the station has started.
    station->id = 0.5f;
    // The order is resting, leaving, arriving: the first plays while the pig waits, the second
    // when the player gets in, the third when the player jumps out.
    station->animationName = {"porco_idle", "porco_sai", "porco_chega"};
    // Marks slot 0 as the place the player is already at, which makes its button not interactable
    // while this station's panel is open.
    station->botao = buttons[0];
    station->BalaoAnimation = balao->getComponent<eng::Animator>();
    settle();
  }

  // Opens the panel as a full push up does.
  void open() {
    pc->v = 1;
    station->interacao();
    // The panel shows 0.1 s after the push, so 0.15 s leaves it open, with a button selected, when
    // this returns.
    seconds(0.15);
  }
  // Steps until `t` seconds have passed since `t0`.
  void to(double t0, double t) {
    while (eng::Time::time - t0 < t - 1e-6) frames(1);
  }
  // The sign is the way the pig faces: 1 or -1, flipped at each turn of the ride.
  float pigScale() const { return pig->transform().localScale().x; }
};

struct Teleport : testing::Test, TeleportRig {};

TEST_F(Teleport, TheStationSetsThePigsLookAndItsRestingState) {
  EXPECT_FLOAT_EQ(pig->getFloat("Blend"), 0.5f);
  EXPECT_TRUE(pig->isCurrentState("porco_idle"));
}

// 0.99 is just short of the full push of 1. The wait of 0.2 s is twice the panel's delay, so a
// panel that had been started by mistake would be showing by then.
TEST_F(Teleport, APartialPushShowsTheHintOnly) {
  pc->v = 0.99f;
  station->interacao();
  EXPECT_TRUE(balao->getComponent<eng::Animator>()->isCurrentState("balao_mapup"));
  seconds(0.2);
  EXPECT_FALSE(station->ativo);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
}

// The push takes the controls at once, while the panel follows a tenth of a second later. Shield,
// dash time and push are set beforehand so that their clearing can be seen.
TEST_F(Teleport, AFullPushOpensThePanelWithoutTheStationsOwnButton) {
  pc->escudo = true;
  pc->dashTime = 1;
  pc->v = 1;
  station->interacao();
  EXPECT_TRUE(station->ativo);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(panel->activeSelf()) << "0.1 s later";
  pc->setEnabled(false);  // the player's own frame step would lower the stance itself
  seconds(0.15);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(portal::porco_teleport.get(), station);
  EXPECT_FALSE(buttons[0]->interactable) << "its own destination";
  EXPECT_TRUE(buttons[1]->interactable);
  EXPECT_EQ(eng::ui::selected(), &buttons[1]->gameObject()) << "the fallback, the first being its own";
  EXPECT_FALSE(pc->escudo);
  EXPECT_FLOAT_EQ(pc->dashTime, 0);
  EXPECT_FLOAT_EQ(pc->v, 0);
  EXPECT_TRUE(anim->isCurrentState("idle"));
  // Pushed again while open: nothing more.
  pc->v = 1;
  // The delay routine of the first push has already ended, so a count of 0 means the second push
  // started no new one.
  station->interacao();
  EXPECT_EQ(station->routineCount("delay"), 0);
}

// With the station's own button not interactable and the fallback inactive, neither preferred
// choice can take the selection, so it must land on the one button that leads out.
TEST_F(Teleport, AHiddenFallbackLeavesTheBackButtonSelected) {
  buttons[1]->gameObject().setActive(false);  // not unlocked yet
  open();
  EXPECT_EQ(eng::ui::selected(), &backButton->gameObject());
}

// The panel and the station's flag drop with the click, but the cutscene state lasts about 0.1 s
// more; 0.12 s is just past that.
TEST_F(Teleport, BackShutsThePanelAndHandsBackATenthLater) {
  open();
  backButton->click();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(station->ativo);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  seconds(0.12);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
}

// Follows one ride from click to hand-back. Most checks come in pairs, one shortly before a step
// and one shortly after, so a step that drifts by more than a few hundredths of a second fails.
TEST_F(Teleport, TheRideRunsItsTimelineAndPutsThePigBack) {
  open();
  // Taken right before the click, so all times below count from the start of the ride and waits do
  // not add up their rounding.
  const double t0 = eng::Time::time;
  buttons[2]->click();  // slot 2: arrives facing +1 at speed +3
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(player->activeSelf()) << "into the pig";
  EXPECT_TRUE(pig->isCurrentState("porco_sai"));
  EXPECT_FALSE(cape->activeSelf()) << "no cape owned";
  // This check and the next close in on 1.1 s, when the pig's mover is switched on; until then the
  // pig plays its leaving animation on the spot.
  to(t0, 1.05);
  EXPECT_FALSE(mover->enabled());
  to(t0, 1.15);
  EXPECT_TRUE(mover->enabled());
  struct Turn {
    double at;
    float scale;
  };
  // The pig turns four times before it leaves. At 1.5 s, for example, the scale goes from 1 to -1
  // and the speed from 2 to -2, so facing and movement always flip together.
  for (const Turn& t : {Turn{1.5, -1}, Turn{1.9, 1}, Turn{2.3, -1}, Turn{2.5, 1}}) {
    SCOPED_TRACE(t.at);
    to(t0, t.at - 0.04);
    EXPECT_FLOAT_EQ(pigScale(), -t.scale);
    to(t0, t.at + 0.01);
    EXPECT_FLOAT_EQ(pigScale(), t.scale);
    EXPECT_FLOAT_EQ(mover->Velocidade, 2 * t.scale);
  }
  to(t0, 5.45);
  EXPECT_TRUE(overlay->isCurrentState("clear"));
  to(t0, 5.51);
  EXPECT_TRUE(overlay->isCurrentState("fadeIN"));
  to(t0, 7.45);
  EXPECT_FALSE(player->activeSelf());
  // The player is shown at the destination for only about a tenth of a second, at 7.5 s, and
  // hidden again by 7.6 s as the overlay starts to clear.
  to(t0, 7.51);
  EXPECT_TRUE(player->activeSelf()) << "shown at the destination";
  EXPECT_NEAR(px(), 40, 0.1f);
  EXPECT_FALSE(dust->activeSelf());
  to(t0, 7.61);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_TRUE(overlay->isCurrentState("fadeOut"));
  to(t0, 9.61);
  EXPECT_NEAR(pig->transform().position().x, 41, 0.1f) << "the pig comes";
  EXPECT_FLOAT_EQ(pigScale(), 1);
  // From its arrival the pig moves at slot 2's speed instead of its own 2.
  EXPECT_FLOAT_EQ(mover->Velocidade, 3);
  to(t0, 10.85);
  EXPECT_FALSE(player->activeSelf());
  to(t0, 10.91);
  EXPECT_TRUE(player->activeSelf()) << "out it jumps";
  EXPECT_TRUE(dust->activeSelf());
  EXPECT_FLOAT_EQ(mover->Velocidade, -3);
  EXPECT_FLOAT_EQ(pigScale(), -1) << "minus the station's own scale";
  EXPECT_TRUE(pig->isCurrentState("porco_chega"));
  // The player comes out wherever the pig is by now, not at the slot's own point of x 40.
  EXPECT_NEAR(px(), pig->transform().position().x, 0.1f);
  EXPECT_EQ(sprite->sortingLayerName, "Defaut") << "the back plane";
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  to(t0, 12.15);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  // The end at 12.2 s undoes what the ride did to the pig: mover off, speed 2, scale 1, home
  // position and resting state. A second ride from this station starts from these values.
  to(t0, 12.21);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(mover->enabled());
  EXPECT_FLOAT_EQ(mover->Velocidade, 2) << "the pig's own mover's speed";
  EXPECT_FLOAT_EQ(pigScale(), 1);
  EXPECT_NEAR(pig->transform().position().x, kPigHome.x, 1e-3f);
  EXPECT_TRUE(pig->isCurrentState("porco_idle"));
  EXPECT_FALSE(station->ativo);
}

// Slot 1 differs from the others in its z, and from that the arrival picks the sorting layer
// "frente". The cape is switched on with the click, since the controller says it is owned.
TEST_F(Teleport, AFrontPlaneArrivalRendersFrontAndTheCapeRidesAlong) {
  gc->capa = true;
  open();
  const double t0 = eng::Time::time;
  buttons[1]->click();  // slot 1, on the front plane
  EXPECT_TRUE(cape->activeSelf());
  to(t0, 10.91);
  EXPECT_EQ(pz(), kFrontZ);
  EXPECT_EQ(sprite->sortingLayerName, "frente");
  to(t0, 12.3);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
}

TEST_F(Teleport, ASlotWithoutAPointIsRefusedAndThePanelStays) {
  // Leaves entries 0 to 2, so slot 3 still has a button and a pig point but no point for the
  // player. The ride has to refuse before it hides the player or shuts the panel.
  ride->newPlayerPosition.resize(3);
  open();
  buttons[3]->click();
  EXPECT_EQ(log.count("destination 3 has no point"), 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FALSE(ride->riding());
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "the panel still holds; back leaves";
  backButton->click();
  seconds(0.12);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
}

TEST_F(Teleport, MissingPiecesAreSkipped) {
  ride->fade.reset();
  ride->poeira.clear();
  ride->capinha.clear();
  // Only the mover component goes; the pig and its animator stay, so the ride must still bring the
  // pig home without a speed to set or restore.
  eng::destroy(mover);
  open();
  const double t0 = eng::Time::time;
  buttons[3]->click();
  to(t0, 12.3);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_NEAR(pig->transform().position().x, kPigHome.x, 1e-3f);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(Teleport, ARideWhoseControllerGoesOffHandsThePlayerBackAtTheDestination) {
  open();
  buttons[3]->click();
  // At 3 s the player is hidden in the pig and the overlay has not begun to fade, so the ride has
  // not yet moved the player. The jump to x 50 must come from the cut itself.
  seconds(3);
  ASSERT_FALSE(player->activeSelf());
  ride->gameObject().setActive(false);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_NEAR(px(), 50, 0.1f);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(pc->idAnimation, 0);
  EXPECT_FALSE(station->ativo);
  EXPECT_NEAR(pig->transform().position().x, kPigHome.x, 1e-3f);
  EXPECT_EQ(log.count("the ride ended with its controller"), 1);
}

// An open panel holds the game in its cutscene state, and with the station gone nobody would end
// that. Switching the station off therefore shuts the panel and gives control back.
TEST_F(Teleport, AStationGoneWithItsPanelOpenHandsBack) {
  open();
  station->gameObject().setActive(false);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(log.count("the station went with its panel open"), 1);
}

TEST_F(Teleport, AnUnlockTouchedTwiceListsItsButtonOnce) {
  // One entry is there beforehand, so the test also shows that unlocking adds to the list and
  // keeps what it held.
  gc->portal = {"text_map3"};
  buttons[3]->gameObject().setActive(false);
  eng::GameObject* go = rt.createObject("unlock_teleport");
  go->transform().setPosition({5, 0.5f, kBackZ});
  go->addComponent<eng::BoxCollider2D>()->setTrigger(true);
  go->addComponent<unlokTeleport>()->botaoObj = &buttons[3]->gameObject();
  frames(1);
  for (int i = 0; i < 2; ++i) {
    // Stepping out to x 0 between the touches makes the second one a new entry into the trigger.
    // The log line, counted twice below, proves that both touches arrived although the name was
    // listed once.
    player->transform().setPosition({5, py(), kBackZ});
    frames(2);
    player->transform().setPosition({0, py(), kBackZ});
    frames(2);
  }
  EXPECT_TRUE(buttons[3]->gameObject().activeSelf());
  EXPECT_EQ(gc->portal, (std::vector<std::string>{"text_map3", "text_map4"}));
  EXPECT_EQ(log.count("ativou text_map4"), 2);
}

}  // namespace
}  // namespace rooms_test
