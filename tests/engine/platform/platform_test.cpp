// Platform queries: the system language from the locale, launch settings that each
// runtime returns to.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/platform/platform.h"

namespace {

using eng::Platform;
using eng::SystemLanguage;

// Letter case does not matter, '-' works like '_', and a suffix after '.' or '@' has no influence.
// For Chinese the region or script chooses between the two forms. An empty or unlisted language
// gives Unknown.
TEST(Platform, SystemLanguageFromLocaleNames) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  } cases[] = {
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"pt_PT", SystemLanguage::Portuguese},
      {"en_US.UTF-8", SystemLanguage::English},
      {"en", SystemLanguage::English},
      {"es_MX", SystemLanguage::Spanish},
      {"de_DE@euro", SystemLanguage::German},
      {"fr-CA", SystemLanguage::French},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides before the region
      {"zh", SystemLanguage::ChineseTraditional},          // bare Chinese: the game's plain Chinese
      {"ko_KR", SystemLanguage::Korean},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"it_IT", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"EN_gb", SystemLanguage::English},
  };
  for (auto& c : cases)
    EXPECT_EQ(Platform::languageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

TEST(Platform, TheFirstMeaningfulLocaleVariableDecides) {
  // Listed from the highest priority to the lowest. The values in each case are put in this same
  // order.
  const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* v : vars) {
    const char* cur = std::getenv(v);
    // Copied into a string because later setenv calls may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from an empty one.
    saved.emplace_back(v, cur ? std::optional<std::string>(cur) : std::nullopt);
  }
  struct Case {
    // A null pointer means the variable is unset, and "" means set but empty. Both are passed
    // over, as are "C", "C.UTF-8" and "POSIX", which name no language. So "C.UTF-8" in LC_ALL lets
    // "ja_JP" from LC_MESSAGES decide. Of the list "fr:en" the first entry counts.
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::German},
      {"fr:en", "C", nullptr, "de_DE.UTF-8", SystemLanguage::French},
      {"", "C.UTF-8", "ja_JP", "de_DE", SystemLanguage::Japanese},
      {nullptr, "POSIX", nullptr, nullptr, SystemLanguage::Unknown},
      {nullptr, "ru_RU", "ja_JP", "de_DE", SystemLanguage::Russian},
  };
  for (auto& c : cases) {
    const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 4; ++i)
      if (values[i]) setenv(vars[i], values[i], 1);
      else unsetenv(vars[i]);
    EXPECT_EQ(Platform::languageFromEnvironment(), c.expected);
  }
  Platform::setSystemLanguage(SystemLanguage::Korean);
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::Korean) << "a setting overrides the locale";
  // Takes the override away again, as it would otherwise hide the locale from later callers.
  Platform::setSystemLanguage(std::nullopt);
  // The environment belongs to the whole process, so each variable goes back to its old value or
  // to being unset. The checks above are EXPECTs, which do not leave the test, so this also runs
  // after a failed one.
  for (auto& [name, value] : saved)
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
}

TEST(Platform, EachRuntimeReturnsToTheLaunchSettings) {
  eng::PlatformSettings launch;
  launch.handheld = true;
  launch.screenWidth = 800;
  launch.screenHeight = 480;
  // Called before the first runtime is made, so these are the values that both runtimes below
  // start from.
  Platform::configure(launch);
  {
    eng::Runtime rt;
    EXPECT_TRUE(Platform::isHandheld());
    EXPECT_EQ(Platform::screenWidth(), 800);
    Platform::setHandheld(false);
    Platform::setScreenSize(1920, 1080);
    // A width of 0 rejects the whole call, so the height stays 1080 and does not become 5.
    Platform::setScreenSize(0, 5);  // ignored
    EXPECT_EQ(Platform::screenHeight(), 1080);
    Platform::setCursorVisible(false);
    Platform::quit();
    EXPECT_TRUE(Platform::quitRequested());
  }
  // The first runtime is gone by now. Making this one has to undo what was changed during the
  // first: handheld mode, screen size, the hidden cursor and the request to quit.
  eng::Runtime next;
  EXPECT_TRUE(Platform::isHandheld());
  EXPECT_EQ(Platform::screenWidth(), 800);
  EXPECT_FALSE(Platform::quitRequested());
  EXPECT_TRUE(Platform::cursorVisible());
  // The platform state is static and outlasts this test, so the default launch settings are put
  // back for the next one.
  Platform::configure({});
}

}  // namespace
