// Fonts by resource name, text layout (line breaks and wrapping) and text rasterising.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UISystem.h"

using namespace engine;

namespace {

// The tests follow text from a resource name to pixels: Font::Load finds a font through the asset
// folder's table, Wrap splits a string into lines, Render turns them into a texture, and the Text
// component caches that texture and places it in its rect. An Engine is created before fonts are
// loaded, because its asset folder decides which names exist. Ink is counted by the low byte of a
// pixel, its alpha. Most expected sizes follow from 16-pixel glyphs, 8 pixels wide for Latin and
// 16 for Hangul and kana.
int InkedPixels(const Texture& t) {
  int n = 0;
  for (std::uint32_t p : t.pixels())
    if ((p & 0xFFu) != 0) ++n;
  return n;
}

// A Line is a range of bytes in the original string, so it has to be cut from the same text that
// was wrapped.
std::vector<std::string> LineTexts(const std::string& text, const std::vector<Font::Line>& lines) {
  std::vector<std::string> out;
  for (const Font::Line& l : lines) out.push_back(text.substr(l.start, l.length));
  return out;
}

TEST(FontTest, LoadsByResourceNameAndNothingForUnknownNames) {
  Engine engine;
  auto jp = Font::Load("PixelMplus12-Bold");
  ASSERT_NE(jp, nullptr);
  EXPECT_EQ(jp->pixelSize(), 16);
  EXPECT_EQ(jp->height(), 16);
  EXPECT_EQ(Font::Load("PixelMplus12-Bold"), jp);  // kept and shared
  auto big = Font::Load("PixelMplus12-Bold", 32);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(big, jp);
  EXPECT_EQ(big->height(), 32);
  for (const char* name : {"Unifont", "KoreanFont", "EnglishFont"})
    EXPECT_NE(Font::Load(name), nullptr) << name;
  EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
  EXPECT_EQ(Font::Load(""), nullptr);
  EXPECT_EQ(Font::Load("Unifont", 0), nullptr);
}

TEST(FontTest, BadTablesAndFilesThatAreNotFontsLoadAsNothing) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("quillavo-font-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before an
  // engine reads it.
  std::ofstream(dir / "notafont.otf") << "plain words, no glyphs";
  // One entry for each way to fail: a file that is no font, a path with no file, and a value that
  // is not a string. The fourth is an absolute path that must still load beside them, so Unifont
  // has to be installed there on the machine running the test.
  std::ofstream(dir / "fonts.json")
      << R"({"Broken": "notafont.otf", "Missing": "nowhere.otf", "Number": 7,
             "Real": "/usr/share/fonts/opentype/unifont/unifont.otf"})";
  {
    Engine engine(EngineConfig{.headless = true, .assetDir = dir.string(), .seed = 1});
    EXPECT_EQ(Font::Load("Broken"), nullptr);
    EXPECT_EQ(Font::Load("Missing"), nullptr);
    EXPECT_EQ(Font::Load("Number"), nullptr);
    EXPECT_NE(Font::Load("Real"), nullptr);
    EXPECT_EQ(Font::Load("PixelMplus12-Bold"), nullptr);  // not in this table
  }
  // Opening the stream again empties the file first. The previous engine has ended with its block,
  // so the next one meets the broken table afresh.
  std::ofstream(dir / "fonts.json") << "{ not json";
  {
    Engine engine(EngineConfig{.headless = true, .assetDir = dir.string(), .seed = 1});
    EXPECT_EQ(Font::Load("Broken"), nullptr);
  }
  fs::remove_all(dir);
}

