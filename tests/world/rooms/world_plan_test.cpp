// The world plan (assets/scenes/world_plan.json) against itself and against the play
// scene: the rooms of `salas` in plan order with their controllers and unique keys, the
// places the fights fix, every room reachable from the first and back again, every
// gate's key reachable before the gate, neighbours that touch, and the generated rooms
// where the plan puts them. Then the scene itself: a generated room sleeps until it is
// entered and counts once it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/_GameController.h"
#include "core/roomProgress.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

using nlohmann::json;

// A generated room hangs under a holder object of its own: sala_m001 has the path
// mundo_sala_m001/sala_m001.
constexpr const char* kGeneratedPrefix = "mundo_";
// An index counted from 0, valid both in the plan's rooms and in salas, so both lists need at
// least 180 entries.
constexpr size_t kFinalArenaRoom = 179;
constexpr float kTouch = 0.6f;  // neighbours' edges may be this far apart
// For edges and places that should coincide, against kTouch for neighbours that may leave a small
// gap.
constexpr float kExact = 0.05f;

// A file that can't be opened gives an empty text, on which the parser throws, so a missing file
// can't pass for an empty plan.
json readJson(const std::string& name) {
  std::ifstream in(std::string(ASSETS_DIR) + "/scenes/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// World coordinates with y growing upwards: (x0, y0) is the lower left corner and (x1, y1) the
// upper right. The comparisons below rely on that order.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Rect rectOf(const json& r) {
  const json& v = r.at("rect");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// Intervals that only meet do not count, nor do those sharing 0.01 or less: 0 to 10 and 10 to 20
// fail, 0 to 10 and 9.9 to 20 pass.
bool overlaps(float a0, float a1, float b0, float b1) { return a0 < b1 - 0.01f && b0 < a1 - 0.01f; }

// A scene file's objects with their world positions and scales (no rotations: the
// world's rooms have none).
struct SceneObject {
  // Object names from the root down, joined by slashes, the same form that salas and the trigger
  // targets use.
  std::string path;
  // Points into the parsed scene, so that document must stay alive and unchanged while these
  // objects are in use.
  const json* data = nullptr;
  float x = 0, y = 0, z = 0, sx = 1, sy = 1;
};

// Walks the tree depth first, passing each object's world position and scale down to its children.
// Absent transform parts count as position 0 and scale 1. Objects sharing a full path share one
// entry, where the last one visited stays.
void gather(const json& o, const std::string& parent, float px, float py, float pz, float psx, float psy,
            std::map<std::string, SceneObject>& out) {
  SceneObject so;
  so.path = parent.empty() ? o.at("name").get<std::string>() : parent + "/" + o.at("name").get<std::string>();
  so.data = &o;
  float lx = 0, ly = 0, lz = 0, sx = 1, sy = 1;
  if (auto t = o.find("transform"); t != o.end()) {
    if (auto p = t->find("position"); p != t->end()) {
      lx = (*p)[0].get<float>();
      ly = (*p)[1].get<float>();
      if (p->size() > 2) lz = (*p)[2].get<float>();
    }
    if (auto s = t->find("scale"); s != t->end()) {
      sx = (*s)[0].get<float>();
      sy = (*s)[1].get<float>();
    }
  }
  // The parent's scale stretches the local position, while the object's own scale only affects its
  // collider and children. A child at local x 3 under a parent at x 10 with scale 2 lands at 16.
  // Depth is added unscaled.
  so.x = px + lx * psx;
  so.y = py + ly * psy;
  so.z = pz + lz;
  so.sx = psx * sx;
  so.sy = psy * sy;
  out[so.path] = so;
  if (auto c = o.find("children"); c != o.end())
    for (const json& child : *c) gather(child, so.path, so.x, so.y, so.z, so.sx, so.sy, out);
}

// Gives the first component of that type, or null if there is none. The pointer refers into the
// scene document.
const json* component(const json& o, const std::string& type) {
  if (auto cs = o.find("components"); cs != o.end())
    for (const json& c : *cs)
      if (c.at("type") == type) return &c;
  return nullptr;
}

// The collider's bounding box in world coordinates, or nothing if the object has neither kind. A
// polygon takes precedence over a box, and its outline is reduced to its extremes.
std::optional<Rect> colliderRect(const SceneObject& so) {
  if (const json* poly = component(*so.data, "PolygonCollider2D")) {
    // Starts inside out, so the first point sets all four sides.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const json& p : poly->at("fields").at("points")) {
      const float x = so.x + p[0].get<float>() * so.sx, y = so.y + p[1].get<float>() * so.sy;
      r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    return r;
  }
  if (const json* box = component(*so.data, "BoxCollider2D")) {
    // A box may leave out its fields in the scene file; it then measures 1 by 1 and is centred on
    // the object.
    const json f = box->value("fields", json::object());
    const json size = f.value("size", json::array({1, 1}));
    const json off = f.value("offset", json::array({0, 0}));
    const float cx = so.x + off[0].get<float>() * so.sx, cy = so.y + off[1].get<float>() * so.sy;
    // A mirrored object has a negative scale, which would swap the edges. Size 4 at scale -2 gives
    // a width of 8.
    const float w = std::abs(size[0].get<float>() * so.sx), h = std::abs(size[1].get<float>() * so.sy);
    return Rect{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
  }
  return std::nullopt;
}

// The plan and the scene are parsed once for the whole suite and shared by its tests, which get
// them through const accessors, so no test can disturb the next.
class WorldPlan : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plan_ = new json(readJson("world_plan.json"));
    scene_ = new json(readJson("game.json"));
    objects_ = new std::map<std::string, SceneObject>();
    // The roots start from position 0 and scale 1. The scene must be parsed first, because the
    // gathered objects point into it.
    for (const json& root : scene_->at("objects")) gather(root, "", 0, 0, 0, 1, 1, *objects_);
  }
  static void TearDownTestSuite() {
    delete plan_;
    delete scene_;
    delete objects_;
  }

  const json& plan() const { return *plan_; }
  const json& rooms() const { return plan_->at("rooms"); }
  const std::map<std::string, SceneObject>& objects() const { return *objects_; }

  // Rooms and areas by name.
  std::map<std::string, const json*> places() const {
    // Links may lead to areas as well as rooms, so the searches need both in one map. The pointers
    // refer into the plan, and an area named like a room would take its place.
    std::map<std::string, const json*> out;
    for (const json& r : rooms()) out[r.at("name")] = &r;
    for (const json& a : plan().at("areas")) out[a.at("name")] = &a;
    return out;
  }

  // An object and every object above it start active (a switched-off wall is a gate a
  // fight closes, not a wall).
  bool activeInScene(const std::string& path) const {
    // Tests each prefix of the path, ending with the object itself: for a/b/c these are a, a/b and
    // a/b/c. An object without an active field counts as active, and a path absent from the scene
    // throws.
    for (size_t at = path.find('/'); ; at = path.find('/', at + 1)) {
      if (!objects().at(path.substr(0, at)).data->value("active", true)) return false;
      if (at == std::string::npos) return true;
    }
  }

  // Plan rooms are known by bare name; this gives the path under which the scene and salas hold
  // them.
  static std::string scenePath(const json& room) {
    const std::string name = room.at("name");
    return room.at("generated").get<bool>() ? kGeneratedPrefix + name + "/" + name : name;
  }

  // Looks among the scene's root objects only. If there is no controller the list is empty, which
  // the size check in the test of salas catches.
  std::vector<std::string> salas() const {
    for (const json& root : scene_->at("objects"))
      if (root.at("name") == "_GameController")
        if (const json* gc = component(root, "_GameController")) return gc->at("fields").at("salas");
    return {};
  }

  // The places reached from the start through links whose gate is open: a gate opens
  // once its key room is reached (and what the key itself needs is had). `shut` stays
  // closed whatever is had.
  std::set<std::string> reached(const std::string& from, const std::string& shut = "",
                                bool allOpen = false) const {
    // With allOpen set the gates are ignored altogether, including the one named by shut.
    const auto all = places();
    const json& gates = plan().at("gates");
    std::set<std::string> seen{from}, keys;
    // Keys and places feed each other, so both are searched again until a round adds neither. Say
    // A links to B freely and to C through a gate whose key lies in B. Round one finds B, round
    // two takes the key and finds C, and round three adds nothing and ends the search. Both sets
    // only grow and are finite, so it terminates.
    for (bool grew = true; grew;) {
      grew = false;
      for (auto it = gates.begin(); it != gates.end(); ++it) {
        // The shut gate never enters the keys, so gates that list it among their needs stay closed
        // too.
        if (keys.count(it.key()) || it.key() == shut) continue;
        bool needsMet = true;
        for (const json& n : it->value("needs", json::array())) needsMet = needsMet && keys.count(n.get<std::string>());
        if (needsMet && seen.count(it->at("key_room").get<std::string>())) {
          keys.insert(it.key());
          grew = true;
        }
      }
      // Starts again from every place seen so far, not just the new ones, because a key taken in
      // this round may open a link in a room already searched.
      std::vector<std::string> todo(seen.begin(), seen.end());
      while (!todo.empty()) {
        const std::string at = todo.back();
        todo.pop_back();
        const json& place = *all.at(at);
        for (const json& l : place.value("links", json::array())) {
          const std::string gate = l.value("gate", "");
          if (!gate.empty() && !allOpen && (gate == shut || !keys.count(gate))) continue;
          const std::string to = l.at("to");
          // The insert succeeds only for a new place, which keeps links that lead back from
          // looping forever.
          if (seen.insert(to).second) {
            todo.push_back(to);
            grew = true;
          }
        }
      }
    }
    return seen;
  }

  static json* plan_;
  static json* scene_;
  static std::map<std::string, SceneObject>* objects_;
};

json* WorldPlan::plan_ = nullptr;
json* WorldPlan::scene_ = nullptr;
std::map<std::string, SceneObject>* WorldPlan::objects_ = nullptr;

TEST_F(WorldPlan, SalasHoldsThePlansRoomsInOrderEachWithItsControllerAndItsOwnKey) {
  // Later tests index the final arena directly, and the loop below reads salas by the plan's
  // index, so both lengths are asserted before use.
  ASSERT_GE(rooms().size(), kFinalArenaRoom + 1);
  const std::vector<std::string> salas = this->salas();
  ASSERT_GE(salas.size(), rooms().size());
  std::set<std::string> keys;
  for (size_t i = 0; i < rooms().size(); ++i) {
    const json& r = rooms()[i];
    SCOPED_TRACE(r.at("name").get<std::string>());
    EXPECT_EQ(r.at("index").get<size_t>(), i);
    const std::string path = scenePath(r);
    // The position matters, not just the membership: code and tests pick rooms out of salas by
    // number.
    EXPECT_EQ(salas[i], path) << "salas[" << i << "]";
    const auto room = objects().find(path);
    ASSERT_NE(room, objects().end()) << "no room object " << path;
    const auto controller = objects().find(path + "/respawn");
    ASSERT_NE(controller, objects().end());
    const json* respawn = component(*controller->second.data, "respawn");
    ASSERT_NE(respawn, nullptr);
    const std::string id = respawn->at("fields").value("id", "");
    EXPECT_EQ(id, r.at("id").get<std::string>());
    // The key joins id and name without a separator, the form the play scene records in
    // salasEncontradas, such as mundosala_m001 for the room sala_m001.
    EXPECT_EQ(r.at("key").get<std::string>(), id + r.at("name").get<std::string>()) << "id + the room's name";
    EXPECT_TRUE(keys.insert(r.at("key")).second) << "key used twice";
  }
  // Past the rooms only their parts under the plane collider roots, which every room
  // entry switches off with the rooms.
  for (size_t i = rooms().size(); i < salas.size(); ++i) {
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // Without a respawn child the entry can't be taken for a room.
    const std::string& s = salas[i];
    EXPECT_TRUE(s.rfind("mapaA/", 0) == 0 || s.rfind("mapaB/", 0) == 0) << s;
    EXPECT_EQ(objects().count(s + "/respawn"), 0u) << s;
  }
  // Every room found: the percentage reaches 100.
  EXPECT_GE(roomProgress::percentage(std::vector<std::string>(keys.begin(), keys.end())), 100);
}

TEST_F(WorldPlan, TheFinalFightsPlacesStandWhereTheFightPutsThem) {
  const json& arena = rooms()[kFinalArenaRoom];
  EXPECT_EQ(arena.at("name"), "sala_mulher");
  const Rect r = rectOf(arena);
  const json& fixed = plan().at("fixed").at("final_arena");
  for (const char* what : {"player", "boss"}) {
    const json& p = fixed.at(what);
    // Strictly inside: a place on the arena's edge fails.
    EXPECT_TRUE(p[0].get<float>() > r.x0 && p[0].get<float>() < r.x1 && p[1].get<float>() > r.y0 &&
                p[1].get<float>() < r.y1)
        << what << " outside the arena";
  }
  EXPECT_NEAR(fixed.at("player")[0].get<float>(), 194.13f, 1e-4f);
  EXPECT_NEAR(fixed.at("player")[1].get<float>(), 18.65f, 1e-4f);
  EXPECT_NEAR(fixed.at("boss")[0].get<float>(), 189.9f, 1e-4f);
  EXPECT_NEAR(fixed.at("boss")[1].get<float>(), 18.27f, 1e-4f);
  // The boss's place is held twice, in the plan and as an object in the scene. Both are compared
  // with the same numbers, so moving one alone fails the test.
  const SceneObject& spawn = objects().at("sala_mulher/spawn_mulher");
  EXPECT_NEAR(spawn.x, 189.9f, 1e-3f);
  EXPECT_NEAR(spawn.y, 18.27f, 1e-3f);
  EXPECT_NEAR(spawn.z, -1.1f, 1e-4f);
}

// A gate the plan names by its object stands in the scene as a solid wall that goes
// away with the plan's key: its persistence id is the key's.
TEST_F(WorldPlan, AGateNamedByItsObjectIsAWallThatItsKeyRemoves) {
  // Counts the gates actually examined. Gates without an object are skipped, so without the final
  // check a plan naming none would pass untested.
  int named = 0;
  for (auto it = plan().at("gates").begin(); it != plan().at("gates").end(); ++it) {
    if (!it->contains("object")) continue;
    SCOPED_TRACE(it.key());
    ++named;
    const std::string key = it->at("key"), path = it->at("object");
    ASSERT_EQ(key.rfind("persist:", 0), 0u) << "only a persistence mark removes an object";
    const auto gate = objects().find(path);
    ASSERT_NE(gate, objects().end()) << "no gate object " << path;
    EXPECT_TRUE(activeInScene(path)) << "shut from the start";
    const json* p = component(*gate->second.data, "persist");
    ASSERT_NE(p, nullptr);
    // The plan writes the key with a prefix and the component holds the bare id: an id of x must
    // match persist:x.
    EXPECT_EQ("persist:" + p->at("fields").value("id", ""), key);
    const json* box = component(*gate->second.data, "BoxCollider2D");
    ASSERT_NE(box, nullptr);
    // A collider that doesn't mention isTrigger is solid, hence the default of false.
    EXPECT_FALSE(box->value("fields", json::object()).value("isTrigger", false)) << "a wall, not a trigger";
  }
  EXPECT_GE(named, 1);
}

// The final arena's gate: the antechamber's sword and hearts stay west of it, the fight's
// trigger east, and it closes the arena from its floor to its ceiling, so no jump
// clears it.
TEST_F(WorldPlan, TheFinalArenasGateShutsTheFightOffButNotTheAntechamber) {
  const std::string gatePath = plan().at("gates").at("ice_cave").at("object");
  const Rect gate = *colliderRect(objects().at(gatePath));
  const Rect floor = *colliderRect(objects().at("sala_mulher/chao"));
  const Rect ceiling = *colliderRect(objects().at("sala_mulher/teto"));
  const Rect fight = *colliderRect(objects().at("sala_mulher/gatilho_mulher"));
  // The gate's foot may stand at most kExact above the floor's top, and its head may end at most
  // kExact below the ceiling's underside.
  EXPECT_LE(gate.y0, floor.y1 + kExact);
  EXPECT_GE(gate.y1, ceiling.y0 - kExact);
  EXPECT_LT(gate.x1, fight.x0) << "the fight's trigger lies behind the gate";
  // The pickups are compared by their centres, so 0.5 is added to keep their eastern side clear of
  // the gate as well.
  for (const char* pickup : {"antessala_mulher/espada_gabon", "antessala_mulher/coracao1", "antessala_mulher/coracao2"})
    EXPECT_LT(objects().at(pickup).x + 0.5f, gate.x0) << pickup << " lies behind the gate";
  // The gate must lie wholly within the arena's width.
  const Rect arena = rectOf(rooms()[kFinalArenaRoom]);
  EXPECT_TRUE(gate.x0 > arena.x0 && gate.x1 < arena.x1) << "the gate switches on and off with the arena";
}

TEST_F(WorldPlan, EveryRoomIsReachedFromTheFirstAndLeadsBackToIt) {
  const std::string start = plan().at("start");
  const auto all = places();
  // The way out respects the gates and collects keys as it goes. The way back ignores them, so it
  // asks only whether the links themselves lead home.
  const std::set<std::string> from = reached(start);
  for (const auto& [name, place] : all) {
    EXPECT_TRUE(from.count(name)) << name << " is not reached from " << start;
    EXPECT_TRUE(reached(name, "", true).count(start)) << name << " has no way back to " << start;
    for (const json& l : place->value("links", json::array())) {
      EXPECT_TRUE(all.count(l.at("to").get<std::string>())) << name << " links to nowhere: " << l.dump();
      if (l.contains("gate")) {
        EXPECT_TRUE(plan().at("gates").contains(l.at("gate").get<std::string>())) << l.dump();
      }
    }
  }
}

TEST_F(WorldPlan, EveryGatesKeyIsReachedWithoutPassingTheGate) {
  const std::string start = plan().at("start");
  const auto all = places();
  for (auto it = plan().at("gates").begin(); it != plan().at("gates").end(); ++it) {
    SCOPED_TRACE(it.key());
    // Other gates may still open along the way. A key that depends on its own gate through a
    // second one is caught too, since that second gate then never opens.
    const std::string keyRoom = it->at("key_room");
    ASSERT_TRUE(all.count(keyRoom));
    EXPECT_TRUE(reached(start, it.key()).count(keyRoom)) << "the key lies behind its own gate";
  }
}

TEST_F(WorldPlan, NeighboursTouchWhereTheyJoin) {
  const auto all = places();
  for (const auto& [name, place] : all) {
    const Rect a = rectOf(*place);
    for (const json& l : place->value("links", json::array())) {
      const std::string kind = l.at("kind"), to = l.at("to");
      // Other kinds of link don't need adjoining rooms, so their rectangles are not compared.
      if (kind != "walk" && kind != "drop" && kind != "climb") continue;
      SCOPED_TRACE(name + " -> " + to);
      const Rect b = rectOf(*all.at(to));
      const std::string side = l.value("side", "");
      if (side == "east" || side == "west") {
        // Facing edges are compared: leaving eastwards, the right edge of one against the left
        // edge of the other. Edges at 40 and 40.5 pass and at 40 and 41 fail, whether the
        // difference is a gap or an overlap. The rooms must also share some height.
        EXPECT_LT(std::abs(side == "east" ? a.x1 - b.x0 : a.x0 - b.x1), kTouch);
        EXPECT_TRUE(overlaps(a.y0, a.y1, b.y0, b.y1));
      } else if (side == "down" || side == "up") {
        EXPECT_LT(std::abs(side == "down" ? a.y0 - b.y1 : a.y1 - b.y0), kTouch);
        // The x of the opening in the floor or ceiling. It has to lie strictly inside both rooms,
        // or the passage would end in a wall or outside one of them.
        const float at = l.at("at").get<float>();
        EXPECT_TRUE(at > std::max(a.x0, b.x0) && at < std::min(a.x1, b.x1)) << "the hole at " << at;
      } else {
        // One place lies in or across the other, so no edges need to meet and a shared surface is
        // enough.
        EXPECT_EQ(side, "within");
        EXPECT_TRUE(overlaps(a.x0, a.x1, b.x0, b.x1) && overlaps(a.y0, a.y1, b.y0, b.y1));
      }
    }
  }
}

// A walk between two rooms needs a gap in the walls standing on their shared edge: the
// solid wall colliders (layer 10, active at the start) across the edge leave a window a
// player fits through within the height both rooms share. Gated walks are shut until
// their key is had.
TEST_F(WorldPlan, EveryWalkLeavesAWayThroughTheWallsOnItsEdge) {
  constexpr int kWallLayer = 10;
  constexpr float kPlayerHeight = 2.0f;
  std::vector<Rect> walls;
  for (const auto& [path, so] : objects()) {
    // Objects without a layer count as layer 0 and drop out here, as do walls switched off at the
    // start.
    if (so.data->value("layer", 0) != kWallLayer || !activeInScene(path)) continue;
    const json* box = component(*so.data, "BoxCollider2D");
    if (!box || box->value("fields", json::object()).value("isTrigger", false)) continue;
    if (auto r = colliderRect(so)) walls.push_back(*r);
  }
  const auto all = places();
  for (const auto& [name, place] : all) {
    const Rect a = rectOf(*place);
    for (const json& l : place->value("links", json::array())) {
      const std::string side = l.value("side", "");
      if (l.at("kind") != "walk" || l.contains("gate") || (side != "east" && side != "west")) continue;
      const std::string to = l.at("to");
      SCOPED_TRACE(name + " -> " + to);
      const Rect b = rectOf(*all.at(to));
      // Neighbours may be up to kTouch apart, so the middle between their two edges stands for the
      // shared one.
      const float edge = side == "east" ? (a.x1 + b.x0) / 2 : (a.x0 + b.x1) / 2;
      const float lo = std::max(a.y0, b.y0), hi = std::min(a.y1, b.y1);
      // The stretches of the shared height that walls block, cut to that height. A wall counts if
      // it comes within kTouch of the edge in x; one that merely touches the height's top or
      // bottom does not.
      std::vector<std::pair<float, float>> shut;
      for (const Rect& w : walls)
        if (w.x0 < edge + kTouch && w.x1 > edge - kTouch && w.y1 > lo && w.y0 < hi)
          shut.emplace_back(std::max(w.y0, lo), std::min(w.y1, hi));
      // Ordered by their lower ends, so one upward pass meets the gaps in turn.
      std::sort(shut.begin(), shut.end());
      // The pass keeps the highest blocked point so far and measures from it to the next wall. For
      // a height of 0 to 10 with walls at 0 to 3 and 2 to 6, the differences are 0 and -1, and the
      // rest above is 4, which is enough.
      float widest = 0, from = lo;
      for (const auto& [y0, y1] : shut) {
        widest = std::max(widest, y0 - from);
        // Taking the maximum matters when a short wall lies within a taller one's span: its lower
        // top must not reopen height already blocked.
        from = std::max(from, y1);
      }
      // The space above the last wall, or the full shared height if no wall stands there.
      widest = std::max(widest, hi - from);
      EXPECT_GE(widest, kPlayerHeight) << "the edge at x " << edge << " is walled from y " << lo << " to " << hi;
    }
  }
}

TEST_F(WorldPlan, EachRoomStandsInTheSceneWhereThePlanPutsIt) {
  // A room's place is its entry trigger: the object whose trigger calls the room's spawn.
  std::map<std::string, Rect> entries;
  // Keyed by the target of the call, which is the path of the room's controller, so each room can
  // look up its own trigger whatever that trigger object is called.
  for (const auto& [path, so] : objects()) {
    const json* call = component(*so.data, "TriggerCall");
    if (!call) continue;
    for (const json& c : call->at("fields").value("calls", json::array()))
      if (c.value("method", "") == "spawn")
        if (auto r = colliderRect(so)) entries[c.at("target").get<std::string>()] = *r;
  }
  for (const json& room : rooms()) {
    const std::string path = scenePath(room);
    SCOPED_TRACE(path);
    const Rect want = rectOf(room);
    ASSERT_TRUE(entries.count(path + "/respawn")) << "no entry trigger";
    const Rect got = entries.at(path + "/respawn");
    EXPECT_NEAR(got.x0, want.x0, kExact);
    EXPECT_NEAR(got.y0, want.y0, kExact);
    EXPECT_NEAR(got.x1, want.x1, kExact);
    EXPECT_NEAR(got.y1, want.y1, kExact);
    // A generated room has its origin at its lower left corner, so its object's position must
    // equal the rectangle's first corner. The play test below relies on this to place the player.
    if (room.at("generated").get<bool>()) {
      const SceneObject& o = objects().at(path);
      EXPECT_NEAR(o.x, want.x0, kExact);
      EXPECT_NEAR(o.y, want.y0, kExact);
      EXPECT_NEAR(o.z, -1.1f, 1e-4f);
    }
  }
}

// The play scene itself: the generated rooms are off, their contents asleep, until the
// player walks in.
TEST(WorldScene, AGeneratedRoomSleepsUntilEnteredAndThenCounts) {
  eng::Runtime rt;
  // Capturing starts before the scene loads, so messages logged while loading are checked at the
  // end too.
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  // Half a second of play, so the controllers have started and the first room is entered before
  // anything is read.
  rt.stepFrames(30, 1.0f / 60.0f);
  _GameController* gc = _GameController::instance.get();
  ASSERT_TRUE(gc && PlayerController::instance);
  ASSERT_GE(gc->salas.size(), kFinalArenaRoom + 1);
  ASSERT_TRUE(gc->salas[kFinalArenaRoom]);
  EXPECT_EQ(gc->salas[kFinalArenaRoom]->name, "sala_mulher");
  // Runs up to the final arena only, as salas may hold entries past the rooms that have no
  // controller.
  for (size_t i = 0; i <= kFinalArenaRoom; ++i) {
    ASSERT_TRUE(gc->salas[i]) << i;
    EXPECT_NE(gc->salas[i]->findChild("respawn"), nullptr) << gc->salas[i]->name;
  }

  eng::GameObject* holder = rooms_test::sceneRoot(rt, "mundo_sala_m001");
  ASSERT_NE(holder, nullptr);
  eng::GameObject* room = holder->findChild("sala_m001");
  // Falls through to null if the room is missing, so one assertion covers both lookups.
  eng::GameObject* content = room ? room->findChild("conteudo") : nullptr;
  ASSERT_TRUE(room && content);
  EXPECT_FALSE(room->activeSelf()) << "off until entered";
  EXPECT_FALSE(content->activeSelf());
  // Only the starting room is recorded, so loading alone has not counted a generated one.
  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"mapa1sala_inicio"}));

  // In at its west end, on its floor.
  const eng::Vec3 at = holder->transform().position();
  // Four units in from the left edge and 1.8 above the bottom, at the depth the rooms stand on.
  // The player is put there directly, and the following half second lets the entry trigger act and
  // the player settle on the floor.
  PlayerController::instance->transform().setPosition({at.x + 4, at.y + 1.8f, -1.1f});
  rt.stepFrames(30, 1.0f / 60.0f);
  EXPECT_TRUE(room->activeSelf());
  EXPECT_TRUE(content->activeSelf()) << "its enemies wake with it";
  // The whole list is compared, so a second entry for the same room or a changed order would fail
  // as well.
  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"mapa1sala_inicio", "mundosala_m001"}));
  EXPECT_FALSE(rooms_test::sceneRoot(rt, "sala_inicio")->activeSelf());
  EXPECT_TRUE(PlayerController::instance->ground) << "standing on the room's floor";

  // Its cover on the world map is gone, the next room's stays; the map screen shows the
  // board and hides it again.
  eng::GameObject* covers = rooms_test::sceneRoot(rt, "mundo_mapa")->findPath("quadro/capas");
  ASSERT_NE(covers, nullptr);
  // The covers hang under the board, which is still off here: this one is removed on entering the
  // room, without the map being opened.
  EXPECT_EQ(covers->findChild("capa_sala_m001"), nullptr);
  EXPECT_NE(covers->findChild("capa_sala_m002"), nullptr);
  eng::GameObject* board = rooms_test::sceneRoot(rt, "mundo_mapa")->findChild("quadro");
  EXPECT_FALSE(board->activeSelf());
  // The same call opens the map and, made again below, closes it. A few frames pass after each so
  // that the change reaches the board.
  gc->abrirMapa();
  rt.stepFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(gc->CurrentState, GameState::MAP);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(covers->findChild("capa_sala_inicio"), nullptr) << "found before: uncovered once shown";
  EXPECT_NE(covers->findChild("capa_sala_fogo"), nullptr);
  gc->abrirMapa();
  rt.stepFrames(2, 1.0f / 60.0f);
  EXPECT_FALSE(board->activeSelf());

  // Debug messages are let through. Anything louder that names a generated object fails the test,
  // with the message itself as the explanation.
  for (const eng::LogEntry& e : log.entries()) {
    if (e.level == eng::LogLevel::Debug) continue;
    EXPECT_TRUE(e.text.find("mundo") == std::string::npos && e.text.find("sala_m0") == std::string::npos) << e.text;
  }
}

}  // namespace
