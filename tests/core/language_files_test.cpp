// The ten shipped language files, read the way the play scene reads them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/_GameController.h"
#include "core/lang.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/text.h"
#include "engine/res/xml.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each code serves as the value of lang::xml, the file name under lang/, the key of the loaded
// texts and the name of the picture, so a new language has to use one spelling for all of them.
constexpr const char* kLanguages[] = {"ptBR", "EN", "ES", "ALE", "FRAN", "CHI", "CHI-SIMP", "COR", "JAP", "RU"};

// The lists as the text plan (assets/lang/plan.md) has them; files may only grow.
struct Planned {
  const char* list;
  size_t entries;
};
// These are lower bounds, checked against English alone. The other languages must then match the
// English sizes exactly, so a text added to one file has to be added to all ten.
constexpr Planned kPlanned[] = {
    {"menu", 102}, {"dialogos", 207}, {"dialoQuemFala", 207}, {"itensName", 13}, {"itensdescricao", 13}};

// Indices that code reads directly, with what it shows there.
struct Read {
  const char* list;
  int index;
  const char* role;
};
// Add a row when code starts to read a fixed index. The test proves only that the index exists and
// holds some text; the role is printed on failure and never compared with the entry, so moving a
// text still means checking its row here by hand.
constexpr Read kReadByCode[] = {
    {"menu", 4, "title: quit"},
    {"menu", 11, "title: back"},
    {"menu", 12, "title: controls row \"menu\""},
    {"menu", 24, "title: play"},
    {"menu", 25, "title: options"},
    {"menu", 26, "title: slot list heading"},
    {"menu", 31, "title: empty slot"},
    {"menu", 32, "title: delete hint"},
    {"menu", 33, "title: effects volume"},
    {"menu", 36, "power-up subtitle"},
    {"menu", 43, "attribute screen heading"},
    {"menu", 44, "attribute screen points"},
    {"menu", 45, "attribute screen description"},
    {"menu", 51, "damage caption"},
    {"menu", 54, "play time caption"},
    {"menu", 56, "title: music volume"},
    {"menu", 57, "title: language"},
    {"menu", 58, "title: controls"},
    {"menu", 59, "title: controls row \"pular\""},
    {"menu", 60, "title: controls row \"atacar\""},
    {"menu", 61, "title: controls row \"agarrao\""},
    {"menu", 62, "title: controls row \"map\""},
    {"menu", 63, "title: controls row \"repair\""},
    {"menu", 64, "title: slot button"},
    {"menu", 69, "title: press a key"},
    {"menu", 74, "title: controls row \"back\""},
    {"dialogos", 28, "boss 1 return scene, first line"},
    {"dialogos", 38, "boots, first dialogue"},
    {"dialogos", 41, "boots, second dialogue"},
    {"dialogos", 80, "fire boss powers up"},
    {"dialogos", 96, "skills tab with the boots"},
    {"dialogos", 113, "helmet, first dialogue"},
    {"dialogos", 115, "helmet, second dialogue"},
    {"dialogos", 118, "cape, first dialogue"},
    {"dialogos", 120, "cape, second dialogue"},
    {"dialogos", 124, "breastplate, first dialogue"},
    {"dialogos", 126, "breastplate, second dialogue"},
    {"dialogos", 130, "gauntlets, first dialogue"},
    {"dialogos", 132, "gauntlets, second dialogue"},
    {"dialogos", 135, "jewels, first dialogue"},
    {"dialogos", 136, "jewels, second dialogue"},
    {"dialogos", 139, "mana power-up name"},
    {"dialogos", 140, "shield points caption"},
    {"dialogos", 205, "loading text"},
    {"dialogos", 206, "title hint with the F12 key"},
    {"itensName", 0, "nothing equipped"},
    {"itensName", 11, "ice sword"},
    {"itensName", 12, "fire sword"},
    {"itensdescricao", 12, "fire sword"},
};

// Texts that read the same as the English ones in some language, and rightly so.
const std::set<std::string> kSameAsEnglish = {
    "Tovrek", "Grusk", "Lina", "Hobb", "Vessa", "Bodrak", "Gabon",  // names
    "Mana", "Menu", "Options", "Points", "Intelligence", "Boomerang", "Cape", "Gold", "Ring", "No", "Slot"};

// Placeholder for a key name. Code that shows the hint swaps it for the key, so translators must
// keep it unchanged.
constexpr const char* kKeyMark = "[000]";
constexpr int kKeyHint = 206;
constexpr int kShieldCaption = 140;

using Lists = std::map<std::string, std::vector<std::string>>;

