#pragma once
// What the game asks of the platform: handheld or not, the system language, the
// screen size, quitting and the mouse cursor.
//
// Launch settings (--handheld, the window size) go in with configure(); each new
// runtime (and so each test) goes back to them. The window layer reads
// quitRequested() and cursorVisible() each frame and writes the screen size.
#include <optional>
#include <string_view>

namespace eng {

enum class SystemLanguage {
  Unknown,
  Portuguese,
  English,
  Spanish,
  German,
  French,
  ChineseTraditional,
  ChineseSimplified,
  Korean,
  Japanese,
  Russian,
};

struct PlatformSettings {
  bool handheld = false;
  int screenWidth = 1280;
  int screenHeight = 720;
  // Set: the system language is taken as this instead of the locale.
  std::optional<SystemLanguage> language;
};

class Platform {
 public:
  static void configure(const PlatformSettings& launch);
  static const PlatformSettings& launchSettings();
  // Back to the launch settings; no quit requested, cursor shown.
  static void reset();

  static bool isHandheld();
  static void setHandheld(bool on);

  // The language override, else the locale of the environment.
  static SystemLanguage systemLanguage();
  static void setSystemLanguage(std::optional<SystemLanguage> language);
  // From the environment: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG; the
  // first one set to something other than "C" or "POSIX" decides.
  static SystemLanguage languageFromEnvironment();
  // From a locale name such as "pt_BR.UTF-8", "zh-Hant-TW" or "de". Chinese: the
  // script (Hans / Hant) decides, else the region (CN, SG, MY: Simplified; TW, HK,
  // MO: Traditional); a bare "zh" is taken as Traditional, the form the game shows
  // for plain Chinese.
  static SystemLanguage languageFromLocale(std::string_view locale);
  static const char* languageName(SystemLanguage language);

  static int screenWidth();
  static int screenHeight();
  static void setScreenSize(int width, int height);
  // Asks for a screen resolution (the size takes effect at once; the window, if any,
  // applies the request after the frame).
  struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
  };
  static void setResolution(int width, int height, bool fullscreen);
  // The pending request, once; none when nothing was asked since the last take.
  static std::optional<ResolutionRequest> takeResolutionRequest();

  // Asks the program to end after the current frame; the store is flushed on the way out.
  static void quit();
  static bool quitRequested();

  static bool cursorVisible();
  static void setCursorVisible(bool visible);
};

}  // namespace eng