TEST(FontTest, RasterisesLatinHangulAndKana) {
  Engine engine;
  struct Case {
    const char* font;
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"EnglishFont", "Level : 1", 72},
      {"KoreanFont", "쿠션", 32},
      {"PixelMplus12-Bold", "ねこ", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto font = Font::Load(c.font);
    ASSERT_NE(font, nullptr);
    Font::Block block = font->Render(c.text);
    ASSERT_NE(block.texture, nullptr);
    EXPECT_EQ(block.texture->width(), c.width);
    EXPECT_EQ(block.texture->height(), 16);
    int inked = InkedPixels(*block.texture);
    EXPECT_GT(inked, 20);
    // For the nine Latin characters, 9 x 8 = 72 pixels wide, the upper limit is 72 x 16 / 2 = 576.
    EXPECT_LT(inked, c.width * 16 / 2);  // glyphs, not a filled box
    // Pixel-font crisp: every pixel is either ink or clear, and ink is white.
    for (std::uint32_t p : block.texture->pixels()) EXPECT_TRUE(p == 0 || p == 0xFFFFFFFFu);
  }
  // Blank text gives a block with a null texture, so a caller must check before using it.
  EXPECT_EQ(Font::Load("Unifont")->Render("   ").texture, nullptr);
  EXPECT_EQ(Font::Load("Unifont")->Render("").texture, nullptr);
}

TEST(FontTest, WrapsWordsAtSpacesAndAsianTextBetweenCharacters) {
  Engine engine;
  auto font = Font::Load("PixelMplus12-Bold");
  ASSERT_NE(font, nullptr);
  struct Case {
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
  };
  // Latin letters are 8 pixels wide, Hangul, kana and kanji 16.
  const std::vector<Case> cases = {
      {"aaa bbb ccc", 56, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 0, {"aaa bbb ccc"}},
      {"one\ntwo\n\nfour", 0, {"one", "two", "", "four"}},
      {"abcdefghij", 32, {"abcd", "efgh", "ij"}},
      {"쿠션쿠션쿠션", 40, {"쿠션", "쿠션", "쿠션"}},
      {"고양이 쿠션", 64, {"고양이", "쿠션"}},
      {"ねこねこ。", 64, {"ねこね", "こ。"}},  // a full stop never starts a line
      {"Level 12 ねこ", 100, {"Level 12 ね", "こ"}},
      {"", 50, {""}},
  };
  // A line may fill the width exactly: "aaa bbb" is 7 x 8 = 56. The space at a break belongs to
  // neither line. At width 64 four kana would fit, but the full stop would then begin the next
  // line, so the last kana moves down with it. A width of 0 means no wrapping.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = font->Wrap(c.text, c.maxWidth);
    EXPECT_EQ(LineTexts(c.text, lines), c.lines);
    for (const Font::Line& l : lines) EXPECT_LE(l.width, c.maxWidth > 0 ? c.maxWidth : 1 << 20);
  }
}

TEST(FontTest, BlockLinesAreSpacedAndAligned) {
  Engine engine;
  auto font = Font::Load("Unifont");
  Font::Block block = font->Render("ab\nabcd", 0, 1.5f, 1);
  ASSERT_EQ(block.lines.size(), 2u);
  EXPECT_EQ(block.width, 32);
  EXPECT_EQ(block.lineAdvance, 24);
  // The advance is 16 x 1.5 = 24, but the last line adds only its own 16, so no spacing trails
  // below the block.
  EXPECT_EQ(block.height, 24 + 16);
  EXPECT_EQ(block.lines[0].x, 16);  // right aligned in the widest line
  EXPECT_EQ(block.lines[1].y, 24);
}

class FontTextTest : public ::testing::Test {
 protected:
  FontTextTest() : canvas(engine.Create("Canvas")) {
    canvas.AddComponent<Canvas>();
    GameObject& o = engine.Create("label", &canvas);
    rt = &o.AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};  // x 540..740, y 350..450
    text = &o.AddComponent<Text>();
  }
  std::vector<UIDrawCommand> Draw() { return engine.ui().CollectDrawCommands(); }
  Engine engine;
  // Bound from the engine in the constructor's initialiser list, so the engine must stay declared
  // above it.
  GameObject& canvas;
  RectTransform* rt = nullptr;
  Text* text = nullptr;
};

