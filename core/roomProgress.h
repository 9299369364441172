#pragma once
// The room progress percentage: how much of the world the found rooms cover, as the
// slot panels and the completion achievement show it.
#include <string>
#include <vector>

namespace roomProgress {

// The distinct room keys divided by 1.8 in single precision, rounded to the nearest
// whole number with halves to the even one, plus 4: 0 rooms give 4, 9 give 9,
// 18 give 14, 20 give 15 and 172 give 100. A key listed twice counts once.
int percentage(const std::vector<std::string>& foundRooms);

}  // namespace roomProgress
