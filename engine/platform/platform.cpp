/*
 * Keeps the platform values of the process: settings such as handheld mode, language and screen
 * size, plus the quit flag, the cursor flag and a pending resolution change. They share one State
 * holding two copies of the settings. Platform::configure fills the launch copy and resets; a
 * reset copies it over the current one, so whatever the setters changed is undone. Quitting and
 * changing resolution are only recorded here, for a caller to poll or take. With no language set,
 * it is worked out from the locale environment variables.
 */
#include "engine/platform/platform.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/log/log.h"
#include "engine/time/statics.h"

namespace eng {
namespace {

struct State {
  PlatformSettings launch;
  PlatformSettings current;
  bool quit = false;
  bool cursor = true;
  std::optional<Platform::ResolutionRequest> resolution;
};

// Built on first call, so static initialisers in other files can use it whatever their order.
State& state() {
  static State s;
  return s;
}

StaticReset g_resetPlatform([] { Platform::reset(); });

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which bytes above 127 become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void Platform::configure(const PlatformSettings& launch) {
  state().launch = launch;
  reset();
}
const PlatformSettings& Platform::launchSettings() { return state().launch; }

void Platform::reset() {
  State& s = state();
  s.current = s.launch;
  s.quit = false;
  s.cursor = true;
  s.resolution.reset();
}

bool Platform::isHandheld() { return state().current.handheld; }
void Platform::setHandheld(bool on) { state().current.handheld = on; }

SystemLanguage Platform::systemLanguage() {
  const auto& lang = state().current.language;
  return lang ? *lang : languageFromEnvironment();
}
// Passing nullopt goes back to detection from the environment.
void Platform::setSystemLanguage(std::optional<SystemLanguage> language) { state().current.language = language; }

SystemLanguage Platform::languageFromEnvironment() {
  // The order is the precedence. The first usable variable decides even if its language is not
  // supported: LANGUAGE=it with LANG=de_DE gives Unknown, not German.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view value(v);
    // LANGUAGE may hold a list; "de:en" is cut to "de".
    if (std::string_view(var) == "LANGUAGE") value = value.substr(0, value.find(':'));
    std::string l = lower(value);
    // The C and POSIX locales, also as "C.UTF-8", name no language, so the next variable is tried.
    if (l.empty() || l == "c" || l == "posix" || l.rfind("c.", 0) == 0) continue;
    return languageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Platform::languageFromLocale(std::string_view locale) {
  std::string l = lower(locale);
  // Drop the encoding and modifier: "pt_br.utf-8@euro" -> "pt_br".
  l = l.substr(0, l.find_first_of(".@"));
  // Parts: language, then script and/or region.
  std::string parts[3];
  int n = 0;
  size_t start = 0;
  // At most three parts are kept: "zh_hant_tw" gives "zh", "hant", "tw" and n = 3.
  while (n < 3) {
    size_t sep = l.find_first_of("_-", start);
    parts[n++] = l.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  const std::string& language = parts[0];
  if (language == "pt") return SystemLanguage::Portuguese;
  if (language == "en") return SystemLanguage::English;
  if (language == "es") return SystemLanguage::Spanish;
  if (language == "de") return SystemLanguage::German;
  if (language == "fr") return SystemLanguage::French;
  if (language == "ko") return SystemLanguage::Korean;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "ru") return SystemLanguage::Russian;
  // The first part recognised wins, so a script beats a region after it: "zh-Hans-HK" is
  // simplified. Plain "zh" falls through to traditional.
  if (language == "zh") {
    for (int i = 1; i < n; ++i) {
      const std::string& p = parts[i];
      if (p == "hans" || p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Unknown;
}

const char* Platform::languageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::German: return "German";
    case SystemLanguage::French: return "French";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Unknown: break;
  }
  return "Unknown";
}

int Platform::screenWidth() { return state().current.screenWidth; }
int Platform::screenHeight() { return state().current.screenHeight; }
void Platform::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    logWarning("screen size ", width, "x", height, " ignored");
    return;
  }
  state().current.screenWidth = width;
  state().current.screenHeight = height;
}

void Platform::setResolution(int width, int height, bool fullscreen) {
  // Checked here too, since setScreenSize refusing the size would not stop the request below from
  // being stored.
  if (width <= 0 || height <= 0) {
    logWarning("resolution ", width, "x", height, " ignored");
    return;
  }
  setScreenSize(width, height);
  // Replaces a request not yet taken, so only the latest survives.
  state().resolution = ResolutionRequest{width, height, fullscreen};
}

std::optional<Platform::ResolutionRequest> Platform::takeResolutionRequest() {
  std::optional<ResolutionRequest> r;
  // Swapping with an empty optional also clears the stored request, so it is handed out once.
  r.swap(state().resolution);
  return r;
}

void Platform::quit() {
  // Repeated calls log once; the flag stays set until a reset.
  if (!state().quit) logDebug("quit requested");
  state().quit = true;
}
bool Platform::quitRequested() { return state().quit; }

bool Platform::cursorVisible() { return state().cursor; }
void Platform::setCursorVisible(bool visible) { state().cursor = visible; }

}  // namespace eng