// Loads one language through the game controller's own start-up.
Lists loadThroughController(const std::string& code) {
  // The runtime lives only for this call. The lists are copied into the result, so they outlast
  // the controller they came from.
  eng::Runtime rt;
  // Has to be set before the controller's first frame, because the language is picked up during
  // start-up.
  lang::xml = code;
  auto* gc = rt.createObject("_GameController")->addComponent<_GameController>();
  rt.stepFrames(1, kFrame);
  Lists l = {{"menu", gc->menu},
             {"dialogos", gc->dialogos},
             {"dialoQuemFala", gc->dialoQuemFala},
             {"itensName", gc->itensName},
             {"itensdescricao", gc->itensdescricao}};
  // lang::xml is global and outlives the runtime, so it goes back to English for whatever runs
  // next.
  lang::xml = "EN";
  return l;
}

// Loads all languages once for the whole suite. GoogleTest makes a new fixture object for each
// test, so the texts are static; they are shared by the tests and handed out as const. Asking for
// a code that is not in kLanguages makes at() throw.
class LanguageFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* code : kLanguages) texts_[code] = loadThroughController(code);
  }
  static const Lists& texts(const std::string& code) { return texts_.at(code); }

 private:
  static std::map<std::string, Lists> texts_;
};
std::map<std::string, Lists> LanguageFiles::texts_;

// Counts occurrences that do not overlap, since each search resumes behind the last match. The
// part must not be empty, or the position would never move on.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(LanguageFiles, EveryListHasThePlannedEntriesInEveryLanguage) {
  const Lists& en = texts("EN");
  for (const Planned& p : kPlanned) EXPECT_GE(en.at(p.list).size(), p.entries) << p.list;
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    const Lists& l = texts(code);
    for (const Planned& p : kPlanned) EXPECT_EQ(l.at(p.list).size(), en.at(p.list).size()) << p.list;
    // Speaker and line are paired by index, so a line added without its speaker would shift the
    // names of those after it.
    EXPECT_EQ(l.at("dialoQuemFala").size(), l.at("dialogos").size()) << "one speaker per line";
    for (const Read& r : kReadByCode) {
      const auto& list = l.at(r.list);
      // An assertion rather than an expectation, because the next check reads the list at this
      // index.
      ASSERT_LT(static_cast<size_t>(r.index), list.size()) << r.list << "[" << r.index << "]: " << r.role;
      EXPECT_FALSE(list[static_cast<size_t>(r.index)].empty()) << r.list << "[" << r.index << "]: " << r.role;
    }
  }
}

TEST_F(LanguageFiles, EntriesAreCleanText) {
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    for (const auto& [name, list] : texts(code)) {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string& t = list[i];
        std::string where = name + "[" + std::to_string(i) + "] \"" + t + "\"";
        // Ends the test on an empty entry, since front() and back() below need at least one
        // character.
        ASSERT_FALSE(t.empty()) << where;
        EXPECT_EQ(t.find_first_of("<>\n\t"), std::string::npos) << where << ": markup or a line break";
        // The one entry that may end in a space: a caption such as "MP: " needs the gap before its
        // number.
        bool caption = name == "dialogos" && i == kShieldCaption;
        EXPECT_NE(t.front(), ' ') << where;
        if (!caption) {
          EXPECT_NE(t.back(), ' ') << where;
        }
        // The mark must appear exactly once in the key hint and nowhere else. Without it the hint
        // could not name its key; in another entry it would be shown to the player as it stands.
        EXPECT_EQ(count(t, kKeyMark), name == "dialogos" && i == kKeyHint ? 1u : 0u) << where;
      }
    }
    // The shield points follow the caption directly: it brings its own separator.
    const std::string& caption = texts(code).at("dialogos")[kShieldCaption];
    EXPECT_TRUE(caption.ends_with(": ") || caption.ends_with("\xEF\xBC\x9A")) << caption;  // "：" full width
  }
}

// Compares whole entries, so a sentence that merely contains a name from kSameAsEnglish gets no
// exemption. A new entry that is rightly identical in some language must be added there with
// exactly the same spelling and case.
TEST_F(LanguageFiles, TranslatedEntriesDifferFromEnglishExceptNames) {
  const Lists& en = texts("EN");
  for (const char* code : kLanguages) {
    if (std::string(code) == "EN") continue;
    SCOPED_TRACE(code);
    for (const auto& [name, list] : texts(code)) {
      const auto& english = en.at(name);
      // Bounded by both lists, because differing lengths are reported by another test and must not
      // cause a read past the end here.
      for (size_t i = 0; i < list.size() && i < english.size(); ++i)
        if (list[i] == english[i]) {
          EXPECT_TRUE(kSameAsEnglish.count(list[i])) << name << "[" << i << "] is still English: " << list[i];
        }
    }
  }
}

