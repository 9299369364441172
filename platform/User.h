#pragma once
// A console user as the user service sample knows it; nothing on this platform.

namespace PSNSample {

class User {};

}  // namespace PSNSample
