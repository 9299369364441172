/*
 * Turns a load request into a staged job and swaps scenes only once the new one has been built. A
 * request is checked against the build list, parked in the single pending slot, and picked up by
 * endOfFrame, which drives advance through read, parse, precheck and activate. Requests with an
 * AsyncSceneLoad take one stage per call, the others run through in one go. Activation builds the
 * new objects beside the old scene, so an error up to that point leaves the old scene in place.
 */
#include "engine/scene/scene_manager.h"

#include "engine/log/log.h"
#include "engine/res/json.h"
#include "engine/res/json_tree.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_data.h"

namespace eng {

namespace {
// Progress shown after stages 0, 1 and 2. A load that fails keeps the last value it reached: text
// that does not parse ends as done and failed at 0.3.
constexpr float kProgressRead = 0.3f;
constexpr float kProgressParsed = 0.6f;
constexpr float kProgressReady = 0.9f;

std::string sceneLabel(const std::string& name) { return "scenes/" + name + ".json"; }
}  // namespace

SceneManager& SceneManager::get() { return Runtime::current().system<SceneManager>(); }

const std::vector<std::string>& SceneManager::buildList() {
  if (buildList_) return *buildList_;
  // Filled before reading, so a missing or broken file leaves an empty list that is cached: the
  // error is logged once and the file is not tried again.
  buildList_.emplace();
  auto file = Resources::locate("build.json");
  if (!file) {
    logWarning("no build list at '", (Resources::root() / "build.json").string(), "'");
    return *buildList_;
  }
  auto text = Resources::readFile(*file);
  Parsed<Json> doc = text ? parseJson(*text) : Parsed<Json>::failure("cannot be read");
  if (!doc) {
    logError("build.json: ", doc.error());
    return *buildList_;
  }
  const Json& j = doc.value();
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    logError("build.json: expected {\"scenes\": [names...]}");
    return *buildList_;
  }
  for (const Json& n : j["scenes"]) {
    if (!n.is_string()) {
      logError("build.json: scene names must be strings, found ", jsonKindName(n));
      // One bad entry empties the whole list: ["A", 3, "B"] gives no scenes, rather than "B"
      // moving from index 2 to 1.
      buildList_->clear();
      return *buildList_;
    }
    buildList_->push_back(n.get<std::string>());
  }
  return *buildList_;
}

// An engaged list, even an empty one, stops buildList() from reading the file.
void SceneManager::setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

// Exact match, first hit wins: with ["A", "B", "A"], "A" gives 0, and the last entry can be
// reached only by index 2.
std::optional<int> SceneManager::indexOf(std::string_view name) {
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

int SceneManager::buildIndexOf(std::string_view name) { return indexOf(name).value_or(-1); }

void SceneManager::request(std::string name, int index, std::shared_ptr<AsyncSceneLoad> op) {
  if (pending_) {
    logDebug("scene load of '", pending_->name, "' replaced by '", name, "'");
    // Whoever holds the replaced operation sees it done and failed, instead of waiting for a load
    // that will not come.
    finish(*pending_, false);
  }
  Request r;
  r.name = std::move(name);
  r.index = index;
  r.op = std::move(op);
  if (r.op) r.op->name_ = r.name;
  pending_ = std::move(r);
}

bool SceneManager::loadScene(std::string_view name) {
  auto i = indexOf(name);
  if (!i) {
    logError("cannot load scene '", name, "': it is not in the build list");
    return false;
  }
  request(std::string(name), *i, nullptr);
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    logError("cannot load scene #", buildIndex, ": the build list has ", sceneCount(), " scenes");
    return false;
  }
  request(buildList()[static_cast<size_t>(buildIndex)], buildIndex, nullptr);
  return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    logError("cannot load scene #", buildIndex, ": the build list has ", sceneCount(), " scenes");
    return nullptr;
  }
  auto op = std::make_shared<AsyncSceneLoad>();
  request(buildList()[static_cast<size_t>(buildIndex)], buildIndex, op);
  return op;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto i = indexOf(name);
  if (!i) {
    logError("cannot load scene '", name, "': it is not in the build list");
    return nullptr;
  }
  return loadSceneAsync(*i);
}

bool SceneManager::loadSceneNow(std::string_view name) {
  auto i = indexOf(name);
  if (!i) {
    logError("cannot load scene '", name, "': it is not in the build list");
    return false;
  }
  Request r;
  r.name = std::string(name);
  r.index = *i;
  // Ends because the request has no operation, so stage 3 cannot wait. A request already pending
  // is not used up here and stays for endOfFrame.
  while (!advance(r)) {
  }
  return r.stage == 4;
}

void SceneManager::endOfFrame() {
  if (!pending_) return;
  // Take it out first: the new scene may ask for another load while it wakes.
  Request r = std::move(*pending_);
  // A moved-from optional still holds a value. Without the reset, a request made during activation
  // would take this one for a pending load to replace.
  pending_.reset();
  if (r.op) {
    // An unfinished load goes back for the next frame, but not over a newer request.
    if (!advance(r) && !pending_) pending_ = std::move(r);
    return;
  }
  while (!advance(r)) {
  }
}