// The attribute n repeats each entry's index, so an entry put in the middle shows at once.
TEST_F(LanguageFiles, EntriesStandAtTheIndexTheyAreNumberedWith) {
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    // Reads the XML itself, as the controller's lists hold only the texts and not their numbers.
    eng::Parsed<eng::XmlElement> doc = eng::loadXmlResource(std::string("lang/") + code);
    ASSERT_TRUE(doc) << doc.error();
    // Next expected index for each group name, starting at 0 on first use. If an entry numbered
    // 102 is put in front of entry 50, it is met at position 50 and fails, and so does every later
    // one in that group, the old 50 now standing at 51.
    std::map<std::string, int> next;
    for (const eng::XmlElement& group : doc->children) {
      const std::string* name = group.attribute("name");
      const eng::XmlElement* falas = group.child("falas");
      ASSERT_TRUE(name && falas);
      for (const eng::XmlElement& e : falas->children) {
        const std::string* n = e.attribute("n");
        // Stops here when the number is absent, because the next line dereferences it.
        ASSERT_TRUE(n) << *name << " entry " << next[*name] << " has no n";
        EXPECT_EQ(*n, std::to_string(next[*name])) << *name << ": \"" << e.text << "\"";
        ++next[*name];
      }
    }
  }
}

// Every character of every entry, and the texts code adds to them, is drawn by a face that has it.
TEST_F(LanguageFiles, TheFontOfEachLanguageHasEveryCharacter) {
  ASSERT_EQ(TTF_Init(), 0);
  // Indexed by face number, the same number faceFor returns below.
  std::vector<TTF_Font*> faces(eng::render::kFaceCount, nullptr);
  for (int f = 0; f < eng::render::kFaceCount; ++f) {
    eng::render::FontFile file = eng::render::fontFile(f);
    // One font file can hold several faces, hence the index. The size of 16 has no bearing on
    // which characters a face contains.
    faces[static_cast<size_t>(f)] = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
    ASSERT_NE(faces[static_cast<size_t>(f)], nullptr) << file.path << " #" << file.index;
  }
  // Characters that code puts around the translated texts, such as digits, signs and the F12 key.
  // Extend this when code starts to add others, as the language files alone would not reveal a
  // gap.
  const std::string codeTexts = "MP: 0123456789/%-F12 ";
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    // Set before any check, so that faceFor chooses faces for this language and not for the
    // previous one.
    eng::render::setTextLanguage(code);
    // A set, so a character used in many entries is reported once per language.
    std::set<char32_t> missing;
    auto check = [&](const std::string& text) {
      size_t i = 0;
      while (i < text.size()) {
        // Moves i past the character it decodes; the loop has no other step.
        char32_t cp = eng::render::decodeUtf8(text, i);
        if (!TTF_GlyphIsProvided32(faces[static_cast<size_t>(eng::render::faceFor(cp))], cp)) missing.insert(cp);
      }
    };
    check(codeTexts);
    for (const auto& [name, list] : texts(code))
      for (const std::string& t : list) check(t);
    for (char32_t cp : missing) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " has no glyph";
  }
  eng::render::setTextLanguage("EN");
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (TTF_Font* f : faces) TTF_CloseFont(f);
  TTF_Quit();
}

