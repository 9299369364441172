#pragma once
// Text: rich-text colour tags, the font face for each character under the current
// language, and line layout.
//
// Faces: DejaVu Sans for Latin, Greek and Cyrillic; Noto Sans CJK for Chinese,
// Japanese and Korean, with the face of the .ttc that fits the language. Under a
// CJK language every character uses that language's CJK face (it also covers
// Latin and Cyrillic); under any other language CJK characters (a language's own
// name in the options, say) still get a CJK face, so no character shows as a box.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/math.h"
#include "engine/render/draw_list.h"
#include "engine/res/utf8.h"

namespace eng::render {

enum Face : int {
  kFaceLatin = 0,
  kFaceJapanese = 1,
  kFaceKorean = 2,
  kFaceSimplifiedChinese = 3,
  kFaceTraditionalChinese = 4,
  kFaceCount = 5,
};

struct FontFile {
  std::string path;
  int index = 0;  // face index inside a collection
};
// The file of a face on this machine.
FontFile fontFile(int face);

// The game's language codes: "ptBR", "EN", "ES", "ALE", "FRAN", "CHI" (traditional),
// "CHI-SIMP", "COR", "JAP", "RU". An unknown code keeps Latin faces, with a warning.
void setTextLanguage(std::string_view code);
const std::string& textLanguage();
// The CJK face of a language, or kFaceLatin for the others.
int languageFace(std::string_view code);
// The face that draws a character under the current language.
int faceFor(char32_t cp);
// Chinese, Japanese and Korean characters and full-width forms: drawn one em wide.
bool isWide(char32_t cp);
// Wide characters of the scripts that break lines between any two characters
// (Chinese, Japanese); Korean breaks at spaces like the Latin scripts.
bool breaksAnywhere(char32_t cp);

// UTF-8 (engine/res/utf8.h), under the names the layout code has always used.
using eng::appendUtf8;
using eng::decodeUtf8;

struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Splits text at colour tags: "<#RRGGBB>", "<#RRGGBBAA>", "<color=#RRGGBB>" and
// "<color=#RRGGBBAA>" open a colour, "</color>" returns to the one before. Tags
// nest; an unclosed tag runs to the end; anything else that looks like a tag,
// and a "</color>" with nothing open, is kept as text. Empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, Color base);
// The text a reader sees, tags removed.
std::string plainText(std::string_view text);

struct LaidRun {
  std::string text;
  Color color;
  int face = kFaceLatin;
  int line = 0;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLayout {
  std::vector<LaidRun> runs;
  std::vector<float> lineWidths;
  float lineHeight = 0;
  float width() const;
  float height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

// Lays runs out at a pixel size. With wrapWidth > 0 lines break at spaces (and
// between Chinese and Japanese characters) to stay within it; "\n" always breaks.
// A line never starts with closing punctuation (、。，！？」 and the like, small kana)
// nor ends with an opening bracket, and a word stays whole across colour changes.
TextLayout layoutText(const std::vector<TextRun>& runs, float size, float wrapWidth, TextMetrics& metrics);

}  // namespace eng::render