// Closes a request: stage 4 is success, 5 is failure. The error is empty when there is nothing to
// log here, as for a replaced request or one whose error activate has already logged.
void SceneManager::finish(Request& r, bool ok, const std::string& error) {
  if (!error.empty()) logError("scene '", r.name, "' not loaded: ", error);
  r.stage = ok ? 4 : 5;
  if (r.op) {
    r.op->done_ = true;
    r.op->failed_ = !ok;
    if (ok) r.op->progress_ = 1.0f;
  }
}

bool SceneManager::advance(Request& r) {
  const std::string label = sceneLabel(r.name);
  switch (r.stage) {
    case 0: {
      auto file = Resources::locate(r.name, "scenes", {".json"});
      auto text = file ? Resources::readFile(*file) : std::nullopt;
      if (!text) {
        finish(r, false, label + ": no such file under '" + Resources::root().string() + "'");
        return true;
      }
      r.text = std::move(*text);
      r.stage = 1;
      if (r.op) r.op->progress_ = kProgressRead;
      return false;
    }
    case 1: {
      std::string unread;
      // The parse consumes the text; what it could not take comes back in unread for the second
      // reader.
      if (std::optional<JsonTree> tree = JsonTree::parse(std::move(r.text), &unread))
        r.tree = std::make_shared<const JsonTree>(std::move(*tree));
      r.text.clear();
      if (r.tree) {
        r.stage = 2;
        if (r.op) r.op->progress_ = kProgressParsed;
        return false;
      }
      // Text the tree does not read: the Json reader says what is wrong with it.
      Parsed<Json> doc = parseJson(unread);
      if (!doc) {
        finish(r, false, label + ": " + doc.error());
        return true;
      }
      r.doc = std::move(doc.value());
      r.stage = 2;
      if (r.op) r.op->progress_ = kProgressParsed;
      return false;
    }
    case 2: {
      if (r.tree) {
        std::string err = SceneBuilder::precheck(*r.tree, label);
        if (!err.empty()) {
          finish(r, false, err);
          return true;
        }
      } else if (r.doc.is_object() && r.doc.contains("objects")) {
        std::string err = SceneBuilder::precheck(r.doc["objects"], label);
        if (!err.empty()) {
          finish(r, false, err);
          return true;
        }
      }
      r.stage = 3;
      if (r.op) r.op->progress_ = kProgressReady;
      return false;
    }
    case 3:
      // The stage stays at 3, so this test is repeated at each frame's end until activation is
      // allowed.
      if (r.op && !r.op->allowSceneActivation) return false;
      finish(r, activate(r));
      return true;
    default: return true;
  }
}

bool SceneManager::activate(Request& r) {
  Runtime& rt = Runtime::current();
  const std::string label = sceneLabel(r.name);
  // Stored in lastHandle_ only on success, so a failed load uses up no number. The first scene
  // gets 1, which keeps clear of the default 0 and of kKeptHandle.
  const int handle = lastHandle_ + 1;
  SceneBuilder builder(rt, label, handle);
  const bool read = r.tree ? builder.readScene(*r.tree) : builder.readScene(r.doc);
  if (!read || !builder.resolve()) {
    logError("scene '", r.name, "' not loaded: ", builder.error());
    builder.discard();
    rt.flushRemovals();
    return false;
  }
  lastHandle_ = handle;
  // The old scene goes first: its objects are removed before the new ones wake.
  unloadAllBut(handle);
  // Set between the unload and the commit: onDestroy code run by the unload still sees the old
  // scene as active, while code run by the commit sees the new one.
  active_ = Scene{r.name, r.index, handle};
  rt.activeSceneHandle = handle;
  {
    Runtime::BuildScope scope(rt);
    builder.commit();
  }
  logDebug("scene '", r.name, "' loaded");
  return true;
}

void SceneManager::unloadAllBut(int keepHandle) {
  Runtime& rt = Runtime::current();
  // onDestroy may create objects in the old scene; sweep until none is left.
  for (int round = 0; round < 4; ++round) {
    // Roots are gathered first, so the runtime's object list is not being walked while they are
    // destroyed.
    std::vector<GameObject*> doomed;
    for (const auto& go : rt.objects())
      if (!go->parent() && !go->isBeingDestroyed() && !go->isTemplate() && go->sceneHandle() != kKeptHandle &&
          go->sceneHandle() != keepHandle)
        doomed.push_back(go.get());
    if (doomed.empty()) return;
    for (GameObject* go : doomed) rt.destroy(go);
    rt.flushRemovals();
  }
}

// Starts from the root, whichever object of the tree is passed, because unloadAllBut looks only at
// the handles of roots. Objects are marked as the tree stands at the call.
void SceneManager::keepAcrossLoads(GameObject& go) {
  std::vector<GameObject*> stack{go.root()};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->setSceneHandle(kKeptHandle);
    for (GameObject* c : g->children()) stack.push_back(c);
  }
}

}  // namespace eng