// The lines fit the play scene's dialogue box and speaker label, with the real fonts.
TEST_F(LanguageFiles, DialogueFitsTheDialogueBox) {
  eng::Runtime rt;
  // The real scene supplies the labels, so a change to their size or font size in the scene is
  // tested without touching this code.
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(1, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_TRUE(gc && gc->textchat && gc->textNick && gc->txtTime);
  auto backend = eng::render::SdlBackend::offscreen(1280, 720);
  ASSERT_NE(backend, nullptr);
  eng::render::TextMetrics& metrics = backend->metrics();
  // Lays the text out at the label's width and font size. The height check limits the number of
  // lines, and the width check catches a line that is still too wide after wrapping. No lines at
  // all count as width 0, which avoids dereferencing the end of an empty range.
  auto fits = [&](const eng::ui::Text& label, const std::string& text) {
    eng::render::TextLayout l = eng::render::layoutText(eng::render::parseRichText(text, eng::Color{}),
                                                        label.fontSize, label.size.x, metrics);
    float widest = l.lineWidths.empty() ? 0 : *std::max_element(l.lineWidths.begin(), l.lineWidths.end());
    return l.height() <= label.size.y && widest <= label.size.x;
  };
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    eng::render::setTextLanguage(code);
    const Lists& l = texts(code);
    for (size_t i = 0; i < l.at("dialogos").size(); ++i)
      EXPECT_TRUE(fits(*gc->textchat, l.at("dialogos")[i])) << "dialogos[" << i << "] " << l.at("dialogos")[i];
    for (size_t i = 0; i < l.at("dialoQuemFala").size(); ++i)
      EXPECT_TRUE(fits(*gc->textNick, l.at("dialoQuemFala")[i])) << "dialoQuemFala[" << i << "]";
    // Measures the caption together with a time, because both share one label; a caption that fits
    // alone may not fit with ": 00:00:00" behind it.
    EXPECT_TRUE(fits(*gc->txtTime, l.at("menu")[54] + ": 00:00:00")) << l.at("menu")[54];
  }
  eng::render::setTextLanguage("EN");
}

// A picture per language of the title's labels and the open dialogue box, for a person to look
// at: they are written to test-output/lang/<code>.png under the build folder.
TEST_F(LanguageFiles, PicturesOfTheTitleAndTheDialogueBox) {
  const std::filesystem::path folder = std::filesystem::path(TEST_OUTPUT_DIR) / "lang";
  std::filesystem::create_directories(folder);
  constexpr int kLine = 57;  // the longest line: the ice captain's warning
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    // A new runtime for each language, so that the scene's controller starts up again and loads
    // that language.
    eng::Runtime rt;
    auto backend = eng::render::SdlBackend::offscreen(1280, 720);
    ASSERT_NE(backend, nullptr);
    auto& render = rt.system<eng::render::RenderSystem>();
    render.setBackend(std::move(backend));
    // Two separate settings: this one selects the texts that the controller loads, the next one
    // the faces they are drawn with. Both are needed before the scene loads and draws.
    lang::xml = code;
    eng::render::setTextLanguage(code);
    ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(1, kFrame);
    _GameController* gc = _GameController::instance.get();
    ASSERT_TRUE(gc && gc->hudchat && gc->textchat && gc->textNick);
    gc->hudchat->setActive(true);
    // Fills the box directly instead of playing a dialogue, so the picture does not depend on
    // dialogue timing.
    gc->textNick->text = gc->dialoQuemFala[kLine];
    gc->textchat->text = gc->dialogos[kLine];

    // The title's own labels, as its options screen fills them.
    std::string hint = gc->dialogos[206];
    // Relies on the mark being present: replace() throws when find() reports no match.
    hint.replace(hint.find(kKeyMark), std::string(kKeyMark).size(), "<#0CCB8C>F12</color>");
    const std::string title[] = {gc->menu[24], gc->menu[25], gc->menu[4], gc->menu[64] + " 1", gc->menu[31],
                                 gc->menu[57], hint, gc->dialogos[205]};
    auto* canvas = rt.createObject("titleLabels");
    canvas->addComponent<eng::ui::Canvas>()->sortingOrder = 10;
    for (size_t i = 0; i < std::size(title); ++i) {
      auto* go = rt.createObject("title" + std::to_string(i), canvas);
      // Stacks the eight labels downwards from 200 to -108, as 200 - 44 * 7 = -108. The step of 44
      // leaves 4 between labels that are 40 high.
      go->transform().setLocalPosition(eng::Vec2{0, 200 - 44 * static_cast<float>(i)});
      auto* t = go->addComponent<eng::ui::Text>();
      t->text = title[i];
      t->size = {900, 40};
      t->fontSize = 30;
      t->alignment = eng::ui::TextAnchor::MiddleCenter;
    }
    // Draws another frame, because the one before was made without these labels and the dialogue
    // text.
    rt.stepFrames(1, kFrame);

    // Stays -1 if no text call for textchat is found, so a line that was not drawn also fails the
    // comparison.
    int lineFace = -1;
    for (const auto& c : render.lastFrame().calls)
      if (c.kind == eng::render::DrawKind::Text && c.object == "textchat") lineFace = c.face;
    EXPECT_EQ(lineFace, eng::render::languageFace(code)) << "the line is drawn in the language's face";
    EXPECT_TRUE(render.saveScreenshot((folder / (std::string(code) + ".png")).string()));
  }
  // Both settings are global, so both return to English for later tests.
  lang::xml = "EN";
  eng::render::setTextLanguage("EN");
}

}  // namespace
