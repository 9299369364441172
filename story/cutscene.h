#pragma once
// The scripted-scene director, one per story trigger: an object with a solid 2D box
// collider that the player walks into, or an object that another part switches on.
// It opens its scene by its opening value `funcao`, holds the player, shows its
// dialogue lines (speaker, line and portrait) in the game controller's dialogue box,
// takes the page requests the game controller passes on, and after its last line
// hands the game back to GAMEPLAY and calls the end method `funcaoEndchat` on its
// own object.
//
// Openings (`funcao`), in the order of their steps:
//   "intro"          claim; hold; box opening
//   "reuniao", "icecave"  claim; idle; hold; box opening
//   "teleporte"      record id; claim; idle; hold; box opening
//   "chatchefe1"     claim; box opening (the fight goes on under the dialogue)
//   "reuniao2"       the id of obj[2]'s persistence component recorded; running; obj[1]'s
//                    box collider off; obj[0] and obj[1] made temporary; current scene;
//                    idle; obj[0]'s skeleton loops "idle2"; hold; box opening; face left
//   "menina1"        record id; the music fades; objAnimations[0]'s object on; claim;
//                    idle; hold; box opening; obj[0] := "player"; face left (it)
//   "icecapitao"     running; record id; current scene; idle; hold; box opening;
//                    face right ("player")
//   "guardavsorc"    record id; claim; idle; hold; own box collider off; obj[0] on;
//                    obj[1] := "Orc_fighiter1(Clone)", switched off; routine "guardaorc"
//   "armorbota"      running; the map panel hidden; track 9; own box collider off;
//                    current scene; idle; hold; box opening
//   "stage1"         running; routine "stage1"; obj[4] on
//   "chefe1", "chefe1retorna"  running; the game controller's funcaoMorte := "chefe1";
//                    current scene; idle; hold; routine "chefe" / "chefevolta"; portrait only
//   "chefao"         running; obj[0] := "chefao", objAnimations[1] and [2] := the state
//                    machines of its last direct child "spritechefao" and its own; current
//                    scene; idle; hold; the dash charge dropped; routine "chefao";
//                    "paredeFecha" plays "chefao_parede_fecha"; track 20, not looping
//   "bossStart", "chefefogo", "firedestroi", "firego"  claim; routine "bossStart",
//                    "chefefire1", "firedestroi", "firego"
// Any other value opens nothing, so the next contact tries again. The scene routines
// are the director's own, started by name; one not declared yet is logged by the host.
//
// Paging: each accepted page adds 0.4 s to the click delay `timeclic` (which runs down
// in scaled time; the box opening adds 0.7 s); pages inside the delay are dropped.
// The page that reaches `linhaLimit` closes the dialogue ("fechachat"): 0.1 s later
// GAMEPLAY, the box hidden, and the end call; "fechachat" as the end call clears the
// current scene 0.1 s after that (`Newfechachat`); `destroiAposConversa` removes the
// scene's object 0.11 s after the close.
//
// A line, a slot of `obj` or `objAnimations`, or an object looked up by name that is
// missing is one error line; that step is skipped and the scene goes on.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;
class CameraShake;
class PlayerController;
class TelaDeCarregamento;

class cutscene : public eng::Behaviour {
  ENG_TYPE(cutscene)

  eng::Ref<::TelaDeCarregamento> TelaDeCarregamento;  // the loading screen, found at start
  std::string id = "548g1rwe8qwcjkli8io7yr84";  // persistence id; each scene has its own
  bool destroiAposConversa = false;  // remove the scene's object 0.11 s after its dialogue closes
  eng::Ref<::CameraShake> CameraShake;            // found at start
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<::AudioController> AudioController;    // found at start
  std::string Musica;  // clip; scene data keeps it
  int trilha = 8;      // the track an armour scene fades in at its end
  bool moverplayer = false;   // after a collision opening, walk the player to pox
  bool movendoPlayer = false;  // the walk is on
  float pox = 0;               // world x where the walk stops
  eng::Vec2 userDirection{1, 0};  // walk velocity, units per second
  bool ativo = false;    // the scene is running; only the boss retry clears it
  int linhaDoTexto = 0;  // the current line, an index of the text lists and portraits
  int linhaLimit = 3;    // the dialogue closes when the line reaches it
  float timeclic = 0.5f;  // click delay in seconds; a page counts at or below 0
  eng::Ref<eng::ui::Button> touchbutton;  // scene data keeps it
  std::string funcao;         // the opening
  std::string funcaoEndchat;  // the end method called on the own object; empty: none
  std::vector<eng::Ref<eng::GameObject>> obj;        // actors and props, per scene
  std::vector<eng::Ref<eng::Animator>> objAnimations;  // actors' state machines, per scene
  bool Autostart = false;  // open as soon as the director starts
  bool loop = false;       // the first physics step (the persistence check) has run
  std::vector<std::string> NewArmorItem;  // sprites, armour scenes
  eng::Ref<eng::render::SpriteRenderer> ArmorItem;
  std::string newArmorCorpo;  // sprite
  eng::Ref<eng::render::SpriteRenderer> ArmorCorpo;
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* confirm = nullptr;        // "confirm"
  eng::InputAction* attackAction = nullptr;   // never looked up
  eng::InputAction* movmentAction = nullptr;  // never looked up
  eng::InputAction* agarraoAction = nullptr;  // never looked up
  eng::InputAction* confirmMobile = nullptr;  // "mouseClick"

  // ---- life ----
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDisable() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;

  // ---- interface ----
  void chamaChat();   // the opening dispatch on funcao
  void semColisao();  // opens without a collision (bound by scene data)
  void nextdiag();    // one page request, from the game controller
  void chat();        // advance after an accepted page
  void eventodestroi();  // removes the scene's object (bound by scene data)
  void chamaGuardas();   // switches on every object of obj (bound by scene data)

