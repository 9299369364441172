#pragma once
// Tagged debug lines of the trophy facade.
#include <string_view>

class PS5LogHelper {
 public:
  // Writes one debug line: the facade's bracketed tag, a blank and the message.
  static void LogTaggedMessage(std::string_view message);
};
