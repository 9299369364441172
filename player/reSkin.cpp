/*
 * Puts the sprite an animation has just chosen into another skin. Each lateUpdate compares
 * `spriteName` with `spriteAtual`, reloads through LoadSpritesheet if they differ, then asks the
 * SkinSheet for the renderer's current sprite. SkinSheet works out a frame's replacement on first
 * request and keeps it until the next load, so lookup yields nothing until load has found a known
 * sheet.
 */
#include "player/reSkin.h"

#include "core/_GameController.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"

namespace {
// The second intro slideshow swaps whatever the game controller says.
constexpr const char* kAlwaysSwapScene = "abertura2";
}  // namespace

ENG_REFLECT(reSkin) {
  r.field("sRender", &reSkin::sRender);
  r.field("spriteName", &reSkin::spriteName);
  r.field("spriteAtual", &reSkin::spriteAtual);
  r.field("sword", &reSkin::sword);
  r.method("LoadSpritesheet", &reSkin::LoadSpritesheet);
}

void SkinSheet::load(const std::string& sheetName, std::string_view who) {
  // The cached entries name sprites of the previous sheet; if they stayed, lookup would go on
  // returning the old skin.
  spritesheet.clear();
  name = sheetName;
  known = eng::render::SpriteLibrary::findSheet(sheetName) != nullptr;
  if (!known && !sheetName.empty())
    eng::logWarning("skin of '", who, "': '", sheetName,
                    "' is no sprite sheet; it loads empty and the animation's sprites show");
}

const std::string* SkinSheet::lookup(const std::string& spriteName) {
  using eng::render::SpriteLibrary;
  if (!known || SpriteLibrary::sheetOf(spriteName).empty()) return nullptr;
  const std::string_view frame = SpriteLibrary::frameOf(spriteName);
  auto it = spritesheet.find(frame);
  if (it == spritesheet.end()) {
    const eng::render::SpriteSheet* s = SpriteLibrary::findSheet(name);
    if (!s) return nullptr;
    it = spritesheet.emplace(std::string(frame), s->spriteName(frame)).first;
  }
  // Points into the map: later insertions leave it valid, but the next load clears it.
  return &it->second;
}

void reSkin::awake() {
  sRender = gameObject().getComponent<eng::render::SpriteRenderer>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  sceneName = eng::SceneManager::get().activeSceneName();
}

void reSkin::start() {
  // A sword's sheet follows the weapon from the first frame on.
  if (sword) LoadSpritesheet();
}

void reSkin::LoadSpritesheet() {
  if (sword) {
    ::_GameController* gc = _GameController.get();
    if (gc && gc->id >= 0 && static_cast<size_t>(gc->id) < gc->swordsName.size()) {
      spriteName = gc->swordsName[static_cast<size_t>(gc->id)];
    } else {
      if (!gc)
        eng::warnOnce("reSkin:sword", eng::str("sword skin '", gameObject().name, "': no game controller; its sheet stays"));
      else
        eng::logWarning("sword skin '", gameObject().name, "': weapon ", gc->id, " has no sheet in swordsName (",
                        gc->swordsName.size(), " names); its sheet stays");
      // Without a usable weapon index a sheet already in place is kept; a first load falls through
      // so that `loaded_` still becomes true.
      if (loaded_ && spriteAtual == spriteName) return;
    }
  }
  sheet_.load(spriteName, gameObject().name);
  spriteAtual = spriteName;
  loaded_ = true;
}

bool reSkin::swapping() const {
  // Tested before the controller, so this scene swaps even without one.
  if (sceneName == kAlwaysSwapScene) return true;
  const ::_GameController* gc = _GameController.get();
  if (!gc) return false;
  const eng::Behaviour* player = gc->PlayerController.get();
  return player && player->enabled();
}

void reSkin::lateUpdate() {
  if (spriteAtual != spriteName) LoadSpritesheet();
  if (!loaded_ || !sRender || !swapping()) return;
  // Harmless to repeat: "char_c/run_2" looks up frame "run_2" and gets itself back.
  if (const std::string* s = sheet_.lookup(sRender->sprite)) sRender->sprite = *s;
}
