#pragma once
// The code of the language whose text file is in use ("EN" at program start). The
// options screen changes it; text loaders read the file it names.
#include <string>

struct lang {
  static std::string xml;
};
