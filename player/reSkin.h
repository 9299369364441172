#pragma once
// The sprite-sheet skin swapper: after animation and before drawing it replaces the
// sprite of its object's sprite renderer by the sprite of the same frame name in the
// sheet named `spriteName` ("char/run_2" shows as "char_c/run_2" with "char_c").
//
// A change of `spriteName` loads that sheet on the next frame. The swap runs only while
// the game controller's player controller is enabled (scripted scenes show the clips'
// own sprites), and in the second intro slideshow "abertura2" always. A sword's holder
// (`sword`) takes its sheet name from the game controller's `swordsName`[`id`], the
// weapon equipped when the sheet was (re)loaded.
//
// Only the sheets of the sprite catalogue load: any other name loads an empty sheet
// (one warning; no stand-ins), so every lookup misses and the animation's sprites show.
// A sprite that is not a frame of a sheet (a loose name) is never replaced.
#include <map>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

class _GameController;

// A loaded skin sheet: frame name -> sprite name. Sheets of the catalogue hold every
// frame name; the map fills as frames are asked for.
struct SkinSheet {
  std::string name;    // empty: nothing loaded, or a sheet that loaded empty
  bool known = false;  // a catalogue sheet
  std::map<std::string, std::string, std::less<>> spritesheet;

  // Loads the sheet of that name (`who` names the holder in the warning).
  void load(const std::string& sheetName, std::string_view who);
  // The sprite to show for a sprite name, or none when the sheet lacks its frame.
  const std::string* lookup(const std::string& spriteName);
};

class reSkin : public eng::Behaviour {
  ENG_TYPE(reSkin)

  eng::Ref<eng::render::SpriteRenderer> sRender;  // its own, taken at creation
  std::string spriteName;   // the sheet to show
  std::string spriteAtual;  // the sheet loaded (empty until the first load)
  bool sword = false;  // the equipped sword: the sheet is swordsName[id]
  eng::Ref<::_GameController> _GameController;  // found at creation; none outside the play scene
  std::string sceneName;  // the active scene at creation

  void awake() override;
  void start() override;
  void lateUpdate() override;

  void LoadSpritesheet();
  // The loaded sheet's sprite for a sprite name, or none.
  const std::string* spriteFor(const std::string& name) { return sheet_.lookup(name); }

 private:
  bool swapping() const;
  SkinSheet sheet_;
  bool loaded_ = false;
};
