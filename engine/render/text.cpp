/*
 * Turns tagged text into coloured runs, chooses a font face for each character and lays the runs
 * out in lines. parseRichText produces the runs; layoutText cuts them into tokens, groups the
 * tokens that must stay together and places each group on the current line or the next. The
 * language and its face are shared state that setTextLanguage changes together and faceFor reads,
 * so a finished layout keeps its old faces until layoutText runs again.
 */
#include "engine/render/text.h"

#include <algorithm>
#include <cctype>

#include "engine/log/log.h"
#include "engine/time/statics.h"

namespace eng::render {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Face order inside the Noto Sans CJK collection.
constexpr int kCjkIndexJapanese = 0;
constexpr int kCjkIndexKorean = 1;
constexpr int kCjkIndexSimplified = 2;
constexpr int kCjkIndexTraditional = 3;

// Being local to a function, the value is built on first use, so static initialisers elsewhere can
// call this at any time.
std::string& currentLanguage() {
  static std::string l = "EN";
  return l;
}
int& currentFace() {
  static int f = kFaceLatin;
  return f;
}
// The face is derived from the language, so both go back together.
StaticReset g_resetLanguage([] {
  currentLanguage() = "EN";
  currentFace() = kFaceLatin;
});

bool isHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool isKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" starting at s[0].
bool parseHexColour(std::string_view s, Color& out) {
  // This check comes first because it makes s[0] and the s[i + 2] reads below stay in range.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {0, 0, 0, 1};
  // Each pair of digits fills one component: "#FF8000" gives 1, 128/255 and 0, and alpha keeps its
  // preset 1. `out` is written after the loop, so a bad digit leaves it untouched.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

FontFile fontFile(int face) {
  switch (face) {
    case kFaceJapanese: return {kCjkFont, kCjkIndexJapanese};
    case kFaceKorean: return {kCjkFont, kCjkIndexKorean};
    case kFaceSimplifiedChinese: return {kCjkFont, kCjkIndexSimplified};
    case kFaceTraditionalChinese: return {kCjkFont, kCjkIndexTraditional};
    default: return {kLatinFont, 0};
  }
}

int languageFace(std::string_view code) {
  if (code == "JAP") return kFaceJapanese;
  if (code == "COR") return kFaceKorean;
  if (code == "CHI-SIMP") return kFaceSimplifiedChinese;
  if (code == "CHI") return kFaceTraditionalChinese;
  return kFaceLatin;
}

void setTextLanguage(std::string_view code) {
  static constexpr std::string_view kKnown[] = {"ptBR", "EN",       "ES",  "ALE", "FRAN",
                                                "CHI",  "CHI-SIMP", "COR", "JAP", "RU"};
  if (std::find(std::begin(kKnown), std::end(kKnown), code) == std::end(kKnown))
    logWarning("text language '", code, "' is not known; using Latin faces");
  // An unknown code is stored too, so textLanguage() returns it as given.
  currentLanguage() = std::string(code);
  currentFace() = languageFace(code);
}

const std::string& textLanguage() { return currentLanguage(); }

bool isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Hangul syllables are wide but count as word characters here, so a Korean word is not split.
bool breaksAnywhere(char32_t c) { return isWide(c) && !isHangul(c); }

int faceFor(char32_t cp) {
  int lang = currentFace();
  if (lang != kFaceLatin) return lang;
  // Hangul and kana are tested before isWide, which also accepts most of them and would send them
  // to the Chinese face.
  if (isHangul(cp)) return kFaceKorean;
  if (isKana(cp)) return kFaceJapanese;
  if (isWide(cp)) return kFaceTraditionalChinese;
  return kFaceLatin;
}

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  // The base colour stays at the bottom: "</color>" pops only when more than one entry is left, so
  // stack.back() is valid throughout.
  std::vector<Color> stack{base};
  std::string cur;
  // Gives the pending text the colour on top of the stack, so it must run before each push or pop.
  // Neighbours of equal colour merge: "a<#FF0000></color>b" yields one run, "ab".
  auto flush = [&] {
    if (!cur.empty()) {
      if (!runs.empty() && runs.back().color == stack.back())
        runs.back().text += cur;
      else
        runs.push_back({cur, stack.back()});
      cur.clear();
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Color c;
        bool open = false;
        if (!tag.empty() && tag[0] == '#')
          open = parseHexColour(tag, c);
        else if (tag.substr(0, 6) == "color=")
          open = parseHexColour(tag.substr(6), c);
        if (open) {
          flush();
          stack.push_back(c);
          i = close + 1;
          continue;
        }
        if (tag == "/color" && stack.size() > 1) {
          flush();
          stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    // Reached for plain characters and for a '<' that opens no valid tag. Copying just that one
    // character lets a real tag right after it still be found, as in "<<#FF0000>x".
    cur += text[i++];
  }
  flush();
  return runs;
}

std::string plainText(std::string_view text) {
  std::string out;
  for (const auto& r : parseRichText(text, Color{})) out += r.text;
  return out;
}

float TextLayout::width() const {
  float w = 0;
  for (float l : lineWidths) w = std::max(w, l);
  return w;
}

namespace {
enum class TokenKind { Word, Space, Wide, Newline };
// A Word or Space token can hold many characters; a Wide or Newline token holds exactly one.
struct Token {
  TokenKind kind;
  std::string text;
  Color color;
  int face;
  bool noStart = false;  // begins with a character no line may start with
  bool noEnd = false;    // ends with a character no line may end with
};

// Closing punctuation, iteration marks and small kana: they stay with what comes before.
bool noLineStart(char32_t c) {
  switch (c) {
    case U'、': case U'。': case U'，': case U'．': case U'：': case U'；': case U'！': case U'？':
    case U'）': case U'」': case U'』': case U'】': case U'〕': case U'〉': case U'》': case U'〙':
    case U'”': case U'’': case U'・': case U'ー': case U'…': case U'‥': case U'々': case U'ゝ':
    case U'ゞ': case U'ヽ': case U'ヾ': case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ':
    case U'っ': case U'ゃ': case U'ゅ': case U'ょ': case U'ゎ': case U'ァ': case U'ィ': case U'ゥ':
    case U'ェ': case U'ォ': case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'ヮ': case U'ヵ':
    case U'ヶ': return true;
    default: return false;
  }
}

// Opening brackets and quotes: they stay with what comes after.
bool noLineEnd(char32_t c) {
  switch (c) {
    case U'（': case U'「': case U'『': case U'【': case U'〔': case U'〈': case U'《': case U'〘':
    case U'“': case U'‘': return true;
    default: return false;
  }
}

// Whether a line may break between two neighbouring tokens.
bool breakBetween(const Token& a, const Token& b) {
  // Spaces and newlines are tested before the punctuation rules, so a break next to them is
  // allowed even beside a bracket.
  if (a.kind == TokenKind::Space || b.kind == TokenKind::Space) return true;
  if (a.kind == TokenKind::Newline || b.kind == TokenKind::Newline) return true;
  if (b.noStart || a.noEnd) return false;
  return a.kind == TokenKind::Wide || b.kind == TokenKind::Wide;  // two words in a row are one word
}
}  // namespace

// Works in two passes: first the runs become tokens, then groups of unbreakable tokens are placed
// greedily, each on the current line if it fits.
TextLayout layoutText(const std::vector<TextRun>& runs, float size, float wrapWidth, TextMetrics& metrics) {
  // Split into tokens of one kind, colour and face each.
  std::vector<Token> tokens;
  for (const auto& run : runs) {
    size_t i = 0;
    while (i < run.text.size()) {
      char32_t cp = decodeUtf8(run.text, i);
      TokenKind kind = cp == '\n'                ? TokenKind::Newline
                       : cp == ' ' || cp == '\t' ? TokenKind::Space
                       : breaksAnywhere(cp)      ? TokenKind::Wide
                                                 : TokenKind::Word;
      int face = faceFor(cp);
      // Dropping the carriage return makes "\r\n" a single line break.
      if (cp == '\r') continue;
      std::string piece;  // re-encoded, so bad bytes reach the fonts as U+FFFD
      appendUtf8(piece, cp == '\t' ? U' ' : cp);
      // Wide characters are not joined here, which leaves a possible break between any two of
      // them.
      bool joins = !tokens.empty() && (kind == TokenKind::Word || kind == TokenKind::Space) &&
                   tokens.back().kind == kind && tokens.back().face == face && tokens.back().color == run.color;
      if (joins) {
        tokens.back().text += piece;
      } else {
        tokens.push_back({kind, piece, run.color, face});
        tokens.back().noStart = noLineStart(cp);
      }
      // Updated for each character, so it describes the token's last one, while noStart is set
      // once from the first.
      tokens.back().noEnd = noLineEnd(cp);
    }
  }
  TextLayout out;
  out.lineHeight = metrics.lineHeight(kFaceLatin, size);
  // Even empty text has one line, of width 0, so its height is one lineHeight.
  out.lineWidths.push_back(0);
  int line = 0;
  float x = 0;
  // Extends the last run when line, face and colour match. The joined text is measured again as a
  // whole, since its width may differ from the sum of its parts, by kerning for example.
  auto place = [&](const Token& t, float w) {
    LaidRun* last = out.runs.empty() ? nullptr : &out.runs.back();
    if (last && last->line == line && last->face == t.face && last->color == t.color) {
      last->text += t.text;
      last->width = metrics.width(last->text, last->face, size);
      x = last->x + last->width;
    } else {
      out.runs.push_back({t.text, t.color, t.face, line, x, w});
      x += w;
    }
    out.lineWidths[static_cast<size_t>(line)] = x;
  };
  // Keeps lineWidths one entry longer than `line`, which place relies on when it indexes it.
  auto newLine = [&] {
    ++line;
    x = 0;
    out.lineWidths.push_back(0);
  };
  for (size_t first = 0; first < tokens.size();) {
    const Token& t = tokens[first];
    if (t.kind == TokenKind::Newline) {
      newLine();
      ++first;
      continue;
    }
    if (t.kind == TokenKind::Space) {
      ++first;
      // The first line keeps its leading spaces, and so does every line when wrapping is off.
      if (x == 0 && line > 0 && wrapWidth > 0) continue;  // no spaces at the start of a wrapped line
      // Spaces may run past wrapWidth; they do not cause a break themselves and are trimmed if the
      // next group wraps.
      place(t, metrics.width(t.text, t.face, size));
      continue;
    }
    // The tokens no line may break between go to one line together.
    size_t end = first + 1;
    while (end < tokens.size() && !breakBetween(tokens[end - 1], tokens[end])) ++end;
    // Measured before placing, because the whole group must fit: a word coloured in two halves is
    // two tokens but moves as one.
    std::vector<float> widths;
    float w = 0;
    for (size_t k = first; k < end; ++k) w += widths.emplace_back(metrics.width(tokens[k].text, tokens[k].face, size));
    // With wrapWidth 100 and x at 60, a group 40.4 wide stays and one 41 wide wraps. Requiring x >
    // 0 puts an overlong group on an empty line as it is, rather than adding blank lines before
    // it.
    if (wrapWidth > 0 && x > 0 && x + w > wrapWidth + 0.5f) {
      // Trailing spaces of the line do not count.
      while (!out.runs.empty() && out.runs.back().line == line) {
        LaidRun& r = out.runs.back();
        size_t end = r.text.find_last_not_of(' ');
        // A run of spaces alone is removed and the loop goes on to the run before it, as spaces of
        // another colour form their own run. The line test stops it from trimming earlier lines.
        if (end == std::string::npos) {
          out.runs.pop_back();
          continue;
        }
        if (end + 1 != r.text.size()) {
          r.text.erase(end + 1);
          r.width = metrics.width(r.text, r.face, size);
        }
        break;
      }
      // The stored width still included the trimmed spaces, so it is taken again from the last run
      // left, or 0 if none is.
      out.lineWidths[static_cast<size_t>(line)] =
          out.runs.empty() || out.runs.back().line != line ? 0 : out.runs.back().x + out.runs.back().width;
      newLine();
    }
    for (size_t k = first; k < end; ++k) place(tokens[k], widths[k - first]);
    first = end;
  }
  return out;
}

// ---- estimated metrics ----

float EstimatedMetrics::width(const std::string& utf8, int, float size) {
  // The face is ignored: at size 20, two Latin letters and one wide character come to 11 + 11 + 20
  // = 42.
  float w = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = decodeUtf8(utf8, i);
    w += isWide(cp) ? size : size * 0.55f;
  }
  return w;
}

float EstimatedMetrics::lineHeight(int, float size) { return size * 1.2f; }

}  // namespace eng::render
