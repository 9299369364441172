#pragma once
// Settings shared by the whole run.
struct sistema {
  // The default pad layout was already chosen in this run.
  static bool joysave;
};