  // ---- steps the openings and the scene routines are made of ----
  void showLine(int line);  // line, speaker and portrait of that index
  void boxOpening();        // the box shown, 0.7 s more delay, the current line
  void portraitOnly();      // the current line's portrait, the box left as it is
  void claim();             // running, and the current scene of the game controller
  void idle();              // the player plays "idle"
  void hold();              // the game leaves free play (CUTSCENE)
  void recordId();          // the id appended to the game controller's persist
  void trackSwitch(int track);
  void faceLeft(eng::GameObject* who);   // negative horizontal scale, then "mirror1"
  void faceRight(eng::GameObject* who);  // positive horizontal scale, then "mirror2"

  // ---- routines ----
  eng::Routine colidiu();        // the collision opening
  eng::Routine proximoTexto();   // the current line 0.1 s later
  eng::Routine fechachat();      // the hand-back
  eng::Routine Newfechachat();   // the hand-back's end call "fechachat": no current scene
  eng::Routine finalreuniao2();  // the same, as the second meeting's end
  eng::Routine mirror1();        // the player's facing flag: left
  eng::Routine mirror2();        // right

  // ---- story scenes (cutscene_story.cpp) ----
  eng::Routine stage1();     // the bed opening, 10.5 s to its line
  eng::Routine start1();     // the prologue's end: fade, then the play scene 6 s later
  eng::Routine reuniao();    // the meeting: three walk out through the door in 3 s
  eng::Routine meninaend();  // the girl turns back and goes in 1 s
  eng::Routine guardaorc();  // the guard and the orc: control back after exactly 12 s
  void intro1();             // the own state machine plays "entra"

  // ---- armour scenes (cutscene_armour.cpp): piece k of the armour table ----
  eng::Routine armourFirst(int k);   // claim the piece, learn, then its first dialogue
  eng::Routine armourSecond(int k);  // the second dialogue
  void armourEnd(bool keepObj3);     // clear the scene away, the level music fades in
  eng::Routine armadurabota() { return armourFirst(0); }
  eng::Routine armaduracapacete() { return armourFirst(1); }
  eng::Routine armadurapeito() { return armourFirst(2); }
  eng::Routine armaduraluva() { return armourFirst(3); }
  eng::Routine armaduracapa() { return armourFirst(4); }
  eng::Routine armadurabrinco() { return armourFirst(5); }
  eng::Routine armaduracolar() { return armourFirst(6); }
  eng::Routine armaduraanel() { return armourFirst(7); }
  eng::Routine armadurabota2() { return armourSecond(0); }
  eng::Routine armaduracapacete2() { return armourSecond(1); }
  eng::Routine armadurapeito2() { return armourSecond(2); }
  eng::Routine armaduraluva2() { return armourSecond(3); }
  eng::Routine armaduracapa2() { return armourSecond(4); }
  eng::Routine joiafinal() { return armourSecond(5); }  // the three jewels share it
  void endarmor() { armourEnd(true); }    // boots: obj[3] stays
  void endarmor2() { armourEnd(false); }  // every other piece

  // ---- boss-encounter scenes (cutscene_bosses.cpp) ----
  eng::Routine chefe();        // the first boss's encounter: the box 12 s later
  eng::Routine chefevolta();   // its return after a death: the box 5 s later
  void chefe1start();          // end call: the fight starts
  void chefe1upend();          // end call of the grab-stage talk: the hook lift
  eng::Routine chefao();       // the marionette wakes: the box 3 s later
  eng::Routine chefaoend();    // the marionette rises, then its second dialogue
  eng::Routine chefaoend2();   // the marionette's fight starts
  eng::Routine bossStart();    // the fire boss comes: the box 2.4 s later
  eng::Routine firego();       // end call: the fire boss's fight starts
  eng::Routine chefefire1();   // the fire boss beaten: its last dialogue
  eng::Routine firedestroi();  // the fire boss's defeat and the victory pose

 private:
  void findParts();
  ::_GameController* gc();
  eng::GameObject* slot(const std::vector<eng::Ref<eng::GameObject>>& list, int index, const char* listName);
  eng::Animator* slot(const std::vector<eng::Ref<eng::Animator>>& list, int index, const char* listName);
  template <class T>
  bool setSlot(std::vector<eng::Ref<T>>& list, int index, T* value, const char* listName);
  eng::GameObject* findNamed(const char* name, const char* forWhat);
  void switchOffBoxCollider(eng::GameObject* go, const char* whose);
  void makeCurrent();
  void closeWith(bool clearCurrent);
  void endWalk();
  void powerUpFireBoss();
  void recordPersistenceIdOf(eng::GameObject* go);
  void dropDashCharge();
  void loopSkeleton(eng::GameObject* go, const char* clip);
  void dropWhenPlayed();
  void play(eng::Animator* a, const char* state);
  void handBack();  // GAMEPLAY and no more hold
  // Boss scenes: a copy of obj[index] (a template) at `at` with the director's own
  // local rotation, switched on; none when the slot is empty.
  eng::GameObject* spawnSlot(int index, eng::Vec3 at);
  void keepSlot(int index, eng::GameObject* go);  // obj grows to hold it
  void retryObject(size_t index, eng::GameObject* go);  // restauraObjetos grows to 5
  void setTrackLoop(int track, bool on);
  void effect(int index);
  void fadeMusic();  // "audiofade" to the audio controller's object; unanswered is an error
  eng::Component* bossComponent(eng::GameObject* boss, const char* type, const char* forWhat);

  bool held_ = false;       // this scene's opening set CUTSCENE
};
