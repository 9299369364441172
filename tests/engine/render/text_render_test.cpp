/*
 * Follows text from its characters to pixels. The first tests ask which font face is chosen for a
 * character in each language and whether that face has a glyph for it; the later ones draw a
 * canvas without a window, save it as a picture and read it back. The text language is a global
 * setting that decides the faces, so it must be set before a face is asked for or a frame is
 * drawn. Tests that change it return to "EN" at the end, or the next test would start with other
 * faces.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "tests/engine/temp_dir.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/text.h"
#include "engine/ui/ui_system.h"

namespace {

namespace render = eng::render;
namespace ui = eng::ui;

// A line in each of the game's ten languages, with the accents and signs each uses.
struct Sample {
  // The code that setTextLanguage takes.
  const char* language;
  const char* text;
} kSamples[] = {
    {"ptBR", "Configurações de áudio: ação, pão, você, avô — «Olá»…"},
    {"EN", "Press any key • Level 3 — 100% “done”"},
    {"ES", "¿Dónde está el niño? ¡Señor! Año, corazón"},
    {"ALE", "Größe, Übung, schön, Straße, „Tür“"},
    {"FRAN", "Français : élève, où, cœur, naïf, «ça»"},
    {"CHI", "繁體中文：設定、儲存、離開。遊戲"},
    {"CHI-SIMP", "简体中文：设置、保存、离开。游戏"},
    {"COR", "한국어: 설정, 저장, 나가기. 게임"},
    {"JAP", "日本語：設定、セーブ、やめる。ゲーム！"},
    {"RU", "Русский: настройки, сохранить, выход. Ёж, щи"},
};
// The options screen shows every language's own name whatever the language is.
const char* kLanguageNames = "português english español deutsch français 中文 中文 (简体) 한국어 日本語 русский";

TEST(Fonts, EveryCharacterOfEveryLanguageHasAGlyph) {
  ASSERT_EQ(TTF_Init(), 0);
  // The place in this list is the face number, so what faceFor returns can be used as an index
  // directly.
  std::vector<TTF_Font*> faces(render::kFaceCount, nullptr);
  for (int f = 0; f < render::kFaceCount; ++f) {
    render::FontFile file = render::fontFile(f);
    // Several faces can lie in one font file, so the index within the file is needed as well as
    // the path.
    faces[static_cast<size_t>(f)] = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
    ASSERT_NE(faces[static_cast<size_t>(f)], nullptr) << file.path << " #" << file.index;
  }
  auto check = [&](const std::string& language, const std::string& text) {
    // Comes first because the same character can belong to different faces in different languages.
    render::setTextLanguage(language);
    size_t i = 0;
    while (i < text.size()) {
      // Moves i past the bytes it has read, one to four for each character; this is what brings
      // the loop to its end.
      char32_t cp = render::decodeUtf8(text, i);
      int face = render::faceFor(cp);
      // An expectation, not an assertion, so that one run lists all the missing glyphs.
      EXPECT_TRUE(TTF_GlyphIsProvided32(faces[static_cast<size_t>(face)], cp))
          << language << ": U+" << std::hex << static_cast<unsigned>(cp) << " has no glyph in face " << face;
    }
  };
  for (const Sample& s : kSamples) {
    check(s.language, s.text);
    // The list of names mixes the scripts, so each language must also find faces for characters
    // that are not its own.
    check(s.language, kLanguageNames);
  }
  struct Face {
    const char* language;
    int face;
  } cjk[] = {{"JAP", render::kFaceJapanese},
             {"COR", render::kFaceKorean},
             {"CHI-SIMP", render::kFaceSimplifiedChinese},
             {"CHI", render::kFaceTraditionalChinese},
             {"RU", render::kFaceLatin}};
  for (const Face& f : cjk) {
    render::setTextLanguage(f.language);
    // Even a plain Latin letter comes from the language's own face in these four Asian languages,
    // so mixed text keeps one style. Russian stays with the Latin face.
    EXPECT_EQ(render::faceFor(U'A'), f.face) << f.language;
  }
  render::setTextLanguage("EN");
  // The fonts must be closed while the library is still running, so this stands before TTF_Quit.
  for (TTF_Font* f : faces) TTF_CloseFont(f);
  TTF_Quit();
}

TEST(Fonts, AnUnknownLanguageKeepsLatinFacesWithAWarning) {
  eng::LogCapture log;
  render::setTextLanguage("KLINGON");
  EXPECT_TRUE(log.contains("KLINGON"));
  EXPECT_EQ(render::faceFor(U'a'), render::kFaceLatin);
  // Without a known language some face that holds Asian characters is still chosen.
  EXPECT_NE(render::faceFor(U'日'), render::kFaceLatin);  // still no boxes
  render::setTextLanguage("EN");
}

TEST(Screenshot, HeadlessPictureOfCjkText) {
  eng::Runtime rt;
  auto backend = render::SdlBackend::offscreen(640, 360);
  ASSERT_NE(backend, nullptr);
  auto& rs = rt.system<render::RenderSystem>();
  // The render system takes over the backend; the local pointer is empty from here on.
  rs.setBackend(std::move(backend));
  render::setTextLanguage("JAP");
  auto* canvas = rt.createObject("Canvas");
  canvas->addComponent<ui::Canvas>();
  auto* go = rt.createObject("title", canvas);
  auto* text = go->addComponent<ui::Text>();
  // The tag colours the last word 255, 64, 64, which the count of red pixels below looks for.
  text->text = "日本語のテキスト <#FF4040>ゲーム</color>";
  text->size = {1200, 200};
  text->fontSize = 96;
  text->alignment = ui::TextAnchor::MiddleCenter;
  rt.step(1.0f / 60);

  // Shows that the language reached the draw call itself; the pixels alone could not tell which
  // face was used.
  bool japanese = false;
  for (const auto& c : rs.lastFrame().calls)
    japanese = japanese || (c.kind == render::DrawKind::Text && c.face == render::kFaceJapanese);
  EXPECT_TRUE(japanese);

  testutil::TempDir dir;
  std::string path = (dir / "cjk_shot.png").string();
  ASSERT_TRUE(rs.saveScreenshot(path));
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(render::readPng(path, px, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // With no camera the picture is black; the text is the rest, some of it red.
  int lit = 0, red = 0;
  // Goes through the picture four bytes at a time, one pixel each.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // Red pixels count here as well, so lit covers all of the text.
    if (px[i] > 60 || px[i + 1] > 60 || px[i + 2] > 60) ++lit;
    if (px[i] > 180 && px[i + 1] < 110 && px[i + 2] < 110) ++red;
  }
  // Low limits that prove there is text without depending on the exact shapes of the glyphs.
  EXPECT_GT(lit, 2000);
  EXPECT_GT(red, 200);
  std::remove(path.c_str());
  render::setTextLanguage("EN");
}

// No backend is set here, so frames are stepped without being drawn to pixels. Saving must then
// report failure and say so in the log.
TEST(Screenshot, TheNullRendererHasNoPixels) {
  eng::Runtime rt;
  eng::LogCapture log;
  rt.step(1.0f / 60);
  EXPECT_FALSE(rt.system<render::RenderSystem>().saveScreenshot(testing::TempDir() + "never.png"));
  EXPECT_TRUE(log.contains("no screenshot"));
}

TEST(Screenshot, AnUnwritablePathFailsCleanly) {
  eng::LogCapture log;
  // 64 bytes, right for 4 x 4. The second write below claims 5 x 4, which would need 80, and must
  // be refused before memory past the end is read.
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  EXPECT_FALSE(render::writePng("/nonexistent-dir/x.png", px, 4, 4));
  EXPECT_FALSE(render::writePng("/tmp/x.png", px, 5, 4));  // size does not match
  // One error for each failed write.
  EXPECT_EQ(log.count(eng::LogLevel::Error), 2);
}

}  // namespace