TEST_F(FontTextTest, PictureIsRebuiltOnlyWhenWhatItShowsChanges) {
  text->text = "Level : 1";
  auto first = text->Rasterise();
  ASSERT_NE(first, nullptr);
  EXPECT_GT(InkedPixels(*first), 0);
  EXPECT_EQ(text->Rasterise(), first);
  Draw();
  text->color = Color{1, 0, 0, 0.5f};  // colour and opacity tint the same picture
  auto commands = Draw();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].texture, first);
  EXPECT_EQ(commands[0].color, text->color);
  EXPECT_EQ(text->rebuildCount(), 1);

  text->text = "Level : 2";
  EXPECT_NE(text->Rasterise(), first);
  EXPECT_EQ(text->rebuildCount(), 2);
  text->fontSize = 32;
  text->Rasterise();
  EXPECT_EQ(text->rebuildCount(), 3);
  text->font = "PixelMplus12-Bold";
  text->Rasterise();
  EXPECT_EQ(text->rebuildCount(), 4);
  // An unknown font also counts as a rebuild, but only one: the count is still 5 after both
  // Rasterise and Draw.
  text->font = "NoSuchFont";
  EXPECT_EQ(text->Rasterise(), nullptr);
  EXPECT_TRUE(Draw().empty());
  EXPECT_EQ(text->rebuildCount(), 5);
}

TEST_F(FontTextTest, AlignsAndScalesTheBlockInItsRect) {
  text->text = "ねこ";
  text->font = "PixelMplus12-Bold";
  struct Case {
    Text::Alignment alignment;
    int fontSize;
    RectF dst;
  };
  const Case cases[] = {
      {Text::Alignment::UpperLeft, 16, {540, 350, 32, 16}},
      {Text::Alignment::MiddleCenter, 16, {624, 392, 32, 16}},
      {Text::Alignment::LowerRight, 16, {708, 434, 32, 16}},
      {Text::Alignment::MiddleCenter, 32, {608, 384, 64, 32}},  // rasterised at 32
      {Text::Alignment::UpperLeft, 24, {540, 350, 48, 24}},     // the 16 px picture, scaled
  };
  // The rect is 200 by 100 from (540, 350), so a centred 32 by 16 block starts at 540 + 168 / 2 =
  // 624 and 350 + 84 / 2 = 392. Size 24 is drawn from the 16-pixel picture stretched by 1.5, which
  // is why the texture's height is compared with NativeSize and not with the font size.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontSize);
    text->alignment = c.alignment;
    text->fontSize = c.fontSize;
    auto commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].place.dst, c.dst);
    EXPECT_EQ(commands[0].texture->height(), Font::NativeSize(c.fontSize));
  }
}

TEST_F(FontTextTest, WrapsAtTheRectWidth) {
  text->text = "쿠션 쿠션 쿠션 쿠션 쿠션 쿠션 쿠션";  // 7 words of 32 px, 8 px apart
  rt->sizeDelta = {150, 100};
  auto picture = text->Rasterise();
  ASSERT_NE(picture, nullptr);
  // Hangul breaks between any two characters: "쿠션 쿠션 쿠션 쿠" / "션 쿠션 쿠션 쿠션".
  EXPECT_EQ(picture->width(), 136);
  // Seven characters and three spaces make 7 x 16 + 3 x 8 = 136, and an eighth character would
  // need 152, over the 150 allowed. The other seven fill a second line of the same width.
  EXPECT_EQ(picture->height(), 16 * 2);
  // The preferred size ignores the rect: it is that of the text on a single line, 272 by 16,
  // although the picture has two.
  EXPECT_EQ(text->preferredWidth(), 7 * 32 + 6 * 8);
  EXPECT_EQ(text->preferredHeight(), 16);
}

}  // namespace
