#pragma once
// Persistence ids of one-time world objects: a string compared with the entries of the
// game controller's `persist` by exact, case-sensitive equality. The list only grows
// during play: adding never checks for an entry already there, so an id may stand in it
// more than once, which changes nothing. It reaches the save slot at a bed and comes
// back on a continue; the objects learn they are used up only by looking their id up.
//
// Each kind of object has a fixed default id; scene data normally gives its own, and
// objects that must react together share one.
#include <algorithm>
#include <string>
#include <vector>

namespace persistIds {

// The default of the room controller's id and of the generic persistence component.
constexpr const char* kDefaultRoomId = "sala7Qm2Xw9Kp4Ld8Rt1Zc6Vb3Nh5Jf0G";
constexpr const char* kDefaultWallId = "parede3Kq8Lw2Xm6Tz1Rv4";
constexpr const char* kDefaultWaterPassageId = "agua5Hn2Qw8Ks4Lp7Xz1Mv3R";
constexpr const char* kDefaultArrowSignId = "placa9Tr4Kw2Nz7Qx5Lm1Hv8Pc3Js6";

// Whether the id stands in the list.
inline bool listed(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace persistIds
