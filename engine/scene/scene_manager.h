#pragma once
// Scenes by name and build index, loaded at the end of a frame.
//
//   SceneManager& sm = SceneManager::get();      // the current runtime's
//   sm.loadScene("Titulo");                      // at the end of this frame
//   auto op = sm.loadSceneAsync(6);              // op->progress(): 0 .. 0.9, then done
//   SceneManager::keepAcrossLoads(*gameObject());
//
// The build list (index <-> name) is assets/build.json: {"scenes": ["Titulo", ...]};
// scene files are assets/scenes/<name>.json (see scene_data.h for the form).
//
// A load replaces the current scene: every root object not kept across loads is
// removed with its children (their routines end, onDestroy runs), and only then does
// the new scene wake. A load that fails (unknown name or index, missing or broken
// file) logs an error and changes nothing. Requests made in the same frame: the last
// one wins.
//
// Scene-wide searches are the runtime's: findObjectOfType<T>() (first active one in
// scene order), find(name) (exact, active objects), findWithTag(tag) (first active).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/type_info.h"
#include "engine/time/runtime.h"

namespace eng {

class JsonTree;

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;  // what GameObject::sceneHandle() holds for its objects
};

// An asynchronous load: one stage a frame (read, parse, prepare) with progress 0.3,
// 0.6, 0.9, then it activates by itself at the next frame's end (progress 1, done).
class AsyncSceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Done without the scene changing (an error, or a later request took its place).
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return name_; }
  // While false, the load waits at 0.9.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager : public System {
 public:
  static constexpr int kKeptHandle = -1;

  // The current runtime's scene manager (created on first use).
  static SceneManager& get();

  // The build list, read from assets/build.json on first use.
  const std::vector<std::string>& buildList();
  void setBuildList(std::vector<std::string> names);
  int sceneCount() { return static_cast<int>(buildList().size()); }
  // -1 when absent.
  int buildIndexOf(std::string_view name);

  // Requests a load at the end of this frame; false (and an error) when the name or
  // index is not in the build list.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // None (and an error) when unknown.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
  // Loads at once: for start-up and tests, never from inside a frame step.
  bool loadSceneNow(std::string_view name);

  const Scene& activeScene() const { return active_; }
  const std::string& activeSceneName() const { return active_.name; }
  bool loadPending() const { return pending_.has_value(); }

  // Keeps the object's whole root tree through scene loads.
  static void keepAcrossLoads(GameObject& go);

  void endOfFrame() override;

 private:
  struct Request {
    std::string name;
    int index = -1;
    std::shared_ptr<AsyncSceneLoad> op;  // none for a plain load
    int stage = 0;                       // 0 read, 1 parse, 2 prepare, 3 activate
    std::string text;
    // The document, read into a JsonTree; a Json tree only for text that only the
    // Json reader takes.
    std::shared_ptr<const JsonTree> tree;
    Json doc;
  };
  std::optional<int> indexOf(std::string_view name);
  void request(std::string name, int index, std::shared_ptr<AsyncSceneLoad> op);
  // Runs one stage; returns whether the request is finished.
  bool advance(Request& r);
  bool activate(Request& r);
  void finish(Request& r, bool ok, const std::string& error = {});
  void unloadAllBut(int keepHandle);

  std::optional<std::vector<std::string>> buildList_;
  std::optional<Request> pending_;
  Scene active_;
  int lastHandle_ = 0;
};

inline void keepAcrossLoads(GameObject& go) { SceneManager::keepAcrossLoads(go); }

}  // namespace eng
